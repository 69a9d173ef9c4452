// The save-file dialog: a dialog template of the layer's own (the file-name edit box, Save and Cancel), shown
// modal over its owner with a message loop of its own until a button ends it.
#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>

#include "Win32DialogDetail.h"
#include "Win32WindowDetail.h"
#include "commdlg.h"
#include "windows.h"

namespace
{
// The platform's resource id of the file dialog template.
constexpr WORD FILE_DIALOG_TEMPLATE = 1536;

std::atomic<detail::FileDialogHook> g_pfnFileDialogHook{nullptr};
thread_local DWORD t_uiCommDlgError = 0;

enum eDialogEnd
{
    eRunning,
    eChosen,
    eCancelled,
    eFailed
};

struct SaveDialogState
{
    LPOPENFILENAMEA m_pkOfn = nullptr;
    eDialogEnd m_eEnd = eRunning;
};

void RegisterFileDialogTemplate(const char* pcTitle)
{
    win32res::DialogTemplate kTemplate;
    kTemplate.m_uiStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE;
    kTemplate.m_kTitle = pcTitle;
    kTemplate.m_kRect = {100, 100, 520, 220};
    kTemplate.m_kItems = {
        {"Static", "File name:", stc3, WS_VISIBLE, {10, 20, 90, 40}},
        {"Edit", "", edt1, WS_VISIBLE | WS_BORDER | WS_TABSTOP, {95, 18, 400, 40}},
        {"Button", "Save", IDOK, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, {220, 60, 300, 85}},
        {"Button", "Cancel", IDCANCEL, WS_VISIBLE | WS_TABSTOP, {310, 60, 400, 85}},
    };
    win32res::RegisterDialogTemplate(FILE_DIALOG_TEMPLATE, kTemplate);
}

// Save pressed: the typed name is taken unless it is empty, too long for the caller's buffer or an existing file
// the user does not want replaced.
void OnSave(HWND hDlg, SaveDialogState& kState)
{
    LPOPENFILENAMEA pkOfn = kState.m_pkOfn;
    const int iLength = GetWindowTextLengthA(GetDlgItem(hDlg, edt1));
    std::string kName(static_cast<size_t>(iLength > 0 ? iLength : 0) + 1, '\0');
    GetDlgItemTextA(hDlg, edt1, kName.data(), static_cast<int>(kName.size()));
    kName.resize(std::strlen(kName.c_str()));
    if (kName.empty())
        return;
    if ((pkOfn->Flags & OFN_OVERWRITEPROMPT) != 0 && GetFileAttributesA(kName.c_str()) != INVALID_FILE_ATTRIBUTES)
    {
        const std::string kQuestion = kName + " already exists.\nDo you want to replace it?";
        const char* pcCaption = pkOfn->lpstrTitle != nullptr ? pkOfn->lpstrTitle : "Save As";
        if (MessageBoxA(hDlg, kQuestion.c_str(), pcCaption, MB_YESNO | MB_ICONWARNING) != IDYES)
            return;
    }
    if (kName.size() + 1 > pkOfn->nMaxFile)
    {
        t_uiCommDlgError = FNERR_BUFFERTOOSMALL;
        kState.m_eEnd = eFailed;
        return;
    }
    std::memcpy(pkOfn->lpstrFile, kName.c_str(), kName.size() + 1);
    const size_t stSlash = kName.find_last_of("\\/");
    const size_t stOffset = stSlash == std::string::npos ? 0 : stSlash + 1;
    const size_t stDot = kName.find_last_of('.');
    pkOfn->nFileOffset = static_cast<WORD>(stOffset);
    pkOfn->nFileExtension =
        static_cast<WORD>(stDot == std::string::npos || stDot < stOffset ? kName.size() : stDot + 1);
    kState.m_eEnd = eChosen;
}

INT_PTR CALLBACK SaveDialogProc(HWND hDlg, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    auto* pkState = reinterpret_cast<SaveDialogState*>(GetWindowLongPtrA(hDlg, DWLP_USER));
    switch (uiMsg)
    {
    case WM_INITDIALOG:
        pkState = reinterpret_cast<SaveDialogState*>(lParam);
        SetWindowLongPtrA(hDlg, DWLP_USER, lParam);
        SetDlgItemTextA(hDlg, edt1, pkState->m_pkOfn->lpstrFile);
        return TRUE;
    case WM_COMMAND:
        if (pkState == nullptr || HIWORD(wParam) != BN_CLICKED)
            return FALSE;
        if (LOWORD(wParam) == IDOK)
            OnSave(hDlg, *pkState);
        else if (LOWORD(wParam) == IDCANCEL)
            pkState->m_eEnd = eCancelled;
        else
            return FALSE;
        return TRUE;
    default:
        return FALSE;
    }
}
} // namespace

