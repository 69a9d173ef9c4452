// Modeless dialogs: templates registered in code, CreateDialogParamA over the window layer, and the dialog class
// "#32770" whose window procedure (DefDlgProcA) hands each message to the dialog procedure kept in the dialog's
// extra window bytes (DWLP_DLGPROC) before the default processing.
#include <map>
#include <mutex>

#include "Win32DialogDetail.h"
#include "WindowObjects.h"
#include "windows.h"

namespace win32res
{
namespace
{
std::mutex g_kTemplateLock;

std::map<WORD, DialogTemplate>& Templates()
{
    static std::map<WORD, DialogTemplate> s_kTemplates;
    return s_kTemplates;
}

// The dialog procedure of the dialog being created on this thread: messages sent while CreateWindowExA runs
// reach it before CreateDialogParamA could store it.
thread_local DLGPROC t_pfnCreating = nullptr;

bool ReturnsValueDirectly(UINT uiMsg)
{
    // The messages whose answer a dialog procedure returns itself rather than through DWLP_MSGRESULT.
    switch (uiMsg)
    {
    case WM_INITDIALOG:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORDLG:
        return true;
    default:
        return false;
    }
}
} // namespace

void RegisterDialogTemplate(WORD uiResourceId, const DialogTemplate& kTemplate)
{
    std::lock_guard<std::mutex> guard(g_kTemplateLock);
    Templates()[uiResourceId] = kTemplate;
}

bool UnregisterDialogTemplate(WORD uiResourceId)
{
    std::lock_guard<std::mutex> guard(g_kTemplateLock);
    return Templates().erase(uiResourceId) != 0;
}

} // namespace win32res

extern "C" LRESULT WINAPI DefDlgProcA(HWND hDlg, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    auto pfnDialog = reinterpret_cast<DLGPROC>(GetWindowLongPtrA(hDlg, DWLP_DLGPROC));
    if (pfnDialog == nullptr && win32res::t_pfnCreating != nullptr)
    {
        pfnDialog = win32res::t_pfnCreating;
        SetWindowLongPtrA(hDlg, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(pfnDialog));
    }
    if (pfnDialog != nullptr)
    {
        const INT_PTR iResult = pfnDialog(hDlg, Msg, wParam, lParam);
        if (iResult != 0)
            return win32res::ReturnsValueDirectly(Msg) ? LRESULT(iResult)
                                                     : LRESULT(GetWindowLongPtrA(hDlg, DWLP_MSGRESULT));
    }
    if (Msg == WM_CLOSE)
    {
        // A dialog is not destroyed by closing it: it hears the cancel button instead.
        PostMessageA(hDlg, WM_COMMAND, WPARAM(IDCANCEL), 0); // BN_CLICKED (0) in the high word
        return 0;
    }
    return DefWindowProcA(hDlg, Msg, wParam, lParam);
}

