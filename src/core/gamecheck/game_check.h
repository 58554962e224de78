#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/gamecheck/texture_edge.h"
#include "core/model/effect.h"

class OrbitCamera;

namespace vexlume {

// What the game will make of an effect, found before the map is compiled:
// its limits on shaders, the fill its sprites cost, what becomes of the
// texture and the blend, and the names the exports refuse.
struct Finding {
    enum class Level { Error, Warning, Note };
    Level level = Level::Note;
    std::string text;  // what is wrong, why, and what to do: one sentence or two
    // What the editor can mend at once, and for which layer.
    enum class Fix { None, TextureAsEditorImage };
    Fix fix = Fix::None;
    std::size_t layer = 0;
};

// "error: ...", "warning: ..." or "note: ...".
std::string FindingLine(const Finding& finding);

// A layer's texture as the game's folder holds it, found by the caller
// (the lookup is the Game View's).
struct TextureFacts {
    bool found = false;
    bool refused = false;  // found, but the engine will not load it
    std::string problem;   // why it is missing or refused, as the Game View says it
    int width = 0;
    int height = 0;
    bool anyTranslucentPixel = false;  // some pixel's alpha below 255
    // The colours of its edge band (texture_edge.h); empty when the picture
    // was not read for them.
    std::vector<EdgeColour> edge;
};

// The limits the findings speak of.
inline constexpr int kOriginalMapShaders = 1024;  // the original map compiler's table
inline constexpr int kOlderCompilerShaders = 2048;
inline constexpr int kEngineShaders = 16384;  // every shader the engine holds at once
// Draw cost above which a warning is given: the sprites covering more
// than this many 1024 by 768 screens in one frame, or more than this many
// sprites over one pixel.
inline constexpr double kFillWarningScreens = 4.0;
inline constexpr int kOverlapWarning = 32;
// A rise above this (either way) is warned of: the map compiler's bounds of
// a rising particle then miss the top of its path by more than a quarter of
// the sprite's size.
inline constexpr float kRiseWarning = 128.0f;

struct CheckSettings {
    int particleBudget = 500;  // the user's, for one map (Preferences)
    // The camera the draw cost is seen from, as its finding names it: the
    // editor's window checks from the preview's camera as it stands, -check
    // from the preview's start camera, so the same effect may cost more in
    // one than in the other.
    std::string camera = kStartCameraWords;
    static constexpr const char* kStartCameraWords =
        "seen from the preview's start camera: 240 units from the emitter, pitch -40, "
        "a 90-degree field of view";
    static constexpr const char* kWindowCameraWords = "seen from the preview's camera as it is now";
};

// The findings of the effect's visible layers: the shaders and the draw cost
// of them all together, each layer's names, numbers, texture and blend on
// their own (named after the layer when there are several). `textures`
// holds each layer's texture, by layer.
// `editorImages` holds each layer's editor image as the game folder holds
// it (only `found` counts), by layer; a layer left out is not checked for it.
std::vector<Finding> CheckEffect(const Effect& effect, const OrbitCamera& camera,
                                 const std::vector<TextureFacts>& textures,
                                 const CheckSettings& settings,
                                 const std::vector<TextureFacts>& editorImages = {});

// What the effect's file lost when it was opened (a damaged trailer: the
// additions were left out, as the open's note said), as an error: every
// export writes the effect without them. For a check of the file, not of
// the effect being edited.
std::optional<Finding> LossOnOpening(const std::string& openNote);

bool HasError(const std::vector<Finding>& findings);

}  // namespace vexlume
