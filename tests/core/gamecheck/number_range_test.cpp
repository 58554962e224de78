// Particles whose shader would hold "inf" or "nan": the effect check names
// them as an error, and only them.
#include <gtest/gtest.h>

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
std::string NumberError(const CParticleDoc& doc) {
    vexlume::TextureFacts texture;
    texture.found = true;
    texture.width = 64;
    texture.height = 64;
    for (const Finding& f : vexlume::CheckEffect(doc.GetEffect(), CCamera{}, {texture}, {}))
        if (f.level == Finding::Level::Error &&
            f.text.find("too large for the shader") != std::string::npos)
            return f.text;
    return {};
}

TEST(NumberRange, ValuesPastTheFloatRangeAreAnErrorWithTheirCount) {
    struct Row {
        const char* name;
        std::function<void(vexlume::Emitter&)> make;
        const char* start;  // the error's first words; empty for none
    };
    const Row rows[] = {
        {"the default effect", [](vexlume::Emitter&) {}, ""},
        // 3e38 over a life of 1 stays a number; over a life of 2 it does not.
        {"the largest speed over a life of one",
         [](vexlume::Emitter& d) {
             d.m_fBase[EMIT_SPEED] = 3e38f;
             d.m_fBase[EMIT_LIFE] = 1.0f;
             d.m_fSpread[EMIT_LIFE] = 0.0f;
         },
         ""},
        {"a speed times a life past the range",
         [](vexlume::Emitter& d) {
             d.m_fBase[EMIT_SPEED] = 3e38f;
             d.m_fBase[EMIT_LIFE] = 2.0f;
             d.m_fSpread[EMIT_LIFE] = 0.0f;
         },
         "20 particles have a number too large for the shader"},
        // A base and a spread that reach past the range: about half the
        // draws land beyond it.
        {"a rotation and its spread past the range",
         [](vexlume::Emitter& d) {
             d.m_fBase[EMIT_ROTATION] = 3e38f;
             d.m_fSpread[EMIT_ROTATION] = 3e38f;
         },
         "a number too large for the shader"},
        {"an end value and its spread past the range",
         [](vexlume::Emitter& d) {
             d.m_fTweenEnd[TWEEN_STRETCH] = -3e38f;
             d.m_fTweenEndSpread[TWEEN_STRETCH] = 3e38f;
         },
         "a number too large for the shader"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CParticleDoc doc;
        doc.OnNewDocument();
        {
            vexlume::Emitter emitter = doc.Params();
            emitter.m_nParticles = 20;
            row.make(emitter);
            doc.SetParams(emitter);
        }
        doc.GenerateParticles();
        const std::string error = NumberError(doc);
        if (*row.start == '\0') {
            EXPECT_EQ(error, "");
        } else {
            EXPECT_NE(error.find(row.start), std::string::npos) << error;
            EXPECT_NE(error.find("\"inf\" or \"nan\""), std::string::npos) << error;
        }
    }
}

TEST(NumberRange, OneParticleOutOfRangeIsCountedAlone) {
    CParticleDoc doc;
    doc.OnNewDocument();
    vexlume::test::Edit(doc)->m_nParticles = 3;
    doc.GenerateParticles();
    CParticleArray particles = doc.Particles();
    particles[1].m_vMove.y = std::numeric_limits<float>::infinity();
    vexlume::test::SetParticles(doc, particles);
    EXPECT_EQ(NumberError(doc).rfind("1 particle has a number too large for the shader", 0), 0u)
        << NumberError(doc);
    EXPECT_TRUE(vexlume::HasError(vexlume::CheckEffect(doc.GetEffect(), CCamera{}, {}, {})));
}

}  // namespace
