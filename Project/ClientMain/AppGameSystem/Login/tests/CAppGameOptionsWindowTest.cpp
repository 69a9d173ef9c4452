/*
 * Runs the option window's commands against a live options object and checks three places where a
 * change can land: the values held in memory, the settings files and the calls recorded by the
 * fixture's target. Open and Close load from the files, Default changes memory, and Apply or save
 * and close writes back. Key bindings take a separate path, from the rows of the key list to the
 * key table, then to HotKey.ini and the hot key map. Tests that use keys load the key table before
 * they make the options.
 */
#include "OptionsTestFixture.h"

#include "AppIniUtil.h"
#include "CAppDevDataControlManager.h"
#include "CAppStructData.h"
#include "CmdOption.h"

using GO = CAppGameOptions;

namespace
{
std::string KeyRowText(const CAppGameOptions* pkOptions, std::uint32_t uiRow)
{
    auto* pkList = static_cast<CAppStructListData*>(pkOptions->GetKeyList());
    const CAppStructData* pkRow = pkList ? pkList->GetAt(uiRow) : nullptr;
    const CAppDataItem* pkMember = pkRow ? pkRow->GetMember(1) : nullptr;
    return pkMember ? static_cast<const CAppStringData*>(pkMember)->GetText() : "<none>";
}

// Uses a fresh command for each run, so no argument carries over. Without an argument SetArgument
// is not called at all, and the command runs as it was constructed.
template <class Command> void RunCommand(const char* pcArgument = nullptr)
{
    Command kCommand;
    if (pcArgument)
        kCommand.SetArgument(pcArgument);
    kCommand.Execute();
}
} // namespace

TEST_F(OptionsTest, AKeyGivenToARowIsTakenFromTheRowThatHeldIt)
{
    CAppKeyMapTable::GetInstance()->Load();
    CAppGameOptions* pkOptions = MakeOptions();
    pkOptions->SetupKeyMapPage();
    EXPECT_EQ(KeyRowText(pkOptions, 25), "F1");
    auto* pkList = static_cast<CAppStructListData*>(pkOptions->GetKeyList());
    EXPECT_EQ(pkList->GetCount(), 49u);
    // The row takes its new text first; the 14 passed next names the row that may keep "F1", so
    // only the older holder, row 25, is emptied.
    pkList->GetAt(14)->SetString(1, "F1");
    pkOptions->ClearDuplicateKey("F1", 14);
    EXPECT_EQ(KeyRowText(pkOptions, 25), "");
    EXPECT_EQ(KeyRowText(pkOptions, 14), "F1");
    // A key-box command whose argument is a text (a layout's or a script's) finds no key box and does nothing.
    RunCommand<CmdOptionSetHotKeyStr>("F1");
    RunCommand<CmdOptionHotKeySetFocus>("UID_HOTKEY_LISTCONTROL");
    EXPECT_EQ(KeyRowText(pkOptions, 14), "F1");

    m_kTarget.m_iWorld = 0;
    RunCommand<CmdOptionApplication>();
    EXPECT_EQ(CAppKeyMapTable::GetInstance()->GetKey(25), "");
    EXPECT_EQ(CAppKeyMapTable::GetInstance()->GetKey(14), "F1");
    char acValue[32];
    // The fallback "x" tells an entry written as empty from one that is not in the file: a cleared
    // key must be saved as "".
    GetINI_String(SettingPath("HotKey.ini").c_str(), "HOT_KEY", "eChange1stWeapon", acValue, sizeof(acValue), "x");
    EXPECT_STREQ(acValue, "");
    // The whole list is compared, so one Apply must reload each key set exactly once, the move
    // keys first.
    EXPECT_EQ(m_kTarget.Calls("Reload"), (std::vector<std::string>{"ReloadMoveKeys", "ReloadSteerKeys"}));
    ASSERT_NE(CAppHotKeySystem::GetInstancePointer(), nullptr);
}

