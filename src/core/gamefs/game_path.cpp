/*
 * Turns a texture name into the path the engine looks up, compares and keys names the way the
 * engine matches them inside archives, and lists the image names the renderer tries.
 * GamePathCompare orders names through Folded, which folds to upper case, while GameNameKey folds
 * to lower case; both read "\" and ":" as "/". ImageNameCandidates and ImageKind share kLoaders
 * and the Extension lookup.
 */
#include "core/gamefs/game_path.h"

#include <strings.h>
#include <array>

namespace vexlume {

namespace {

// The renderer's image loaders in its order of preference.
constexpr std::array<const char*, 6> kLoaders = {"tga", "jpg", "jpeg", "png", "pcx", "bmp"};

// Folding to upper case shapes the order: "_" (95) falls after every folded letter (65 to 90), so
// "a_x" sorts after "ab", where lower-case folding would put it first.
int Folded(unsigned char c) {
    if (c >= 'a' && c <= 'z') return c - ('a' - 'A');
    if (c == '\\' || c == ':') return '/';
    return c;
}

// The extension after the last dot that follows the last slash, as the
// engine finds it; empty when there is none.
std::string_view Extension(std::string_view name) {
    const std::size_t dot = name.find_last_of('.');
    if (dot == std::string_view::npos) return {};
    // A dot before the last slash belongs to a folder: "pics.d/wall" has no extension. A trailing
    // dot, as in "wall.", gives an empty one.
    const std::size_t slash = name.find_last_of("/\\");
    if (slash != std::string_view::npos && slash > dot) return {};
    return name.substr(dot + 1);
}

bool SameWord(std::string_view a, const char* b) {
    // strcasecmp needs a terminated string, which a string_view does not promise.
    const std::string s(a);
    return ::strcasecmp(s.c_str(), b) == 0;
}

}  // namespace

std::optional<std::string> GameQPath(std::string_view texture, std::string& problem) {
    // Only one slash is dropped: "//wall" becomes "/wall".
    if (!texture.empty() && (texture.front() == '/' || texture.front() == '\\'))
        texture.remove_prefix(1);
    if (texture.find("..") != std::string_view::npos ||
        texture.find("::") != std::string_view::npos) {
        problem = "the game refuses paths with \"..\" or \"::\"";
        return std::nullopt;
    }
    return std::string(texture);
}

int GamePathCompare(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const int ca = Folded(static_cast<unsigned char>(a[i]));
        const int cb = Folded(static_cast<unsigned char>(b[i]));
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    // Equal up to the shorter length: the shorter sorts first, so "abc" comes before "abcd".
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool GameNamesEqual(std::string_view a, std::string_view b) { return GamePathCompare(a, b) == 0; }

std::string GameNameKey(std::string_view name) {
    std::string key(name);
    for (char& c : key) {
        const auto u = static_cast<unsigned char>(c);
        // Only ASCII letters change; bytes above 127 stay as they are, so a Latin-1 name matches
        // only its own bytes.
        if (u >= 'A' && u <= 'Z') c = static_cast<char>(u + ('a' - 'A'));
        if (c == '\\' || c == ':') c = '/';
    }
    return key;
}

std::vector<std::string> ImageNameCandidates(std::string_view qpath) {
    std::vector<std::string> names;
    const std::string_view extension = Extension(qpath);
    int original = -1;
    if (!extension.empty()) {
        for (std::size_t i = 0; i < kLoaders.size(); ++i)
            if (SameWord(extension, kLoaders[i])) original = static_cast<int>(i);
    }
    std::string_view stem = qpath;
    // "wall.jpg" gives wall.jpg, then wall.tga, wall.jpeg, wall.png, wall.pcx, wall.bmp;
    // "wall.foo" keeps ".foo" as part of the stem, giving wall.foo.tga first.
    if (original >= 0) {
        names.emplace_back(qpath);
        stem = qpath.substr(0, qpath.size() - extension.size() - 1);
    }
    for (std::size_t i = 0; i < kLoaders.size(); ++i)
        if (static_cast<int>(i) != original) names.push_back(std::string(stem) + "." + kLoaders[i]);
    return names;
}

std::string ImageKind(std::string_view name) {
    const std::string_view extension = Extension(name);
    for (const char* loader : kLoaders)
        if (!extension.empty() && SameWord(extension, loader))
            return SameWord(extension, "jpeg") ? "jpg" : loader;
    return {};
}

}  // namespace vexlume
