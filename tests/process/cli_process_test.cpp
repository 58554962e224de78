// The command-line export, run as the real program on real files, with no
// display and the settings store in a temporary folder.
#include <gtest/gtest.h>

#include "core/cli/effect_command_line_info.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "core/document/particle_doc.h"
#include "core/model/random_generator.h"
#include "core/writers/export_writers.h"
#include "effect_fixtures.h"
#include "picture_files.h"
#include "process_runner.h"
#include "test_support.h"

namespace {

using namespace vexlume::test;

class CommandLineExport : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directory(dir / "config");
        WriteBytes(dir / "effect.vxl", DefaultEffectBytes());
    }

    ProcessResult Run(const std::vector<std::string>& args,
                      std::map<std::string, std::string> env = {}) {
        env.emplace("XDG_CONFIG_HOME", dir / "config");
        env.emplace("DISPLAY", "");
        env.emplace("WAYLAND_DISPLAY", "");
        env.emplace("QT_QPA_PLATFORM", "");
        return RunProcess(VEXLUME_EXECUTABLE, args, dir.path().string(), env);
    }

    // What the program should write: the file's particles, drawn from the
    // generator's start state after the 130 draws of the reset (a new
    // effect's ten particles) that comes before every read.
    std::string ExpectedExport(bool shader, bool workaround, const std::string& input) {
        RandomSequence afterReset{1};
        for (int i = 0; i < 130; ++i) afterReset.Next();
        EffectDocument doc;
        doc.SeedGenerator(afterReset.state);
        LoadBytes(doc, ReadBytes(input));
        const std::string path = dir / "expected.out";
        if (shader)
            vexlume::ExportShader(doc.GetEffect(), path, workaround, doc.FileSystemInUse());
        else
            vexlume::ExportPrefab(doc.GetEffect(), path, doc.FileSystemInUse());
        std::string bytes = ReadBytes(path);
        std::filesystem::remove(path);
        return bytes;
    }

    std::string RecentFiles() { return ReadBytes(dir / "config/Tandrel/Vexlume.conf"); }

    TempDir dir;
};

