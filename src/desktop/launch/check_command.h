#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "core/gamecheck/game_check.h"

class QCoreApplication;

class CommandLineInfo;
class EffectDocument;

// The check's settings from the Preferences.
vexlume::CheckSettings CheckSettingsFromPreferences();

// The game folders a command reads: -gamedir's, or the Preferences' (or the
// usual places).
std::vector<std::string> CommandGameFolders(const CommandLineInfo& info);

// An application without a window, for a command that reads the editor's
// settings: they are the store of the editor's own name.
std::unique_ptr<QCoreApplication> SettingsApplication();

// vexlume EFFECT.vxl -check [-gamedir DIR]: opens the effect as an export
// does and prints the findings to `out`, one a line, at the preview's
// starting camera. Needs no window system and none of its libraries. Exits
// 0 when no finding is an error, 3 when one is, 1 when the effect cannot be
// opened.
inline constexpr int kCheckFoundError = 3;
int RunCheck(const CommandLineInfo& info, EffectDocument& doc, std::ostream& out,
             std::ostream& err);
