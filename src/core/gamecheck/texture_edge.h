#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/engine/game_blend.h"
#include "core/images/rgba_image.h"

// Whether a particle's square shows: the game draws the whole square of the
// texture, and only where its pixels leave what is behind unchanged under
// the stage's blend does the square vanish. That depends on the blend's
// arithmetic, not on the alpha alone: black adds nothing under GL_ONE as a
// destination factor, white multiplies by one under "filter", a pixel of
// alpha 0 weighs nothing under "blend".
namespace vexlume {

// One colour of a texture's edge and how many of its pixels have it.
struct EdgeColour {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;
    std::int64_t pixels = 0;
};

// The width of the edge looked at, in pixels: what a halving at the game's
// default texture detail (r_picmip 1) folds into the reduced texture's
// outer pixels, which its bilinear reading at the square's border meets.
inline constexpr int kEdgeBand = 2;

// Gathers a picture's edge band as its rows are read, keeping its distinct
// colours, never the picture.
class EdgeRows : public PictureRows {
public:
    void Size(int width, int height) override;
    void Row(int y, const std::uint8_t* pixels) override;
    // The colours found, each once, in no particular order.
    std::vector<EdgeColour> Colours() const;

private:
    void Add(const std::uint8_t* pixel);
    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint32_t> m_seen;  // packed RGBA, one per edge pixel read
};

// The range the particles' colour takes over their lives, each from 0 to
// 1 as the game cuts it: the brightness multiplies the texture's colour,
// the opacity its alpha.
struct ColourRange {
    float brightnessLow = 1.0f;
    float brightnessHigh = 1.0f;
    float opacityLow = 1.0f;
    float opacityHigh = 1.0f;
};

// Whether a texture pixel (0 to 255 a channel) leaves every colour behind it
// unchanged, to within what the eye sees, under the blend at every
// brightness and opacity of `range`. An unblended stage changes everything.
bool LeavesBackgroundUnchanged(const GameBlend& blend, const ColourRange& range, std::uint8_t r,
                               std::uint8_t g, std::uint8_t b, std::uint8_t a);

// What a texture's background must be for the blend to leave it unseen,
// in words ("transparent", "black", "transparent or black", "white"), or
// empty when no such colour is.
std::string UnseenBackgroundWords(const GameBlend& blend, const ColourRange& range);

// The share of the edge that must show for the square's edge to be seen:
// a few of its pixels touched by the picture are a cut in it, not a frame.
inline constexpr int kEdgeSeenShareOf = 10;  // one pixel in ten

// How many of the edge's pixels show under the blend.
std::int64_t EdgePixelsSeen(std::span<const EdgeColour> edge, const GameBlend& blend,
                            const ColourRange& range);

}  // namespace vexlume
