#pragma once

namespace vexlume {

// A command-line export stopped by SIGINT, SIGTERM or SIGHUP removes the
// temporary file it was writing, then ends as that signal ends a process;
// SIGXFSZ is ignored, so that a file-size limit fails the write (reported
// as a full disk) instead of killing the process. Process-wide by nature:
// signals are. The editor does not install it.
void InstallInterruptCleanup();

// The temporary file being written, for the handler; one at a time.
void RegisterTemporaryFile(const char* path);
void UnregisterTemporaryFile();

}  // namespace vexlume
