// The demo layout of the pet's mini view, command bar and window on the offscreen GL device, driven through the
// client's pet links: a combat pet item worn in the pet slot, the server's summon and stats block show the mini view,
// whose HP and MP bars and the window's bars stand at the pet's values. The pictures are the demo's generated ones.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "AppItemKind.h"
#include "AppItemTables.h"
#include "CAppClientPetLinks.h"
#include "CAppClientPetWindowLinks.h"
#include "CAppDataRegistry.h"
#include "CAppInventorySystem.h"
#include "CAppItemBase.h"
#include "CAppItemFactory.h"
#include "CAppPathManager.h"
#include "CAppPetRecord.h"
#include "CAppPetSystem.h"
#include "CAppServerItemRecord.h"
#include "CAppUIManager.h"
#include "ItemTableTree.h"
#include "NiTestPixelCount.h"
#include "TestFolder.h"
#include "UIForm.h"
#include "UIGLTestSupport.h"
#include "UIManagersTeardown.h"

namespace
{
template <class T> void PutValue(std::vector<char>& kBytes, std::size_t stOffset, T tValue)
{
    if (kBytes.size() < stOffset + sizeof tValue)
        kBytes.resize(stOffset + sizeof tValue, 0);
    std::memcpy(kBytes.data() + stOffset, &tValue, sizeof tValue);
}

class PetWindowLayoutGLTest : public UIGLTest
{
protected:
    PetWindowLayoutGLTest() : UIGLTest(1024, 600) {}
    void SetUp() override
    {
        UIGLTest::SetUp();
        ASSERT_TRUE(m_kTables.IsLoaded());
        // Pet row 1 is a combat pet of attack kind 0.
        ASSERT_TRUE(ItemTableTree::PutItemI32(item_tbl_pet, 1, offsetof(CAppPetItemRecord, m_iType), 2));
        ASSERT_TRUE(ItemTableTree::PutItemI32(item_tbl_pet, 1, offsetof(CAppPetItemRecord, m_iAttackType), 0));
        const std::string kGenerator = TestPath("TALUVESTA_SPLASHGEN", "build:tools/splashgen");
        const std::string kCommand = kGenerator + " --ui '" + m_kFolder.Path("Texture") + "'";
        ASSERT_EQ(std::system(kCommand.c_str()), 0) << kCommand;
        CreateDataRegistries();
        CAppPathManager::Create();
        g_pkAppPathManager->m_iRegion = 0;
        std::snprintf(g_pkAppPathManager->m_szUITexturePath, CAppPathManager::PATH_SIZE, "%s/",
                      m_kFolder.Path("Texture").c_str());
        CAppClientPetLinks::Install();
        CAppClientPetWindowLinks::Install();
        m_pkInven = CAppInventorySystem::GetInstance();
        m_pkPets = CAppPetSystem::GetInstance();
        const std::string kLayout = TestPath("TALUVESTA_DEMO_UI", "source:data/UI") + "/PetWindow.xml";
        ASSERT_TRUE(CAppUIManager::GetInstance()->LoadLayout(kLayout.c_str(), 2));
        for (const char* pcForm : {"UID_PET_MINIVIEW_FORM", "UID_PET_COMMAND_VIEW", "UID_PET_INFO_VIEW"})
            ASSERT_NE(CAppUIManager::GetInstance()->FindForm(pcForm), nullptr) << pcForm;
    }
    void TearDown() override
    {
        CAppPetSystem::DestroyInstance();
        CAppInventorySystem::DestroyInstance();
        CAppItemFactory::DestroyInstance();
        CAppClientPetWindowLinks::Uninstall();
        CAppClientPetLinks::Uninstall();
        DestroyUIManagers();
        CAppPathManager::Destroy();
        DestroyDataRegistries();
        UIGLTest::TearDown();
    }

