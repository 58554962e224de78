#pragma once

#include <string>
#include <string_view>

namespace vexlume {

// Text from a file (a layer's name, a texture's path) as a terminal may be
// shown it: every control character, which could move the cursor, set the
// window's title or clear the screen (an escape sequence), written as
// "\xHH" instead; C1 controls too, as raw bytes or as UTF-8. The rest,
// other characters of any encoding included, stays as it is.
std::string Printable(std::string_view text);

}  // namespace vexlume
