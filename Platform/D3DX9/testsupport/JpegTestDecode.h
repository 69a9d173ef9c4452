// Decoding of the JPEG files the client's screenshots and D3DXSaveSurfaceToFileA write, for tests that check their
// pixels. A stream libjpeg cannot read is a false result (libjpeg's default error handler would end the process).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The stream decoded to 8-bit RGB rows, top first; false when it is no JPEG stream.
bool DecodeJpegBytes(const void* pvBytes, std::size_t stSize, std::uint32_t& uiWidth, std::uint32_t& uiHeight,
                     std::vector<std::uint8_t>& kRgb);

inline bool DecodeJpegBytes(const std::string& kBytes, std::uint32_t& uiWidth, std::uint32_t& uiHeight,
                            std::vector<std::uint8_t>& kRgb)
{
    return DecodeJpegBytes(kBytes.data(), kBytes.size(), uiWidth, uiHeight, kRgb);
}
