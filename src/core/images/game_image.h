#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "core/images/rgba_image.h"

// A game file's picture read by the engine's loader for its kind: "tga",
// "jpg", "png", "pcx" or "bmp" (the name's extension in lower case).
// `atLeast` above 0 asks for a small picture of it, not the engine's: a JPEG
// picture may then come smaller, each side at least that many pixels (see
// DecodeJpeg); other kinds come whole.
namespace vexlume {

Decoded DecodeGameImage(const std::string& kind, std::span<const std::uint8_t> bytes,
                        RgbaImage& image, std::string& problem, int atLeast = 0);
// The picture's size and whether any pixel is translucent, as the same
// loader would find them, without keeping the picture (a header, or a pass
// over the pixels a row or a packet at a time).
Decoded GameImageFacts(const std::string& kind, std::span<const std::uint8_t> bytes,
                       ImageFacts& facts, std::string& problem);
// The picture read as DecodeGameImage reads it, its rows handed on as they
// are made (a Targa, JPEG or PNG picture is never held whole; others are
// made whole first).
Decoded ReadGameImageRows(const std::string& kind, std::span<const std::uint8_t> bytes,
                          PictureRows& rows, std::string& problem);
// The size the picture's header gives, read from the header alone; false
// when it gives none (decoding the picture then tells what it is). A PCX
// picture, never larger than 1023 pixels a side, gives none here.
bool GameImageSize(const std::string& kind, std::span<const std::uint8_t> bytes, int& width,
                   int& height);

}  // namespace vexlume
