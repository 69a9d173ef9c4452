/*
 * Runs the window side of a tool dialog and reads its controls through Win32 messages.
 * CreateWindowOnce registers the templates before it creates the window, and OnMessage then hands
 * messages on to the derived dialog's handlers. The animation observer calls back into the dialog,
 * so it is dropped on WM_DESTROY or in the destructor, whichever comes first. List boxes and combo
 * boxes take different messages, so the entry helpers look at the control's window class first.
 */
#include "CAppToolWinDialog.h"

#include <cstring>

#include "CAppToolAniListObserver.h"
#include "CAppToolDialogTemplates.h"
#include "windows.h"

// Only the caption's pointer is kept, so the text must outlive the dialog; a string literal does.
CAppToolWinDialog::CAppToolWinDialog(int32_t iTemplate, const char* pcReportCaption)
    : m_iTemplate(iTemplate), m_pcReportCaption(pcReportCaption)
{
}

CAppToolWinDialog::~CAppToolWinDialog()
{
    // The observer goes before the window: no notification may reach a dialog being destroyed.
    m_spObserver.reset();
    Destroy();
}

bool CAppToolWinDialog::CreateWindowOnce()
{
    if (IsCreated())
        return true;
    RegisterToolDialogTemplates();
    return Create(GetModuleHandleA(nullptr), m_iTemplate, nullptr);
}

bool CAppToolWinDialog::OnMessage(HWND, UINT uiMsg, WPARAM wParam, LPARAM)
{
    switch (uiMsg)
    {
    case WM_INITDIALOG:
        OnInitDialog();
        return true;
    case WM_COMMAND:
        OnCommand(LOWORD(wParam), HIWORD(wParam));
        return true;
    case WM_DESTROY:
        m_spObserver.reset();
        return true;
    default:
        return false;
    }
}

CAppToolAniListObserver& CAppToolWinDialog::AttachAnimationObserver()
{
    m_spObserver = std::make_unique<CAppToolAniListObserver>([this] { RefillAnimations(); });
    m_spObserver->Attach();
    return *m_spObserver;
}

std::string CAppToolWinDialog::GetItemText(int32_t iControl) const
{
    // Longer texts are cut to 259 characters plus the terminator.
    char acText[260] = {};
    GetDlgItemTextA(GetHandle(), iControl, acText, sizeof(acText));
    return acText;
}

void CAppToolWinDialog::SetItemText(int32_t iControl, const char* pcText)
{
    SetDlgItemTextA(GetHandle(), iControl, pcText ? pcText : "");
}

int32_t CAppToolWinDialog::GetSelection(int32_t iControl) const
{
    HWND hItem = GetDlgItem(GetHandle(), iControl);
    if (!hItem)
        return -1;
    char acClass[16] = {};
    GetClassNameA(hItem, acClass, sizeof(acClass));
    // The class is "ListBox" or "ComboBox", so the first letter decides; both messages answer -1
    // when nothing is chosen.
    return int32_t(SendMessageA(hItem, acClass[0] == 'L' ? LB_GETCURSEL : CB_GETCURSEL, 0, 0));
}

bool CAppToolWinDialog::IsChecked(int32_t iControl) const
{
    return IsDlgButtonChecked(GetHandle(), iControl) == BST_CHECKED;
}

std::string CAppToolWinDialog::GetEntryText(int32_t iControl, int32_t iEntry) const
{
    HWND hItem = GetDlgItem(GetHandle(), iControl);
    if (!hItem || iEntry < 0)
        return std::string();
    char acClass[16] = {};
    GetClassNameA(hItem, acClass, sizeof(acClass));
    const bool bList = acClass[0] == 'L';
    const LRESULT lLength = SendMessageA(hItem, bList ? LB_GETTEXTLEN : CB_GETLBTEXTLEN, WPARAM(iEntry), 0);
    // Both length messages answer -1 for an entry past the end.
    if (lLength < 0)
        return std::string();
    std::string kText(size_t(lLength) + 1, '\0');
    SendMessageA(hItem, bList ? LB_GETTEXT : CB_GETLBTEXT, WPARAM(iEntry), reinterpret_cast<LPARAM>(kText.data()));
    kText.resize(strnlen(kText.c_str(), kText.size()));
    return kText;
}

std::string CAppToolWinDialog::GetKeyRowName(int32_t iControl, int32_t iRow) const
{
    const std::string kRow = GetEntryText(iControl, iRow);
    // The row is "[time] : name": the name follows the first separator after the time.
    const size_t uiAt = kRow.find("] : ");
    // For "[0.5] : start" the separator is found at 4, so the name begins at 8 and is "start".
    return uiAt == std::string::npos ? std::string() : kRow.substr(uiAt + 4);
}

void CAppToolWinDialog::Report(const char* pcText, const char* pcCaption) const
{
    MessageBoxA(GetHandle(), pcText, pcCaption, MB_OK);
}
