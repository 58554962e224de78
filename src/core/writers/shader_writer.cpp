// The shader script: one shader per particle whose waves replay the
// particle's timing in the game: sawtooth lines, or the shapes and the rise
// the effect chooses.
#include <bit>
#include <cstring>
#include <functional>
#include <stdexcept>

#include "core/colour/layer_colour.h"
#include "core/engine/game_particle.h"
#include "core/engine/shaped_waves.h"
#include "core/flipbook/flipbook.h"
#include "core/io/file_writer.h"
#include "core/io/full_path.h"
#include "core/streak/streak_face.h"
#include "core/text/number_format.h"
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

// A number of the records whose text is kept while its value stays the
// same bit for bit (a value without spread is the same in every particle):
// the text is then copied rather than made again. The text of a value
// depends on its bits alone.
class RememberedNumber {
public:
    void Put(TextOutput& to, double value) {
        const auto bits = std::bit_cast<std::uint64_t>(value);
        if (m_size != 0 && bits == m_bits) {
            to.Raw({m_text, m_size});
            return;
        }
        Keep(bits, to.Fixed6Written(value));
    }
    // The same at out, which must have room for 330 characters; returns the
    // end of what was written.
    char* Write(char* out, double value) {
        const auto bits = std::bit_cast<std::uint64_t>(value);
        if (m_size != 0 && bits == m_bits) {
            std::memcpy(out, m_text, m_size);
            return out + m_size;
        }
        char* const end = WriteFixed6(out, value);
        Keep(bits, {out, static_cast<std::size_t>(end - out)});
        return end;
    }

private:
    void Keep(std::uint64_t bits, std::string_view text) {
        m_size = text.size() <= sizeof m_text ? text.size() : 0;
        m_bits = bits;
        std::memcpy(m_text, text.data(), m_size);
    }

    std::uint64_t m_bits = 0;
    std::size_t m_size = 0;  // 0: nothing kept
    char m_text[24];
};

// The timing formatted once per particle: every wave of a particle ends
// with the same phase and frequency; the shapes that start a quarter period
// late have their own phase.
struct FormattedTiming {
    char text[2 * 332];
    std::size_t size = 0;
    char lateText[2 * 332];
    std::size_t lateSize = 0;
    // The numbers of the particles before, for a run of records.
    struct Remembered {
        RememberedNumber phase;
        RememberedNumber latePhase;
        RememberedNumber frequency;
    };
    FormattedTiming(const Particle& p, bool withLate, Remembered* remembered = nullptr) {
        const double frequency = 1.0 / double{p.value[EmitLife]};
        size = Format(text, p.value[EmitSpawnTime], frequency,
                      remembered ? &remembered->phase : nullptr,
                      remembered ? &remembered->frequency : nullptr);
        if (withLate)
            lateSize = Format(lateText, double{p.value[EmitSpawnTime]} + 0.75, frequency,
                              remembered ? &remembered->latePhase : nullptr,
                              remembered ? &remembered->frequency : nullptr);
    }
    FormattedTiming(const Particle& p, const Emitter& e) : FormattedTiming(p, UsesLateShapes(e)) {}
    std::string_view View() const { return {text, size}; }
    std::string_view Late() const { return {lateText, lateSize}; }
    std::string_view For(const ShapedWave& wave) const {
        return wave.phaseShift != 0.0 ? Late() : View();
    }
    static bool UsesLateShapes(const Emitter& e) {
        auto late = [](TweenShape shape) {
            return shape == TweenShape::InAndOut || shape == TweenShape::SmoothInAndOut;
        };
        for (TweenShape shape : e.tweenShape)
            if (late(shape)) return true;
        if (UsesColour(e) && late(e.colourShape)) return true;
        return e.rise != 0.0f;
    }

private:
    static std::size_t Format(char* into, double phase, double frequency,
                              RememberedNumber* rememberedPhase,
                              RememberedNumber* rememberedFrequency) {
        char* end = into;
        *end++ = ' ';
        end = rememberedPhase ? rememberedPhase->Write(end, phase) : WriteFixed6(end, phase);
        *end++ = ' ';
        end = rememberedFrequency ? rememberedFrequency->Write(end, frequency)
                                  : WriteFixed6(end, frequency);
        return static_cast<std::size_t>(end - into);
    }
};

