#include "core/model/effect.h"

namespace vexlume {

bool Effect::SameSettings(const Effect& other) const {
    if (noPicmip != other.noPicmip || layers.size() != other.layers.size()) return false;
    for (std::size_t i = 0; i < layers.size(); ++i)
        if (!layers[i].SameSettings(other.layers[i])) return false;
    return true;
}

int Effect::LayerNamed(const std::string& name) const {
    for (std::size_t i = 0; i < layers.size(); ++i)
        if (layers[i].name == name) return static_cast<int>(i);
    return -1;
}

std::string Effect::NewLayerName() const {
    for (std::size_t n = 2;; ++n) {
        std::string name = "Layer " + std::to_string(n);
        if (LayerNamed(name) < 0) return name;
    }
}

}  // namespace vexlume