TEST_F(OptionsTest, VolumeButtonsClampAndSwitchAMutedChannelOn)
{
    CAppGameOptions* pkOptions = MakeOptions();
    pkOptions->SetFloat(GO::eEffectVolume, 1.0f);
    pkOptions->SetBgmOn(false);
    pkOptions->SetFloat(GO::eBgmVolume, 0.0f);
    // Muted again after the volume is set, so the channel starts off at 0.0 whatever setting a
    // volume does to its switch.
    pkOptions->SetBgmOn(false);
    m_kTarget.m_kCalls.clear();

    // Already at the top: the step up stays at 1.0, and the target is still told the volume.
    RunCommand<CmdOptionEFTSoundUP>();
    EXPECT_FLOAT_EQ(pkOptions->GetFloat(GO::eEffectVolume), 1.0f);
    EXPECT_EQ(m_kTarget.Last("EffectVolume"), "EffectVolume 1.0");
    // One step is 0.1, so 0.0 becomes 0.1, and the muted channel comes on with it.
    RunCommand<CmdOptionBGMSoundUP>();
    EXPECT_TRUE(pkOptions->IsBgmOn());
    EXPECT_NEAR(pkOptions->GetFloat(GO::eBgmVolume), 0.1f, 1e-6f);
    EXPECT_EQ(m_kTarget.Last("BgmVolume"), "BgmVolume 0.1");
    // The first step takes 0.1 to 0.0; the second would give -0.1 and is held at 0.0.
    RunCommand<CmdOptionBGMSoundDown>();
    RunCommand<CmdOptionBGMSoundDown>();
    EXPECT_FLOAT_EQ(pkOptions->GetFloat(GO::eBgmVolume), 0.0f);
    EXPECT_EQ(m_kTarget.Last("BgmVolume"), "BgmVolume 0.0");
    RunCommand<CmdOptionEnvironmentDown>();
    RunCommand<CmdOptionEnvironmentUP>();
    EXPECT_TRUE(pkOptions->IsEnvironmentSoundOn());

    // Switching a channel off silences it and keeps its volume.
    pkOptions->SetFloat(GO::eEffectVolume, 0.6f);
    pkOptions->SetEffectSoundOn(false);
    EXPECT_EQ(m_kTarget.Last("EffectVolume"), "EffectVolume 0.0");
    EXPECT_FLOAT_EQ(pkOptions->GetFloat(GO::eEffectVolume), 0.6f);
}

TEST_F(OptionsTest, DefaultsThenCloseRestoreTheSavedOptions)
{
    CAppKeyMapTable::GetInstance()->Load();
    CAppGameOptions* pkOptions = MakeOptions();
    // Names the player's own file, player.ini, which holds the [GAME] options; the [GRAPHIC] ones
    // come from CommonOption.ini. It has to be set before the window opens, because opening loads
    // both.
    pkOptions->SetAccountFile("player");
    WriteSetting("CommonOption.ini", "[GRAPHIC]\r\nSHADOW=0\r\nRESOLUTION=1280 * 1024 * 32\r\n");
    WriteSetting("player.ini", "[GAME]\r\nSHOWEXP=FALSE\r\n");
    RunCommand<CmdOptionOpen>();
    EXPECT_EQ(m_kTarget.m_kCalls.front(), "ShowWithSound UID_OPTIONVIEW 1");
    EXPECT_EQ(m_kTarget.Calls("Show UID_SHOWFLAGICON_CBT"), (std::vector<std::string>{"Show UID_SHOWFLAGICON_CBT 0"}));
    EXPECT_EQ(pkOptions->GetInt(GO::eShadow), 0);
    EXPECT_FALSE(pkOptions->IsExpShown());

    // Default replaces the values in memory and leaves both files alone, which is why the close
    // below can bring back shadow 0 and 1280 * 1024 * 32.
    RunCommand<CmdOptionDefault>();
    EXPECT_EQ(pkOptions->GetInt(GO::eShadow), 1);
    EXPECT_TRUE(pkOptions->IsExpShown());
    EXPECT_EQ(pkOptions->GetText(GO::eResolution), "1024 * 768 * 32");

    // The key defaults go into the key table itself, so the close keeps them.
    pkOptions->SetupKeyMapPage();
    CAppKeyMapTable::GetInstance()->SetKey(0, "UP");
    RunCommand<CmdCustomKeyDefault>();
    EXPECT_EQ(KeyRowText(pkOptions, 0), "W");
    // Set in the table alone, after the rows were filled. Row 6 can show "V" after the close only
    // if closing refills the rows from the table.
    CAppKeyMapTable::GetInstance()->SetKey(6, "V");

    RunCommand<CmdOptionClose>();
    EXPECT_EQ(m_kTarget.Last("ShowWithSound"), "ShowWithSound UID_OPTIONVIEW 0");
    EXPECT_EQ(pkOptions->GetInt(GO::eShadow), 0);
    EXPECT_FALSE(pkOptions->IsExpShown());
    EXPECT_EQ(pkOptions->GetText(GO::eResolution), "1280 * 1024 * 32");
    EXPECT_EQ(CAppKeyMapTable::GetInstance()->GetKey(0), "W");
    EXPECT_EQ(KeyRowText(pkOptions, 6), "V");

    // Save and close hides the window through Show, while the plain close goes through
    // ShowWithSound.
    RunCommand<CmdOptionSaveClose>();
    EXPECT_EQ(m_kTarget.Last("Show UID_OPTIONVIEW"), "Show UID_OPTIONVIEW 0");
}

