/*
 * Decides whether the pixels at a texture's border vanish under a stage's blend. EdgeRows is given
 * a picture's size, then its rows one at a time; it packs each pixel of the kEdgeBand-wide band
 * around the border into one word, and Colours folds those words into distinct colours with their
 * counts. LeavesBackgroundUnchanged tries a pixel at the ends of the particles' brightness and
 * opacity range over four backgrounds, working the blend one channel at a time through Factor.
 * EdgePixelsSeen adds up the pixels whose colours fail that test, and UnseenBackgroundWords names
 * the plain backgrounds that pass it.
 */
#include "core/gamecheck/texture_edge.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vexlume {

namespace {

// A difference of more than this many of 255 levels is seen: the noise a
// compressed picture leaves in its black background (a few levels) vanishes
// on the screen.
constexpr float kLevelsSeen = 8.0f;

// Channels run from 0 to 1, as the blend's arithmetic takes them.
struct Colour {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;
};

// A factor of the blend for one channel: `src` and `dst` are the
// fragment's and the frame's values of that channel.
float Factor(BlendFactor factor, float src, float dst, const Colour& source,
             const Colour& destination) {
    switch (factor) {
        case BlendFactor::Zero:
            return 0.0f;
        case BlendFactor::One:
            return 1.0f;
        case BlendFactor::DstColor:
            return dst;
        case BlendFactor::OneMinusDstColor:
            return 1.0f - dst;
        case BlendFactor::SrcAlpha:
            return source.a;
        case BlendFactor::OneMinusSrcAlpha:
            return 1.0f - source.a;
        case BlendFactor::DstAlpha:
            return destination.a;
        case BlendFactor::OneMinusDstAlpha:
            return 1.0f - destination.a;
        case BlendFactor::SrcColor:
            return src;
        case BlendFactor::OneMinusSrcColor:
            return 1.0f - src;
        case BlendFactor::SrcAlphaSaturate:
            return std::min(source.a, 1.0f - destination.a);
    }
    // Reached only for a value outside the listed enumerators, which is then weighed as One.
    return 1.0f;
}

// Whether the blend of `source` over `destination` leaves the frame's
// colour as it was.
bool Unchanged(const GameBlend& blend, const Colour& source, const Colour& destination) {
    // Only red, green and blue are compared: the frame's alpha feeds the destination-alpha
    // factors, but a change to it is not counted.
    const std::array<std::pair<float, float>, 3> channels = {
        {{source.r, destination.r}, {source.g, destination.g}, {source.b, destination.b}}};
    return std::ranges::all_of(channels, [&](const std::pair<float, float>& channel) {
        const auto [src, dst] = channel;
        const float s = Factor(blend.source, src, dst, source, destination);
        const float d = Factor(blend.destination, src, dst, source, destination);
        const float result = std::clamp(src * s + dst * d, 0.0f, 1.0f);
        // Example: under One, One a black source gives 0·1 + dst·1 = dst, so it is unchanged; a
        // white source over black gives 1, which is 255 levels off, so it shows.
        return std::fabs(result - dst) * 255.0f <= kLevelsSeen;
    });
}

bool UnchangedOverEveryFrame(const GameBlend& blend, const Colour& source) {
    // What is behind: black, grey and white, and grey where the frame's
    // alpha is 0 (a factor of the destination's alpha meets either).
    static constexpr Colour kBehind[] = {{0.0f, 0.0f, 0.0f, 1.0f},
                                         {0.5f, 0.5f, 0.5f, 1.0f},
                                         {1.0f, 1.0f, 1.0f, 1.0f},
                                         {0.5f, 0.5f, 0.5f, 0.0f}};
    return std::ranges::all_of(
        kBehind, [&](const Colour& behind) { return Unchanged(blend, source, behind); });
}

// Red goes in the top byte and alpha in the lowest, the order Colours unpacks them in.
std::uint32_t Packed(const std::uint8_t* pixel) {
    return (std::uint32_t{pixel[0]} << 24) | (std::uint32_t{pixel[1]} << 16) |
           (std::uint32_t{pixel[2]} << 8) | pixel[3];
}

}  // namespace

// Must come before the rows: it clears whatever an earlier picture left.
void EdgeRows::Size(int width, int height) {
    m_width = width;
    m_height = height;
    m_seen.clear();
}

void EdgeRows::Add(const std::uint8_t* pixel) { m_seen.push_back(Packed(pixel)); }

