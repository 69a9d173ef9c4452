// An icon set with its hover outline and a list with its selection, drawn on the offscreen GL device through the
// renderer, against golden pictures; a few pixel checks pin what the pictures must show (the outline around the
// hovered slot, a wide empty-slot image grown around its slot, the selection behind the selected row only).
#include <memory>

#include "CAppPathManager.h"
#include "CAppScalarData.h"
#include "CAppStructData.h"
#include "ImageFixtureWriters.h"
#include "TestFolder.h"
#include "UIGLTestSupport.h"
#include "UIIcon.h"
#include "UIIconSet.h"
#include "UIListControl.h"
#include "UIListItem.h"
#include "UIStaticImage.h"

namespace
{
NiRefPtr<UIStaticImage> Solid(std::int16_t sSize, float fR, float fG, float fB)
{
    NiRefPtr<UIStaticImage> spImage = new UIStaticImage;
    spImage->CreateSolid(sSize, sSize, fR, fG, fB, 1.0f);
    return spImage;
}

std::uint32_t Rgb(int iR, int iG, int iB)
{
    return static_cast<std::uint32_t>(iR << 16 | iG << 8 | iB);
}

// Channels within the tolerance.
bool Near(std::uint32_t uiA, std::uint32_t uiB, int iTolerance = 6)
{
    for (int iShift : {0, 8, 16})
    {
        const int iA = static_cast<int>((uiA >> iShift) & 0xFF);
        const int iB = static_cast<int>((uiB >> iShift) & 0xFF);
        if (iA - iB > iTolerance || iB - iA > iTolerance)
            return false;
    }
    return true;
}
} // namespace

class UIListGLTest : public UIGLTest
{
protected:
    void SetUp() override
    {
        UIGLTest::SetUp();
        // The 40 x 40 slot outline: a yellow ring 2 pixels wide, clear inside.
        ImageFixtures::PNGSpec kRing;
        kRing.uiWidth = 40;
        kRing.uiHeight = 40;
        kRing.kRows.assign(40 * 40 * 4, 0);
        for (std::uint32_t y = 0; y < 40; ++y)
            for (std::uint32_t x = 0; x < 40; ++x)
                if (x < 2 || y < 2 || x >= 38 || y >= 38)
                {
                    std::uint8_t* puc = &kRing.kRows[(y * 40 + x) * 4];
                    puc[0] = 255;
                    puc[1] = 230;
                    puc[2] = 26;
                    puc[3] = 255;
                }
        const ImageFixtures::Bytes kFile = ImageFixtures::WritePNG(kRing);
        m_kFolder.WriteFile("slotoutline.png", std::string(kFile.begin(), kFile.end()));
        CAppPathManager::Create();
        g_pkAppPathManager->m_iRegion = 0;
        std::snprintf(g_pkAppPathManager->m_szUITexturePath, CAppPathManager::PATH_SIZE, "%s/",
                      m_kFolder.Root().c_str());
    }
    void TearDown() override
    {
        UIGLTest::TearDown();
        CAppPathManager::Destroy();
    }

    TestFolder m_kFolder;
};

