/*
 * Tests the developer tool commands by running them directly and reading the result from the
 * system behind them: the sounds played, the console's line counter, the actor panel's type and
 * record. Those systems are singletons that keep their state, so whatever a test creates is
 * destroyed at its end or in TearDown. The GM call commands are tested outside the fixture with a
 * real form and edit box, and there the sign of work done is whether the GM call system exists at
 * all.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "CAppDataRegistry.h"
#include "CAppDevActorPanel.h"
#include "CAppDevConsole.h"
#include "CAppGMCallSystem.h"
#include "CAppSoundTestSystem.h"
#include "CAppUIManager.h"
#include "CmdDevTools.h"
#include "DevTestRecorder.h"
#include "UIEditBox.h"
#include "UIFocusManager.h"
#include "UIForm.h"
#include "UIIDRegistry.h"
#include "UIImeManager.h"

namespace
{
// Makes a folder with two small sound files for the sound test and removes it afterwards, together
// with the singletons the tests may have created.
class CmdDevToolsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_kFolder = std::filesystem::current_path() / "cmd_dev_tools_sounds";
        std::filesystem::create_directories(m_kFolder);
        for (const char* pcName : {"a.wav", "b.wav"})
            std::ofstream(m_kFolder / pcName) << "RIFF";
    }
    void TearDown() override
    {
        CAppSoundTestSystem::DestroyInstance();
        CAppDevConsole::DestroyInstance();
        UIImeManager::DestroyInstance();
        UIFocusManager::DestroyInstance();
        std::filesystem::remove_all(m_kFolder);
    }

    std::filesystem::path m_kFolder;
    DevTestRecorder m_kServices;
};

TEST_F(CmdDevToolsTest, SoundTestPlaysTheArgumentsNumberOrOne)
{
    // The folder is passed with a slash at its end. The list must be filled before the command
    // runs, as the command plays from it.
    CAppSoundTestSystem::GetInstance()->ListSounds((m_kFolder.string() + "/").c_str());
    // The command plays nothing without an avatar; the last part of this test switches it off
    // again to show that.
    m_kServices.m_bAvatar = true;
    // The argument is the number of sounds to play, and 3 is reached although the folder holds two
    // files. Text that is no number, or none, means one; zero and negative numbers are read as
    // numbers and play nothing.
    struct Case
    {
        const char* m_pcArgument;
        std::size_t m_stPlayed;
    } const akCases[] = {{"3", 3}, {"abc", 1}, {"0", 0}, {"-2", 0}, {"", 1}};
    for (const Case& kCase : akCases)
    {
        m_kServices.m_kSounds.clear();
        CmdTestSoundPlay kCommand;
        // SetArgument accepts even "abc"; the fallback to one sound shows in the count, not in a
        // refusal.
        EXPECT_TRUE(kCommand.SetArgument(kCase.m_pcArgument));
        EXPECT_EQ(kCommand.Execute(), 0);
        EXPECT_EQ(m_kServices.m_kSounds.size(), kCase.m_stPlayed) << kCase.m_pcArgument;
    }
    // Without an avatar nothing plays.
    m_kServices.m_bAvatar = false;
    m_kServices.m_kSounds.clear();
    CmdTestSoundPlay kCommand;
    kCommand.SetArgument("3");
    kCommand.Execute();
    EXPECT_TRUE(m_kServices.m_kSounds.empty());
}

TEST_F(CmdDevToolsTest, ConsoleCommandHandsOnlyTheConsolesOwnLine)
{
    CAppDevConsole* pkConsole = CAppDevConsole::Create(1024, 768, nullptr);
    // A line waits in the console's own edit box. It differs from the command's argument, so the
    // result tells which of the two was processed.
    pkConsole->GetEditBox()->SetText("/cmd anything", 0, NiColorA(1, 1, 1, 1));
    // Hidden (and disabled): the line is not processed, whatever the argument says.
    CmdDevConsol kHidden;
    kHidden.SetArgument("!!observer 1");
    kHidden.Execute();
    EXPECT_EQ(pkConsole->GetLineCounter(), 0u);

    // The console has to be both enabled and shown before the command hands over its line.
    pkConsole->SetEnabled(true);
    pkConsole->Toggle();
    CmdDevConsol kShown;
    kShown.SetArgument("!!observer 1");
    kShown.Execute();
    // The console's own line: numbered, then refused as an unknown name; the argument's "!" line never ran.
    EXPECT_EQ(pkConsole->GetLineCounter(), 2u);
    EXPECT_EQ(pkConsole->GetLastLine(), std::string("[2]: ") + CAppDevConsole::UNKNOWN_COMMAND_TEXT + "\n");
}

TEST_F(CmdDevToolsTest, ActorPanelCommandsSetTheTypeAndRecord)
{
    // Types up to 9 are kept; "10", "-1" and "x" all end as 9. The closing "2" shows that a
    // fallback does not stick.
    struct Case
    {
        const char* m_pcArgument;
        std::int32_t m_iType;
    } const akCases[] = {{"4", 4}, {"9", 9}, {"10", 9}, {"-1", 9}, {"x", 9}, {"2", 2}};
    for (const Case& kCase : akCases)
    {
        CmdSelectObjectTable kCommand;
        kCommand.SetArgument(kCase.m_pcArgument);
        EXPECT_EQ(kCommand.Execute(), 0);
        EXPECT_EQ(CAppDevActorPanel::GetInstance()->GetObjectType(), kCase.m_iType) << kCase.m_pcArgument;
    }
    CmdSelectActorIndex kSelect;
    // As with the other lists, the row stands before the comma and the click kind after it.
    kSelect.SetArgument("7,DBCLICK");
    kSelect.Execute();
    EXPECT_EQ(CAppDevActorPanel::GetInstance()->GetRecord(), 7);
    // The panel is not part of TearDown, so it is destroyed here.
    CAppDevActorPanel::DestroyInstance();
}

// The GM call window's commands name their control: a call needs a list, a character search a text.
TEST(CmdGMCallCommandsTest, CallsNeedAListAndCharacterSearchesAText)
{
    // There is no fixture here: the test creates the registries itself and takes everything down
    // at its end.
    CreateDataRegistries();
    UIForm* pkForm = new UIForm;
    pkForm->SetID(UIIDRegistry::GetInstance()->RegisterID("UID_GM_TEST_FORM"));
    // The reference keeps the box at hand, so that its text can be set after the form has gone to
    // the UI manager.
    NiRefPtr<UIEditBox> spBox = new UIEditBox;
    spBox->SetID(UIIDRegistry::GetInstance()->RegisterID("UID_GM_TEST_EDIT"));
    pkForm->AddChildNode(spBox);
    CAppUIManager::GetInstance()->AddForm(2, pkForm);

    // An edit box is no list: no call; an empty box: no search. The window system is not even made.
    for (int i = 0; i < 2; ++i)
    {
        CmdCallItem kCall;
        kCall.SetArgument("UID_GM_TEST_EDIT");
        kCall.Execute();
        CmdCallChar kMonster;
        kMonster.SetArgument("UID_GM_TEST_EDIT");
        kMonster.Execute();
        CmdSearchCharByName kByName;
        // The two rounds differ here alone: first an existing but empty box, then a name no
        // control was registered under. Neither may start a search.
        kByName.SetArgument(i == 0 ? "UID_GM_TEST_EDIT" : "UID_GM_TEST_NONE");
        kByName.Execute();
        CmdSearchCharByCode kByCode;
        kByCode.SetArgument("UID_GM_TEST_EDIT");
        kByCode.Execute();
    }
    // GetInstancePointer reads the pointer without creating the system; GetInstance would make it
    // and spoil the check.
    EXPECT_EQ(CAppGMCallSystem::GetInstancePointer(), nullptr);

    // With a text the search reaches the window system.
    spBox->SetText("orc", 0, NiColorA(1, 1, 1, 1));
    CmdSearchCharByName kSearch;
    kSearch.SetArgument("UID_GM_TEST_EDIT");
    kSearch.Execute();
    EXPECT_NE(CAppGMCallSystem::GetInstancePointer(), nullptr);

    CAppGMCallSystem::DestroyInstance();
    CAppUIManager::DestroyInstance();
    UIIDRegistry::DestroyInstance();
    DestroyDataRegistries();
}
} // namespace
