// A quest scroll of the bag reaches the quest system through the client's links: used, it offers its quest (and
// accepting sends the scroll's serial and item index with the quest's position); its usability follows the level
// window of the quest its record names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppItemKind.h"
#include "CAppClientItemSkillLinks.h"
#include "CAppClientItemUseLinks.h"
#include "CAppInventorySystem.h"
#include "CAppItemBase.h"
#include "CAppItemFactory.h"
#include "CAppItemUseWindowServices.h"
#include "CAppQuestListHelper.h"
#include "CAppQuestRuntimeServices.h"
#include "CAppQuestSystem.h"
#include "ItemTableTree.h"
#include "TestFolder.h"

namespace
{
class ScrollPlayer : public CAppQuestPlayer
{
public:
    std::int32_t GetLandLevel() const override { return m_iLand; }
    std::int32_t GetSeaLevel() const override { return 1; }
    char GetClassLetter() const override { return 'W'; }
    std::int32_t m_iLand = 20;
};

// Records the quest requests, the messages and boxes, the sounds and the offer form; everything else answers
// nothing.
class ScrollQuestServices : public CAppQuestRuntimeServices
{
public:
    bool SendQuestByNPC(std::int32_t, std::int32_t, std::uint16_t) override { return Log("10"); }
    bool SendQuestByItem(std::uint16_t usSerial, std::uint16_t usItemIndex, std::uint16_t usQuest) override
    {
        return Log("12 " + std::to_string(usSerial) + " " + std::to_string(usItemIndex) + " " +
                   std::to_string(usQuest));
    }
    bool SendGiveUp(std::uint8_t) override { return Log("60"); }
    bool SendRequestNPCDialog(std::int32_t, std::int32_t, std::uint8_t) override { return Log("70"); }
    bool SendReward(std::uint8_t, std::int32_t, std::int32_t, const std::vector<std::uint8_t>&) override
    {
        return Log("130");
    }
    bool SendMiniView(std::uint8_t, std::uint8_t) override { return Log("135"); }
    bool SendJoint(std::uint8_t) override { return Log("140"); }
    bool SendJointAskReply(std::uint8_t, std::int32_t, std::uint16_t) override { return Log("143"); }
    bool SendPartyJoint(std::uint8_t) override { return Log("150"); }
    void ShowMessage(const char* pcKey, const std::vector<std::string>&) override { Log(pcKey); }
    void ShowBox(const char* pcKey) override { Log(std::string("box ") + pcKey); }
    void ShowCenterMessage(const char* pcText) override { Log(std::string("centre ") + pcText); }
    void PlayEventSound(const char* pcName) override { Log(std::string("sound ") + pcName); }
    void OnTutorialQuestEvent(std::int32_t) override {}
    void ShowQuestCompleteEffect() override {}
    void RemoveQuestMapMark(const CQuestInfo&, std::int32_t) override {}
    void RefreshQuestWindows(std::uint16_t) override {}
    void ShowOfferForm(const CQuestInfo& kInfo) override { Log("offer " + kInfo.m_kCode); }
    void HideOfferForm() override {}
    void ShowRewardForm(const CQuestInfo&, bool) override {}
    void HideRewardForms() override {}
    std::vector<std::uint8_t> GetSelectedRewardCells() override { return {}; }
    bool IsPartyQuestAllowed() override { return true; }
    bool GetPlayerName(std::uint32_t, std::string&) override { return false; }

