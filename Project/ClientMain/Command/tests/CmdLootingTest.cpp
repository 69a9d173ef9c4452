// The loot window's commands drive the looting system: a chosen row is taken, the close button leaves the corpse.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AppGameAccessors.h"
#include "CAppCommandManager.h"
#include "CAppDataRegistry.h"
#include "CAppLootingSystem.h"
#include "CAppObjectBase.h"
#include "CAppObjectRegistry.h"
#include "CAppUIManager.h"
#include "CmdLooting.h"
#include "NiNode.h"
#include "UIForm.h"
#include "UIIDRegistry.h"

namespace
{
// Drives the loot commands through the real looting system, with a sender that logs each take and
// leave instead of sending it. The fixture registers an avatar (object 10) and a corpse (object
// 500) and adds a hidden loot form. The commands are given no system by the test; they first run
// while none exists, then again once a drop lies on the opened corpse. The results show in the
// sender's log, the form's visibility and the looted state.
class LootCommandSender : public CAppLootingSystem::Sender
{
public:
    bool SendTake(std::uint32_t, std::uint32_t, std::uint32_t uiEntry) override
    {
        // Logs the entry's ID and not the row, so the test sees the row translated into its entry.
        m_kSent.push_back("take " + std::to_string(uiEntry));
        return true;
    }
    bool SendLeave(std::uint32_t uiObject, std::uint32_t) override
    {
        m_kSent.push_back("leave " + std::to_string(uiObject));
        return true;
    }
    std::vector<std::string> m_kSent;
};

class CmdLootingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CAppLootingSystem::SetSender(&m_kSender);
        m_spAvatar = std::make_unique<CAppObjectBase>(10u, 0);
        m_spCorpse = std::make_unique<CAppObjectBase>(500u, 1);
        for (CAppObjectBase* pkObject : {m_spAvatar.get(), m_spCorpse.get()})
        {
            pkObject->SetNode(new NiNode);
            CAppObjectRegistry::GetInstance()->Register(pkObject->GetObjectID(), pkObject);
        }
        SetAvatarObjectID(10);
        SetAvatar(m_spAvatar.get());
        m_pkForm = new UIForm;
        m_pkForm->SetID(UIIDRegistry::GetInstance()->RegisterID("UID_ITEMLOOTINGFORM"));
        m_pkForm->SetShow(false);
        CAppUIManager::GetInstance()->AddForm(2, m_pkForm);
    }
    void TearDown() override
    {
        // The looting system goes first, while its sender, both objects and the form still exist.
        CAppLootingSystem::DestroyInstance();
        CAppLootingSystem::SetSender(nullptr);
        // Cleared before the avatar object is freed below, so the accessor is not left with a
        // dangling pointer.
        SetAvatar(nullptr);
        SetAvatarObjectID(static_cast<std::uint32_t>(-1));
        m_spCorpse.reset();
        m_spAvatar.reset();
        CAppObjectRegistry::DestroyInstance();
        CAppUIManager::DestroyInstance();
        UIIDRegistry::DestroyInstance();
        DestroyDataRegistries();
    }
    static void Run(CAppCommandBase& kCommand, const char* pcArgument)
    {
        // With a null argument SetArgument is skipped and the command runs as it was constructed.
        if (pcArgument)
            kCommand.SetArgument(pcArgument);
        kCommand.Execute();
    }

    LootCommandSender m_kSender;
    std::unique_ptr<CAppObjectBase> m_spAvatar;
    std::unique_ptr<CAppObjectBase> m_spCorpse;
    UIForm* m_pkForm = nullptr;
};

TEST_F(CmdLootingTest, ARowIsTakenAndTheCloseButtonLeavesTheCorpse)
{
    // Without the looting system the commands create nothing.
    CmdLootingItem kTake;
    CmdCloseLootingUI kClose;
    Run(kTake, "0");
    Run(kClose, nullptr);
    EXPECT_EQ(CAppLootingSystem::GetInstancePointer(), nullptr);

    CAppLootingSystem* pkLoot = CAppLootingSystem::GetInstance();
    CAppDropEntry kEntry;
    kEntry.m_uiEntryID = 7;
    kEntry.m_uiMoney = 40;
    // The owner is the avatar's own object ID, set in SetUp.
    kEntry.m_iOwner = 10;
    kEntry.m_uiObjectID = 500;
    // The drop is queued, applied to the corpse and its list marked open, all before OpenLooting
    // is asked for object 500.
    pkLoot->AddPendingDrop(kEntry);
    pkLoot->ApplyPendingDrops(500);
    pkLoot->GetDropList(500)->SetOpen(true);
    ASSERT_TRUE(pkLoot->OpenLooting(500));

    // The list fires the row with its double-click mark; a row past the list sends nothing.
    Run(kTake, "3,DBCLICK");
    // The only entry sits at row 0 and has ID 7, hence "take 7".
    Run(kTake, "0,DBCLICK");
    Run(kClose, nullptr);
    EXPECT_EQ(m_kSender.m_kSent, (std::vector<std::string>{"take 7", "leave 500"}));
    EXPECT_FALSE(m_pkForm->IsShow());
    EXPECT_FALSE(pkLoot->IsLootedObject(500));
}
} // namespace
