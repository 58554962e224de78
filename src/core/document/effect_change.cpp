#include "core/document/effect_change.h"

#include <vector>

namespace vexlume {

ChangeSubscription& ChangeSubscription::operator=(ChangeSubscription&& other) noexcept {
    if (this != &other) {
        Reset();
        m_listeners = std::move(other.m_listeners);
        m_id = other.m_id;
        other.m_id = -1;
    }
    return *this;
}

ChangeSubscription::~ChangeSubscription() { Reset(); }

void ChangeSubscription::Reset() {
    if (auto listeners = m_listeners.lock()) listeners->erase(m_id);
    m_listeners.reset();
    m_id = -1;
}

ChangeSubscription ChangeNotifier::Subscribe(std::function<void(const EffectChange&)> listener) {
    const int id = m_nextId++;
    (*m_listeners)[id] = std::move(listener);
    return ChangeSubscription(m_listeners, id);
}

void ChangeNotifier::Notify(const EffectChange& change) const {
    // A listener may end its own or another's subscription while it hears:
    // each is looked up again before it is told.
    std::vector<int> ids;
    ids.reserve(m_listeners->size());
    for (const auto& entry : *m_listeners) ids.push_back(entry.first);
    const auto keep = m_listeners;  // alive while they are told
    for (int id : ids) {
        auto it = keep->find(id);
        if (it == keep->end()) continue;
        const auto listener = it->second;  // a copy: the entry may go meanwhile
        listener(change);
    }
}

}  // namespace vexlume
