#include "core/model/effect.h"

#include <algorithm>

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
    // After the layers there are, and after every "Layer N" already named:
    // a new layer of three is "Layer 4", never a number behind the others.
    std::size_t n = layers.size() + 1;
    for (const Layer& layer : layers) {
        const std::string& name = layer.name;
        if (name.size() <= 6 || name.compare(0, 6, "Layer ") != 0 || name.size() > 6 + 9) continue;
        const bool number =
            std::all_of(name.begin() + 6, name.end(), [](char c) { return c >= '0' && c <= '9'; });
        if (number) n = std::max<std::size_t>(n, std::stoul(name.substr(6)) + 1);
    }
    for (;; ++n) {
        std::string name = "Layer " + std::to_string(n);
        if (LayerNamed(name) < 0) return name;
    }
}

}  // namespace vexlume
