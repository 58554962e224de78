/*
 * Checks that ReadTimeZoneOnce, given a zone file's path, sets TZ to a colon followed by that path
 * when TZ is unset and the file exists, and otherwise leaves TZ as it was. The fixture saves the
 * process's TZ in SetUp and restores it in TearDown, so each case may set or unset TZ freely
 * without touching later cases.
 */
#include "core/machine/time_zone.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <ctime>
#include <optional>
#include <string>

#include "test_support.h"

namespace {

using vexlume::test::TempDir;
using vexlume::test::WriteBytes;

// The test process's own TZ, put back after each case.
class TimeZoneTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* tz = ::getenv("TZ")) m_saved = tz;
    }
    // Calling tzset after the restore makes the C library read TZ again, so later cases do not see
    // a zone that a case left cached.
    void TearDown() override {
        if (m_saved)
            ::setenv("TZ", m_saved->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    // TZ is returned as an optional so that unset and empty compare as different: an empty TZ
    // gives an empty string, and only an unset TZ gives nullopt.
    static std::optional<std::string> Tz() {
        const char* tz = ::getenv("TZ");
        return tz != nullptr ? std::optional<std::string>(tz) : std::nullopt;
    }

private:
    std::optional<std::string> m_saved;
};

TEST_F(TimeZoneTest, WithoutTzTheSystemsZoneFileIsNamed) {
    TempDir dir;
    const std::string zone = dir / "localtime";
    // An empty file is enough here; the case only checks that the file's path is named.
    WriteBytes(zone, "");
    ::unsetenv("TZ");
    vexlume::ReadTimeZoneOnce(zone.c_str());
    EXPECT_EQ(Tz(), ":" + zone);
}

// The zone stays the system's: a summer and a winter local time convert as
// they did without TZ.
TEST_F(TimeZoneTest, LocalTimesConvertAsBefore) {
    if (::access("/etc/localtime", R_OK) != 0) GTEST_SKIP() << "no /etc/localtime here";
    auto convert = [](int month) {
        std::tm t{};
        t.tm_year = 124;
        t.tm_mon = month;
        t.tm_mday = 15;
        t.tm_hour = 12;
        // A tm_isdst of -1 lets mktime work out whether daylight saving applies, so month 6 and
        // month 0 land on both sides of any seasonal offset.
        t.tm_isdst = -1;
        return std::mktime(&t);
    };
    ::unsetenv("TZ");
    ::tzset();
    // Both reference times are taken before ReadTimeZoneOnce runs, while TZ is unset, so the later
    // conversions are compared with the library's own default reading.
    const std::time_t summer = convert(6);
    const std::time_t winter = convert(0);
    vexlume::ReadTimeZoneOnce();
    ASSERT_EQ(Tz(), ":/etc/localtime");
    ::tzset();
    EXPECT_EQ(convert(6), summer);
    EXPECT_EQ(convert(0), winter);
}

TEST_F(TimeZoneTest, ATzOfTheUsersOwnOrNoZoneFileLeavesTheEnvironment) {
    struct Row {
        const char* name;
        std::optional<std::string> tz;  // before; nullopt: unset
        bool fileExists;
    };
    const Row rows[] = {
        {"a zone of the user's", "Europe/Berlin", true},
        {"an empty TZ (UTC to the C library)", "", true},
        {"no zone file", std::nullopt, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempDir dir;
        const std::string zone = dir / "localtime";
        if (row.fileExists) WriteBytes(zone, "");
        if (row.tz)
            ::setenv("TZ", row.tz->c_str(), 1);
        else
            ::unsetenv("TZ");
        vexlume::ReadTimeZoneOnce(zone.c_str());
        // In every row TZ ends as it began, and an empty TZ stays empty rather than being replaced
        // by the file's path.
        EXPECT_EQ(Tz(), row.tz);
    }
}

}  // namespace
