#pragma once

#include <cstddef>
#include <string>

// The names of an animation's numbered frames: a printf pattern such as %d
// or %04d in the name stands for the frame's number.
namespace vexlume {

// Where the first number pattern is in `name` (npos for none), and its width
// and length.
std::size_t FrameNumberPattern(const std::string& name, int& width, std::size_t& length);
// The name of frame `number`: the pattern replaced by the number.
std::string FrameFileName(const std::string& name, int number);

}  // namespace vexlume