TEST_F(CommandLineExport, TheSixTypicalLines) {
    const std::string shader = ExpectedExport(true, false, dir / "effect.vxl");
    const std::string workaround = ExpectedExport(true, true, dir / "effect.vxl");
    const std::string prefab = ExpectedExport(false, false, dir / "effect.vxl");
    ASSERT_NE(shader, workaround);

    struct Row {
        std::vector<std::string> args;
        std::string output;
        const std::string* expected;
        std::string absent;
    } rows[] = {
        {{"effect.vxl", "/shader", "out.shader"}, "out.shader", &shader, ""},
        {{"/shader", "out.shader", "effect.vxl"}, "out.shader", &shader, ""},
        {{"effect.vxl", "/shader", "out.shader", "/workaround"}, "out.shader", &workaround, ""},
        {{"effect.vxl", "-PREFAB", "out.pfb"}, "out.pfb", &prefab, ""},
        {{"effect.vxl", "/shader", "a.shader", "/prefab", "b.pfb"}, "b.pfb", &prefab, "a.shader"},
    };
    for (const Row& row : rows) {
        ProcessResult r = Run(row.args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(ReadBytes(dir / row.output), *row.expected) << row.args[1];
        if (!row.absent.empty()) {
            EXPECT_FALSE(std::filesystem::exists(dir / row.absent));
        }
        std::filesystem::remove(dir / row.output);
    }
}

TEST_F(CommandLineExport, TwoRunsWriteTheSameBytes) {
    ASSERT_EQ(Run({"effect.vxl", "-shader", "one.shader"}).status, 0);
    ASSERT_EQ(Run({"effect.vxl", "-shader", "two.shader"}).status, 0);
    EXPECT_EQ(ReadBytes(dir / "one.shader"), ReadBytes(dir / "two.shader"));
}

TEST_F(CommandLineExport, AnEmptyFileExportsTheStartUpParticles) {
    WriteBytes(dir / "empty.vxl", "");
    ASSERT_EQ(Run({"empty.vxl", "-shader", "out.shader"}).status, 0);
    EffectDocument doc;
    doc.DeleteContents();
    vexlume::ExportShader(doc.GetEffect(), dir / "expected.shader", false, doc.FileSystemInUse());
    EXPECT_EQ(ReadBytes(dir / "out.shader"), ReadBytes(dir / "expected.shader"));
}

TEST_F(CommandLineExport, AbsoluteOutputAfterASlashSwitch) {
    std::filesystem::create_directory(dir / "out");
    const std::string target = dir / "out/x.shader";
    ProcessResult r = Run({"/shader", target, dir / "effect.vxl"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ReadBytes(target), ExpectedExport(true, false, dir / "effect.vxl"));
}

TEST_F(CommandLineExport, OpenFailuresExitWithOne) {
    WriteBytes(dir / "corrupt.vxl", "VXLM\x03");
    struct Row {
        std::vector<std::string> args;
        std::string err;
    } rows[] = {
        {{"missing.vxl", "-shader", "out.shader"},
         "vexlume: " + (dir / "missing.vxl") + " was not found.\n"},
        {{"corrupt.vxl", "-prefab", "out.shader"},
         "vexlume: " + (dir / "corrupt.vxl") + ": Unexpected file format.\n"},
        {{"-shader", "out.shader"}, "vexlume: No effect file was named on the command line.\n"},
        {{".", "-shader", "out.shader"},
         "vexlume: Access to " + dir.path().string() + " was denied.\n"},
    };
    for (const Row& row : rows) {
        ProcessResult r = Run(row.args);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, row.err);
        EXPECT_FALSE(std::filesystem::exists(dir / "out.shader"));
    }
}

TEST_F(CommandLineExport, WriteFailuresExitWithTwoAndLeaveNoFile) {
    WriteBytes(dir / "plain", "x");
    std::filesystem::create_directory(dir / "folder");
    WriteBytes(dir / "kept.shader", "old contents");
    struct Row {
        std::vector<std::string> args;
        std::string err;
    } rows[] = {
        {{"effect.vxl", "-shader", "nofolder/x.shader"},
         "vexlume: File writing failed. The folder of " + (dir / "nofolder/x.shader") +
             " does not exist: create it first.\n"},
        {{"effect.vxl", "-prefab", "plain/x.pfb"},
         "vexlume: File writing failed. " + (dir / "plain/x.pfb") + " contains an invalid path.\n"},
        {{"effect.vxl", "-shader", "folder"},
         "vexlume: File writing failed. Access to " + (dir / "folder") + " was denied.\n"},
        {{"effect.vxl", "-shader", "/dev/full"},
         "vexlume: File writing failed. Disk full while accessing /dev/full.\n"},
        {{"effect.vxl", "-shader"},
         "vexlume: File writing failed. No output file was named after the export switch.\n"},
    };
    const auto before = ListFolder(dir.path());
    for (const Row& row : rows) {
        ProcessResult r = Run(row.args);
        EXPECT_EQ(r.status, 2) << row.args[2];
        EXPECT_EQ(r.err, row.err);
    }
    EXPECT_EQ(ListFolder(dir.path()), before);
    EXPECT_EQ(ReadBytes(dir / "kept.shader"), "old contents");
}

TEST_F(CommandLineExport, OpenedEffectTopsTheRecentFiles) {
    WriteBytes(dir / "other.vxl", DefaultEffectBytes());
    for (const char* name : {"a.vxl", "b.vxl", "c.vxl", "d.vxl"}) {
        WriteBytes(dir / name, DefaultEffectBytes());
        ASSERT_EQ(Run({name, "-prefab", "o.pfb"}).status, 0);
    }
    ASSERT_EQ(Run({"b.vxl", "-prefab", "o.pfb"}).status, 0);
    ASSERT_EQ(Run({"other.vxl", "-prefab", "o.pfb"}).status, 0);
    ASSERT_EQ(Run({"missing.vxl", "-prefab", "o.pfb"}).status, 1);
    const std::string conf = RecentFiles();
    EXPECT_NE(conf.find("File1=" + (dir / "other.vxl") + "\n"), std::string::npos) << conf;
    EXPECT_NE(conf.find("File2=" + (dir / "b.vxl") + "\n"), std::string::npos) << conf;
    EXPECT_NE(conf.find("File3=" + (dir / "d.vxl") + "\n"), std::string::npos) << conf;
    EXPECT_NE(conf.find("File4=" + (dir / "c.vxl") + "\n"), std::string::npos) << conf;
    EXPECT_EQ(conf.find("File5"), std::string::npos);
    EXPECT_EQ(conf.find("missing"), std::string::npos);
}

// The list is written back only when the export changed it: an effect that
// already heads it leaves the settings file as it was (the same file, not a
// rewritten copy).
TEST_F(CommandLineExport, AnUnchangedRecentListIsNotWrittenAgain) {
    ASSERT_EQ(Run({"effect.vxl", "-prefab", "o.pfb"}).status, 0);
    const std::string conf = dir / "config/Tandrel/Vexlume.conf";
    struct stat before {};
    ASSERT_EQ(::stat(conf.c_str(), &before), 0);
    ASSERT_EQ(Run({"effect.vxl", "-shader", "o.shader"}).status, 0);
    struct stat after {};
    ASSERT_EQ(::stat(conf.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_NE(ReadBytes(conf).find("File1=" + (dir / "effect.vxl") + "\n"), std::string::npos);
}

// An export runs from the program alone: it loads none of the window
// system's libraries, and works where the desktop part is missing, as the
// Game Check does; only the editor needs that part, and says so.
TEST_F(CommandLineExport, AnExportNeedsNoDesktopPart) {
    ProcessResult traced = Run({"effect.vxl", "-shader", "traced.shader"}, {{"LD_DEBUG", "files"}});
    ASSERT_EQ(traced.status, 0);
    EXPECT_NE(traced.err.find("libQt6Core"), std::string::npos) << "LD_DEBUG said nothing";
    for (const char* library : {"libQt6Gui", "libQt6Widgets", "libGL", "libX11"})
        EXPECT_EQ(traced.err.find(library), std::string::npos) << library;

    std::filesystem::create_directory(dir / "alone");
    std::filesystem::copy_file(VEXLUME_EXECUTABLE, dir / "alone/vexlume");
    std::filesystem::permissions(dir / "alone/vexlume", std::filesystem::perms::owner_all);
    const std::map<std::string, std::string> env{
        {"XDG_CONFIG_HOME", dir / "config"}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}};
    ProcessResult exported = RunProcess(
        dir / "alone/vexlume", {"effect.vxl", "-shader", "a.shader"}, dir.path().string(), env);
    EXPECT_EQ(exported.status, 0) << exported.err;
    EXPECT_EQ(ReadBytes(dir / "a.shader"), ExpectedExport(true, false, dir / "effect.vxl"));

    // (What it finds depends on the game data the machine has: only that
    // it ran and said something is asked here.)
    const ProcessResult checked =
        RunProcess(dir / "alone/vexlume", {"effect.vxl", "-check"}, dir.path().string(), env);
    EXPECT_TRUE(checked.status == 0 || checked.status == 3) << checked.status << checked.err;
    EXPECT_EQ(checked.err, "");
    EXPECT_NE(checked.out.find("note: "), std::string::npos) << checked.out;

    const ProcessResult editor = RunProcess(dir / "alone/vexlume", {}, dir.path().string(), env);
    EXPECT_EQ(editor.status, 1);
    EXPECT_EQ(editor.err.rfind("vexlume: cannot start the editor: its desktop part is missing "
                               "(looked for " +
                                   (dir / "alone") + "/../",
                               0),
              0u)
        << editor.err;
    EXPECT_NE(editor.err.find((dir / "alone/vexlume-desktop.so") + ").\n"), std::string::npos)
        << editor.err;
}

TEST_F(CommandLineExport, TheLocaleChangesNothing) {
    ASSERT_EQ(Run({"effect.vxl", "-shader", "c.shader"}, {{"LC_ALL", "C"}}).status, 0);
    ProcessResult r = Run({"effect.vxl", "-shader", "de.shader"}, {{"LC_ALL", "de_DE.UTF-8"}});
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "") << "de_DE.UTF-8 must exist (scripts/install-deps generates it)";
    EXPECT_EQ(ReadBytes(dir / "c.shader"), ReadBytes(dir / "de.shader"));
}

TEST_F(CommandLineExport, DashWritesTheExportToStandardOutput) {
    for (bool shader : {true, false}) {
        const std::vector<std::string> args =
            shader ? std::vector<std::string>{"effect.vxl", "-shader", "-", "-workaround"}
                   : std::vector<std::string>{"effect.vxl", "-prefab", "-"};
        const auto before = ListFolder(dir.path());
        ProcessResult r = Run(args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.out, ExpectedExport(shader, shader, dir / "effect.vxl"));
        EXPECT_EQ(ListFolder(dir.path()), before);  // no file named "-"
    }
}

TEST_F(CommandLineExport, AClosedStandardOutputIsAWriteFailure) {
    std::map<std::string, std::string> env{{"XDG_CONFIG_HOME", dir / "config"}, {"DISPLAY", ""}};
    ProcessResult r = RunProcess(VEXLUME_EXECUTABLE, {"effect.vxl", "-shader", "-"},
                                 dir.path().string(), env, 0, true);
    EXPECT_EQ(r.status, 2);
    // Said as it is: not a full disk.
    EXPECT_EQ(r.err,
              "vexlume: File writing failed. An invalid file handle was associated with standard "
              "output.\n");
}

// A pipe whose reader is gone (vexlume ... -shader - | head -c0) is said as
// such, not as a full disk, and the program ends with status 2 rather than
// being killed by SIGPIPE.
TEST_F(CommandLineExport, APipeWithoutAReaderIsSaidAsSuch) {
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    ::close(pipeEnds[0]);  // no reader, from the start
    const std::string errPath = dir / "stderr.txt";
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::chdir(dir.path().c_str()) != 0) ::_exit(127);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(pipeEnds[1], 1);
        ::dup2(err, 2);
        ::signal(SIGPIPE, SIG_DFL);
        ::setenv("DISPLAY", "", 1);
        ::setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
        ::execl(VEXLUME_EXECUTABLE, VEXLUME_EXECUTABLE, "effect.vxl", "-shader", "-", nullptr);
        ::_exit(127);
    }
    ::close(pipeEnds[1]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_EQ(ReadBytes(errPath),
              "vexlume: File writing failed. The program reading standard output has closed "
              "it.\n");
}

