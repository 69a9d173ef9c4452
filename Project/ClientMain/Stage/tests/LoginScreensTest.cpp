// The login stage's screens on layouts written by the tests: the login screen's saved name and focus, the login
// button, the group and server lists' ranges, hand-overs and settings, the log-out reset, the character selection's
// buttons and hand-overs and the creation screen's name box.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "CAppActorManager.h"
#include "CAppActorPool.h"
#include "CAppCameraManager.h"
#include "CAppCharacterCreateSystem.h"
#include "CAppCharacterStatusWindow.h"
#include "CAppChattingSystem.h"
#include "ChatTestFakes.h"
#include "CAppCreateCharacterState.h"
#include "CAppDataRegistry.h"
#include "CAppHotKeySystem.h"
#include "CAppLoginLogOutLoadingState.h"
#include "CAppLoginStage.h"
#include "CAppLoginState.h"
#include "CAppLoginSystem.h"
#include "CAppMainActorHud.h"
#include "CAppMapInfoTable.h"
#include "CAppMapLoader.h"
#include "CAppObjectRegistry.h"
#include "CAppPartySystem.h"
#include "CAppPathManager.h"
#include "CAppQuestSystem.h"
#include "CAppRegistry.h"
#include "CAppScalarData.h"
#include "CAppSceneManager.h"
#include "CAppSelectCharacterState.h"
#include "CAppSelectGroupState.h"
#include "CAppSelectServerState.h"
#include "CAppShipStatusWindow.h"
#include "CAppSplashImage.h"
#include "CAppStageManager.h"
#include "CAppTutorialSystem.h"
#include "CAppUIManager.h"
#include "LoginScreens.h"
#include "NetPayloadWriters.h"
#include "StageTestSupport.h"
#include "UICheckButton.h"
#include "UIEditBox.h"
#include "UIFocusManager.h"
#include "UIForm.h"
#include "UIIDRegistry.h"
#include "UIImeManager.h"
#include "UILayer.h"
#include "UIMessageBoxManager.h"
#include "UIMouseOverManager.h"
#include "UIScrollBar.h"
#include "UITextureCache.h"
#include "winbase.h"
#include "winreg.h"
#include "winuser.h"

namespace fs = std::filesystem;

// Drives the login stage's states by hand, without a running client, on small layouts in a
// temporary folder. A test typically enters a state, sets a number in the login system or a text
// in a data item, calls Update and compares the result and GetNextStateID. The login system, UI
// manager and data registries are shared singletons, so the fixture sets them up for each test and
// takes them down after it, the data registries and paths last. The function below releases the UI
// singletons, manager first, and also serves the GL test of the login screen.
void DestroyLoginScreenUI()
{
    CAppUIManager::DestroyInstance();
    UIMessageBoxManager::DestroyInstance();
    UIFocusManager::DestroyInstance();
    UIMouseOverManager::DestroyInstance();
    UIImeManager::DestroyInstance();
    UIIDRegistry::DestroyInstance();
    UITextureCache::DestroyInstance();
}

namespace
{
// Both edit boxes carry focus="TRUE", so the layout does not settle which one gets the focus. The
// saved-name test expects the state to choose.
const char* const LOGIN_XML = R"(<?xml version="1.0" encoding="euc-kr" ?>
<class name="UIForm">
    <BaseInfo id="UID_LOGINFORM" ltwh="300, 200, 400, 300" show="TRUE" />
    <class name="UICheckButton"><BaseInfo id="UID_LOGIN_ID_CHECKBTN" ltwh="10, 10, 20, 20" /></class>
    <class name="UIEditBox"><BaseInfo id="UID_LOGIN_ID_EDITBOX" ltwh="10, 40, 200, 20" focus="TRUE" /></class>
    <class name="UIEditBox"><BaseInfo id="UID_LOGIN_PASSWORD_EDITBOX" ltwh="10, 70, 200, 20" focus="TRUE" /></class>
    <class name="UIButton"><BaseInfo id="UID_LOGIN_LOGIN_BUTTON" ltwh="10, 100, 80, 20" /></class>
</class>
)";
// The bar and its frame are 800 wide here while the fixture sets a 1024 wide screen, so a width of
// 1024 can only come from the stretch at run time.
const char* const LOGIN_BOTTOM_XML = R"(<class name="UIForm">
    <BaseInfo id="UID_LOGINBOTTOM" ltwh="0, 700, 800, 68" show="TRUE" />
    <class name="UIForm"><BaseInfo id="UID_LOGINBOTTOM_FRAME" ltwh="0, 0, 800, 68" show="TRUE" /></class>
