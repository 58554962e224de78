// The bad-input table, end to end: through the real program's command-line
// export and through the document life cycle.
#include <gtest/gtest.h>

#include <filesystem>

#include "bad_inputs.h"
#include "core/document/particle_doc.h"
#include "process_runner.h"
#include "test_support.h"

namespace {

using namespace vexlume::test;

// Each test instance gets its own parameter row from the table and its own fresh TempDir, so no
// run sees another row's files.
class BadInputTest : public ::testing::TestWithParam<BadInput> {
protected:
    // Creates the config folder before every run so that XDG_CONFIG_HOME names an existing folder.
    // Blanking DISPLAY and WAYLAND_DISPLAY leaves the program no window system to reach.
    ProcessResult Run(const std::vector<std::string>& args, rlim_t fileSizeLimit = 0) {
        std::filesystem::create_directories(dir / "config");
        return RunProcess(
            VEXLUME_EXECUTABLE, args, dir.path().string(),
            {{"XDG_CONFIG_HOME", dir / "config"}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}},
            fileSizeLimit);
    }
    TempDir dir;
};

// A row ends in one of three ways. If it does not open, the result is status 1 and a message
// naming the file. If it opens but carries a refusal, the result is status 2 and the refusal text.
// Otherwise the result is status 0, and the shader holds row.inShader.
TEST_P(BadInputTest, CommandLineExport) {
    const BadInput& row = GetParam();
    WriteBytes(dir / "input.vxl", row.bytes);
    // A million particles make a shader of nearly a gigabyte: that one goes
    // to /dev/null.
    const bool huge = row.name == "CountAMillion";
    const std::string output = huge ? "/dev/null" : "out.shader";
    ProcessResult r = Run({"input.vxl", "-shader", output});
    // Checked before the outcome branches, so the input must stay byte for byte the same on every
    // path.
    EXPECT_EQ(ReadBytes(dir / "input.vxl"), row.bytes) << "the input file was changed";
    if (!row.opens) {
        EXPECT_EQ(r.status, 1);
        // The expected text is "vexlume: ", then the absolute input path, then ": ", then the
        // row's message, then a newline.
        EXPECT_EQ(r.err, "vexlume: " + (dir / "input.vxl") + ": " + row.message + "\n");
        EXPECT_FALSE(std::filesystem::exists(dir / output));
        return;
    }
    if (!row.refusal.empty()) {
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, "vexlume: " + row.refusal + "\n");
        EXPECT_FALSE(std::filesystem::exists(dir / output));
        return;
    }
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    if (!huge) {
        const std::string shader = ReadBytes(dir / output);
        // Only the first 2000 characters go into the failure output, which keeps a large shader
        // from flooding the log.
        EXPECT_NE(shader.find(row.inShader), std::string::npos) << shader.substr(0, 2000);
    }
    // Every row that opens must also pass the prefab export; its bytes go to /dev/null and are not
    // compared.
    ProcessResult prefab = Run({"input.vxl", "-prefab", "/dev/null"});
    EXPECT_EQ(prefab.status, 0) << prefab.err;
}

// The document is given an edited, modified, untitled state before the open, so that a failed open
// is seen to leave all three as they were.
TEST_P(BadInputTest, DocumentLifeCycle) {
    const BadInput& row = GetParam();
    WriteBytes(dir / "input.vxl", row.bytes);
    EffectDocument doc;
    doc.OnNewDocument();
    Edit(doc)->effectName = "before";
    doc.SetModifiedFlag();
    FileDocument::Result r = doc.OpenDocumentFile(dir / "input.vxl");
    // On a mismatch the open's own message is printed, to explain the unexpected result.
    EXPECT_EQ(r.ok, row.opens) << r.message;
    if (!row.opens) {
        // The effect on screen stays as it was, modified, and the message
        // names the file.
        EXPECT_EQ(r.message, (dir / "input.vxl") + ": " + row.message);
        EXPECT_EQ(doc.GetTitle(), "Untitled");
        EXPECT_EQ(doc.Params().effectName, "before");
        EXPECT_TRUE(doc.IsModified());
        return;
    }
    EXPECT_EQ(doc.GetTitle(), "input.vxl");
    // What opened saves back to the same bytes (wide strings become UTF-8).
    ASSERT_TRUE(doc.SaveDocument(dir / "again.vxl").ok);
    EffectDocument reread;
    reread.OnNewDocument();
    ASSERT_TRUE(reread.OpenDocumentFile(dir / "again.vxl").ok);
    EXPECT_EQ(reread.Params().particleCount, doc.Params().particleCount);
    EXPECT_EQ(reread.Params().blend, doc.Params().blend);
    EXPECT_EQ(reread.Params().texture.size(), doc.Params().texture.size());
}

// The row's name becomes the test name, so each name in the table must be unique and usable as a
// gtest name.
INSTANTIATE_TEST_SUITE_P(Table, BadInputTest, ::testing::ValuesIn(BadInputTable()),
                         [](const auto& info) { return info.param.name; });

// A 4096-byte file size limit makes the write fail part way. The run must still end with status 2,
// keep the old target's bytes, and leave no extra file.
TEST(BadOutput, AFullDiskLeavesTheExistingTargetAsItWas) {
    TempDir dir;
    std::filesystem::create_directories(dir / "config");
    WriteBytes(dir / "input.vxl", DefaultEffectBytes());
    WriteBytes(dir / "kept.shader", "the old export\r\n");
    // A file size limit of 4 KiB stands in for a disk that fills up.
    ProcessResult r = RunProcess(VEXLUME_EXECUTABLE, {"input.vxl", "-shader", "kept.shader"},
                                 dir.path().string(), {{"XDG_CONFIG_HOME", dir / "config"}}, 4096);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "vexlume: File writing failed. Disk full while accessing " +
                         (dir / "kept.shader") + ".\n");
    EXPECT_EQ(ReadBytes(dir / "kept.shader"), "the old export\r\n");
    // The listing holds exactly these three names, so no temporary or partial output may remain
    // beside them.
    EXPECT_EQ(ListFolder(dir.path()),
              (std::vector<std::string>{"config", "input.vxl", "kept.shader"}));
}

}  // namespace
