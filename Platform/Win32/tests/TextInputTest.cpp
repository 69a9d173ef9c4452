// Text-input services of the window layer: the keyboard layout and its change notice, the version, the stored
// caret, the in-process CF_TEXT clipboard and the scan code that key messages carry.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Win32Detail.h"
#include "Win32WindowDetail.h"
#include "windows.h"

namespace
{
// Messages noted by the window procedure, in order of arrival; emptied before each test.
std::vector<MSG> g_kTextSeen;

LRESULT CALLBACK TextInputProc(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    // Only the two kinds the tests look at are kept, so counts and indexes aren't upset by other
    // window traffic. Everything still goes on to the default handling.
    if (uiMsg == WM_INPUTLANGCHANGE || uiMsg == WM_KEYDOWN)
        g_kTextSeen.push_back(MSG{hWnd, uiMsg, wParam, lParam, 0, {0, 0}});
    return DefWindowProcA(hWnd, uiMsg, wParam, lParam);
}

class TextInputTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_kTextSeen.clear();
        WNDCLASSA kClass = {};
        kClass.lpfnWndProc = &TextInputProc;
        kClass.lpszClassName = "TextInputTestWindow";
        // The result isn't checked: SetUp runs for each test, so an earlier one may already have
        // registered the name. The window check below decides.
        RegisterClassA(&kClass);
        m_hWnd = CreateWindowExA(0, "TextInputTestWindow", "text", WS_POPUP, 0, 0, 100, 50, nullptr, nullptr, nullptr,
                                 nullptr);
        ASSERT_NE(m_hWnd, nullptr);
        detail::ResetClipboard();
    }
    void TearDown() override
    {
        DestroyWindow(m_hWnd);
        // The layout outlives the window, so it is put back to the one the layout test expects at
        // its start.
        detail::SetKeyboardLayout(reinterpret_cast<HKL>(uintptr_t(0x04120412)), false);
        detail::ResetClipboard();
    }
    // Delivers what is queued now and returns once the queue is empty, without waiting for more.
    // Posted messages reach g_kTextSeen only through this.
    void Pump()
    {
        MSG kMsg;
        while (PeekMessageA(&kMsg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&kMsg);
    }
    HWND m_hWnd = nullptr;
};

TEST_F(TextInputTest, TheKeyboardLayoutFollowsTheSettingAndItsChangeIsPosted)
{
    EXPECT_EQ(LOWORD(reinterpret_cast<uintptr_t>(GetKeyboardLayout(0))), 0x0412); // the default code page's
    detail::SetKeyboardLayout(reinterpret_cast<HKL>(uintptr_t(0x04110411)), true);
    // The new layout is visible at once; the notice arrives only after Pump.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(GetKeyboardLayout(0)), 0x04110411u);
    Pump();
    ASSERT_EQ(g_kTextSeen.size(), 1u);
    EXPECT_EQ(g_kTextSeen[0].message, UINT(WM_INPUTLANGCHANGE));
    EXPECT_EQ(g_kTextSeen[0].wParam, WPARAM(128));
    EXPECT_EQ(static_cast<uintptr_t>(g_kTextSeen[0].lParam), 0x04110411u);
    // In Win32 a clear top bit marks the NT family.
    EXPECT_EQ(GetVersion() & 0x80000000u, 0u);
}

TEST_F(TextInputTest, TheCaretIsStoredUntilDestroyed)
{
    POINT kAt = {-1, -1};
    // There is no caret yet, so there is nothing to move.
    EXPECT_FALSE(SetCaretPos(3, 4));
    ASSERT_TRUE(CreateCaret(m_hWnd, nullptr, 2, 12));
    EXPECT_TRUE(SetCaretPos(30, 40));
    EXPECT_TRUE(GetCaretPos(&kAt));
    EXPECT_EQ(kAt.x, 30);
    EXPECT_EQ(kAt.y, 40);
    HWND hOwner = nullptr;
    RECT kRect = {};
    bool bShown = true;
    ASSERT_TRUE(detail::GetCaretState(hOwner, kRect, bShown));
    EXPECT_EQ(hOwner, m_hWnd);
    // The height of 12 given to CreateCaret comes back as the height of the rectangle.
    EXPECT_EQ(kRect.bottom - kRect.top, 12);
    EXPECT_FALSE(bShown); // a new caret is hidden
    EXPECT_TRUE(ShowCaret(m_hWnd));
    ASSERT_TRUE(detail::GetCaretState(hOwner, kRect, bShown));
    EXPECT_TRUE(bShown);
    EXPECT_TRUE(DestroyCaret());
    EXPECT_FALSE(detail::GetCaretState(hOwner, kRect, bShown));
    // A caret needs a window to own it.
    EXPECT_FALSE(CreateCaret(nullptr, nullptr, 2, 12));
}

TEST_F(TextInputTest, TheClipboardHoldsTextBetweenOpenAndClose)
{
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr); // not open
    ASSERT_TRUE(OpenClipboard(m_hWnd));
    EXPECT_FALSE(OpenClipboard(m_hWnd)); // one opener at a time
    EXPECT_TRUE(EmptyClipboard());
    // Six bytes: five letters and the terminator. A movable block is reached through GlobalLock,
    // not through the handle itself.
    HGLOBAL hText = GlobalAlloc(GMEM_MOVEABLE, 6);
    ASSERT_NE(hText, nullptr);
    std::memcpy(GlobalLock(hText), "hello", 6);
    GlobalUnlock(hText);
    // On success the clipboard owns the block, so the test must not free it.
    EXPECT_EQ(SetClipboardData(CF_TEXT, hText), hText);
    // Formats other than CF_TEXT, such as this one, are refused.
    EXPECT_EQ(SetClipboardData(2, hText), nullptr);
    EXPECT_TRUE(CloseClipboard());

    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    // The text outlasts the close and can be read without naming a window.
    ASSERT_TRUE(OpenClipboard(nullptr));
    HANDLE hRead = GetClipboardData(CF_TEXT);
    ASSERT_NE(hRead, nullptr);
    EXPECT_EQ(GlobalSize(hRead), 6u);
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(hRead)), "hello");
    GlobalUnlock(hRead);
    EXPECT_TRUE(CloseClipboard());
    // Already closed by the line above, so there is nothing left to close.
    EXPECT_FALSE(CloseClipboard());
}

TEST_F(TextInputTest, KeyMessagesCarryTheScanCodeOfTheKey)
{
    // Focus goes to the window first, as key input is meant for the focused one.
    SetFocus(m_hWnd);
    ASSERT_TRUE(detail::InjectKey(m_hWnd, 'V'));
    Pump();
    ASSERT_FALSE(g_kTextSeen.empty());
    // The mask takes the scan code together with the flag bits above it, so a result of exactly 47
    // also proves that the extended, previous-state and release flags are clear.
    EXPECT_EQ((g_kTextSeen[0].lParam >> 16) & 0xFFFF, 47); // V, first press, not extended
}
} // namespace
