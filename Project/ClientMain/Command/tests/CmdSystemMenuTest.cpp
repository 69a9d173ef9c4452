// The client's own controls against the UI double: quitting through the system menu and its question box, the
// character window's tabs, the game-system pop-up menu, the dialog toggle's sounds and tutorial events, and the
// show and toggle functions the game windows share.
#include "CmdSystemMenu.h"
#include "CAppCharacterStatusWindow.h"
#include "CAppCommandManager.h"
#include "CAppCommandQueue.h"
#include "CAppDataRegistry.h"
#include "CAppScalarData.h"
#include "CmdExitClient.h"
#include "CmdUIDialogToggleVisible.h"
#include "QuestCommandTargetDouble.h"
#include "ShellCommandTargetDouble.h"
#include "UICommandTargetDouble.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Lines = std::vector<std::string>;

// Records the sounds and texture switches the commands ask of the shell.
using RecordingShell = ShellCommandTargetDouble;

// Records the tutorial events and answers the talking NPC.
class RecordingQuest : public QuestCommandTargetDouble
{
public:
    void OnWindowOpened(UIObjectBase* pkWindow) override
    {
        m_kEvents.push_back(static_cast<UIDoubleObject*>(pkWindow)->m_kName);
    }
    Lines m_kEvents;
};

class CmdSystemMenuTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CreateDataRegistries();
        CAppCommandManager::Create();
        RegisterCommand("CID_EXITMESSAGEBOX", new CmdExitMessageBox);
        RegisterCommand("CID_EXITCLIENT", new CmdExitClient);
        RegisterCommand("CID_UITOGGLEVISIBLE", new CmdUIToggleVisible);
        RegisterCommand("CID_UIDIALOGTOGGLEVISIBLE", new CmdUIDialogToggleVisible);
        UICommandTarget::Set(&m_kUI);
        ShellCommandTarget::Set(&m_kShell);
        QuestCommandTarget::Set(&m_kQuest);
    }
    void TearDown() override
    {
        QuestCommandTarget::Set(nullptr);
        ShellCommandTarget::Set(nullptr);
        UICommandTarget::Set(nullptr);
        CAppCharacterStatusWindow::DestroyInstance();
        CAppCommandQueue::DestroyInstance();
        CAppCommandManager::DestroyInstance();
        DestroyDataRegistries();
    }
    static std::int32_t IdOf(const char* pcName) { return CAppCommandManager::GetInstance()->GetCommandID(pcName); }
    // Runs what was posted, as the next idle update does.
    static void RunPosted()
    {
        CAppCommandQueue* pkQueue = CAppCommandQueue::GetInstance();
        pkQueue->Swap();
        pkQueue->ExecuteLane0();
    }
    static void SetCombatLevel(std::uint8_t ucLevel) { CAppCharacterStatusWindow::GetInstance()->SetLevel(0, ucLevel); }

    UIDouble m_kUI;
    RecordingShell m_kShell;
    RecordingQuest m_kQuest;
};

TEST_F(CmdSystemMenuTest, QuittingGoesThroughTheSystemMenuAndItsQuestionBox)
{
    CmdExitProgram().Execute();
    const std::string kQuit = std::to_string(IdOf("CID_EXITMESSAGEBOX"));
    EXPECT_EQ((Lines{"menu SYSTEM_MENU", "item SERVER_SELECT|-1|", "item OPTION|-1|", "item LOGOUT|-1|",
                     "item QUITGAME|" + kQuit + "|", "show menu 100,100 modal"}),
              m_kUI.m_kCalls);

    // The menu's last entry runs the question box: kind 1, position 1, not modal, OK runs the exit.
    m_kUI.m_kCalls.clear();
    std::unique_ptr<CAppCommandBase> spBox(CAppCommandManager::GetInstance()->CreateCommandByID(std::stoi(kQuit)));
    ASSERT_NE(spBox, nullptr);
    spBox->Execute();
    EXPECT_EQ((Lines{"box QUIT|MSG_QUITGMAE|1|1|modeless",
                     "link box 1 left " + std::to_string(IdOf("CID_EXITCLIENT")) + "|"}),
              m_kUI.m_kCalls);

    // Without a menu window nothing is added or shown.
    m_kUI.m_kCalls.clear();
    m_kUI.m_bHasButtonMenu = false;
    CmdExitProgram().Execute();
    EXPECT_TRUE(m_kUI.m_kCalls.empty());
}

