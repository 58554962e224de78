#pragma once

#include <cstddef>
#include <string>

#include "core/io/byte_sink.h"
#include "core/io/file_system.h"
#include "core/io/progress.h"
#include "core/mapfile/particle_brush.h"
#include "core/model/effect.h"

namespace vexlume {

// Which layers an export writes: every visible one (a hidden layer is
// neither drawn nor exported), or one by its index, hidden or not.
struct LayerChoice {
    static constexpr std::size_t kVisible = static_cast<std::size_t>(-1);
    std::size_t only = kVisible;
    bool Includes(const Effect& effect, std::size_t layer) const {
        return only == kVisible ? !effect.layers[layer].hidden : layer == only;
    }
};

// The shader script of the effect's particles, as they are now: one shader
// per particle, the layers in their order, CR LF line ends. The first
// layer's shaders are named textures/<map folder>/<effect name>_<n>, a
// later layer's textures/<map folder>/<effect name>_<layer>_<n> (see
// ShaderStem). Throws what the sink throws, and UnreadableNameError, before
// writing anything, when a string the script would hold is one the game
// cannot read. Every shader says nopicmip when the effect keeps that option
// or when `noPicmip` is set.
void WriteShaderScript(const Effect& effect, bool bWorkaround, ByteSink& sink,
                       Progress* progress = nullptr, bool noPicmip = false,
                       LayerChoice layers = {});

// The prefab: one brush per particle in a func_group, CR LF line ends, the
// last line without one. With `countOnly`, each layer's brushes are as
// many as its emitter asks for rather than the particles drawn (which a
// prefab needs no more of). Throws as WriteShaderScript does; only the map
// folder and the effect name are written, so only they are checked.
// `placement` gives the brushes' format and moves them (see
// core/mapfile/particle_brush.h); by default they are in brush primitives
// with the emitter at 64 16 64.
void WritePrefab(const Effect& effect, ByteSink& sink, Progress* progress = nullptr,
                 bool countOnly = false, LayerChoice layers = {},
                 const BrushPlacement& placement = {});

class TextOutput;
// The prefab's brushes alone, each after its "// Particle n" line, for an
// entity of the caller's making. Checks nothing.
void WritePrefabBrushes(const Effect& effect, TextOutput& out, Progress* progress, bool countOnly,
                        LayerChoice layers, const BrushPlacement& placement);

// The two exports as files, through the file system given: the old file
// stays until the new one is whole.
void ExportShader(const Effect& effect, const std::string& path, bool bWorkaround,
                  FileSystem& fileSystem, Progress* progress = nullptr, bool noPicmip = false,
                  LayerChoice layers = {});
void ExportPrefab(const Effect& effect, const std::string& path, FileSystem& fileSystem,
                  Progress* progress = nullptr, bool countOnly = false, LayerChoice layers = {},
                  const BrushPlacement& placement = {});

// The texts of one particle's shader, with LF line ends: the move line's
// parameters, the second move of a rising emitter (empty without a rise),
// one wave line by tween index, and the stage block.
std::string GetMoveString(const Particle& particle, const Emitter& emitter);
std::string GetRiseString(const Particle& particle, const Emitter& emitter);
std::string GetWaveString(const Particle& particle, const Emitter& emitter, int nTween);
std::string GetStageString(const Particle& particle, const Emitter& emitter);

}  // namespace vexlume