// A switch given twice, or a second effect file, would be dropped without a
// word: refused before anything is opened or written.
TEST_F(CommandLineExport, RepeatedSwitchesAndASecondEffectAreRefused) {
    WriteBytes(dir / "other.vxl", DefaultEffectBytes());
    const struct {
        std::vector<std::string> args;
        const char* reason;
    } cases[] = {
        {{"effect.vxl", "-shader", "a.shader", "-shader", "b.shader"},
         "-shader is given twice: each switch may be given once"},
        {{"effect.vxl", "-prefab", "a.pfb", "-workaround", "--WORKAROUND"},
         "-workaround is given twice: each switch may be given once"},
        {{"effect.vxl", "other.vxl", "-prefab", "a.pfb"},
         "other.vxl is a second effect file: one effect is opened per call"},
        {{"effect.vxl", "-shader", "a.shader", "other.vxl"},
         "other.vxl is a second effect file: one effect is opened per call"},
    };
    for (const auto& c : cases) {
        ProcessResult r = Run(c.args);
        EXPECT_EQ(r.status, 2) << c.reason;
        EXPECT_EQ(r.err, std::string("vexlume: ") + c.reason + "\n" +
                             vexlume::CommandLineUsageLine() +
                             "Try 'vexlume --help' for more information.\n");
    }
    for (const char* name : {"a.shader", "b.shader", "a.pfb"})
        EXPECT_FALSE(std::filesystem::exists(dir / name)) << name;
    EXPECT_FALSE(std::filesystem::exists(dir / "config/Tandrel"));
}

// A mistyped switch is reported before anything is opened or started, with
// or without a display.
TEST_F(CommandLineExport, UnknownSwitchExitsWithTwoAndTheUsage) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"effect.vxl", "-shadr", "out.shader"},
          std::vector<std::string>{"--nologo"}}) {
        ProcessResult r = Run(args);
        EXPECT_EQ(r.status, 2);
        const std::string word = args.size() == 3 ? "-shadr" : "-nologo";
        EXPECT_EQ(r.err, "vexlume: unknown switch " + word + "\n" +
                             vexlume::CommandLineUsageLine() +
                             "Try 'vexlume --help' for more information.\n");
        EXPECT_EQ(r.out, "");
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "out.shader"));
    EXPECT_FALSE(std::filesystem::exists(dir / "config/Tandrel"));
}

