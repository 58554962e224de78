#pragma once

#include <cstdint>
#include <vector>

namespace vexlume {

// An image as four bytes per pixel (red, green, blue, alpha), its top row
// first.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

// Receives a picture's rows one at a time as its reader makes them: first
// its size, then each row (four bytes a pixel) as the file holds them, from
// the top row down or from the bottom row up, each once. The rows handed on
// before a reading fails count for nothing.
class PictureRows {
public:
    virtual ~PictureRows() = default;
    virtual void Size(int width, int height) = 0;
    virtual void Row(int y, const std::uint8_t* pixels) = 0;  // y: 0 is the top row
};

// What the Game Check needs of a picture, learnt without keeping it.
struct ImageFacts {
    int width = 0;
    int height = 0;
    bool anyTranslucentPixel = false;  // some pixel's alpha below 255
};

// What became of a picture's bytes, as the game's loader would have it.
enum class Decoded {
    Yes,
    No,       // not read: the game goes on to the next name of the texture
    Refused,  // the game stops loading the map on it
};

// The most bytes a decoded image of the engine may take: it refuses any
// whose four bytes a pixel pass 2^31 - 1.
inline constexpr std::uint64_t kMaxDecodedImageBytes = 0x7FFFFFFF;

}  // namespace vexlume
