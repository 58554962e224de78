#include "core/document/file_document.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "core/document/particle_doc.h"
#include "core/writers/export_writers.h"
#include "effect_fixtures.h"
#include "faulty_file_system.h"
#include "test_support.h"

namespace {

using vexlume::test::DefaultEffectBytes;
using vexlume::test::Edit;
using vexlume::test::ReadBytes;
using vexlume::test::TempDir;
using vexlume::test::WriteBytes;

class DocumentTest : public ::testing::Test {
protected:
    void SetUp() override { doc.OnNewDocument(); }

    // A document that differs from the defaults everywhere that matters here.
    void MakeEdited() {
        {
            auto e = Edit(doc);
            e->particleCount = 3;
            e->effectName = "smoke";
        }
        doc.GenerateParticles();
        doc.SetModifiedFlag();
    }
    void ExpectDefaults() {
        EXPECT_EQ(doc.Params().particleCount, 10);
        EXPECT_EQ(doc.Params().effectName, "myeffect");
        EXPECT_EQ(doc.Particles().size(), 10u);
    }

    // What the user sees of the document: its effect with its particles,
    // its file and whether it is modified, and where its generator stands.
    struct Seen {
        std::string bytes;
        ParticleArray particles;
        std::string path;
        bool modified = false;
        std::uint32_t generator = 0;
    };
    Seen SeenNow() const {
        return {vexlume::test::SavedBytes(doc), doc.Particles(), doc.GetPathName(),
                doc.IsModified(), doc.GeneratorState()};
    }
    void ExpectAsBefore(const Seen& before) const {
        EXPECT_EQ(vexlume::test::SavedBytes(doc), before.bytes);
        ASSERT_EQ(doc.Particles().size(), before.particles.size());
        for (std::size_t i = 0; i < before.particles.size(); ++i)
            EXPECT_TRUE(doc.Particles()[i].SameAs(before.particles[i])) << i;
        EXPECT_EQ(doc.GetPathName(), before.path);
        EXPECT_EQ(doc.IsModified(), before.modified);
        EXPECT_EQ(doc.GeneratorState(), before.generator);
    }

    TempDir dir;
    EffectDocument doc;
};

TEST_F(DocumentTest, NewDocumentIsUntitledAndUnmodified) {
    EXPECT_EQ(doc.GetTitle(), "Untitled");
    EXPECT_EQ(doc.GetPathName(), "");
    EXPECT_FALSE(doc.IsModified());
    ExpectDefaults();
}

TEST_F(DocumentTest, SaveAndOpenRoundTrip) {
    MakeEdited();
    const std::string path = dir / "smoke.vxl";
    ASSERT_TRUE(doc.SaveDocument(path).ok);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.GetPathName(), path);
    EXPECT_EQ(doc.GetTitle(), "smoke.vxl");

    EffectDocument other;
    other.OnNewDocument();
    FileDocument::Result r = other.OpenDocumentFile(path);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(other.Params().effectName, "smoke");
    EXPECT_EQ(other.Particles().size(), 3u);
    EXPECT_EQ(other.GetTitle(), "smoke.vxl");
    EXPECT_EQ(ReadBytes(path).size(), 186u - 3u);
}

// An open first resets to a new effect, as it always did: the file's
// particles are drawn after the new effect's 130 draws, so that an effect
// opened at the generator's start state (the command line's) is drawn
// alike on every run. A kept arrangement draws its own particles.
TEST_F(DocumentTest, AnOpenDrawsAfterTheDrawsOfANewEffect) {
    MakeEdited();
    const std::string path = dir / "smoke.vxl";
    ASSERT_TRUE(doc.SaveDocument(path).ok);
    RandomSequence afterReset{1};
    for (int i = 0; i < 130; ++i) afterReset.Next();
    EffectDocument opened;
    ASSERT_TRUE(opened.OpenDocumentFile(path).ok);
    EffectDocument expected;
    expected.SeedGenerator(afterReset.state);
    vexlume::test::LoadBytes(expected, ReadBytes(path));
    ASSERT_EQ(opened.Particles().size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_TRUE(opened.Particles()[i].SameAs(expected.Particles()[i])) << i;
    EXPECT_EQ(opened.GeneratorState(), expected.GeneratorState());
    EXPECT_EQ(opened.LayerAt(0).arrangement, afterReset.state);
}

TEST_F(DocumentTest, RelativePathsBecomeFull) {
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    ASSERT_TRUE(doc.SaveDocument("plain.vxl").ok);
    std::filesystem::current_path(previous);
    EXPECT_EQ(doc.GetPathName(), dir / "plain.vxl");
}

TEST_F(DocumentTest, MissingFileLeavesTheDocumentAsItWas) {
    MakeEdited();
    const Seen before = SeenNow();
    const std::string path = dir / "none.vxl";
    FileDocument::Result r = doc.OpenDocumentFile(path);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, path + " was not found.");
    EXPECT_EQ(doc.Params().effectName, "smoke");
    EXPECT_TRUE(doc.IsModified());
    ExpectAsBefore(before);
}