TEST_F(UIListGLTest, IconSetWithItsHoverOutline)
{
    NiRefPtr<UIIconSet> spSet = new UIIconSet;
    UIRect kRect;
    kRect.Set(24, 24, 200, 48);
    spSet->SetRect(kRect);
    for (int i = 0; i < 4; ++i)
    {
        UIRect kSlot;
        kSlot.Set(static_cast<std::int16_t>(48 * i), 4, 32, 32);
        spSet->AddSlotRect(kSlot);
    }
    ASSERT_TRUE(spSet->SetIconCapacity(4));
    const float afColors[2][3] = {{0.9f, 0.2f, 0.2f}, {0.2f, 0.8f, 0.3f}};
    for (int i = 0; i < 2; ++i)
    {
        NiRefPtr<UIIcon> spIcon = new UIIcon("ITM0001");
        spIcon->SetImage(Solid(32, afColors[i][0], afColors[i][1], afColors[i][2]));
        spSet->SetIconAt(2 * i, spIcon);
    }
    // Empty slots show a 36-pixel grey frame, grown 2 pixels around the slot.
    spSet->SetEmptySlotImage(Solid(36, 0.5f, 0.5f, 0.5f));
    spSet->OnMouseMove(nullptr, WM_MOUSEMOVE, 0, MAKELPARAM(24 + 96 + 10, 24 + 4 + 10));
    ASSERT_EQ(spSet->GetHoveredSlot(), 2);

    ASSERT_NO_FATAL_FAILURE(DrawFrame({spSet}));
    const NiTestPicture kPicture = Picture();
    // Slot 2 (at 120, 28): its green icon and the yellow ring from (116, 24).
    EXPECT_TRUE(Near(kPicture.At(120 + 16, 28 + 16), Rgb(51, 204, 77)));
    EXPECT_TRUE(Near(kPicture.At(116, 24), Rgb(255, 230, 26)));
    EXPECT_TRUE(Near(kPicture.At(116 + 39, 24 + 39), Rgb(255, 230, 26)));
    // Slot 1 (72, 28 to 104, 60): grey from (70, 26) to (105, 61).
    const std::uint32_t uiBackground = kPicture.At(250, 180);
    EXPECT_TRUE(Near(kPicture.At(70, 26), Rgb(128, 128, 128)));
    EXPECT_TRUE(Near(kPicture.At(69, 26), uiBackground));
    EXPECT_TRUE(Near(kPicture.At(105, 61), Rgb(128, 128, 128)));
    EXPECT_TRUE(Near(kPicture.At(105, 62), uiBackground));
    EXPECT_TRUE(MatchesGolden(kPicture, GoldenPath("ui_iconset_hover"), 4));
}

TEST_F(UIListGLTest, ListWithItsSelection)
{
    NiRefPtr<UIListControl> spList = new UIListControl;
    UIRect kRect;
    kRect.Set(16, 40, 220, 110);
    spList->SetRect(kRect);
    NiRefPtr<UIListItem> spTemplate = new UIListItem;
    UIRect kRow;
    kRow.Set(0, 0, 200, 18);
    spTemplate->SetRect(kRow);
    NiRefPtr<UIStaticImage> spMark = Solid(14, 0.9f, 0.9f, 0.9f);
    UIRect kMark;
    kMark.Set(4, 2, 14, 14);
    spMark->SetRect(kMark);
    spTemplate->AddColumn(spMark);
    NiRefPtr<UIStaticImage> spSelection = new UIStaticImage;
    spSelection->CreateSolid(200, 18, 0.2f, 0.3f, 0.8f, 1.0f);
    spList->SetSelectionImage(spSelection);
    spList->SetItemGap(22);
    spList->SetRowTemplate(spTemplate);
    spList->SetRowCount(5);

    // Three records: the last two rows show nothing and hide their picture.
    CAppStructListData kRecords(-1);
    CAppStructLayout* pkLayout = new CAppStructLayout;
    pkLayout->AddMember(eBOOL);
    kRecords.SetLayout(pkLayout);
    for (int i = 0; i < 3; ++i)
        kRecords.AddStruct()->SetBool(0, true);
    UIListControlDataLink* pkLink = new UIListControlDataLink;
    spList->SetDataLink(pkLink);
    kRecords.AddObserver(pkLink);
    spList->RefreshRows();
    spList->OnLButtonDown(nullptr, WM_LBUTTONDOWN, 0, MAKELPARAM(16 + 100, 40 + 22 + 5));
    ASSERT_EQ(spList->GetSelectedIndex(), 1);

    ASSERT_NO_FATAL_FAILURE(DrawFrame({spList}));
    const NiTestPicture kPicture = Picture();
    const std::uint32_t uiBackground = kPicture.At(250, 180);
    // Row 1 (y 62 .. 79): blue behind, the mark over it; row 0 and row 3 without selection.
    EXPECT_TRUE(Near(kPicture.At(16 + 100, 62 + 9), Rgb(51, 77, 204)));
    EXPECT_TRUE(Near(kPicture.At(16 + 6, 62 + 6), Rgb(230, 230, 230)));
    EXPECT_TRUE(Near(kPicture.At(16 + 100, 40 + 9), uiBackground));
    EXPECT_TRUE(Near(kPicture.At(16 + 6, 40 + 6), Rgb(230, 230, 230)));
    EXPECT_TRUE(Near(kPicture.At(16 + 6, 40 + 66 + 6), uiBackground));
    EXPECT_TRUE(MatchesGolden(kPicture, GoldenPath("ui_list_selection"), 4));
}
