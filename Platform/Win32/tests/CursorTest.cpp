// Cursors: ".cur" files (32-bit, 1-bit with mask), the first frame of ".ani" files, the stock arrow, and the
// current cursor.
#include <gtest/gtest.h>

#include <fstream>
#include <windows.h>

#include "CursorFileWriter.h"
#include "TestFolder.h"
#include "Win32Detail.h"

namespace
{
struct Pixels
{
    int m_iWidth = 0, m_iHeight = 0;
    POINT m_kHot = {0, 0};
    std::vector<uint32_t> m_kArgb;
};

// Uses EXPECT because googletest's ASSERT macros need a function returning void. After a failure
// the caller still gets whatever was filled in.
Pixels Read(HCURSOR hCursor)
{
    Pixels kPixels;
    EXPECT_TRUE(detail::GetCursorPixels(hCursor, kPixels.m_iWidth, kPixels.m_iHeight, kPixels.m_kHot, kPixels.m_kArgb));
    return kPixels;
}

// Binary mode keeps the bytes unchanged, and the temporary stream closes at the end of the
// statement, so the file is complete before it is loaded.
void WriteFile(const std::string& kPath, const std::string& kBytes)
{
    std::ofstream(kPath, std::ios::binary).write(kBytes.data(), std::streamsize(kBytes.size()));
}
} // namespace

TEST(CursorTest, CursorFilesDecodeWithTheirMasksAndHotSpots)
{
    TestFolder kFolder;
    std::vector<uint32_t> kColours = {0xFF102030, 0x80FFFFFF, 0x00000000, 0xFF000000};
    WriteFile(kFolder.Path("four.cur"), cursorfile::Cursor32(2, 2, kColours, 1, 1));
    // Read pixel by pixel this is black, white, transparent, black, which gives the four values
    // expected of kMask below.
    std::vector<bool> kBlack = {true, false, false, true}, kTransparent = {false, false, true, false};
    const std::string kOneBit = cursorfile::Cursor1(2, 2, kBlack, kTransparent, 0, 1);
    WriteFile(kFolder.Path("mask.cur"), kOneBit);
    // The two frames differ in content, so comparing with kMask can tell which one was decoded.
    WriteFile(kFolder.Path("anim.ani"), cursorfile::Animation({kOneBit, cursorfile::Cursor32(2, 2, kColours, 1, 1)}));

    HCURSOR hFour = static_cast<HCURSOR>(
        LoadImageA(nullptr, kFolder.ProgramPath("FOUR.CUR").c_str(), IMAGE_CURSOR, 0, 0, LR_LOADFROMFILE));
    ASSERT_NE(hFour, nullptr);
    Pixels kFour = Read(hFour);
    EXPECT_EQ(kFour.m_iWidth, 2);
    EXPECT_EQ(kFour.m_kHot.x, 1);
    EXPECT_EQ(kFour.m_kArgb, kColours);

    HCURSOR hMask = static_cast<HCURSOR>(
        LoadImageA(nullptr, kFolder.ProgramPath("mask.cur").c_str(), IMAGE_CURSOR, 0, 0, LR_LOADFROMFILE));
    ASSERT_NE(hMask, nullptr);
    Pixels kMask = Read(hMask);
    EXPECT_EQ(kMask.m_kArgb, (std::vector<uint32_t>{0xFF000000, 0xFFFFFFFF, 0x00000000, 0xFF000000}));
    EXPECT_EQ(kMask.m_kHot.y, 1);

    HCURSOR hAnim = static_cast<HCURSOR>(
        LoadImageA(nullptr, kFolder.ProgramPath("anim.ani").c_str(), IMAGE_CURSOR, 0, 0, LR_LOADFROMFILE));
    ASSERT_NE(hAnim, nullptr);
    EXPECT_EQ(Read(hAnim).m_kArgb, kMask.m_kArgb); // the first frame

    // Broken and missing files load nothing.
    const std::string kTruncated = kOneBit.substr(0, kOneBit.size() - 3);
    // Losing just the last three bytes is enough to be refused, so the decoder has to check
    // lengths up to the end of the data.
    EXPECT_EQ(detail::LoadCursorFromMemory(reinterpret_cast<const uint8_t*>(kTruncated.data()), kTruncated.size()),
              nullptr);
    EXPECT_EQ(LoadImageA(nullptr, kFolder.ProgramPath("none.cur").c_str(), IMAGE_CURSOR, 0, 0, LR_LOADFROMFILE),
              nullptr);

    // The current cursor; destroyed cursors are gone, the stock arrow stays.
    HCURSOR hArrow = LoadCursorA(nullptr, IDC_ARROW);
    ASSERT_NE(hArrow, nullptr);
    EXPECT_EQ(LoadCursorA(nullptr, IDC_ARROW), hArrow);
    SetCursor(hArrow);
    // SetCursor answers the cursor it replaces.
    EXPECT_EQ(SetCursor(hFour), hArrow);
    EXPECT_EQ(GetCursor(), hFour);
    // hFour is destroyed while it is the current cursor; the second call fails because the handle
    // is gone.
    EXPECT_TRUE(DestroyCursor(hFour));
    EXPECT_FALSE(DestroyCursor(hFour));
    EXPECT_TRUE(DestroyCursor(hArrow));
    // Read also expects success, which shows the arrow still answers although DestroyCursor
    // returned TRUE for it.
    EXPECT_EQ(Read(hArrow).m_kHot.x, 0);
    EXPECT_TRUE(DestroyCursor(hMask));
    EXPECT_TRUE(DestroyCursor(hAnim));
    // Leaves a living cursor as the current one, since hFour was destroyed.
    SetCursor(hArrow);
}
