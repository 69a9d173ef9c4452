// CImageButton: an owner-drawn two-state bitmap check box (the launcher's option boxes and language flags). The
// owner sets the two bitmap resource numbers and the checked state; a click only notifies the owner, the state
// changes when the owner sets it, and nothing redraws by itself.
// Owner: the dialog (a member bound to its button through SubclassWindow, which makes it owner-drawn).
// Threads: the dialog thread. Failure: a bitmap that does not load leaves only the check-box frame drawn.
#pragma once

#include <afxwin.h>

class CImageButton : public CButton
{
public:
    int GetCheck() const { return m_iChecked; }
    void SetCheck(int iChecked) { m_iChecked = iChecked; }

    void DrawItem(LPDRAWITEMSTRUCT pkDrawItem) override;

    UINT m_nUncheckedBitmap = 0;
    UINT m_nCheckedBitmap = 0;
    UINT m_nThirdBitmap = 0;

protected:
    void PreSubclassWindow() override { SetButtonStyle(BS_OWNERDRAW, FALSE); }

private:
    int m_iChecked = 0;
};
