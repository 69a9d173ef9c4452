#include "UIIconManager.h"

#include <cstring>

#include "UIIconTestSupport.h"
#include "UITestSupport.h"

class UIIconManagerTest : public UITest
{
protected:
    void TearDown() override
    {
        UIIconManager::DestroyInstance();
        UITest::TearDown();
    }
};

TEST_F(UIIconManagerTest, CellsAreCutFromTheSheetOfTheirPrefixAndSize)
{
    IconFolderScope kIcons;
    kIcons.WriteIcon("PQR.png", IconSheetPng(512, 96, 1));
    kIcons.WriteIcon("PQR40.png", IconSheetPng(640, 80, 2));
    const struct
    {
        const char* m_pcName;
        std::uint32_t m_uiSize;
        std::uint32_t m_uiLeft, m_uiTop;
        std::uint8_t m_ucMark;
    } akCases[] = {
        {"PQR12", 32, 12 * 32, 0, 1},  // row 0, column 12
        {"PQR12", 40, 480, 0, 2},      // the 40-pixel sheet, from pixel 480 of its first row
        {"PQR16", 32, 0, 32, 1},       // row 1, column 0
        {"PQR", 32, 0, 0, 1},          // no number is cell 0
        {"PQR0000033", 32, 32, 64, 1}, // seven digits
    };
    for (const auto& kCase : akCases)
    {
        SCOPED_TRACE(std::string(kCase.m_pcName) + " at " + std::to_string(kCase.m_uiSize));
        NiRefPtr<UIStaticImage> spIcon = UIIconManager::GetInstance()->GetIcon(kCase.m_pcName, kCase.m_uiSize);
        ASSERT_TRUE(spIcon);
        EXPECT_EQ(spIcon->GetSize(), UIPoint(kCase.m_uiSize, kCase.m_uiSize));
        const NiPixelData* pkPixels = PicturePixels(spIcon);
        ASSERT_NE(pkPixels, nullptr);
        ASSERT_EQ(pkPixels->LevelWidth(0), kCase.m_uiSize);
        for (std::uint32_t y : {0u, kCase.m_uiSize - 1})
            for (std::uint32_t x : {0u, 7u, kCase.m_uiSize - 1})
                EXPECT_EQ(PixelAt(pkPixels, x, y), SheetPixel(kCase.m_uiLeft + x, kCase.m_uiTop + y, kCase.m_ucMark))
                    << x << "," << y;
    }
}

TEST_F(UIIconManagerTest, TheFirstRequestGetsTheTemplateAndLaterOnesCopies)
{
    IconFolderScope kIcons;
    kIcons.WriteIcon("SKL.png", IconSheetPng(512, 32));
    UIIconManager* pkIcons = UIIconManager::GetInstance();
    NiRefPtr<UIStaticImage> spFirst = pkIcons->GetIcon("SKL3", 32);
    NiRefPtr<UIStaticImage> spSecond = pkIcons->GetIcon("SKL3", 32);
    ASSERT_TRUE(spFirst && spSecond);
    EXPECT_NE(spFirst.Get(), spSecond.Get());
    EXPECT_FALSE(spFirst->IsClone());
    EXPECT_TRUE(spSecond->IsClone());
    EXPECT_EQ(PixelAt(PicturePixels(spSecond), 5, 5), SheetPixel(3 * 32 + 5, 5));
    EXPECT_EQ(pkIcons->GetIconCount(), 1u);
    // Moving a copy leaves the template where it was.
    spSecond->SetPos(100, 100);
    EXPECT_EQ(spFirst->GetPos(), UIPoint(0, 0));
    EXPECT_EQ(pkIcons->GetSheetLoads(), 1u);
}

TEST_F(UIIconManagerTest, AMissingSheetIsCutFromTheFallbackUnderTheRequestedKey)
{
    IconFolderScope kIcons;
    kIcons.WriteIcon("def.png", IconSheetPng(512, 64, 5));
    UIIconManager* pkIcons = UIIconManager::GetInstance();
    NiRefPtr<UIStaticImage> spIcon = pkIcons->GetIcon("XYZ17", 32);
    ASSERT_TRUE(spIcon);
    EXPECT_EQ(PixelAt(PicturePixels(spIcon), 0, 0), SheetPixel(32, 32, 5));
    EXPECT_NE(pkIcons->GetCurrentSheetPath().find("def.png"), std::string::npos);
    // Stored as "XYZ17_32": the next request is a copy, with no further sheet read.
    NiRefPtr<UIStaticImage> spAgain = pkIcons->GetIcon("XYZ17", 32);
    ASSERT_TRUE(spAgain);
    EXPECT_TRUE(spAgain->IsClone());
    EXPECT_EQ(pkIcons->GetIconCount(), 1u);
}

