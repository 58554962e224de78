// -render -frame: the picture framed as View > Frame Effect frames the
// preview. The real program, run as a user runs it, on a real X display.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <map>
#include <string>

#include "core/document/particle_doc.h"
#include "desktop/pixels.h"
#include "desktop/preview/game_folder_fixture.h"
#include "effect_fixtures.h"
#include "process_runner.h"
#include "test_support.h"

namespace {

using namespace vexlume::test;

// A rising column (100 units a second for 3 s) and a wide ring, each with
// its particles kept, written twice: lit, and at brightness 0, which the
// Game View adds as nothing. Both frame alike (the same particles), so
// their pictures differ exactly where the lit particles are.
TEST(RenderFrame, ThePictureHoldsTheWholeEffect) {
    TempDir dir;
    GameFolder game;
    game.Loose("textures/vx/dot.tga", TgaOf(Filled(Qt::white, 16)));
    const std::map<std::string, std::string> env = {{"XDG_CONFIG_HOME", dir / "config"}};
    const struct {
        const char* name;
        bool ring;
    } effects[] = {{"column", false}, {"ring", true}};
    for (const auto& effect : effects) {
        for (float brightness : {1.0f, 0.0f}) {
            EffectDocument doc;
            doc.OnNewDocument();
            vexlume::Emitter e = doc.Params();
            (effect.ring ? FramingWideRing : FramingColumn)(e);
            e.texture = "textures/vx/dot.tga";
            e.blend = "add";
            for (int k : {TweenBrightness}) e.tweenStart[k] = e.tweenEnd[k] = brightness;
            doc.SetParams(e);
            doc.SetKeepArrangement(true);
            ASSERT_TRUE(doc.SaveDocument(dir / (std::string(effect.name) +
                                                (brightness > 0 ? "" : "0") + ".vxl"))
                            .ok);
        }
        bool cutWithoutFraming = false;
        for (const char* time : {"0.2", "1.3", "2.6"}) {
            QImage pictures[2][2];  // [framed][lit]
            for (int framed = 0; framed < 2; ++framed)
                for (int lit = 0; lit < 2; ++lit) {
                    const std::string file =
                        std::string(effect.name) + (lit != 0 ? "" : "0") + ".vxl";
                    std::vector<std::string> args = {
                        file,      "-render",  "out.png",
                        "-time",   time,       "-size",
                        "400x300", "-gamedir", game.Path().toStdString()};
                    if (framed != 0) args.push_back("-frame");
                    const ProcessResult r =
                        RunProcess(VEXLUME_EXECUTABLE, args, dir.path().string(), env);
                    ASSERT_EQ(r.status, 0) << r.err;
                    pictures[framed][lit] = QImage(QString::fromStdString(dir / "out.png"))
                                                .convertToFormat(QImage::Format_RGB888);
                    ASSERT_EQ(pictures[framed][lit].size(), QSize(400, 300));
                }
            EXPECT_FALSE(EdgesDiffer(pictures[1][1], pictures[1][0]))
                << effect.name << " at " << time;
            EXPECT_NE(pictures[1][1], pictures[1][0]) << effect.name << " at " << time;
            cutWithoutFraming = cutWithoutFraming || EdgesDiffer(pictures[0][1], pictures[0][0]);
        }
        // Without -frame, -render keeps the start camera: the effect is cut.
        EXPECT_TRUE(cutWithoutFraming) << effect.name;
    }
}

}  // namespace
