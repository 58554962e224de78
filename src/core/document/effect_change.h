#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>

// What changed in a document, as its views hear it.
namespace vexlume {

struct EffectChange {
    enum Kind : unsigned {
        Parameters = 1u << 0,   // an emitter's parameters (the layer's)
        Particles = 1u << 1,    // the particles drawn (the layer's)
        Arrangement = 1u << 2,  // whether a layer keeps its arrangement, or which
        Layers = 1u << 3,       // layers added, removed, moved, renamed, hidden
        Options = 1u << 4,      // what applies to the whole effect (export options)
        FileState = 1u << 5,    // the file's path or the modified flag
    };
    unsigned what = 0;
    // The layer it concerns; kEveryLayer when it concerns them all.
    static constexpr std::size_t kEveryLayer = static_cast<std::size_t>(-1);
    std::size_t layer = kEveryLayer;

    bool Has(Kind kind) const { return (what & kind) != 0; }
};

// A listener's hold on its subscription: dropping it ends the subscription,
// whichever of the two goes first.
class ChangeSubscription {
public:
    ChangeSubscription() = default;
    ChangeSubscription(ChangeSubscription&&) noexcept = default;
    ChangeSubscription& operator=(ChangeSubscription&& other) noexcept;
    ChangeSubscription(const ChangeSubscription&) = delete;
    ChangeSubscription& operator=(const ChangeSubscription&) = delete;
    ~ChangeSubscription();

private:
    friend class ChangeNotifier;
    using Listeners = std::map<int, std::function<void(const EffectChange&)>>;
    ChangeSubscription(std::weak_ptr<Listeners> listeners, int id)
        : m_listeners(std::move(listeners)), m_id(id) {}
    void Reset();

    std::weak_ptr<Listeners> m_listeners;
    int m_id = -1;
};

// Tells every subscriber of a change, in the order they subscribed.
class ChangeNotifier {
public:
    [[nodiscard]] ChangeSubscription Subscribe(std::function<void(const EffectChange&)> listener);
    void Notify(const EffectChange& change) const;

private:
    std::shared_ptr<ChangeSubscription::Listeners> m_listeners =
        std::make_shared<ChangeSubscription::Listeners>();
    int m_nextId = 0;
};

}  // namespace vexlume
