#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/images/tga_image.h"

namespace vexlume {

// How the engine's first renderer (the game's default) turns a picture into
// the texture it draws with, at its default settings: a size that is not a
// power of two is rounded down to one (r_roundImagesDown 1) and the picture
// resampled to it; with the reduction players choose (r_picmip, 1 by
// default, 0 for full detail; none for a shader that says nopicmip) the
// picture is halved that many times; it is halved further while larger than
// the graphics card takes; then every mipmap level is made by averaging
// squares of four pixels (r_simpleMipMaps 1), down to one pixel.
struct TextureUploadOptions {
    int picmip = 0;
    int maxTextureSize = 2048;
};

// The size of the first level, or false with the engine's reason when it
// refuses the picture (a rounded width above 2048 that needs resampling
// stops the map's loading; a picture that the card's largest texture halves
// to no pixel on one side, the engine never ends halving).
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

// The engine's own default picture, drawn where a shader's image is
// missing: 16 pixels square, dark grey (32 in every byte, alpha too) inside
// a white frame one pixel wide.
RgbaImage EngineDefaultImage();

}  // namespace vexlume