extern "C" HWND WINAPI CreateDialogParamA(HINSTANCE hInstance, LPCSTR lpTemplateName, HWND hWndParent,
                                          DLGPROC lpDialogFunc, LPARAM dwInitParam)
{
    win32res::DialogTemplate kTemplate;
    {
        std::lock_guard<std::mutex> guard(win32res::g_kTemplateLock);
        const auto it = IS_INTRESOURCE(lpTemplateName)
                            ? win32res::Templates().find(WORD(reinterpret_cast<ULONG_PTR>(lpTemplateName)))
                            : win32res::Templates().end();
        if (it == win32res::Templates().end())
        {
            SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
            return nullptr;
        }
        kTemplate = it->second;
    }
    const RECT& kRect = kTemplate.m_kRect;
    win32res::t_pfnCreating = lpDialogFunc;
    HWND hDlg =
        CreateWindowExA(kTemplate.m_uiExStyle, "#32770", kTemplate.m_kTitle.c_str(),
                        kTemplate.m_uiStyle & ~DWORD(WS_VISIBLE), kRect.left, kRect.top, kRect.right - kRect.left,
                        kRect.bottom - kRect.top, hWndParent, nullptr, hInstance, nullptr);
    win32res::t_pfnCreating = nullptr;
    if (hDlg == nullptr)
        return nullptr;
    SetWindowLongPtrA(hDlg, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(lpDialogFunc));
    // The template's font, shared by the dialog and its controls for the dialog's life (fonts are process-wide
    // objects here; one per template face and size is made once and kept).
    HFONT hFont = nullptr;
    if (!kTemplate.m_kFontFace.empty() && kTemplate.m_iFontPoint > 0)
    {
        static std::mutex s_kFontLock;
        static std::map<std::pair<std::string, int>, HFONT> s_kFonts;
        std::lock_guard<std::mutex> guard(s_kFontLock);
        HFONT& hShared = s_kFonts[{kTemplate.m_kFontFace, kTemplate.m_iFontPoint}];
        if (hShared == nullptr)
            hShared = CreateFontA(-(kTemplate.m_iFontPoint * 96 + 36) / 72, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                  DEFAULT_CHARSET, 0, 0, 0, 0, kTemplate.m_kFontFace.c_str());
        hFont = hShared;
        if (hFont != nullptr)
            SendMessageA(hDlg, WM_SETFONT, reinterpret_cast<WPARAM>(hFont), FALSE);
    }
    HWND hFirst = nullptr;
    for (const win32res::DialogItemTemplate& kItem : kTemplate.m_kItems)
    {
        const RECT& kItemRect = kItem.m_kRect;
        HWND hItem = CreateWindowExA(0, kItem.m_kClassName.c_str(), kItem.m_kText.c_str(), kItem.m_uiStyle | WS_CHILD,
                                     kItemRect.left, kItemRect.top, kItemRect.right - kItemRect.left,
                                     kItemRect.bottom - kItemRect.top, hDlg,
                                     reinterpret_cast<HMENU>(ULONG_PTR(kItem.m_uiId)), hInstance, nullptr);
        if (hItem == nullptr)
        {
            // A control that cannot be made fails the whole dialog, as the platform does.
            const DWORD uiError = GetLastError();
            DestroyWindow(hDlg);
            SetLastError(uiError);
            return nullptr;
        }
        if (hFont != nullptr)
            SendMessageA(hItem, WM_SETFONT, reinterpret_cast<WPARAM>(hFont), FALSE);
        if (hFirst == nullptr)
            hFirst = hItem;
    }
    const LRESULT lFocus = SendMessageA(hDlg, WM_INITDIALOG, reinterpret_cast<WPARAM>(hFirst), dwInitParam);
    if (!IsWindow(hDlg))
        return nullptr; // destroyed while it initialised
    if (lFocus != 0 && hFirst != nullptr)
        SetFocus(hFirst);
    if ((kTemplate.m_uiStyle & WS_VISIBLE) != 0)
        ShowWindow(hDlg, SW_SHOWNORMAL);
    return hDlg;
}

extern "C" LRESULT WINAPI SendDlgItemMessageA(HWND hDlg, int nIDDlgItem, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    HWND hItem = GetDlgItem(hDlg, nIDDlgItem);
    return hItem != nullptr ? SendMessageA(hItem, Msg, wParam, lParam) : 0;
}

extern "C" UINT WINAPI GetDlgItemTextA(HWND hDlg, int nIDDlgItem, LPSTR lpString, int cchMax)
{
    HWND hItem = GetDlgItem(hDlg, nIDDlgItem);
    if (hItem == nullptr)
    {
        if (lpString != nullptr && cchMax > 0)
            lpString[0] = '\0';
        return 0;
    }
    return UINT(GetWindowTextA(hItem, lpString, cchMax));
}

extern "C" BOOL WINAPI SetDlgItemTextA(HWND hDlg, int nIDDlgItem, LPCSTR lpString)
{
    HWND hItem = GetDlgItem(hDlg, nIDDlgItem);
    return hItem != nullptr ? SetWindowTextA(hItem, lpString) : FALSE;
}

extern "C" BOOL WINAPI CheckDlgButton(HWND hDlg, int nIDButton, UINT uCheck)
{
    HWND hItem = GetDlgItem(hDlg, nIDButton);
    if (hItem == nullptr)
        return FALSE;
    SendMessageA(hItem, BM_SETCHECK, WPARAM(uCheck), 0);
    return TRUE;
}

extern "C" UINT WINAPI IsDlgButtonChecked(HWND hDlg, int nIDButton)
{
    HWND hItem = GetDlgItem(hDlg, nIDButton);
    return hItem != nullptr ? UINT(SendMessageA(hItem, BM_GETCHECK, 0, 0)) : 0;
}
