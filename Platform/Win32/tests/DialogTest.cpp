// Modeless dialogs from templates registered in code, the dialog class's message handling and extra window bytes.
#include <gtest/gtest.h>

#include <vector>

#include "Win32DialogDetail.h"
#include "windows.h"

namespace
{
// One message as the dialog procedure received it, kept so that tests can check order and
// parameters afterwards.
struct Seen
{
    UINT m_uiMsg;
    WPARAM m_wParam;
    LPARAM m_lParam;
};
// Shared by the tests and filled by RecordingDialogProc. A test that examines it clears it before
// creating its dialog, or messages of earlier dialogs would be counted.
std::vector<Seen> g_kSeen;

// TRUE for WM_INITDIALOG lets the focus go to the control passed in wParam. FALSE leaves a message
// to the dialog's default handling, which is what turns WM_CLOSE into the IDCANCEL command
// answered here.
INT_PTR CALLBACK RecordingDialogProc(HWND hDlg, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    g_kSeen.push_back({uiMsg, wParam, lParam});
    if (uiMsg == WM_INITDIALOG)
        return TRUE;
    if (uiMsg == WM_COMMAND && LOWORD(wParam) == IDCANCEL)
    {
        DestroyWindow(hDlg);
        return TRUE;
    }
    return FALSE;
}

// Empties the queue and returns; PeekMessageA answers FALSE when nothing is waiting, where
// GetMessageA would block.
void Pump()
{
    MSG kMsg;
    while (PeekMessageA(&kMsg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&kMsg);
}

// The button is listed first, and the creation test depends on that: the first control is the one
// WM_INITDIALOG names and the one that gets the focus.
win32res::DialogTemplate ToolTemplate()
{
    win32res::DialogTemplate kTemplate;
    kTemplate.m_uiStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE;
    kTemplate.m_kTitle = "Tool";
    kTemplate.m_kRect = {10, 20, 210, 170};
    kTemplate.m_kItems = {{"Button", "Apply", 1001, WS_VISIBLE, {10, 10, 90, 34}},
                          {"Static", "label", 1002, WS_VISIBLE, {10, 40, 90, 60}}};
    return kTemplate;
}

TEST(DialogTest, CreatesFromARegisteredTemplateAndInitialises)
{
    win32res::RegisterDialogTemplate(501, ToolTemplate());
    g_kSeen.clear();
    HWND hDlg = CreateDialogParamA(nullptr, MAKEINTRESOURCEA(501), nullptr, &RecordingDialogProc, LPARAM(0x1234));
    ASSERT_NE(hDlg, nullptr);
    HWND hApply = GetDlgItem(hDlg, 1001);
    ASSERT_NE(hApply, nullptr);
    EXPECT_NE(GetDlgItem(hDlg, 1002), nullptr);
    char acClass[16] = {};
    GetClassNameA(hDlg, acClass, sizeof(acClass));
    EXPECT_STREQ(acClass, "#32770");
    EXPECT_TRUE(IsWindowVisible(hDlg));

    // WM_INITDIALOG comes once, after the controls, with the first control and the creation parameter; the
    // messages of the window's creation reach the dialog procedure before it.
    size_t uiInit = 0;
    size_t uiInits = 0;
    for (size_t i = 0; i < g_kSeen.size(); ++i)
        if (g_kSeen[i].m_uiMsg == WM_INITDIALOG)
            uiInit = i, ++uiInits;
    // An assertion, because uiInit is used as an index below and would still be 0 if the message
    // had not come.
    ASSERT_EQ(uiInits, 1u);
    EXPECT_GT(uiInit, 0u);
    EXPECT_EQ(g_kSeen[0].m_uiMsg, UINT(WM_NCCREATE));
    EXPECT_EQ(reinterpret_cast<HWND>(g_kSeen[uiInit].m_wParam), hApply);
    EXPECT_EQ(g_kSeen[uiInit].m_lParam, LPARAM(0x1234));
    EXPECT_EQ(GetFocus(), hApply); // the procedure answered TRUE

    // The user slot holds a whole pointer.
    int iObject = 0;
    SetWindowLongPtrA(hDlg, DWLP_USER, reinterpret_cast<LONG_PTR>(&iObject));
    EXPECT_EQ(reinterpret_cast<int*>(GetWindowLongPtrA(hDlg, DWLP_USER)), &iObject);
    // Also shows that writing the user slot left the neighbouring procedure slot intact.
    EXPECT_EQ(GetWindowLongPtrA(hDlg, DWLP_DLGPROC), reinterpret_cast<LONG_PTR>(&RecordingDialogProc));

    // Closing a dialog sends it the cancel button, which this one answers by destroying itself.
    PostMessageA(hDlg, WM_CLOSE, 0, 0);
    // The message was posted, so nothing happens until here: WM_CLOSE becomes WM_COMMAND with
    // IDCANCEL, and the procedure destroys the dialog.
    Pump();
    EXPECT_FALSE(IsWindow(hDlg));
    EXPECT_TRUE(win32res::UnregisterDialogTemplate(501));
}

TEST(DialogTest, UnknownTemplatesAndControlsFail)
{
    SetLastError(0);
    EXPECT_EQ(CreateDialogParamA(nullptr, MAKEINTRESOURCEA(502), nullptr, &RecordingDialogProc, 0), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_RESOURCE_NAME_NOT_FOUND));
    EXPECT_EQ(CreateDialogParamA(nullptr, "NAMED", nullptr, &RecordingDialogProc, 0), nullptr);
    EXPECT_FALSE(win32res::UnregisterDialogTemplate(502));

    win32res::DialogTemplate kTemplate = ToolTemplate();
    // The unknown class comes third, so creation fails after two valid controls in the list.
    kTemplate.m_kItems.push_back({"NoSuchClass", "", 1003, WS_VISIBLE, {0, 0, 10, 10}});
    win32res::RegisterDialogTemplate(503, kTemplate);
    g_kSeen.clear();
    EXPECT_EQ(CreateDialogParamA(nullptr, MAKEINTRESOURCEA(503), nullptr, &RecordingDialogProc, 0), nullptr);
    // Messages of the window's creation may have been recorded, but WM_INITDIALOG must wait until
    // the controls all exist.
    for (const Seen& kSeen : g_kSeen)
        EXPECT_NE(kSeen.m_uiMsg, UINT(WM_INITDIALOG));
    win32res::UnregisterDialogTemplate(503);
}

TEST(DialogTest, ATemplateFontReachesTheDialogAndEveryControl)
{
    win32res::DialogTemplate kTemplate = ToolTemplate();
    kTemplate.m_kFontFace = "굴림체";
    kTemplate.m_iFontPoint = 9;
    win32res::RegisterDialogTemplate(504, kTemplate);
    HWND hDlg = CreateDialogParamA(nullptr, MAKEINTRESOURCEA(504), nullptr, &RecordingDialogProc, 0);
    ASSERT_NE(hDlg, nullptr);
    // Zero would mean the system font, so a nonzero answer shows that the template's font was set.
    const LRESULT lFont = SendMessageA(hDlg, WM_GETFONT, 0, 0);
    EXPECT_NE(lFont, 0);
    EXPECT_EQ(SendMessageA(GetDlgItem(hDlg, 1001), WM_GETFONT, 0, 0), lFont);
    EXPECT_EQ(SendMessageA(GetDlgItem(hDlg, 1002), WM_GETFONT, 0, 0), lFont);
    LOGFONTA kLog = {};
    ASSERT_NE(GetObjectA(reinterpret_cast<HGDIOBJ>(lFont), sizeof(kLog), &kLog), 0);
    // 9 points at 96 dots per inch are 9 * 96 / 72 = 12 pixels; the negative sign asks for
    // character height instead of cell height.
    EXPECT_EQ(kLog.lfHeight, -12);
    DestroyWindow(hDlg);
    win32res::UnregisterDialogTemplate(504);
}

TEST(DialogTest, ClassesKeepTheirExtraWindowBytes)
{
    WNDCLASSA kClass = {};
    kClass.lpfnWndProc = &DefWindowProcA;
    // Room for two 8-byte values, at offsets 0 and 8.
    kClass.cbWndExtra = 16;
    kClass.lpszClassName = "ExtraBytesWindow";
    ASSERT_NE(RegisterClassA(&kClass), 0);
    HWND hWnd = CreateWindowExA(0, "ExtraBytesWindow", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(hWnd, nullptr);
    EXPECT_EQ(GetWindowLongPtrA(hWnd, 8), 0);
    // The return value is the previous content, 0 in a new window.
    EXPECT_EQ(SetWindowLongPtrA(hWnd, 8, LONG_PTR(-5)), 0);
    EXPECT_EQ(GetWindowLongPtrA(hWnd, 8), LONG_PTR(-5));
    // A return of 0 can be an old value as well as a failure, so the last error decides. Offset 9
    // plus 8 bytes makes 17, past the 16 reserved.
    SetLastError(0);
    EXPECT_EQ(SetWindowLongPtrA(hWnd, 9, 1), 0); // would reach past the 16 bytes
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_INDEX));
    EXPECT_EQ(GetWindowLongPtrA(hWnd, 8), LONG_PTR(-5));
    DestroyWindow(hWnd);
    // The window goes first, because a class cannot be unregistered while a window of it exists.
    UnregisterClassA("ExtraBytesWindow", nullptr);
}
} // namespace