TEST_F(CommandLineExport, TheEditorWithoutADisplaySaysSoInOneLine) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"effect.vxl"}, std::vector<std::string>{},
          std::vector<std::string>{"-style", "fusion", "effect.vxl"}}) {
        ProcessResult r = Run(args);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err,
                  "vexlume: cannot start the editor: no display is set (DISPLAY is empty); for an "
                  "export without a window use -shader PATH or -prefab PATH.\n");
    }
    ProcessResult r = Run({"effect.vxl", "-display", ":97"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("cannot open the display :97;"), std::string::npos) << r.err;
}

// The toolkit's own options reach the toolkit with their values, and
// neither value is taken as the document; a platform the toolkit does not
// have (it would end the program by abort) is refused with the platforms
// there are and the usage, for the editor and for -render alike.
TEST_F(CommandLineExport, AnUnknownPlatformIsRefused) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"-style", "fusion", "effect.vxl", "-platform", "nosuchplatform"},
          std::vector<std::string>{"effect.vxl", "-render", "out.png", "--platform",
                                   "nosuchplatform:option=1"}}) {
        ProcessResult r = Run(args);
        EXPECT_EQ(r.status, 2) << r.err;
        const std::string head = "vexlume: -platform " + args.back() +
                                 ": the window system has no such platform (it has ";
        EXPECT_EQ(r.err.rfind(head, 0), 0u) << r.err;
        // The platforms named are the toolkit's (its offscreen one among them).
        const std::size_t end = r.err.find(")\n");
        ASSERT_NE(end, std::string::npos) << r.err;
        EXPECT_NE(r.err.substr(head.size(), end - head.size()).find("offscreen"), std::string::npos)
            << r.err;
        EXPECT_EQ(r.err.substr(end + 2),
                  vexlume::CommandLineUsageLine() + "Try 'vexlume --help' for more information.\n");
        EXPECT_EQ(r.err.find("fusion"), std::string::npos) << r.err;
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "out.png"));
}

// An effect file with text the game cannot read (an old or hand-made one)
// exports nothing: the message on standard error, status 2, no file; the
// prefab writes only the shader names and is refused only for them.
TEST_F(CommandLineExport, UnreadableNamesAreRefusedWithTheirMessage) {
    struct Row {
        const char* field;
        std::string value;
        bool prefabToo;
        std::string message;
    } rows[] = {
        {"effect", "my effect", true,
         "The effect name cannot contain a blank: the game would not read the shader file."},
        {"map", "a/../b", true,
         "The map folder cannot contain a \"..\" part: the game does not read paths that leave "
         "its folder."},
        {"texture", "x{y", false,
         "The texture cannot contain a brace ({): the game would not read the shader file."},
        {"blend", "lighten", false,
         "The blend mode must be add, blend, filter or a source and a destination factor such as "
         "GL_ONE GL_ONE: the game would not blend with \"lighten\"."},
    };
    for (const Row& row : rows) {
        EffectDocument doc;
        doc.OnNewDocument();
        {
            auto e = Edit(doc);
            std::string* field = std::string(row.field) == "effect"    ? &e->effectName
                                 : std::string(row.field) == "map"     ? &e->mapDir
                                 : std::string(row.field) == "texture" ? &e->texture
                                                                       : &e->blend;
            *field = row.value;
        }
        ASSERT_TRUE(doc.SaveDocument(dir / "bad.vxl").ok);
        for (const char* exportSwitch : {"-shader", "-prefab"}) {
            const bool refused = std::string(exportSwitch) == "-shader" || row.prefabToo;
            ProcessResult r = Run({"bad.vxl", exportSwitch, "out"});
            if (refused) {
                EXPECT_EQ(r.status, 2) << row.field << exportSwitch;
                EXPECT_EQ(r.err, "vexlume: " + row.message + "\n");
                EXPECT_FALSE(std::filesystem::exists(dir / "out"));
            } else {
                EXPECT_EQ(r.status, 0) << r.err;
                std::filesystem::remove(dir / "out");
            }
        }
        ProcessResult toStdout = Run({"bad.vxl", "-shader", "-"});
        EXPECT_EQ(toStdout.status, 2);
        EXPECT_EQ(toStdout.out, "");
    }
}

// The shader names textures/mymap/NAME_COUNT the game cuts at 63
// characters: an effect name of 45 characters with 100 particles makes 64,
// and both exports refuse it (the prefab draws no particle, only counts
// them).
TEST_F(CommandLineExport, BothExportsRefuseShaderNamesTooLongForTheGame) {
    EffectDocument doc;
    doc.OnNewDocument();
    vexlume::test::Edit(doc)->effectName = std::string(45, 'e');
    vexlume::test::Edit(doc)->particleCount = 100;
    doc.GenerateParticles();
    ASSERT_TRUE(doc.SaveDocument(dir / "long.vxl").ok);
    for (const char* exportSwitch : {"-shader", "-prefab"}) {
        ProcessResult r = Run({"long.vxl", exportSwitch, "out"});
        EXPECT_EQ(r.status, 2) << exportSwitch;
        EXPECT_EQ(r.err,
                  "vexlume: The map folder and the effect name are too long together: the shader "
                  "names would be 64 characters long, and the game reads at most 63.\n")
            << exportSwitch;
        EXPECT_FALSE(std::filesystem::exists(dir / "out")) << exportSwitch;
    }
}

