#pragma once

#include <string>

#include "core/platform/byte_sink.h"
#include "core/platform/progress.h"

class CParticleDoc;

namespace vexlume {

// The shader script of the document's particles, as they are now: one shader
// per particle, CR LF line ends. Throws what the sink throws, and
// UnreadableNameError, before writing anything, when a string of the
// document is one the game cannot read.
// Every shader says nopicmip when the effect keeps that option or when
// `noPicmip` is set.
void WriteShaderScript(const CParticleDoc& doc, bool bWorkaround, ByteSink& sink,
                       Progress* progress = nullptr, bool noPicmip = false);

// The prefab: one brush per particle in a func_group, CR LF line ends, the
// last line without one. Throws as WriteShaderScript does; only the map
// folder and the effect name are written, so only they are checked.
void WritePrefab(const CParticleDoc& doc, ByteSink& sink, Progress* progress = nullptr);

// The file exports with progress: the document's ExportShader and
// ExportPrefab, told how far they are and stoppable (Cancelled).
void ExportShaderFile(const CParticleDoc& doc, const std::string& path, bool bWorkaround,
                      Progress* progress, bool noPicmip = false);
void ExportPrefabFile(const CParticleDoc& doc, const std::string& path, Progress* progress);

}  // namespace vexlume
