#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/images/tga_image.h"

namespace vexlume {

// How the engine reads a texture as it draws, at its default texture
// mode (r_textureMode GL_LINEAR_MIPMAP_LINEAR; the first renderer's log
// says "texturemode: GL_LINEAR_MIPMAP_LINEAR"): where the texture is drawn
// smaller than it is, a pixel is read from the two levels whose texels
// come nearest its size, each by a linear mix of its four nearest texels,
// and the two mixed by where the pixel's size falls between theirs; where
// it is drawn larger, from the first level alone, linearly. Repeated
// pictures and clamped ones ("clampmap") are read alike.
struct TextureFiltering {
    bool linearInLevel = true;  // four texels mixed, not the nearest one
    bool mixTwoLevels = true;   // two levels mixed, not the nearest one
};
inline constexpr TextureFiltering kEngineTextureFiltering{};

// How the engine's first renderer (the game's default) turns a picture into
// the texture it draws with, at its default settings: a size that is not a
// power of two is rounded down to one (r_roundImagesDown 1) and the picture
// resampled to it; with the reduction players choose (r_picmip, 1 by
// default, 0 for full detail; none for a shader that says nopicmip) the
// picture is halved that many times; it is halved further while larger than
// the graphics card takes; then every mipmap level is made by averaging
// squares of four pixels (r_simpleMipMaps 1), down to one pixel. The light
// scale it puts on every picture first (R_LightScaleTexture) changes no
// byte at its defaults: r_intensity 1, r_gamma 1, and no overbright bits
// in a window (its log: "GAMMA: hardware w/ 0 overbright bits").
struct TextureUploadOptions {
    int picmip = 0;
    int maxTextureSize = 2048;
    // Levels at the head of the chain that nothing drawn samples: the levels
    // handed on begin that many below the engine's first, each as the
    // engine makes it. Drawn where every pixel's level of detail lies past
    // them (see core/preview/texture_detail.h), the pixels are the same.
    int skipLevels = 0;
};

// The size of the engine's first level (skipLevels aside), or false with
// the engine's reason when it refuses the picture (a rounded width above
// 2048 that needs resampling stops the map's loading; a picture that the
// card's largest texture halves to no pixel on one side, the engine never
// ends halving).
bool EngineTextureSize(int width, int height, const TextureUploadOptions& options, int& levelWidth,
                       int& levelHeight, std::string& problem);

// Hands every level to `upload`, the largest first (level 0), each as four
// bytes a pixel, its top row first. Returns false with the reason, handing
// nothing, when the engine refuses the picture. Works in one buffer of the
// picture's size besides the picture itself.
using TextureLevelSink =
    std::function<void(int level, int width, int height, const std::uint8_t* pixels)>;
bool EngineTextureLevels(const RgbaImage& image, const TextureUploadOptions& options,
                         const TextureLevelSink& upload, std::string& problem);

// How many times the chain halves a picture of `width` by `height` before the
// first level it hands on: 0 when it hands on the picture itself, or when
// the picture is resampled first (its sides are not both powers of two),
// which takes the whole picture.
int ChainHalvings(int width, int height, const TextureUploadOptions& options);
// The same levels as EngineTextureLevels, from the picture of `width` by
// `height` already halved `halved` times as the chain halves it (by
// ChainReducer, as it was read), `halved` at most ChainHalvings.
bool EngineTextureLevelsOfReduced(const RgbaImage& reduced, int width, int height, int halved,
                                  const TextureUploadOptions& options,
                                  const TextureLevelSink& upload, std::string& problem);

// The levels at the head of a texture's chain that no pixel samples, when
// its texture coordinates move at least `finestStep` from one pixel to the
// next wherever it is drawn and its first level is `width` by `height`.
// The pipeline takes for each pixel the level nearest its level of detail
// (GL_LINEAR_MIPMAP_NEAREST), the base-2 logarithm of the texels it spans
// across or up, whichever is more; one level more is kept than that leaves,
// for a graphics card's own way of reckoning it (up to half a level less).
// 0 for a step of 0 (a texture stretched to a point samples its first
// level); all but the last level for an infinite step (never drawn).
int LevelsNeverSampled(double finestStep, int width, int height);

// Halves a picture as the chain halves it (the truncated mean of each square
// of four pixels; of each pair along a side of one pixel), `times` times
// over, a row at a time as the rows come: the whole picture is never held,
// only a row of each halving. The rows come in order from the top or from
// the bottom, each once. For a picture whose sides are powers of two.
class ChainReducer {
public:
    ChainReducer(int width, int height, int times);
    // Row `y` of the picture (its top row 0), `width` pixels of four bytes.
    void Row(int y, const std::uint8_t* pixels);
    // The picture halved `times` times, once every row came.
    RgbaImage Take() { return std::move(m_result); }

private:
    struct Step {
        int width = 0;
        int height = 0;
        int pendingY = -1;
        std::vector<std::uint8_t> pending;  // the first row of a pair
        std::vector<std::uint8_t> halved;   // the row made of a pair
    };
    void Feed(std::size_t step, int y, const std::uint8_t* pixels);

    std::vector<Step> m_steps;
    RgbaImage m_result;
};

// The engine's own default picture, drawn where a shader's image is
// missing: 16 pixels square, dark grey (32 in every byte, alpha too) inside
// a white frame one pixel wide.
RgbaImage EngineDefaultImage();

}  // namespace vexlume