detail::FileDialogHook detail::SetFileDialogHook(FileDialogHook hook)
{
    return g_pfnFileDialogHook.exchange(hook);
}

extern "C" DWORD WINAPI CommDlgExtendedError(void)
{
    return t_uiCommDlgError;
}

extern "C" BOOL WINAPI GetSaveFileNameA(LPOPENFILENAMEA lpofn)
{
    t_uiCommDlgError = 0;
    if (lpofn == nullptr || lpofn->lStructSize != sizeof(OPENFILENAMEA))
    {
        t_uiCommDlgError = CDERR_STRUCTSIZE;
        return FALSE;
    }
    if (lpofn->lpstrFile == nullptr || lpofn->nMaxFile == 0)
    {
        t_uiCommDlgError = CDERR_INITIALIZATION;
        return FALSE;
    }
    // The proposed name must be a terminated text inside the caller's buffer.
    if (std::memchr(lpofn->lpstrFile, '\0', lpofn->nMaxFile) == nullptr)
        lpofn->lpstrFile[0] = '\0';
    RegisterFileDialogTemplate(lpofn->lpstrTitle != nullptr ? lpofn->lpstrTitle : "Save As");
    SaveDialogState kState;
    kState.m_pkOfn = lpofn;
    HWND hDlg = CreateDialogParamA(lpofn->hInstance, MAKEINTRESOURCEA(FILE_DIALOG_TEMPLATE), lpofn->hwndOwner,
                                   SaveDialogProc, reinterpret_cast<LPARAM>(&kState));
    if (hDlg == nullptr)
    {
        t_uiCommDlgError = CDERR_INITIALIZATION;
        return FALSE;
    }
    // Modal: the owner hears no input while the dialog is up.
    const bool bOwnerEnabled = lpofn->hwndOwner != nullptr && IsWindowEnabled(lpofn->hwndOwner);
    if (bOwnerEnabled)
        EnableWindow(lpofn->hwndOwner, FALSE);
    const bool bDisplayed = detail::HasWindowDisplay();
    if (const detail::FileDialogHook pfnHook = g_pfnFileDialogHook.load())
        pfnHook(hDlg);
    else if (!bDisplayed)
        PostMessageA(hDlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    MSG kMsg;
    while (kState.m_eEnd == eRunning && IsWindow(hDlg))
    {
        if (PeekMessageA(&kMsg, nullptr, 0, 0, PM_REMOVE))
        {
            if (kMsg.message == WM_QUIT)
            {
                // The program is ending: the dialog is cancelled and the quit goes back for the main loop.
                PostQuitMessage(static_cast<int>(kMsg.wParam));
                break;
            }
            TranslateMessage(&kMsg);
            DispatchMessageA(&kMsg);
        }
        else if (!bDisplayed)
            break; // nobody can answer a dialog that nothing shows
        else
            Sleep(5);
    }
    if (bOwnerEnabled)
        EnableWindow(lpofn->hwndOwner, TRUE);
    if (IsWindow(hDlg))
        DestroyWindow(hDlg);
    win32res::UnregisterDialogTemplate(FILE_DIALOG_TEMPLATE);
    return kState.m_eEnd == eChosen ? TRUE : FALSE;
}
