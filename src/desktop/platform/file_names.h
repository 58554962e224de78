#pragma once

#include <QString>
#include <string>

#include "core/model/effect.h"

// The file system's names, which are bytes, as the toolkit's text and back:
// a name that is not UTF-8 (Latin-1, as the game's files may have) comes
// back as it was.
QString FromPath(const std::string& path);
std::string ToPath(const QString& path);

// The file name a save or export dialog suggests for the effect: its
// (first layer's) effect name with the extension, such as "smoke.vxl";
// empty when the effect has no name.
QString SuggestedFileName(const vexlume::Effect& effect, const QString& extension);
