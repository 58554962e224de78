// vexlume EFFECT.vxl -check, run as the real program over effects made for
// each finding, with a game folder of its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <limits>
#include <sstream>

#include "core/document/particle_doc.h"
#include "effect_fixtures.h"
#include "process_runner.h"
#include "test_support.h"

namespace {

using namespace vexlume::test;

// An uncompressed 32-bit Targa picture: one pixel of colour in the middle
// on a background of `alpha` (opaque: the same colour; otherwise black, so
// that it vanishes under every usual blend).
std::string Targa(int width, int height, std::uint8_t alpha) {
    // The 18-byte header uses the Targa layout. Byte 2 is the image type (2 is uncompressed true
    // colour). Bytes 12 to 15 are width and height, low byte first. Byte 16 is bits per pixel, and
    // byte 17 gives 8 bits of alpha.
    std::string bytes(18, '\0');
    bytes[2] = 2;
    bytes[12] = static_cast<char>(width & 0xff);
    // The high byte of the width; for 100 the two bytes are 100 and 0.
    bytes[13] = static_cast<char>(width >> 8);
    bytes[14] = static_cast<char>(height & 0xff);
    bytes[15] = static_cast<char>(height >> 8);
    bytes[16] = 32;
    bytes[17] = 8;
    for (int i = 0; i < width * height; ++i) {
        // Marks the single centre pixel. For 64 by 64 that is index 32*64+32 = 2080; for 100 by 60
        // it is 30*100+50 = 3050.
        const bool middle = i == (height / 2) * width + width / 2;
        // An alpha of 255 gives every pixel the colour, so the picture has no transparent pixel at
        // all.
        if (middle || alpha == 255)
            bytes += std::string{'\x40', '\x60', '\x70', '\xff'};
        else
            bytes += std::string{'\0', '\0', '\0', static_cast<char>(alpha)};
    }
    return bytes;
}

// One line of -check output, split into its level word and the text after the first ": ".
struct Line {
    std::string level;
    std::string start;  // the finding's first words
};

// Splits standard output into lines. A line without ": " keeps the whole line as its level and
// gets an empty start, so it will not match any expected finding.
std::vector<Line> Findings(const std::string& out) {
    std::vector<Line> lines;
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t colon = line.find(": ");
        lines.push_back(
            {line.substr(0, colon), colon == std::string::npos ? "" : line.substr(colon + 2)});
    }
    return lines;
}