</class>
)";
// The width of 300 is checked after a reload, so a change to this ltwh must be followed in the
// group and server list test.
const char* const SELECT_WORLD_XML = R"(<?xml version="1.0" encoding="euc-kr" ?>
<class name="UIForm">
    <BaseInfo id="UID_SELECTGROUPFORM" ltwh="100, 100, 300, 400" />
    <class name="UIScrollBar"><BaseInfo id="UID_GROUPLIST_SCROLLBAR" ltwh="280, 0, 20, 300" /></class>
    <class name="UIButton"><BaseInfo id="UID_SELGROUP_BUTTON" ltwh="10, 350, 80, 20" /></class>
</class>
)";
const char* const SELECT_CHARACTER_XML = R"(<?xml version="1.0" encoding="euc-kr" ?>
<class name="UIForm">
    <BaseInfo id="UID_BARRAK_SELECT1_VIEW" ltwh="0, 0, 300, 200" />
    <class name="UIButton"><BaseInfo id="UID_CHARCREATE_BT" ltwh="10, 10, 80, 20" /></class>
    <class name="UIButton"><BaseInfo id="UID_GAMESTART_BT" ltwh="10, 40, 80, 20" /></class>
</class>
)";
// UID_NAME is the only edit box, which gives the Tab key a single stop in the focus test.
const char* const CREATE_CHARACTER_XML = R"(<?xml version="1.0" encoding="euc-kr" ?>
<class name="UIForm">
    <BaseInfo id="UID_CREATEFORM" ltwh="0, 0, 300, 200" show="TRUE" />
    <class name="UIEditBox"><BaseInfo id="UID_NAME" ltwh="10, 10, 200, 20" focus="TRUE" /></class>
    <class name="UIForm"><BaseInfo id="UID_NAME_IMAGE" ltwh="10, 40, 20, 20" /></class>
</class>
)";

// A missing item and an item of another type both read as an empty string, so a match with "" does
// not prove that the item exists. The type check has to come before the cast.
const char* TextOf(const char* pcItem)
{
    CAppDataItem* pkItem = CAppDataRegistry::GetInstance()->Find(pcItem);
    return pkItem && pkItem->IsDataType(eSTRING) ? static_cast<CAppStringData*>(pkItem)->GetText() : "";
}

// GetOrCreate lets a test set a text whether or not a state has already made the item.
void SetText(const char* pcItem, const char* pcText)
{
    CAppDataRegistry::GetInstance()->GetOrCreate(pcItem, eSTRING)->SetText(pcText);
}
} // namespace

// Gives each test its own layouts, settings folder and singletons. The tests share the process, so
// a singleton that a test brings to life must be destroyed here or by that test, or its contents
// reach the next one.
class LoginScreensTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_kRoot = fs::temp_directory_path() / ("login_screens_" + std::to_string(GetCurrentProcessId()));
        fs::create_directories(m_kRoot / "Xml");
        fs::create_directories(m_kRoot / "Setting");
        // Two top-level forms go into one file, one after the other. Only the first text has the
        // XML declaration, since that may stand only at the very start.
        std::ofstream(m_kRoot / "Xml" / "Login.xml") << LOGIN_XML << LOGIN_BOTTOM_XML;
        std::ofstream(m_kRoot / "Xml" / "SelectWorld_channel.xml") << SELECT_WORLD_XML;
        std::ofstream(m_kRoot / "Xml" / "SelectCharacter.xml") << SELECT_CHARACTER_XML;
        std::ofstream(m_kRoot / "Xml" / "CreateCharacter.xml") << CREATE_CHARACTER_XML;
        CAppPathManager::Create();
        // The trailing slash belongs to the stored path, and snprintf cuts anything longer than
        // PATH_SIZE - 1 characters.
        std::snprintf(g_pkAppPathManager->m_szUIXmlPath, CAppPathManager::PATH_SIZE, "%s/",
                      (m_kRoot / "Xml").string().c_str());
        std::snprintf(g_pkAppPathManager->m_szSettingPath, CAppPathManager::PATH_SIZE, "%s/",
                      (m_kRoot / "Setting").string().c_str());
        CreateDataRegistries();
        UIObjectBase::SetScreenSize(1024, 768);
        // The singletons are first asked for here, after the paths, registries and screen size are
        // set, so whatever they read while being made is already in place.
        m_pkUI = CAppUIManager::GetInstance();
        m_pkLogin = CAppLoginSystem::GetInstance();
    }
    void TearDown() override
    {
        // The stage manager goes first, then the systems, then the UI. The data registries come
        // after all of these because some of the systems hold items in them.
        CAppStageManager::DestroyInstance();
        CAppCharacterCreateSystem::DestroyInstance();
        CAppActorManager::DestroyInstance();
        CAppActorPool::DestroyInstance();
        CAppObjectRegistry::DestroyInstance();
        CAppLoginSystem::DestroyInstance();
        CAppSplashImage::DestroyInstance();
        CAppMapLoader::DestroyInstance();
        // The barracks' map look-up made the map table, whose items go with the registries.
        CAppMapInfoTable::DestroyInstance();
        CAppSceneManager::DestroyInstance();
        CAppCameraManager::DestroyInstance();
        // The character selection's keys made the hot-key system, whose items go with the registries.
        CAppHotKeySystem::DestroyInstance();
        DestroyLoginScreenUI();
        UIObjectBase::SetScreenSize(0, 0);
        DestroyDataRegistries();
        CAppPathManager::Destroy();
        std::error_code kIgnored;
        fs::remove_all(m_kRoot, kIgnored);
    }

    // A missing file, section or key gives an empty string, and a value is cut at 31 characters.
    // The file name must stay spelled as it is, to match the one the states write.
    std::string ReadOption(const char* pcSection, const char* pcKey)
    {
        char acValue[32] = {};
        GetPrivateProfileStringA(pcSection, pcKey, "", acValue, sizeof acValue,
                                 (m_kRoot / "Setting" / "DefualtOption.ini").string().c_str());
        return acValue;
    }
    // Feeds the login system a list of exactly stWorlds worlds: the samples are cut off at that
    // number, or filled up with one-server worlds named "More".
    void ReadWorlds(std::size_t stWorlds)
    {
        std::vector<nettest::ListedWorld> kWorlds = nettest::SampleWorlds();
        kWorlds.resize(stWorlds, nettest::ListedWorld{"More", {{"M-1", 1, 1, 0}}});
        // The payload is built after the resize, so its contents agree with the two counts passed
        // below.
        const nettest::Bytes kList = nettest::WorldListPayload(kWorlds);
        std::uint16_t usServers = 0;
        // Sums the servers over all worlds, as the receiver is given one total. A world added as
        // "More" contributes 1.
        for (const nettest::ListedWorld& kWorld : kWorlds)
            usServers = static_cast<std::uint16_t>(usServers + kWorld.m_kServers.size());
        // The list's groups are the payload's worlds and its worlds the payload's servers.
        m_pkLogin->RecvWorldList(reinterpret_cast<const char*>(kList.data()) + 8, usServers,
                                 static_cast<std::uint16_t>(stWorlds));
    }

    fs::path m_kRoot;
    CAppUIManager* m_pkUI = nullptr;
    CAppLoginSystem* m_pkLogin = nullptr;
};

