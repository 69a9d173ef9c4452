// The emblem catalogue and window: tabs the guild grade allows, empty tabs, the icon array's scroll range, the
// choice cleared by a tab change, emblem numbers, and the head picture cut from the atlas pixel for pixel, with
// cells outside the atlas and atlases too narrow refused.
#include "CAppGuildSystem.h"

#include "AppWorldTables.h"
#include "CAppGuildEmblem.h"
#include "CAppGuildInfo.h"
#include "CAppIconData.h"
#include "GuildFixture.h"
#include "NiPixelData.h"
#include "NiSourceTexture.h"
#include "UIStaticImage.h"

namespace
{
using namespace guildtest;

constexpr const char* EMBLEMS = CAppGuildSystem::EMBLEM_FORM;

class CAppGuildEmblemTest : public GuildFixture
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first because everything below works on its m_pkGuild and
        // m_kWindows.
        GuildFixture::SetUp();
        // Tabs of 25, 10, 0, 5, 5 and 3 emblems; prices 100 to 300 for the first three tabs.
        const std::int32_t aiCounts[] = {25, 10, 0, 5, 5, 3};
        // Both value columns of a tab get the same count. Adding the counts up gives the tabs'
        // first emblem numbers used by the tests below: 0, 25, 35, 35, 40 and 45. The empty tab 2
        // therefore shares its first number with tab 3.
        for (int k = 0; k < 6; ++k)
        {
            m_kTabs.m_aaiValues[k][0] = aiCounts[k];
            m_kTabs.m_aaiValues[k][1] = aiCounts[k];
        }
        // Only three price rows count as present, although the loop fills six. The price of tab k
        // is 100 * (k + 1), so tab 1 costs 200.
        m_kPrices.m_iMax = 3;
        for (int k = 0; k < 6; ++k)
            m_kPrices.m_aaiValues[k][0] = 100 * (k + 1);
        // The catalogue is handed over by address, which is why both tables are fixture members
        // and not locals of SetUp: they have to outlive this function.
        m_pkGuild->SetCatalogue(nullptr, &m_kTabs, &m_kPrices);
        m_kWindows.m_kForms[EMBLEMS] = false;
        m_kWindows.At(EMBLEMS, "UID_GUILD_EMBLEM_SCROLL");
        // Four columns by five rows show 20 icons at once. The scroll range expected below is the
        // number of rows needed less these five.
        m_kWindows.m_iColumns = 4;
        m_kWindows.m_iRows = 5;
        CAppGuildInfo* pkInfo = CAppGuildInfo::GetInstance();
        pkInfo->SetGuildID(71);
        // Member grade 5 is the master, the only grade for which the emblem window opens. The
        // window test lowers it to 4 to see the refusal.
        pkInfo->SetMemberGrade(5);
    }
    // An atlas of uiColumns x uiRows cells, 32-bit pixels, each pixel's value its (x, y) position and cell row.
    static NiSourceTexture* MakeAtlas(std::uint32_t uiWidth, std::uint32_t uiHeight)
    {
        // Both sizes are in pixels, not cells: 256 x 128 makes the 8 x 4 cells of 32 x 32 that the
        // cutting test uses.
        NiPixelData* pkPixels = NiPixelData::Create(uiWidth, uiHeight, NiTexelFormat::RGBA32, 1, 1);
        // One 32-bit value covers one RGBA32 pixel, so the loop can index by y * uiWidth + x. This
        // counts on rows that follow each other without padding.
        auto* puiPixels = reinterpret_cast<std::uint32_t*>(pkPixels->LevelPixels(0));
        for (std::uint32_t y = 0; y < uiHeight; ++y)
            for (std::uint32_t x = 0; x < uiWidth; ++x)
                puiPixels[y * uiWidth + x] = (y << 16) | x;
        return NiSourceTexture::CreateFromPixelData(pkPixels);
    }

    CAppEtcRecord m_kTabs = {};
    CAppEtcRecord m_kPrices = {};
};

