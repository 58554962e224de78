#include "core/writers/shader_list.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "faulty_file_system.h"
#include "test_support.h"

namespace {

using vexlume::AddToShaderList;
using vexlume::ShaderListUpdate;
using namespace vexlume::test;

struct ListCase {
    const char* name;
    const char* before;  // nullptr: no list
    const char* after;
    ShaderListUpdate::Outcome outcome;
};

// What the list holds after an export of scripts/smoke.shader.
TEST(ShaderList, AddsTheScriptOnceKeepingTheLineEnds) {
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

TEST(ShaderList, OnlyAFolderNamedScriptsHasIt) {
    TempDir dir;
    WriteBytes(dir / "shaderlist.txt", "base\n");
    EXPECT_EQ(AddToShaderList(dir / "smoke.shader").outcome, ShaderListUpdate::NoList);
    EXPECT_EQ(ReadBytes(dir / "shaderlist.txt"), "base\n");
}

TEST(ShaderList, AListThatCannotBeWrittenIsReportedAndKept) {
    TempDir dir;
    std::filesystem::create_directory(dir / "scripts");
    WriteBytes(dir / "scripts/shaderlist.txt", "base\n");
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
    EXPECT_EQ(update.message, "Access to " + (dir / "scripts/shaderlist.txt") + " was denied.");
    EXPECT_EQ(ReadBytes(dir / "scripts/shaderlist.txt"), "base\n");
}

}  // namespace
