#include "core/engine/game_blend.h"

#include <gtest/gtest.h>

namespace {

// What the game draws opaque, writing depth and sorted before every blend:
// no blend, and GL_ONE GL_ZERO, which its parser takes as none (an unknown
// source read as GL_ONE too); every other pair blends, GL_ZERO destinations
// and additive ones alike.
TEST(GameBlend, DrawnOpaqueAsTheGameSortsAndDepthWrites) {
    const struct {
        const char* text;
        bool opaque;
    } cases[] = {
        {"GL_ONE GL_ZERO", true},
        {"gl_one gl_zero", true},
        {"nosuch GL_ZERO", true},  // the unknown source is GL_ONE
        {"", true},                // no blend at all
        {"nosuch", true},          // a lone unknown word: unblended
        {"add", false},
        {"filter", false},  // GL_DST_COLOR GL_ZERO
        {"blend", false},
        {"GL_ONE GL_ONE", false},
        {"GL_SRC_ALPHA GL_ZERO", false},
        {"GL_ZERO GL_ONE", false},
        {"GL_ONE GL_NOSUCH", false},  // the unknown destination is GL_ONE
    };
    for (const auto& c : cases)
        EXPECT_EQ(vexlume::DrawnOpaque(vexlume::BlendAsTheGameReads(c.text)), c.opaque) << c.text;
}

}  // namespace
