/*
 * Paints a push button or check box from bitmaps that are prepared in advance. PreSubclassWindow
 * notes the button's kind and makes it owner-drawn, the two bitmap setters fill the image slots,
 * and DrawItem paints background, border, image, title and focus mark in that order. The mouse and
 * capture handlers maintain m_bMouseOnButton and invalidate the window, so the next DrawItem picks
 * the matching image and colours. Once a setter has returned, the slots it filled hold a bitmap
 * with its mask or nothing.
 */
#include "CXButton.h"

#include <string>

CXButton::CXButton()
    : m_uiActiveBack(::GetSysColor(COLOR_BTNFACE)), m_uiActiveText(::GetSysColor(COLOR_BTNTEXT)),
      m_uiInactiveBack(::GetSysColor(COLOR_BTNFACE)), m_uiInactiveText(::GetSysColor(COLOR_BTNTEXT))
{
}

CXButton::~CXButton()
{
    FreeImages();
}

void CXButton::PreSubclassWindow()
{
    // The kind has to be read first: BS_OWNERDRAW replaces the type bits, so afterwards the style
    // no longer tells a default button or a check box.
    const UINT uiType = GetButtonStyle() & BS_TYPEMASK;
    m_bDefaultButton = uiType == BS_DEFPUSHBUTTON;
    m_bCheckBox = uiType == BS_CHECKBOX || uiType == BS_AUTOCHECKBOX;
    SetButtonStyle(BS_OWNERDRAW, FALSE);
}

void CXButton::FreeImage(Image& kImage)
{
    if (kImage.m_hBitmap != nullptr)
        ::DeleteObject(kImage.m_hBitmap);
    if (kImage.m_hMask != nullptr)
        ::DeleteObject(kImage.m_hMask);
    // Back to null handles and zero sizes, so freeing the slot again does nothing and drawing sees
    // it as empty.
    kImage = Image();
}

void CXButton::FreeImages()
{
    for (Image& kImage : m_akImages)
        FreeImage(kImage);
}

// Loads one bitmap and builds its mask pixel by pixel. On failure the handles made so far stay in
// kImage, and the calling setter frees them.
bool CXButton::LoadImageSlot(UINT nResource, COLORREF uiTransparent, Image& kImage)
{
    kImage.m_hBitmap = ::LoadBitmapA(nullptr, MAKEINTRESOURCEA(nResource));
    if (kImage.m_hBitmap == nullptr)
        return false;
    BITMAP kInfo = {};
    if (::GetObjectA(kImage.m_hBitmap, sizeof(kInfo), &kInfo) == 0)
        return false;
    kImage.m_iWidth = kInfo.bmWidth;
    kImage.m_iHeight = kInfo.bmHeight;
    kImage.m_uiTransparent = uiTransparent;
    // The mask is white where the image is transparent and black elsewhere; the image's transparent pixels turn
    // black. Drawing the mask with AND and then the image with OR leaves the transparent pixels untouched.
    kImage.m_hMask = ::CreateBitmap(kInfo.bmWidth, kInfo.bmHeight, 1, 32, nullptr);
    if (kImage.m_hMask == nullptr)
        return false;
    HDC hImageDc = ::CreateCompatibleDC(nullptr);
    HDC hMaskDc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ hOldImage = ::SelectObject(hImageDc, kImage.m_hBitmap);
    HGDIOBJ hOldMask = ::SelectObject(hMaskDc, kImage.m_hMask);
    for (int y = 0; y < kInfo.bmHeight; ++y)
        for (int x = 0; x < kInfo.bmWidth; ++x)
        {
            const bool bTransparent = ::GetPixel(hImageDc, x, y) == (uiTransparent & 0xFFFFFF);
            ::SetPixel(hMaskDc, x, y, bTransparent ? RGB(255, 255, 255) : RGB(0, 0, 0));
            if (bTransparent)
                ::SetPixel(hImageDc, x, y, RGB(0, 0, 0));
        }
    ::SelectObject(hImageDc, hOldImage);
    ::SelectObject(hMaskDc, hOldMask);
    ::DeleteDC(hImageDc);
    ::DeleteDC(hMaskDc);
    return true;
}

bool CXButton::SetBitmaps(UINT nHover, COLORREF uiHoverTransparent, UINT nNormal, COLORREF uiNormalTransparent)
{
    FreeImages();
    // Number 0 counts as loaded and leaves its slot empty. A failed hover bitmap skips the normal
    // one, and all slots are then emptied, so no half-set button remains.
    bool bLoaded = nHover == 0 || LoadImageSlot(nHover, uiHoverTransparent, m_akImages[eHoverImage]);
    if (bLoaded && nNormal != 0)
        bLoaded = LoadImageSlot(nNormal, uiNormalTransparent, m_akImages[eNormalImage]);
    if (!bLoaded)
        FreeImages();
    if (m_hWnd != nullptr)
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    return bLoaded;
}

