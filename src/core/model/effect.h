#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/model/emitter.h"
#include "core/model/particle.h"

namespace vexlume {

// One emitter of an effect with its particles: a flame, the smoke above it,
// the sparks. A plain value.
struct Layer {
    // Short, and unique in the effect; the first layer's name is not stored
    // in the file's first part and is "Layer 1" unless renamed.
    std::string name = "Layer 1";
    // A hidden layer is neither drawn nor exported.
    bool hidden = false;
    Emitter emitter;
    // The generator's state at the start of the generation that drew the
    // particles; kept, every generation of the layer draws these particles.
    bool keepArrangement = false;
    std::uint32_t arrangement = 1;
    ParticleArray particles;

    // The same parameters, name and arrangement (the particles follow from
    // them).
    bool SameSettings(const Layer& other) const {
        return name == other.name && hidden == other.hidden && emitter == other.emitter &&
               keepArrangement == other.keepArrangement && arrangement == other.arrangement;
    }
};

// An effect: its layers in the order the user keeps them (the first is the
// one the effect file's first part holds), and what applies to them all. A
// plain value: an undo step holds two of them.
struct Effect {
    std::vector<Layer> layers = std::vector<Layer>(1);
    // Every shader says nopicmip: players who reduce the texture detail
    // still see the texture in full.
    bool noPicmip = false;

    bool SameSettings(const Effect& other) const;
    // The layer named `name`, or -1.
    int LayerNamed(const std::string& name) const;
    // "Layer N" for the next number: past the count of layers with the new
    // one and past every "Layer N" there is, and no layer's name yet.
    std::string NewLayerName() const;
};

}  // namespace vexlume