template <typename Out>
void PutMove(Out& out, const Particle& p, const FormattedTiming& timing) {
    out.Fixed6(p.move.x);
    out.Char(' ');
    out.Fixed6(p.move.y);
    out.Char(' ');
    out.Fixed6(p.move.z);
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
void PutWave(Out& out, const Particle& p, const Emitter& e, int nTween,
             const FormattedTiming& timing) {
    static const char* const kPrefixes[3] = {"AlphaGen wave ", "rgbGen wave ", "tcMod stretch "};
    const ShapedWave wave =
        WaveOfShape(e.tweenShape[nTween], p.GetTween(nTween, 0.0f), p.GetTween(nTween, 1.0f));
    out.Raw(kPrefixes[nTween]);
    PutShapedWave(out, wave, timing);
}

template <typename Out>
void PutStage(Out& out, const Particle& p, const Emitter& e, const FormattedTiming& timing,
              std::string_view eol) {
    out.Raw("{");
    out.Raw(eol);
    out.Raw("clampmap ");
    out.Text(e.texture);
    out.Raw(eol);
    out.Raw("tcMod rotate ");
    out.Fixed6(p.value[EmitRotation]);
    out.Raw(eol);
    for (int k = TweenOpacity; k <= TweenStretch; ++k) {
        PutWave(out, p, e, k, timing);
        out.Raw(eol);
    }
    out.Raw("blendfunc ");
    out.Text(e.blend);
    out.Raw(eol);
    out.Raw("}");
    out.Raw(eol);
}

// The stages of a coloured or animated particle (core/colour/layer_colour.h,
// core/flipbook/flipbook.h): each as the one stage of a plain particle, but
// for its images (a set of copies, or the frames turned to the particle's
// birth under animMap), its rgbGen (and, for an added blend, its alphaGen:
// the brightness) and its blend.
template <typename Out>
void PutStagesWhole(Out& out, const Particle& p, const Emitter& e, const FormattedTiming& timing,
                    const std::vector<std::string>& images, std::size_t frames,
                    std::string_view eol) {
    auto put = [&](const char* prefix, const ShapedWave& wave) {
        out.Raw(prefix);
        PutShapedWave(out, wave, timing);
        out.Raw(eol);
    };
    std::vector<ColourStage> stages = ColourStagesOf(p, e);
    if (stages.empty())
        stages.push_back(
            {0, e.blend,
             WaveOfShape(e.tweenShape[TweenBrightness], p.GetTween(TweenBrightness, 0.0f),
                         p.GetTween(TweenBrightness, 1.0f)),
             false});
    const int count = static_cast<int>(frames);
    const int turn = count > 1 ? FrameTurn(p, AsTheGameReads(e.frameRate), count, e.startFrame) : 0;
    for (const ColourStage& stage : stages) {
        out.Raw("{");
        out.Raw(eol);
        const std::size_t first = stage.copy * frames;
        if (count > 1) {
            out.Raw("animMap ");
            out.Fixed6(e.frameRate);
            for (int position = 0; position < count; ++position) {
                out.Char(' ');
                out.Text(images[first + static_cast<std::size_t>(FrameAt(position, turn, count))]);
            }
        } else {
            out.Raw("clampmap ");
            out.Text(images[first]);
        }
        out.Raw(eol);
        out.Raw("tcMod rotate ");
        out.Fixed6(p.value[EmitRotation]);
        out.Raw(eol);
        const int alpha = stage.alphaIsBrightness ? TweenBrightness : TweenOpacity;
        put("AlphaGen wave ",
            WaveOfShape(e.tweenShape[alpha], p.GetTween(alpha, 0.0f), p.GetTween(alpha, 1.0f)));
        put("rgbGen wave ", stage.rgb);
        put("tcMod stretch ",
            WaveOfShape(e.tweenShape[TweenStretch], p.GetTween(TweenStretch, 0.0f),
                        p.GetTween(TweenStretch, 1.0f)));
        out.Raw("blendfunc ");
        out.Text(stage.blend);
        out.Raw(eol);
        out.Raw("}");
        out.Raw(eol);
    }
}

// The text of a shader script's record around its numbers, the same for
// every particle of an export: made once from the layer, with its
// strings' line feeds as CR LF.
struct RecordTexts {
    std::string name;         // "textures/MAP/EFFECT_", before the number
    std::string afterNumber;  // the number's line end and the shader's fixed lines
    std::string rise;         // the line end and the rise's move but its timing; empty without
    std::string stage;        // the line end, the stage up to its rotation
    std::string waves[3];     // the line end, each wave's keyword and word, and a blank
    bool late[3] = {};        // whether the wave takes the late timing
    std::string end;          // the line end, the blend and the closing braces
};

std::string CrLfText(const std::function<void(TextOutput&)>& write) {
    std::string text;
    StringSink sink(text);
    TextOutput out(sink);
    write(out);
    out.Flush();
    return text;
}

}  // namespace

std::string GetMoveString(const Particle& particle, const Emitter& emitter) {
    std::string s;
    StringText out{s};
    PutMove(out, particle, FormattedTiming(particle, emitter));
    return s;
}

std::string GetRiseString(const Particle& particle, const Emitter& emitter) {
    std::string s;
    if (emitter.rise == 0.0f) return s;
    StringText out{s};
    PutRise(out, emitter.rise, emitter.riseShape, FormattedTiming(particle, emitter));
    return s;
}

std::string GetWaveString(const Particle& particle, const Emitter& emitter, int nTween) {
    std::string s;
    StringText out{s};
    PutWave(out, particle, emitter, nTween, FormattedTiming(particle, emitter));
    return s;
}

