/*
 * Paints the check box from a bitmap resource that is loaded for each draw and freed afterwards,
 * so a new state or bitmap number shows at the next repaint.
 */
#include "CImageButton.h"

void CImageButton::DrawItem(LPDRAWITEMSTRUCT pkDrawItem)
{
    RECT kItem = pkDrawItem->rcItem;
    ::DrawFrameControl(pkDrawItem->hDC, &kItem, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_MONO);
    const UINT nBitmap = m_iChecked != 0 ? m_nCheckedBitmap : m_nUncheckedBitmap;
    HBITMAP hBitmap =
        static_cast<HBITMAP>(::LoadImageA(nullptr, MAKEINTRESOURCEA(nBitmap), IMAGE_BITMAP, 0, 0, LR_LOADMAP3DCOLORS));
    if (hBitmap == nullptr)
        return;
    BITMAP kInfo = {};
    ::GetObjectA(hBitmap, sizeof(kInfo), &kInfo);
    HDC hMem = ::CreateCompatibleDC(pkDrawItem->hDC);
    // The old object is kept and put back later, because a bitmap still selected into a device
    // context cannot be deleted.
    HGDIOBJ hOld = ::SelectObject(hMem, hBitmap);
    ::BitBlt(pkDrawItem->hDC, 0, 0, kInfo.bmWidth, kInfo.bmHeight, hMem, 0, 0, SRCCOPY);
    ::SelectObject(hMem, hOld);
    ::DeleteDC(hMem);
    ::DeleteObject(hBitmap);
}
