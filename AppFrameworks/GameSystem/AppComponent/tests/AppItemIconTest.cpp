/*
 * Checks how an item code such as "ah0002" becomes icon data, with its kind, number, class and
 * icon code looked up in the item tables. The fixture generates a set of tables in a scratch
 * folder, points the path manager at it and loads them, so the expected values depend on that
 * generated data.
 */
#include "AppItemIcon.h"

#include <cstring>
#include <memory>

#include <gtest/gtest.h>

#include "CAppDataTableManager.h"
#include "CAppDataTableSkeleton.h"
#include "CAppIconData.h"
#include "CAppPathManager.h"
#include "CAppTableFile.h"
#include "CStoreMgr.h"
#include "TestFolder.h"

class AppItemIconTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CAppPathManager::Create();
        g_pkAppPathManager->m_iRegion = 0;
        // Only the path counts; no such program file is created. Its Bin folder lies beside the
        // Data folder that the tables are written to next.
        g_pkAppPathManager->BuildFromModuleFileName(m_kFolder.Path("Bin/gameclient").c_str());
        ASSERT_TRUE(CAppDataTableSkeleton::Write(m_kFolder.Path("Data/DataTable").c_str(), {}));
        ASSERT_TRUE(CAppDataTableManager::GetInstance()->LoadItemTables());
        ASSERT_TRUE(CAppDataTableManager::GetInstance()->LoadItemResTables());
    }
    void TearDown() override
    {
        // The tables go before the path manager, the reverse of SetUp.
        DestroyDataTableSingletons();
        CAppPathManager::Destroy();
    }

    TestFolder m_kFolder;
};

TEST_F(AppItemIconTest, IconsCarryTheItemsInformation)
{
    struct Case
    {
        const char* m_pcCode;
        // Expected in m_iKind of the icon's info, whereas m_iKind below is compared with its m_iID
        // and m_iClass with its m_iValue.
        int32_t m_iInfoKind;
        int32_t m_iKind;
        int32_t m_iClass;
    };
    const Case akCases[] = {
        {"ah0002", 0, item_tbl_hat, 3},          {"sb0001", 1, item_tbl_ship_body, 47},
        {"sg0001", 1, item_tbl_ship_flag, 60},   {"wg0003", 0, item_tbl_gun, 1},
        {"mu0000", 0, item_tbl_mtr_upgrade, -1}, {"ci0000", 0, item_tbl_consume, 22}}; // generated consumable type 10
    for (const Case& kCase : akCases)
    {
        SCOPED_TRACE(kCase.m_pcCode);
        // The returned object belongs to the caller; 7 ends up in the second word and 12 comes
        // back as the count.
        std::unique_ptr<CAppIconData> pkIcon(CreateItemIconData(kCase.m_pcCode, 7, 12));
        ASSERT_NE(pkIcon, nullptr);
        const CAppIconItemInfo& kInfo = pkIcon->GetItemInfo();
        EXPECT_EQ(kInfo.m_iKind, kCase.m_iInfoKind);
        EXPECT_EQ(kInfo.m_iID, kCase.m_iKind);
        // Skips the two letters: "ah0002" gives 2.
        EXPECT_EQ(kInfo.m_ausWords[0], uint16_t(std::atoi(kCase.m_pcCode + 2)));
        EXPECT_EQ(kInfo.m_ausWords[1], 7);
        EXPECT_EQ(kInfo.m_iValue, kCase.m_iClass);
        // Room for seven characters and a terminator; strnlen keeps the comparison inside the
        // buffer.
        char acCode[8];
        uint32_t uiCount = 0;
        int32_t iNumber = 0;
        pkIcon->GetIcon(acCode, uiCount, iNumber);
        // The resource record's icon code ("ah0002"), cut to seven characters at most.
        EXPECT_EQ(std::string(acCode, strnlen(acCode, 8)), std::string(kCase.m_pcCode).substr(0, 7));
        EXPECT_EQ(uiCount, 12u);
        EXPECT_EQ(iNumber, -1);
    }
    // An unknown prefix gives null, and so does a known one whose number has no record.
    EXPECT_EQ(CreateItemIconData("zz0001", 1, 0), nullptr);
    EXPECT_EQ(CreateItemIconData("ah0099", 1, 0), nullptr);

    CAppItemOptionBlock kOptions{};
    kOptions.m_aiOption[3][0] = 17;
    kOptions.m_aiOptionExtra[9] = 5;
    CAppIconData kIcon(-1);
    FillItemIconData(kIcon, "ah0001", -1, 0, &kOptions);
    // The -1 passed above reads back as 0xFFFF from the 16-bit word.
    EXPECT_EQ(kIcon.GetItemInfo().m_ausWords[1], 0xFFFF);
    EXPECT_EQ(kIcon.GetItemInfo().m_aiOption[3][0], 17);
    EXPECT_EQ(kIcon.GetItemInfo().m_aiOptionExtra[9], 5);
}
