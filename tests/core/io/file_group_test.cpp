// Files replaced together (an animation's numbered frames): all or none,
// whatever fails on the way.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>

#include "core/io/file_exception.h"
#include "core/io/file_writer.h"
#include "faulty_file_system.h"
#include "test_support.h"

namespace {

using vexlume::FileGroup;
using vexlume::FileSystem;
using vexlume::FileWriter;
using vexlume::test::FaultyFileSystem;
using vexlume::test::FileCall;
using vexlume::test::ListFolder;
using vexlume::test::ReadBytes;
using vexlume::test::TempDir;
using vexlume::test::WriteBytes;

// Six frames, the first four there before (f0.png ... f3.png), f4 and f5
// new; what the folder holds, name by name.
class FileGroupTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int k = 0; k < 4; ++k) WriteBytes(Frame(k), "old frame " + std::to_string(k));
        before = Contents();
    }
    std::string Frame(int k) const { return dir / ("f" + std::to_string(k) + ".png"); }
    std::map<std::string, std::string> Contents() const {
        std::map<std::string, std::string> contents;
        for (const std::string& name : ListFolder(dir.path()))
            contents[name] = std::filesystem::is_directory(dir.path() / name)
                                 ? "(a folder)"
                                 : ReadBytes(dir / name);
        return contents;
    }
    // Writes frames 0 to 5 into the group; `beforeFrame` runs first for each.
    void WriteFrames(FileGroup& group, FileSystem& fs,
                     const std::function<void(int)>& beforeFrame = nullptr) {
        for (int k = 0; k < 6; ++k) {
            if (beforeFrame) beforeFrame(k);
            FileWriter file(Frame(k), FileWriter::WriteErrors::FromSystem,
                            FileWriter::Durability::Plain, fs, &group);
            file.Write("new frame " + std::to_string(k));
            file.Commit();
        }
    }

    TempDir dir;
    std::map<std::string, std::string> before;
};

TEST_F(FileGroupTest, NothingIsReplacedUntilTheGroupIsWhole) {
    FileGroup group;
    WriteFrames(group, vexlume::RealFileSystem(), [&](int k) {
        // While the frames are written, every old one is as it was.
        if (k > 0) {
            for (int old = 0; old < 4; ++old)
                EXPECT_EQ(ReadBytes(Frame(old)), "old frame " + std::to_string(old));
        }
    });
    EXPECT_FALSE(std::filesystem::exists(Frame(4)));
    group.Commit();
    std::vector<std::string> names;
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(ReadBytes(Frame(k)), "new frame " + std::to_string(k));
        names.push_back("f" + std::to_string(k) + ".png");
    }
    EXPECT_EQ(ListFolder(dir.path()), names);  // no temporary or old file left
}

// A failure at a later frame (its name taken by a folder, a full disk, a
// failed rename while the group is put in place) or a cancel: every old
// frame byte for byte, no new one, no temporary file.
TEST_F(FileGroupTest, AnyFailureLeavesEveryOldFile) {
    struct Row {
        const char* name;
        std::function<void()> prepare;
        FileCall failing;
        int error;
        int firstFailing;
        bool cancel;
    };
    const Row rows[] = {
        {"frame 5 cannot be written", [&] { std::filesystem::create_directory(dir / "f5.png"); },
         FileCall::Open, 0, 1000, false},
        {"the disk is full at frame 3", nullptr, FileCall::Write, ENOSPC, 4, false},
        {"the folder takes no new file from frame 2", nullptr, FileCall::MakeTemporary, EACCES, 3,
         false},
        // Six frames written, then put in place: four old frames set aside
        // and six new ones renamed over them; the ninth rename fails.
        {"a rename fails while the frames are put in place", nullptr, FileCall::Rename, EIO, 9,
         false},
        {"the first rename fails", nullptr, FileCall::Rename, EIO, 1, false},
        {"a backup name cannot be made", nullptr, FileCall::MakeTemporary, EMFILE, 8, false},
        {"cancelled", nullptr, FileCall::Open, 0, 1000, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.prepare) row.prepare();
        const auto expected = Contents();
        FaultyFileSystem fs(row.failing, row.error, row.firstFailing);
        bool failed = false;
        try {
            FileGroup group(fs);
            WriteFrames(group, fs);
            if (!row.cancel) group.Commit();
        } catch (const FileException& e) {
            failed = true;
            EXPECT_NE(e.fileName.find("/f"), std::string::npos) << e.fileName;
        }
        EXPECT_EQ(failed, !row.cancel);
        EXPECT_EQ(Contents(), expected);
        std::filesystem::remove(dir / "f5.png");
    }
    EXPECT_EQ(Contents(), before);
}

}  // namespace
