// Text from a file as a terminal is shown it: control characters escaped,
// every other character kept, whatever its encoding.
#include "core/text/printable_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
    const char* what;
    std::string text;
    std::string shown;
};

TEST(PrintableText, ControlsAreEscapedAndTheRestKept) {
    const Case cases[] = {
        {"plain", "Smoke 2", "Smoke 2"},
        {"a title set by an escape sequence", "\x1b]0;owned\x07", "\\x1B]0;owned\\x07"},
        {"a line break and a carriage return", "a\nb\rc", "a\\x0Ab\\x0Dc"},
        {"delete", std::string("x\x7f", 2), "x\\x7F"},
        {"an accented letter in UTF-8", "Fum\xc3\xa9\x65", "Fum\xc3\xa9\x65"},
        {"a no-break space in UTF-8", "a\xc2\xa0\x62", "a\xc2\xa0\x62"},
        {"a C1 control in UTF-8", "x\xc2\x9b", "x\\xC2\\x9B"},
        {"a raw C1 control", "x\x9b", "x\\x9B"},
        {"Latin-1", "caf\xe9", "caf\xe9"},
        {"a three-byte character", "\xe2\x82\xac", "\xe2\x82\xac"},
    };
    for (const Case& c : cases) EXPECT_EQ(vexlume::Printable(c.text), c.shown) << c.what;
}

}  // namespace