TEST_F(LoginScreensTest, TheSavedAccountNameIsOfferedUnlessItLooksLikeAnAddress)
{
    struct Case
    {
        const char* m_pcSaved;
        bool m_bTicked;
        const char* m_pcFocus;
        const char* m_pcName;
    };
    // The order matters: "demo" fills the name and moves the focus to the password box, and the
    // empty value after it must clear both effects again, so nothing may linger from the round
    // before.
    const Case akCases[] = {
        {"a@b", false, "UID_LOGIN_ID_EDITBOX", ""},
        {"demo", true, "UID_LOGIN_PASSWORD_EDITBOX", "demo"},
        {"", false, "UID_LOGIN_ID_EDITBOX", ""},
    };
    for (const Case& kCase : akCases)
    {
        // The value has to be in the registry before EnterState, which is where the state picks it
        // up.
        ASSERT_TRUE(CAppRegistry::WriteString(HKEY_LOCAL_MACHINE, CAppLoginState::SAVE_KEY, "SAVEID", kCase.m_pcSaved));
        // Empties the layer between rounds, so the look-ups by id do not meet the forms of the
        // round before.
        m_pkUI->ClearLayer(1);
        CAppLoginState kState;
        kState.EnterState();
        auto* pkKeep = static_cast<UICheckButton*>(m_pkUI->FindObject("UID_LOGIN_ID_CHECKBTN"));
        ASSERT_NE(pkKeep, nullptr);
        EXPECT_EQ(pkKeep->GetCheck(), kCase.m_bTicked) << kCase.m_pcSaved;
        EXPECT_EQ(UIFocusManager::GetInstance()->GetFocus(), m_pkUI->FindObject(kCase.m_pcFocus)) << kCase.m_pcSaved;
        // Keyboard focus and the input method's edit box are kept by two managers, and the two
        // must name the same box or typed text would go elsewhere.
        EXPECT_EQ(UIImeManager::GetInstance()->GetEditBox(), m_pkUI->FindObject(kCase.m_pcFocus)) << kCase.m_pcSaved;
        EXPECT_STREQ(m_pkLogin->GetAccountName(), kCase.m_pcName);
        EXPECT_STREQ(TextOf("DID_ACCOUNTID"), kCase.m_pcName);
        kState.ExitState();
    }

    // The bottom bar spans the screen and its frame follows it.
    UIObjectBase* pkBar = m_pkUI->FindObject("UID_LOGINBOTTOM");
    ASSERT_NE(pkBar, nullptr);
    EXPECT_EQ(pkBar->GetSize().x, 1024);
    EXPECT_EQ(m_pkUI->FindObject("UID_LOGINBOTTOM_FRAME")->GetSize().x, 1024);
}

