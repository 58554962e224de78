/*
 * Checks AddToShaderList, which puts an exported script's name into the shaderlist.txt of its
 * scripts folder, and CheckShaderListName, which says beforehand whether the script's file name
 * may go there. Each case builds its own TempDir, may write a list, and calls the functions with
 * the script's path; the script itself is never created. The outcome and the list's bytes are then
 * compared, and the last test passes a FileSystem whose opens all fail.
 */
#include "core/writers/shader_list.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "faulty_file_system.h"
#include "test_support.h"

namespace {

using vexlume::AddToShaderList;
using vexlume::ShaderListUpdate;
using namespace vexlume::test;

// A before of nullptr means no list file is written, and an after of nullptr means the list must
// still not exist afterwards.
struct ListCase {
    const char* name;
    const char* before;  // nullptr: no list
    const char* after;
    ShaderListUpdate::Outcome outcome;
};

// What the list holds after an export of scripts/smoke.shader.
TEST(ShaderList, AddsTheScriptOnceKeepingTheLineEnds) {
    // The name is appended with CRLF after a CRLF list and LF otherwise. "base", which has no
    // final line end, gets an LF before the name. Blanks around a listed name still match, while
    // "smokey" does not count as "smoke".
    const ListCase cases[] = {
        {"absent", "base\nsfx\n", "base\nsfx\nsmoke\n", ShaderListUpdate::Added},
        {"crlf", "base\r\nsfx\r\n", "base\r\nsfx\r\nsmoke\r\n", ShaderListUpdate::Added},
        {"no final line end", "base", "base\nsmoke\n", ShaderListUpdate::Added},
        {"empty", "", "smoke\n", ShaderListUpdate::Added},
        {"listed", "base\nsmoke\n", "base\nsmoke\n", ShaderListUpdate::AlreadyListed},
        {"listed with blanks", "  smoke \r\n", "  smoke \r\n", ShaderListUpdate::AlreadyListed},
        {"a longer name", "smokey\n", "smokey\nsmoke\n", ShaderListUpdate::Added},
        {"no list", nullptr, nullptr, ShaderListUpdate::NoList},
    };
    for (const ListCase& c : cases) {
        TempDir dir;
        std::filesystem::create_directory(dir / "scripts");
        if (c.before) WriteBytes(dir / "scripts/shaderlist.txt", c.before);
        const ShaderListUpdate update = AddToShaderList(dir / "scripts/smoke.shader");
        EXPECT_EQ(update.outcome, c.outcome) << c.name;
        if (c.after)
            EXPECT_EQ(ReadBytes(dir / "scripts/shaderlist.txt"), c.after) << c.name;
        else
            EXPECT_FALSE(std::filesystem::exists(dir / "scripts/shaderlist.txt")) << c.name;
    }
}

// The compiler reads scripts/NAME.shader for every NAME of the list: a
// script of another name is refused, and the name added is NAME alone.
TEST(ShaderList, OnlyAScriptNamedNameDotShaderGoesIn) {
    // Only a file ending exactly in lowercase ".shader", with something before it, is accepted.
    // The name added keeps any inner dots, so fx.v2.shader adds fx.v2.
    const struct {
        const char* file;
        const char* added;  // nullptr: refused
    } cases[] = {
        {"fx.shader", "fx"},   {"fx.v2.shader", "fx.v2"}, {"Fx.SHADER", nullptr},
        {"fx.txt", nullptr},   {".shader", nullptr},      {"fx.shader.bak", nullptr},
        {"fxshader", nullptr},
    };
    for (const auto& c : cases) {
        TempDir dir;
        std::filesystem::create_directory(dir / "scripts");
        WriteBytes(dir / "scripts/shaderlist.txt", "base\n");
        const std::string script = dir / (std::string("scripts/") + c.file);
        const auto problem = vexlume::CheckShaderListName(script);
        // Both calls get the same path, so the check and the update must agree in every case.
        const ShaderListUpdate update = AddToShaderList(script);
        if (c.added != nullptr) {
            EXPECT_EQ(problem, std::nullopt) << c.file;
            EXPECT_EQ(update.outcome, ShaderListUpdate::Added) << c.file;
            EXPECT_EQ(ReadBytes(dir / "scripts/shaderlist.txt"),
                      std::string("base\n") + c.added + "\n");
        } else {
            EXPECT_EQ(problem, "The script \"" + std::string(c.file) +
                                   "\" cannot go into the shader list: the map compiler reads "
                                   "each name in the list as scripts/NAME.shader, so the script "
                                   "must be named NAME.shader.")
                << c.file;
            EXPECT_EQ(update.outcome, ShaderListUpdate::Failed) << c.file;
            // A refused script leaves the list byte for byte as it was.
            EXPECT_EQ(ReadBytes(dir / "scripts/shaderlist.txt"), "base\n") << c.file;
        }
    }
}

TEST(ShaderList, OnlyAFolderNamedScriptsHasIt) {
    TempDir dir;
    WriteBytes(dir / "shaderlist.txt", "base\n");
    // A list beside the script in a folder not named scripts is ignored and left untouched.
    EXPECT_EQ(AddToShaderList(dir / "smoke.shader").outcome, ShaderListUpdate::NoList);
    EXPECT_EQ(ReadBytes(dir / "shaderlist.txt"), "base\n");
}

TEST(ShaderList, AListThatCannotBeWrittenIsReportedAndKept) {
    TempDir dir;
    std::filesystem::create_directory(dir / "scripts");
    WriteBytes(dir / "scripts/shaderlist.txt", "base\n");
    // Both MakeTemporary and Open fail with EACCES; the outcome and message below must report
    // this, and the list on disk must stay as written.
    struct OpenRefused final : vexlume::FileSystem {
        int MakeTemporary(std::string&) override {
            errno = EACCES;
            return -1;
        }
        int Open(const char*, int) override {
            errno = EACCES;
            return -1;
        }
    } refusing;
    const ShaderListUpdate update = AddToShaderList(dir / "scripts/smoke.shader", refusing);
    EXPECT_EQ(update.outcome, ShaderListUpdate::Failed);
    // The message names the list's path, not the script's.
    EXPECT_EQ(update.message, "Access to " + (dir / "scripts/shaderlist.txt") + " was denied.");
    EXPECT_EQ(ReadBytes(dir / "scripts/shaderlist.txt"), "base\n");
}

}  // namespace
