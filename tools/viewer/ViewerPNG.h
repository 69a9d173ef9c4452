// The tools' PNG writer: 8-bit RGBA rows to a PNG file through libpng. Used by imgconv for decoded images and by
// the offscreen viewers for their captures. Any thread; nothing is shared. False when the file cannot be written.
#pragma once

#include <cstdint>

// Writes uiWidth x uiHeight RGBA pixels (4 bytes each, rows uiRowBytes apart) to the file.
bool WriteRGBAPNG(const char* pcPath, std::uint32_t uiWidth, std::uint32_t uiHeight, const std::uint8_t* pucPixels,
                  std::size_t uiRowBytes);