TEST_F(CmdSystemMenuTest, CharacterWindowTabsSwitchAShownWindowAndToggleOtherwise)
{
    UIDoubleObject* pkWindow = m_kUI.Add(40, UIDoubleObject::FORM, CmdToggleCharInfoTab::WINDOW);
    CAppDataItem* pkTab = CAppDataRegistry::GetInstance()->GetOrCreate(CmdToggleCharInfoTab::TAB_ITEM, eUINT);
    auto Tab = [&] { return static_cast<CAppNumericData*>(pkTab)->GetUInt(); };

    // Hidden: tab 0 is set and the window opens.
    CmdToggleCharInfo().Execute();
    RunPosted();
    EXPECT_TRUE(pkWindow->m_bShown);
    EXPECT_EQ(Tab(), 0u);

    // Shown on tab 0: the ship tab switches and the window stays.
    CmdToggleShipInfo().Execute();
    RunPosted();
    EXPECT_TRUE(pkWindow->m_bShown);
    EXPECT_EQ(Tab(), 1u);

    // Shown on the ship tab: a second press closes it.
    CmdToggleShipInfo().Execute();
    RunPosted();
    EXPECT_FALSE(pkWindow->m_bShown);
    EXPECT_EQ(Tab(), 1u);

    // Hidden on the ship tab: the social tab opens the window on tab 2.
    CmdToggleSocialActionInfo().Execute();
    RunPosted();
    EXPECT_TRUE(pkWindow->m_bShown);
    EXPECT_EQ(Tab(), 2u);
}

TEST_F(CmdSystemMenuTest, TheKeyMapToggleOpensWithItsSound)
{
    m_kUI.Add(41, UIDoubleObject::FORM, "UID_KEYMAP_VIEW");
    CmdToggleKeyMap().Execute();
    RunPosted();
    CmdToggleKeyMap().Execute();
    RunPosted();
    EXPECT_EQ((Lines{"sound uiopen", "sound uiclose"}), m_kShell.m_kCalls);
}

TEST_F(CmdSystemMenuTest, TheGameSystemMenuOpensOrClosesThePopupAndTogglesTheMainMenu)
{
    UIDoubleObject* pkMainMenu = m_kUI.Add(50, UIDoubleObject::FORM, "UID_MAINSYSTEMMENU");
    m_kUI.m_kMenuDefinitions.insert("SYSTEM_POPUP");
    EXPECT_FALSE(CmdGameSystemMenu().SetArgument(""));
    EXPECT_FALSE(CmdGameSystemMenu().SetArgument(nullptr));

    CmdGameSystemMenu kOpen;
    ASSERT_TRUE(kOpen.SetArgument("SYSTEM_POPUP"));
    kOpen.Execute();
    const std::int32_t iMenuID = m_kUI.GetID("UID_GAMESYSTEM_MENU");
    ASSERT_GE(iMenuID, 0) << "the menu's id is registered on first use";
    EXPECT_EQ((Lines{"popup SYSTEM_POPUP " + std::to_string(iMenuID) + " at UID_ICON_OPTION"}), m_kUI.m_kCalls);
    RunPosted();
    EXPECT_TRUE(pkMainMenu->m_bShown);

    // With the menu open, the same command closes the pop-up and toggles the main menu again.
    m_kUI.m_kCalls.clear();
    kOpen.Execute();
    EXPECT_EQ(m_kUI.m_pkPopup, nullptr);
    EXPECT_TRUE(m_kUI.m_kCalls.empty());
    RunPosted();
    EXPECT_FALSE(pkMainMenu->m_bShown);

    // An unknown definition builds nothing and still toggles the main menu.
    UIDouble kEmpty;
    UICommandTarget::Set(&kEmpty);
    UIDoubleObject* pkOtherMenu = kEmpty.Add(50, UIDoubleObject::FORM, "UID_MAINSYSTEMMENU");
    CmdGameSystemMenu kUnknown;
    kUnknown.SetArgument("NO_SUCH_MENU");
    kUnknown.Execute();
    RunPosted();
    EXPECT_EQ((Lines{"top 50"}), kEmpty.m_kCalls) << "no pop-up, only the main menu raised as it opens";
    EXPECT_TRUE(pkOtherMenu->m_bShown);
    UICommandTarget::Set(&m_kUI);
}

