// The two-state bitmap check box: the owner's state chooses the bitmap, and a click only notifies the owner.
#include "CImageButton.h"

#include "SkinTestSupport.h"

namespace
{
// The box is created with BS_AUTOCHECKBOX, a style that toggles itself on a click, and must come
// out as BS_OWNERDRAW, so the check state changes only through SetCheck.
TEST(CImageButtonTest, TheOwnersStateChoosesTheBitmapAndAClickChangesNothing)
{
    skintest::ResourceFolder kResources;
    skintest::WriteBitmap(kResources.Path(), 21, 20, 10, [](int, int) { return RGB(10, 100, 10); });
    skintest::WriteBitmap(kResources.Path(), 22, 20, 10, [](int, int) { return RGB(240, 200, 0); });
    skintest::HostDialog kDialog;
    ASSERT_TRUE(kDialog.Create(60, 30));
    CImageButton kBox;
    kDialog.AddButton(kBox, 1015, BS_AUTOCHECKBOX, 5, 5, 20, 10);
    kBox.m_nUncheckedBitmap = 21;
    kBox.m_nCheckedBitmap = 22;
    EXPECT_EQ(kBox.GetStyle() & BS_TYPEMASK, DWORD(BS_OWNERDRAW));
    // The box covers x 5..24 and y 5..14 of the dialog, so (10, 8) lies inside its bitmap.
    EXPECT_EQ(skintest::PixelAt(kDialog.m_hWnd, 10, 8), RGB(10, 100, 10));

    ASSERT_TRUE(detail::InjectClick(kDialog.m_hWnd, 10, 8));
    kDialog.PumpPendingMessages();
    // The click reaches the owner as one command carrying the control id, while check state and
    // picture stay as they were.
    EXPECT_EQ(kDialog.m_kCommands, std::vector<int>{1015});
    EXPECT_EQ(kBox.GetCheck(), 0);
    EXPECT_EQ(skintest::PixelAt(kDialog.m_hWnd, 10, 8), RGB(10, 100, 10));

    kBox.SetCheck(1);
    kBox.Invalidate(FALSE);
    EXPECT_EQ(skintest::PixelAt(kDialog.m_hWnd, 10, 8), RGB(240, 200, 0));
}
} // namespace
