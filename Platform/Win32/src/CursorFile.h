// Cursor images of the window layer: the decoder of ".cur" files (a DIB with its AND mask, or a PNG) and of
// ".ani" files (their first frame), and the table of loaded cursors behind HCURSOR handles.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "windef.h"

namespace detail
{

struct CursorImage
{
    int m_iWidth = 0;
    int m_iHeight = 0;
    POINT m_kHotSpot = {0, 0};
    std::vector<uint32_t> m_kPixels; // 0xAARRGGBB, top row first
};

// Largest side of a cursor image.
constexpr int MAX_CURSOR_SIDE = 256;

// Decodes a ".cur" or ".ani" file image (the first image of a cursor file, the first frame of an animation).
bool DecodeCursorFile(const uint8_t* data, size_t size, CursorImage& image);

// The table of cursors: stock cursors (LoadCursorA) are kept for the process, loaded ones until DestroyCursor.
HCURSOR InsertCursor(std::shared_ptr<const CursorImage> image, bool stock);
std::shared_ptr<const CursorImage> LookupCursor(HCURSOR cursor);
// The cursor SetCursor chose last (may be null or destroyed since).
HCURSOR CurrentCursor();
// LoadImageA's IMAGE_CURSOR with LR_LOADFROMFILE.
HCURSOR LoadCursorFile(LPCSTR name);

} // namespace detail
