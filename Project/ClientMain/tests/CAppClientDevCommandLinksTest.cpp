// The developer command links: the NPC batch saved through the save-file dialog and the equipment panel's choice
// posted as a background equip command; the skill panel's chosen row.
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "AppGameAccessors.h"
#include "AppItemKind.h"
#include "AppItemTables.h"
#include "AppSkillTables.h"
#include "CAppActorPool.h"
#include "CAppAvatarActor.h"
#include "CAppCharacterStatusWindow.h"
#include "CAppClientDevCommandLinks.h"
#include "CAppCommandManager.h"
#include "CAppCommandQueue.h"
#include "CAppDataRegistry.h"
#include "CAppDevActorPanel.h"
#include "CAppDevConsole.h"
#include "CAppDevDataControlManager.h"
#include "CAppDevItemPanel.h"
#include "CAppDevSkillPanel.h"
#include "CAppEffectKeyDialog.h"
#include "CAppEffectToolState.h"
#include "CAppLoginSystem.h"
#include "CAppMapInfoTable.h"
#include "CAppMapLoader.h"
#include "CAppObjectCommandQueue.h"
#include "CAppObjectRegistry.h"
#include "CAppPathManager.h"
#include "CAppRadarSystem.h"
#include "CAppSceneManager.h"
#include "CAppSkillWindow.h"
#include "CAppStageBase.h"
#include "CAppStageManager.h"
#include "CAppTargetInfoSystem.h"
#include "CmdBackGround.h"
#include "CmdDevPanels.h"
#include "DevCommandTarget.h"
#include "ItemTableTree.h"
#include "TestFolder.h"
#include "Win32Detail.h"
#include "commdlg.h"
#include "windows.h"

namespace
{
// The dialog hook gets only a window handle, so these globals carry data both ways: the test sets
// the path to type and the button to press, and the hook leaves the title and proposed name it
// found.
std::string g_kTyped;
std::string g_kTitle;
std::string g_kProposal;
bool g_bCancel = false;

// Plays the user inside the open save dialog. It reads the title and the proposed file name before
// typing over that name, since afterwards the proposal would be lost, then presses OK or Cancel.
void AtSaveDialog(HWND hDlg)
{
    char acText[256] = {};
    GetWindowTextA(hDlg, acText, sizeof(acText));
    g_kTitle = acText;
    GetDlgItemTextA(hDlg, edt1, acText, sizeof(acText));
    g_kProposal = acText;
    SetDlgItemTextA(hDlg, edt1, g_kTyped.c_str());
    // Posted rather than sent, so the click waits in the message queue and the dialog handles it
    // after this function has returned.
    PostMessageA(hDlg, WM_COMMAND, MAKEWPARAM(g_bCancel ? IDCANCEL : IDOK, BN_CLICKED), 0);
}

// Routes developer commands to a links object owned by the fixture and answers file dialogs
// without a user. Both registrations are process-wide, so TearDown has to withdraw them before the
// members are destroyed.
class CAppClientDevCommandLinksTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DevCommandTarget::Set(&m_kLinks);
        detail::SetFileDialogHook(AtSaveDialog);
        // Globals outlive a test, so a cancel left set by one test would otherwise carry over into
        // the next.
        g_bCancel = false;
    }
    void TearDown() override
    {
        detail::SetFileDialogHook(nullptr);
        DevCommandTarget::Set(nullptr);
        CAppDevActorPanel::DestroyInstance();
        CAppDevItemPanel::DestroyInstance();
    }
    CAppClientDevCommandLinks m_kLinks;
    TestFolder m_kFolder;
};
} // namespace

TEST_F(CAppClientDevCommandLinksTest, TheNPCBatchCommandAsksForTheFileAndWritesItOnlyWhenConfirmed)
{
    g_kTyped = m_kFolder.Path("placed.txt");
    // The cancelled run comes first: after a confirmed one the file would already exist, and its
    // absence could no longer show that cancelling writes nothing.
    g_bCancel = true;
    CmdDevNPCBatchSave kCommand;
    kCommand.Execute();
    EXPECT_EQ(g_kTitle, "NPC 더미 정보 저장");
    EXPECT_EQ(g_kProposal, "NPC더미.txt");
    EXPECT_FALSE(std::filesystem::exists(g_kTyped)) << "cancelled: nothing written";

    g_bCancel = false;
    kCommand.Execute();
    EXPECT_TRUE(std::filesystem::exists(g_kTyped)) << "the panel placed nothing: an empty file";
    EXPECT_EQ(std::filesystem::file_size(g_kTyped), 0u);
}

