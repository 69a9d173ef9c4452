// CXButton: an owner-drawn bitmap push button. It shows one image while the mouse is over it or it is pressed,
// another otherwise, and an optional third while disabled; every image is drawn through a mask so that the pixels
// of its transparent colour are not drawn. Flat buttons track the mouse (hover) through the mouse capture.
// Owner: the dialog (a member bound to its button through SubclassWindow, which makes it owner-drawn).
// Threads: the dialog thread. Failure: SetBitmaps / SetBitmapDisabled answer false and leave the slots empty.
#pragma once

#include <afxwin.h>

class CXButton : public CButton
{
public:
    enum
    {
        eAlignHoriz = 0,
        eAlignVert = 1,
        eAlignHorizRight = 2
    };

    CXButton();
    ~CXButton() override;

    // The first bitmap is shown while hovered or pressed, the second otherwise (0: none). Empties every slot
    // first, the disabled one included; a bitmap that fails to load leaves all slots empty. Redraws at once.
    bool SetBitmaps(UINT nHover, COLORREF uiHoverTransparent, UINT nNormal, COLORREF uiNormalTransparent);
    // The disabled look, prepared the same way (set it after SetBitmaps).
    bool SetBitmapDisabled(UINT nDisabled, COLORREF uiTransparent);
    // Stores the own enabled flag and enables or disables the window.
    void Enable(BOOL bEnable);

    bool IsHover() const { return m_bMouseOnButton; }
    bool HasBitmap() const { return m_akImages[eHoverImage].m_hBitmap != nullptr; }

    void DrawItem(LPDRAWITEMSTRUCT pkDrawItem) override;

protected:
    LRESULT WindowProc(UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    void PreSubclassWindow() override;
    void OnMouseMove(UINT nFlags, POINT kPoint) override;
    void OnKillFocus(HWND hNew) override;
    void OnActivate(UINT nState, HWND hOther, BOOL bMinimized) override;
    void OnCancelMode() override;
    void OnCaptureChanged(HWND hWnd) override;
    void OnEnable(BOOL bEnable) override;
    void OnLButtonDblClk(UINT, POINT) override {}

private:
    enum
    {
        eHoverImage,
        eNormalImage,
        eDisabledImage,
        eImageCount
    };
    struct Image
    {
        HBITMAP m_hBitmap = nullptr;
        int m_iWidth = 0;
        int m_iHeight = 0;
        HBITMAP m_hMask = nullptr;
        COLORREF m_uiTransparent = 0;
    };

    static bool LoadImageSlot(UINT nResource, COLORREF uiTransparent, Image& kImage);
    static void FreeImage(Image& kImage);
    void FreeImages();
    void CancelHover();
    void DrawImage(CDC& kDc, const RECT& kItem, bool bPressed, bool bDisabled) const;
    void DrawTitle(CDC& kDc, const RECT& kItem, bool bDisabled) const;

    bool m_bMouseOnButton = false;
    bool m_bPressed = false;
    bool m_bFocus = false;
    bool m_bDisabled = false;
    COLORREF m_uiActiveBack;
    COLORREF m_uiActiveText;
    COLORREF m_uiInactiveBack;
    COLORREF m_uiInactiveText;
    bool m_bEnabled = true;
    bool m_bDrawBorder = true;
    bool m_bFlat = true;
    bool m_bFlatFocus = false;
    Image m_akImages[eImageCount];
    bool m_bDefaultButton = false;
    bool m_bCheckBox = false;
};
