#include "core/export/batch_export.h"

#include <signal.h>
#include <unistd.h>

#include <new>

#include "core/export/effect_command_line_info.h"
#include "core/writers/export_checks.h"
#include "core/writers/export_writers.h"
#include "core/engine/game_names.h"
#include "core/writers/shader_list.h"
#include "core/document/particle_doc.h"
#include "core/platform/descriptor_sink.h"
#include "core/platform/file_exception.h"
#include "core/platform/interrupt_cleanup.h"

bool OpenEffectOfCommand(const CEffectCommandLineInfo& info, CParticleDoc& doc, std::ostream& err) {
    if (info.m_strFileName.empty()) {
        err << "vexlume: No effect file was named on the command line.\n";
        return false;
    }
    CDocument::Result opened = doc.OpenDocumentFile(info.m_strFileName);
    if (!opened.ok) {
        err << "vexlume: " << opened.message << '\n';
        return false;
    }
    const std::string note = doc.TakeOpenNote();
    if (!note.empty()) err << "vexlume: " << note << '\n';
    return true;
}

int RunBatchExport(const CEffectCommandLineInfo& info, CParticleDoc& doc, std::ostream& err,
                   const std::function<void(const std::string&)>& onOpened) {
    vexlume::InstallInterruptCleanup();
    // A prefab needs the particles' number alone: they are not drawn.
    const bool shader = info.m_nShellCommand == CEffectCommandLineInfo::ShellExportShader;
    doc.m_bCountOnly = !shader;
    if (!OpenEffectOfCommand(info, doc, err)) return kOpenFailed;
    if (onOpened) onOpened(doc.GetPathName());

    const std::string& output = info.m_nShellCommand == CEffectCommandLineInfo::ShellExportShader
                                    ? info.m_strShaderFile
                                    : info.m_strPrefabFile;
    if (output.empty()) {
        err << "vexlume: File writing failed. No output file was named after the export switch.\n";
        return kExportFailed;
    }
    // A name the map compiler could not read from the list is refused
    // before anything is written.
    if (shader && info.m_bShaderList && output != kStandardOutputPath) {
        if (auto problem = vexlume::CheckShaderListName(output)) {
            err << "vexlume: " << *problem << '\n';
            return kExportFailed;
        }
    }
    try {
        if (output == kStandardOutputPath) {
            // For a pipe into another tool: the same bytes as the file. A
            // reader that goes away is a failed write, not a silent death.
            ::signal(SIGPIPE, SIG_IGN);
            vexlume::DescriptorSink out(STDOUT_FILENO, "standard output");
            if (shader)
                vexlume::WriteShaderScript(doc.GetEffect(), info.m_bWorkaround, out, nullptr,
                                           info.m_bNoPicmip);
            else
                vexlume::WritePrefab(doc.GetEffect(), out, nullptr, doc.m_bCountOnly);
            if (shader && info.m_bShaderList)
                err << "vexlume: -shaderlist: no shader list was extended: the script went to "
                       "standard output.\n";
        } else if (shader) {
            // -nopicmip adds to what the effect keeps; it never turns it off.
            vexlume::ExportShader(doc.GetEffect(), output, info.m_bWorkaround,
                                  doc.FileSystemInUse(), nullptr, info.m_bNoPicmip);
            if (info.m_bShaderList) {
                // The export stands; a list that cannot be updated, or is
                // not there, is said.
                const vexlume::ShaderListUpdate list = vexlume::AddToShaderList(output);
                if (list.outcome == vexlume::ShaderListUpdate::Failed)
                    err << "vexlume: The shader list " << list.listPath << " could not be updated. "
                        << list.message << '\n';
                if (list.outcome == vexlume::ShaderListUpdate::NoList)
                    err << "vexlume: -shaderlist: no shader list was extended: " << list.message
                        << ".\n";
            }
        } else {
            vexlume::ExportPrefab(doc.GetEffect(), output, doc.FileSystemInUse(), nullptr,
                                  doc.m_bCountOnly);
        }
    } catch (const vexlume::UnreadableNameError& e) {
        err << "vexlume: " << e.Message() << '\n';
        return kExportFailed;
    } catch (const CFileException& e) {
        err << "vexlume: File writing failed. " << e.GetErrorMessage() << '\n';
        return kExportFailed;
    } catch (const std::bad_alloc&) {
        err << "vexlume: File writing failed. Out of memory.\n";
        return kExportFailed;
    }
    return kExportWritten;
}
