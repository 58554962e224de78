/*
 * Checks an effect against what the game, its engine and the map tools can take, and returns the
 * results as errors, warnings and notes in plain words. CheckEffect first counts one shader per
 * particle over the visible layers. It then runs the name and number checks on each layer, the
 * shader-count check, and the texture, editor image, blend, rise, colour and frame-tiling checks
 * on each layer. Last come the effect-wide image, draw-cost and editor-limit checks. LayerFindings
 * carries the effect, the layer's index and the shared findings vector, so a layer's findings name
 * the layer only when there are several. Hidden layers are skipped throughout.
 */
#include "core/gamecheck/game_check.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <limits>

#include "core/colour/layer_colour.h"
#include "core/engine/game_blend.h"
#include "core/engine/game_names.h"
#include "core/engine/shaped_waves.h"
#include "core/engine/texture_levels.h"
#include "core/flipbook/flipbook.h"
#include "core/gamecheck/draw_cost.h"
#include "core/gamecheck/editor_limits.h"

namespace vexlume {

namespace {

// 20000 as "20,000".
std::string Thousands(std::int64_t n) {
    // Works on the magnitude's digits and puts the sign back at the end.
    std::string digits = std::to_string(n < 0 ? -n : n);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes before each digit that has a multiple of three digits from it to the end:
        // for "20000" (5 digits) only i = 2 qualifies, giving "20,000"; three digits or fewer get
        // none.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return n < 0 ? "-" + out : out;
}

// One decimal, for screens of fill.
std::string OneDecimal(double value) {
    // Rounds half up to whole tenths, then splits them: 2.46 gives floor(24.6 + 0.5) = 25, written
    // as "2" + "." + "5", and 1234.0 gives "1,234.0".
    const auto tenths = static_cast<std::int64_t>(std::floor(value * 10.0 + 0.5));
    return Thousands(tenths / 10) + "." + std::to_string(tenths % 10);
}

// A value as a whole number with thousands marks, or, past what a whole
// number holds (a rise of 1e30 units), in its shortest form.
std::string WholeOrShortest(float value) {
    // Below 1e15 the rounded value fits an int64 and gets commas; past it, to_chars writes the
    // shortest text that reads back as the same float, such as "1e+30".
    if (std::fabs(value) < 1e15f) return Thousands(std::llround(value));
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return {text, result.ptr};
}

// n & (n - 1) clears the lowest set bit, so the result is zero only with a single bit: 64 & 63 =
// 0, but 96 & 95 = 64. Zero and negatives are excluded first.
bool IsPowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

void ShaderCounts(std::int64_t count, const CheckSettings& settings,
                  std::vector<Finding>& findings) {
    // Each particle gets a shader of its own, so the particle count is the shader count.
    const std::string n = Thousands(count);
    // The limits are tested from the largest down, so at most one of these three findings is
    // given, the most severe that applies.
    if (count > kEngineShaders) {
        findings.push_back(
            {Finding::Level::Error,
             n + " particles make " + n + " shaders, more than the " + Thousands(kEngineShaders) +
                 " the engine holds in all: the particles beyond them are drawn with the "
                 "engine's default shader. Use fewer particles."});
    } else if (count > kOlderCompilerShaders) {
        findings.push_back(
            {Finding::Level::Warning,
             n + " particles make " + n + " shaders: older map compilers stop above " +
                 Thousands(kOlderCompilerShaders) +
                 " shaders in a map, with the map's own counted. Use fewer particles, or "
                 "make sure the map's compiler takes this many."});
    } else if (count > kOriginalMapShaders) {
        findings.push_back(
            {Finding::Level::Warning,
             n + " particles make " + n + " shaders: the original map tools hold " +
                 Thousands(kOriginalMapShaders) +
                 " shaders in a map, with the map's own counted. Use fewer particles, or a "
                 "map compiler that takes more."});
    }
    // Tested apart from the limits above, so a count over both a limit and the user's budget gives
    // two findings.
    if (count > settings.particleBudget) {
        findings.push_back({Finding::Level::Warning,
                            n + " particles are above your budget of " +
                                Thousands(settings.particleBudget) +
                                " for one map (Edit > Preferences): each is a shader and a "
                                "brush of its own. Use fewer particles."});
    }
}

// Findings of one layer, said of it when the effect has several.
struct LayerFindings {
    // Held by reference: a LayerFindings lives only for one layer's pass inside CheckEffect.
    const Effect& effect;
    std::size_t layer;
    std::vector<Finding>& findings;
    // Prefixes the layer's name only when the effect has more than one layer, matching OfLayer in
    // the editor-limit checks.
    void Add(Finding::Level level, const std::string& text) const {
        if (effect.layers.size() == 1)
            findings.push_back({level, text});
        else
            findings.push_back({level, "Layer \"" + effect.layers[layer].name + "\": " + text});
    }
};

// Each of the five text fields is checked, and every problem is reported.
void Names(const Emitter& doc, std::int64_t count, const LayerFindings& out) {
    const std::pair<EffectField, const std::string*> fields[] = {
        {EffectField::MapFolder, &doc.mapDir},
        {EffectField::EffectName, &doc.effectName},
        {EffectField::Texture, &doc.texture},
        {EffectField::EditorImage, &doc.editorImage},
        {EffectField::Blend, &doc.blend}};
    bool bad = false;
    for (const auto& [field, text] : fields) {
        if (auto problem = CheckField(field, *text)) {
            out.Add(Finding::Level::Error, *problem);
            bad = true;
        }
    }
    // The shader names are built from the map folder and the effect name, so after a field error
    // they are not checked, which would only repeat the same cause.
    if (bad) return;
    if (auto problem = CheckShaderNames(doc.mapDir, doc.effectName, count))
        out.Add(Finding::Level::Error, *problem);
}

// The brightness and opacity the layer's particles take over their lives.
ColourRange ColourRangeOf(const Layer& layer) {
    // A layer with no particles returns a default-constructed range.
    ColourRange range;
    if (layer.particles.empty()) return range;
    // Seeded with the extremes so the first sample replaces both the low and the high.
    range.brightnessLow = range.opacityLow = std::numeric_limits<float>::max();
    range.brightnessHigh = range.opacityHigh = std::numeric_limits<float>::lowest();
    for (const Particle& particle : layer.particles) {
        // Samples only each particle's start (0) and end (1) of life.
        for (const float phase : {0.0f, 1.0f}) {
            const float light = particle.GetTween(TweenBrightness, phase);
            const float alpha = particle.GetTween(TweenOpacity, phase);
            range.brightnessLow = std::min(range.brightnessLow, light);
            range.brightnessHigh = std::max(range.brightnessHigh, light);
            range.opacityLow = std::min(range.opacityLow, alpha);
            range.opacityHigh = std::max(range.opacityHigh, alpha);
        }
    }
    return range;
}

// Whether the particle's square shows: where the texture's edge is not what
// the blend leaves unseen (every finding follows the blend's arithmetic).
void Square(const Layer& layer, const TextureFacts& texture, const GameBlend& blend,
            const LayerFindings& out) {
    const Emitter& doc = layer.emitter;
    // An opaque particle is a square by design.
    if (texture.edge.empty() || DrawnOpaque(blend)) return;
    // Compares the texture's edge colours with what the blend leaves unchanged, at the brightness
    // and opacity the particles reach.
    const ColourRange range = ColourRangeOf(layer);
    std::int64_t pixels = 0;
    for (const EdgeColour& colour : texture.edge) pixels += colour.pixels;
    const std::int64_t seen = EdgePixelsSeen(texture.edge, blend, range);
    // Nothing seen, or an edge with no pixels, gives no finding.
    if (seen == 0 || pixels == 0) return;
    const std::string unseen = UnseenBackgroundWords(blend, range);
    // A default-constructed range, used to tell whether the edge shows already without any
    // darkening or fading.
    const ColourRange brightest;
    // Seen only as the particles darken or fade (white under "filter" is
    // unseen at a brightness of 1 alone).
    const bool onlyDarkened = EdgePixelsSeen(texture.edge, blend, brightest) == 0;
    const std::string when = onlyDarkened ? " as the particles darken or fade" : "";
    // More than half the edge pixels seen counts as a full square. The branches below pick one
    // cause, in this order: a texture with no transparent pixel under an alpha blend, then an edge
    // seen only when darkened, then a blend with no unseen colour, and otherwise a background of
    // the wrong colour.
    if (seen * 2 > pixels) {
        if (WeighsByAlpha(blend) && !texture.anyTranslucentPixel) {
            out.Add(Finding::Level::Warning,
                    "The texture has no transparent pixel while the blend \"" + doc.blend +
                        "\" draws by its alpha: every particle shows as a full square. "
                        "Use a texture with an alpha channel, or the blend \"add\" for "
                        "a picture on black.");
        } else if (onlyDarkened) {
            out.Add(Finding::Level::Warning,
                    "The texture's background is " + UnseenBackgroundWords(blend, brightest) +
                        ", which the blend \"" + doc.blend +
                        "\" leaves unseen only at a brightness and opacity of 1: every particle "
                        "shows as a full square as the particles darken or fade. Keep the "
                        "brightness and opacity at 1, or choose another blend.");
        } else if (unseen.empty()) {
            out.Add(Finding::Level::Warning,
                    "No colour of the texture leaves what is behind unchanged under the blend \"" +
                        doc.blend +
                        "\" at the brightness and opacity the particles reach: "
                        "every particle shows as a full square. Choose another blend, or keep the "
                        "brightness and opacity at 1.");
        } else {
            out.Add(Finding::Level::Warning,
                    "The texture's background is not " + unseen + ", which the blend \"" +
                        doc.blend +
                        "\" leaves unseen: every particle shows as a full square. Make the "
                        "picture's background " +
                        unseen +
                        ", or choose the blend for the picture (\"add\" for a picture on black, "
                        "\"blend\" for one with an alpha channel).");
        }
        // One finding per layer: a full square makes the partial-edge warning below redundant.
        return;
    }
    // A share of seen edge pixels below one in kEdgeSeenShareOf gives no warning.
    if (seen * kEdgeSeenShareOf < pixels) return;
    // The percentage is floored but shown as at least 1, so 3 seen of 1000 reads "1 %" rather than
    // "0 %".
    const auto percent = std::max<std::int64_t>(1, seen * 100 / pixels);
    out.Add(Finding::Level::Warning,
            "The texture's edges are not " + (unseen.empty() ? std::string("unseen") : unseen) +
                " for the blend \"" + doc.blend + "\" (" + std::to_string(percent) +
                " % of its outer " + std::to_string(kEdgeBand) +
                " pixels): the particle's square shows along them" + when +
                ", more when the texture is shrunk (far away, or at a lower texture detail). "
                "Leave the picture's outer pixels " +
                (unseen.empty() ? std::string("unseen") : unseen) + ".");
}

void Texture(const Layer& layer, bool noPicmip, const TextureFacts& texture, const GameBlend& blend,
             const LayerFindings& out) {
    // A texture that is missing or refused has no size to check further, so each of these returns
    // at once.
    if (!texture.found) {
        out.Add(Finding::Level::Error, texture.problem +
                                           ". The game draws its default picture on the "
                                           "particles' brush instead: choose another texture "
                                           "or set the game folder.");
        return;
    }
    if (texture.refused) {
        out.Add(Finding::Level::Error, texture.problem +
                                           ". Save the picture in a form the game loads "
                                           "(TGA, JPEG or PNG), or choose another texture.");
        return;
    }
    const std::string size =
        std::to_string(texture.width) + " by " + std::to_string(texture.height) + " pixels";
    // Either side off a power of two triggers the warning, and the engine's resampled size is
    // shown. The problem text from EngineTextureSize is not used here.
    if (!IsPowerOfTwo(texture.width) || !IsPowerOfTwo(texture.height)) {
        int w = 0;
        int h = 0;
        std::string problem;
        EngineTextureSize(texture.width, texture.height, TextureUploadOptions{}, w, h, problem);
        out.Add(Finding::Level::Warning,
                "The texture is " + size +
                    ", not a power of two: the game resamples "
                    "it to " +
                    std::to_string(w) + " by " + std::to_string(h) +
                    ", softer than drawn. Save it at a power of two (64, 128, 256).");
    }
    // The square check runs whether or not the size warned.
    Square(layer, texture, blend, out);
    // With -nopicmip every player sees full detail; a 1 by 1 texture cannot shrink.
    if (!noPicmip && (texture.width > 1 || texture.height > 1)) {
        int w = 0;
        int h = 0;
        std::string problem;
        TextureUploadOptions reduced;
        reduced.picmip = 1;
        // The note is given only when EngineTextureSize reports a size at picmip 1.
        if (EngineTextureSize(texture.width, texture.height, reduced, w, h, problem)) {
            out.Add(Finding::Level::Note,
                    "Players at the game's default texture detail (r_picmip 1) see the " +
                        std::to_string(texture.width) + " by " + std::to_string(texture.height) +
                        " texture at " + std::to_string(w) + " by " + std::to_string(h) +
                        " (View > Texture Detail shows it). To keep it whole for everyone, turn "
                        "on \"Full texture detail for every player\" in the export (-nopicmip).");
        }
    }
}

// The map compiler takes each shader's picture from its editor image (the
// shader's own name, an implicit map or a light image are not there): one
// the game folders lack makes it print "Couldn't find image for shader"
// for every particle's shader, and the map editor shows them without a
// picture.
void EditorImage(const Emitter& doc, std::int64_t count, const TextureFacts& image,
                 const LayerFindings& out) {
    // No warning when the image was found, when no editor image is set, or when it is the texture
    // itself (the texture's own check covers that).
    if (image.found || doc.editorImage.empty() || doc.editorImage == doc.texture) return;
    const std::string shaders = count == 1
                                    ? std::string("the particle's shader")
                                    : "each of the " + Thousands(count) + " particles' shaders";
    const std::string said = "The editor image " + doc.editorImage +
                             " is not in the game folders: the map compiler prints \"Couldn't "
                             "find image for shader\" for " +
                             shaders +
                             ", and the map editor shows them without a picture. Use the "
                             "texture as the editor image.";
    // The fix and the layer are attached to the finding just appended, so that whatever reads the
    // findings can offer to set the texture as the editor image for this layer.
    const std::size_t before = out.findings.size();
    out.Add(Finding::Level::Warning, said);
    if (out.findings.size() > before) {
        out.findings.back().fix = Finding::Fix::TextureAsEditorImage;
        out.findings.back().layer = out.layer;
    }
}

void Blend(const Emitter& doc, const GameBlend& blend, const LayerFindings& out) {
    const int k = TweenOpacity;
    // The opacity counts as used when its start and end differ, either spread is nonzero, or
    // either end is below 1. With 1 to 1 and no spread there is no warning.
    const bool changes = doc.tweenStart[k] != doc.tweenEnd[k] || doc.tweenStartSpread[k] != 0.0f ||
                         doc.tweenEndSpread[k] != 0.0f;
    const bool below = doc.tweenStart[k] < 1.0f || doc.tweenEnd[k] < 1.0f;
    // Warns only for a blend that does not weigh by alpha.
    if (!(changes || below) || WeighsByAlpha(blend)) return;
    out.Add(Finding::Level::Warning,
            "The blend \"" + doc.blend +
                "\" is drawn without alpha, so the game ignores the opacity. Fade with the "
                "brightness instead (a dark particle adds nothing), or use the blend \"blend\".");
}

void Cost(const Effect& effect, const OrbitCamera& camera, const std::string& cameraWords,
          std::vector<Finding>& findings) {
    // Measured over the visible layers together, on the given camera.
    const DrawCost cost = MeasureDrawCost(camera, effect);
    // No sprite over any sampled point means nothing on screen, so there is nothing to report.
    if (cost.mostOverOnePixel == 0) return;
    const std::string fill = OneDecimal(cost.screensAtMost) + " screens";
    // Which camera: the window's and -check's differ.
    const std::string depth = Thousands(cost.mostOverOnePixel) + " sprites over one pixel" +
                              (cameraWords.empty() ? std::string() : " (" + cameraWords + ")");
    // Either measure past its limit turns the note into a warning.
    if (cost.screensAtMost > kFillWarningScreens || cost.mostOverOnePixel > kOverlapWarning) {
        findings.push_back(
            {Finding::Level::Warning, "Seen as in the preview, the particles fill up to " + fill +
                                          " at 1024 by 768 in one frame, with up to " + depth +
                                          ": slow on weaker machines. Use fewer particles, "
                                          "or spread them wider in direction and spawn time."});
    } else {
        findings.push_back({Finding::Level::Note,
                            "Seen as in the preview, the particles fill up "
                            "to " +
                                fill +
                                " at 1024 by 768 in one frame, "
                                "with up to " +
                                depth + "."});
    }
    // Only visible layers whose blend is source alpha over one minus source alpha get the note on
    // draw order.
    const bool anyBlend =
        std::any_of(effect.layers.begin(), effect.layers.end(), [](const Layer& l) {
            const GameBlend blend = BlendAsTheGameReads(l.emitter.blend);
            return !l.hidden && blend.blended && blend.source == BlendFactor::SrcAlpha &&
                   blend.destination == BlendFactor::OneMinusSrcAlpha;
        });
    // The draw-order note needs at least two sprites over one point.
    if (cost.mostOverOnePixel > 1 && anyBlend)
        findings.push_back({Finding::Level::Note,
                            "Particles of the blend \"blend\" overlap: the game draws them in "
                            "the order of their shaders, not from far to near (the Game View "
                            "draws them so too), so a far particle can cover a near one."});
}

// The numbers of a particle's shader, as the exports write them, by what
// they are. The game reads each into a float: one past a float's range
// (about 3.4e38), or not a number, is "inf" or "nan" to it.
enum class ShaderNumber {
    // The order of these values indexes the bad array; kShaderNumbers is their count, with Rise
    // last at 7.
    Move,
    SpawnTime,
    Frequency,
    Rotation,
    Opacity,
    Brightness,
    Stretch,
    Rise
};
constexpr int kShaderNumbers = 8;

const char* ShaderNumberName(ShaderNumber number) {
    switch (number) {
        case ShaderNumber::Move:
            return "the move (the speed times the life)";
        case ShaderNumber::SpawnTime:
            return "the spawn time";
        case ShaderNumber::Frequency:
            return "the frequency (one over the life: the life is too short)";
        case ShaderNumber::Rotation:
            return "the rotation";
        case ShaderNumber::Opacity:
            return "the opacity's wave (its start, or its end less its start)";
        case ShaderNumber::Brightness:
            return "the brightness's wave (its start, or its end less its start)";
        case ShaderNumber::Stretch:
            return "the stretch's wave (its start, or its end less its start)";
        case ShaderNumber::Rise:
            return "the rise";
    }
    return "";
}

bool FitsAFloat(double value) {
    // NaN and infinities fail, as does any finite value past float's largest: 3e38 fits, 1e39 does
    // not.
    return std::isfinite(value) && std::fabs(value) <= double{std::numeric_limits<float>::max()};
}

// Marks in `bad` each number of the particle's shader that the game cannot
// read as a float; whether there was any.
bool MarkUnreadableNumbers(const Particle& particle, const Emitter& extras,
                           bool (&bad)[kShaderNumbers]) {
    bool any = false;
    // Marks the number at its first unreadable value and stops checking its other values.
    auto mark = [&](ShaderNumber number, std::initializer_list<double> values) {
        for (double value : values) {
            if (FitsAFloat(value)) continue;
            bad[static_cast<int>(number)] = true;
            any = true;
            return;
        }
    };
    mark(ShaderNumber::Move, {particle.move.x, particle.move.y, particle.move.z});
    const double spawn = particle.value[EmitSpawnTime];
    // The shapes a quarter period late have the spawn time plus 0.75.
    mark(ShaderNumber::SpawnTime, {spawn, spawn + 0.75});
    // A life of 0 gives 1 / 0 = infinity, and a life of 1e-39 gives 1e39: both are marked.
    mark(ShaderNumber::Frequency, {1.0 / double{particle.value[EmitLife]}});
    mark(ShaderNumber::Rotation, {particle.value[EmitRotation]});
    const ShaderNumber waves[] = {ShaderNumber::Opacity, ShaderNumber::Brightness,
                                  ShaderNumber::Stretch};
    for (int k = TweenOpacity; k <= TweenStretch; ++k) {
        // WaveOfShape turns the tween's start and end values into the base and amplitude the
        // shader writes, and both must fit a float.
        const ShapedWave wave = WaveOfShape(extras.tweenShape[k], particle.GetTween(k, 0.0f),
                                            particle.GetTween(k, 1.0f));
        mark(waves[k], {wave.base, wave.amplitude});
    }
    return any;
}

void Numbers(const Layer& layer, const LayerFindings& out) {
    const Emitter& emitter = layer.emitter;
    // Gathers the union over the layer's particles: a number bad in any particle is named once.
    bool bad[kShaderNumbers] = {};
    // The rise is the emitter's: every particle's shader holds it.
    const bool riseBad = emitter.rise != 0.0f && !FitsAFloat(emitter.rise);
    bad[static_cast<int>(ShaderNumber::Rise)] = riseBad;
    std::int64_t count = 0;
    for (const Particle& particle : layer.particles) {
        // A rise past a float makes every particle count, since each shader writes it.
        if (MarkUnreadableNumbers(particle, emitter, bad) || riseBad) ++count;
    }
    if (count == 0) return;
    std::vector<const char*> names;
    for (int k = 0; k < kShaderNumbers; ++k)
        if (bad[k]) names.push_back(ShaderNumberName(static_cast<ShaderNumber>(k)));
    std::string which;
    // Joins the names as "a", "a and b", or "a, b and c".
    for (std::size_t k = 0; k < names.size(); ++k) {
        if (k > 0) which += k + 1 == names.size() ? " and " : ", ";
        which += names[k];
    }
    out.Add(
        Finding::Level::Error,
        Thousands(count) + (count == 1 ? " particle has" : " particles have") +
            " a number too large for the shader (past about 3.4e38, or not a number): " + which +
            ". The shader would hold \"inf\" or \"nan\" where the game reads a number, and "
            "the particle is not drawn as designed. Use smaller values, or a longer life.");
}

void Rise(const Emitter& doc, const LayerFindings& out) {
    const float rise = doc.rise;
    // A rise that is no number is an error of its own (Numbers).
    if (!std::isfinite(rise) || !(std::fabs(rise) > kRiseWarning)) return;
    out.Add(Finding::Level::Warning,
            "A rise of " + WholeOrShortest(rise) +
                " units: the map compiler's bounds of a particle miss the top of its path by up to "
                "a quarter of it, so the game may stop drawing a particle near the top when its "
                "room is out of view. Keep the rise within " +
                Thousands(static_cast<std::int64_t>(kRiseWarning)) + " units either way.");
}

// The images the shaders load, said once a layer has tinted copies: the
// engine stops loading the map past its limit, its own images included.
void ColourImages(const Effect& effect, std::vector<Finding>& findings) {
    // Only visible layers' emitters are passed on to the image count.
    std::vector<const Emitter*> visible;
    bool coloured = false;
    for (const Layer& layer : effect.layers) {
        if (layer.hidden) continue;
        visible.push_back(&layer.emitter);
        coloured = coloured || UsesColour(layer.emitter);
    }
    // No layer uses colour: the count would be only the textures, so there is no finding.
    if (!coloured) return;
    const std::size_t images = ImagesLoaded(visible);
    const std::string count = Thousands(static_cast<std::int64_t>(images));
    // Past the engine's limit it is an error and the note is not added.
    if (images > kEngineImages) {
        findings.push_back({Finding::Level::Error,
                            "The shaders load " + count +
                                " images (textures and coloured "
                                "copies): the game holds " +
                                Thousands(static_cast<std::int64_t>(kEngineImages)) +
                                " in all and stops loading the map. Use fewer coloured layers."});
        return;
    }
    findings.push_back(
        {Finding::Level::Note,
         "The shaders load " + count + (images == 1 ? " image" : " images") +
             " (textures and coloured copies), each shader at most 2 stages of the game's 8; "
             "the game holds " +
             Thousands(static_cast<std::int64_t>(kEngineImages)) +
             " images in all, its own included."});
}

}  // namespace

std::string FindingLine(const Finding& finding) {
    // Note is handled after the switch, so a level outside the three is also written as a note.
    switch (finding.level) {
        case Finding::Level::Error:
            return "error: " + finding.text;
        case Finding::Level::Warning:
            return "warning: " + finding.text;
        case Finding::Level::Note:
            break;
    }
    return "note: " + finding.text;
}

std::vector<Finding> CheckEffect(const Effect& effect, const OrbitCamera& camera,
                                 const std::vector<TextureFacts>& textures,
                                 const CheckSettings& settings,
                                 const std::vector<TextureFacts>& editorImages) {
    // Findings come out in the order of the checks below: names and numbers for each layer, the
    // shader count, each layer's other checks, then the effect-wide ones.
    std::vector<Finding> findings;
    std::int64_t shaders = 0;
    // The total over the visible layers, compared with the limits in ShaderCounts.
    for (const Layer& layer : effect.layers)
        if (!layer.hidden) shaders += static_cast<std::int64_t>(layer.particles.size());
    for (std::size_t i = 0; i < effect.layers.size(); ++i) {
        const Layer& layer = effect.layers[i];
        if (layer.hidden) continue;
        // Built again for each layer, pointing at the one shared findings vector.
        const LayerFindings out{effect, i, findings};
        Names(layer.emitter, static_cast<std::int64_t>(layer.particles.size()), out);
        Numbers(layer, out);
    }
    ShaderCounts(shaders, settings, findings);
    for (std::size_t i = 0; i < effect.layers.size(); ++i) {
        const Layer& layer = effect.layers[i];
        if (layer.hidden) continue;
        const LayerFindings out{effect, i, findings};
        const GameBlend blend = BlendAsTheGameReads(layer.emitter.blend);
        // textures and editorImages are indexed by the layer's place, hidden layers included; a
        // layer past either vector's end skips that check.
        if (i < textures.size()) Texture(layer, effect.noPicmip, textures[i], blend, out);
        if (i < editorImages.size())
            EditorImage(layer.emitter, static_cast<std::int64_t>(layer.particles.size()),
                        editorImages[i], out);
        Blend(layer.emitter, blend, out);
        Rise(layer.emitter, out);
        if (auto colour = ColourChangeWarning(layer.emitter))
            out.Add(Finding::Level::Warning, *colour);
        if (auto tiling = FrameTilingWarning(layer.emitter))
            out.Add(Finding::Level::Warning, *tiling);
    }
    ColourImages(effect, findings);
    // settings.camera is the wording that names which camera was used.
    Cost(effect, camera, settings.camera, findings);
    // What the exports would refuse and the editor would not take.
    CheckEditorLimits(effect, findings);
    return findings;
}

std::optional<Finding> LossOnOpening(const std::string& openNote) {
    // An empty note means nothing was lost on opening.
    if (openNote.empty()) return std::nullopt;
    return Finding{Finding::Level::Error,
                   openNote +
                       " Every export writes the effect without them: set them again in the "
                       "editor and save the effect."};
}

bool HasError(const std::vector<Finding>& findings) {
    return std::ranges::any_of(findings,
                               [](const Finding& f) { return f.level == Finding::Level::Error; });
}

}  // namespace vexlume