// Every row starts from the same base effect: 10 particles, soft.tga, blend "blend". It applies
// one change, saves, runs -check against its own game folder, and compares the exit status and the
// findings in order.
TEST(CommandLineCheck, EachFindingWithItsExitStatus) {
    TempDir dir;
    std::filesystem::create_directories(dir / "config");
    std::filesystem::create_directories(dir / "mygame/textures/vx");
    // soft.tga is transparent apart from its centre pixel, opaque.tga has no transparent pixel,
    // and odd.tga is 100 by 60, not a power of two.
    WriteBytes(dir / "mygame/textures/vx/soft.tga", Targa(64, 64, 0));
    WriteBytes(dir / "mygame/textures/vx/opaque.tga", Targa(64, 64, 255));
    WriteBytes(dir / "mygame/textures/vx/odd.tga", Targa(100, 60, 0));
    // 16 bits a pixel: a Targa picture the engine refuses.
    std::string sixteen = Targa(2, 2, 0).substr(0, 18) + std::string(8, '\0');
    sixteen[16] = 16;
    WriteBytes(dir / "mygame/textures/vx/sixteen.tga", sixteen);

    struct Row {
        const char* name;
        std::function<void(vexlume::Emitter&)> make;
        int status;
        std::vector<Line> lines;
        // When true, the row's expected findings have no r_picmip note, as the last row shows.
        bool noPicmip = false;  // the effect kept whole for every player
    };
    // The picmip and fill texts are only prefixes; each finding is compared up to the length of
    // the expected text.
    const std::string picmip =
        "Players at the game's default texture detail (r_picmip 1) see the 64 by 64 texture at 32 "
        "by 32";
    const std::string fill = "Seen as in the preview, the particles fill up to";
    const std::string order = "Particles of the blend \"blend\" overlap";
    // Findings are compared by position, so each row's lines must be listed in the order the
    // program prints them.
    const std::vector<Row> rows = {
        {"ten particles",
         [](vexlume::Emitter&) {},
         0,
         {{"note", picmip}, {"note", fill}, {"note", order}}},
        {"1,500 particles",
         [](vexlume::Emitter& d) { d.particleCount = 1500; },
         0,
         {{"warning",
           "1,500 particles make 1,500 shaders: the original map tools hold 1,024 shaders"},
          {"warning", "1,500 particles are above your budget of 500 for one map"},
          {"note", picmip},
          {"warning", fill},
          {"note", order}}},
        {"20,000 particles",
         [](vexlume::Emitter& d) { d.particleCount = 20000; },
         3,
         {{"error", "20,000 particles make 20,000 shaders, more than the 16,384 the engine holds"},
          {"warning", "20,000 particles are above your budget of 500"},
          {"note", picmip},
          {"warning", fill},
          {"note", order}}},
        {"a heavy overlap",
         [](vexlume::Emitter& d) {
             d.particleCount = 300;
             d.base[EmitSpeed] = 0.0f;
             d.spread[EmitSpeed] = 0.0f;
         },
         0,
         // All 300 at the emitter, 240 units in front of the eye: each
         // 2 x 63.99 units square, 204.8 pixels a side at a vertical field
         // of 90 degrees over 768 pixels; 300 x 204.8^2 / (1024 x 768) = 16.0.
         {{"note", picmip},
          {"warning",
           fill +
               " 16.0 screens at 1024 by 768 in one frame, with up to 300 sprites over one pixel"},
          {"note", order}}},
        {"opacity with add",
         [](vexlume::Emitter& d) {
             d.blend = "add";
             d.tweenStart[TweenOpacity] = 1.0f;
             d.tweenEnd[TweenOpacity] = 0.0f;
         },
         0,
         {{"note", picmip},
          {"warning", "The blend \"add\" is drawn without alpha, so the game ignores the opacity"},
          {"note", fill}}},
        {"a missing texture",
         [](vexlume::Emitter& d) { d.texture = "textures/vx/none.tga"; },
         3,
         {{"error", "Missing texture textures/vx/none.tga: not found in " + (dir / "mygame")},
          {"note", fill},
          {"note", order}}},
        {"an odd-sized texture",
         [](vexlume::Emitter& d) { d.texture = "textures/vx/odd.tga"; },
         0,
         {{"warning",
           "The texture is 100 by 60 pixels, not a power of two: the game resamples it "
           "to 64 by 32"},
          {"note",
           "Players at the game's default texture detail (r_picmip 1) see the 100 by 60 "
           "texture at 32 by 16"},
          {"note", fill},
          {"note", order}}},
        {"a texture the game refuses",
         [](vexlume::Emitter& d) { d.texture = "textures/vx/sixteen.tga"; },
         3,
         {{"error",
           "Texture refused: textures/vx/sixteen.tga: LoadTGA: Only 32 or 24 bit images "
           "supported (no colormaps) (the game stops loading the map here). Save the "
           "picture in a form the game loads"},
          {"note", fill},
          {"note", order}}},
        {"an opaque texture with blend",
         [](vexlume::Emitter& d) { d.texture = "textures/vx/opaque.tga"; },
         0,
         {{"warning",
           "The texture has no transparent pixel while the blend \"blend\" draws by its "
           "alpha"},
          {"note", picmip},
          {"note", fill},
          {"note", order}}},
        {"an editor image the game has not",
         [](vexlume::Emitter& d) { d.editorImage = "textures/vexlume/editor.tga"; },
         0,
         {{"note", picmip},
          {"warning",
           "The editor image textures/vexlume/editor.tga is not in the game folders: the map "
           "compiler prints \"Couldn't find image for shader\" for each of the 10 particles' "
           "shaders"},
          {"note", fill},
          {"note", order}}},
        {"a refused name",
         [](vexlume::Emitter& d) { d.effectName = "my effect"; },
         3,
         {{"error",
           "The effect name cannot contain a blank: the game would not read the shader "
           "file."},
          {"note", picmip},
          {"note", fill},
          {"note", order}}},
        {"a speed times a life past the range of a number",
         [](vexlume::Emitter& d) {
             // With the life spread set to 0, every particle shares the base life, so all 10 are
             // reported, not just some of them.
             d.base[EmitSpeed] = 3e38f;
             d.spread[EmitLife] = 0.0f;
         },
         3,
         {{"error", "10 particles have a number too large for the shader"}, {"note", picmip}}},
        {"a high rise, kept whole for every player",
         [](vexlume::Emitter& d) { d.rise = 300.0f; },
         0,
         {{"warning", "A rise of 300 units: the map compiler's bounds"},
          {"note", fill},
          {"note", order}},
         true},
    };
    // SCOPED_TRACE adds the row's name to any failure inside this iteration.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EffectDocument doc;
        doc.OnNewDocument();
        {
            // Works on a copy of Params and hands it back through SetParams; the row's change runs
            // after the defaults, so it can override them.
            vexlume::Emitter emitter = doc.Params();
            emitter.particleCount = 10;
            emitter.texture = "textures/vx/soft.tga";
            emitter.editorImage = "textures/vx/soft.tga";
            emitter.blend = "blend";
            row.make(emitter);
            doc.SetParams(emitter);
        }
        // Set on each fresh document, so the last row's true value does not carry over into
        // another row.
        doc.SetNoPicmip(row.noPicmip);
        // Regenerates the particles so that the saved file holds particles for the count just set.
        doc.GenerateParticles();
        ASSERT_TRUE(doc.SaveDocument(dir / "fx.vxl").ok);
        // Every row writes the same fx.vxl, so each run reads only the current row's effect.
        const ProcessResult r = RunProcess(
            VEXLUME_EXECUTABLE, {"fx.vxl", "-check", "-gamedir", dir / "mygame"},
            dir.path().string(),
            {{"XDG_CONFIG_HOME", dir / "config"}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}});
        EXPECT_EQ(r.status, row.status) << r.out << r.err;
        EXPECT_EQ(r.err, "");
        const std::vector<Line> got = Findings(r.out);
        // A count mismatch ends the whole test, because ASSERT returns from the test function and
        // later rows do not run.
        ASSERT_EQ(got.size(), row.lines.size()) << r.out;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].level, row.lines[i].level) << r.out;
            // A prefix match: the actual text is cut to the expected length first, so trailing
            // detail such as numbers and paths is not compared.
            EXPECT_EQ(got[i].start.substr(0, row.lines[i].start.size()), row.lines[i].start)
                << r.out;
        }
    }
}