TEST_F(CAppClientDevCommandLinksTest, EquippingPostsTheAvatarsEquipCommandAfterTheWeaponSet)
{
    CreateDataRegistries();
    {
        // The inner block makes the table tree and the avatar go out of scope before
        // DestroyDataRegistries runs below.
        ItemTableTree kTables(m_kFolder.Path());
        ASSERT_TRUE(kTables.IsLoaded());
        ASSERT_TRUE(ItemTableTree::PutItemText(item_tbl_knife, 2, offsetof(CAppEquipItemRecord, m_acWeaponType), "S",
                                               sizeof(CAppEquipItemRecord::m_acWeaponType)));
        auto pkAvatar = std::make_unique<CAppAvatarActor>(42);
        pkAvatar->GetClassInfo().m_auiWords[3] = 1;
        SetAvatar(pkAvatar.get());
        // The avatar's own ID and the local player's ID are both 42 here, which sends the equip
        // command to the command queue. Changing only the second ID to 7 later turns the same
        // avatar into somebody else's.
        SetAvatarObjectID(42);
        CAppCommandQueue* pkQueue = CAppCommandQueue::GetInstance();
        pkQueue->Clear();

        // Nothing chosen: nothing posted.
        m_kLinks.LinkSelectedItem();
        EXPECT_EQ(pkQueue->GetQueue(pkQueue->GetWriteIndex(), 0).GetSize(), 0u);
        m_kLinks.SetLinkItemKind(2);
        // The choice is a row of the kind's list, not a record number: row 0 yields item code 2
        // below, the knife record that was given weapon type "S" above.
        m_kLinks.SelectLinkItem(0);
        m_kLinks.LinkSelectedItem();
        // A reference, not a copy, so the size check after the second equip sees the lane as it is
        // then. Removing the first command is what lets that check expect 0.
        const NiTQueue<CAppCommandBase*>& kLane = pkQueue->GetQueue(pkQueue->GetWriteIndex(), 0);
        ASSERT_EQ(kLane.GetSize(), 1u);
        // The test takes the posted command out to read it.
        std::unique_ptr<CAppCommandBase> spPosted(const_cast<NiTQueue<CAppCommandBase*>&>(kLane).Remove());
        const auto* pkEquip = NiCastTo<CmdBackGroundEquipItem>(spPosted.get());
        ASSERT_NE(pkEquip, nullptr);
        EXPECT_EQ(pkEquip->GetActorID(), 42u);
        EXPECT_EQ(pkEquip->GetItemKind(), item_tbl_knife);
        EXPECT_EQ(pkEquip->GetItemCode(), 2);
        EXPECT_EQ(pkEquip->GetSlot(), 4);
        EXPECT_EQ(pkAvatar->GetPendingWeaponSet(), CAppDevItemPanel::WEAPON_SET_SLOT)
            << "without a built appearance the weapon set waits";

        // Another avatar than the local player goes to the loader queue.
        SetAvatarObjectID(7);
        m_kLinks.SetPartsItemKind(1);
        // Parts kind 1 with row 3 arrives as item code 3 of the lower garment table, for slot 2.
        m_kLinks.SelectPartsItem(3);
        m_kLinks.EquipSelectedItem();
        EXPECT_EQ(kLane.GetSize(), 0u);
        CAppObjectCommandQueue* pkLoader = CAppObjectCommandQueue::GetInstance();
        ASSERT_EQ(pkLoader->GetLowCount(), 1u);
        // Peeking leaves the command in the loader queue, so it may be read only until that queue
        // is destroyed below.
        const auto* pkArmour = NiCastTo<CmdBackGroundEquipItem>(pkLoader->PeekLow());
        ASSERT_NE(pkArmour, nullptr);
        EXPECT_EQ(pkArmour->GetItemKind(), item_tbl_lower);
        EXPECT_EQ(pkArmour->GetItemCode(), 3);
        EXPECT_EQ(pkArmour->GetSlot(), 2);
        pkQueue->Clear();
        CAppObjectCommandQueue::DestroyInstance();
        // The global avatar pointer is cleared while pkAvatar still owns the actor; the end of the
        // block deletes it.
        SetAvatar(nullptr);
        SetAvatarObjectID(0xFFFFFFFFu);
        // TearDown would destroy the panel too, but only after the tables and registries are gone.
        CAppDevItemPanel::DestroyInstance();
    }
    DestroyDataRegistries();
}

// The skill list's row the command names becomes the skill panel's chosen skill (its record).
TEST_F(CAppClientDevCommandLinksTest, TheSkillCommandChoosesTheSkillPanelsRow)
{
    CreateDataRegistries();
    {
        ItemTableTree kTables(m_kFolder.Path());
        ASSERT_TRUE(kTables.IsLoaded());
        // Records 0, 2 and 3 are of tab 0, record 1 of tab 1: row 1 of tab 0 is record 2.
        for (uint16_t usRow = 0; usRow < 4; ++usRow)
            ASSERT_TRUE(ItemTableTree::PutSkillI32(2, usRow, offsetof(CAppSkillActionRecord, m_iUICategory),
                                                   usRow == 1 ? 1 : 0));
        CAppDevSkillPanel* pkPanel = CAppDevSkillPanel::GetInstance();
        ASSERT_NE(pkPanel, nullptr);
        m_kLinks.SelectSkillAct(1);
        EXPECT_EQ(pkPanel->GetSelectedSkill(), 2);
        // Row 40 is past the end of the four-record list. It drops the earlier choice of record 2
        // instead of keeping it.
        m_kLinks.SelectSkillAct(40);
        EXPECT_EQ(pkPanel->GetSelectedSkill(), CAppDevSkillPanel::NO_SKILL);
        CAppDevSkillPanel::DestroyInstance();
    }
    DestroyDataRegistries();
}