    // The pet item worn in the pet slot: level 3, 90 HP, 45 MP, traits 6000, 4500 and 3000 of 10000.
    void WearPet()
    {
        std::uint8_t aucPet[CAppPetRecord::SIZE] = {};
        aucPet[CAppPetRecord::LEVEL] = 3;
        const std::int32_t aiValues[][2] = {{CAppPetRecord::FORM, 2},
                                            {CAppPetSystem::RECORD_HP, 90},
                                            {CAppPetSystem::RECORD_MP, 45},
                                            {CAppPetSystem::RECORD_TRAITS, 6000},
                                            {CAppPetSystem::RECORD_TRAITS + 4, 4500},
                                            {CAppPetSystem::RECORD_TRAITS + 8, 3000},
                                            {CAppPetRecord::TRAIT_GRADES, 1},
                                            {CAppPetRecord::TRAIT_GRADES + 4, 2},
                                            {CAppPetRecord::TRAIT_GRADES + 8, 3}};
        for (const auto& aiValue : aiValues)
            std::memcpy(aucPet + aiValue[0], &aiValue[1], 4);
        CAppServerItemRecord kRecord;
        kRecord.m_usSerial = 90;
        kRecord.m_iKind = item_tbl_pet;
        kRecord.m_usIndex = 1;
        kRecord.m_iStorage = 1;
        kRecord.m_iSlot = CAppInventorySystem::PET_SLOT;
        kRecord.m_pucPetRecord = aucPet;
        ASSERT_NE(m_pkInven->CreateItemFromServer(kRecord), nullptr);
        ASSERT_NE(m_pkInven->GetEquippedPetItem(), nullptr);
    }
    // The server's summon (6, 101) of pet object 8101 and its stats block (8, 52): 120 HP, 60 MP.
    void Summon()
    {
        std::vector<char> kSummon(CAppPetSystem::SUMMON_RESULT_SIZE, 0);
        PutValue(kSummon, 4, std::uint32_t(8101));
        PutValue(kSummon, 10, std::uint32_t(5000));
        PutValue(kSummon, 22, std::int32_t(2));
        for (std::size_t i = 0; i < 5; ++i)
            PutValue(kSummon, 26 + 2 * i, std::int16_t(-1));
        ASSERT_TRUE(m_pkPets->OnServerMessage(6, 101, kSummon.data(), std::uint32_t(kSummon.size())));
        std::vector<char> kStats(CAppPetSystem::STAT_WORDS * 4, 0);
        PutValue(kStats, 8 * 4, std::int32_t(120));
        PutValue(kStats, 9 * 4, std::int32_t(60));
        ASSERT_TRUE(m_pkPets->OnServerMessage(8, 52, kStats.data(), std::uint32_t(kStats.size())));
    }
    void Draw()
    {
        CAppUIManager* pkUI = CAppUIManager::GetInstance();
        ASSERT_NO_FATAL_FAILURE(
            DrawFrame({pkUI->FindForm("UID_PET_MINIVIEW_FORM"), pkUI->FindForm("UID_PET_INFO_VIEW")}));
        m_kPicture = Picture();
    }
    // The pixels of [x0, x1) x [y0, y1) that pass the test.
    template <class TTest>
    std::int32_t Count(std::int32_t iX0, std::int32_t iY0, std::int32_t iX1, std::int32_t iY1, TTest&& kTest) const
    {
        return std::int32_t(CountPixelsIf(m_kPicture, std::uint32_t(iX0), std::uint32_t(iY0), std::uint32_t(iX1 - iX0),
                                          std::uint32_t(iY1 - iY0), kTest));
    }
    // The demo pictures: the HP bars' amber (E8A020), the MP bars' bronze (805830), the panels' slate (283C58).
    static bool IsAmber(int r, int g, int b) { return r > 200 && g > 130 && g < 190 && b < 60; }
    static bool IsBronze(int r, int g, int b) { return r > 110 && r < 150 && g > 70 && g < 105 && b < 70; }
    static bool IsSlate(int r, int g, int b) { return r < 60 && g > 45 && g < 75 && b > 75 && b < 100; }

    TestFolder m_kFolder;
    ItemTableTree m_kTables{m_kFolder.Path()};
    CAppInventorySystem* m_pkInven = nullptr;
    CAppPetSystem* m_pkPets = nullptr;
    NiTestPicture m_kPicture;
};
} // namespace

TEST_F(PetWindowLayoutGLTest, TheSummonShowsTheMiniViewAndTheWindowsBarsAtThePetsValues)
{
    ASSERT_NO_FATAL_FAILURE(WearPet());
    CAppUIManager* pkUI = CAppUIManager::GetInstance();
    UIForm* pkMini = pkUI->FindForm("UID_PET_MINIVIEW_FORM");
    EXPECT_FALSE(pkMini->IsShow()) << "no pet out yet";
    ASSERT_NO_FATAL_FAILURE(Summon());
    EXPECT_TRUE(pkMini->IsShow());
    pkUI->FindForm("UID_PET_INFO_VIEW")->SetShow(true);
    ASSERT_NO_FATAL_FAILURE(Draw());

    // The mini view at (8, 140): its panel; HP (48, 156, 96 x 6) amber for 72 pixels of 96, MP (48, 164) bronze.
    EXPECT_GT(Count(8, 140, 188, 180, IsSlate), 2500);
    EXPECT_EQ(Count(48, 156, 144, 162, IsAmber), 72 * 6);
    EXPECT_EQ(Count(48, 164, 144, 170, IsBronze), 72 * 6);
    // The window at (764, 220): HP (804, 302) and MP (804, 318) bars 90 of 120 pixels; the trait bars (836, 460 /
    // 484 / 508, 140 x 14) at 60, 45 and 30 percent; the trait grade letters A, B and C only.
    EXPECT_EQ(Count(804, 302, 924, 310, IsAmber), 90 * 8);
    EXPECT_EQ(Count(804, 318, 924, 326, IsBronze), 90 * 8);
    const std::int32_t aiLengths[3] = {84, 63, 42};
    for (std::int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(Count(836, 460 + 24 * i, 976, 474 + 24 * i, IsAmber), aiLengths[i] * 14) << "trait " << i;
    for (const char* pcShown : {"UID_COURAGE_A", "UID_PATIENCE_B", "UID_WISDOM_C"})
    {
        ASSERT_NE(pkUI->FindObject(pcShown), nullptr) << pcShown;
        EXPECT_TRUE(pkUI->FindObject(pcShown)->IsShow()) << pcShown;
    }
    for (const char* pcHidden : {"UID_COURAGE_S", "UID_PATIENCE_A", "UID_WISDOM_B"})
    {
        ASSERT_NE(pkUI->FindObject(pcHidden), nullptr) << pcHidden;
        EXPECT_FALSE(pkUI->FindObject(pcHidden)->IsShow()) << pcHidden;
    }
}
