/*
 * Runs the command-line check. It opens the effect, starts a Qt core application without a window
 * so the editor's settings can be read, gathers facts about the effect's texture from the game
 * folders, and prints each finding on its own line. The loss on opening comes before the effect's
 * own findings. The exit code is 0, kCheckFoundError when any finding is an error, or kOpenFailed
 * when the effect cannot be opened.
 */
#include "desktop/gamecheck/check_command.h"

#include <QCoreApplication>
#include <QFile>

#include "core/cli/effect_command_line_info.h"
#include "core/export/batch_export.h"
#include "core/gamemath/texture_levels.h"
#include "core/model/particle_doc.h"
#include "core/preview/camera.h"
#include "desktop/app/render_command.h"
#include "desktop/platform/settings.h"
#include "desktop/preview/game_textures.h"

vexlume::TextureFacts TextureFactsOf(const std::vector<std::string>& gameFolders,
                                     const std::string& texture) {
    vexlume::TextureFacts facts;
    const TextureLookup lookup = LookUpTexture(gameFolders, QString::fromStdString(texture));
    const std::string problem = lookup.problem.toStdString();
    if (!lookup.found) {
        // A texture the game refuses counts as found, so the check reports the refusal rather than
        // a missing file; for an absent texture, found and refused are both false.
        facts.found = lookup.refusedByGame;
        facts.refused = lookup.refusedByGame;
        // A file the game refuses is named at the head of the lookup's
        // reason (the name read may be another extension of the path); a
        // path it refuses is not.
        if (!lookup.refusedByGame)
            facts.problem = "Missing texture " + texture + ": " + problem;
        else if (problem.rfind(lookup.name.toStdString() + ":", 0) == 0 && !lookup.name.isEmpty())
            facts.problem = "Texture refused: " + problem;
        else
            facts.problem = "Texture " + texture + " refused: " + problem;
        return facts;
    }
    facts.found = true;
    facts.width = lookup.width;
    facts.height = lookup.height;
    int w = 0;
    int h = 0;
    std::string tooLarge;
    if (!vexlume::EngineTextureSize(lookup.width, lookup.height, {}, w, h, tooLarge)) {
        facts.refused = true;
        facts.problem = "Texture refused: " + lookup.name.toStdString() + ": " + tooLarge +
                        " (the game stops loading the map here)";
        return facts;
    }
    if (lookup.pixels) {
        const std::vector<std::uint8_t>& rgba = lookup.pixels->pixels;
        // Steps through the alpha byte of each four-byte RGBA pixel, starting at index 3; the
        // first alpha below 255 sets the flag and stops the scan.
        for (std::size_t i = 3; i < rgba.size(); i += 4) {
            if (rgba[i] != 255) {
                facts.anyTranslucentPixel = true;
                break;
            }
        }
    }
    return facts;
}

vexlume::CheckSettings CheckSettingsFromPreferences() {
    vexlume::CheckSettings settings;
    settings.particleBudget = Settings::ParticleBudget();
    return settings;
}

int RunCheck(const CEffectCommandLineInfo& info, CParticleDoc& doc, std::ostream& out,
             std::ostream& err) {
    // The effect is opened before the application is created, so an effect that cannot be opened
    // exits with kOpenFailed before any setting is read.
    if (!OpenEffectOfCommand(info.m_strFileName, doc, err)) return kOpenFailed;

    // The settings are the editor's; no window system is touched.
    int argc = 1;
    char name[] = "vexlume";
    char* argv[] = {name, nullptr};
    // The application and its names are set up before the game folders and the preferences are
    // read below.
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName("Vexlume");
    QCoreApplication::setOrganizationName("Tandrel");
    const std::vector<std::string> folders = CommandGameFolders(info);
    CCamera camera;
    std::vector<vexlume::Finding> findings;
    // The file is checked: what it lost on opening is an error of its own.
    if (auto loss = vexlume::LossOnOpening(doc)) findings.push_back(*loss);
    for (vexlume::Finding& finding :
         vexlume::CheckEffect(doc, camera, TextureFactsOf(folders, doc.m_strTexture),
                              CheckSettingsFromPreferences()))
        findings.push_back(std::move(finding));
    for (const vexlume::Finding& finding : findings) out << vexlume::FindingLine(finding) << '\n';
    out.flush();
    // Every finding is printed even when one is an error, and the output is flushed before the
    // exit code is returned.
    return vexlume::HasError(findings) ? kCheckFoundError : 0;
}
