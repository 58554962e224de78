/*
 * Replaces the first %d or %0Nd pattern of a name with a frame number, zero-padded to the
 * pattern's width; FrameFileName takes the pattern's position, width and length from
 * FrameNumberPattern.
 */
#include "core/export/frame_names.h"

#include <cctype>

namespace vexlume {

std::size_t FrameNumberPattern(const std::string& name, int& width, std::size_t& length) {
    for (std::size_t at = name.find('%'); at != std::string::npos; at = name.find('%', at + 1)) {
        std::size_t k = at + 1;
        int w = 0;
        while (k < name.size() && std::isdigit(static_cast<unsigned char>(name[k])) && w < 100)
            w = w * 10 + (name[k++] - '0');
        if (k < name.size() && name[k] == 'd') {
            width = w;
            length = k + 1 - at;
            return at;
        }
    }
    return std::string::npos;
}

std::string FrameFileName(const std::string& name, int number) {
    int width = 0;
    std::size_t length = 0;
    const std::size_t at = FrameNumberPattern(name, width, length);
    if (at == std::string::npos) return name;
    std::string digits = std::to_string(number);
    // For "f%04d.png" and 7: width 4, length 4, "7" becomes "0007", giving "f0007.png"; a number
    // longer than the width is never cut.
    if (static_cast<int>(digits.size()) < width)
        digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
    return name.substr(0, at) + digits + name.substr(at + length);
}

}  // namespace vexlume