// Numbers that the shader would hold as "inf" or "nan", each named as an
// error (status 3): an amplitude or a frequency past a float's range from
// the file's first part, and a rise that is no number in its trailer, which
// the open leaves out (the effect's additions are lost, which the check of
// the file says as an error too).
TEST(CommandLineCheck, NumbersTheGameReadsAsInfiniteAreErrors) {
    TempDir dir;
    std::filesystem::create_directories(dir / "config");
    std::filesystem::create_directories(dir / "mygame/textures/vx");
    WriteBytes(dir / "mygame/textures/vx/soft.tga", Targa(8, 8, 0));
    // Expected both as the first finding and, with the "vexlume: " prefix, on standard error for
    // the two rise rows.
    const std::string lost =
        "The effect's additions (kept arrangement, shapes, rise, emission area, layers, export "
        "options) were left out: the rise is not a finite number.";
    // error and named are checked against the first finding only. err must equal standard error
    // exactly, and is empty for the first two rows.
    const struct {
        const char* name;
        std::function<void(vexlume::Emitter&)> make;
        std::string error;  // the error's first words
        std::string named;  // what it names
        std::string err;    // standard error
    } rows[] = {
        {"an opacity from -3e38 to 3e38",
         [](vexlume::Emitter& d) {
             // Both spreads are 0, so every particle gets exactly -3e38 and 3e38. The span between
             // them, 6e38, is past the largest float of about 3.4e38.
             d.tweenStart[TweenOpacity] = -3e38f;
             d.tweenStartSpread[TweenOpacity] = 0.0f;
             d.tweenEnd[TweenOpacity] = 3e38f;
             d.tweenEndSpread[TweenOpacity] = 0.0f;
         },
         "10 particles have a number too large for the shader", "the opacity's wave", ""},
        {"a life of 1e-40 s",
         [](vexlume::Emitter& d) {
             // A life of 1e-40 s is below the smallest normal float. With no spread, every
             // particle gets it, and the check names the frequency.
             d.base[EmitLife] = 1e-40f;
             d.spread[EmitLife] = 0.0f;
         },
         "10 particles have a number too large for the shader", "the frequency", ""},
        {"a rise that is not a number",
         [](vexlume::Emitter& d) { d.rise = std::numeric_limits<float>::quiet_NaN(); }, lost,
         "Every export writes the effect without them", "vexlume: " + lost + "\n"},
        {"an infinite rise",
         [](vexlume::Emitter& d) { d.rise = std::numeric_limits<float>::infinity(); }, lost,
         "Every export writes the effect without them", "vexlume: " + lost + "\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EffectDocument doc;
        doc.OnNewDocument();
        {
            // The block ends the edit before GenerateParticles runs, so generation sees every
            // change from the row.
            auto edit = vexlume::test::Edit(doc);
            edit->particleCount = 10;
            edit->texture = "textures/vx/soft.tga";
            row.make(*edit);
        }
        doc.GenerateParticles();
        ASSERT_TRUE(doc.SaveDocument(dir / "fx.vxl").ok);
        const ProcessResult r = RunProcess(
            VEXLUME_EXECUTABLE, {"fx.vxl", "-check", "-gamedir", dir / "mygame"},
            dir.path().string(),
            {{"XDG_CONFIG_HOME", dir / "config"}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}});
        // Every row here, whether its trouble is in the numbers or in the lost trailer, must end
        // with status 3.
        EXPECT_EQ(r.status, 3) << r.out << r.err;
        EXPECT_EQ(r.err, row.err);
        const std::vector<Line> got = Findings(r.out);
        ASSERT_FALSE(got.empty()) << r.out;
        EXPECT_EQ(got[0].level, "error") << r.out;
        // rfind with start 0 is 0 only if the text begins with row.error, so this is a prefix
        // test.
        EXPECT_EQ(got[0].start.rfind(row.error, 0), 0u) << r.out;
        // The named part may appear anywhere in the first finding, not only at its start.
        EXPECT_NE(got[0].start.find(row.named), std::string::npos) << r.out;
    }
}

