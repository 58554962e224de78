#include "core/document/particle_doc.h"

#include <algorithm>
#include <utility>

#include "core/effectfile/effect_file.h"
#include "core/engine/game_names.h"
#include "core/io/full_path.h"

using vexlume::EffectChange;

EffectDocument::EffectDocument(vexlume::GenerationSplit split) : m_split(split) {
    SetFileStateListener([this] { Notify(EffectChange::FileState); });
}

void EffectDocument::OnNewDocument() {
    DeleteContents();
    ResetFile();
}

FileDocument::Result EffectDocument::SaveDocument(const std::string& path) {
    return WriteFile(path, SaveProblem(), [this] { return ContentBytes(); });
}

void EffectDocument::Notify(unsigned what, std::size_t layer) {
    EffectChange change;
    change.what = what;
    change.layer = layer;
    m_notifier.Notify(change);
}

void EffectDocument::DeleteContents() {
    vexlume::Effect effect;
    m_openNote.clear();
    DrawLayer(effect.layers.front(), m_random);
    m_effect = std::move(effect);
    Notify(EffectChange::Parameters | EffectChange::Particles | EffectChange::Arrangement |
           EffectChange::Layers | EffectChange::Options);
}

// A kept arrangement draws the same particles every time, without moving
// the generator: the generations that keep none go on with its sequence as
// if the kept one had not happened.
ParticleArray EffectDocument::Draw(const vexlume::Emitter& emitter, std::uint32_t start) const {
    // A prefab needs the particles' start points where they are not all at
    // the emitter, and their paths for streaks (each brush lies along its
    // particle's); otherwise their number alone.
    if (countOnly && emitter.area == vexlume::AreaShape::Point && emitter.streak == 0.0f) return {};
    return vexlume::DrawParticles(emitter, start, m_generationProgress, m_split);
}

// A layer drawn anew: its emitter and arrangement, not its particles.
vexlume::Layer EffectDocument::ToDraw(const vexlume::Layer& layer) {
    vexlume::Layer copy;
    copy.emitter = layer.emitter;
    copy.keepArrangement = layer.keepArrangement;
    copy.arrangement = layer.arrangement;
    return copy;
}

void EffectDocument::DrawLayer(vexlume::Layer& layer, RandomSequence& random) const {
    const std::uint32_t start = layer.keepArrangement ? layer.arrangement : random.state;
    layer.particles = Draw(layer.emitter, start);
    if (!layer.keepArrangement) {
        layer.arrangement = start;
        random.state = vexlume::StateAfterDrawing(layer.emitter, start);
    }
}

void EffectDocument::GenerateParticles() {
    // Drawn aside: a cancel or a failure leaves every layer as it was, and
    // whatever looks at the effect meanwhile sees the old particles.
    RandomSequence random = m_random;
    std::vector<ParticleArray> drawn;
    std::vector<std::uint32_t> arrangements;
    for (const vexlume::Layer& layer : m_effect.layers) {
        vexlume::Layer copy = ToDraw(layer);
        DrawLayer(copy, random);
        drawn.push_back(std::move(copy.particles));
        arrangements.push_back(copy.arrangement);
    }
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        m_effect.layers[i].particles = std::move(drawn[i]);
        m_effect.layers[i].arrangement = arrangements[i];
    }
    m_random = random;
    Notify(EffectChange::Particles);
}

void EffectDocument::GenerateParticles(std::size_t layer) {
    vexlume::Layer& target = m_effect.layers.at(layer);
    vexlume::Layer copy = ToDraw(target);
    RandomSequence random = m_random;
    DrawLayer(copy, random);
    target.particles = std::move(copy.particles);
    target.arrangement = copy.arrangement;
    m_random = random;
    Notify(EffectChange::Particles, layer);
}

void EffectDocument::NewArrangement(std::size_t layer) {
    vexlume::Layer& target = m_effect.layers.at(layer);
    const std::uint32_t start = m_random.state;
    target.particles = Draw(target.emitter, start);
    target.arrangement = start;
    m_random.state = vexlume::StateAfterDrawing(target.emitter, start);
    Notify(EffectChange::Particles | EffectChange::Arrangement, layer);
}

void EffectDocument::RegenerateArrangement(std::size_t layer) {
    vexlume::Layer& target = m_effect.layers.at(layer);
    target.particles = Draw(target.emitter, target.arrangement);
    Notify(EffectChange::Particles, layer);
}