TEST_F(DocumentTest, OpenFailuresNameTheirCause) {
    WriteBytes(dir / "plain", "x");
    // A picture dropped on the window by mistake.
    WriteBytes(dir / "picture.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
    MakeEdited();
    const Seen before = SeenNow();
    struct Case {
        std::string path;
        std::string message;
    } cases[] = {
        {dir / "nofolder/a.vxl", dir / "nofolder/a.vxl" + " contains an invalid path."},
        {dir / "plain/a.vxl", dir / "plain/a.vxl" + " contains an invalid path."},
        {dir.path().string(), "Access to " + dir.path().string() + " was denied."},
        {dir / "picture.png", dir / "picture.png" + ": Unexpected file format."},
    };
    for (const Case& c : cases) {
        FileDocument::Result r = doc.OpenDocumentFile(c.path);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.message, c.message);
        ExpectAsBefore(before);
    }
    vexlume::test::FaultyFileSystem refusing(vexlume::test::FileCall::Open, EACCES);
    doc.SetFileSystem(refusing);
    WriteBytes(dir / "locked.vxl", DefaultEffectBytes());
    EXPECT_EQ(doc.OpenDocumentFile(dir / "locked.vxl").message,
              "Access to " + (dir / "locked.vxl") + " was denied.");
    ExpectAsBefore(before);
}

TEST_F(DocumentTest, EmptyFileOpensAsTheDefaultsUnderItsName) {
    MakeEdited();
    const std::string path = dir / "empty.vxl";
    WriteBytes(path, "");
    doc.SeedGenerator(1);
    FileDocument::Result r = doc.OpenDocumentFile(path);
    ASSERT_TRUE(r.ok) << r.message;
    ExpectDefaults();
    EXPECT_EQ(doc.GetTitle(), "empty.vxl");
    EXPECT_FALSE(doc.IsModified());
    // Exactly the particles of the start state: one reset, 130 draws.
    EffectDocument fresh;
    fresh.SeedGenerator(1);
    fresh.DeleteContents();
    EXPECT_EQ(doc.Particles()[3].move.x, fresh.Particles()[3].move.x);
    EXPECT_EQ(doc.GeneratorState(), fresh.GeneratorState());
}

// A failed open never costs the user the effect on screen: the file is read
// whole before anything changes, and the message names the file.
TEST_F(DocumentTest, EveryCutOfTheFileIsRefusedAndLeavesTheDocumentAsItWas) {
    const std::string full = DefaultEffectBytes();
    const std::string path = dir / "cut.vxl";
    MakeEdited();
    const Seen before = SeenNow();
    for (std::size_t length = 1; length < full.size(); ++length) {
        WriteBytes(path, full.substr(0, length));
        FileDocument::Result r = doc.OpenDocumentFile(path);
        ASSERT_FALSE(r.ok) << length;
        EXPECT_EQ(r.message, path + ": Unexpected file format.") << length;
        ExpectAsBefore(before);
        EXPECT_EQ(doc.GetTitle(), "Untitled");
    }
}

TEST_F(DocumentTest, WrongHeadersAndCorruptCountsAreRefused) {
    const std::string good = DefaultEffectBytes();
    std::string magic = good;
    magic[3] = 'N';
    std::string v1 = good, v3 = good, huge = good;
    vexlume::test::PutInt32(v1, 4, 1);
    vexlume::test::PutInt32(v3, 4, 3);
    vexlume::test::PutInt32(huge, vexlume::test::kCountOffset, 1000001);
    std::string longString = good;
    longString.replace(12, 6, std::string("\xFF\xFF\xFF\x00\x00\x00\x40", 7));  // 1 GiB blend
    MakeEdited();
    const Seen before = SeenNow();
    for (const std::string& bytes : {magic, v1, v3, huge, longString}) {
        WriteBytes(dir / "bad.vxl", bytes);
        EXPECT_EQ(doc.OpenDocumentFile(dir / "bad.vxl").message,
                  dir / "bad.vxl" + ": Unexpected file format.");
        ExpectAsBefore(before);
    }
}

