#pragma once

#include <QString>
#include <optional>

#include "core/model/effect.h"

// A layer on the system's clipboard, so that it can be pasted into another
// effect, also in another running editor: the bytes of an effect file that
// holds that one layer (its parameters, name, shown state and kept
// arrangement), under a type of its own.
inline constexpr const char* kLayerMimeType = "application/x-vexlume-layer";

void CopyLayerToClipboard(const vexlume::Layer& layer);

// The layer on the clipboard, without particles; nothing when the
// clipboard holds none (`problem` then says why, when it holds a damaged
// one).
std::optional<vexlume::Layer> LayerOnClipboard(QString* problem = nullptr);
