#pragma once

#include <cstddef>
#include <string>

#include "core/io/file_system.h"
#include "core/mapfile/particle_brush.h"
#include "core/model/effect.h"
#include "core/writers/export_writers.h"

namespace vexlume {

// What placing an effect into a map did.
struct IntoMapResult {
    BrushFormat format = BrushFormat::Primitives;  // the map's, which the brushes were written in
    bool formatChosen = false;  // the map had no brush to tell its format: axial was chosen
    bool replaced = false;      // an earlier group of the effect was replaced
};

// A map refused before anything was written: its message says which map,
// where and why, and that the map was left as it was.
class MapRefusedError {
public:
    explicit MapRefusedError(std::string message) : m_message(std::move(message)) {}
    const std::string& Message() const { return m_message; }

private:
    std::string m_message;
};

// Puts the effect's group of brushes (see EffectGroupText) into the map at
// `mapPath`, the emitter at `emitter`, in the map's own brush format: in
// place of the group the same effect put there before, or after the last
// entity. Every byte outside the group stays; the map's line ends are
// kept. The old map stays until the new one is whole (FileWriter).
// Throws MapRefusedError for a map that cannot be read as one (damaged,
// empty, of both formats or of neither, more than one earlier group of the
// effect), FileException when the map cannot be read or written, and
// UnreadableNameError as the prefab does.
IntoMapResult PlaceIntoMap(const Effect& effect, const std::string& mapPath,
                           const double (&emitter)[3], FileSystem& fileSystem,
                           LayerChoice layers = {}, bool countOnly = false);

// The largest map read: a map is held in memory twice while it is placed
// into.
inline constexpr std::size_t kLargestMap = std::size_t{256} << 20;

}  // namespace vexlume