TEST_F(CmdSystemMenuTest, DialogToggleSoundsOnlyForTopLevelFormsThatChange)
{
    UIDoubleObject* pkWindow = m_kUI.Add(60, UIDoubleObject::FORM, "UID_WINDOW");
    UIDoubleObject* pkPart = m_kUI.Add(61, UIDoubleObject::FORM, "UID_PART");
    pkPart->m_bHasParent = true;
    UIDoubleObject* pkButton = m_kUI.Add(62, UIDoubleObject::PLAIN, "UID_BUTTON");

    for (const char* pcTarget : {"UID_WINDOW", "UID_PART", "UID_BUTTON", "UID_WINDOW", "UID_PART", "UID_BUTTON"})
    {
        CmdUIDialogToggleVisible kToggle;
        kToggle.SetArgument(pcTarget);
        kToggle.Execute();
    }
    EXPECT_EQ((Lines{"sound uiopen", "sound uiclose"}), m_kShell.m_kCalls);
    EXPECT_FALSE(pkWindow->m_bShown);
    EXPECT_FALSE(pkPart->m_bShown);
    EXPECT_FALSE(pkButton->m_bShown);

    // Already in the asked state: no sound, no raise, no tutorial event.
    SetCombatLevel(5);
    m_kShell.m_kCalls.clear();
    m_kUI.m_kCalls.clear();
    pkWindow->m_bShown = true;
    ShowDialogWithSound(pkWindow, true);
    EXPECT_TRUE(m_kShell.m_kCalls.empty());
    EXPECT_TRUE(m_kUI.m_kCalls.empty());
    EXPECT_TRUE(m_kQuest.m_kEvents.empty());

    // Without a layer the form is not raised; by name it is raised in its own layer.
    ShowDialogWithSound(pkWindow, false);
    ShowDialogWithSound(pkWindow, true);
    EXPECT_TRUE(m_kUI.m_kCalls.empty());
    pkWindow->m_iLayer = 3;
    ShowDialogByNameWithSound("UID_WINDOW", false);
    EXPECT_EQ(ShowDialogByNameWithSound("UID_WINDOW", true), pkWindow);
    EXPECT_EQ((Lines{"top 60 layer 3"}), m_kUI.m_kCalls);
    EXPECT_EQ(ShowDialogByNameWithSound("UID_NONE", true), nullptr);
    EXPECT_EQ((Lines{"sound uiclose", "sound uiopen", "sound uiclose", "sound uiopen"}), m_kShell.m_kCalls);
}

TEST_F(CmdSystemMenuTest, TogglesTellTheTutorialsByCombatLevel)
{
    m_kUI.Add(70, UIDoubleObject::FORM, "UID_SKILLVIEW");
    m_kUI.Add(71, UIDoubleObject::FORM, "UID_INVENTORY");
    struct Case
    {
        std::uint8_t m_ucLevel;
        Lines m_kEvents;
    };
    for (const Case& kCase : {Case{0, {}}, Case{1, {"UID_SKILLVIEW"}}, Case{2, {"UID_SKILLVIEW", "UID_INVENTORY"}}})
    {
        SetCombatLevel(kCase.m_ucLevel);
        m_kQuest.m_kEvents.clear();
        for (const char* pcForm : {"UID_SKILLVIEW", "UID_INVENTORY", "UID_SKILLVIEW", "UID_INVENTORY"})
        {
            CmdUIToggleVisible kToggle;
            kToggle.SetArgument(pcForm);
            kToggle.Execute();
        }
        EXPECT_EQ(kCase.m_kEvents, m_kQuest.m_kEvents) << "level " << int(kCase.m_ucLevel);
    }
}

TEST_F(CmdSystemMenuTest, ShowAndToggleFunctionsTellTheTutorialsWithoutTheLevelRule)
{
    UIDoubleObject* pkForm = m_kUI.Add(80, UIDoubleObject::FORM, "UID_QUEST");
    UIDoubleObject* pkImage = m_kUI.Add(81, UIDoubleObject::PLAIN, "UID_IMAGE");
    pkForm->m_iLayer = 1;

    EXPECT_EQ(ToggleUIByName("UID_QUEST"), pkForm);
    EXPECT_TRUE(pkForm->m_bShown);
    EXPECT_EQ(ToggleUIByName("UID_QUEST"), pkForm);
    EXPECT_FALSE(pkForm->m_bShown);
    EXPECT_EQ(ToggleUIByName("UID_MISSING"), nullptr);
    ShowUIInLayer(pkImage, true, 2);
    ShowUIInLayer(nullptr, true, 2);
    ToggleUI(pkImage);
    ToggleUI(pkImage);
    SetUIVisible(pkForm, true);
    EXPECT_TRUE(pkForm->m_bShown);
    EXPECT_TRUE(pkImage->m_bShown);
    EXPECT_EQ((Lines{"top 80 layer 1"}), m_kUI.m_kCalls);
    EXPECT_EQ((Lines{"UID_QUEST", "UID_IMAGE"}), m_kQuest.m_kEvents);
    EXPECT_TRUE(m_kShell.m_kCalls.empty());
}
} // namespace
