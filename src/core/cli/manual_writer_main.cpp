// Writes the manual page from its template: the synopsis and the options
// come from the command line's switch table, so that the page, --help and
// the parser never tell different stories.
// Arguments: the template, the page to write.
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "core/cli/command_line_switches.h"
#include "core/io/file_exception.h"
#include "core/io/file_writer.h"
#include "core/io/full_path.h"

namespace {

bool Replace(std::string& text, const std::string& mark, const std::string& by) {
    const std::size_t at = text.find(mark);
    if (at == std::string::npos) return false;
    text.replace(at, mark.size(), by);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: manual_writer TEMPLATE OUTPUT\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string synopsis = vexlume::ManualPageSynopsis();
    std::string options = vexlume::ManualPageOptions();
    // The marks stand on lines of their own; the generated text ends in one.
    if (!synopsis.empty() && synopsis.back() == '\n') synopsis.pop_back();
    if (!options.empty() && options.back() == '\n') options.pop_back();
    if (!in || !Replace(text, "@SYNOPSIS@", synopsis) || !Replace(text, "@OPTIONS@", options)) {
        std::cerr << "manual_writer: " << argv[1] << " is not the manual page's template\n";
        return 1;
    }
    try {
        vexlume::FileWriter out(vexlume::FullPath(argv[2]),
                                vexlume::FileWriter::WriteErrors::FromSystem,
                                vexlume::FileWriter::Durability::Plain);
        out.Write(text);
        out.Commit();
    } catch (const FileException& e) {
        std::cerr << "manual_writer: " << e.GetErrorMessage() << '\n';
        return 1;
    }
    return 0;
}
