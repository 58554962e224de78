// Writes the ready effects of the template table as effect files, one per
// template, into a folder: the installed templates are made from the
// table at every build, never kept as bytes of their own.
// Arguments: the folder to write into.
#include <fstream>
#include <iostream>
#include <string>

#include "core/effectfile/effect_file.h"
#include "core/templates/effect_templates.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: template_writer FOLDER\n";
        return 2;
    }
    const std::string folder = argv[1];
    for (const vexlume::EffectTemplate& t : vexlume::EffectTemplates()) {
        const std::string path = folder + "/" + t.file;
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << vexlume::EffectFileBytes(t.effect);
        out.close();  // a failure to write the last bytes shows only here
        if (!out) {
            std::cerr << "template_writer: cannot write " << path << '\n';
            return 1;
        }
    }
    return 0;
}
