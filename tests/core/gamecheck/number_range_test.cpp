// Particles whose shader would hold "inf" or "nan": the effect check names
// them as an error, and only them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <string>

#include "core/document/particle_doc.h"
#include "core/gamecheck/game_check.h"
#include "core/preview/camera.h"
#include "effect_fixtures.h"

namespace {

using vexlume::Finding;

// The error about numbers out of range, or an empty text without one.
std::string NumberError(const EffectDocument& doc) {
    vexlume::TextureFacts texture;
    texture.found = true;
    texture.width = 64;
    texture.height = 64;
    for (const Finding& f : vexlume::CheckEffect(doc.GetEffect(), OrbitCamera{}, {texture}, {}))
        if (f.level == Finding::Level::Error &&
            f.text.find("too large for the shader") != std::string::npos)
            return f.text;
    return {};
}

TEST(NumberRange, ValuesPastTheFloatRangeAreAnErrorWithTheirCount) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    struct Row {
        const char* name;
        std::function<void(vexlume::Emitter&)> make;
        const char* start;  // the error's first words; empty for none
        const char* which;  // the number it names
    };
    const Row rows[] = {
        {"the default effect", [](vexlume::Emitter&) {}, "", ""},
        // 3e38 over a life of 1 stays a number; over a life of 2 it does not.
        {"the largest speed over a life of one",
         [](vexlume::Emitter& d) {
             d.base[EmitSpeed] = 3e38f;
             d.base[EmitLife] = 1.0f;
             d.spread[EmitLife] = 0.0f;
         },
         "", ""},
        {"a speed times a life past the range",
         [](vexlume::Emitter& d) {
             d.base[EmitSpeed] = 3e38f;
             d.base[EmitLife] = 2.0f;
             d.spread[EmitLife] = 0.0f;
         },
         "20 particles have a number too large for the shader", "the move"},
        // A base and a spread that reach past the range: about half the
        // draws land beyond it.
        {"a rotation and its spread past the range",
         [](vexlume::Emitter& d) {
             d.base[EmitRotation] = 3e38f;
             d.spread[EmitRotation] = 3e38f;
         },
         "a number too large for the shader", "the rotation"},
        {"an end value and its spread past the range",
         [](vexlume::Emitter& d) {
             d.tweenEnd[TweenStretch] = -3e38f;
             d.tweenEndSpread[TweenStretch] = 3e38f;
         },
         "a number too large for the shader", "the stretch's wave"},
        // Both ends are floats, their difference (the wave's amplitude) is
        // not.
        {"an opacity from -3e38 to 3e38",
         [](vexlume::Emitter& d) {
             d.tweenStart[TweenOpacity] = -3e38f;
             d.tweenStartSpread[TweenOpacity] = 0.0f;
             d.tweenEnd[TweenOpacity] = 3e38f;
             d.tweenEndSpread[TweenOpacity] = 0.0f;
         },
         "20 particles have a number too large for the shader", "the opacity's wave"},
        // The same in and out: the middle stays a number, the half
        // difference too.
        {"an opacity from -3e38 to 3e38 in and out",
         [](vexlume::Emitter& d) {
             d.tweenStart[TweenOpacity] = -3e38f;
             d.tweenStartSpread[TweenOpacity] = 0.0f;
             d.tweenEnd[TweenOpacity] = 3e38f;
             d.tweenEndSpread[TweenOpacity] = 0.0f;
             d.tweenShape[TweenOpacity] = vexlume::TweenShape::InAndOut;
         },
         "", ""},
        // A life of 1e-40 s is a float (a tiny one); one over it is not.
        {"a life of 1e-40 s",
         [](vexlume::Emitter& d) {
             d.base[EmitLife] = 1e-40f;
             d.spread[EmitLife] = 0.0f;
             d.base[EmitSpeed] = 0.0f;
         },
         "20 particles have a number too large for the shader", "the frequency"},
        {"a rise that is not a number", [](vexlume::Emitter& d) { d.rise = kNaN; },
         "20 particles have a number too large for the shader", "the rise"},
        {"an infinite rise", [](vexlume::Emitter& d) { d.rise = -kInf; },
         "20 particles have a number too large for the shader", "the rise"},
        {"the largest rise a float holds",
         [](vexlume::Emitter& d) { d.rise = std::numeric_limits<float>::max(); }, "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EffectDocument doc;
        doc.OnNewDocument();
        {
            vexlume::Emitter emitter = doc.Params();
            emitter.particleCount = 20;
            row.make(emitter);
            doc.SetParams(emitter);
        }
        doc.GenerateParticles();
        const std::string error = NumberError(doc);
        if (*row.start == '\0') {
            EXPECT_EQ(error, "");
        } else {
            EXPECT_NE(error.find(row.start), std::string::npos) << error;
            EXPECT_NE(error.find(row.which), std::string::npos) << error;
            EXPECT_NE(error.find("\"inf\" or \"nan\""), std::string::npos) << error;
        }
    }
}

// A rise past what a whole number holds is still a number the game reads:
// warned of as any high rise, its size written as it can be.
TEST(NumberRange, TheLargestRiseIsWarnedOfAsItIs) {
    EffectDocument doc;
    doc.OnNewDocument();
    vexlume::test::Edit(doc)->rise = -3e38f;
    doc.GenerateParticles();
    const auto findings = vexlume::CheckEffect(doc.GetEffect(), OrbitCamera{}, {}, {});
    const auto rise = std::find_if(findings.begin(), findings.end(), [](const Finding& f) {
        return f.text.rfind("A rise of ", 0) == 0;
    });
    ASSERT_NE(rise, findings.end());
    EXPECT_EQ(rise->text.rfind("A rise of -3e+38 units: ", 0), 0u) << rise->text;
    EXPECT_EQ(NumberError(doc), "");
}

// A shader with several such numbers names each of them.
TEST(NumberRange, EveryNumberOutOfRangeIsNamed) {
    EffectDocument doc;
    doc.OnNewDocument();
    {
        auto edit = vexlume::test::Edit(doc);
        edit->particleCount = 5;
        edit->base[EmitLife] = 1e-40f;
        edit->spread[EmitLife] = 0.0f;
        edit->base[EmitSpeed] = 0.0f;
        edit->tweenStart[TweenBrightness] = -3e38f;
        edit->tweenStartSpread[TweenBrightness] = 0.0f;
        edit->tweenEnd[TweenBrightness] = 3e38f;
        edit->tweenEndSpread[TweenBrightness] = 0.0f;
        edit->rise = std::numeric_limits<float>::infinity();
    }
    doc.GenerateParticles();
    const std::string error = NumberError(doc);
    EXPECT_NE(error.find(": the frequency (one over the life: the life is too short), the "
                         "brightness's wave (its start, or its end less its start) and the rise."),
              std::string::npos)
        << error;
    EXPECT_EQ(error.rfind("5 particles have", 0), 0u) << error;
}

TEST(NumberRange, OneParticleOutOfRangeIsCountedAlone) {
    EffectDocument doc;
    doc.OnNewDocument();
    vexlume::test::Edit(doc)->particleCount = 3;
    doc.GenerateParticles();
    ParticleArray particles = doc.Particles();
    particles[1].move.y = std::numeric_limits<float>::infinity();
    vexlume::test::SetParticles(doc, particles);
    EXPECT_EQ(NumberError(doc).rfind("1 particle has a number too large for the shader", 0), 0u)
        << NumberError(doc);
    EXPECT_TRUE(vexlume::HasError(vexlume::CheckEffect(doc.GetEffect(), OrbitCamera{}, {}, {})));
}

}  // namespace
