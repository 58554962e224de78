#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

class CommandLineInfo;
class EffectDocument;
class QImage;
struct PreviewSettings;

// vexlume EFFECT.vxl -render OUT.png: opens the effect as a command-line
// export does and draws one frame of the preview at the given clock time,
// size and camera into a PNG picture, through an OpenGL context of its own
// and without any window. Exit statuses as for an export, and 1 when no
// display can be opened.
int RunRender(const CommandLineInfo& info, const char* programName, EffectDocument& doc,
              std::ostream& err);

// Why -render cannot write its one PNG picture under this name (one that
// asks for another format, x.jpg), or nothing.
std::optional<std::string> PictureNameProblem(const std::string& path);

// One frame of the preview of `doc` as the window draws it, into an
// offscreen picture of the given size; needs a QGuiApplication. Returns a
// null image, with the reason in `problem`, when no context can be made;
// `textureProblem` is what the picture could not show, as the status bar
// says it (empty when it shows everything).
QImage RenderPreview(const EffectDocument& doc, const CommandLineInfo& info,
                     const std::vector<std::string>& gameFolders, std::string& problem,
                     std::string& textureProblem);

// The picture's settings the command line asks for; with -frame, the
// camera framing the document's effect.
PreviewSettings RenderSettings(const CommandLineInfo& info, const EffectDocument& doc,
                               const std::vector<std::string>& gameFolders);
