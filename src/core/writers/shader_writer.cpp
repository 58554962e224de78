// The shader script: one shader per particle whose waves replay the
// particle's timing in the game: sawtooth lines, or the shapes and the rise
// the effect chooses.
#include <stdexcept>

#include "core/engine/shaped_waves.h"
#include "core/platform/file_writer.h"
#include "core/platform/full_path.h"
#include "core/platform/number_format.h"
#include "core/writers/chunked_text.h"
#include "core/writers/export_checks.h"
#include "core/writers/export_texts.h"
#include "core/writers/export_writers.h"
#include "core/writers/text_output.h"

namespace vexlume {

namespace {

// The parts of a particle's shader, built either into a string with LF line
// ends (the texts of one particle) or into the export's output, where
// the fixed texts carry CR LF. Out is std::string or vexlume::TextOutput.
struct StringText {
    std::string& s;
    void Raw(std::string_view t) { s.append(t); }
    void Text(std::string_view t) { s.append(t); }
    void Char(char c) { s.push_back(c); }
    void Fixed6(double v) { AppendFixed6(s, v); }
};

// The timing formatted once per particle: every wave of a particle ends
// with the same phase and frequency; the shapes that start a quarter period
// late have their own phase.
struct FormattedTiming {
    char text[2 * 332];
    std::size_t size = 0;
    char lateText[2 * 332];
    std::size_t lateSize = 0;
    FormattedTiming(const CParticle& p, bool withLate) {
        const double frequency = 1.0 / double{p.m_fValue[EMIT_LIFE]};
        size = Format(text, p.m_fValue[EMIT_SPAWNTIME], frequency);
        if (withLate)
            lateSize = Format(lateText, double{p.m_fValue[EMIT_SPAWNTIME]} + 0.75, frequency);
    }
    FormattedTiming(const CParticle& p, const Emitter& e) : FormattedTiming(p, UsesLateShapes(e)) {}
    std::string_view View() const { return {text, size}; }
    std::string_view For(const ShapedWave& wave) const {
        return wave.phaseShift != 0.0 ? std::string_view{lateText, lateSize} : View();
    }
    static bool UsesLateShapes(const Emitter& e) {
        for (TweenShape shape : e.tweenShape)
            if (shape == TweenShape::InAndOut || shape == TweenShape::SmoothInAndOut) return true;
        return e.rise != 0.0f;
    }

private:
    static std::size_t Format(char* into, double phase, double frequency) {
        char* end = into;
        *end++ = ' ';
        end = WriteFixed6(end, phase);
        *end++ = ' ';
        end = WriteFixed6(end, frequency);
        return static_cast<std::size_t>(end - into);
    }
};

template <typename Out>
void PutMove(Out& out, const CParticle& p, const FormattedTiming& timing) {
    out.Fixed6(p.m_vMove.x);
    out.Char(' ');
    out.Fixed6(p.m_vMove.y);
    out.Char(' ');
    out.Fixed6(p.m_vMove.z);
    out.Raw(" sawtooth 0 1");
    out.Raw(timing.View());
}

// A wave's word, base, amplitude and the particle's timing for it. Line's
// base is the start value as a float; its amplitude is not rounded to float.
template <typename Out>
void PutShapedWave(Out& out, const ShapedWave& wave, const FormattedTiming& timing) {
    out.Raw(wave.word);
    out.Char(' ');
    out.Fixed6(wave.base);
    out.Char(' ');
    out.Fixed6(wave.amplitude);
    out.Raw(timing.For(wave));
}

// The second move of a rising particle, along the game's up axis.
template <typename Out>
void PutRise(Out& out, float rise, TweenShape shape, const FormattedTiming& timing) {
    out.Raw("0.000000 0.000000 ");
    out.Fixed6(rise);
    out.Char(' ');
    PutShapedWave(out, RiseWave(shape), timing);
}

template <typename Out>
void PutWave(Out& out, const CParticle& p, const Emitter& e, int nTween,
             const FormattedTiming& timing) {
    static const char* const kPrefixes[3] = {"AlphaGen wave ", "rgbGen wave ", "tcMod stretch "};
    const ShapedWave wave =
        WaveOfShape(e.tweenShape[nTween], p.GetTween(nTween, 0.0f), p.GetTween(nTween, 1.0f));
    out.Raw(kPrefixes[nTween]);
    PutShapedWave(out, wave, timing);
}

template <typename Out>
void PutStage(Out& out, const CParticle& p, const Emitter& e, const FormattedTiming& timing,
              std::string_view eol) {
    out.Raw("{");
    out.Raw(eol);
    out.Raw("clampmap ");
    out.Text(e.m_strTexture);
    out.Raw(eol);
    out.Raw("tcMod rotate ");
    out.Fixed6(p.m_fValue[EMIT_ROTATION]);
    out.Raw(eol);
    for (int k = TWEEN_OPACITY; k <= TWEEN_STRETCH; ++k) {
        PutWave(out, p, e, k, timing);
        out.Raw(eol);
    }
    out.Raw("blendfunc ");
    out.Text(e.m_strBlend);
    out.Raw(eol);
    out.Raw("}");
    out.Raw(eol);
}

}  // namespace

std::string GetMoveString(const CParticle& particle, const Emitter& emitter) {
    std::string s;
    StringText out{s};
    PutMove(out, particle, FormattedTiming(particle, emitter));
    return s;
}

std::string GetRiseString(const CParticle& particle, const Emitter& emitter) {
    std::string s;
    if (emitter.rise == 0.0f) return s;
    StringText out{s};
    PutRise(out, emitter.rise, emitter.riseShape, FormattedTiming(particle, emitter));
    return s;
}

std::string GetWaveString(const CParticle& particle, const Emitter& emitter, int nTween) {
    std::string s;
    StringText out{s};
    PutWave(out, particle, emitter, nTween, FormattedTiming(particle, emitter));
    return s;
}

std::string GetStageString(const CParticle& particle, const Emitter& emitter) {
    std::string s;
    StringText out{s};
    PutStage(out, particle, emitter, FormattedTiming(particle, emitter), "\n");
    return s;
}

namespace {

// One layer's shaders.
void WriteLayerShaders(const Effect& effect, std::size_t index, bool bWorkaround, bool noPicmip,
                       TextOutput& out, Progress* progress) {
    const Layer& layer = effect.layers[index];
    const Emitter& e = layer.emitter;
    // Lines 2 to 10 of every shader are the same but for the editor image.
    std::string head;
    {
        StringSink headSink(head);
        TextOutput headOut(headSink);
        headOut.Raw("{\r\nqer_editorimage ");
        headOut.Text(e.m_strEditorImage);
        headOut.Raw(
            "\r\nsurfaceparm noimpact\r\nsurfaceparm nolightmap\r\ncull none\r\n"
            "surfaceparm trans\r\nsurfaceparm nonsolid\r\nsurfaceparm nodlight\r\n");
        // Players who reduce the texture detail still get the whole picture.
        if (noPicmip || effect.noPicmip) headOut.Raw("nopicmip\r\n");
        headOut.Raw(bWorkaround ? "//-UNCMT4RELEASE-//deformvertexes autosprite\r\n"
                                : "deformvertexes autosprite\r\n");
        headOut.Raw("deformvertexes move ");
        headOut.Flush();
    }
    std::string name;
    {
        StringSink nameSink(name);
        TextOutput nameOut(nameSink);
        nameOut.Text(ShaderStem(effect, index));
        nameOut.Flush();
    }

    out.Flush();
    const CParticleArray& particles = layer.particles;
    const std::size_t count = particles.size();
    const bool late = FormattedTiming::UsesLateShapes(e);
    const float rise = e.rise;
    const TweenShape riseShape = e.riseShape;
    const RecordFormatter formatRange = [&](std::size_t first, std::size_t last, TextOutput& to) {
        for (std::size_t i = first; i < last; ++i) {
            const CParticle& particle = particles[i];
            to.Raw(name);
            to.Int(static_cast<long long>(i) + 1);
            to.Raw("\r\n");
            to.Raw(head);
            const FormattedTiming timing(particle, late);
            PutMove(to, particle, timing);
            to.Raw("\r\n");
            if (rise != 0.0f) {
                to.Raw("deformvertexes move ");
                PutRise(to, rise, riseShape, timing);
                to.Raw("\r\n");
            }
            PutStage(to, particle, e, timing, "\r\n");
            to.Raw("}\r\n\r\n");
            to.MaybeFlush();
        }
    };

    // Large effects are formatted on every core, written in order.
    WriteRecordsInChunks(count, kRecordsPerChunk, out, formatRange, progress);
}

}  // namespace

void WriteShaderScript(const Effect& effect, bool bWorkaround, ByteSink& sink, Progress* progress,
                       bool noPicmip, LayerChoice layers) {
    if (auto problem = CheckShaderExport(effect, layers)) throw UnreadableNameError(*problem);
    TextOutput out(sink);
    out.Text(GeneratedByHeader());
    out.Text(kWorkaroundNote);
    out.Raw("\r\n\r\n");
    for (std::size_t i = 0; i < effect.layers.size(); ++i)
        if (layers.Includes(effect, i))
            WriteLayerShaders(effect, i, bWorkaround, noPicmip, out, progress);
    out.Flush();
}

void ExportShader(const Effect& effect, const std::string& path, bool bWorkaround,
                  FileSystem& fileSystem, Progress* progress, bool noPicmip, LayerChoice layers) {
    FileWriter file(FullPath(path), FileWriter::WriteErrors::DiskFull,
                    FileWriter::Durability::Plain, fileSystem);
    WriteShaderScript(effect, bWorkaround, file, progress, noPicmip, layers);
    file.Commit();
}

}  // namespace vexlume