bool CXButton::SetBitmapDisabled(UINT nDisabled, COLORREF uiTransparent)
{
    // Only the disabled slot is replaced. On failure the other images stay, and DrawImage falls
    // back to the hover slot for a disabled button.
    FreeImage(m_akImages[eDisabledImage]);
    if (!LoadImageSlot(nDisabled, uiTransparent, m_akImages[eDisabledImage]))
    {
        FreeImage(m_akImages[eDisabledImage]);
        return false;
    }
    if (m_hWnd != nullptr)
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    return true;
}

void CXButton::Enable(BOOL bEnable)
{
    m_bEnabled = bEnable != FALSE;
    EnableWindow(bEnable);
}

LRESULT CXButton::WindowProc(UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    // The second press of a double click is not a click of its own.
    if (uiMsg == WM_LBUTTONDBLCLK)
        return 0;
    return CButton::WindowProc(uiMsg, wParam, lParam);
}

void CXButton::OnEnable(BOOL bEnable)
{
    m_bEnabled = bEnable != FALSE;
    Default();
}

void CXButton::CancelHover()
{
    if (!m_bMouseOnButton)
        return;
    m_bMouseOnButton = false;
    Invalidate();
}

void CXButton::OnMouseMove(UINT nFlags, POINT kPoint)
{
    Default();
    if (!m_bFlat)
        return;
    const bool bLeftDown = (nFlags & MK_LBUTTON) != 0;
    POINT kScreen = kPoint;
    ::ClientToScreen(m_hWnd, &kScreen);
    // While it holds the capture, the button also gets moves from outside its area, so the window
    // under the cursor decides.
    const bool bOver = ::WindowFromPoint(kScreen) == m_hWnd;
    if (bOver)
    {
        // Hover begins only with the left button up, so dragging a pressed mouse across the button
        // does not light it. Taking the capture makes sure that the move leaving the button is
        // reported here.
        if (::GetCapture() != m_hWnd && ::GetActiveWindow() != nullptr && !bLeftDown)
        {
            m_bMouseOnButton = true;
            ::SetCapture(m_hWnd);
            Invalidate();
        }
        return;
    }
    if (m_bMouseOnButton)
    {
        // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once; OnCaptureChanged
        // then finds no hover to give up. With the left button down the capture is kept for the
        // running press.
        m_bMouseOnButton = false;
        Invalidate();
        if (!bLeftDown && ::GetCapture() == m_hWnd)
            ::ReleaseCapture();
    }
}

void CXButton::OnKillFocus(HWND hNew)
{
    Default();
    CancelHover();
}

void CXButton::OnActivate(UINT nState, HWND hOther, BOOL bMinimized)
{
    Default();
    if (nState == WA_INACTIVE)
        CancelHover();
}

void CXButton::OnCancelMode()
{
    Default();
    CancelHover();
}

void CXButton::OnCaptureChanged(HWND hWnd)
{
    // The capture went elsewhere (the button's own press takes it too): give it up and show the current state.
    if (m_bMouseOnButton && hWnd != m_hWnd)
    {
        if (::GetCapture() == m_hWnd)
            ::ReleaseCapture();
        Invalidate();
    }
    Default();
}

