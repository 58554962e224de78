// The document's layers: added, copied, removed, renamed, moved, hidden,
// each change told to the views.
#include <gtest/gtest.h>

#include <vector>

#include "core/document/particle_doc.h"
#include "effect_fixtures.h"

namespace {

using vexlume::EffectChange;

struct Heard {
    std::vector<EffectChange> changes;
    bool Any(EffectChange::Kind kind) const {
        for (const EffectChange& c : changes)
            if (c.Has(kind)) return true;
        return false;
    }
};

class LayerOps : public ::testing::Test {
protected:
    void SetUp() override {
        doc.DeleteContents();
        subscription = doc.Subscribe([this](const EffectChange& c) { heard.changes.push_back(c); });
    }
    EffectDocument doc;
    Heard heard;
    vexlume::ChangeSubscription subscription;
};

TEST_F(LayerOps, AddTakesTheShaderNamesOfItsNeighbourAndANewName) {
    vexlume::test::Edit(doc)->effectName = "torch";
    const std::size_t added = doc.AddLayer(0);
    EXPECT_EQ(added, 1u);
    ASSERT_EQ(doc.LayerCount(), 2u);
    EXPECT_EQ(doc.LayerAt(1).name, "Layer 2");
    EXPECT_EQ(doc.Params(1).effectName, "torch");
    EXPECT_EQ(doc.Params(1).particleCount, 10);
    EXPECT_EQ(doc.Particles(1).size(), 10u);
    EXPECT_TRUE(heard.Any(EffectChange::Layers));
    // Its editor image is a picture the game has: its texture.
    EXPECT_EQ(doc.Params(1).editorImage, doc.Params(1).texture);
    EXPECT_EQ(doc.Params(0).editorImage, "textures/vexlume/editor.tga");
}

// The next number: after the layers there are and after every "Layer N",
// never one behind them.
TEST_F(LayerOps, ANewLayerTakesTheNextFreeNumber) {
    const struct {
        std::vector<const char*> names;
        const char* added;
    } cases[] = {
        {{"Layer 1"}, "Layer 2"},
        {{"Flames", "Smoke", "Sparks"}, "Layer 4"},
        {{"Layer 1", "Layer 3"}, "Layer 4"},
        {{"Layer 7", "Smoke"}, "Layer 8"},
        {{"Layer 1", "Layer 2", "Layer 3"}, "Layer 4"},
        {{"Layer 2x", "Layer", "Layer 3"}, "Layer 4"},
    };
    for (const auto& c : cases) {
        EffectDocument d;
        d.DeleteContents();
        for (std::size_t i = 1; i < c.names.size(); ++i) d.AddLayer(i - 1);
        for (std::size_t i = 0; i < c.names.size(); ++i) ASSERT_TRUE(d.RenameLayer(i, c.names[i]));
        EXPECT_EQ(d.LayerAt(d.AddLayer(c.names.size() - 1)).name, c.added) << c.names.front();
    }
}

TEST_F(LayerOps, DuplicateDrawsItsOwnParticlesAndTakesTheNextNumber) {
    doc.RenameLayer(0, "Smoke");
    vexlume::test::Edit(doc)->particleCount = 40;
    doc.GenerateParticles();
    doc.DuplicateLayer(0);
    doc.DuplicateLayer(0);
    ASSERT_EQ(doc.LayerCount(), 3u);
    EXPECT_EQ(doc.LayerAt(1).name, "Smoke 3");
    EXPECT_EQ(doc.LayerAt(2).name, "Smoke 2");
    // A copy of a copy counts on from its number.
    EXPECT_EQ(doc.LayerAt(doc.DuplicateLayer(2)).name, "Smoke 4");
    EXPECT_EQ(doc.Params(1), doc.Params(0));
    ASSERT_EQ(doc.Particles(1).size(), doc.Particles(0).size());
    std::size_t same = 0;
    for (std::size_t n = 0; n < doc.Particles(0).size(); ++n)
        if (doc.Particles(1)[n].SameAs(doc.Particles(0)[n])) ++same;
    EXPECT_EQ(same, 0u) << "the copy hides on top of its original";
    EXPECT_NE(doc.LayerAt(1).arrangement, doc.LayerAt(0).arrangement);
}

// A kept arrangement stays kept in the copy, with the copy's own draws,
// and an open draws the copy's particles again.
TEST_F(LayerOps, ACopyOfAKeptArrangementKeepsItsOwn) {
    doc.SetKeepArrangement(true, 0);
    const std::size_t copy = doc.DuplicateLayer(0);
    EXPECT_TRUE(doc.LayerAt(copy).keepArrangement);
    const ParticleArray drawn = doc.Particles(copy);
    doc.GenerateParticles();
    ASSERT_EQ(doc.Particles(copy).size(), drawn.size());
    for (std::size_t n = 0; n < drawn.size(); ++n)
        EXPECT_TRUE(doc.Particles(copy)[n].SameAs(drawn[n]));
    EXPECT_FALSE(doc.Particles(copy)[0].SameAs(doc.Particles(0)[0]));
}

// A name of the longest length, copied again and again: each copy's name
// is shortened as far as its ending needs, at a whole character, and every
// one is a name a layer may have.
TEST_F(LayerOps, ALongNameIsShortenedForItsCopies) {
    const std::string longName = "Sparks from the furnace grate \xc3\xa4";  // 32 bytes
    ASSERT_EQ(longName.size(), EffectDocument::kMaxLayerName);
    ASSERT_TRUE(doc.RenameLayer(0, longName));
    for (int n = 0; n < 12; ++n) doc.DuplicateLayer(0);
    ASSERT_EQ(doc.LayerCount(), 13u);
    EXPECT_EQ(doc.LayerAt(12).name, "Sparks from the furnace grate 2");
    EXPECT_EQ(doc.LayerAt(5).name, "Sparks from the furnace grate 9");
    EXPECT_EQ(doc.LayerAt(4).name, "Sparks from the furnace grate 10");
    EXPECT_EQ(doc.LayerAt(1).name, "Sparks from the furnace grate 13");
    for (std::size_t layer = 1; layer < doc.LayerCount(); ++layer) {
        const std::string& name = doc.LayerAt(layer).name;
        EXPECT_LE(name.size(), EffectDocument::kMaxLayerName) << name;
        EXPECT_EQ(doc.LayerNameProblem(layer, name), std::nullopt) << name;
    }
    // Cut inside the two bytes of "\xc3\xa4", the name keeps neither.
    EffectDocument other;
    other.DeleteContents();
    ASSERT_TRUE(other.RenameLayer(0, "Sparks from the furnace grate\xc3\xa4"));
    EXPECT_EQ(other.LayerAt(other.DuplicateLayer(0)).name, "Sparks from the furnace grate 2");
}

TEST_F(LayerOps, TheLastLayerCannotGo) {
    EXPECT_FALSE(doc.RemoveLayer(0));
    doc.AddLayer(0);
    heard.changes.clear();
    EXPECT_TRUE(doc.RemoveLayer(0));
    EXPECT_EQ(doc.LayerCount(), 1u);
    EXPECT_EQ(doc.LayerAt(0).name, "Layer 2");
    EXPECT_TRUE(heard.Any(EffectChange::Layers));
    EXPECT_FALSE(doc.RemoveLayer(0));
}

TEST_F(LayerOps, NamesAreShortUniqueInAnyCaseAndPrintable) {
    doc.AddLayer(0);
    const struct {
        const char* name;
        bool ok;
    } cases[] = {
        {"Sparks", true},
        {"", false},
        {"layer 1", false},  // the first layer's, in another case
        {"Layer.1", false},  // the same shader names as the first layer's
        {"LAYER/1", false},
        {"Layer-1", true},
        {"a\tb", false},
        {"x\x7f", false},
        {"12345678901234567890123456789012", true},    // 32 characters
        {"123456789012345678901234567890123", false},  // 33
        {"Fl\xe4mmchen", true},                        // a Latin-1 byte is kept
    };
    for (const auto& c : cases) {
        EXPECT_EQ(!doc.LayerNameProblem(1, c.name).has_value(), c.ok) << c.name;
        EXPECT_EQ(doc.RenameLayer(1, c.name), c.ok) << c.name;
    }
    // Its own name in another case is its own.
    EXPECT_FALSE(doc.LayerNameProblem(1, "FL\xe4MMCHEN").has_value());
}

TEST_F(LayerOps, MoveAndHide) {
    doc.RenameLayer(0, "A");
    doc.RenameLayer(doc.AddLayer(0), "B");
    doc.RenameLayer(doc.AddLayer(1), "C");
    doc.MoveLayer(2, 0);
    EXPECT_EQ(doc.LayerAt(0).name, "C");
    EXPECT_EQ(doc.LayerAt(1).name, "A");
    EXPECT_EQ(doc.LayerAt(2).name, "B");
    heard.changes.clear();
    doc.SetLayerHidden(1, true);
    EXPECT_TRUE(doc.LayerAt(1).hidden);
    ASSERT_EQ(heard.changes.size(), 1u);
    EXPECT_EQ(heard.changes[0].layer, 1u);
    doc.SetLayerHidden(1, true);  // no change, no word
    EXPECT_EQ(heard.changes.size(), 1u);
}

// A subscription ends when its holder lets it go, and the document may go
// first.
TEST(ChangeSubscription, EndsWithItsHolderWhicheverGoesFirst) {
    int told = 0;
    auto doc = std::make_unique<EffectDocument>();
    {
        vexlume::ChangeSubscription sub = doc->Subscribe([&](const EffectChange&) { ++told; });
        doc->DeleteContents();
        EXPECT_EQ(told, 1);
    }
    doc->DeleteContents();
    EXPECT_EQ(told, 1);
    vexlume::ChangeSubscription outlives = doc->Subscribe([&](const EffectChange&) { ++told; });
    doc.reset();  // the subscription's end after this must be harmless
}

}  // namespace
