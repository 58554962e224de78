/*
 * Test helpers: a temporary folder removed with its contents when destroyed, whole-file byte reads
 * and writes that record a GoogleTest failure but let the test go on, and a sorted listing of a
 * folder's names.
 */
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace vexlume::test {

// A fresh folder that is removed with everything in it.
class TempDir {
public:
    TempDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "vexlume-test-XXXXXX").string();
        // mkdtemp fills in the trailing XXXXXX in place, so pattern then names the created folder.
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        m_path = pattern;
    }
    ~TempDir() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    std::string operator/(const std::string& name) const { return (m_path / name).string(); }
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened records a failure and yields an empty string.
    if (!in) ADD_FAILURE() << "cannot read " << path;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Checked after the write, so a failed open and a failed write are both reported.
    if (!out) ADD_FAILURE() << "cannot write " << path;
}

// The names in a folder, for checking that no temporary file was left.
inline std::vector<std::string> ListFolder(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // Sorting makes comparisons independent of directory iteration order.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace vexlume::test
