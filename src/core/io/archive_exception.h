#pragma once

#include <exception>

// An effect file whose contents are not what the reader expects.
class ArchiveException : public std::exception {
public:
    enum Cause {
        NoCause = 0,
        GenericException,
        ReadOnly,
        EndOfFile,
        WriteOnly,
        BadIndex,
        BadClass,
        BadSchema
    };

    explicit ArchiveException(Cause cause) : cause(cause) {}
    const char* what() const noexcept override { return "Unexpected file format."; }

    Cause cause;
};