// A game folder that is not there is refused before anything is opened,
// rather than the editor's folder being read instead.
TEST(CommandLineCheck, AGameFolderThatIsNotThereIsRefused) {
    TempDir dir;
    WriteBytes(dir / "plain", "x");
    // One folder that does not exist and one that is a plain file; both must be refused in the
    // same way.
    for (const std::string& folder : {dir / "none", dir / "plain"}) {
        for (const std::vector<std::string>& command :
             {std::vector<std::string>{"-check"}, std::vector<std::string>{"-render", "o.png"}}) {
            // none.vxl does not exist, yet the result is status 2 for the folder, not 1 for the
            // missing effect. That shows the -gamedir refusal comes before the open.
            std::vector<std::string> args = {"none.vxl", "-gamedir", folder};
            args.insert(args.end(), command.begin(), command.end());
            const ProcessResult r =
                RunProcess(VEXLUME_EXECUTABLE, args, dir.path().string(), {{"DISPLAY", ""}});
            EXPECT_EQ(r.status, 2);
            EXPECT_EQ(r.out, "");
            // Only the first line of standard error is compared.
            EXPECT_EQ(r.err.substr(0, r.err.find('\n')),
                      "vexlume: -gamedir " + folder + ": there is no folder of that name");
        }
    }
    // None of the four runs, including the two with -render, may write o.png.
    EXPECT_FALSE(std::filesystem::exists(dir / "o.png"));
}

TEST(CommandLineCheck, AnEffectThatCannotBeOpenedExitsWithOne) {
    TempDir dir;
    const ProcessResult r = RunProcess(VEXLUME_EXECUTABLE, {"none.vxl", "-check"},
                                       dir.path().string(), {{"DISPLAY", ""}});
    // A missing effect gives status 1, set apart from the status 2 of the usage and folder
    // refusals.
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("none.vxl"), std::string::npos);
}

}  // namespace