void CXButton::DrawItem(LPDRAWITEMSTRUCT pkDrawItem)
{
    CDC kDc(pkDrawItem->hDC);
    // A ticked check box counts as pressed, so it keeps the active colours and the hover image.
    m_bPressed =
        (pkDrawItem->itemState & ODS_SELECTED) != 0 || (m_bCheckBox && (pkDrawItem->itemState & ODS_CHECKED) != 0);
    m_bFocus = (pkDrawItem->itemState & ODS_FOCUS) != 0;
    m_bDisabled = (pkDrawItem->itemState & ODS_DISABLED) != 0;
    RECT kItem = pkDrawItem->rcItem;
    kDc.SetBkMode(TRANSPARENT);

    if (m_bDefaultButton && !m_bFlat)
    {
        kDc.FrameRect(&kItem, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
        ::InflateRect(&kItem, -1, -1);
    }

    kDc.FillSolidRect(&kItem, m_bMouseOnButton || m_bPressed ? m_uiActiveBack : m_uiInactiveBack);

    // Shadow at the top left and highlight at the bottom right look sunk; the reverse looks
    // raised.
    if (m_bPressed)
    {
        if (!m_bFlat)
            kDc.FrameRect(&kItem, ::GetSysColorBrush(COLOR_BTNSHADOW));
        else if (m_bDrawBorder)
            kDc.Draw3dRect(&kItem, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_BTNHIGHLIGHT));
    }
    else if (!m_bFlat)
    {
        RECT kOuter = kItem;
        kDc.Draw3dRect(&kOuter, ::GetSysColor(COLOR_BTNHIGHLIGHT), ::GetSysColor(COLOR_3DDKSHADOW));
        ::InflateRect(&kOuter, -1, -1);
        kDc.Draw3dRect(&kOuter, ::GetSysColor(COLOR_3DLIGHT), ::GetSysColor(COLOR_BTNSHADOW));
    }
    else if (m_bMouseOnButton && m_bDrawBorder)
    {
        kDc.Draw3dRect(&kItem, ::GetSysColor(COLOR_BTNHIGHLIGHT), ::GetSysColor(COLOR_BTNSHADOW));
    }

    DrawImage(kDc, kItem, m_bPressed, m_bDisabled);
    DrawTitle(kDc, kItem, m_bDisabled);

    if (m_bFocus && (!m_bFlat || m_bFlatFocus))
    {
        RECT kFocus = kItem;
        ::InflateRect(&kFocus, -3, -3);
        kDc.DrawFocusRect(&kFocus);
    }
    // The DC belongs to the sender of the draw request; clearing the handle keeps the wrapper's
    // destructor from deleting it.
    kDc.m_hDC = nullptr;
}

void CXButton::DrawImage(CDC& kDc, const RECT& kItem, bool bPressed, bool bDisabled) const
{
    // The hover slot is the fallback for a disabled button without its own image and for a button
    // without a normal image. The reverse does not hold: an empty hover slot draws nothing while
    // hovered or pressed.
    const Image* pkImage = &m_akImages[eHoverImage];
    if (bDisabled)
    {
        if (m_akImages[eDisabledImage].m_hBitmap != nullptr)
            pkImage = &m_akImages[eDisabledImage];
    }
    else
    {
        const bool bHoverLook = m_bCheckBox ? bPressed : bPressed || m_bMouseOnButton;
        if (!bHoverLook && m_akImages[eNormalImage].m_hBitmap != nullptr)
            pkImage = &m_akImages[eNormalImage];
    }
    if (pkImage->m_hBitmap == nullptr)
        return;

    // Centred in the button (the launcher's buttons have no title beside the image).
    int x = kItem.left + (kItem.right - kItem.left - pkImage->m_iWidth) / 2;
    // With top 0, a 40 pixel high button and a 30 pixel high image give y = 5, or 6 while pressed.
    // An image larger than the button gets a negative offset and sticks out on both sides.
    int y = kItem.top + (kItem.bottom - kItem.top - pkImage->m_iHeight) / 2;
    if (bPressed && !m_bCheckBox)
    {
        ++x;
        ++y;
    }
    CDC kMem;
    if (!kMem.CreateCompatibleDC(&kDc))
        return;
    // The mask needs no check, because the setters empty a slot whose load failed. AND has to come
    // before OR: it blackens the places that the image then fills.
    HGDIOBJ hOld = kMem.SelectObject(pkImage->m_hMask);
    kDc.BitBlt(x, y, pkImage->m_iWidth, pkImage->m_iHeight, &kMem, 0, 0, SRCAND);
    kMem.SelectObject(pkImage->m_hBitmap);
    kDc.BitBlt(x, y, pkImage->m_iWidth, pkImage->m_iHeight, &kMem, 0, 0, SRCPAINT);
    kMem.SelectObject(hOld);
}

void CXButton::DrawTitle(CDC& kDc, const RECT& kItem, bool bDisabled) const
{
    const std::string kTitle = GetWindowText();
    if (kTitle.empty())
        return;
    RECT kText = kItem;
    const UINT uiFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    if (bDisabled)
    {
        // Embossed: a highlight copy one pixel down and right under a shadow copy.
        ::OffsetRect(&kText, 1, 1);
        kDc.SetTextColor(::GetSysColor(COLOR_3DHIGHLIGHT));
        kDc.DrawText(kTitle.c_str(), &kText, uiFormat);
        ::OffsetRect(&kText, -1, -1);
        kDc.SetTextColor(::GetSysColor(COLOR_3DSHADOW));
        kDc.DrawText(kTitle.c_str(), &kText, uiFormat);
        return;
    }
    kDc.SetTextColor(m_bMouseOnButton || m_bPressed ? m_uiActiveText : m_uiInactiveText);
    kDc.DrawText(kTitle.c_str(), &kText, uiFormat);
}