TEST_F(UIIconManagerTest, CellsOutsideTheSheetAreClippedAndTransparent)
{
    IconFolderScope kIcons;
    // 40 wide and 48 high: cell 1 at 32 starts inside the sheet and runs past its right and bottom edges.
    kIcons.WriteIcon("CLP.png", IconSheetPng(40, 48));
    UIIconManager* pkIcons = UIIconManager::GetInstance();
    NiRefPtr<UIStaticImage> spPartial = pkIcons->GetIcon("CLP17", 32);
    ASSERT_TRUE(spPartial);
    const NiPixelData* pkPixels = PicturePixels(spPartial);
    EXPECT_EQ(PixelAt(pkPixels, 7, 15), SheetPixel(39, 47));
    EXPECT_EQ(PixelAt(pkPixels, 8, 0), 0u);  // right of the sheet
    EXPECT_EQ(PixelAt(pkPixels, 0, 16), 0u); // below the sheet
    // A cell wholly outside the sheet is an empty picture, still stored.
    NiRefPtr<UIStaticImage> spOutside = pkIcons->GetIcon("CLP9999999", 32);
    ASSERT_TRUE(spOutside);
    EXPECT_EQ(PixelAt(PicturePixels(spOutside), 31, 31), 0u);
    EXPECT_EQ(pkIcons->GetIconCount(), 2u);
}

TEST_F(UIIconManagerTest, BadNamesAndUnreadableSheetsGiveNothingAndStoreNothing)
{
    IconFolderScope kIcons;
    kIcons.WriteIcon("BAD.png", "not a picture");
    kIcons.WriteIcon("NUM.png", IconSheetPng(512, 32));
    UIIconManager* pkIcons = UIIconManager::GetInstance();
    for (const char* pcName : {"", "NU", "NUM12345678", static_cast<const char*>(nullptr)})
        EXPECT_FALSE(pkIcons->GetIcon(pcName, 32)) << (pcName ? pcName : "null");
    EXPECT_FALSE(pkIcons->GetIcon("NUM1", 0));
    // Neither the sheet nor the fallback can be read: nothing is stored, and a later request reads again.
    EXPECT_FALSE(pkIcons->GetIcon("BAD1", 32));
    EXPECT_FALSE(pkIcons->GetIcon("BAD1", 32));
    EXPECT_EQ(pkIcons->GetSheetLoads(), 2u);
    EXPECT_FALSE(pkIcons->GetIcon("QQQ1", 32));
    EXPECT_EQ(pkIcons->GetIconCount(), 0u);
    // An eight-byte name without terminator is read as at most its eight bytes and the next three.
    const char acName[8] = {'N', 'U', 'M', '1', '2', '3', '4', '5'};
    char acPadded[12] = {};
    std::memcpy(acPadded, acName, sizeof(acName));
    EXPECT_TRUE(pkIcons->GetIcon(acPadded, 32));
}

TEST_F(UIIconManagerTest, AlternatingSheetsStayDecodedWithinTheCacheSize)
{
    IconFolderScope kIcons;
    kIcons.WriteIcon("AAA.png", IconSheetPng(512, 64, 1));
    kIcons.WriteIcon("BBB.png", IconSheetPng(512, 64, 2));
    UIIconManager* pkIcons = UIIconManager::GetInstance();
    const auto Name = [](int i) { return std::string(i % 2 ? "BBB" : "AAA") + std::to_string(i); };
    for (int i = 0; i < 6; i++)
        ASSERT_TRUE(pkIcons->GetIcon(Name(i).c_str(), 32));
    EXPECT_EQ(pkIcons->GetSheetLoads(), 2u);
    EXPECT_EQ(pkIcons->GetLoadedSheetCount(), 2u);
    // With room for one sheet each switch reads the sheet again, and only one stays loaded.
    pkIcons->SetSheetCacheSize(1);
    EXPECT_EQ(pkIcons->GetLoadedSheetCount(), 1u);
    for (int i = 10; i < 14; i++)
    {
        NiRefPtr<UIStaticImage> spIcon = pkIcons->GetIcon(Name(i).c_str(), 32);
        ASSERT_TRUE(spIcon);
        EXPECT_EQ(PixelAt(PicturePixels(spIcon), 0, 0) & 0x0F00u, (i % 2 ? 2u : 1u) << 8);
    }
    EXPECT_EQ(pkIcons->GetSheetLoads(), 6u);
    EXPECT_EQ(pkIcons->GetLoadedSheetCount(), 1u);
}
