// CAppShipEffectDialog: the ship effect dialog (template 107) of the developer sea effect-test state. It tests
// effect files on the named attach points of the avatar's ship and removes them again; its cannon and gun file
// lists are filled when it opens and have no action. It has no animation-list observer.
//
// The state owns the dialog and creates its window (modeless, no parent). Effects go through
// CAppToolEffectServices. Every message box has the caption "ERROR". Main thread.
#pragma once

#include <string>

#include "CAppWinDialog.h"

class CAppShipEffectDialog : public CAppWinDialog
{
public:
    CAppShipEffectDialog();
    ~CAppShipEffectDialog() override;

    bool OnMessage(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    // Creates the window from template 107 (registering the templates) when it has none.
    bool CreateWindowOnce();
    // The folders of the effect (".nif") and sound (".wav") lists; the path object's by default.
    void SetFolders(const char* pcEffectFolder, const char* pcSoundFolder);

private:
    void OnInitDialog();
    void OnTest();
    void OnDelete();
    // The chosen entry's text of a combo box; false (with the report) without a choice.
    bool GetChosen(int iControl, const char* pcMissing, std::string& kText);

    std::string m_kEffectFolder;
    std::string m_kSoundFolder;
};
