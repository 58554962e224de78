#include "core/gamecheck/game_check.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>

#include "core/engine/game_blend.h"
#include "core/engine/game_names.h"
#include "core/gamecheck/draw_cost.h"
#include "core/engine/texture_levels.h"

namespace vexlume {

namespace {

// 20000 as "20,000".
std::string Thousands(std::int64_t n) {
    std::string digits = std::to_string(n < 0 ? -n : n);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return n < 0 ? "-" + out : out;
}

// One decimal, for screens of fill.
std::string OneDecimal(double value) {
    const auto tenths = static_cast<std::int64_t>(std::floor(value * 10.0 + 0.5));
    return Thousands(tenths / 10) + "." + std::to_string(tenths % 10);
}

bool IsPowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

void ShaderCounts(std::int64_t count, const CheckSettings& settings,
                  std::vector<Finding>& findings) {
    const std::string n = Thousands(count);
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
    const Effect& effect;
    std::size_t layer;
    std::vector<Finding>& findings;
    void Add(Finding::Level level, const std::string& text) const {
        if (effect.layers.size() == 1)
            findings.push_back({level, text});
        else
            findings.push_back({level, "Layer \"" + effect.layers[layer].name + "\": " + text});
    }
};

void Names(const Emitter& doc, std::int64_t count, const LayerFindings& out) {
    const std::pair<EffectField, const std::string*> fields[] = {
        {EffectField::MapFolder, &doc.m_strMapDir},
        {EffectField::EffectName, &doc.m_strEffectName},
        {EffectField::Texture, &doc.m_strTexture},
        {EffectField::EditorImage, &doc.m_strEditorImage},
        {EffectField::Blend, &doc.m_strBlend}};
    bool bad = false;
    for (const auto& [field, text] : fields) {
        if (auto problem = CheckField(field, *text)) {
            out.Add(Finding::Level::Error, *problem);
            bad = true;
        }
    }
    if (bad) return;
    if (auto problem = CheckShaderNames(doc.m_strMapDir, doc.m_strEffectName, count))
        out.Add(Finding::Level::Error, *problem);
}

void Texture(const Emitter& doc, bool noPicmip, const TextureFacts& texture,
             const GameBlend& blend, const LayerFindings& out) {
    if (!texture.found) {
        out.Add(Finding::Level::Error,
                            texture.problem + ". The game draws its default picture on the "
                                              "particles' brush instead: choose another texture "
                                              "or set the game folder.");
        return;
    }
    if (texture.refused) {
        out.Add(Finding::Level::Error,
                            texture.problem + ". Save the picture in a form the game loads "
                                              "(TGA, JPEG or PNG), or choose another texture.");
        return;
    }
    const std::string size =
        std::to_string(texture.width) + " by " + std::to_string(texture.height) + " pixels";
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
    if (WeighsByAlpha(blend) && !texture.anyTranslucentPixel) {
        out.Add(Finding::Level::Warning,
                            "The texture has no transparent pixel while the blend \"" +
                                doc.m_strBlend +
                                "\" draws by its alpha: every particle shows as a full square. "
                                "Use a texture with an alpha channel, or the blend \"add\" for "
                                "a picture on black.");
    }
    if (!noPicmip && (texture.width > 1 || texture.height > 1)) {
        int w = 0;
        int h = 0;
        std::string problem;
        TextureUploadOptions reduced;
        reduced.picmip = 1;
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

void Blend(const Emitter& doc, const GameBlend& blend, const LayerFindings& out) {
    const int k = TWEEN_OPACITY;
    const bool changes = doc.m_fTweenStart[k] != doc.m_fTweenEnd[k] ||
                         doc.m_fTweenStartSpread[k] != 0.0f || doc.m_fTweenEndSpread[k] != 0.0f;
    const bool below = doc.m_fTweenStart[k] < 1.0f || doc.m_fTweenEnd[k] < 1.0f;
    if (!(changes || below) || WeighsByAlpha(blend)) return;
    out.Add(Finding::Level::Warning,
         "The blend \"" + doc.m_strBlend +
             "\" is drawn without alpha, so the game ignores the opacity. Fade with the "
             "brightness instead (a dark particle adds nothing), or use the blend \"blend\".");
}

void Cost(const Effect& effect, const CCamera& camera, const std::string& cameraWords,
          std::vector<Finding>& findings) {
    const DrawCost cost = MeasureDrawCost(camera, effect);
    if (cost.mostOverOnePixel == 0) return;
    const std::string fill = OneDecimal(cost.screensAtMost) + " screens";
    // Which camera: the window's and -check's differ.
    const std::string depth = Thousands(cost.mostOverOnePixel) + " sprites over one pixel" +
                              (cameraWords.empty() ? std::string() : " (" + cameraWords + ")");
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
    const bool anyBlend = std::any_of(effect.layers.begin(), effect.layers.end(), [](const Layer& l) {
        const GameBlend blend = BlendAsTheGameReads(l.emitter.m_strBlend);
        return !l.hidden && blend.blended && blend.source == BlendFactor::SrcAlpha &&
               blend.destination == BlendFactor::OneMinusSrcAlpha;
    });
    if (cost.mostOverOnePixel > 1 && anyBlend)
        findings.push_back({Finding::Level::Note,
                            "Particles of the blend \"blend\" overlap: the game draws them in "
                            "the order of their shaders, not from far to near (the Game View "
                            "draws them so too), so a far particle can cover a near one."});
}

// Whether a number the particle's shader is written from has left the range
// of a float: the text then says "inf" or "nan" where the game reads a
// number (a move past the range arises from a speed times a life, a value
// from a base plus its spread).
bool WritesANonNumber(const CParticle& particle) {
    const auto bad = [](float v) { return !std::isfinite(v); };
    if (bad(particle.m_vMove.x) || bad(particle.m_vMove.y) || bad(particle.m_vMove.z)) return true;
    if (std::any_of(std::begin(particle.m_fValue), std::end(particle.m_fValue), bad)) return true;
    return std::any_of(std::begin(particle.m_fTweenStart), std::end(particle.m_fTweenStart), bad) ||
           std::any_of(std::begin(particle.m_fTweenEnd), std::end(particle.m_fTweenEnd), bad);
}

void Numbers(const CParticleArray& particles, const LayerFindings& out) {
    const auto count = std::count_if(particles.begin(), particles.end(),
                                     [](const CParticle& p) { return WritesANonNumber(p); });
    if (count == 0) return;
    out.Add(Finding::Level::Error,
         Thousands(count) + (count == 1 ? " particle has" : " particles have") +
             " a number too large for the shader (above about 3.4e38: the speed times the "
             "life, or the rotation, spawn time or a value over the life with its spread): the "
             "shader would hold \"inf\" or \"nan\" where the game reads a number, and the "
             "particle is not drawn as designed. Use smaller values.");
}

void Rise(const Emitter& doc, const LayerFindings& out) {
    const float rise = doc.rise;
    if (!(std::fabs(rise) > kRiseWarning)) return;
    out.Add(Finding::Level::Warning,
         "A rise of " + Thousands(static_cast<std::int64_t>(std::lround(rise))) +
             " units: the map compiler's bounds of a particle miss the top of its path by up to "
             "a quarter of it, so the game may stop drawing a particle near the top when its "
             "room is out of view. Keep the rise within " +
             Thousands(static_cast<std::int64_t>(kRiseWarning)) + " units either way.");
}

}  // namespace

std::string FindingLine(const Finding& finding) {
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

std::vector<Finding> CheckEffect(const Effect& effect, const CCamera& camera,
                                 const std::vector<TextureFacts>& textures,
                                 const CheckSettings& settings) {
    std::vector<Finding> findings;
    std::int64_t shaders = 0;
    for (const Layer& layer : effect.layers)
        if (!layer.hidden) shaders += static_cast<std::int64_t>(layer.particles.size());
    for (std::size_t i = 0; i < effect.layers.size(); ++i) {
        const Layer& layer = effect.layers[i];
        if (layer.hidden) continue;
        const LayerFindings out{effect, i, findings};
        Names(layer.emitter, static_cast<std::int64_t>(layer.particles.size()), out);
        Numbers(layer.particles, out);
    }
    ShaderCounts(shaders, settings, findings);
    for (std::size_t i = 0; i < effect.layers.size(); ++i) {
        const Layer& layer = effect.layers[i];
        if (layer.hidden) continue;
        const LayerFindings out{effect, i, findings};
        const GameBlend blend = BlendAsTheGameReads(layer.emitter.m_strBlend);
        if (i < textures.size()) Texture(layer.emitter, effect.noPicmip, textures[i], blend, out);
        Blend(layer.emitter, blend, out);
        Rise(layer.emitter, out);
    }
    Cost(effect, camera, settings.camera, findings);
    return findings;
}

bool HasError(const std::vector<Finding>& findings) {
    return std::ranges::any_of(findings,
                               [](const Finding& f) { return f.level == Finding::Level::Error; });
}

}  // namespace vexlume