// A tab may be chosen when its index is not above the guild's grade: grade 3 allows tabs 1 and 3
// but not 4, and grade 0 allows only tab 0.
TEST_F(CAppGuildEmblemTest, TheGuildGradeDecidesWhichTabsMayBeChosen)
{
    m_kWindows.m_kForms[CAppGuildSystem::FORM] = false;
    m_pkGuild->Refresh();
    EXPECT_TRUE(m_kWindows.At(EMBLEMS, "UID_EBLEM_CHECKBT01").m_bChecked);
    EXPECT_FALSE(m_kWindows.At(EMBLEMS, "UID_EBLEM_CHECKBT06").m_bShown);
    struct Case
    {
        std::int32_t iGrade;
        std::int32_t iTab;
        bool bAllowed;
    };
    const Case akCases[] = {{0, 0, true}, {0, 1, false}, {3, 3, true}, {3, 1, true}, {3, 4, false}};
    for (const Case& kCase : akCases)
    {
        CAppGuildInfo::GetInstance()->SetGrade(kCase.iGrade);
        // Each case starts from tab 0, so a refused choice can be told from an accepted one by the
        // current tab. The log is cleared after this call to leave only what CheckEmblemTab
        // writes.
        m_pkGuild->SelectEmblemTab(0);
        m_kLog.clear();
        m_pkGuild->CheckEmblemTab(kCase.iTab);
        EXPECT_EQ(m_pkGuild->GetCurrentTab(), kCase.bAllowed ? kCase.iTab : 0) << kCase.iGrade << kCase.iTab;
        EXPECT_EQ(Logged("msg:GUILD_EMBLEM_IMPOSSIBLE_SELECT"), !kCase.bAllowed) << kCase.iGrade << kCase.iTab;
        // The check boxes count from one while tabs count from zero, so tab 3 is looked up as
        // UID_EBLEM_CHECKBT04. A refused tab's box must end up unchecked.
        EXPECT_EQ(m_kWindows.At(EMBLEMS, (std::string("UID_EBLEM_CHECKBT0") + std::to_string(kCase.iTab + 1)).c_str())
                      .m_bChecked,
                  kCase.bAllowed);
    }
}

TEST_F(CAppGuildEmblemTest, TabsFillTheIconListAndTheScrollRange)
{
    CAppGuildInfo::GetInstance()->SetGrade(4);
    m_pkGuild->FillEmblemTab(0);
    CAppIconListData* pkIcons = m_pkGuild->GetEmblemIconList();
    ASSERT_NE(pkIcons, nullptr);
    EXPECT_EQ(pkIcons->GetUsedCount(), 25u);
    char acCode[8];
    std::uint32_t uiCount = 0;
    std::int32_t iNumber = 0;
    // The code is compared by its first six characters, so the check doesn't depend on a
    // terminator in the buffer. Icon 24 is the last of tab 0 and carries emblem number 24.
    pkIcons->GetAt(24)->GetIcon(acCode, uiCount, iNumber);
    EXPECT_EQ(std::string(acCode, 6), "emb024");
    // 25 icons in 4 columns need 7 rows; 5 are visible, which leaves 2 rows to scroll.
    EXPECT_EQ(m_kWindows.At(EMBLEMS, "UID_GUILD_EMBLEM_SCROLL").m_iScrollMax, 2);
    // Tab 1 starts at emblem 25; tab 2 is empty and leaves the scroll bar as it was.
    m_pkGuild->FillEmblemTab(1);
    pkIcons->GetAt(0)->GetIcon(acCode, uiCount, iNumber);
    EXPECT_EQ(std::string(acCode, 6), "emb025");
    // Ten icons take 3 rows and fit into the 5 visible ones, so the range falls back to 0.
    EXPECT_EQ(m_kWindows.At(EMBLEMS, "UID_GUILD_EMBLEM_SCROLL").m_iScrollMax, 0);
    // 9 is a marker that none of these tabs would produce. If it is still there after the empty
    // tab is filled, the scroll bar was not written.
    m_kWindows.At(EMBLEMS, "UID_GUILD_EMBLEM_SCROLL").m_iScrollMax = 9;
    m_pkGuild->FillEmblemTab(2);
    EXPECT_EQ(pkIcons->GetUsedCount(), 0u);
    EXPECT_EQ(m_kWindows.At(EMBLEMS, "UID_GUILD_EMBLEM_SCROLL").m_iScrollMax, 9);
}

TEST_F(CAppGuildEmblemTest, SwitchingTabsClearsTheChoiceAndThePriceIsTheTabs)
{
    CAppGuildInfo::GetInstance()->SetGrade(4);
    m_pkGuild->SelectEmblemTab(1);
    // The argument is the position within the chosen tab, not the catalogue number, so the request
    // carries Make(1, 3) and not number 28.
    m_pkGuild->SelectEmblem(3);
    m_pkGuild->OpenEmblemConfirm();
    EXPECT_EQ(m_kWindows.LastBox()->m_kText, "Costs 200");
    m_pkGuild->SendEmblem();
    EXPECT_TRUE(Logged("send:Emblem|" + std::to_string(CAppGuildEmblem::Make(1, 3).m_uiValue)));
    m_pkGuild->SelectEmblemTab(0);
    m_kLog.clear();
    m_pkGuild->OpenEmblemConfirm();
    // Comparing the whole log also proves that no confirmation box opened next to the message.
    EXPECT_EQ(m_kLog, CallLog{"msg:GUILD_EMBLEM_NOSELECT"});
    // The window opens for the master only.
    m_pkGuild->ShowEmblemForm(true);
    EXPECT_TRUE(m_kWindows.IsFormShown(EMBLEMS));
    CAppGuildInfo::GetInstance()->SetMemberGrade(4);
    // The window is closed first; otherwise it would still be open from the master's call and the
    // refusal could not be seen.
    m_pkGuild->ShowEmblemForm(false);
    m_kLog.clear();
    m_pkGuild->ShowEmblemForm(true);
    EXPECT_FALSE(m_kWindows.IsFormShown(EMBLEMS));
    EXPECT_EQ(m_kLog, (CallLog{"msg:GUILD_EMBLEM_NOTMASTER", "npc-stage|0"}));
}

