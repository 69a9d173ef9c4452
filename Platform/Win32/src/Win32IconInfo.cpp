// GetIconInfo over the cursor table.
#include "CursorFile.h"
#include "windows.h"
#include "winuser_icon.h"

// Looks up a cursor image by its handle and reports its hot spot together with two new bitmaps of
// the cursor's size. The structure is written only once both bitmaps exist, so a failed call
// leaves it untouched. On success the caller owns both bitmaps and must delete them.
extern "C" BOOL WINAPI GetIconInfo(HICON hIcon, PICONINFO piconinfo)
{
    if (piconinfo == nullptr)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const std::shared_ptr<const detail::CursorImage> image = detail::LookupCursor(reinterpret_cast<HCURSOR>(hIcon));
    if (!image || image->m_iWidth <= 0 || image->m_iHeight <= 0)
    {
        SetLastError(ERROR_INVALID_CURSOR_HANDLE);
        return FALSE;
    }
    HBITMAP mask = CreateCompatibleBitmap(nullptr, image->m_iWidth, image->m_iHeight);
    HBITMAP colour = CreateCompatibleBitmap(nullptr, image->m_iWidth, image->m_iHeight);
    // Either creation can fail alone, so the one that succeeded is deleted before returning.
    if (mask == nullptr || colour == nullptr)
    {
        if (mask != nullptr)
            DeleteObject(mask);
        if (colour != nullptr)
            DeleteObject(colour);
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return FALSE;
    }
    piconinfo->fIcon = FALSE;
    piconinfo->xHotspot = static_cast<DWORD>(image->m_kHotSpot.x);
    piconinfo->yHotspot = static_cast<DWORD>(image->m_kHotSpot.y);
    piconinfo->hbmMask = mask;
    piconinfo->hbmColor = colour;
    return TRUE;
}