TEST_F(LoginScreensTest, TheLoginButtonNeedsBothTextsAndTheWorldListMovesOn)
{
    CAppLoginState kState;
    kState.EnterState();
    UIObjectBase* pkButton = m_pkUI->FindObject("UID_LOGIN_LOGIN_BUTTON");
    ASSERT_NE(pkButton, nullptr);
    // All four combinations of empty and filled texts are tried, and one filled text alone must
    // leave the button disabled.
    const struct
    {
        const char* m_pcAccount;
        const char* m_pcPassword;
        bool m_bEnabled;
    } akCases[] = {{"", "", false}, {"demo", "", false}, {"", "pw", false}, {"demo", "pw", true}};
    for (const auto& kCase : akCases)
    {
        SetText("DID_ACCOUNTID", kCase.m_pcAccount);
        SetText("DID_ACCOUNTPW", kCase.m_pcPassword);
        // The button is only brought up to date by Update, so the call has to stand between
        // setting the texts and reading IsDisable.
        EXPECT_EQ(kState.Update(0.0f, 0.0f), eIdleState);
        EXPECT_EQ(pkButton->IsDisable(), !kCase.m_bEnabled) << kCase.m_pcAccount << "/" << kCase.m_pcPassword;
    }
    // The login system's numbers and the stage's state ids are separate series: 5 in the login
    // system leads to stage state 4 here.
    m_pkLogin->SetState(5);
    EXPECT_EQ(kState.Update(0.0f, 0.0f), eChangeState);
    EXPECT_EQ(kState.GetNextStateID(), 4);
}

TEST_F(LoginScreensTest, GroupAndServerListsKeepTheirRowsAndReloadAfterGoingBack)
{
    ReadWorlds(3);
    CAppSelectGroupState kGroups;
    CAppSelectServerState kServers;
    kGroups.EnterState();
    EXPECT_TRUE(kGroups.IsLayoutLoaded());
    auto* pkBar = static_cast<UIScrollBar*>(m_pkUI->FindObject("UID_GROUPLIST_SCROLLBAR"));
    ASSERT_NE(pkBar, nullptr);
    EXPECT_EQ(pkBar->GetMin(), 0.0);
    EXPECT_EQ(pkBar->GetMax(), -6.0); // three worlds, nine rows: nothing to scroll
    // The start values differ from the expected ones, so a GetRange that wrote nothing would fail
    // the checks.
    std::uint32_t uiMin = 1, uiMax = 0, uiStep = 0;
    CAppDataRegistry::GetInstance()->Find("DID_GROUPLISTRANGE")->GetRange(uiMin, uiMax, uiStep);
    // The data item stores the range unsigned, so 3 - 9 = -6 is held as 0xFFFFFFFA and has to be
    // cast back before the comparison.
    EXPECT_EQ(static_cast<std::int32_t>(uiMax), -6);
    EXPECT_EQ(uiMin, 0u);
    UIObjectBase* pkGroupForm = m_pkUI->FindObject("UID_SELECTGROUPFORM");
    ASSERT_NE(pkGroupForm, nullptr);
    EXPECT_TRUE(pkGroupForm->IsShow());
    // Kept for the second visit to the group list, where a higher count would show that the reload
    // stacked new forms on the old ones.
    const std::uint32_t uiFormsAfterFirst = m_pkUI->GetLayer(1)->GetFormCount();

    // A group chosen: the server list, and the group row written on the way out.
    m_pkLogin->SetCurGroupIndex(2);
    // Choosing a row does not leave the screen by itself. The change comes only once the login
    // system's state moves to 7.
    EXPECT_EQ(kGroups.Update(0.0f, 0.0f), eIdleState);
    m_pkLogin->SetState(7);
    EXPECT_EQ(kGroups.Update(0.0f, 0.0f), eChangeState);
    EXPECT_EQ(kGroups.GetNextStateID(), 5);
    // ExitState writes the chosen row to the settings file and drops the loaded mark, so both can
    // be checked only after it.
    kGroups.ExitState();
    EXPECT_EQ(ReadOption("JOIN SERVER", "SERVER_INDEX"), "2");
    EXPECT_FALSE(kGroups.IsLayoutLoaded());

    kServers.EnterState();
    // The group form still exists after its state was left and is merely hidden, which is why the
    // old pointer can be read here.
    EXPECT_FALSE(pkGroupForm->IsShow());
    m_pkLogin->SetCurWorldIndex(1);
    EXPECT_EQ(kServers.Update(0.0f, 0.0f), eIdleState);
    // Back to the group list: the server row is written too, and the group layout loads again.
    m_pkLogin->SetState(5);
    EXPECT_EQ(kServers.Update(0.0f, 0.0f), eChangeState);
    EXPECT_EQ(kServers.GetNextStateID(), 4);
    kServers.ExitState();
    EXPECT_EQ(ReadOption("JOIN CHANNEL", "CHANNEL_INDEX"), "1");
    // The reloaded layout replaces the old forms: the group window has its layout size again.
    pkGroupForm->SetSize(7, 7);
    kGroups.EnterState();
    EXPECT_EQ(m_pkUI->GetLayer(1)->GetFormCount(), uiFormsAfterFirst);
    // The form has to be looked up again, as the reload replaced the one the old pointer named.
    pkGroupForm = LoginScreens::FindAs<UIForm>("UID_SELECTGROUPFORM");
    ASSERT_NE(pkGroupForm, nullptr);
    EXPECT_EQ(pkGroupForm->GetSize().x, 300);

    // The character list moves the server list on.
    kServers.EnterState();
    // The same state has two ways out: 5 led back to the group list as state 4, and 14 leads on to
    // state 6.
    m_pkLogin->SetState(14);
    EXPECT_EQ(kServers.Update(0.0f, 0.0f), eChangeState);
    EXPECT_EQ(kServers.GetNextStateID(), 6);
}

