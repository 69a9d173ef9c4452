// CXFlatComboBox: a combo box drawn with a flat frame that rises while the mouse is over it or it has the focus
// and looks pressed while the left button is held; typing completes to the first list item that begins with the
// typed text. The launcher keeps its language box hidden, but the control is whole.
// Owner: the dialog (a member bound to its combo box). Threads: the dialog thread. Failure: none reported.
#pragma once

#include <string>

#include <afxwin.h>

class CXFlatComboBox : public CComboBox
{
public:
    enum FrameState
    {
        eFlat,
        eRaised,
        ePressed
    };
    enum
    {
        eTrackTimer = 1,
        eTrackInterval = 10
    };

    CXFlatComboBox();

    FrameState GetFrameState() const { return m_eDrawn; }
    // The text typed so far and the completed part after it (selected on the platform's edit field).
    const std::string& GetTypedText() const { return m_kTyped; }
    std::string GetCompletion() const;

protected:
    LRESULT WindowProc(UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;
    void OnMouseMove(UINT nFlags, POINT kPoint) override;
    void OnTimer(UINT_PTR nIDEvent) override;
    void OnSetFocus(HWND hOld) override;
    void OnKillFocus(HWND hNew) override;

private:
    void DrawCombo(FrameState eState, COLORREF uiTopLeft, COLORREF uiBottomRight);
    void Draw(FrameState eState);
    bool CursorInside() const;
    void OnChar(char cChar);

    int m_iButtonWidth;
    bool m_bLButtonDown = false;
    FrameState m_eDrawn = eFlat;
    bool m_bHasFocus = false;
    bool m_bAutoComplete = true;
    COLORREF m_uiHighlight;
    COLORREF m_uiShadow;
    COLORREF m_uiFace;
    std::string m_kTyped;
};