TEST_F(DocumentTest, CountsUpToTheLimitAndExtraBytesAreTaken) {
    for (std::int32_t count : {0, -1, 1001, 1000000}) {
        std::string bytes = DefaultEffectBytes() + "trailing bytes";
        vexlume::test::PutInt32(bytes, vexlume::test::kCountOffset, count);
        WriteBytes(dir / "n.vxl", bytes);
        FileDocument::Result r = doc.OpenDocumentFile(dir / "n.vxl");
        ASSERT_TRUE(r.ok) << count << r.message;
        EXPECT_EQ(doc.Params().particleCount, count);
        EXPECT_EQ(doc.Particles().size(), count > 0 ? static_cast<std::size_t>(count) : 0u);
    }
}

TEST_F(DocumentTest, FailedSaveLeavesTheOldFileAndNoTemporary) {
    const std::string path = dir / "keep.vxl";
    ASSERT_TRUE(doc.SaveDocument(path).ok);
    const std::string before = ReadBytes(path);
    MakeEdited();
    for (auto failing : {vexlume::test::FileCall::Write, vexlume::test::FileCall::Close,
                         vexlume::test::FileCall::Rename}) {
        vexlume::test::FaultyFileSystem fs(failing, ENOSPC);
        doc.SetFileSystem(fs);
        FileDocument::Result r = doc.SaveDocument(path);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.message, "Disk full while accessing " + path + ".");
        EXPECT_EQ(ReadBytes(path), before);
        EXPECT_EQ(vexlume::test::ListFolder(dir.path()), std::vector<std::string>{"keep.vxl"});
        EXPECT_TRUE(doc.IsModified());
        EXPECT_EQ(doc.Params().effectName, "smoke");
    }
    // A folder that takes no new file: a new target is refused ...
    vexlume::test::FaultyFileSystem refusing(vexlume::test::FileCall::MakeTemporary, EACCES);
    doc.SetFileSystem(refusing);
    EXPECT_EQ(doc.SaveDocument(dir / "new.vxl").message,
              "Access to " + (dir / "new.vxl") + " was denied.");
    EXPECT_FALSE(std::filesystem::exists(dir / "new.vxl"));
    doc.SetFileSystem(vexlume::RealFileSystem());
    EXPECT_EQ(ReadBytes(path), before);
}

// An effect past its particle bound (counts from a file, raised in the
// editor) is not saved: its file would not open again. The old file stays.
TEST_F(DocumentTest, AnEffectPastItsBoundIsNotSaved) {
    const std::string path = dir / "keep.vxl";
    ASSERT_TRUE(doc.SaveDocument(path).ok);
    const std::string before = ReadBytes(path);
    doc.AddLayer(0);
    Edit(doc, 0)->particleCount = 999995;  // the particles are not drawn
    const FileDocument::Result r = doc.SaveDocument(path);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, path +
                             ": The effect's layers would hold 1,000,005 particles together; an "
                             "effect holds at most 1,000,000 (the game holds a few thousand "
                             "shaders, one a particle).");
    EXPECT_EQ(ReadBytes(path), before);
    Edit(doc, 0)->particleCount = 10;
    EXPECT_TRUE(doc.SaveDocument(path).ok);
    EffectDocument reread;
    EXPECT_TRUE(reread.OpenDocumentFile(path).ok);
    EXPECT_EQ(reread.LayerCount(), 2u);
}

// ... but a file there that may be written is written in place, as the
// game's tools write theirs: the save succeeds.
TEST_F(DocumentTest, AFolderThatTakesNoNewFileStillSavesOverAWritableFile) {
    const std::string path = dir / "keep.vxl";
    ASSERT_TRUE(doc.SaveDocument(path).ok);
    MakeEdited();
    vexlume::test::FaultyFileSystem refusing(vexlume::test::FileCall::MakeTemporary, EACCES);
    doc.SetFileSystem(refusing);
    const FileDocument::Result r = doc.SaveDocument(path);
    doc.SetFileSystem(vexlume::RealFileSystem());
    EXPECT_TRUE(r.ok) << r.message;
    EffectDocument reread;
    ASSERT_TRUE(reread.OpenDocumentFile(path).ok);
    EXPECT_EQ(reread.Params().effectName, "smoke");
    EXPECT_EQ(vexlume::test::ListFolder(dir.path()), std::vector<std::string>{"keep.vxl"});
}

// Only what the format needs is read: a file whose effect is followed by
// four terabytes of zeros (sparse, so the test costs no disk) opens as the
// effect; a reader that loaded the file, or reserved room for it, could not.
TEST_F(DocumentTest, BytesAfterTheEffectAreNeverRead) {
    const std::string path = dir / "padded.vxl";
    MakeEdited();
    ASSERT_TRUE(doc.SaveDocument(path).ok);
    std::error_code ec;
    std::filesystem::resize_file(path, std::uintmax_t{4} << 40, ec);
    if (ec) std::filesystem::resize_file(path, std::uintmax_t{1} << 30);  // a smaller file system
    EffectDocument reread;
    const FileDocument::Result r = reread.OpenDocumentFile(path);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(reread.Params().effectName, "smoke");
    EXPECT_EQ(reread.Params().particleCount, doc.Params().particleCount);
}