// Starts the program on its own, its output thrown away; for signals and
// limits that RunProcess does not give.
pid_t Start(const std::string& workDir, const std::vector<std::string>& args, rlim_t sizeLimit) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::chdir(workDir.c_str()) != 0) ::_exit(127);
        if (sizeLimit != 0) {
            struct rlimit limit {
                sizeLimit, sizeLimit
            };
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        const int err = ::open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, 0);
        ::dup2(null, 1);
        ::dup2(err, 2);
        ::signal(SIGINT, SIG_DFL);
        ::signal(SIGXFSZ, SIG_DFL);
        std::vector<char*> argv{const_cast<char*>(VEXLUME_EXECUTABLE)};
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::setenv("DISPLAY", "", 1);
        ::execv(VEXLUME_EXECUTABLE, argv.data());
        ::_exit(127);
    }
    return pid;
}

bool HasTemporary(const std::filesystem::path& dir) {
    for (const auto& name : ListFolder(dir))
        if (name.rfind(".vexlume-", 0) == 0) return true;
    return false;
}

// Ctrl+C during a long export: the temporary file goes, the old target stays
// as it was, and the program ends as SIGINT ends it.
TEST_F(CommandLineExport, AnInterruptedExportLeavesNoTemporaryFile) {
    EffectDocument big;
    big.OnNewDocument();
    Edit(big)->particleCount = 600000;
    ASSERT_TRUE(big.SaveDocument(dir / "big.vxl").ok);
    WriteBytes(dir / "old.shader", "old contents");
    const pid_t pid = Start(dir.path().string(), {"big.vxl", "-shader", "old.shader"}, 0);
    bool seen = false;
    for (int i = 0; i < 4000 && !seen; ++i) {
        seen = HasTemporary(dir.path());
        if (!seen) ::usleep(1000);
    }
    ASSERT_TRUE(seen) << "the export never made its temporary file";
    ::kill(pid, SIGINT);
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << status;
    EXPECT_FALSE(HasTemporary(dir.path()));
    EXPECT_EQ(ReadBytes(dir / "old.shader"), "old contents");
}

// Under a file-size limit the write fails as a full disk does: status 2
// with its message, not death by SIGXFSZ, and the old target kept.
TEST_F(CommandLineExport, AFileSizeLimitIsAFullDisk) {
    EffectDocument big;
    big.OnNewDocument();
    Edit(big)->particleCount = 20000;
    ASSERT_TRUE(big.SaveDocument(dir / "big.vxl").ok);
    WriteBytes(dir / "old.shader", "old contents");
    const pid_t pid = Start(dir.path().string(), {"big.vxl", "-shader", "old.shader"}, 1 << 20);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_EQ(
        ReadBytes(dir / "stderr.txt"),
        "vexlume: File writing failed. Disk full while accessing " + (dir / "old.shader") + ".\n");
    EXPECT_EQ(ReadBytes(dir / "old.shader"), "old contents");
    EXPECT_FALSE(HasTemporary(dir.path()));
}

// -shaderlist names the new script in scripts/shaderlist.txt, once.
TEST_F(CommandLineExport, ShaderListNamesTheScriptOnce) {
    std::filesystem::create_directory(dir / "scripts");
    WriteBytes(dir / "scripts/shaderlist.txt", "base\r\ncommon");
    for (int run = 0; run < 2; ++run) {
        ProcessResult r = Run({"effect.vxl", "-shader", "scripts/smoke.shader", "-shaderlist"});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
    }
    EXPECT_EQ(ReadBytes(dir / "scripts/shaderlist.txt"), "base\r\ncommon\r\nsmoke\r\n");
    // Without the switch the list is left alone.
    ASSERT_EQ(Run({"effect.vxl", "-shader", "scripts/fire.shader"}).status, 0);
    EXPECT_EQ(ReadBytes(dir / "scripts/shaderlist.txt"), "base\r\ncommon\r\nsmoke\r\n");
}

TEST_F(CommandLineExport, HelpAndVersionOpenNothing) {
    ProcessResult version = Run({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "Vexlume 1.1\n");
    for (const char* flag : {"--help", "-h"}) {
        ProcessResult help = Run({flag});
        EXPECT_EQ(help.status, 0);
        EXPECT_NE(help.out.find("vexlume smoke.vxl -shader"), std::string::npos);
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "config/Tandrel"));
}