TEST_F(LoginScreensTest, TheLogOutResetRunsInItsOrderAndHidesTheGameLayers)
{
    std::size_t stCount = 0;
    CAppLoginLogOutLoadingState::ResetEntry* pkTable = CAppLoginLogOutLoadingState::GetResetTable(stCount);
    // The count and three fixed positions pin the table, so adding, removing or moving an entry
    // has to be followed here.
    ASSERT_EQ(stCount, 37u);
    EXPECT_STREQ(pkTable[0].m_pcSystem, "UICenterSysMsgManager");
    EXPECT_STREQ(pkTable[14].m_pcSystem, "UIMessageBoxManager");
    EXPECT_STREQ(pkTable[stCount - 1].m_pcSystem, "CGWTerritoryData");

    // Forms in layers 0 and 2 and a named game form in layer 1.
    NiRefPtr<UIForm> aspForms[3];
    // The smart pointers keep the forms alive through the reset, so IsShow can be read afterwards
    // whatever the UI does with its layers.
    for (int i = 0; i < 3; ++i)
    {
        aspForms[i] = new UIForm;
        aspForms[i]->SetShow(true);
    }
    // Only the layer 1 form gets an id. The forms in layers 0 and 2 have none and must be hidden
    // all the same.
    aspForms[2]->SetID(UIIDRegistry::GetInstance()->RegisterID("UID_RADARVIEW"));
    m_pkUI->AddForm(0, aspForms[0]);
    m_pkUI->AddForm(2, aspForms[1]);
    m_pkUI->AddForm(1, aspForms[2]);

    // What the main actor HUD kept of the character that left.
    CAppMainActorHud::SetFigure(true);
    CAppMainActorHud::SetPendingValue(7);
    CAppMainActorHud::SetAvatarID(1001);

    CAppLoginStage kStage("map_barrack");
    CAppLoginLogOutLoadingState* pkState = new CAppLoginLogOutLoadingState;
    ASSERT_TRUE(kStage.AddState(pkState));
    // Entering state 8 does the whole job at once: without any Update the HUD values are gone, the
    // forms are hidden and the login system stands at 13.
    ASSERT_TRUE(kStage.ChangeState(8));
    EXPECT_FALSE(CAppMainActorHud::IsFigure());
    EXPECT_EQ(CAppMainActorHud::GetPendingValue(), 0);
    EXPECT_EQ(CAppMainActorHud::GetAvatarID(), 0xFFFFFFFFu);
    CAppMainActorHud::Reset();
    EXPECT_FALSE(aspForms[0]->IsShow());
    EXPECT_FALSE(aspForms[1]->IsShow());
    EXPECT_FALSE(aspForms[2]->IsShow());
    EXPECT_EQ(m_pkLogin->GetState(), 13);

    // Only the character list moves it on; without it the quit box comes after a minute.
    for (std::int32_t iState : {13, 12, 15})
    {
        m_pkLogin->SetState(iState);
        EXPECT_EQ(pkState->Update(0.0f, 1.0f), eIdleState);
    }
    EXPECT_FALSE(pkState->HasTimedOut());
    m_pkLogin->SetState(13);
    // The time adds up over the calls: 3 + 60 = 63 passes the minute. Timing out raises the flag
    // but does not change the state.
    EXPECT_EQ(pkState->Update(0.0f, 60.0f), eIdleState);
    EXPECT_TRUE(pkState->HasTimedOut());
    // The character list still moves the state on when it arrives after the time-out.
    m_pkLogin->SetState(14);
    EXPECT_EQ(pkState->Update(0.0f, 0.0f), eChangeState);
    EXPECT_EQ(pkState->GetNextStateID(), 6);
}

