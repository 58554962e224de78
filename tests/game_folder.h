#pragma once

// A game folder made for a test, without any toolkit: loose files and .pk3
// archives (zip files written by libzip) holding what the test puts in
// them, removed with everything in it at the end.
#include <zip.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "test_support.h"

namespace vexlume::test {

class GameFolder {
public:
    std::string Path() const { return m_dir.path().string(); }

    // A file at `name` (its folders made), holding `bytes`; names are bytes,
    // as the file system takes them.
    void Loose(const std::string& name, const std::string& bytes) const {
        const std::filesystem::path path = m_dir.path() / name;
        std::filesystem::create_directories(path.parent_path());
        WriteBytes(path.string(), bytes);
    }

    // A zip archive `archiveName` holding the entries in their order, each
    // name stored as its bytes are (no letter case or character set
    // changed).
    void Archive(const std::string& archiveName,
                 const std::vector<std::pair<std::string, std::string>>& entries) const {
        const std::string path = (m_dir.path() / archiveName).string();
        int error = 0;
        zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        if (zip == nullptr) throw std::runtime_error("cannot make the archive " + path);
        for (const auto& [name, bytes] : entries) {
            // The source is read when the archive is closed, below: the
            // entries live until then.
            zip_source_t* source = zip_source_buffer(zip, bytes.data(), bytes.size(), 0);
            if (zip_file_add(zip, name.c_str(), source, ZIP_FL_ENC_CP437 | ZIP_FL_OVERWRITE) < 0) {
                zip_source_free(source);
                zip_discard(zip);
                throw std::runtime_error("cannot add " + name + " to " + path);
            }
        }
        if (zip_close(zip) != 0) {
            zip_discard(zip);
            throw std::runtime_error("cannot write the archive " + path);
        }
    }

private:
    TempDir m_dir;
};

}  // namespace vexlume::test
