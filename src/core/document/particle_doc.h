#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "core/document/effect_change.h"
#include "core/document/file_document.h"
#include "core/effectfile/effect_bounds.h"
#include "core/io/progress.h"
#include "core/model/effect.h"
#include "core/model/generation.h"
#include "core/model/random_generator.h"

// The effect being edited: its layers (each an emitter and the particles
// drawn from it), the generator its generations go on with, and its file.
// Every change goes through a member that tells the subscribers what
// changed (Subscribe); nothing else changes the effect.
class EffectDocument : public FileDocument {
public:
    // `split`: how large generations are shared among the cores.
    explicit EffectDocument(vexlume::GenerationSplit split = {});
    ~EffectDocument() = default;
    EffectDocument(const EffectDocument&) = delete;
    EffectDocument& operator=(const EffectDocument&) = delete;

    // The effect as it is.
    const vexlume::Effect& GetEffect() const { return m_effect; }
    std::size_t LayerCount() const { return m_effect.layers.size(); }
    const vexlume::Layer& LayerAt(std::size_t layer) const { return m_effect.layers.at(layer); }
    const vexlume::Emitter& Params(std::size_t layer = 0) const { return LayerAt(layer).emitter; }
    const ParticleArray& Particles(std::size_t layer = 0) const { return LayerAt(layer).particles; }

    // A new effect: one layer of the default emitter, its particles drawn.
    void DeleteContents();
    // A new, untitled, unmodified effect.
    void OnNewDocument();
    // Writes the effect to path without ever destroying an existing file;
    // on success the document takes that path and is no longer modified.
    Result SaveDocument(const std::string& path);
    // Resets the contents when the document goes away.
    void OnCloseDocument() { DeleteContents(); }

    // An effect file read whole, its particles drawn, not yet the
    // document's: a failed or cancelled open changes nothing.
    struct OpenedEffect {
        Result result;
        bool empty = false;  // a file of no bytes: a new effect under its name
        vexlume::Effect effect;
        std::string note;
        RandomSequence random;  // the generator after the particles were drawn
    };
    // Reads the file; its failures name it. vexlume::Cancelled (from the
    // generation's progress) passes through.
    OpenedEffect ReadEffectFile(const std::string& path) const;
    // Makes an effect that was read the document's, under its file's name.
    void Adopt(OpenedEffect opened);
    // Both at once: when the file cannot be opened or read, the document
    // stays exactly as it was.
    Result OpenDocumentFile(const std::string& path);
    // Draws the particles of every layer anew from its parameters (its kept
    // arrangement, or the generator as it stands); or of one layer.
    void GenerateParticles();
    void GenerateParticles(std::size_t layer);
    // Draws a new set for the layer from where the generator stands; that
    // becomes its arrangement (kept, if the layer keeps one).
    void NewArrangement(std::size_t layer = 0);
    // Draws the particles of the layer's current arrangement again, kept
    // or not: a change of one parameter then changes only what it does.
    void RegenerateArrangement(std::size_t layer = 0);
    void SetKeepArrangement(bool keep, std::size_t layer = 0);
    // New parameters for a layer; its particles are left as they are.
    void SetParams(const vexlume::Emitter& emitter, std::size_t layer = 0);
    void SetNoPicmip(bool noPicmip);
    // The whole effect, particles included (an undo step, an open).
    void SetEffect(vexlume::Effect effect);

    // The layers. A new layer holds the default emitter under the map
    // folder and effect name of the layer `like`, a new name, and particles
    // drawn from the generator; it goes in after `like` and its index is
    // returned.
    std::size_t AddLayer(std::size_t like);
    // A copy of the layer after it, named "Smoke 2" for "Smoke" (the next
    // free number), with particles of its own: a new arrangement.
    std::size_t DuplicateLayer(std::size_t index);
    // A layer from elsewhere (another effect's, pasted) after `after`: its
    // parameters, name, shown state and kept arrangement, with the shader
    // names of its neighbour (they are the effect's) and a name no layer
    // has ("Smoke 2" beside a "Smoke"); its particles drawn here.
    std::size_t InsertLayer(std::size_t after, vexlume::Layer layer);
    // The last layer stays: false for it.
    bool RemoveLayer(std::size_t layer);
    // Why a name cannot be the layer's, or nothing: empty, longer than
    // kMaxLayerName characters, a control character, or another layer's
    // (in any letter case: the game's shader names ignore it).
    std::optional<std::string> LayerNameProblem(std::size_t layer, const std::string& name) const;
    bool RenameLayer(std::size_t layer, const std::string& name);
    // The layer moved to the place `to` (the others keep their order).
    void MoveLayer(std::size_t from, std::size_t to);
    void SetLayerHidden(std::size_t layer, bool hidden);
    static constexpr std::size_t kMaxLayerName = vexlume::kMaxLayerNameBytes;

    // The generator the generations go on with, and where it stands.
    void SeedGenerator(std::uint32_t seed) { m_random.state = seed; }
    std::uint32_t GeneratorState() const { return m_random.state; }

    // With a progress set, a large generation reports as it grows and may
    // be stopped (vexlume::Cancelled; the particles are then as they were).
    void SetGenerationProgress(vexlume::Progress* progress) { m_generationProgress = progress; }

    // Particles counted, not drawn: generations leave the particles of
    // every layer that emits from a point empty (those of an emission area
    // are drawn: their brushes stand at their start points), and the
    // generator where drawing them would have left it. Only for a document
    // that writes its prefab alone, which needs their number: the shader
    // script needs every particle, and its writer, which sees the effect
    // only, would write none for such a layer.
    bool countOnly = false;
    // The particles a prefab writes for the layer: those drawn, or in a
    // count-only document the number its emitter asks for.
    std::size_t ExportedParticleCount(std::size_t layer = 0) const;

    // What the last open has to tell the user (a damaged trailer left out),
    // once: it is empty after it was taken, and when there is nothing.
    std::string TakeOpenNote() { return std::exchange(m_openNote, std::string()); }

    // Hears every change of the effect and of its file, until the returned
    // subscription goes.
    [[nodiscard]] vexlume::ChangeSubscription Subscribe(
        std::function<void(const vexlume::EffectChange&)> listener) {
        return m_notifier.Subscribe(std::move(listener));
    }

private:
    std::string ContentBytes() const;
    // An effect past its bounds (core/effectfile/effect_bounds.h) is not
    // saved: its file would be refused on the next open.
    std::string SaveProblem() const;

    // The name with the next free number in place of its own ("Smoke 2").
    std::string NumberedName(const std::string& name) const;
    // The particles of a layer value drawn from its arrangement or the
    // generator `random`, which moves on unless the layer keeps one.
    ParticleArray Draw(const vexlume::Emitter& emitter, std::uint32_t start) const;
    static vexlume::Layer ToDraw(const vexlume::Layer& layer);
    void DrawLayer(vexlume::Layer& layer, RandomSequence& random) const;
    void Notify(unsigned what, std::size_t layer = vexlume::EffectChange::kEveryLayer);

    vexlume::Effect m_effect;
    RandomSequence m_random;
    vexlume::GenerationSplit m_split;
    vexlume::Progress* m_generationProgress = nullptr;
    std::string m_openNote;
    vexlume::ChangeNotifier m_notifier;
};
