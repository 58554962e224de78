#include "desktop/launch/check_command.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <map>

#include "core/cli/effect_command_line_info.h"
#include "core/document/particle_doc.h"
#include "core/export/batch_export.h"
#include "core/flipbook/flipbook.h"
#include "core/gamecheck/texture_facts.h"
#include "core/gamefs/search_places.h"
#include "core/preview/camera.h"
#include "core/text/printable_text.h"
#include "desktop/settings/settings.h"

vexlume::CheckSettings CheckSettingsFromPreferences() {
    vexlume::CheckSettings settings;
    settings.particleBudget = Settings::ParticleBudget();
    return settings;
}

std::vector<std::string> CommandGameFolders(const CommandLineInfo& info) {
    if (info.gameDir.empty()) return Settings::GameFoldersToSearch();
    // The folder by its bytes, as the system names it: a name that is not
    // UTF-8 (Latin-1, from an older system) is searched as it is.
    return vexlume::GameFoldersToSearch(info.gameDir,
                                        QFile::encodeName(QDir::homePath()).toStdString());
}

std::unique_ptr<QCoreApplication> SettingsApplication() {
    // The toolkit keeps the count and the words it is given for as long as
    // the application lives.
    static int argc = 1;
    static char name[] = "vexlume";
    static char* argv[] = {name, nullptr};
    auto application = std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication::setApplicationName("Vexlume");
    QCoreApplication::setOrganizationName("Tandrel");
    return application;
}

int RunCheck(const CommandLineInfo& info, EffectDocument& doc, std::ostream& out,
             std::ostream& err) {
    std::string note;
    if (!OpenEffectOfCommand(info.fileName, doc, err, &note)) return OpenFailed;

    // The settings are the editor's.
    const std::unique_ptr<QCoreApplication> application = SettingsApplication();
    const std::vector<std::string> folders = CommandGameFolders(info);
    OrbitCamera camera;
    // Each texture read once, however many layers draw it.
    std::map<std::string, vexlume::TextureFacts> read;
    std::vector<vexlume::TextureFacts> textures;
    for (std::size_t i = 0; i < doc.LayerCount(); ++i) {
        // A flipbook's first frame stands for its texture.
        const std::string texture = vexlume::FirstFrame(doc.Params(i));
        auto found = read.find(texture);
        if (found == read.end())
            found = read.emplace(texture, vexlume::TextureFactsOf(folders, texture)).first;
        textures.push_back(found->second);
    }
    std::vector<vexlume::TextureFacts> editorImages;
    for (std::size_t i = 0; i < doc.LayerCount(); ++i)
        editorImages.push_back(vexlume::EditorImageFactsOf(folders, doc.Params(i).editorImage));
    std::vector<vexlume::Finding> findings;
    // The file is checked: what it lost on opening is an error of its own.
    if (auto loss = vexlume::LossOnOpening(note)) findings.push_back(*loss);
    for (vexlume::Finding& finding : vexlume::CheckEffect(
             doc.GetEffect(), camera, textures, CheckSettingsFromPreferences(), editorImages))
        findings.push_back(std::move(finding));
    // Names and paths from the file, shown without their control characters.
    for (const vexlume::Finding& finding : findings)
        out << vexlume::Printable(vexlume::FindingLine(finding)) << '\n';
    out.flush();
    return vexlume::HasError(findings) ? kCheckFoundError : 0;
}