namespace
{
// Reads the label from the dialog window itself, so the test checks what is shown and not a flag
// of the state. The buffer holds up to 31 characters.
std::string DialogButtonText(const CAppEffectToolState* pkState)
{
    char acText[32] = {};
    GetDlgItemTextA(pkState->GetDialog()->GetHandle(), 1266, acText, sizeof(acText));
    return acText;
}

// The tool commands reach the effect tool state and its dialog only while that state is current.
TEST_F(CAppClientDevCommandLinksTest, TheToolCommandsReachTheEffectToolsTimelineAndDialog)
{
    // Before the tool stage is entered, the query answers false, the key shift answers -1, and the
    // two setters must simply return.
    EXPECT_FALSE(m_kLinks.IsToolPlaying());
    EXPECT_FLOAT_EQ(m_kLinks.ShiftTextKeyTime(0.1f), -1.0f);
    m_kLinks.SetToolKeyTime(0.5f);
    m_kLinks.ToggleToolPlay();

    std::vector<std::string> kBoxes;
    // A lambda passed as a plain function pointer cannot capture, so it reaches the local list
    // through this static pointer.
    static std::vector<std::string>* s_pkBoxes = nullptr;
    s_pkBoxes = &kBoxes;
    const detail::MessageBoxHook pfnOld = detail::SetMessageBoxHook(
        [](HWND, const char* pcText, const char*, UINT)
        {
            s_pkBoxes->emplace_back(pcText);
            return IDOK;
        });
    CAppPathManager::Create();
    CreateDataRegistries();
    CAppCommandManager::Create();
    CAppStageManager* pkStages = CAppStageManager::GetInstance();
    // The stage change succeeds even though the map does not exist; the missing map only raises a
    // message box.
    ASSERT_TRUE(pkStages->ChangeStage(eStageTool, 3, "no_such_map"));
    auto* pkState = NiCastTo<CAppEffectToolState>(pkStages->GetCurrentStage()->GetCurrentState());
    ASSERT_NE(pkState, nullptr);
    kBoxes.clear(); // the missing map's

    // The key time sets the timeline; the play state is the timeline's.
    m_kLinks.SetToolKeyTime(0.75f);
    EXPECT_FLOAT_EQ(pkState->GetPlayTime(), 0.75f);
    pkState->StartPlayback(10.0f, 2.0f);
    pkState->SetPlaying(1);
    EXPECT_TRUE(m_kLinks.IsToolPlaying());
    // Without an actor the dialog's play and its key move say so and change nothing.
    m_kLinks.ToggleToolPlay();
    EXPECT_TRUE(m_kLinks.IsToolPlaying());
    EXPECT_EQ(DialogButtonText(pkState), "Play");
    EXPECT_FLOAT_EQ(m_kLinks.ShiftTextKeyTime(0.1f), -1.0f);
    // One box comes from the refused play toggle and one from the refused key shift. The count is
    // exact because the list was emptied after the stage change.
    EXPECT_EQ(kBoxes.size(), 2u);
    EXPECT_FLOAT_EQ(pkState->GetPlayTime(), 0.75f);

    CAppCommandQueue::GetInstance()->Clear();
    CAppCommandQueue::DestroyInstance();
    CAppTargetInfoSystem::DestroyInstance();
    CAppSkillWindow::DestroyInstance();
    CAppCharacterStatusWindow::DestroyInstance();
    CAppActorPool::DestroyInstance();
    CAppDevConsole::DestroyInstance();
    CAppMapLoader::DestroyInstance();
    CAppStageManager::DestroyInstance();
    CAppSceneManager::DestroyInstance();
    CAppObjectRegistry::DestroyInstance();
    CAppRadarSystem::DestroyInstance();
    CAppLoginSystem::DestroyInstance();
    CAppCommandManager::DestroyInstance();
    CAppMapInfoTable::DestroyInstance();
    DestroyDataRegistries();
    CAppPathManager::Destroy();
    CAppDevDataControlManager::DestroyInstance();
    // Restored last, so a box raised during the clean-up above still lands in kBoxes and does not
    // wait for a user. It must happen before kBoxes goes out of scope.
    detail::SetMessageBoxHook(pfnOld);
}
} // namespace