// Every slot of the log-out reset whose class this build has resets it; an empty slot names a class that no
// source defines yet (a class added later must fill its slot).
TEST_F(LoginScreensTest, EveryLogOutResetSlotWhoseClassExistsIsFilled)
{
    // The names of the header files stand in for the classes of the build, so a class is found
    // only if its header bears the same name.
    std::set<std::string> kHeaders;
    for (const char* pcTop : {"Project", "AppFrameworks"})
        for (const fs::directory_entry& kEntry :
             fs::recursive_directory_iterator(fs::path(TALUVESTA_SOURCE_ROOT) / pcTop))
            if (kEntry.is_regular_file() && kEntry.path().extension() == ".h")
                kHeaders.insert(kEntry.path().stem().string());
    // Proves that the scan reached the source tree before its result is used to judge the table.
    ASSERT_TRUE(kHeaders.count("CAppLoginLogOutLoadingState"));
    std::size_t stCount = 0;
    const CAppLoginLogOutLoadingState::ResetEntry* pkTable = CAppLoginLogOutLoadingState::GetResetTable(stCount);
    for (std::size_t i = 0; i < stCount; ++i)
    {
        const bool bExists = kHeaders.count(pkTable[i].m_pcSystem) != 0;
        // The check works both ways: an empty slot fails when the header exists, and a filled slot
        // fails when there is none.
        EXPECT_EQ(pkTable[i].m_pfnReset != nullptr, bExists) << i << " " << pkTable[i].m_pcSystem;
    }
}

// What the systems held of the character that left is gone after the reset: levels, party, quests, chat lines,
// the fleet, tutorial events.
TEST_F(LoginScreensTest, TheLogOutResetForgetsTheCharacterThatLeft)
{
    // Each system is first given values unlike its reset ones, since a system that was never
    // filled would pass the checks below without being reset.
    CAppCharacterStatusWindow* pkStatus = CAppCharacterStatusWindow::GetInstance();
    pkStatus->SetName("Arden");
    pkStatus->SetLevel(0, 12);
    pkStatus->SetStat(3, 40);
    pkStatus->SetMaxHP(100);
    pkStatus->SetHP(80);
    CAppPartySystem* pkParty = CAppPartySystem::GetInstance();
    pkParty->OnPartyInfo(1, 1001, 77);
    pkParty->SelectMember(5);
    CAppChattingSystem* pkChat = CAppChattingSystem::GetInstance();
    ChatTestHarness kChat;
    kChat.Install();
    pkChat->AddSystemLine(CAppChattingSystem::SYSTEM, "welcome");
    // The row must be there before the reset, or the later check for an empty list would prove
    // nothing.
    ASSERT_EQ(ChatTestHarness::AllRows().size(), 1u);
    pkChat->SetWhisperTarget("Brisa");
    CAppQuestSystem* pkQuests = CAppQuestSystem::GetInstance();
    CQuestInfo kQuest;
    kQuest.m_kCode = "q001";
    kQuest.m_iSourceType = CQuestInfo::SOURCE_NPC;
    ASSERT_TRUE(pkQuests->AddQuestInfo(kQuest));
    CAppShipStatusWindow* pkFleet = CAppShipStatusWindow::GetInstance();
    pkFleet->ResetSlots(3);
    ASSERT_NE(pkFleet->GetOrCreateShip(0), nullptr);
    CAppTutorialSystem* pkTutorial = CAppTutorialSystem::GetInstance();
    pkTutorial->OnBattleEvent(CAppTutorialSystem::BATTLE_EVENT_DIE);
    pkTutorial->SetPositionReached();

    // Called directly, without a stage or a state change, so this test covers the systems' own
    // resets alone.
    CAppLoginLogOutLoadingState::ResetGameSystems();
    EXPECT_EQ(pkStatus->GetLevel(0), 0);
    EXPECT_EQ(pkStatus->GetStat(3), 0);
    EXPECT_EQ(pkStatus->GetHP(), 0);
    EXPECT_EQ(pkParty->GetPartyID(), -1);
    EXPECT_FALSE(pkParty->HasMembers());
    EXPECT_EQ(pkParty->GetSelectedMember(), -1);
    EXPECT_TRUE(ChatTestHarness::AllRows().empty());
    EXPECT_STREQ(pkChat->GetWhisperTarget(), "");
    EXPECT_EQ(pkQuests->GetQuestInfoCount(), 1) << "the quest definitions read at start-up stay";
    EXPECT_EQ(pkFleet->GetOpenSlotCount(), 0);
    EXPECT_EQ(pkFleet->GetShip(0), nullptr);
    EXPECT_TRUE(pkTutorial->GetBattleEvents().empty());
    EXPECT_FALSE(pkTutorial->IsPositionReached());

    // The fixture's TearDown does not cover these six systems, so the test destroys them itself
    // while the data registries still exist.
    CAppTutorialSystem::DestroyInstance();
    CAppShipStatusWindow::DestroyInstance();
    CAppQuestSystem::DestroyInstance();
    CAppChattingSystem::DestroyInstance();
    CAppPartySystem::DestroyInstance();
    CAppCharacterStatusWindow::DestroyInstance();
}