// -render needs an OpenGL context: without a display it says so in one
// line and writes nothing; a wrong value is named with the usage.
TEST_F(CommandLineExport, RenderWithoutADisplayOrWithABadValue) {
    ProcessResult r = Run({"effect.vxl", "-render", "out.png"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "vexlume: cannot render: no display is set (DISPLAY is empty); -render needs a "
              "display for its OpenGL context (xvfb-run gives one).\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "out.png"));

    r = Run({"effect.vxl", "-render", "out.png", "-camera", "0,100,90"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err,
              "vexlume: -camera 0,100,90: the camera is YAW,PITCH,FOV[,X,Y,Z]: yaw -180 to 180, "
              "pitch -90 to 90, field of view 10 to 160 degrees, and the point looked at in game "
              "units\n" +
                  vexlume::CommandLineUsageLine() + "Try 'vexlume --help' for more information.\n");
    r = Run({"effect.vxl", "-render"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err.substr(0, r.err.find('\n')), "vexlume: -render needs a value");
    EXPECT_FALSE(std::filesystem::exists(dir / "out.png"));
}

// Switches that would be dropped without a word are refused with the
// reason and the usage line, before anything is opened or written.
TEST_F(CommandLineExport, SwitchesThatDoNotGoTogetherAreRefused) {
    const struct {
        std::vector<std::string> args;
        const char* reason;
    } cases[] = {
        {{"effect.vxl", "-render", "out.png", "-shader", "out.shader"},
         "-render and -shader cannot be combined: one command runs per call"},
        {{"effect.vxl", "-shader", "out.shader", "-render", "out.png"},
         "-render and -shader cannot be combined: one command runs per call"},
        {{"effect.vxl", "-prefab", "out.pfb", "-render", "out.png"},
         "-render and -prefab cannot be combined: one command runs per call"},
        {{"effect.vxl", "-render", "out.png", "-workaround"}, "-workaround goes with -shader"},
        {{"effect.vxl", "-render", "out.png", "-shaderlist"}, "-shaderlist goes with -shader"},
        {{"effect.vxl", "-prefab", "out.pfb", "-shaderlist"}, "-shaderlist goes with -shader"},
        {{"effect.vxl", "-prefab", "out.pfb", "-camera", "1,2,30"}, "-camera goes with -render"},
    };
    for (const auto& c : cases) {
        ProcessResult r = Run(c.args);
        EXPECT_EQ(r.status, 2) << c.reason;
        EXPECT_EQ(r.err, std::string("vexlume: ") + c.reason + "\n" +
                             vexlume::CommandLineUsageLine() +
                             "Try 'vexlume --help' for more information.\n");
    }
    for (const char* name : {"out.png", "out.shader", "out.pfb"})
        EXPECT_FALSE(std::filesystem::exists(dir / name)) << name;
}

// -shaderlist says when there is no list to extend; the export stands.
TEST_F(CommandLineExport, ShaderListWithoutAListSaysSo) {
    std::filesystem::create_directories(dir / "scripts");
    ProcessResult r = Run({"effect.vxl", "-shader", "scripts/fx.shader", "-shaderlist"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err,
              "vexlume: -shaderlist: no shader list was extended: there is no "
              "shaderlist.txt in " +
                  (dir / "scripts") + ".\n");
    EXPECT_TRUE(std::filesystem::exists(dir / "scripts/fx.shader"));

    std::filesystem::create_directories(dir / "scripts/shaderlist.txt");
    r = Run({"effect.vxl", "-shader", "scripts/fx.shader", "-shaderlist"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "vexlume: -shaderlist: no shader list was extended: " +
                         (dir / "scripts/shaderlist.txt") + " is not a file.\n");

    r = Run({"effect.vxl", "-shader", "fx.shader", "-shaderlist"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err,
              "vexlume: -shaderlist: no shader list was extended: the script is not in a "
              "folder named scripts, which holds the list.\n");
}

// A script name the map compiler would read as two words, or one it would
// not find (it reads scripts/NAME.shader), is refused before anything is
// written.
TEST_F(CommandLineExport, AScriptNameTheListCannotHoldIsRefused) {
    std::filesystem::create_directories(dir / "scripts");
    WriteBytes(dir / "scripts/shaderlist.txt", "base\n");
    const struct {
        const char* file;
        std::string start;
    } cases[] = {
        {"my effect.shader",
         "vexlume: The script's name \"my effect\" cannot go into the shader list"},
        {"Fx.SHADER",
         "vexlume: The script \"Fx.SHADER\" cannot go into the shader list: the map "
         "compiler reads each name in the list as scripts/NAME.shader"},
        {"fx.txt", "vexlume: The script \"fx.txt\" cannot go into the shader list"},
        {".shader", "vexlume: The script \".shader\" cannot go into the shader list"},
    };
    for (const auto& c : cases) {
        ProcessResult r =
            Run({"effect.vxl", "-shader", std::string("scripts/") + c.file, "-shaderlist"});
        EXPECT_EQ(r.status, 2) << c.file;
        EXPECT_EQ(r.err.rfind(c.start, 0), 0u) << r.err;
    }
    EXPECT_EQ(ListFolder(dir / "scripts"), std::vector<std::string>{"shaderlist.txt"});
    EXPECT_EQ(ReadBytes(dir / "scripts/shaderlist.txt"), "base\n");
}

// In a folder that takes no new file (run as a user who may write the
// files but not the folder) under a file-size limit below the new content:
// the old files come back byte for byte, the export fails with status 2,
// and the shader list keeps every old entry.
TEST_F(CommandLineExport, AFailedInPlaceWriteKeepsTheOldFiles) {
    namespace fs = std::filesystem;
    const fs::path scripts = dir.path() / "scripts";
    fs::create_directories(scripts);
    std::string list;
    for (int i = 0; list.size() < 5250; ++i) list += "script_" + std::to_string(i) + "\n";
    const std::string oldShader(3000, '/');
    WriteBytes((scripts / "fx.shader").string(), oldShader);
    WriteBytes((scripts / "shaderlist.txt").string(), list);
    const uid_t nobody = 65534;
    for (const fs::path& p : {dir.path(), dir.path() / "config", scripts})
        fs::permissions(p, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec);
    for (const fs::path& p : {scripts / "fx.shader", scripts / "shaderlist.txt"})
        ASSERT_EQ(::chown(p.c_str(), nobody, nobody), 0);
    ASSERT_EQ(::chown((dir.path() / "config").c_str(), nobody, nobody), 0);
    std::map<std::string, std::string> env = {{"XDG_CONFIG_HOME", dir / "config"}, {"DISPLAY", ""}};
    auto runAsNobody = [&](const std::vector<std::string>& args, rlim_t limit) {
        std::vector<std::string> all = {"--reuid=65534", "--regid=65534", "--clear-groups",
                                        VEXLUME_EXECUTABLE};
        all.insert(all.end(), args.begin(), args.end());
        return RunProcess("/usr/bin/setpriv", all, dir.path().string(), env, limit);
    };
    // The new script (about 10 KB) passes the limit: the old one comes back.
    ProcessResult r = runAsNobody({"effect.vxl", "-shader", "scripts/fx.shader"}, 4096);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "vexlume: File writing failed. Disk full while accessing " +
                         (scripts / "fx.shader").string() + ".\n");
    EXPECT_TRUE(ReadBytes((scripts / "fx.shader").string()) == oldShader);
    // Nothing left beside them: no temporary file, no copy of the old bytes.
    const auto namesIn = [](const fs::path& folder) {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    EXPECT_EQ(namesIn(scripts), (std::vector<std::string>{"fx.shader", "shaderlist.txt"}));

    // An effect without particles: its script (the header alone) fits under
    // the limit, the list's new line at the end of its 5,250 bytes does not.
    // The export stands (status 0), the list fails and keeps every entry.
    {
        EffectDocument empty;
        empty.OnNewDocument();
        Edit(empty)->particleCount = 0;
        ASSERT_TRUE(empty.SaveDocument(dir / "empty.vxl").ok);
        fs::permissions(dir.path() / "empty.vxl", fs::perms::others_read, fs::perm_options::add);
    }
    r = runAsNobody({"empty.vxl", "-shader", "scripts/fx.shader", "-shaderlist"}, 5000);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "vexlume: The shader list " + (scripts / "shaderlist.txt").string() +
                         " could not be updated. Disk full while accessing " +
                         (scripts / "shaderlist.txt").string() + ".\n")
        << r.err;
    EXPECT_TRUE(ReadBytes((scripts / "shaderlist.txt").string()) == list);
    EXPECT_NE(ReadBytes((scripts / "fx.shader").string()), oldShader);
    EXPECT_EQ(namesIn(scripts), (std::vector<std::string>{"fx.shader", "shaderlist.txt"}));
}

// In a folder that takes no new file (run as a user who may write the
// target but not the folder) the export rewrites its target in place; an
// interrupt while it does (a million particles: 150 MB over an old 76 KB)
// puts back the old bytes, and the program ends as the signal ends it.
TEST_F(CommandLineExport, AnInterruptedInPlaceExportPutsTheOldBytesBack) {
    namespace fs = std::filesystem;
    EffectDocument big;
    big.OnNewDocument();
    vexlume::test::Edit(big)->particleCount = 1000000;
    ASSERT_TRUE(big.SaveDocument(dir / "big.vxl").ok);
    std::string old;
    for (int i = 0; old.size() < 76 * 1024; ++i)
        old += "// the old script, line " + std::to_string(i) + "\r\n";
    const fs::path target = dir.path() / "old.shader";
    const uid_t nobody = 65534;
    for (const fs::path& p : {dir.path(), dir.path() / "config"})
        fs::permissions(p, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec);
    ASSERT_EQ(::chown((dir.path() / "config").c_str(), nobody, nobody), 0);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        WriteBytes(target.string(), old);
        ASSERT_EQ(::chown(target.c_str(), nobody, nobody), 0);
        const auto before = ListFolder(dir.path());
        const pid_t pid = ::fork();
        if (pid == 0) {
            if (::chdir(dir.path().c_str()) != 0) ::_exit(127);
            const int null = ::open("/dev/null", O_RDWR);
            ::dup2(null, 0);
            ::dup2(null, 1);
            ::dup2(null, 2);
            for (int s : {SIGINT, SIGTERM, SIGHUP}) ::signal(s, SIG_DFL);
            ::setenv("DISPLAY", "", 1);
            ::setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
            ::execl("/usr/bin/setpriv", "setpriv", "--reuid=65534", "--regid=65534",
                    "--clear-groups", VEXLUME_EXECUTABLE, "big.vxl", "-shader", "old.shader",
                    nullptr);
            ::_exit(127);
        }
        // Once the new script has passed the old one's end, the target holds
        // none of its old bytes where it was written.
        bool passed = false;
        for (int i = 0; i < 60000 && !passed; ++i) {
            std::error_code ec;
            passed = fs::file_size(target, ec) > old.size() + (1u << 20);
            if (!passed) ::usleep(1000);
        }
        ASSERT_TRUE(passed) << "the export never wrote past the old script";
        ::kill(pid, signal);
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
        EXPECT_TRUE(ReadBytes(target.string()) == old) << fs::file_size(target);
        EXPECT_EQ(ListFolder(dir.path()), before);
    }
}

}  // namespace

namespace {

// -layer NAME writes one layer of an effect, hidden or not; without it
// every layer shown is written, and the hidden ones left out are said; a
// name the effect has not is refused.
TEST_F(CommandLineExport, LayerWritesOneLayerByItsName) {
    EffectDocument doc;
    doc.OnNewDocument();
    vexlume::test::Edit(doc)->particleCount = 2;
    const std::size_t sparks = doc.AddLayer(0);
    doc.RenameLayer(sparks, "Sparks");
    vexlume::test::Edit(doc, sparks)->particleCount = 3;
    const std::size_t hidden = doc.AddLayer(sparks);
    doc.RenameLayer(hidden, "Glow");
    doc.SetLayerHidden(hidden, true);
    doc.GenerateParticles();
    ASSERT_TRUE(doc.SaveDocument(dir / "layers.vxl").ok);

    const auto count = [](const std::string& text, const std::string& what) {
        std::size_t n = 0;
        for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    };
    ProcessResult all = Run({"layers.vxl", "-shader", "-"});
    ASSERT_EQ(all.status, 0) << all.err;
    EXPECT_EQ(count(all.out, "\r\n{\r\nqer_editorimage"), 5u);
    EXPECT_EQ(all.out.find("myeffect_Glow_"), std::string::npos);
    EXPECT_EQ(all.err, "vexlume: 1 hidden layer left out: \"Glow\".\n");

    ProcessResult one = Run({"layers.vxl", "-shader", "-", "-layer", "Sparks"});
    ASSERT_EQ(one.status, 0) << one.err;
    EXPECT_EQ(one.err, "");  // the layer asked for, nothing left out of it
    EXPECT_EQ(count(one.out, "\r\n{\r\nqer_editorimage"), 3u);
    EXPECT_NE(one.out.find("textures/mymap/myeffect_Sparks_3\r\n"), std::string::npos);
    EXPECT_EQ(one.out.find("textures/mymap/myeffect_1\r\n"), std::string::npos);

    ProcessResult glow = Run({"layers.vxl", "-prefab", "-", "-layer", "Glow"});
    ASSERT_EQ(glow.status, 0) << glow.err;
    EXPECT_EQ(count(glow.out, "brushDef"), 10u);
    EXPECT_NE(glow.out.find(" mymap/myeffect_Glow_10 0 0 0\r\n"), std::string::npos);

    ProcessResult none = Run({"layers.vxl", "-shader", "out.shader", "-layer", "Smoke"});
    EXPECT_EQ(none.status, 2);
    EXPECT_EQ(none.err,
              "vexlume: The effect has no layer named \"Smoke\": its layers are \"Layer 1\", "
              "\"Sparks\", \"Glow\".\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "out.shader"));
}

// -axial and -origin change the prefab as the writer's placement does;
// -into puts the group into a map and refuses a damaged one, which stays.
TEST_F(CommandLineExport, AxialOriginAndIntoMap) {
    ProcessResult axial = Run({"effect.vxl", "-prefab", "-", "-axial", "-origin", "0,0,-8.5"});
    ASSERT_EQ(axial.status, 0) << axial.err;
    EffectDocument doc;
    RandomSequence afterReset{1};
    for (int i = 0; i < 130; ++i) afterReset.Next();
    doc.SeedGenerator(afterReset.state);
    LoadBytes(doc, ReadBytes(dir / "effect.vxl"));
    std::string expected;
    vexlume::StringSink sink(expected);
    const double at[3] = {0, 0, -8.5};
    vexlume::WritePrefab(doc.GetEffect(), sink, nullptr, true, {},
                         vexlume::BrushPlacement::EmitterAt(vexlume::BrushFormat::Axial, at));
    EXPECT_EQ(axial.out, expected);

    const std::string map = "{\n\"classname\" \"worldspawn\"\n}\n";
    WriteBytes(dir / "room.map", map);
    ProcessResult into = Run({"effect.vxl", "-into", "room.map", "-origin", "100,0,0"});
    ASSERT_EQ(into.status, 0) << into.err;
    EXPECT_EQ(into.err,
              "vexlume: The map had no brush to tell its format: the effect's brushes were "
              "written in the axial form.\n");
    const std::string placed = ReadBytes(dir / "room.map");
    EXPECT_EQ(placed.substr(0, map.size()), map);
    EXPECT_NE(placed.find("\"vexlume_effect\" \"mymap/myeffect\"\n// Particle 1\n{\n( "),
              std::string::npos);

    const std::string damaged = "{\n\"classname\" \"worldspawn\"\n";
    WriteBytes(dir / "damaged.map", damaged);
    ProcessResult refused = Run({"effect.vxl", "-into", "damaged.map"});
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.err, "vexlume: The map " + (dir / "damaged.map") +
                               " cannot take the effect: line 1: the entity begun here is never "
                               "closed (a } is missing). The map was left as it was.\n");
    EXPECT_EQ(ReadBytes(dir / "damaged.map"), damaged);

    ProcessResult both = Run({"effect.vxl", "-into", "room.map", "-prefab", "x.pfb"});
    EXPECT_EQ(both.status, 2);
    EXPECT_NE(both.err.find("-into and -prefab cannot be combined"), std::string::npos);
}

// -play writes the room into the cache's folder of our own and runs the
// game program chosen in the Preferences in its place; a texture the game
// folder lacks starts nothing.
TEST_F(CommandLineExport, PlayWritesTheRoomAndRunsTheChosenGame) {
    const std::string game = dir / "game.sh";
    WriteBytes(game, "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.args\"\nexit 7\n");
    ::chmod(game.c_str(), 0755);
    std::filesystem::create_directories(dir / "config/Tandrel");
    WriteBytes(dir / "config/Tandrel/Vexlume.conf", "[Game]\nProgram=" + game + "\n");
    std::filesystem::create_directories(dir / "gamedir/textures/sfx");
    WriteBytes(dir / "gamedir/textures/sfx/fan.tga", TgaOf(Pattern(4, 4)));

    ProcessResult played =
        Run({"effect.vxl", "-play", "-gamedir", "gamedir"}, {{"XDG_CACHE_HOME", dir / "cache"}});
    EXPECT_EQ(played.status, 7) << played.err;  // the game's own
    const std::string room = dir / "cache/vexlume/test-in-game";
    EXPECT_EQ(ReadBytes(room + "/vexlume-test/maps/vexlume_test.bsp").substr(0, 4), "IBSP");
    EXPECT_EQ(ReadBytes(room + "/vexlume-test/textures/sfx/fan.tga"), TgaOf(Pattern(4, 4)));
    const std::string args = ReadBytes(game + ".args");
    EXPECT_NE(args.find("fs_homepath\n" + room + "\n"), std::string::npos) << args;
    EXPECT_NE(args.find("+devmap\nvexlume_test\n"), std::string::npos) << args;

    std::filesystem::remove(dir / "gamedir/textures/sfx/fan.tga");
    std::filesystem::remove(game + ".args");
    ProcessResult missing =
        Run({"effect.vxl", "-play", "-gamedir", "gamedir"}, {{"XDG_CACHE_HOME", dir / "cache"}});
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("textures/sfx/fan.tga"), std::string::npos) << missing.err;
    EXPECT_FALSE(std::filesystem::exists(game + ".args"));
}

}  // namespace