void EdgeRows::Row(int y, const std::uint8_t* pixels) {
    // Rows are ignored before Size, or for a picture of no width.
    if (m_width <= 0) return;
    // The top and bottom kEdgeBand rows are taken whole, as is every row of a picture no wider
    // than two bands, where the left and right bands would meet.
    const bool wholeRow = y < kEdgeBand || y >= m_height - kEdgeBand || m_width <= 2 * kEdgeBand;
    if (wholeRow) {
        for (int x = 0; x < m_width; ++x) Add(pixels + static_cast<std::ptrdiff_t>(x) * 4);
        return;
    }
    // Every other row gives its two leftmost and two rightmost pixels; for width 10 these are x =
    // 0, 9, 1 and 8.
    for (int x = 0; x < kEdgeBand; ++x) {
        Add(pixels + static_cast<std::ptrdiff_t>(x) * 4);
        Add(pixels + static_cast<std::ptrdiff_t>(m_width - 1 - x) * 4);
    }
}

// Sorting brings equal colours together, so each run becomes one colour counted by its length: A,
// B, A gives A with 2 pixels and B with 1, in ascending packed order.
std::vector<EdgeColour> EdgeRows::Colours() const {
    std::vector<std::uint32_t> sorted = m_seen;
    std::ranges::sort(sorted);
    std::vector<EdgeColour> colours;
    for (std::size_t i = 0; i < sorted.size();) {
        std::size_t j = i;
        while (j < sorted.size() && sorted[j] == sorted[i]) ++j;
        const std::uint32_t c = sorted[i];
        colours.push_back({static_cast<std::uint8_t>(c >> 24), static_cast<std::uint8_t>(c >> 16),
                           static_cast<std::uint8_t>(c >> 8), static_cast<std::uint8_t>(c),
                           static_cast<std::int64_t>(j - i)});
        i = j;
    }
    return colours;
}

bool LeavesBackgroundUnchanged(const GameBlend& blend, const ColourRange& range, std::uint8_t r,
                               std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    if (!blend.blended) return false;
    // Brightness and opacity outside 0 to 1 are clamped before use.
    const float brightness[] = {std::clamp(range.brightnessLow, 0.0f, 1.0f),
                                std::clamp(range.brightnessHigh, 0.0f, 1.0f)};
    const float opacity[] = {std::clamp(range.opacityLow, 0.0f, 1.0f),
                             std::clamp(range.opacityHigh, 0.0f, 1.0f)};
    // Every factor is a line in the colour and in the alpha, so the ends of
    // the range decide.
    for (const float light : brightness) {
        for (const float alpha : opacity) {
            const Colour source{
                static_cast<float>(r) / 255.0f * light, static_cast<float>(g) / 255.0f * light,
                static_cast<float>(b) / 255.0f * light, static_cast<float>(a) / 255.0f * alpha};
            // The first of the four corners that changes a background decides.
            if (!UnchangedOverEveryFrame(blend, source)) return false;
        }
    }
    return true;
}

std::string UnseenBackgroundWords(const GameBlend& blend, const ColourRange& range) {
    // Transparent counts only when a pixel of alpha 0 vanishes whether its colour is black or
    // white.
    const bool transparent = LeavesBackgroundUnchanged(blend, range, 0, 0, 0, 0) &&
                             LeavesBackgroundUnchanged(blend, range, 255, 255, 255, 0);
    const bool black = LeavesBackgroundUnchanged(blend, range, 0, 0, 0, 255);
    const bool white = LeavesBackgroundUnchanged(blend, range, 255, 255, 255, 255);
    std::vector<std::string> words;
    if (transparent) words.emplace_back("transparent");
    if (black) words.emplace_back("black");
    if (white) words.emplace_back("white");
    std::string out;
    // The words are joined in this order with " or ", e.g. "transparent or black", and the result
    // is empty when none passes.
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (i > 0) out += " or ";
        out += words[i];
    }
    return out;
}

std::int64_t EdgePixelsSeen(std::span<const EdgeColour> edge, const GameBlend& blend,
                            const ColourRange& range) {
    std::int64_t seen = 0;
    for (const EdgeColour& c : edge)
        if (!LeavesBackgroundUnchanged(blend, range, c.r, c.g, c.b, c.a)) seen += c.pixels;
    return seen;
}

}  // namespace vexlume
