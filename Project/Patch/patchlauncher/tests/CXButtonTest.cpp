// The bitmap push button: which image shows in each state, its transparent colour left undrawn, the empty slots
// after a failed load, and hover tracking through the mouse capture.
#include "CXButton.h"

#include "SkinTestSupport.h"

namespace
{
const COLORREF g_uiMagenta = RGB(255, 0, 255);
const COLORREF g_uiHover = RGB(200, 40, 40);
const COLORREF g_uiNormal = RGB(40, 40, 200);
const COLORREF g_uiDisabled = RGB(90, 90, 90);

class CXButtonTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // 10 x 10 images with a magenta left column, drawn centred in a 30 x 20 button at (20, 10): x 30..39 and
        // y 15..24 in the dialog.
        for (const auto& kImage :
             {std::make_pair(11u, g_uiHover), std::make_pair(12u, g_uiNormal), std::make_pair(13u, g_uiDisabled)})
            skintest::WriteBitmap(m_kResources.Path(), kImage.first, 10, 10,
                                  [&](int x, int) { return x == 0 ? g_uiMagenta : kImage.second; });
        ASSERT_TRUE(m_kDialog.Create(100, 50));
        m_hButton = m_kDialog.AddButton(m_kButton, 7, BS_PUSHBUTTON, 20, 10, 30, 20);
    }

    COLORREF ImageColor() { return skintest::PixelAt(m_kDialog.m_hWnd, 35, 20); }
    COLORREF TransparentColumn() { return skintest::PixelAt(m_kDialog.m_hWnd, 30, 20); }

    skintest::ResourceFolder m_kResources;
    skintest::HostDialog m_kDialog;
    CXButton m_kButton;
    HWND m_hButton = nullptr;
};

TEST_F(CXButtonTest, ShowsTheImageOfEachStateAndSkipsTheTransparentColour)
{
    ASSERT_TRUE(m_kButton.SetBitmaps(11, g_uiMagenta, 12, g_uiMagenta));
    EXPECT_EQ(m_kButton.GetStyle() & BS_TYPEMASK, DWORD(BS_OWNERDRAW));
    EXPECT_EQ(ImageColor(), g_uiNormal);
    // The magenta column is not drawn: the button's background shows there.
    EXPECT_EQ(TransparentColumn(), GetSysColor(COLOR_BTNFACE));

    // Pressed: the hover image, one pixel right and down.
    m_kButton.SetState(TRUE);
    EXPECT_EQ(ImageColor(), g_uiHover);
    EXPECT_EQ(skintest::PixelAt(m_kDialog.m_hWnd, 31, 20), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(skintest::PixelAt(m_kDialog.m_hWnd, 32, 20), g_uiHover);
    EXPECT_EQ(skintest::PixelAt(m_kDialog.m_hWnd, 35, 15), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(skintest::PixelAt(m_kDialog.m_hWnd, 35, 25), g_uiHover);
    m_kButton.SetState(FALSE);
    EXPECT_EQ(ImageColor(), g_uiNormal);

    // Disabled without a disabled image: the hover image; with one: that image.
    m_kButton.Enable(FALSE);
    EXPECT_EQ(ImageColor(), g_uiHover);
    ASSERT_TRUE(m_kButton.SetBitmapDisabled(13, g_uiMagenta));
    EXPECT_EQ(ImageColor(), g_uiDisabled);
    m_kButton.Enable(TRUE);
    EXPECT_EQ(ImageColor(), g_uiNormal);

    // Setting the pair again empties the disabled slot.
    ASSERT_TRUE(m_kButton.SetBitmaps(11, g_uiMagenta, 12, g_uiMagenta));
    m_kButton.Enable(FALSE);
    EXPECT_EQ(ImageColor(), g_uiHover);
}

TEST_F(CXButtonTest, AFailedSecondBitmapLeavesNoBitmapAtAll)
{
    ASSERT_TRUE(m_kButton.SetBitmaps(11, g_uiMagenta, 12, g_uiMagenta));
    EXPECT_FALSE(m_kButton.SetBitmaps(11, g_uiMagenta, 99, g_uiMagenta));
    EXPECT_FALSE(m_kButton.HasBitmap());
    EXPECT_EQ(ImageColor(), GetSysColor(COLOR_BTNFACE));
    EXPECT_FALSE(m_kButton.SetBitmapDisabled(98, g_uiMagenta));
}

TEST_F(CXButtonTest, HoverFollowsTheMouseAndAClickStillReachesTheOwner)
{
    ASSERT_TRUE(m_kButton.SetBitmaps(11, g_uiMagenta, 12, g_uiMagenta));
    ASSERT_TRUE(detail::InjectMouseMove(m_kDialog.m_hWnd, 35, 15));
    m_kDialog.PumpPendingMessages();
    EXPECT_TRUE(m_kButton.IsHover());
    EXPECT_EQ(GetCapture(), m_hButton);
    EXPECT_EQ(ImageColor(), g_uiHover);

    // Leaving the button (the capture still routes the move to it) ends the hover and frees the mouse.
    ASSERT_TRUE(detail::InjectMouseMove(m_kDialog.m_hWnd, 80, 40));
    m_kDialog.PumpPendingMessages();
    EXPECT_FALSE(m_kButton.IsHover());
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(ImageColor(), g_uiNormal);

    ASSERT_TRUE(detail::InjectClick(m_kDialog.m_hWnd, 35, 15));
    m_kDialog.PumpPendingMessages();
    EXPECT_EQ(m_kDialog.m_kCommands, std::vector<int>{7});
}
} // namespace