std::string GetStageString(const Particle& particle, const Emitter& emitter) {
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
        headOut.Text(e.editorImage);
        headOut.Raw(
            "\r\nsurfaceparm noimpact\r\nsurfaceparm nolightmap\r\ncull none\r\n"
            "surfaceparm trans\r\nsurfaceparm nonsolid\r\nsurfaceparm nodlight\r\n");
        // Players who reduce the texture detail still get the whole picture.
        if (noPicmip || effect.noPicmip) headOut.Raw("nopicmip\r\n");
        // A streak keeps its brush's long axis and turns about it
        // (core/streak/streak_face.h).
        if (bWorkaround) headOut.Raw("//-UNCMT4RELEASE-//");
        headOut.Raw(IsStreak(e) ? "deformvertexes autosprite2\r\n"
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
    const ParticleArray& particles = layer.particles;
    const std::size_t count = particles.size();
    const bool late = FormattedTiming::UsesLateShapes(e);
    // What PutMove, PutRise and PutStage write between the numbers (see
    // there), made once.
    RecordTexts texts;
    texts.name = std::move(name);
    texts.afterNumber = "\r\n" + head;
    bool riseLate = false;
    if (e.rise != 0.0f) {
        const ShapedWave wave = RiseWave(e.riseShape);
        riseLate = wave.phaseShift != 0.0;
        texts.rise = CrLfText([&](TextOutput& to) {
            to.Raw("\r\ndeformvertexes move 0.000000 0.000000 ");
            to.Fixed6(e.rise);
            to.Char(' ');
            to.Raw(wave.word);
            to.Char(' ');
            to.Fixed6(wave.base);
            to.Char(' ');
            to.Fixed6(wave.amplitude);
        });
    }
    texts.stage = CrLfText([&](TextOutput& to) {
        to.Raw("\r\n{\r\nclampmap ");
        to.Text(e.texture);
        to.Raw("\r\ntcMod rotate ");
    });
    static const char* const kPrefixes[3] = {"AlphaGen wave ", "rgbGen wave ", "tcMod stretch "};
    for (int k = TweenOpacity; k <= TweenStretch; ++k) {
        // The word and the timing of a shape's wave do not depend on its values.
        const ShapedWave wave = WaveOfShape(e.tweenShape[k], 0.0f, 1.0f);
        texts.waves[k] = std::string("\r\n") + kPrefixes[k] + wave.word + " ";
        texts.late[k] = wave.phaseShift != 0.0;
    }
    texts.end = CrLfText([&](TextOutput& to) {
        to.Raw("\r\nblendfunc ");
        to.Text(e.blend);
        to.Raw("\r\n}\r\n}\r\n\r\n");
    });
    // A record's head: its shader's name and number, the move and the rise.
    const auto putHead = [&](TextOutput& to, std::size_t i, const Particle& particle,
                             const FormattedTiming& timing) {
        to.Raw(texts.name);
        to.Int(static_cast<long long>(i) + 1);
        to.Raw(texts.afterNumber);
        PutMove(to, particle, timing);
        if (!texts.rise.empty()) {
            to.Raw(texts.rise);
            to.Raw(riseLate ? timing.Late() : timing.View());
        }
    };
    // A coloured or animated layer's records: the same head, move and rise,
    // then its stages, written whole for each particle.
    const std::vector<std::string> frameNames = FrameNames(e);
    std::vector<std::string> images;
    for (const TintedCopy& copy : TintedCopiesOf(e, ShaderStem(effect, index)))
        images.push_back(copy.name);
    if (images.empty()) images = frameNames;
    const bool whole = UsesColour(e) || frameNames.size() > 1;
    const RecordFormatter formatColoured = [&](std::size_t first, std::size_t last,
                                               TextOutput& to) {
        FormattedTiming::Remembered timings;
        for (std::size_t i = first; i < last; ++i) {
            const Particle& particle = particles[i];
            const FormattedTiming timing(particle, late, &timings);
            putHead(to, i, particle, timing);
            to.Raw("\r\n");
            PutStagesWhole(to, particle, e, timing, images, frameNames.size(), "\r\n");
            to.Raw("}\r\n\r\n");
            to.MaybeFlush();
        }
    };
    const RecordFormatter formatRange = [&](std::size_t first, std::size_t last, TextOutput& to) {
        FormattedTiming::Remembered timings;
        RememberedNumber rotation;
        RememberedNumber bases[3];
        RememberedNumber amplitudes[3];
        for (std::size_t i = first; i < last; ++i) {
            const Particle& particle = particles[i];
            const FormattedTiming timing(particle, late, &timings);
            putHead(to, i, particle, timing);
            to.Raw(texts.stage);
            rotation.Put(to, particle.value[EmitRotation]);
            for (int k = TweenOpacity; k <= TweenStretch; ++k) {
                const ShapedWave wave = WaveOfShape(e.tweenShape[k], particle.GetTween(k, 0.0f),
                                                    particle.GetTween(k, 1.0f));
                to.Raw(texts.waves[k]);
                bases[k].Put(to, wave.base);
                to.Char(' ');
                amplitudes[k].Put(to, wave.amplitude);
                to.Raw(texts.late[k] ? timing.Late() : timing.View());
            }
            to.Raw(texts.end);
            to.MaybeFlush();
        }
    };

    // Large effects are formatted on every core, written in order.
    WriteRecordsInChunks(count, kRecordsPerChunk, out, whole ? formatColoured : formatRange,
                         progress);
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
