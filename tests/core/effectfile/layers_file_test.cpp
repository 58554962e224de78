// Effects of several layers in the effect file: the first layer in the
// first part, the others in the trailer.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "core/document/particle_doc.h"
#include "core/effectfile/effect_file.h"
#include "core/effectfile/trailer.h"
#include "core/io/byte_source.h"
#include "effect_fixtures.h"

namespace {

using vexlume::AreaShape;
using vexlume::Effect;
using vexlume::Layer;

// Fire: flames, smoke above them on a disc, sparks; names of their own,
// the smoke hidden, every arrangement kept so that the particles come back.
Effect ThreeLayers() {
    Effect effect;
    Layer& flames = effect.layers[0];
    flames.name = "Flames";
    flames.emitter.blend = "add";
    flames.emitter.texture = "textures/sfx/flame1.tga";
    Layer smoke;
    smoke.name = "Smoke";
    smoke.hidden = true;
    smoke.emitter.particleCount = 25;
    smoke.emitter.texture = "gfx/misc/smokepuff3.tga";
    smoke.emitter.area = AreaShape::Disc;
    smoke.emitter.areaSize[0] = 48.0f;
    smoke.emitter.rise = 30.0f;
    Layer sparks;
    sparks.name = "Sparks";
    sparks.emitter.particleCount = 40;
    sparks.emitter.base[EmitSpeed] = 250.0f;
    sparks.emitter.tweenShape[TweenOpacity] = vexlume::TweenShape::Step;
    effect.layers.push_back(smoke);
    effect.layers.push_back(sparks);
    std::uint32_t state = 777;
    for (Layer& layer : effect.layers) {
        layer.keepArrangement = true;
        layer.arrangement = state;
        state += 1000;
    }
    return effect;
}

vexlume::EffectFileRead Read(const std::string& bytes) {
    vexlume::MemorySource source(bytes);
    return vexlume::ReadEffectFile(source);
}

TEST(LayersFile, ThreeLayersComeBackWithTheirNamesParametersAndParticles) {
    EffectDocument doc;
    doc.SetEffect(ThreeLayers());
    doc.GenerateParticles();
    const std::string bytes = vexlume::test::SavedBytes(doc);
    // The first part is the first layer's alone: a reader of the first
    // part sees the flames.
    vexlume::Effect firstOnly;
    firstOnly.layers[0].emitter = doc.Params(0);
    EXPECT_EQ(bytes.substr(0, 8 + 4), vexlume::EffectFileBytes(firstOnly).substr(0, 12));

    EffectDocument read;
    vexlume::test::LoadBytes(read, bytes);
    ASSERT_EQ(read.LayerCount(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const Layer& a = doc.LayerAt(i);
        const Layer& b = read.LayerAt(i);
        EXPECT_TRUE(a.SameSettings(b)) << i;
        ASSERT_EQ(a.particles.size(), b.particles.size()) << i;
        for (std::size_t n = 0; n < a.particles.size(); ++n)
            EXPECT_TRUE(a.particles[n].SameAs(b.particles[n])) << i << " " << n;
    }
    EXPECT_EQ(read.LayerAt(1).name, "Smoke");
    EXPECT_TRUE(read.LayerAt(1).hidden);
    // Written again, the same bytes.
    EXPECT_EQ(vexlume::test::SavedBytes(read), bytes);
}

// A one-layer effect whose layer keeps its default name writes no trailer;
// renamed, it does, and the name comes back.
TEST(LayersFile, TheFirstLayersNameIsStoredOnlyWhenGiven) {
    Effect effect;
    const std::string plain = vexlume::EffectFileBytes(effect);
    EXPECT_EQ(plain, vexlume::test::DefaultEffectBytes());
    effect.layers[0].name = "Glow";
    const std::string named = vexlume::EffectFileBytes(effect);
    EXPECT_GT(named.size(), plain.size());
    EXPECT_EQ(Read(named).effect.layers[0].name, "Glow");
}

// A further layer whose record is damaged is left out and said; the
// layers before and after it stay.
TEST(LayersFile, ADamagedLayerIsLeftOutAndTheOthersKept) {
    const std::string good = vexlume::EffectFileBytes(ThreeLayers());
    // The smoke's name field: its shown/hidden byte, then the name. A
    // byte other than 0 or 1 there is damage to that layer alone.
    std::string damaged = good;
    const std::size_t name = damaged.find("Smoke");
    ASSERT_NE(name, std::string::npos);
    ASSERT_EQ(damaged[name - 1], '\x01');  // hidden
    damaged[name - 1] = '\x07';
    const vexlume::EffectFileRead read = Read(damaged);
    ASSERT_EQ(read.effect.layers.size(), 2u);
    EXPECT_EQ(read.effect.layers[0].name, "Flames");
    EXPECT_EQ(read.effect.layers[1].name, "Sparks");
    EXPECT_EQ(read.effect.layers[1].emitter.particleCount, 40);
    EXPECT_NE(read.note.find("layer 2 was left out"), std::string::npos) << read.note;
}

// Every number of a shader must be one the game reads: a rise or an area's
// size that is not finite (or a negative size) in the trailer is damage.
TEST(LayersFile, NumbersTheGameCannotReadAreDamage) {
    const float bad[] = {std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity(),
                         std::numeric_limits<float>::quiet_NaN()};
    for (float value : bad) {
        Effect rise;
        rise.layers[0].emitter.rise = value;
        const vexlume::EffectFileRead readRise = Read(vexlume::EffectFileBytes(rise));
        EXPECT_EQ(readRise.effect.layers[0].emitter.rise, 0.0f);
        EXPECT_NE(readRise.note.find("rise"), std::string::npos) << readRise.note;

        Effect area;
        area.layers[0].emitter.area = AreaShape::Box;
        area.layers[0].emitter.areaSize[1] = value;
        const vexlume::EffectFileRead readArea = Read(vexlume::EffectFileBytes(area));
        EXPECT_EQ(readArea.effect.layers[0].emitter.area, AreaShape::Point);
        EXPECT_NE(readArea.note.find("area"), std::string::npos) << readArea.note;

        // A further layer's parameters are in the trailer too: the layer
        // is left out, named by its place in the file, the others kept.
        Effect later = ThreeLayers();
        later.layers[1].emitter.base[EmitLife] = value;
        later.layers[2].emitter.rotationSpread.z = value;
        const vexlume::EffectFileRead readLater = Read(vexlume::EffectFileBytes(later));
        ASSERT_EQ(readLater.effect.layers.size(), 1u);
        EXPECT_EQ(readLater.effect.layers[0].name, "Flames");
        EXPECT_NE(readLater.note.find("layer 2 was left out: a parameter is not a finite number"),
                  std::string::npos)
            << readLater.note;
        EXPECT_NE(readLater.note.find("layer 3 was left out: a parameter is not a finite number"),
                  std::string::npos)
            << readLater.note;
    }
}

}  // namespace
