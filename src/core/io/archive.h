#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/io/byte_source.h"

// The effect file's binary stream: little-endian numbers and length-prefixed
// strings, storing into a byte buffer or loading from a byte source (a file
// or a buffer). Loading past the end throws ArchiveException(endOfFile).
class Archive {
public:
    explicit Archive(std::string& storeInto);         // storing
    explicit Archive(std::string_view loadFrom);      // loading a buffer
    explicit Archive(vexlume::ByteSource& loadFrom);  // loading a source

    bool IsStoring() const { return m_store != nullptr; }
    bool IsLoading() const { return m_store == nullptr; }

    void WriteBytes(const void* data, std::size_t size);
    void ReadBytes(void* data, std::size_t size);
    std::uint64_t Remaining() const { return m_source->Remaining(); }
    // Where a loading archive reads from, for a reader that goes on past the
    // archive's own fields.
    vexlume::ByteSource& Source() { return *m_source; }

    Archive& operator<<(std::int32_t value);
    Archive& operator<<(float value);
    Archive& operator<<(const std::string& value);
    Archive& operator>>(std::int32_t& value);
    Archive& operator>>(float& value);
    Archive& operator>>(std::string& value);

private:
    std::uint8_t ReadU8();
    std::uint16_t ReadU16();
    std::uint32_t ReadU32();
    void WriteU8(std::uint8_t value);
    void WriteU16(std::uint16_t value);
    void WriteU32(std::uint32_t value);

    std::string* m_store = nullptr;
    std::unique_ptr<vexlume::MemorySource> m_ownSource;  // for a buffer
    vexlume::ByteSource* m_source = nullptr;
};
