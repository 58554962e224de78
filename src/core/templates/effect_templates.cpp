#include "core/templates/effect_templates.h"

#include <cstdint>
#include <initializer_list>

#include "core/flipbook/flipbook.h"

// The table names only what each layer sets; every other member of a row
// has its default. g++ 12 warns of the omitted members of a designated
// initializer even so.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace vexlume {

namespace {

// The textures every template draws with: names that Quake III Arena's
// pak0 and OpenArena's archives both hold (OpenArena has the flare as a
// JPEG, which the engine finds for the .tga name).
// The game's eight flame frames, flame1.tga to flame8.tga.
constexpr const char* kFlameFrames = "textures/sfx/flame%d.tga";
constexpr const char* kSmoke = "gfx/misc/smokepuff3.tga";
constexpr const char* kFlare = "gfx/misc/flare.tga";
constexpr const char* kBubble = "sprites/bubble.tga";
constexpr const char* kRing = "models/weaphits/ring02_1.tga";

// A value and how far each particle's may differ either way.
struct Spread {
    float base = 0.0f;
    float spread = 0.0f;
};

// A value over the life: its start and end, and the shape between them.
struct OverLife {
    float start = 1.0f;
    float end = 1.0f;
    TweenShape shape = TweenShape::Line;
};

// One layer of a template, as a map maker would read it off the Effect
// panel. Directions: the particles leave along the emitter's up axis,
// turned by `tilt` degrees about x (0 up, 90 sideways, 180 down) and
// spread by `tiltSpread` either way; `turnSpread` spreads them round the
// up axis (180: every way round).
struct LayerRow {
    const char* name;
    const char* texture;
    const char* blend;
    int particles;
    Spread speed;  // units a second
    Spread life;   // seconds
    float tilt = 0.0f;
    float tiltSpread = 0.0f;
    float turnSpread = 180.0f;
    Spread spin;  // the texture's turn, degrees a second
    OverLife opacity;
    OverLife brightness;
    OverLife stretch;
    float rise = 0.0f;
    TweenShape riseShape = TweenShape::SmoothInAndOut;
    AreaShape area = AreaShape::Point;
    float areaSize[3] = {0.0f, 0.0f, 0.0f};
    // The colour at birth and at the end: the texture's own (white) unless
    // said.
    Rgb colourStart;
    Rgb colourEnd;
    // The frames of a numbered texture and their rate.
    int frames = 1;
    float frameRate = 10.0f;
    // Streaks along their paths, this many widths long (0: squares).
    float streak = 0.0f;
};

Layer MakeLayer(const LayerRow& row, const char* effectName, std::uint32_t arrangement) {
    Layer layer;
    layer.name = row.name;
    Emitter& e = layer.emitter;
    e.effectName = effectName;
    e.texture = row.texture;
    e.frames = row.frames;
    e.frameRate = row.frameRate;
    // Radiant shows the particle's own texture on its brush (a flipbook's
    // first frame).
    e.editorImage = FirstFrame(e);
    e.blend = row.blend;
    e.particleCount = row.particles;
    e.rotationBase = Vector3(row.tilt, 0.0f, 0.0f);
    e.rotationSpread = Vector3(row.tiltSpread, 0.0f, row.turnSpread);
    e.base[EmitRotation] = row.spin.base;
    e.spread[EmitRotation] = row.spin.spread;
    e.base[EmitSpeed] = row.speed.base;
    e.spread[EmitSpeed] = row.speed.spread;
    e.base[EmitLife] = row.life.base;
    e.spread[EmitLife] = row.life.spread;
    // Born evenly over the life: the effect flows without a beat.
    e.base[EmitSpawnTime] = 0.5f;
    e.spread[EmitSpawnTime] = 0.5f;
    const OverLife* tweens[3] = {&row.opacity, &row.brightness, &row.stretch};
    for (int k = TweenOpacity; k <= TweenStretch; ++k) {
        e.tweenStart[k] = tweens[k]->start;
        e.tweenEnd[k] = tweens[k]->end;
        e.tweenStartSpread[k] = 0.0f;
        e.tweenEndSpread[k] = 0.0f;
        e.tweenShape[k] = tweens[k]->shape;
    }
    e.rise = row.rise;
    // The file keeps a rise's shape only with a rise.
    if (row.rise != 0.0f) e.riseShape = row.riseShape;
    e.area = row.area;
    for (int k = 0; k < 3; ++k) e.areaSize[k] = row.areaSize[k];
    e.colourStart = row.colourStart;
    e.colourEnd = row.colourEnd;
    e.streak = row.streak;
    // The same particles on every open, in the thumbnail too.
    layer.keepArrangement = true;
    layer.arrangement = arrangement;
    return layer;
}

EffectTemplate Make(const char* file, const char* name, const char* description,
                    const char* effectName, std::initializer_list<LayerRow> rows) {
    EffectTemplate t;
    t.file = file;
    t.name = name;
    t.description = description;
    t.effect.layers.clear();
    // Ready effects look as made for every player: the small textures are
    // not halved at the game's default texture detail.
    t.effect.noPicmip = true;
    std::uint32_t arrangement = 1;
    for (const LayerRow& row : rows) {
        t.effect.layers.push_back(MakeLayer(row, effectName, arrangement));
        arrangement = arrangement * 69069u + 12345u;
    }
    return t;
}

constexpr TweenShape kInOut = TweenShape::InAndOut;
constexpr TweenShape kSmooth = TweenShape::SmoothInAndOut;

std::vector<EffectTemplate> MakeTemplates() {
    std::vector<EffectTemplate> all;
    all.push_back(Make("torch-fire.vxl", "Torch fire", "Flames, smoke and sparks in three layers.",
                       "torchfire",
                       {
                           // Yellow at birth, red as they die out: added,
                           // so that colour and fading are both exact.
                           {.name = "Flames",
                            .texture = kFlameFrames,
                            .blend = "add",
                            .particles = 8,
                            .speed = {36.0f, 10.0f},
                            .life = {0.7f, 0.2f},
                            .tiltSpread = 8.0f,
                            .brightness = {0.9f, 0.0f},
                            .stretch = {1.0f, 1.3f},
                            .colourStart = {255, 220, 110},
                            .colourEnd = {230, 50, 10},
                            .frames = 8,
                            .frameRate = 12.0f},
                           {.name = "Smoke",
                            .texture = kSmoke,
                            .blend = "blend",
                            .particles = 10,
                            .speed = {50.0f, 10.0f},
                            .life = {3.0f, 0.5f},
                            .tiltSpread = 10.0f,
                            .spin = {20.0f, 20.0f},
                            .opacity = {0.0f, 0.6f, kInOut},
                            .brightness = {0.25f, 0.25f},
                            // Grown within its square: a puff stretched
                            // past 1 is cut by the square's sides.
                            .stretch = {0.6f, 1.0f}},
                           {.name = "Sparks",
                            .texture = kFlare,
                            .blend = "add",
                            .particles = 6,
                            .speed = {110.0f, 40.0f},
                            .life = {1.0f, 0.3f},
                            .tiltSpread = 30.0f,
                            .brightness = {0.8f, 0.0f},
                            .rise = 30.0f,
                            .colourStart = {255, 240, 170},
                            .colourEnd = {255, 110, 20}},
                       }));
    all.push_back(Make("rising-smoke.vxl", "Rising smoke",
                       "A slow grey column for chimneys and wrecks.", "smoke",
                       {
                           {.name = "Smoke",
                            .texture = kSmoke,
                            .blend = "blend",
                            .particles = 24,
                            .speed = {40.0f, 8.0f},
                            .life = {5.0f, 1.0f},
                            .tiltSpread = 6.0f,
                            .spin = {15.0f, 15.0f},
                            .opacity = {0.0f, 0.8f, kInOut},
                            // Within its square, as the torch's smoke.
                            .stretch = {0.6f, 1.0f}},
                       }));
    all.push_back(Make("sparks-fountain.vxl", "Sparks fountain",
                       "Sparks thrown out and falling back.", "sparks",
                       {
                           {.name = "Sparks",
                            .texture = kFlare,
                            .blend = "add",
                            .particles = 30,
                            .speed = {200.0f, 40.0f},
                            .life = {1.2f, 0.3f},
                            .tilt = 110.0f,
                            .tiltSpread = 12.0f,
                            .brightness = {0.7f, 0.0f},
                            .stretch = {0.35f, 0.35f},
                            .rise = 120.0f,
                            .colourStart = {255, 240, 170},
                            .colourEnd = {255, 110, 20},
                            // Streaks along their first direction, arcing
                            // as the rise bends their path.
                            .streak = 3.0f},
                       }));
    all.push_back(Make("rain.vxl", "Rain", "Falls from a 512 by 512 area: place it under the sky.",
                       "rain",
                       {
                           {.name = "Rain",
                            .texture = kFlare,
                            .blend = "add",
                            .particles = 60,
                            .speed = {600.0f, 40.0f},
                            .life = {0.5f, 0.05f},
                            .tilt = 180.0f,
                            .tiltSpread = 3.0f,
                            .brightness = {0.3f, 0.3f},
                            // Thin drops drawn long along their fall.
                            .stretch = {0.25f, 0.25f},
                            .area = AreaShape::Box,
                            .areaSize = {512.0f, 512.0f, 0.0f},
                            .streak = 6.0f},
                       }));
    all.push_back(Make("snow.vxl", "Snow",
                       "Drifts down from a 512 by 512 area: place it under the sky.", "snow",
                       {
                           {.name = "Snow",
                            .texture = kFlare,
                            .blend = "add",
                            .particles = 50,
                            .speed = {40.0f, 10.0f},
                            .life = {6.0f, 1.0f},
                            .tilt = 180.0f,
                            .tiltSpread = 20.0f,
                            .brightness = {0.0f, 0.5f, kSmooth},
                            .area = AreaShape::Box,
                            .areaSize = {512.0f, 512.0f, 64.0f}},
                       }));
    all.push_back(Make("steam-vent.vxl", "Steam vent",
                       "A fast jet of white steam from a pipe or a grate.", "steam",
                       {
                           {.name = "Steam",
                            .texture = kSmoke,
                            .blend = "blend",
                            .particles = 24,
                            .speed = {160.0f, 20.0f},
                            .life = {1.2f, 0.2f},
                            .tiltSpread = 5.0f,
                            .spin = {40.0f, 40.0f},
                            .opacity = {1.0f, 0.0f},
                            .stretch = {1.0f, 1.6f}},
                       }));
    all.push_back(Make("teleporter-glow.vxl", "Teleporter glow",
                       "Light rising from a ring of 96 units, for teleporters.", "teleglow",
                       {
                           {.name = "Glow",
                            .texture = kFlare,
                            .blend = "add",
                            .particles = 24,
                            .speed = {50.0f, 10.0f},
                            .life = {2.0f, 0.3f},
                            .tiltSpread = 0.0f,
                            .turnSpread = 0.0f,
                            .brightness = {0.0f, 0.4f, kSmooth},
                            .area = AreaShape::Ring,
                            .areaSize = {96.0f, 0.0f, 0.0f}},
                           {.name = "Ring",
                            .texture = kRing,
                            .blend = "add",
                            .particles = 4,
                            .speed = {30.0f, 0.0f},
                            .life = {2.0f, 0.0f},
                            .tiltSpread = 0.0f,
                            .turnSpread = 0.0f,
                            .brightness = {0.0f, 0.7f, kSmooth}},
                       }));
    all.push_back(Make("dust-motes.vxl", "Dust motes",
                       "Faint specks floating in a sphere of 160 units.", "dust",
                       {
                           {.name = "Dust",
                            .texture = kFlare,
                            .blend = "add",
                            .particles = 40,
                            .speed = {6.0f, 4.0f},
                            .life = {8.0f, 2.0f},
                            .tiltSpread = 180.0f,
                            .brightness = {0.0f, 0.35f, kSmooth},
                            .area = AreaShape::Sphere,
                            .areaSize = {160.0f, 0.0f, 0.0f}},
                       }));
    all.push_back(Make("bubbles.vxl", "Bubbles", "Bubbles rising from a disc of 48 units.",
                       "bubbles",
                       {
                           {.name = "Bubbles",
                            .texture = kBubble,
                            .blend = "blend",
                            .particles = 16,
                            .speed = {60.0f, 15.0f},
                            .life = {3.0f, 0.5f},
                            .tiltSpread = 4.0f,
                            .opacity = {0.0f, 0.8f, kSmooth},
                            .area = AreaShape::Disc,
                            .areaSize = {48.0f, 0.0f, 0.0f}},
                       }));
    return all;
}

}  // namespace

const std::vector<EffectTemplate>& EffectTemplates() {
    static const std::vector<EffectTemplate> templates = MakeTemplates();
    return templates;
}

}  // namespace vexlume
