/*
 * Keeps the map compiler's shader list in step with an exported script. CheckShaderListName turns
 * the script's path into the name the list would hold and tests it against how the compiler reads
 * the list. AddToShaderList first finds shaderlist.txt beside the script and refuses a link that
 * leads elsewhere. It then runs that check and reads the whole list. If the name already has a
 * line it stops; otherwise it rewrites the list with one line added.
 */
#include "core/writers/shader_list.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>

#include "core/io/file_exception.h"
#include "core/io/file_writer.h"
#include "core/io/full_path.h"

namespace vexlume {

namespace {

// Strips blanks, tabs and CRs from both ends, so the CR LF line " fx\r" compares as "fx"; a line
// holding nothing else gives an empty string.
std::string Trimmed(const std::string& line) {
    const auto first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    const auto last = line.find_last_not_of(" \t\r");
    return line.substr(first, last - first + 1);
}

constexpr std::string_view kScriptExtension = ".shader";

// The name the list holds for a script, NAME of NAME.shader; empty for a
// script the compiler cannot find by a name in the list.
std::string ScriptName(const std::filesystem::path& script) {
    // Only the file name counts, and the extension must match in exact letter case: "fx.shader"
    // gives "fx", while "fx.SHADER" and a bare ".shader" give an empty name.
    const std::string file = script.filename().string();
    if (file.size() <= kScriptExtension.size() || !file.ends_with(kScriptExtension)) return {};
    return file.substr(0, file.size() - kScriptExtension.size());
}

}  // namespace

std::optional<std::string> CheckShaderListName(const std::string& shaderPath) {
    const std::filesystem::path script(FullPath(shaderPath));
    const std::string name = ScriptName(script);
    // The compiler looks for scripts/NAME.shader, in this letter case.
    if (name.empty())
        return "The script \"" + script.filename().string() +
               "\" cannot go into the shader list: the map compiler reads each name in the list "
               "as scripts/NAME.shader, so the script must be named NAME.shader.";
    // The checks run in order and the first problem is returned. Each character is read unsigned,
    // so every byte up to the space fails, and so does DEL, while bytes from 0x80 up pass.
    bool unreadable = name.empty() || name.find("//") != std::string::npos ||
                      name.find("/*") != std::string::npos;
    for (unsigned char c : name) unreadable = unreadable || c <= ' ' || c == 0x7F || c == '"';
    if (unreadable)
        return "The script's name \"" + name +
               "\" cannot go into the shader list: the map compiler reads the list as words, "
               "so a blank, a control character, a quotation mark, \"//\" or \"/*\" in the name "
               "would make it look for other scripts.";
    if (name.find("..") != std::string::npos || name.find("::") != std::string::npos)
        return "The script's name \"" + name +
               "\" cannot go into the shader list: the game refuses paths with \"..\" or \"::\".";
    return std::nullopt;
}

// The outcome stays NoList, with a reason in message, while the folder or the list is missing.
// Every later refusal sets Failed. listPath is filled only once a list file has been found.
ShaderListUpdate AddToShaderList(const std::string& shaderPath, FileSystem& fileSystem) {
    ShaderListUpdate update;
    const std::filesystem::path script(FullPath(shaderPath));
    const std::filesystem::path folder = script.parent_path();
    if (folder.filename() != "scripts") {
        update.message = "the script is not in a folder named scripts, which holds the list";
        return update;
    }
    const std::filesystem::path list = folder / "shaderlist.txt";
    std::error_code ec;
    if (!std::filesystem::is_regular_file(list, ec)) {
        update.message = std::filesystem::exists(list, ec)
                             ? list.string() + " is not a file"
                             : "there is no shaderlist.txt in " + folder.string();
        return update;
    }
    update.listPath = list.string();
    // A list that is a link to a file elsewhere (one a downloaded pack put
    // there) is not written through: the name would land in a file the
    // user never meant to change.
    if (std::filesystem::is_symlink(list, ec)) {
        std::error_code listError;
        std::error_code folderError;
        // Both paths are resolved fully, so the link counts as inside only when its target sits in
        // the same real folder as the script.
        const std::filesystem::path target = std::filesystem::canonical(list, listError);
        const std::filesystem::path home = std::filesystem::canonical(folder, folderError);
        if (listError || folderError || target.parent_path() != home) {
            update.outcome = ShaderListUpdate::Failed;
            update.message =
                list.string() + " is a link to " +
                (listError ? std::string("a file that cannot be found") : target.string()) +
                ", outside the scripts folder: Vexlume does not write through it. "
                "Put the list itself in the scripts folder.";
            return update;
        }
    }
    if (auto problem = CheckShaderListName(shaderPath)) {
        update.outcome = ShaderListUpdate::Failed;
        update.message = *problem;
        return update;
    }
    const std::string name = ScriptName(script);

    std::ifstream in(list, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Reading to the end sets eof along with failbit, and that is accepted. A stream that failed
    // without reaching the end, such as one that never opened, is a read failure.
    if (!in.good() && !in.eof()) {
        update.outcome = ShaderListUpdate::Failed;
        update.message = list.string() + " could not be read.";
        return update;
    }
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        // Each line is compared whole after trimming, with letter case kept, so "fx" matches "
        // fx\r" but not "FX".
        if (Trimmed(text.substr(start, end - start)) == name) {
            update.outcome = ShaderListUpdate::AlreadyListed;
            return update;
        }
        start = end + 1;
    }
    // The list's own line ends, CR LF where it has them.
    const std::string eol = text.find("\r\n") != std::string::npos ? "\r\n" : "\n";
    // A last line without its line end gets one first, so "a\r\nb" becomes "a\r\nb\r\nfx\r\n".
    if (!text.empty() && text.back() != '\n') text += eol;
    text += name + eol;
    // The whole list, old lines and new, is written anew and committed; a FileException turns into
    // Failed with its message.
    try {
        FileWriter file(list.string(), FileWriter::WriteErrors::FromSystem,
                        FileWriter::Durability::Synced, fileSystem);
        file.Write(text.data(), text.size());
        file.Commit();
    } catch (const FileException& e) {
        update.outcome = ShaderListUpdate::Failed;
        update.message = e.GetErrorMessage();
        return update;
    }
    update.outcome = ShaderListUpdate::Added;
    return update;
}

}  // namespace vexlume
