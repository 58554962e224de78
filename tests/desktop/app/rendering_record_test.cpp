// The record of a rendering check that passed, and whether a later start's
// set-up is still the one it holds for.
#include "desktop/app/rendering_record.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "test_support.h"

namespace {

using vexlume::test::TempDir;
using vexlume::test::WriteBytes;

// An environment as `environ` holds it.
struct Environment {
    explicit Environment(std::vector<std::string> entries) : strings(std::move(entries)) {
        for (const std::string& s : strings) pointers.push_back(s.c_str());
        pointers.push_back(nullptr);
    }
    const char* const* Get() const { return pointers.data(); }
    std::vector<std::string> strings;
    std::vector<const char*> pointers;
};

// A record made on one set-up holds for it and for nothing else: another
// server, a library rewritten or replaced or gone, a variable that steers
// OpenGL set, changed or unset. Variables that steer nothing do not count.
TEST(RenderingRecord, HoldsForTheSetUpItWasMadeOnAlone) {
    struct Case {
        const char* name;
        std::function<void(const std::string& folder)> change;  // the files
        std::string server;
        std::vector<std::string> environment;
        bool holds;
    };
    const std::vector<std::string> usual = {"HOME=/home/a", "LIBGL_ALWAYS_SOFTWARE=1"};
    const Case cases[] = {
        {"the same set-up", [](const std::string&) {}, "server A", usual, true},
        {"another program's variable changed",
         [](const std::string&) {},
         "server A",
         {"HOME=/home/b", "LIBGL_ALWAYS_SOFTWARE=1", "EDITOR=vi"},
         true},
        {"another server", [](const std::string&) {}, "server B", usual, false},
        {"the driver rewritten",
         [](const std::string& folder) { WriteBytes(folder + "/swrast_dri.so", "driver 1.1"); },
         "server A", usual, false},
        {"the driver replaced by a file of the same bytes",
         [](const std::string& folder) {
             WriteBytes(folder + "/new", "driver 1");
             std::filesystem::rename(folder + "/new", folder + "/swrast_dri.so");
         },
         "server A", usual, false},
        {"the dispatch library gone",
         [](const std::string& folder) { std::filesystem::remove(folder + "/libGLX.so.0"); },
         "server A", usual, false},
        {"a driver variable set",
         [](const std::string&) {},
         "server A",
         {"HOME=/home/a", "LIBGL_ALWAYS_SOFTWARE=1", "MESA_LOADER_DRIVER_OVERRIDE=zink"},
         false},
        {"a driver variable changed",
         [](const std::string&) {},
         "server A",
         {"HOME=/home/a", "LIBGL_ALWAYS_SOFTWARE=0"},
         false},
        {"a driver variable unset", [](const std::string&) {}, "server A", {"HOME=/home/a"}, false},
        {"the libraries looked for elsewhere",
         [](const std::string&) {},
         "server A",
         {"HOME=/home/a", "LIBGL_ALWAYS_SOFTWARE=1", "LD_LIBRARY_PATH=/opt/gl"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string folder = dir.path().string();
        WriteBytes(folder + "/swrast_dri.so", "driver 1");
        WriteBytes(folder + "/libGLX.so.0", "dispatch");
        const std::string record =
            rendering_record::Make("server A", {folder + "/swrast_dri.so", folder + "/libGLX.so.0"},
                                   Environment(usual).Get());
        c.change(folder);
        EXPECT_EQ(rendering_record::Holds(record, c.server, Environment(c.environment).Get()),
                  c.holds);
    }
}

// No record, or one damaged, holds for nothing.
TEST(RenderingRecord, AnEmptyOrDamagedRecordHoldsForNothing) {
    const Environment none({});
    const std::string record = rendering_record::Make("server A", {}, none.Get());
    EXPECT_TRUE(rendering_record::Holds(record, "server A", none.Get()));
    for (const std::string& damaged :
         {std::string(), record.substr(0, record.size() / 2), std::string("file \n") + record,
          std::string("server A\n"), record + "file /nowhere\n"}) {
        SCOPED_TRACE(damaged);
        EXPECT_FALSE(rendering_record::Holds(damaged, "server A", none.Get()));
    }
}

}  // namespace
