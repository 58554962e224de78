#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "core/document/particle_doc.h"
#include "core/effectfile/effect_file.h"
#include "core/io/byte_source.h"

namespace vexlume::test {

// A change of a layer's parameters, made when the expression that makes it
// ends: Edit(doc)->particleCount = 3; changes the document through
// SetParams, as an editor does (the particles are not drawn anew).
class ParamsEdit {
public:
    ParamsEdit(EffectDocument& doc, std::size_t layer)
        : m_doc(doc), m_layer(layer), m_emitter(doc.Params(layer)) {}
    ~ParamsEdit() { m_doc.SetParams(m_emitter, m_layer); }
    ParamsEdit(const ParamsEdit&) = delete;
    ParamsEdit& operator=(const ParamsEdit&) = delete;
    Emitter* operator->() { return &m_emitter; }
    Emitter& operator*() { return m_emitter; }

private:
    EffectDocument& m_doc;
    std::size_t m_layer;
    Emitter m_emitter;
};
inline ParamsEdit Edit(EffectDocument& doc, std::size_t layer = 0) { return {doc, layer}; }

// The document's effect with the layer's particles replaced.
inline void SetParticles(EffectDocument& doc, ParticleArray particles, std::size_t layer = 0) {
    Effect effect = doc.GetEffect();
    effect.layers.at(layer).particles = std::move(particles);
    doc.SetEffect(std::move(effect));
}

// The effect's file bytes, as a save writes them.
inline std::string SavedBytes(const EffectDocument& doc) {
    return EffectFileBytes(doc.GetEffect());
}

// Reads file bytes into the document as an open reads them (the effect,
// its particles drawn from the document's generator, the open's note for
// TakeOpenNote), under the document's own path, unmodified; throws
// ArchiveException for bytes that are not an effect.
inline void LoadBytes(EffectDocument& doc, const std::string& bytes) {
    MemorySource source(bytes);
    EffectFileRead read = ReadEffectFile(source);
    EffectDocument::OpenedEffect opened;
    opened.result.path = doc.GetPathName();
    opened.effect = std::move(read.effect);
    opened.note = std::move(read.note);
    opened.random.state = doc.GeneratorState();
    doc.Adopt(std::move(opened));
    doc.GenerateParticles();
}

// The default effect as its 186 bytes.
inline std::string DefaultEffectBytes() {
    std::string b("VXLM", 4);
    auto i32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    auto f32 = [&](float f) {
        std::uint32_t v;
        std::memcpy(&v, &f, 4);
        i32(v);
    };
    auto str = [&](const std::string& s) {
        b.push_back(static_cast<char>(s.size()));
        b += s;
    };
    i32(2);
    i32(10);
    str("blend");
    str("textures/vexlume/editor.tga");
    str("myeffect");
    str("textures/sfx/fan.tga");
    str("mymap");
    for (int k = 0; k < 3; ++k) {
        f32(1);
        f32(0);
        f32(1);
        f32(0);
    }
    for (float f : {0.0f, 0.0f, 40.0f, 0.0f, 2.0f, 0.0f, 0.5f, 0.5f}) f32(f);
    for (float f : {0.0f, 0.0f, 0.0f, 10.0f, 0.0f, 180.0f}) f32(f);
    return b;
}

// Offset of the particle count in an effect file.
inline constexpr std::size_t kCountOffset = 8;

inline void PutInt32(std::string& bytes, std::size_t offset, std::int32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] =
            static_cast<char>((static_cast<std::uint32_t>(value) >> (8 * i)) & 0xFF);
}

// Effects that the start view cuts off, for the framing tests: a column of
// smoke at 100 units a second for 3 s, and a ring far wider than the view,
// rising slowly.
inline void FramingColumn(Emitter& e) {
    e.particleCount = 30;
    e.base[EmitSpeed] = 100.0f;
    e.base[EmitLife] = 3.0f;
    e.rotationSpread = Vector3(5.0f, 0.0f, 180.0f);
}
inline void FramingWideRing(Emitter& e) {
    e.particleCount = 40;
    e.base[EmitSpeed] = 20.0f;
    e.base[EmitLife] = 2.0f;
    e.rotationSpread = Vector3(0.0f, 0.0f, 0.0f);
    e.area = AreaShape::Ring;
    e.areaSize[0] = 600.0f;
}

// A map of one brush (the world's, in brush primitives) that an effect's
// group can be placed into.
inline const std::string kRoom =
    "{\r\n\"classname\" \"worldspawn\"\r\n{\r\nbrushDef\r\n{\r\n"
    "( 0 0 0 ) ( 1 0 0 ) ( 0 1 0 ) ( ( 0.0078125 0 0 ) ( 0 0.0078125 0 ) ) common/caulk 0 0 0\r\n"
    "}\r\n}\r\n}\r\n";

}  // namespace vexlume::test
