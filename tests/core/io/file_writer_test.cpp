#include "core/io/file_writer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <cerrno>
#include <filesystem>

#include "core/io/file_exception.h"
#include "core/writers/text_output.h"
#include "faulty_file_system.h"
#include "test_support.h"

namespace {

// A text export's file: CR LF text into a file that replaces its target on
// Close, a failed write or close reported as a full disk.
class TextFileWriter {
public:
    explicit TextFileWriter(const std::string& path,
                            vexlume::FileSystem& fs = vexlume::RealFileSystem())
        : m_file(path, vexlume::FileWriter::WriteErrors::DiskFull,
                 vexlume::FileWriter::Durability::Plain, fs),
          m_out(m_file) {}
    void Write(std::string_view text) {
        m_out.Text(text);
        m_out.MaybeFlush();
    }
    void Close() {
        m_out.Flush();
        m_file.Commit();
    }

private:
    vexlume::FileWriter m_file;
    vexlume::TextOutput m_out;
};
using vexlume::test::ListFolder;
using vexlume::test::ReadBytes;
using vexlume::test::TempDir;
using vexlume::test::WriteBytes;

class TextFileWriterTest : public ::testing::Test {
protected:
    TempDir dir;
};

TEST_F(TextFileWriterTest, EveryLineFeedBecomesCrLf) {
    const std::string path = dir / "out.txt";
    TextFileWriter file(path);
    file.Write("one\ntwo\n\nthree");
    file.Write("\n");
    file.Close();
    EXPECT_EQ(ReadBytes(path), "one\r\ntwo\r\n\r\nthree\r\n");
}

TEST_F(TextFileWriterTest, LargeOutputCrossesTheBuffer) {
    const std::string path = dir / "big.txt";
    std::string line(999, 'x');
    line.push_back('\n');
    TextFileWriter file(path);
    for (int i = 0; i < 300; ++i) file.Write(line);
    file.Close();
    std::string bytes = ReadBytes(path);
    ASSERT_EQ(bytes.size(), 300u * 1001u);
    EXPECT_EQ(bytes.substr(999, 3), "\r\nx");
}

TEST_F(TextFileWriterTest, NothingAppearsUntilClose) {
    const std::string path = dir / "late.txt";
    {
        TextFileWriter file(path);
        file.Write("abandoned\n");
    }
    EXPECT_TRUE(ListFolder(dir.path()).empty());
}

TEST_F(TextFileWriterTest, FailedWriteReportsDiskFullAndKeepsTheTarget) {
    const std::string path = dir / "keep.txt";
    WriteBytes(path, "old");
    for (auto failing : {vexlume::test::FileCall::Write, vexlume::test::FileCall::Close}) {
        vexlume::test::FaultyFileSystem fs(failing, EIO);
        try {
            TextFileWriter file(path, fs);
            file.Write("new\n");
            file.Close();
            FAIL() << "no exception";
        } catch (const FileException& e) {
            EXPECT_EQ(e.cause, FileException::DiskFull);
            EXPECT_EQ(e.GetErrorMessage(), "Disk full while accessing " + path + ".");
        }
        EXPECT_EQ(ReadBytes(path), "old");
        EXPECT_EQ(ListFolder(dir.path()), std::vector<std::string>{"keep.txt"});
    }
}

// A folder that takes no new file: the target is rewritten in place and
// holds exactly the new content afterwards, longer or shorter than before.
TEST_F(TextFileWriterTest, InPlaceRewriteWhenTheFolderTakesNoNewFile) {
    const std::string path = dir / "list.txt";
    vexlume::test::FaultyFileSystem noTemporary(vexlume::test::FileCall::MakeTemporary, EACCES);
    const std::string contents[] = {"base\r\nlong list of old entries\r\n", "base\r\n",
                                    "base\r\nlong list of old entries\r\nmore\r\n", ""};
    WriteBytes(path, "base\r\n");
    for (const std::string& text : contents) {
        vexlume::FileWriter file(path, vexlume::FileWriter::WriteErrors::FromSystem,
                                 vexlume::FileWriter::Durability::Synced, noTemporary);
        file.Write(text);
        file.Commit();
        EXPECT_EQ(ReadBytes(path), text);
    }
    EXPECT_EQ(ListFolder(dir.path()), std::vector<std::string>{"list.txt"});
    // A target that does not exist yet cannot be written without a new file.
    EXPECT_THROW(vexlume::FileWriter(dir / "new.txt", vexlume::FileWriter::WriteErrors::FromSystem,
                                     vexlume::FileWriter::Durability::Plain, noTemporary),
                 FileException);
}

// Abandoned before it is complete (a cancelled export), a file rewritten in
// place gets back what it held.
TEST_F(TextFileWriterTest, AnAbandonedInPlaceRewriteKeepsTheOldContent) {
    const std::string path = dir / "keep.txt";
    WriteBytes(path, "the old content, byte for byte");
    vexlume::test::FaultyFileSystem noTemporary(vexlume::test::FileCall::MakeTemporary, EACCES);
    {
        vexlume::FileWriter file(path, vexlume::FileWriter::WriteErrors::DiskFull,
                                 vexlume::FileWriter::Durability::Plain, noTemporary);
        file.Write(std::string("the new content, far longer than the old one was"));
    }
    EXPECT_EQ(ReadBytes(path), "the old content, byte for byte");
}

// Under a file-size limit (a child process sets it, the folder refusing new
// files): a rewrite that passes the limit puts the old content back and
// fails; an append past the limit fails before any old byte changes, even
// when the old file is already longer than the limit.
TEST_F(TextFileWriterTest, InPlaceRewriteUnderAFileSizeLimitLosesNothing) {
    const std::string old(5250, 'o');
    const struct {
        std::string content;
        rlim_t limit;
    } cases[] = {
        {std::string(3000, 'n') + std::string(3000, 'x'), 4096},   // rewrite past the limit
        {old + "appended line\r\n", 4096},                         // append past the limit
        {std::string(100, 'n') + old.substr(100) + "more", 5252},  // changes at both ends
    };
    for (const auto& c : cases) {
        const std::string path = dir / "limited.txt";
        WriteBytes(path, old);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::signal(SIGXFSZ, SIG_IGN);
            rlimit limit{c.limit, c.limit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            vexlume::test::FaultyFileSystem noTemporary(vexlume::test::FileCall::MakeTemporary,
                                                        EACCES);
            try {
                vexlume::FileWriter file(path, vexlume::FileWriter::WriteErrors::DiskFull,
                                         vexlume::FileWriter::Durability::Plain, noTemporary);
                file.Write(c.content);
                file.Commit();
            } catch (const FileException& e) {
                ::_exit(e.cause == FileException::DiskFull ? 2 : 3);
            }
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 2) << c.limit;
        EXPECT_TRUE(ReadBytes(path) == old) << c.limit;
    }
}

TEST_F(TextFileWriterTest, DeviceTargetsAreWrittenDirectly) {
    {
        TextFileWriter file("/dev/null");
        file.Write("gone\n");
        file.Close();
    }
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
    try {
        TextFileWriter file("/dev/full");
        file.Write("x\n");
        file.Close();
        FAIL() << "no exception";
    } catch (const FileException& e) {
        EXPECT_EQ(e.cause, FileException::DiskFull);
    }
}

// A text export into a pipe whose reader has gone (a named pipe as the
// target) is told as such, not as a full disk.
TEST_F(TextFileWriterTest, APipeWithoutAReaderIsNoFullDisk) {
    const std::string fifo = dir / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGPIPE, SIG_IGN);
        // A reader while the writer opens it, gone before the first write.
        const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
        try {
            TextFileWriter file(fifo);
            ::close(reader);
            file.Write(std::string(100000, 'x'));
            file.Close();
        } catch (const FileException& e) {
            ::_exit(e.cause == FileException::ReaderGone ? 2 : 3);
        }
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
}

