// Icons dropped onto the quick-slot bar or off it: each pair of slot kinds reaches the bar's operation, and pairs
// without a rule, empty sources and a missing bar do nothing.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AppItemKind.h"
#include "CAppActionObjects.h"
#include "CAppDataRegistry.h"
#include "CAppInventorySystem.h"
#include "CAppItemFactory.h"
#include "CAppPetCommandBar.h"
#include "CAppPetSystem.h"
#include "CAppQuickSlotServices.h"
#include "CAppQuickSlotSystem.h"
#include "CAppSkillServices.h"
#include "CAppSkillWindow.h"
#include "CAppSocialActionSystem.h"
#include "CmdDropIcon.h"
#include "InventoryTestItems.h"
#include "ItemTableTree.h"
#include "TestFolder.h"

namespace
{
struct DropRecorder : CAppQuickSlotServices, CAppSkillServices
{
    void SendPlace(uint8_t ucKind, uint16_t usID, uint16_t usSlot) override
    {
        m_kLog.push_back("place " + std::to_string(ucKind) + " " + std::to_string(usID) + " " + std::to_string(usSlot));
    }
    void SendRemove(uint16_t usSlot) override { m_kLog.push_back("remove " + std::to_string(usSlot)); }
    void ShowConfirmation(const char* pcKey, const char* pcCommand, const char* pcArgument) override
    {
        m_kLog.push_back(std::string("confirm ") + pcKey + " " + pcCommand + " " + pcArgument);
    }
    void ShowSkillOnQuickSlots(QuickSlotSkillState, const CAppSkillObjectBase*, bool, float) override {}
    std::vector<std::string> m_kLog;
};

void Drop(const char* pcArgument)
{
    CmdDropIcon kCommand;
    ASSERT_TRUE(kCommand.SetArgument(pcArgument));
    kCommand.Execute();
}
} // namespace

TEST(CmdDropIconTest, DropsReachTheBarsOperationsByTheirSlotKinds)
{
    TestFolder kFolder;
    ItemTableTree kTables(kFolder.Path());
    ASSERT_TRUE(kTables.IsLoaded());
    CreateDataRegistries();
    DropRecorder kRecorder;
    CAppQuickSlotServices::Set(&kRecorder);
    CAppSkillServices::Set(&kRecorder);
    InventoryBagServices kBagServices;
    CAppInventorySystem* pkInven = CAppInventorySystem::GetInstance();
    ASSERT_NE(AddBagItem(*pkInven, 30, item_tbl_consume, 2, 4, 3), nullptr);

    // Without a bar nothing happens.
    Drop("1,4,4,2");
    EXPECT_TRUE(kRecorder.m_kLog.empty());
    EXPECT_FALSE(CmdDropIcon().SetArgument(nullptr));

    CAppQuickSlotSystem* pkBar = new CAppQuickSlotSystem((kFolder.Path() + "/QuickSlot.ini").c_str());
    CAppSkillWindow::GetInstance();
    CAppSocialActionSystem::GetInstance()->BuildActionList();
    CAppPetCommandBar::GetInstance()->BindUI();
    struct Case
    {
        const char* m_pcArgument;
        std::vector<std::string> m_kLog;
    };
    const Case akCases[] = {
        // A bag consumable linked at position 2 (place kind 4 with its table index).
        {"1,4,4,2", {"place 4 2 2"}},
        // A bar icon onto another: both removed, the moved one placed.
        {"4,2,4,5", {"remove 2", "remove 5", "place 4 2 5"}},
        {"4,5,0,0", {"remove 5"}},
        // Empty sources and pairs without a rule.
        {"1,7,4,3", {}},
        {"2,0,4,3", {}},
        {"1,4,1,9", {}},
        {"5,40,4,3", {}},
        {"36,2,0,0", {"confirm ITEMDESTROY CID_SENDDROPPETSKILL 2"}},
        // A social action (link kind 2), a command bar action and a pet skill slot (its action 11-15, kind 3).
        {"6,3,4,1", {"place 2 3 1"}},
        {"6,14,4,1", {}},
        {"7,21,4,6", {"place 3 21 6"}},
        {"36,1,4,7", {"place 3 12 7"}},
        {"7,23,4,8", {}},
    };
    for (const Case& kCase : akCases)
    {
        kRecorder.m_kLog.clear();
        Drop(kCase.m_pcArgument);
        EXPECT_EQ(kRecorder.m_kLog, kCase.m_kLog) << kCase.m_pcArgument;
    }
    EXPECT_EQ(pkBar->GetSlotObject(5), nullptr);
    EXPECT_EQ(pkBar->GetSlotObject(2), nullptr);
    EXPECT_EQ(pkBar->GetLinkedObject(pkBar->GetSlotObject(1)),
              static_cast<CAppGameObjectBase*>(CAppSocialActionSystem::GetInstance()->GetAction(3)));

    CAppSocialActionSystem::DestroyInstance();
    CAppPetCommandBar::DestroyInstance();
    CAppPetSystem::DestroyInstance();
    EXPECT_EQ(pkBar->GetSlotObject(1), nullptr);
    CAppSkillWindow::DestroyInstance();
    CAppQuickSlotSystem::DestroyInstance();
    CAppInventorySystem::DestroyInstance();
    CAppItemFactory::DestroyInstance();
    CAppSkillServices::Set(nullptr);
    CAppQuickSlotServices::Set(nullptr);
    DestroyDataRegistries();
}
