// CAppToolWinDialog: what the developer tools' animation dialogs share (the "Effect Tool", the effect tool's key
// dialog and the "Skill Effect Tool"): the window made once from its template, the observer of the main actor's
// animation list (made when the window opens, gone before the window), the message routing to the dialog's own
// OnInitDialog and OnCommand, and the helpers over its controls. Main thread.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "CAppWinDialog.h"

class CAppToolAniListObserver;

class CAppToolWinDialog : public CAppWinDialog
{
public:
    ~CAppToolWinDialog() override;

    // Creates the window from the dialog's template (registering the templates) when it has none.
    bool CreateWindowOnce();
    // WM_INITDIALOG and WM_COMMAND to the dialog; WM_DESTROY drops the observer.
    bool OnMessage(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;

    bool HasObserver() const { return m_spObserver != nullptr; }

protected:
    // The template id and the caption of the dialog's reports.
    CAppToolWinDialog(int32_t iTemplate, const char* pcReportCaption);

    virtual void OnInitDialog() = 0;
    virtual void OnCommand(int32_t iControl, int32_t iCode) = 0;
    // The main actor's animation list changed (or was made).
    virtual void RefillAnimations() = 0;

    // Makes and attaches the observer of the main actor's animation list; it calls RefillAnimations.
    CAppToolAniListObserver& AttachAnimationObserver();
    CAppToolAniListObserver* GetObserver() const { return m_spObserver.get(); }

    std::string GetItemText(int32_t iControl) const;
    // A null text empties the control.
    void SetItemText(int32_t iControl, const char* pcText);
    // The chosen entry of a list or combo box; -1 without one (or without the control).
    int32_t GetSelection(int32_t iControl) const;
    bool IsChecked(int32_t iControl) const;
    // The text of a list's or combo box's entry; "" past its entries.
    std::string GetEntryText(int32_t iControl, int32_t iEntry) const;
    // The name of a text-key row "[time] : name" of a list box; "" past the rows or without the separator.
    std::string GetKeyRowName(int32_t iControl, int32_t iRow) const;
    // A message box under the dialog, with the dialog's caption unless one is given.
    void Report(const char* pcText) const { Report(pcText, m_pcReportCaption); }
    void Report(const char* pcText, const char* pcCaption) const;

private:
    int32_t m_iTemplate;
    const char* m_pcReportCaption;
    std::unique_ptr<CAppToolAniListObserver> m_spObserver;
};
