// The modeless dialog wrapper: messages reach the wrapper from WM_INITDIALOG on, Destroy and the destructor end
// the window, and a window destroyed elsewhere is forgotten.
#include "CAppWinDialog.h"

#include <gtest/gtest.h>

#include <vector>

#include "Win32DialogDetail.h"
#include "windows.h"

namespace
{
constexpr int kToolDialog = 7001;

class RecordingDialog : public CAppWinDialog
{
public:
    bool OnMessage(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override
    {
        m_kMessages.push_back(uiMsg);
        if (uiMsg == WM_COMMAND && LOWORD(wParam) == 11)
        {
            DestroyWindow(hWnd);
            return true;
        }
        return CAppWinDialog::OnMessage(hWnd, uiMsg, wParam, lParam);
    }
    std::vector<UINT> m_kMessages;
};

class CAppWinDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        win32res::DialogTemplate kTemplate;
        kTemplate.m_uiStyle = WS_POPUP | WS_CAPTION | WS_VISIBLE;
        kTemplate.m_kTitle = "Effect tool";
        kTemplate.m_kRect = {0, 0, 300, 200};
        kTemplate.m_kItems = {{"Button", "Close", 11, WS_VISIBLE, {10, 10, 80, 30}}};
        win32res::RegisterDialogTemplate(kToolDialog, kTemplate);
    }
    void TearDown() override { win32res::UnregisterDialogTemplate(kToolDialog); }
};

TEST_F(CAppWinDialogTest, MessagesReachTheWrapperFromInitDialogOn)
{
    RecordingDialog kDialog;
    ASSERT_TRUE(kDialog.Create(nullptr, kToolDialog, nullptr));
    ASSERT_TRUE(kDialog.IsCreated());
    // The window's creation messages (WM_NCCREATE, WM_CREATE, WM_SIZE) came before WM_INITDIALOG: none of them.
    ASSERT_FALSE(kDialog.m_kMessages.empty());
    EXPECT_EQ(kDialog.m_kMessages.front(), UINT(WM_INITDIALOG));
    EXPECT_EQ(reinterpret_cast<CAppWinDialog*>(GetWindowLongPtrA(kDialog.GetHandle(), DWLP_USER)), &kDialog);

    SendMessageA(kDialog.GetHandle(), WM_USER + 5, 0, 0);
    EXPECT_EQ(kDialog.m_kMessages.back(), UINT(WM_USER + 5));

    EXPECT_DEBUG_DEATH(kDialog.Create(nullptr, kToolDialog, nullptr), "IsCreated\\(\\) == false");

    HWND hWnd = kDialog.GetHandle();
    EXPECT_TRUE(kDialog.Destroy());
    EXPECT_FALSE(IsWindow(hWnd));
    EXPECT_FALSE(kDialog.IsCreated());
    EXPECT_FALSE(kDialog.Destroy());
}

TEST_F(CAppWinDialogTest, AWindowDestroyedElsewhereIsForgotten)
{
    HWND hWnd = nullptr;
    {
        RecordingDialog kDialog;
        ASSERT_TRUE(kDialog.Create(nullptr, kToolDialog, nullptr));
        hWnd = kDialog.GetHandle();
        SendMessageA(hWnd, WM_COMMAND, 11, 0); // its own handler destroys it
        EXPECT_FALSE(IsWindow(hWnd));
        EXPECT_FALSE(kDialog.IsCreated());
        EXPECT_EQ(kDialog.m_kMessages.back(), UINT(WM_NCDESTROY));
        // The wrapper can make a new window now.
        ASSERT_TRUE(kDialog.Create(nullptr, kToolDialog, nullptr));
        hWnd = kDialog.GetHandle();
    }
    EXPECT_FALSE(IsWindow(hWnd)); // the destructor destroyed it

    CAppWinDialog kMissing;
    EXPECT_FALSE(kMissing.Create(nullptr, kToolDialog + 1, nullptr));
    EXPECT_FALSE(kMissing.IsCreated());
}
} // namespace