TEST_F(CAppGuildEmblemTest, EmblemNumbersAddTheTabsFirstNumber)
{
    struct Case
    {
        std::uint8_t ucTab;
        std::int16_t sIndex;
        std::int32_t iNumber;
    };
    // The number is the tab's first number plus the index: tab 3 starts at 25 + 10 + 0 = 35, so
    // index 2 gives 37. Tab 6, one past the last, still gets the full sum of 48, while tabs 7 and
    // 200 add nothing and return the bare index.
    const Case akCases[] = {{0, 4, 4}, {1, 0, 25}, {3, 2, 37}, {5, 1, 46}, {6, 1, 49}, {200, 3, 3}, {7, 2, 2}};
    for (const Case& kCase : akCases)
        EXPECT_EQ(m_pkGuild->GetEmblemNumber(CAppGuildEmblem::Make(kCase.ucTab, kCase.sIndex)), kCase.iNumber)
            << int(kCase.ucTab);
    // "No emblem" is a default value, a negative index, or a tab such as 0x80 or 255. Tab 0 with
    // index 0 is a real emblem, so zero must not be used to mean none.
    EXPECT_TRUE(CAppGuildEmblem{}.IsNone());
    EXPECT_TRUE(CAppGuildEmblem::Make(255, -1).IsNone());
    EXPECT_TRUE(CAppGuildEmblem::Make(0x80, 1).IsNone());
    EXPECT_TRUE(CAppGuildEmblem::Make(1, -1).IsNone());
    EXPECT_FALSE(CAppGuildEmblem::Make(0, 0).IsNone());
}

TEST_F(CAppGuildEmblemTest, TheHeadPictureIsCutFromItsCellPixelForPixel)
{
    // 8 x 4 cells of 32 x 32.
    m_pkGuild->SetEmblemAtlas(MakeAtlas(256, 128));
    // These are the first cell, a cell in the second row and the last one, so a mix-up of rows and
    // columns or a wrong edge would show.
    for (std::int32_t iNumber : {0, 9, 31})
    {
        NiRefPtr<NiPixelData> spCut = m_pkGuild->MakeEmblemPixels(iNumber);
        ASSERT_NE(spCut, nullptr) << iNumber;
        // The size is asserted before any pixel is read, because the loops below run over exactly
        // 16 x 11 values.
        ASSERT_EQ(spCut->LevelWidth(0), 16u);
        ASSERT_EQ(spCut->LevelHeight(0), 11u);
        const auto* puiCut = reinterpret_cast<const std::uint32_t*>(spCut->LevelPixels(0));
        // The cut starts 8 pixels right and 10 down within the cell. Emblem 9 is in column 1 of
        // row 1, so its cut begins at (40, 42) and its first pixel must hold (42 << 16) | 40.
        const std::uint32_t uiLeft = (iNumber % 8) * 32 + 8;
        const std::uint32_t uiTop = (iNumber / 8) * 32 + 10;
        for (std::uint32_t y = 0; y < 11; ++y)
            for (std::uint32_t x = 0; x < 16; ++x)
                ASSERT_EQ(puiCut[y * 16 + x], ((uiTop + y) << 16) | (uiLeft + x)) << iNumber << " " << x << "," << y;
    }
    NiRefPtr<UIStaticImage> spImage = m_pkGuild->MakeEmblemImage(9);
    ASSERT_NE(spImage, nullptr);
    EXPECT_EQ(spImage->GetSize().x, 16);
    EXPECT_EQ(spImage->GetSize().y, 11);
    EXPECT_NE(m_pkGuild->GetEmblemTexture(9), nullptr);
    // Cells outside the atlas, negative numbers and numbers beyond 511 give nothing.
    for (std::int32_t iNumber : {32, 500, -1})
        EXPECT_EQ(m_pkGuild->MakeEmblemPixels(iNumber), nullptr) << iNumber;
    EXPECT_EQ(m_pkGuild->GetEmblemTexture(512), nullptr);
    // An atlas narrower or lower than one cell gives nothing; no atlas gives nothing.
    m_pkGuild->SetEmblemAtlas(MakeAtlas(16, 64));
    // In whole cells a width of 16 gives zero columns, a number that cannot be divided by to find
    // an emblem's row.
    EXPECT_EQ(m_pkGuild->MakeEmblemPixels(0), nullptr);
    m_pkGuild->SetEmblemAtlas(MakeAtlas(64, 16));
    // Here there are two columns but no complete row, so even emblem 0 has no cell to be cut from.
    EXPECT_EQ(m_pkGuild->MakeEmblemPixels(0), nullptr);
    m_pkGuild->SetEmblemAtlas(nullptr);
    EXPECT_EQ(m_pkGuild->MakeEmblemImage(0), nullptr);
}
} // namespace