TEST_F(LoginScreensTest, TheSelectionFollowsTheCharacterCountAndTheFlow)
{
    CAppSelectCharacterState kState;
    kState.EnterState();
    EXPECT_FALSE(kState.IsShowingLoadingScreen());
    UIObjectBase* pkCreate = m_pkUI->FindObject("UID_CHARCREATE_BT");
    UIObjectBase* pkStart = m_pkUI->FindObject("UID_GAMESTART_BT");
    ASSERT_TRUE(pkCreate && pkStart);
    // Counts 0 to 5 are tried in turn. Round 0 adds nothing, and each later round adds one
    // character in slot ucCount - 1, so the last one fills slot 4.
    for (std::uint8_t ucCount = 0; ucCount <= 5; ++ucCount)
    {
        if (ucCount > 0)
        {
            nettest::Bytes kRecord = nettest::CharacterRecord(static_cast<std::uint8_t>(ucCount - 1), "X", ucCount);
            // Read gets a bare pointer without a length, so the record must have exactly the
            // expected size before it is handed over.
            ASSERT_EQ(kRecord.size(), CAppLobbyCharacter::SIZE);
            CAppLobbyCharacter kCharacter;
            kCharacter.Read(reinterpret_cast<const char*>(kRecord.data()));
            ASSERT_TRUE(m_pkLogin->AddCharacter(kCharacter));
        }
        EXPECT_EQ(kState.Update(0.0f, 0.0f), eIdleState);
        // The two buttons are opposites: with no character only creation is open, and from the
        // first character on only the game start is.
        EXPECT_EQ(pkCreate->IsDisable(), ucCount > 0) << int(ucCount);
        EXPECT_EQ(pkStart->IsDisable(), ucCount == 0) << int(ucCount);
    }
    const struct
    {
        std::int32_t m_iFlow;
        std::int32_t m_iNext;
    } akCases[] = {{19, 2}, {16, 7}, {2, 3}};
    for (const auto& kCase : akCases)
    {
        // The state is entered again for each case, and the flow number is set after that, so
        // Update sees the number under test.
        kState.EnterState();
        m_pkLogin->SetState(kCase.m_iFlow);
        EXPECT_EQ(kState.Update(0.0f, 0.0f), eChangeState) << kCase.m_iFlow;
        EXPECT_EQ(kState.GetNextStateID(), kCase.m_iNext);
    }
}

// A left click selects the character the client's picker finds under the mouse; a click on nothing is not
// handled and changes nothing.
TEST_F(LoginScreensTest, AClickOnABarracksCharacterSelectsIt)
{
    // Slots 0 and 2 leave a gap, so the 2 selected later has to be a slot number, as a list of two
    // has no position 2.
    for (std::uint8_t ucSlot : {0, 2})
    {
        nettest::Bytes kRecord = nettest::CharacterRecord(ucSlot, "X", 10u + ucSlot);
        CAppLobbyCharacter kCharacter;
        kCharacter.Read(reinterpret_cast<const char*>(kRecord.data()));
        ASSERT_TRUE(m_pkLogin->AddCharacter(kCharacter));
    }
    m_pkLogin->SetCurSelecetCharacter(0);
    // Static storage lets the lambda read the variable without a capture, and the test can change
    // what lies under the mouse between clicks.
    static std::int32_t s_iUnderMouse = -1;
    CAppSelectCharacterState::SetCharacterPicker([] { return s_iUnderMouse; });
    CAppSelectCharacterState kState;
    kState.EnterState();
    const LPARAM kBeside = MAKELPARAM(900, 700); // no window of the layout there
    EXPECT_FALSE(kState.WndProc(nullptr, WM_LBUTTONDOWN, 0, kBeside));
    EXPECT_EQ(m_pkLogin->GetCurSelectCharacter(), 0);
    // The state's own selection is separate from the login system's: it is still -1 while the
    // login system already holds 0.
    EXPECT_EQ(kState.GetSelectedCharacter(), -1);
    s_iUnderMouse = 2;
    // The picker would now find character 2, so the refusal comes from the button and not from an
    // empty spot.
    EXPECT_FALSE(kState.WndProc(nullptr, WM_RBUTTONDOWN, 0, kBeside)); // only the left button selects
    EXPECT_EQ(m_pkLogin->GetCurSelectCharacter(), 0);
    EXPECT_TRUE(kState.WndProc(nullptr, WM_LBUTTONDOWN, 0, kBeside));
    EXPECT_EQ(m_pkLogin->GetCurSelectCharacter(), 2);
    EXPECT_EQ(kState.GetSelectedCharacter(), 2);
    // The picker is set on the class and would outlive this state, so it is taken out again for
    // the tests that follow.
    CAppSelectCharacterState::SetCharacterPicker(nullptr);
}

