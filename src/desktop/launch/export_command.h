#pragma once

#include <ostream>

class CommandLineInfo;
class EffectDocument;
class RecentFileList;

// A command-line export as the program runs it: the effect opened as File >
// Open opens it (so it heads the recent-file list, kept in the settings
// store), its shader script or prefab written, failures on err. Touches no
// window system. Returns the export's exit status.
int RunExportCommand(const CommandLineInfo& info, EffectDocument& doc, RecentFileList& recent,
                     std::ostream& err);