// Without the option window the open and close buttons do nothing at all; save and close still saves. Defaults
// then Apply save the defaults.
TEST_F(OptionsTest, NoOptionWindowOpensAndClosesNothingAndDefaultsThenApplySaves)
{
    CAppKeyMapTable::GetInstance()->Load();
    CAppGameOptions* pkOptions = MakeOptions();
    pkOptions->SetAccountFile("player");
    WriteSetting("CommonOption.ini", "[GRAPHIC]\r\nSHADOW=0\r\nRESOLUTION=1280 * 1024 * 32\r\n");
    m_kTarget.m_bHasOptionView = false;
    // 2 is neither the file's 0 nor the default 1, so a load or a reset by either command would
    // show.
    pkOptions->SetInt(GO::eShadow, 2); // typed, not saved
    m_kTarget.m_kCalls.clear();
    RunCommand<CmdOptionOpen>();
    EXPECT_TRUE(m_kTarget.m_kCalls.empty());
    EXPECT_EQ(pkOptions->GetInt(GO::eShadow), 2) << "nothing was loaded";
    RunCommand<CmdOptionClose>();
    EXPECT_TRUE(m_kTarget.m_kCalls.empty());
    EXPECT_EQ(pkOptions->GetInt(GO::eShadow), 2);

    RunCommand<CmdOptionDefault>();
    // The file still holds 1280 * 1024 * 32 here, so reading 1024 * 768 * 32 below proves that the
    // save ran without a window to hide.
    RunCommand<CmdOptionSaveClose>();
    EXPECT_TRUE(m_kTarget.Calls("Show UID_OPTIONVIEW").empty());
    char acValue[64];
    GetINI_String(SettingPath("CommonOption.ini").c_str(), "GRAPHIC", "RESOLUTION", acValue, sizeof(acValue), "x");
    EXPECT_STREQ(acValue, "1024 * 768 * 32") << "the defaults were saved";
}

