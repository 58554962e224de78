// Every seed of each fuzz target, and every input that once failed one,
// still passes that target's checks: each run of the tests (the sanitizer
// build's too) repeats what the fuzzers found.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>

#include "fuzz/fuzz_properties.h"
#include "test_support.h"

namespace {

struct FuzzTarget {
    const char* name;
    bool (*holds)(std::span<const std::uint8_t>);
};

void PrintTo(const FuzzTarget& target, std::ostream* out) { *out << target.name; }

class KnownInputsTest : public ::testing::TestWithParam<FuzzTarget> {};

TEST_P(KnownInputsTest, StillHold) {
    const std::filesystem::path root =
        std::filesystem::path(VEXLUME_TEST_DATA).parent_path() / "fuzz";
    const std::filesystem::path seeds = root / "corpus" / GetParam().name;
    ASSERT_TRUE(std::filesystem::is_directory(seeds)) << seeds;
    int files = 0;
    // An input that failed goes into the folder of its target under
    // regressions/; most targets have none.
    for (const auto& folder : {seeds, root / "regressions" / GetParam().name}) {
        if (!std::filesystem::is_directory(folder)) continue;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            const std::string bytes = vexlume::test::ReadBytes(entry.path().string());
            const std::span<const std::uint8_t> data(
                reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
            EXPECT_TRUE(GetParam().holds(data)) << entry.path();
            ++files;
        }
    }
    EXPECT_GE(files, 3);
}

INSTANTIATE_TEST_SUITE_P(
    FuzzInputs, KnownInputsTest,
    ::testing::Values(FuzzTarget{"effect_reader", &vexlume::fuzz::EffectReaderHolds},
                      FuzzTarget{"command_line", &vexlume::fuzz::CommandLineHolds},
                      FuzzTarget{"tga_decoder", &vexlume::fuzz::TgaDecoderHolds}),
    [](const ::testing::TestParamInfo<FuzzTarget>& info) { return std::string(info.param.name); });

}  // namespace
