// The block bar drawn into a headless window, read back from the window's pixels.
#include <gtest/gtest.h>

#include <Win32WindowDetail.h>

#include "CXProgressBar.h"

// Drives a progress bar through its window messages and checks what it draws by reading single
// pixels back. SetUp subclasses a static child of a small popup with the bar, the tests send
// positions, and PixelAt paints, captures the popup and returns one colour to compare with the
// bar's own colour fields. The busy test needs no window: it steps a separate bar and looks only
// at its position.
class CXProgressBarTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_hParent =
            CreateWindowExA(0, "#32770", "", WS_POPUP | WS_VISIBLE, 0, 0, 120, 20, nullptr, nullptr, nullptr, nullptr);
        HWND hBar = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 10, 5, 101, 7, m_hParent,
                                    reinterpret_cast<HMENU>(1004), nullptr, nullptr);
        ASSERT_TRUE(m_kBar.SubclassWindow(hBar));
        // One block, progress mode, range 0 to 100 (the launcher's set-up).
        m_kBar.SendMessage(CXProgressBar::WM_XPB_SETMODE, CXProgressBar::eModeProgress);
        m_kBar.SendMessage(CXProgressBar::WM_XPB_SETCOUNT, 1);
        m_kBar.SendMessage(CXProgressBar::WM_XPB_SETRANGE, 0, 100);
    }
    void TearDown() override { DestroyWindow(m_hParent); }

    // The coordinates are relative to the bar, but the capture is of the parent, so the bar's
    // place (10, 5) is added: (50, 3) reads pixel (60, 8).
    COLORREF PixelAt(int x, int y)
    {
        detail::PaintPendingWindows();
        HBITMAP hCapture = detail::CaptureWindow(m_hParent);
        HDC hDc = CreateCompatibleDC(nullptr);
        HGDIOBJ hOld = SelectObject(hDc, hCapture);
        const COLORREF uiColor = GetPixel(hDc, 10 + x, 5 + y);
        // The capture must leave the device context before it is deleted, as GDI does not delete a
        // bitmap that is still selected.
        SelectObject(hDc, hOld);
        DeleteDC(hDc);
        DeleteObject(hCapture);
        return uiColor;
    }

    HWND m_hParent = nullptr;
    CXProgressBar m_kBar{10, 0};
};

TEST_F(CXProgressBarTest, OneBlockAtHalfFillsTheLeftHalfOfItsInnerArea)
{
    m_kBar.SendMessage(CXProgressBar::WM_XPB_SETPOS, 50);
    // Block width = 101 - 1 gap = 100: frame at 0 and 99, bar from 1 to 1 + 50.
    EXPECT_EQ(PixelAt(0, 3), m_kBar.m_uiBlockBorder);
    EXPECT_EQ(PixelAt(99, 3), m_kBar.m_uiBlockBorder);
    EXPECT_EQ(PixelAt(1, 3), m_kBar.m_uiActiveFill);
    EXPECT_EQ(PixelAt(50, 3), m_kBar.m_uiActiveFill);
    EXPECT_EQ(PixelAt(51, 3), m_kBar.m_uiBlockFill);
    EXPECT_EQ(PixelAt(98, 3), m_kBar.m_uiBlockFill);
    EXPECT_EQ(PixelAt(50, 0), m_kBar.m_uiBlockBorder); // the margin keeps the frame
    EXPECT_EQ(PixelAt(100, 3), m_kBar.m_uiBackColor);  // the gap shows the background
}

TEST_F(CXProgressBarTest, FullPositionShowsTheWholeBlockActive)
{
    // A colour of its own tells the active frame from the ordinary one that the half-full test
    // sees.
    m_kBar.m_uiActiveBorder = RGB(53, 199, 188);
    m_kBar.SendMessage(CXProgressBar::WM_XPB_SETPOS, 100);
    EXPECT_EQ(PixelAt(0, 3), RGB(53, 199, 188));
    EXPECT_EQ(PixelAt(60, 3), m_kBar.m_uiActiveFill);
}

TEST_F(CXProgressBarTest, BusyModeBouncesBetweenTheEnds)
{
    CXProgressBar kBusy(3, 0);
    kBusy.m_iMode = CXProgressBar::eModeBusy;
    std::vector<int> kPositions;
    for (int i = 0; i < 5; ++i)
    {
        kBusy.Step();
        kPositions.push_back(kBusy.m_iPosition);
    }
    // Three blocks give positions 0 to 2. From 0 the bar climbs to 2, turns, falls to 0 and turns
    // again, showing each end for one step.
    EXPECT_EQ(kPositions, (std::vector<int>{1, 2, 1, 0, 1}));
}