void EffectDocument::SetKeepArrangement(bool keep, std::size_t layer) {
    vexlume::Layer& target = m_effect.layers.at(layer);
    if (target.keepArrangement == keep) return;
    target.keepArrangement = keep;
    Notify(EffectChange::Arrangement, layer);
}

void EffectDocument::SetParams(const vexlume::Emitter& emitter, std::size_t layer) {
    vexlume::Layer& target = m_effect.layers.at(layer);
    if (target.emitter == emitter) return;
    target.emitter = emitter;
    Notify(EffectChange::Parameters, layer);
}

void EffectDocument::SetNoPicmip(bool noPicmip) {
    if (m_effect.noPicmip == noPicmip) return;
    m_effect.noPicmip = noPicmip;
    Notify(EffectChange::Options);
}

void EffectDocument::SetEffect(vexlume::Effect effect) {
    m_effect = std::move(effect);
    Notify(EffectChange::Parameters | EffectChange::Particles | EffectChange::Arrangement |
           EffectChange::Layers | EffectChange::Options);
}

std::size_t EffectDocument::AddLayer(std::size_t like) {
    const vexlume::Layer& model = m_effect.layers.at(like);
    vexlume::Layer layer;
    layer.name = m_effect.NewLayerName();
    layer.emitter.mapDir = model.emitter.mapDir;
    layer.emitter.effectName = model.emitter.effectName;
    // A picture the game has for the map compiler and the map editor: the
    // texture it draws (the first layer's editor image stays as a new
    // effect always had it).
    layer.emitter.editorImage = layer.emitter.texture;
    RandomSequence random = m_random;
    DrawLayer(layer, random);
    m_random = random;
    const std::size_t at = like + 1;
    m_effect.layers.insert(m_effect.layers.begin() + static_cast<std::ptrdiff_t>(at),
                           std::move(layer));
    Notify(EffectChange::Layers | EffectChange::Particles | EffectChange::Parameters);
    return at;
}

std::string EffectDocument::NumberedName(const std::string& name) const {
    // "Smoke 2", "Smoke 3", ...: the name without its number, and the next
    // number no layer has yet, the name shortened (at a whole character) as
    // far as the number needs.
    std::string base = name;
    std::size_t digits = base.size();
    while (digits > 0 && base[digits - 1] >= '0' && base[digits - 1] <= '9') --digits;
    if (digits > 1 && digits < base.size() && base[digits - 1] == ' ') base.resize(digits - 1);
    std::string numbered;
    for (int n = 2;; ++n) {
        const std::string ending = " " + std::to_string(n);
        std::size_t keep = std::min(base.size(), kMaxLayerName - ending.size());
        while (keep > 0 && keep < base.size() &&
               (static_cast<unsigned char>(base[keep]) & 0xC0) == 0x80)
            --keep;
        while (keep > 0 && base[keep - 1] == ' ') --keep;
        numbered = base.substr(0, keep) + ending;
        if (!LayerNameProblem(m_effect.layers.size(), numbered)) return numbered;
    }
}

std::size_t EffectDocument::DuplicateLayer(std::size_t index) {
    vexlume::Layer copy = m_effect.layers.at(index);
    copy.name = NumberedName(copy.name);
    // Particles of its own: the same draws would hide the copy exactly on
    // top of its original. A kept arrangement stays kept, with these draws.
    const std::uint32_t start = m_random.state;
    copy.particles = Draw(copy.emitter, start);
    copy.arrangement = start;
    m_random.state = vexlume::StateAfterDrawing(copy.emitter, start);
    const std::size_t at = index + 1;
    m_effect.layers.insert(m_effect.layers.begin() + static_cast<std::ptrdiff_t>(at),
                           std::move(copy));
    Notify(EffectChange::Layers | EffectChange::Particles | EffectChange::Parameters);
    return at;
}

std::size_t EffectDocument::InsertLayer(std::size_t after, vexlume::Layer layer) {
    const vexlume::Emitter& neighbour = m_effect.layers.at(after).emitter;
    layer.emitter.mapDir = neighbour.mapDir;
    layer.emitter.effectName = neighbour.effectName;
    if (LayerNameProblem(m_effect.layers.size(), layer.name)) layer.name = NumberedName(layer.name);
    RandomSequence random = m_random;
    DrawLayer(layer, random);
    m_random = random;
    const std::size_t at = after + 1;
    m_effect.layers.insert(m_effect.layers.begin() + static_cast<std::ptrdiff_t>(at),
                           std::move(layer));
    Notify(EffectChange::Layers | EffectChange::Particles | EffectChange::Parameters);
    return at;
}

