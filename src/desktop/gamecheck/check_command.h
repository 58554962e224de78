#pragma once

#include <QString>
#include <ostream>
#include <string>
#include <vector>

#include "core/gamecheck/game_check.h"

class CEffectCommandLineInfo;
class CParticleDoc;

// The effect's texture as the Game View finds it in the game folders,
// told as the check needs it.
vexlume::TextureFacts TextureFactsOf(const std::vector<std::string>& gameFolders,
                                     const std::string& texture);

// The check's settings from the Preferences.
vexlume::CheckSettings CheckSettingsFromPreferences();

// vexlume EFFECT.vxl -check [-gamedir DIR]: opens the effect as an export
// does and prints the findings to `out`, one a line, at the preview's
// starting camera. Needs no window system. Exits 0 when no finding is an
// error, 3 when one is, 1 when the effect cannot be opened.
inline constexpr int kCheckFoundError = 3;
int RunCheck(const CEffectCommandLineInfo& info, CParticleDoc& doc, std::ostream& out,
             std::ostream& err);