struct CreateCase {
    const char* name;
    std::string relative;
    FileException::Cause cause;
};

TEST_F(TextFileWriterTest, CreationFailuresCarryTheirCause) {
    WriteBytes(dir / "plain", "x");
    std::filesystem::create_directory(dir / "folder");
    const CreateCase cases[] = {
        {"missing folder", "nofolder/x.shader", FileException::FolderMissing},
        {"through a file", "plain/x.shader", FileException::BadPath},
        {"a folder", "folder", FileException::AccessDenied},
    };
    for (const CreateCase& c : cases) {
        try {
            TextFileWriter file(dir / c.relative);
            FAIL() << c.name;
        } catch (const FileException& e) {
            EXPECT_EQ(e.cause, c.cause) << c.name;
            EXPECT_EQ(e.fileName, dir / c.relative) << c.name;
        }
    }
    EXPECT_THROW(TextFileWriter(""), FileException);
}

TEST_F(TextFileWriterTest, ReplacingALinkWritesWhereItPoints) {
    const std::string target = dir / "real.txt";
    WriteBytes(target, "old");
    std::filesystem::create_symlink(target, dir / "link.txt");
    TextFileWriter file(dir / "link.txt");
    file.Write("new");
    file.Close();
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.txt"));
    EXPECT_EQ(ReadBytes(target), "new");
}

TEST(FileException, MessagesFillInThePath) {
    EXPECT_EQ(FileException(FileException::FileNotFound, "/a/b.vxl").GetErrorMessage(),
              "/a/b.vxl was not found.");
    EXPECT_EQ(FileException(FileException::BadSeek, "/x").GetErrorMessage(), "Seek failed on /x");
    EXPECT_EQ(FileException(FileException::NoCause, "/x").GetErrorMessage(), "No error occurred.");
    EXPECT_EQ(FileException::CauseFromErrno(ENOSPC), FileException::DiskFull);
    EXPECT_EQ(FileException::CauseFromErrno(EMFILE), FileException::TooManyOpenFiles);
    EXPECT_EQ(FileException::CauseFromErrno(EROFS), FileException::AccessDenied);
    // A pipe whose reader is gone is no full disk.
    EXPECT_EQ(FileException::CauseFromErrno(EPIPE), FileException::ReaderGone);
    EXPECT_EQ(FileException(FileException::ReaderGone, "standard output").GetErrorMessage(),
              "The program reading standard output has closed it.");
}

}  // namespace