// The walk stop looks at y alone: a walk without y extent never stops, one past either end does.
TEST(SelectCharacterWalkStop, OnlyTheYCoordinateDecides)
{
    // The rows can be read as the share of the y walk covered, which stops the walk outside 0 to
    // 1: 100.5 / 100 = 1.005 and -1 / 100 = -0.01 stop, and walking back (-3 - 100) / (0 - 100) =
    // 1.03 does too. In the last row the extent is about 0.00005, under the 0.0001 limit, so even
    // y = 900 does not stop it.
    const struct
    {
        float fStartY;
        float fTargetY;
        float fPositionY;
        bool bStops;
    } akCases[] = {
        {0.0f, 100.0f, 50.0f, false},    // on the way
        {0.0f, 100.0f, 100.0f, false},   // at the target: t = 1
        {0.0f, 100.0f, 100.5f, true},    // past the target
        {0.0f, 100.0f, -1.0f, true},     // behind the start
        {100.0f, 0.0f, -3.0f, true},     // walking back, past the spot
        {5.0f, 5.00005f, 900.0f, false}, // |d| <= 0.0001: never
    };
    for (const auto& kCase : akCases)
    {
        // x differs wildly; only y counts.
        EXPECT_EQ(CAppSelectCharacterState::StopsAtTarget(NiVector3(-500.0f, kCase.fStartY, 0.0f),
                                                          NiVector3(800.0f, kCase.fTargetY, 0.0f),
                                                          NiVector3(10000.0f, kCase.fPositionY, 0.0f)),
                  kCase.bStops)
            << kCase.fStartY << " " << kCase.fTargetY << " " << kCase.fPositionY;
    }
}

TEST_F(LoginScreensTest, TabMovesTheFocusAndTheHintPulsesWhileTheNameIsEmpty)
{
    CAppCreateCharacterState kState;
    kState.EnterState();
    // The state made the creation system, on the explorer class.
    ASSERT_NE(CAppCharacterCreateSystem::GetInstancePointer(), nullptr);
    EXPECT_EQ(CAppCharacterCreateSystem::GetInstancePointer()->GetCurrentClass(), 2u);
    auto* pkName = static_cast<UIEditBox*>(m_pkUI->FindObject("UID_NAME"));
    UIObjectBase* pkHint = m_pkUI->FindObject("UID_NAME_IMAGE");
    ASSERT_TRUE(pkName && pkHint);
    // Clears the focus that entering the state may have set, so the first Tab starts from no box
    // at all.
    UIFocusManager::GetInstance()->SetFocus(nullptr);
    EXPECT_TRUE(kState.WndProc(nullptr, WM_KEYDOWN, VK_TAB, 0));
    EXPECT_TRUE(UIFocusManager::GetInstance()->IsFocus(pkName));
    EXPECT_EQ(UIImeManager::GetInstance()->GetEditBox(), pkName);
    // With a single edit box the second Tab runs past the end and takes the focus off it again.
    EXPECT_TRUE(kState.WndProc(nullptr, WM_KEYDOWN, VK_TAB, 0));
    EXPECT_FALSE(UIFocusManager::GetInstance()->IsFocus(pkName));

    // The hint is worked out in Update from the name box's text, so an Update is needed after each
    // change of the text before the hint is read.
    kState.Update(0.0f, 0.0f);
    EXPECT_TRUE(pkHint->IsShow());
    EXPECT_TRUE(pkHint->IsBlink());
    pkName->SetText("Ann", 0, NiColorA(1.0f, 1.0f, 1.0f, 1.0f));
    kState.Update(0.0f, 0.0f);
    EXPECT_FALSE(pkHint->IsBlink());

    // Setting 14 takes the creation screen to state 6, the same target the server list and the
    // log-out wait have for this number.
    m_pkLogin->SetState(14);
    EXPECT_EQ(kState.Update(0.0f, 0.0f), eChangeState);
    EXPECT_EQ(kState.GetNextStateID(), 6);
    kState.ExitState();
    // Leaving the state destroys the creation system it made on entry. GetInstancePointer can
    // return null, so asking does not bring a new one to life.
    EXPECT_EQ(CAppCharacterCreateSystem::GetInstancePointer(), nullptr);
}