bool EffectDocument::RemoveLayer(std::size_t layer) {
    if (m_effect.layers.size() <= 1 || layer >= m_effect.layers.size()) return false;
    m_effect.layers.erase(m_effect.layers.begin() + static_cast<std::ptrdiff_t>(layer));
    Notify(EffectChange::Layers | EffectChange::Particles | EffectChange::Parameters);
    return true;
}

std::optional<std::string> EffectDocument::LayerNameProblem(std::size_t layer,
                                                            const std::string& name) const {
    if (name.empty()) return std::string("A layer needs a name.");
    if (name.size() > kMaxLayerName)
        return "A layer's name is at most " + std::to_string(kMaxLayerName) + " characters long.";
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7F)
            return std::string("A layer's name cannot hold a control character.");
    // As the layer's shaders carry it, in one letter case: the game ignores it.
    auto inShaders = [](const std::string& text) {
        std::string token = vexlume::InShaderName(text);
        for (char& c : token)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return token;
    };
    const std::string token = inShaders(name);
    for (std::size_t i = 0; i < m_effect.layers.size(); ++i)
        if (i != layer && inShaders(m_effect.layers[i].name) == token)
            return "Another layer is named \"" + m_effect.layers[i].name +
                   "\": the game would not tell their shaders apart.";
    return std::nullopt;
}

bool EffectDocument::RenameLayer(std::size_t layer, const std::string& name) {
    if (LayerNameProblem(layer, name)) return false;
    if (m_effect.layers.at(layer).name == name) return true;
    m_effect.layers[layer].name = name;
    Notify(EffectChange::Layers, layer);
    return true;
}

void EffectDocument::MoveLayer(std::size_t from, std::size_t to) {
    if (from >= m_effect.layers.size() || to >= m_effect.layers.size() || from == to) return;
    vexlume::Layer moving = std::move(m_effect.layers[from]);
    m_effect.layers.erase(m_effect.layers.begin() + static_cast<std::ptrdiff_t>(from));
    m_effect.layers.insert(m_effect.layers.begin() + static_cast<std::ptrdiff_t>(to),
                           std::move(moving));
    Notify(EffectChange::Layers | EffectChange::Particles | EffectChange::Parameters);
}

void EffectDocument::SetLayerHidden(std::size_t layer, bool hidden) {
    if (m_effect.layers.at(layer).hidden == hidden) return;
    m_effect.layers[layer].hidden = hidden;
    Notify(EffectChange::Layers, layer);
}

std::size_t EffectDocument::ExportedParticleCount(std::size_t layer) const {
    const vexlume::Layer& l = LayerAt(layer);
    if (countOnly)
        return l.emitter.particleCount > 0 ? static_cast<std::size_t>(l.emitter.particleCount) : 0;
    return l.particles.size();
}

EffectDocument::OpenedEffect EffectDocument::ReadEffectFile(const std::string& path) const {
    OpenedEffect opened;
    opened.random = m_random;
    opened.result = ReadFile(vexlume::FullPath(path), [&](vexlume::ByteSource& source, bool empty) {
        opened.empty = empty;
        if (empty) return;
        // The whole effect is read and its particles drawn before
        // anything of the document changes.
        vexlume::EffectFileRead read = vexlume::ReadEffectFile(source);
        // Every read follows a reset to a new effect, whose particles
        // take their draws first: an effect opened from the command
        // line (the generator at its start state) is drawn after them,
        // the same on every run, and so are its exports.
        opened.random.state = vexlume::StateAfterDrawing(vexlume::Emitter{}, opened.random.state);
        for (vexlume::Layer& layer : read.effect.layers) DrawLayer(layer, opened.random);
        opened.effect = std::move(read.effect);
        opened.note = std::move(read.note);
    });
    return opened;
}

void EffectDocument::Adopt(OpenedEffect opened) {
    if (opened.empty) {
        DeleteContents();
    } else {
        m_random = opened.random;
        m_openNote = std::move(opened.note);
        SetEffect(std::move(opened.effect));
    }
    TakeFile(opened.result.path);
}

FileDocument::Result EffectDocument::OpenDocumentFile(const std::string& path) {
    OpenedEffect opened = ReadEffectFile(path);
    Result result = opened.result;
    if (result.ok) Adopt(std::move(opened));
    return result;
}

std::string EffectDocument::ContentBytes() const { return vexlume::EffectFileBytes(m_effect); }

std::string EffectDocument::SaveProblem() const {
    return vexlume::EffectBoundProblem(vexlume::StoredParticles(m_effect), m_effect.layers.size())
        .value_or(std::string());
}