TEST_F(OptionsTest, TheResolutionRowBecomesTheResolutionTextWhileTheClientRuns)
{
    CAppGameOptions* pkOptions = MakeOptions();
    pkOptions->SetText(GO::eResolution, "1024 * 768 * 32");
    // The argument is a zero-based row of the resolution list, so "2" is the third row, 1280 *
    // 1024 * 32.
    RunCommand<CmdOptionSetResoluton>("2");
    EXPECT_EQ(pkOptions->GetText(GO::eResolution), "1024 * 768 * 32"); // no client: unchanged
    m_kTarget.m_bClient = true;
    RunCommand<CmdOptionSetResoluton>("2");
    EXPECT_EQ(pkOptions->GetText(GO::eResolution), "1280 * 1024 * 32");
    // Row 7 is past the three rows: the text stays, but the index is stored unchecked. Code that
    // reads the index must not assume it names a row.
    RunCommand<CmdOptionSetResoluton>("7");
    EXPECT_EQ(pkOptions->GetText(GO::eResolution), "1280 * 1024 * 32");
    EXPECT_EQ(pkOptions->GetInt(GO::eResolutionIndex), 7); // stored as given
    std::uint32_t uiWidth = 0, uiHeight = 0;
    // The size comes from the text and not from the index, which is 7 at this point.
    EXPECT_TRUE(pkOptions->GetSelectedResolution(uiWidth, uiHeight));
    EXPECT_EQ(uiWidth, 1280u);
    // A text that matches no row still succeeds and gives the 1024 wide size, without rewriting
    // the text.
    pkOptions->SetText(GO::eResolution, "1 * 1 * 1");
    EXPECT_TRUE(pkOptions->GetSelectedResolution(uiWidth, uiHeight));
    EXPECT_EQ(uiWidth, 1024u);
    EXPECT_EQ(pkOptions->GetText(GO::eResolution), "1 * 1 * 1");

    auto* pkList = static_cast<CAppStructListData*>(pkOptions->GetItem(GO::eResolutionList));
    ASSERT_EQ(pkList->GetCount(), 3u);
    EXPECT_STREQ(static_cast<const CAppStringData*>(pkList->GetAt(2)->GetMember(0))->GetText(), "1280 * 1024 * 32");
    std::uint32_t uiMin = 0, uiMax = 0, uiStep = 0;
    pkOptions->GetItem(GO::eResolutionIndex)->GetRange(uiMin, uiMax, uiStep);
    // The highest index is the row count less one: 3 rows give 2. A row added to the list moves
    // both numbers.
    EXPECT_EQ(uiMax, 2u);
}

TEST_F(OptionsTest, TheDeveloperGroupListsTheOptionsWhenAsked)
{
    // Written before MakeOptions, since the group is expected to exist as soon as the options are
    // made.
    WriteSetting("DevDataSetting.ini", "[DevData]\r\nOPTION_INFO=TRUE\r\n");
    MakeOptions();
    CAppDevDataControlManager* pkPanel = CAppDevDataControlManager::GetInstancePointer();
    ASSERT_NE(pkPanel, nullptr);
    const CAppDevDataGroup* pkGroup = pkPanel->FindGroup("GameOption");
    ASSERT_NE(pkGroup, nullptr);
    EXPECT_EQ(pkGroup->GetControlCount(), 36u);
    // The panel is a singleton, so it is destroyed here to keep its group out of later tests.
    CAppDevDataControlManager::DestroyInstance();
}

TEST_F(OptionsTest, RebuildHotKeysBuildsTheCurrentWorldsMap)
{
    CAppKeyMapTable::GetInstance()->Load();
    // Commands that are not registered bind nothing, so the counts below cover just the keys that
    // lead to this one command.
    RegisterCommand("CID_OPENAVATARINFO", new CmdOptionOpen); // any registered command binds
    CAppGameOptions* pkOptions = MakeOptions();
    // The port binds its one key; the tool world leaves the map as it was.
    const std::pair<std::int32_t, std::uint32_t> akWorlds[] = {{1, 1}, {4, 1}, {3, 1}, {0, 2}};
    for (const auto& kWorld : akWorlds)
    {
        // The order matters: world 3 keeps the map of world 4 before it, hence its 1, and world 0
        // comes last with a different count to show that the map is replaced.
        m_kTarget.m_iWorld = kWorld.first;
        pkOptions->RebuildHotKeys();
        EXPECT_EQ(CAppHotKeySystem::GetInstance()->GetBindingCount(), kWorld.second);
    }
    // Four rebuilds give four reloads, so the move keys are reloaded even for the world whose map
    // is left alone.
    EXPECT_EQ(m_kTarget.Calls("ReloadMoveKeys").size(), 4u);
}
