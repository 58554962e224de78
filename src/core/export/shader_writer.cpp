// The shader script: one shader per particle whose waves replay the
// particle's timing in the game: sawtooth lines, or the shapes and the rise
// the effect chooses.
#include <stdexcept>

#include "core/export/chunked_text.h"
#include "core/export/export_texts.h"
#include "core/export/export_writers.h"
#include "core/export/game_names.h"
#include "core/export/text_output.h"
#include "core/gamemath/shaped_waves.h"
#include "core/model/particle_doc.h"
#include "core/platform/file_writer.h"
#include "core/platform/full_path.h"
#include "core/platform/number_format.h"

using vexlume::AppendFixed6;

namespace {

// The parts of a particle's shader, built either into a string with LF line
// ends (the text builders of CParticle) or into the export's output, where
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
    explicit FormattedTiming(const CParticle& p) : FormattedTiming(p, UsesLateShapes(p)) {}
    std::string_view View() const { return {text, size}; }
    std::string_view For(const vexlume::ShapedWave& wave) const {
        return wave.phaseShift != 0.0 ? std::string_view{lateText, lateSize} : View();
    }
    static bool UsesLateShapes(const CParticle& p) {
        const vexlume::EffectExtras& extras = p.m_pDoc->m_extras;
        for (vexlume::TweenShape shape : extras.tweenShape)
            if (shape == vexlume::TweenShape::InAndOut ||
                shape == vexlume::TweenShape::SmoothInAndOut)
                return true;
        return extras.rise != 0.0f;
    }

private:
    static std::size_t Format(char* into, double phase, double frequency) {
        char* end = into;
        *end++ = ' ';
        end = vexlume::WriteFixed6(end, phase);
        *end++ = ' ';
        end = vexlume::WriteFixed6(end, frequency);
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
void PutShapedWave(Out& out, const vexlume::ShapedWave& wave, const FormattedTiming& timing) {
    out.Raw(wave.word);
    out.Char(' ');
    out.Fixed6(wave.base);
    out.Char(' ');
    out.Fixed6(wave.amplitude);
    out.Raw(timing.For(wave));
}

// The second move of a rising particle, along the game's up axis.
template <typename Out>
void PutRise(Out& out, float rise, vexlume::TweenShape shape, const FormattedTiming& timing) {
    out.Raw("0.000000 0.000000 ");
    out.Fixed6(rise);
    out.Char(' ');
    PutShapedWave(out, vexlume::RiseWave(shape), timing);
}

template <typename Out>
void PutWave(Out& out, const CParticle& p, int nTween, const FormattedTiming& timing) {
    static const char* const kPrefixes[3] = {"AlphaGen wave ", "rgbGen wave ", "tcMod stretch "};
    const vexlume::ShapedWave wave = vexlume::WaveOfShape(
        p.m_pDoc->m_extras.tweenShape[nTween], p.GetTween(nTween, 0.0f), p.GetTween(nTween, 1.0f));
    out.Raw(kPrefixes[nTween]);
    PutShapedWave(out, wave, timing);
}

template <typename Out>
void PutStage(Out& out, const CParticle& p, const FormattedTiming& timing, std::string_view eol) {
    out.Raw("{");
    out.Raw(eol);
    out.Raw("clampmap ");
    out.Text(p.m_pDoc->m_strTexture);
    out.Raw(eol);
    out.Raw("tcMod rotate ");
    out.Fixed6(p.m_fValue[EMIT_ROTATION]);
    out.Raw(eol);
    for (int k = TWEEN_OPACITY; k <= TWEEN_STRETCH; ++k) {
        PutWave(out, p, k, timing);
        out.Raw(eol);
    }
    out.Raw("blendfunc ");
    out.Text(p.m_pDoc->m_strBlend);
    out.Raw(eol);
    out.Raw("}");
    out.Raw(eol);
}

}  // namespace

std::string CParticle::GetMoveString() const {
    std::string s;
    StringText out{s};
    PutMove(out, *this, FormattedTiming(*this));
    return s;
}

std::string CParticle::GetRiseString() const {
    std::string s;
    if (m_pDoc->m_extras.rise == 0.0f) return s;
    StringText out{s};
    PutRise(out, m_pDoc->m_extras.rise, m_pDoc->m_extras.riseShape, FormattedTiming(*this));
    return s;
}

std::string CParticle::GetWaveString(int nTween) const {
    std::string s;
    StringText out{s};
    PutWave(out, *this, nTween, FormattedTiming(*this));
    return s;
}

std::string CParticle::GetStageString() const {
    std::string s;
    StringText out{s};
    PutStage(out, *this, FormattedTiming(*this), "\n");
    return s;
}

void vexlume::WriteShaderScript(const CParticleDoc& doc, bool bWorkaround, ByteSink& sink,
                                Progress* progress, bool noPicmip) {
    if (doc.m_bCountOnly)
        throw std::logic_error("a shader script needs the particles, not their number alone");
    if (auto problem = CheckShaderExport(doc)) throw UnreadableNameError(*problem);
    TextOutput out(sink);
    out.Text(GeneratedByHeader());
    out.Text(kWorkaroundNote);
    out.Raw("\r\n\r\n");

    // Lines 2 to 10 of every shader are the same but for the editor image.
    std::string head;
    {
        StringSink headSink(head);
        TextOutput headOut(headSink);
        headOut.Raw("{\r\nqer_editorimage ");
        headOut.Text(doc.m_strEditorImage);
        headOut.Raw(
            "\r\nsurfaceparm noimpact\r\nsurfaceparm nolightmap\r\ncull none\r\n"
            "surfaceparm trans\r\nsurfaceparm nonsolid\r\nsurfaceparm nodlight\r\n");
        // Players who reduce the texture detail still get the whole picture.
        if (noPicmip || doc.m_extras.noPicmip) headOut.Raw("nopicmip\r\n");
        headOut.Raw(bWorkaround ? "//-UNCMT4RELEASE-//deformvertexes autosprite\r\n"
                                : "deformvertexes autosprite\r\n");
        headOut.Raw("deformvertexes move ");
        headOut.Flush();
    }
    std::string name;
    {
        StringSink nameSink(name);
        TextOutput nameOut(nameSink);
        nameOut.Raw("textures/");
        nameOut.Text(doc.m_strMapDir);
        nameOut.Char('/');
        nameOut.Text(doc.m_strEffectName);
        nameOut.Char('_');
        nameOut.Flush();
    }

    out.Flush();
    const std::size_t count = doc.m_particles.size();
    const bool late = count > 0 && FormattedTiming::UsesLateShapes(*doc.m_particles[0]);
    const float rise = doc.m_extras.rise;
    const TweenShape riseShape = doc.m_extras.riseShape;
    const RecordFormatter formatRange = [&](std::size_t first, std::size_t last, TextOutput& to) {
        for (std::size_t i = first; i < last; ++i) {
            const CParticle& particle = *doc.m_particles[i];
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
            PutStage(to, particle, timing, "\r\n");
            to.Raw("}\r\n\r\n");
            to.MaybeFlush();
        }
    };

    // Large effects are formatted on every core, written in order.
    WriteRecordsInChunks(count, kRecordsPerChunk, out, formatRange, progress);
    out.Flush();
}

void vexlume::ExportShaderFile(const CParticleDoc& doc, const std::string& path, bool bWorkaround,
                               Progress* progress, bool noPicmip) {
    FileWriter file(FullPath(path), FileWriter::WriteErrors::DiskFull,
                    FileWriter::Durability::Plain, doc.FileSystemInUse());
    WriteShaderScript(doc, bWorkaround, file, progress, noPicmip);
    file.Commit();
}

void CParticleDoc::ExportShader(const std::string& strPath, bool bWorkaround) const {
    vexlume::ExportShaderFile(*this, strPath, bWorkaround, nullptr);
}