    bool Log(const std::string& kLine)
    {
        m_kLog.push_back(kLine);
        return true;
    }
    std::vector<std::string> m_kLog;
};

class ClientItemUseQuestScrollTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_kTables.IsLoaded());
        CAppClientItemUseLinks::Install();
        CAppClientItemSkillLinks::Install();
        CAppQuestSystem::SetPlayer(&m_kPlayer);
        CAppQuestSystem::SetServices(&m_kServices);
        m_pkInven = CAppInventorySystem::GetInstance();
    }
    void TearDown() override
    {
        CAppQuestSystem::SetPlayer(nullptr);
        CAppQuestSystem::SetServices(nullptr);
        CAppQuestSystem::DestroyInstance();
        CAppQuestListHelper::DestroyInstance();
        CAppClientItemSkillLinks::Uninstall();
        CAppClientItemUseLinks::Uninstall();
        CAppInventorySystem::DestroyInstance();
        CAppItemFactory::DestroyInstance();
    }
    // The scroll of quest-scroll row 1 (item index 1) in bag slot 6; its record names the quest "qscroll01".
    CAppItemBase* AddScroll()
    {
        EXPECT_TRUE(ItemTableTree::PutItemText(item_tbl_questscroll, 1, 48, "qscroll01", 12));
        CAppItemBase* pkScroll =
            CAppItemFactory::GetInstance()->CreateItem(37, 6, item_tbl_questscroll, 1, nullptr, 0, 1, 0);
        EXPECT_NE(pkScroll, nullptr);
        if (!pkScroll || !m_pkInven->AddToItemMap(pkScroll))
            return nullptr;
        m_pkInven->PlaceInBag(6, pkScroll);
        return pkScroll;
    }
    // The scroll's quest, for warriors of land levels 10 to 30, started by the item of that code.
    std::uint16_t AddQuest(const char* pcItemCode)
    {
        CQuestInfo kInfo;
        kInfo.m_kCode = "qscroll01";
        kInfo.m_kTitle = "The scroll's quest";
        kInfo.m_iSourceType = CQuestInfo::SOURCE_ITEM;
        kInfo.m_kSourceObject = pcItemCode;
        kInfo.m_iLevelKind = CQuestInfo::LEVEL_LAND;
        kInfo.m_usLevel = 10;
        kInfo.m_iLevelLimitKind = CQuestInfo::LEVEL_LAND;
        kInfo.m_usLevelLimit = 30;
        kInfo.m_acSubClass[0] = 'W';
        CAppQuestSystem* pkQuests = CAppQuestSystem::GetInstance();
        EXPECT_TRUE(pkQuests->AddQuestInfo(kInfo));
        return pkQuests->FindQuestInfoByCode("qscroll01")->m_usPosition;
    }

    TestFolder m_kFolder;
    ItemTableTree m_kTables{m_kFolder.Path()};
    ScrollPlayer m_kPlayer;
    ScrollQuestServices m_kServices;
    CAppInventorySystem* m_pkInven = nullptr;
};
} // namespace

// Before, the running client named the quest scrolls as not built: a used scroll did nothing and every scroll
// counted as usable.
TEST_F(ClientItemUseQuestScrollTest, AUsedScrollOffersItsQuestAndAcceptingSendsTheScroll)
{
    CAppItemBase* pkScroll = AddScroll();
    ASSERT_NE(pkScroll, nullptr);
    const std::uint16_t usQuest = AddQuest(pkScroll->GetItemCode());

    // An empty bag slot offers nothing.
    CAppItemUseWindowServices::Get().OpenQuestScroll(7);
    EXPECT_TRUE(m_kServices.m_kLog.empty());

    // Above the quest's level window the quest system refuses the scroll.
    m_kPlayer.m_iLand = 31;
    CAppItemUseWindowServices::Get().OpenQuestScroll(6);
    EXPECT_EQ(m_kServices.m_kLog, std::vector<std::string>{"box IMPOSSIBLELEVEL_MSG1"});
    EXPECT_NE(CAppQuestSystem::GetInstance()->GetOfferKind(), CAppQuestSystem::OFFER_SCROLL);

    // Within it, the offer form shows the quest with its sounds; accepting sends the scroll.
    m_kPlayer.m_iLand = 20;
    m_kServices.m_kLog.clear();
    CAppItemUseWindowServices::Get().OpenQuestScroll(6);
    EXPECT_EQ(m_kServices.m_kLog,
              (std::vector<std::string>{"sound questrecvsound", "offer qscroll01", "sound scrollquestopen"}));
    EXPECT_EQ(CAppQuestSystem::GetInstance()->GetOfferKind(), CAppQuestSystem::OFFER_SCROLL);
    m_kServices.m_kLog.clear();
    EXPECT_TRUE(CAppQuestSystem::GetInstance()->AcceptQuest());
    ASSERT_FALSE(m_kServices.m_kLog.empty());
    EXPECT_EQ(m_kServices.m_kLog.front(), "12 37 1 " + std::to_string(usQuest));
}

TEST_F(ClientItemUseQuestScrollTest, AScrollIsUsableWithinItsQuestsLevelWindow)
{
    CAppItemBase* pkScroll = AddScroll();
    ASSERT_NE(pkScroll, nullptr);
    EXPECT_FALSE(pkScroll->CanUse(0, 0, 20, 1)) << "the quest is not in the store";
    AddQuest(pkScroll->GetItemCode());
    // The levels the caller passes decide, not the quest system's player, whose level lies outside the window.
    m_kPlayer.m_iLand = 50;
    const struct
    {
        std::uint8_t m_ucLand;
        bool m_bUsable;
    } akCases[] = {{9, false}, {10, true}, {30, true}, {31, false}};
    for (const auto& kCase : akCases)
        EXPECT_EQ(pkScroll->CanUse(0, 0, kCase.m_ucLand, 1), kCase.m_bUsable) << int(kCase.m_ucLand);
}