// The temporary file has a short name of its own: a target name of 250
// bytes (the system allows 255) saves and exports.
TEST_F(DocumentTest, LongFileNamesSaveAndExport) {
    const std::string name(246, 'n');
    ASSERT_TRUE(doc.SaveDocument(dir / (name + ".vxl")).ok);
    EXPECT_NO_THROW(vexlume::ExportShader(doc.GetEffect(), dir / (name + ".shd"), false,
                                          doc.FileSystemInUse()));
    EXPECT_NO_THROW(
        vexlume::ExportPrefab(doc.GetEffect(), dir / (name + ".pfb"), doc.FileSystemInUse()));
    EXPECT_EQ(vexlume::test::ListFolder(dir.path()).size(), 3u);
}

TEST_F(DocumentTest, SaveFailuresForBadTargets) {
    WriteBytes(dir / "plain", "x");
    EXPECT_EQ(doc.SaveDocument(dir / "plain/a.vxl").message,
              dir / "plain/a.vxl" + " contains an invalid path.");
    EXPECT_EQ(doc.SaveDocument(dir.path().string()).message,
              "Access to " + dir.path().string() + " was denied.");
    EXPECT_EQ(doc.SaveDocument("/dev/full").message, "Disk full while accessing /dev/full.");
}

TEST_F(DocumentTest, SaveKeepsTheFileMode) {
    const std::string path = dir / "mode.vxl";
    ASSERT_TRUE(doc.SaveDocument(path).ok);
    std::filesystem::permissions(path, std::filesystem::perms(0640));
    ASSERT_TRUE(doc.SaveDocument(path).ok);
    EXPECT_EQ(std::filesystem::status(path).permissions(), std::filesystem::perms(0640));
}

// Every change reaches every subscriber, in the order they subscribed,
// told what changed and of which layer; a change that changes nothing is
// not told, and a subscription that was dropped hears nothing more.
TEST_F(DocumentTest, ChangesReachEverySubscriber) {
    std::vector<std::string> heard;
    auto first = doc.Subscribe([&](const vexlume::EffectChange& c) {
        heard.push_back("first " + std::to_string(c.what) + " " +
                        (c.layer == vexlume::EffectChange::kEveryLayer ? std::string("all")
                                                                       : std::to_string(c.layer)));
    });
    auto second = doc.Subscribe([&](const vexlume::EffectChange& c) {
        heard.push_back("second " + std::to_string(c.what));
    });
    using C = vexlume::EffectChange;
    Edit(doc)->particleCount = 4;
    EXPECT_EQ(heard, (std::vector<std::string>{"first " + std::to_string(C::Parameters) + " 0",
                                               "second " + std::to_string(C::Parameters)}));
    heard.clear();
    Edit(doc)->particleCount = 4;  // the same value: no change
    doc.SetKeepArrangement(false);
    doc.SetNoPicmip(false);
    EXPECT_TRUE(heard.empty());
    doc.GenerateParticles();
    doc.SetKeepArrangement(true);
    doc.SetNoPicmip(true);
    doc.SetModifiedFlag();
    EXPECT_EQ(heard, (std::vector<std::string>{
                         "first " + std::to_string(C::Particles) + " all",
                         "second " + std::to_string(C::Particles),
                         "first " + std::to_string(C::Arrangement) + " 0",
                         "second " + std::to_string(C::Arrangement),
                         "first " + std::to_string(C::Options) + " all",
                         "second " + std::to_string(C::Options),
                         "first " + std::to_string(C::FileState) + " all",
                         "second " + std::to_string(C::FileState),
                     }));
    heard.clear();
    first = vexlume::ChangeSubscription();
    doc.NewArrangement();
    EXPECT_EQ(heard,
              std::vector<std::string>{"second " + std::to_string(C::Particles | C::Arrangement)});
}

// A subscription may outlive its document, and a document its subscribers.
TEST(DocumentChanges, EitherMayGoFirst) {
    int calls = 0;
    vexlume::ChangeSubscription outliving;
    {
        EffectDocument doc;
        outliving = doc.Subscribe([&](const vexlume::EffectChange&) { ++calls; });
        {
            auto shortLived = doc.Subscribe([&](const vexlume::EffectChange&) { calls += 10; });
        }
        doc.SetNoPicmip(true);
    }
    EXPECT_EQ(calls, 1);
}

}  // namespace
