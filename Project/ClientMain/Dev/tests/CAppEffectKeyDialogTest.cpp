// The effect key dialog on recording tool services and a recording timeline: automatic key names, key nudges held
// between "start" and "end", the keypad's once-per-press steps, events per key, play against the target, the damage
// preview, the projectile switch and the settings saved into the character resource tables.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "AppCharacterTables.h"
#include "AppObjectDefine.h"
#include "CAppCommandBase.h"
#include "CAppCommandManager.h"
#include "CAppCommandQueue.h"
#include "CAppDataRegistry.h"
#include "CAppDataTableManager.h"
#include "CAppEffectKeyDialog.h"
#include "CAppEffectKeyTimeline.h"
#include "DevTestFiles.h"
#include "ItemTableTree.h"
#include "ToolDialogTestSupport.h"
#include "winuser_vk.h"

namespace
{
// The expected box texts are written as byte escapes, so the comparison does not depend on the
// encoding in which the source is read.
const std::string kCreateActor = "\xbe\xd7\xc5\xcd\xb8\xa6 \xbb\xfd\xbc\xba \xc7\xcf\xbc\xbc\xbf\xe4";
const std::string kChooseKey =
    "\xc5\xd8\xbd\xba\xc6\xae\xc5\xb0\xb8\xa6 \xbc\xb1\xc5\xc3\xc7\xd8 \xc1\xd6\xbc\xbc\xbf\xe4";
const std::string kNoActor = "\xbb\xfd\xbc\xba\xb5\xc8 \xbe\xd7\xc5\xcd\xb0\xa1 \xbe\xf8\xbd\xc0\xb4\xcf\xb4\xd9.";
// A name of 37 characters: more than an event's field holds.
const char* const kLongEffect = "effect_with_a_name_longer_than_29.nif";

// Keeps what the dialog asks of its timeline. Starting does not set the playing flag here, so a
// test that finds the flag set knows that the dialog called SetTimelinePlaying itself.
class RecordingTimeline : public CAppEffectKeyTimeline
{
public:
    bool IsTimelinePlaying() const override { return m_bPlaying; }
    void SetTimelinePlaying(bool bOn) override { m_bPlaying = bOn; }
    void StartTimeline(float, float fLength) override { m_kStarts.push_back(fLength); }
    void SetTimelineLoop(bool bLoop) override { m_bLoop = bLoop; }

    // Written by the dialog and read back by it through IsTimelinePlaying, which decides whether
    // the play button starts or stops.
    bool m_bPlaying = false;
    bool m_bLoop = false;
    // One length for each start, so the count of entries is the count of starts.
    std::vector<float> m_kStarts;
};

// The key-time step command as the queue receives it.
class StepCommand : public CAppCommandBase
{
    AppDeclareCommand(StepCommand, CAppCommandBase)

        public : bool SetArgument(const char* pcArgument) override
    {
        // A null argument is kept as an empty string, so GetArgument can hand out a valid text at
        // any time.
        m_kStep = pcArgument ? pcArgument : "";
        return true;
    }
    const char* GetArgument() const override { return m_kStep.c_str(); }
    // Does nothing, because the tests read the posted argument and do not run the queue.
    std::int32_t Execute() override { return 0; }

    std::string m_kStep;
};

// The steps posted to lane 0 since the last call (taken out unrun).
std::vector<std::string> TakeSteps()
{
    CAppCommandQueue* pkQueue = CAppCommandQueue::GetInstance();
    // The queue gives its lanes out as const, but emptying one has to change it. The write index
    // picks the side on which new commands are put.
    auto& kLane = const_cast<NiTQueue<CAppCommandBase*>&>(pkQueue->GetQueue(pkQueue->GetWriteIndex(), 0));
    std::vector<std::string> kSteps;
    // Remove gives null once the lane is empty, which ends the loop.
    while (CAppCommandBase* pkCommand = kLane.Remove())
    {
        kSteps.emplace_back(pkCommand->GetArgument());
        // A command taken out of the lane is no longer freed by the queue, so it is deleted here,
        // after its argument has been copied.
        delete pkCommand;
    }
    return kSteps;
}

// Reads a fixed-width text column. A text that fills the column has no closing zero, so the length
// is bounded by the width.
std::string RecordText(const char* pcField, size_t uiWidth)
{
    return std::string(pcField, strnlen(pcField, uiWidth));
}

// Gives each test a dialog whose avatar, effects, timeline and message boxes are recorders. The
// dialog is not opened in SetUp, so a test can prepare tables or call static functions before it
// calls Open.
class CAppEffectKeyDialogTest : public DevFileTest
{
protected:
    void SetUp() override
    {
        DevFileTest::SetUp();
        // The list of recorded boxes outlives a single test, so it is emptied here; otherwise the
        // box counts would include those of earlier tests.
        ToolBoxes().clear();
        // Message boxes are recorded and not shown, so no test waits for a click. The former hook
        // is kept and put back in TearDown.
        m_pfnOldBox = detail::SetMessageBoxHook(&RecordToolBox);
        CAppToolAvatarServices::Install(&m_kAvatar);
        CAppToolEffectServices::Install(&m_kEffects);
        SetMainActorAnimations({"walk_1", "attack_1"});
        // These files are what the dialog's file boxes can offer: three effects and a single
        // sound. With one sound, "hit.wav" is the sound that later checks expect even where none
        // was chosen.
        Write("Effect/hit.nif", "e");
        Write("Effect/crit.nif", "e");
        Write(std::string("Effect/") + kLongEffect, "e");
        Write("Sound/hit.wav", "s");
        // "attack_1" (position 1, sequence 41) comes first in the sorted animation box: its keys are shown.
        auto spAttack = std::make_unique<CAppSequenceEvent>(41, "attack_1");
        // Three keys at 0.1, 0.5 and 1.0: "start" and "end" bound the movement of "hit" in the
        // nudge test. The sequence takes over each key list.
        for (const auto& [pcName, fTime] : {std::pair{"start", 0.1f}, std::pair{"hit", 0.5f}, std::pair{"end", 1.0f}})
            spAttack->AddTextKey(pcName, std::make_unique<CAppTextKeyEventList>(pcName, fTime));
        m_kAvatar.m_spTable->AddSequence(41, std::move(spAttack));
    }
    void TearDown() override
    {
        // The dialog goes first, because it still refers to the timeline, the services and the
        // animation list that are taken away below.
        m_spDialog.reset();
        // The animation list goes with the test (the observer went with the dialog).
        CAppDataItem* pkList = CAppDataRegistry::GetInstance()->Find("DID_MAINACTORANILIST");
        CAppDataRegistry::GetInstance()->Remove(&pkList);
        // The services point at members of this fixture, so they are uninstalled before those
        // members are destroyed.
        CAppToolAvatarServices::Install(nullptr);
        CAppToolEffectServices::Install(nullptr);
        detail::SetMessageBoxHook(m_pfnOldBox);
        DevFileTest::TearDown();
    }
    // Creates the dialog on the recording timeline and the test folders. A failed ASSERT here
    // returns from Open alone; the calling test goes on.
    void Open()
    {
        m_spDialog = std::make_unique<CAppEffectKeyDialog>(&m_kTimeline);
        // The paths get a closing slash because PathOf is called here with the bare folder name.
        m_spDialog->SetFolders((PathOf("Effect") + "/").c_str(), (PathOf("Sound") + "/").c_str());
        ASSERT_TRUE(m_spDialog->CreateWindowOnce());
        m_hDlg = m_spDialog->GetHandle();
        // The position is that of the animation in the list given to SetMainActorAnimations, where
        // "attack_1" is second, and not its place in the sorted box.
        ASSERT_EQ(m_spDialog->GetAnimationPosition(), 1);
    }
    // The row of the key name in the key list (rows "[%.2f] : name").
    int Row(const char* pcName) const
    {
        const LRESULT lCount = SendDlgItemMessageA(m_hDlg, 1245, LB_GETCOUNT, 0, 0);
        for (int i = 0; i < int(lCount); ++i)
        {
            char acRow[128] = {};
            SendDlgItemMessageA(m_hDlg, 1245, LB_GETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(acRow));
            // The name starts four characters after the match, the length of "] : ". It is
            // compared as a whole, so "hit" does not match a longer name that begins the same way.
            // A key without a row gives -1.
            const char* pcAt = std::strstr(acRow, "] : ");
            if (pcAt && std::strcmp(pcAt + 4, pcName) == 0)
                return i;
        }
        return -1;
    }
    // Finds an entry by its full text and passes its index to ChooseTool. The start index of -1
    // searches the box from its first entry. A text that the box does not offer fails the test, so
    // each call also checks the box's contents.
    void Choose(int iControl, const char* pcText)
    {
        const LRESULT lAt =
            SendDlgItemMessageA(m_hDlg, iControl, CB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(pcText));
        ASSERT_NE(lAt, CB_ERR) << iControl << " " << pcText;
        ChooseTool(m_hDlg, iControl, int(lAt));
    }
    // Reads all rows of a list box in display order. LB_GETTEXT takes no buffer size, so a row
    // must be shorter than the 256 characters kept for it.
    std::vector<std::string> Rows(int iControl) const
    {
        std::vector<std::string> kRows;
        const LRESULT lCount = SendDlgItemMessageA(m_hDlg, iControl, LB_GETCOUNT, 0, 0);
        for (int i = 0; i < int(lCount); ++i)
        {
            char acRow[256] = {};
            SendDlgItemMessageA(m_hDlg, iControl, LB_GETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(acRow));
            kRows.emplace_back(acRow);
        }
        return kRows;
    }
    // The shown sequence, looked up afresh in the avatar's table, which owns it. Tests use it to
    // check the data behind the dialog's lists.
    CAppSequenceEvent* Attack() const { return m_kAvatar.m_spTable->FindSequence(41); }
    bool Enabled(int iControl) const { return IsWindowEnabled(GetDlgItem(m_hDlg, iControl)) != FALSE; }

    RecordingToolAvatar m_kAvatar;
    RecordingToolEffects m_kEffects;
    RecordingTimeline m_kTimeline;
    // Declared after the recorders it works on, so it is destroyed before them even without the
    // reset in TearDown.
    std::unique_ptr<CAppEffectKeyDialog> m_spDialog;
    HWND m_hDlg = nullptr;
    detail::MessageBoxHook m_pfnOldBox = nullptr;
};

TEST_F(CAppEffectKeyDialogTest, AutomaticKeyNamesCountOnFromTheFirstEffectKeyInRowOrder)
{
    // The first name whose part before "_" is "EffectKey" gives the number, and the new key gets
    // that number plus one: "EffectKey_3" gives 4. With no such name the count starts at 0. A name
    // with no digits counts as 0, so both "EffectKey" and "EffectKey_" lead to "EffectKey_1".
    const struct
    {
        std::vector<std::string> m_kNames;
        const char* m_pcName;
    } akCases[] = {
        {{"start", "EffectKey_3", "end"}, "EffectKey_4"},
        {{}, "EffectKey_0"},
        {{"start", "EffectKeyX_2", "Effect_5", "end"}, "EffectKey_0"}, // only "EffectKey" before the "_" counts
        {{"EffectKey_2", "EffectKey_9"}, "EffectKey_3"},               // the first one decides
        {{"EffectKey"}, "EffectKey_1"},
        {{"EffectKey_"}, "EffectKey_1"},
    };
    for (const auto& kCase : akCases)
        EXPECT_EQ(CAppEffectKeyDialog::AutomaticKeyName(nullptr, kCase.m_kNames), kCase.m_pcName)
            << ::testing::PrintToString(kCase.m_kNames);
    // A name the table already has is passed over: the new key stays unique.
    CAppSequenceEvent kSequence(1, "a");
    kSequence.AddTextKey("EffectKey_4", std::make_unique<CAppTextKeyEventList>("EffectKey_4", 0.2f));
    // "EffectKey_3" proposes 4, which the sequence already has, so the name moves on to 5.
    EXPECT_EQ(CAppEffectKeyDialog::AutomaticKeyName(&kSequence, {"EffectKey_3", "EffectKey_4"}), "EffectKey_5");

    // Through the buttons: an empty name takes the automatic one at the typed time; a time taken is refused.
    Open();
    // Control 1247 holds the typed time and 1254 adds a key at it.
    SetDlgItemTextA(m_hDlg, 1247, "0.3");
    ClickTool(m_hDlg, 1254);
    ASSERT_NE(Attack()->FindTextKey("EffectKey_0"), nullptr);
    EXPECT_FLOAT_EQ(Attack()->FindTextKey("EffectKey_0")->GetTime(), 0.3f);
    // The new key becomes the chosen row, so an event added next would go to it.
    EXPECT_EQ(SendDlgItemMessageA(m_hDlg, 1245, LB_GETCURSEL, 0, 0), Row("EffectKey_0"));
    SetDlgItemTextA(m_hDlg, 1247, "0.4");
    ClickTool(m_hDlg, 1254);
    EXPECT_NE(Attack()->FindTextKey("EffectKey_1"), nullptr);
    // The time is still 0.4, which "EffectKey_1" now has. The click brings one error box and no
    // key, so the count stays at the three original keys plus two.
    ClickTool(m_hDlg, 1254);
    ASSERT_EQ(ToolBoxes().size(), 1u);
    EXPECT_EQ(ToolBoxes()[0].m_kCaption, "ERROR");
    EXPECT_EQ(Attack()->GetTextKeys().size(), 5u);
}

TEST_F(CAppEffectKeyDialogTest, NudgesStopAtStartAndEndAndNeedAnActorAndAChosenKey)
{
    Open();
    ChooseTool(m_hDlg, 1245, Row("hit"));
    // The result is the key's new time: 0.5 less 0.25. The next step would reach -0.75 and is held
    // at the 0.1 of "start"; the one after would reach 5.1 and is held at the 1.0 of "end".
    EXPECT_FLOAT_EQ(m_spDialog->MoveSelectedKeyTime(-0.25f), 0.25f);
    EXPECT_FLOAT_EQ(m_spDialog->MoveSelectedKeyTime(-1.0f), 0.1f); // not before "start"
    EXPECT_EQ(ToolText(m_hDlg, 1247), "0.100000");
    EXPECT_FLOAT_EQ(m_spDialog->MoveSelectedKeyTime(5.0f), 1.0f); // not after "end"
    EXPECT_FLOAT_EQ(Attack()->FindTextKey("hit")->GetTime(), 1.0f);
    // The moved key stays chosen, its row showing the new time.
    const int iRow = Row("hit");
    EXPECT_EQ(SendDlgItemMessageA(m_hDlg, 1245, LB_GETCURSEL, 0, 0), iRow);
    // "hit" and "end" now share the time 1.00, so the row is found by name and not by time.
    EXPECT_EQ(Rows(1245)[size_t(iRow)], "[1.00] : hit");
    EXPECT_TRUE(ToolBoxes().empty());

    // An index of -1 clears the choice in a list box.
    SendDlgItemMessageA(m_hDlg, 1245, LB_SETCURSEL, WPARAM(-1), 0);
    // -1.0 is the answer when nothing could be moved. It cannot be mistaken for a moved time here,
    // as those lie between 0.1 and 1.0.
    EXPECT_FLOAT_EQ(m_spDialog->MoveSelectedKeyTime(0.1f), -1.0f);
    m_kAvatar.m_bAvatar = false;
    // No key is chosen at this point either, yet the box speaks of the actor: the check for an
    // actor comes before the check for a key.
    EXPECT_FLOAT_EQ(m_spDialog->MoveSelectedKeyTime(0.1f), -1.0f);
    ASSERT_EQ(ToolBoxes().size(), 2u);
    EXPECT_EQ(ToolBoxes()[0].m_kText, kChooseKey);
    EXPECT_EQ(ToolBoxes()[1].m_kText, kNoActor);
    EXPECT_EQ(ToolBoxes()[1].m_kCaption, "ERROR");
    // Neither refused nudge may have touched the key.
    EXPECT_FLOAT_EQ(Attack()->FindTextKey("hit")->GetTime(), 1.0f);
}

TEST_F(CAppEffectKeyDialogTest, TheKeypadStepsOncePerPress)
{
    CAppCommandManager::Create();
    // The dialog posts its steps through this command id, so the command has to be registered
    // before a key is pressed.
    RegisterCommand("CID_TEXTKEYTIMECHANGE", new StepCommand);
    Open();
    for (int i = 0; i < 3; ++i) // held: the key repeats
        SendMessageA(m_hDlg, WM_KEYDOWN, VK_ADD, 0);
    // Three key-down messages without a key-up count as one press and post one step.
    EXPECT_EQ(TakeSteps(), std::vector<std::string>{"0.1"});
    // The release arms the key again, so the next key-down posts a second step.
    SendMessageA(m_hDlg, WM_KEYUP, VK_ADD, 0);
    SendMessageA(m_hDlg, WM_KEYDOWN, VK_ADD, 0);
    // The plus key is still down here, and that does not hold back the minus key. Its repeat is
    // swallowed in the same way, and a letter key posts nothing.
    SendMessageA(m_hDlg, WM_KEYDOWN, VK_SUBTRACT, 0);
    SendMessageA(m_hDlg, WM_KEYDOWN, VK_SUBTRACT, 0);
    SendMessageA(m_hDlg, WM_KEYDOWN, 'A', 0);
    EXPECT_EQ(TakeSteps(), (std::vector<std::string>{"0.1", "-0.1"}));
    // The command objects outlive a test otherwise, so both singletons are destroyed, the queue
    // before the manager.
    CAppCommandQueue::DestroyInstance();
    CAppCommandManager::DestroyInstance();
}

TEST_F(CAppEffectKeyDialogTest, EventsGoToTheChosenKeyAndTheChosenRowIsTheOneDeleted)
{
    Open();
    ChooseTool(m_hDlg, 1245, Row("hit"));
    SetDlgItemTextA(m_hDlg, 1247, "0.5"); // hit's time: no new key
    // The target and dummy boxes are left alone for the first event, which therefore shows their
    // opening choices, "Self" and "head".
    Choose(1250, "hit.nif");
    ClickTool(m_hDlg, 1255);
    Choose(1250, "crit.nif");
    ChooseTool(m_hDlg, 1252, 1); // "Other"
    ClickTool(m_hDlg, 1255);
    // The kind decides which files the name box offers, so it is chosen before the sound file is.
    Choose(1249, "Sound");
    Choose(1250, "hit.wav");
    ChooseTool(m_hDlg, 1251, 3);
    ClickTool(m_hDlg, 1255);
    // A row reads kind, target, dummy and file. The sound event also says "Other", because the
    // target box keeps its choice from the event before.
    EXPECT_EQ(Rows(1248),
              (std::vector<std::string>{"[Effect][Self][head][hit.nif]", "[Effect][Other][head][crit.nif]",
                                        std::string("[Sound][Other][") + GetActorDummyName(3) + "][hit.wav]"}));
    // Row 2 is the sound. After the deletion, the two effects must be left in their old order,
    // both in the key and in the list.
    ChooseTool(m_hDlg, 1248, 2);
    ClickTool(m_hDlg, 1256);
    const CAppTextKeyEventList* pkHit = Attack()->FindTextKey("hit");
    ASSERT_EQ(pkHit->GetEventCount(), 2);
    EXPECT_STREQ(pkHit->GetEvent(0)->GetId().GetString(), "hit.nif");
    EXPECT_STREQ(pkHit->GetEvent(1)->GetId().GetString(), "crit.nif");
    EXPECT_EQ(Rows(1248).size(), 2u);

    // A time no key has makes its key first; a name longer than the event's field is refused, nothing added.
    Choose(1249, "Effect");
    SetDlgItemTextA(m_hDlg, 1247, "0.7");
    Choose(1250, kLongEffect);
    ClickTool(m_hDlg, 1255);
    // The key is made before the name is checked, so it remains, empty, after the event has been
    // refused.
    ASSERT_NE(Attack()->FindTextKey("EffectKey_0"), nullptr);
    EXPECT_EQ(Attack()->FindTextKey("EffectKey_0")->GetEventCount(), 0);
    ASSERT_EQ(ToolBoxes().size(), 1u);
    EXPECT_EQ(ToolBoxes()[0].m_kCaption, "ERROR");
    Choose(1250, "hit.nif");
    // The typed time is still 0.7, so this event goes into the key that now stands there and no
    // second key is made.
    ClickTool(m_hDlg, 1255);
    EXPECT_EQ(Attack()->FindTextKey("EffectKey_0")->GetEventCount(), 1);

    // Without an actor nothing changes.
    m_kAvatar.m_bAvatar = false;
    ClickTool(m_hDlg, 1255);
    ClickTool(m_hDlg, 1256);
    // One box from the name that was too long, and one each from the refused add and the refused
    // delete.
    EXPECT_EQ(ToolBoxes().size(), 3u);
    EXPECT_EQ(ToolBoxes()[2].m_kText, kCreateActor);
    EXPECT_EQ(ToolBoxes()[2].m_kCaption, "Error"); // the system's default
    EXPECT_EQ(Attack()->FindTextKey("EffectKey_0")->GetEventCount(), 1);
}

TEST_F(CAppEffectKeyDialogTest, PlayNeedsATargetStartsTheTimelineAndStopsItWhilePlaying)
{
    Open();
    // No target has been set yet, so the click brings a box and neither the timeline nor the actor
    // starts.
    ClickTool(m_hDlg, 1266);
    ASSERT_EQ(ToolBoxes().size(), 1u); // "타겟을 설정해 주세요"
    EXPECT_TRUE(m_kTimeline.m_kStarts.empty());
    EXPECT_TRUE(m_kAvatar.m_kPlayed.empty());

    m_kAvatar.m_iTarget = 5;
    ClickTool(m_hDlg, 1266);
    EXPECT_EQ(m_kTimeline.m_kStarts, std::vector<float>{2.0f});
    EXPECT_TRUE(m_kTimeline.m_bPlaying);
    EXPECT_EQ(m_kAvatar.m_kPlayed, std::vector<int32_t>{41});
    // The keys are registered in the order of their names and not of their times, which is why
    // "end" comes first.
    EXPECT_EQ(m_kAvatar.m_kRegistered, (std::vector<std::string>{"end", "hit", "start"}));
    EXPECT_EQ(ToolText(m_hDlg, 1266), "Pause");
    ClickTool(m_hDlg, 1266); // playing: it stops
    EXPECT_FALSE(m_kTimeline.m_bPlaying);
    EXPECT_EQ(ToolText(m_hDlg, 1266), "Play");
    m_kAvatar.m_iCurrentSequence = 41; // already on it: not started again
    ClickTool(m_hDlg, 1266);
    // The count is still one: the timeline can run again without the sequence being played anew.
    EXPECT_EQ(m_kAvatar.m_kPlayed.size(), 1u);
    // The target is handed over for the second play as well, even though the sequence was not
    // started again.
    EXPECT_EQ(m_kAvatar.m_kCombat, (std::vector<int32_t>{5, 5}));
    EXPECT_EQ(m_kAvatar.m_kCombatFlags, (std::vector<uint8_t>{0, 1}));

    // CheckDlgButton sets the mark without telling the dialog. The click that follows is what
    // makes the dialog pass the state on to the timeline.
    CheckDlgButton(m_hDlg, 1268, BST_CHECKED);
    ClickTool(m_hDlg, 1268);
    EXPECT_TRUE(m_kTimeline.m_bLoop);
}

TEST_F(CAppEffectKeyDialogTest, TheDamagePreviewPlaysOnTheDamageDummyOrSaysItIsMissing)
{
    Open();
    Choose(1257, "hit.nif");
    Choose(1258, "hit.wav");
    Choose(1280, "center");
    ClickTool(m_hDlg, 1261);
    // An entry reads dummy, effect and sound, so this shows that all three boxes were used.
    EXPECT_EQ(m_kEffects.m_kShown, std::vector<std::string>{"center:hit.nif:hit.wav"});
    // "head" is an entry of the box, but the recording effects have no such damage dummy to play
    // on. The box appears and the count of shown effects stays at one.
    Choose(1280, "head");
    ClickTool(m_hDlg, 1261);
    ASSERT_EQ(ToolBoxes().size(), 1u);
    EXPECT_EQ(ToolBoxes()[0].m_kText,
              "\xb5\xa5\xb9\xcc\xc1\xf6 \xb4\xf5\xb9\xcc\xb0\xa1 \xbe\xf8\xbd\xc0\xb4\xcf\xb4\xd9");
    EXPECT_EQ(m_kEffects.m_kShown.size(), 1u);
}

TEST_F(CAppEffectKeyDialogTest, TheProjectileSwitchEnablesItsControlsAndTheSaveWritesTheRecordAndDropsTheDumps)
{
    ItemTableTree kTables(m_kFolder.string());
    ASSERT_TRUE(kTables.IsLoaded());
    CAppDataTableManager* pkTables = CAppDataTableManager::GetInstance();
    // The character resource tables are loaded by a call of their own; the dialog reads its
    // settings from them and saves back into them.
    ASSERT_TRUE(pkTables->LoadCharacterResTables());
    // Ties the actor to record 1 of the monster table. This comes before Open, because the dialog
    // shows that record's settings when it opens.
    m_kAvatar.m_iResourceType = obj_tbl_monster;
    m_kAvatar.m_usResourceRecord = 1;
    // The seven dumps in the log folder beside the program.
    const std::filesystem::path kLogs = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "LogFile";
    std::filesystem::create_directories(kLogs);
    const char* const apcDumps[] = {
        "PlayerDamageEffect.csv", "MonsterDamageEffect.csv", "MerchantDamageEffect.csv",      "PetDamageEffect.csv",
        "GuardDamageEffect.csv",  "CitizenDamageEffect.csv", "GuildWarObjectDamageEffect.csv"};
    for (const char* pcDump : apcDumps)
        std::ofstream(kLogs / pcDump) << "dump";
    // A file with the same ending but another name: it must survive, which shows that the dumps
    // are removed by name and not by pattern.
    std::ofstream(kLogs / "Other.csv") << "kept";

    Open();
    // The record says no projectile: "False", its controls off (they start off in any case).
    EXPECT_EQ(ToolText(m_hDlg, 1275), "False");
    // All controls that belong to a projectile, with the speed box 1023 among them.
    for (int iControl : {1270, 1271, 1272, 1273, 1274, 1276, 1277, 1278, 1023})
        EXPECT_FALSE(Enabled(iControl)) << iControl;
    Choose(1275, "True");
    EXPECT_TRUE(Enabled(1270));
    EXPECT_TRUE(Enabled(1023));
    Choose(1275, "False");
    EXPECT_FALSE(Enabled(1278));
    EXPECT_FALSE(Enabled(1023));

    // The projectile switch stands at "False" from here on, yet a projectile effect and a speed
    // are set as well, to see whether the save keeps them.
    Choose(1257, "hit.nif");
    Choose(1259, "crit.nif");
    Choose(1280, "center");
    Choose(1273, "crit.nif");
    SetDlgItemTextA(m_hDlg, 1023, "12.5");
    ClickTool(m_hDlg, 1263);
    EXPECT_TRUE(ToolBoxes().empty());
    const CAppCharacterResRecord* pkRecord = pkTables->GetCharacterResRecord(obj_tbl_monster, 1);
    // These checks read the record in memory, which the save has to change along with the file.
    EXPECT_EQ(RecordText(pkRecord->m_acDamageEffect, 32), "hit.nif");
    EXPECT_EQ(RecordText(pkRecord->m_acCriticalEffect, 32), "crit.nif");
    EXPECT_EQ(RecordText(pkRecord->m_acDamageSound, 32), "hit.wav");
    EXPECT_EQ(RecordText(pkRecord->m_acDamageDummy, 32), "center");
    EXPECT_EQ(RecordText(pkRecord->m_acProjectileDamageEffect, 32), "crit.nif");
    EXPECT_FLOAT_EQ(pkRecord->m_fProjectileSpeed, 12.5f);
    // The switch itself is saved as 0, although the speed and the projectile texts beside it were
    // written.
    EXPECT_EQ(pkRecord->m_iProjectile, 0);
    // Every text column holds its box's choice, the disabled projectile boxes' included.
    const std::pair<int, const char*> akColumns[] = {{1257, pkRecord->m_acDamageEffect},
                                                     {1258, pkRecord->m_acDamageSound},
                                                     {1259, pkRecord->m_acCriticalEffect},
                                                     {1260, pkRecord->m_acCriticalSound},
                                                     {1280, pkRecord->m_acDamageDummy},
                                                     {1270, pkRecord->m_acProjectileModel},
                                                     {1271, pkRecord->m_acProjectileEffect},
                                                     {1272, pkRecord->m_acProjectileSound},
                                                     {1273, pkRecord->m_acProjectileDamageEffect},
                                                     {1274, pkRecord->m_acProjectileDamageSound},
                                                     {1276, pkRecord->m_acProjectileCriticalEffect},
                                                     {1277, pkRecord->m_acProjectileCriticalSound},
                                                     {1278, pkRecord->m_acProjectileDamageDummy}};
    for (const auto& [iControl, pcColumn] : akColumns)
    {
        // Without this check two empty texts would count as a match and the comparison below would
        // prove nothing.
        EXPECT_FALSE(ToolText(m_hDlg, iControl).empty()) << iControl;
        EXPECT_EQ(RecordText(pcColumn, 32), ToolText(m_hDlg, iControl)) << iControl;
    }
    for (const char* pcDump : apcDumps)
        EXPECT_FALSE(std::filesystem::exists(kLogs / pcDump)) << pcDump;
    EXPECT_TRUE(std::filesystem::exists(kLogs / "Other.csv"));
    // Cleans up the file this test placed beside the program. The log folder itself is left.
    std::filesystem::remove(kLogs / "Other.csv");

    // The tables were saved: read again, the record has the settings, and the dialog shows them.
    DestroyDataTableSingletons();
    pkTables = CAppDataTableManager::GetInstance();
    ASSERT_TRUE(pkTables->LoadCharacterResTables());
    EXPECT_EQ(RecordText(pkTables->GetCharacterResRecord(obj_tbl_monster, 1)->m_acDamageDummy, 32), "center");
    // Moves the box away from the saved value first, so "center" below must come from the record.
    // Setting the animation list again is what makes the dialog show the record once more.
    Choose(1280, "head");
    SetMainActorAnimations({"walk_1", "attack_1"});
    EXPECT_EQ(ToolText(m_hDlg, 1280), "center");
    // The speed was typed as "12.5" and comes back with six decimals, because the box is now
    // filled from the stored number.
    EXPECT_EQ(ToolText(m_hDlg, 1023), "12.500000");
}
} // namespace

namespace
{
// The dialog drawn by the dialog layer: the Korean label of the animation box and the frame of the key list.
TEST_F(CAppEffectKeyDialogTest, TheDialogIsDrawnWithItsLabelsAndLists)
{
    Open();
    ShowWindow(m_hDlg, SW_SHOW);
    MSG kMsg;
    // Handles the waiting messages in eight rounds, so the window and its controls have painted
    // before the pixels are read.
    for (int i = 0; i < 8; ++i)
        while (PeekMessageA(&kMsg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&kMsg);
    HDC hDc = GetDC(m_hDlg);
    ASSERT_NE(hDc, nullptr);
    // "애니 ID" at the top left: dark text pixels on the face colour.
    int iText = 0;
    int iFace = 0;
    for (int iY = 4; iY < 24; ++iY)
        for (int iX = 4; iX < 70; ++iX)
        {
            const COLORREF uiPixel = GetPixel(hDc, iX, iY);
            // Dark means each of the three channels is below 110, which also counts softened edges
            // of letters. A pixel that cannot be read comes back as all ones and counts as neither
            // text nor face.
            iText += GetRValue(uiPixel) < 110 && GetGValue(uiPixel) < 110 && GetBValue(uiPixel) < 110 ? 1 : 0;
            iFace += uiPixel == GetSysColor(COLOR_BTNFACE) ? 1 : 0;
        }
    EXPECT_GT(iText, 20);
    EXPECT_GT(iFace, 500);
    // The key list's frame, its white inside and a row of text in it.
    RECT kList = {};
    GetWindowRect(GetDlgItem(m_hDlg, 1245), &kList);
    // The window rectangle is in screen coordinates, while the device context counts from the
    // client area, so the corner is converted first.
    POINT kCorner = {kList.left, kList.top};
    ScreenToClient(m_hDlg, &kCorner);
    // On the top edge, 20 pixels in, lies the frame. The second point, 150 right and 80 down, lies
    // inside the list and shows its plain background.
    EXPECT_EQ(GetPixel(hDc, kCorner.x + 20, kCorner.y), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(GetPixel(hDc, kCorner.x + 150, kCorner.y + 80), GetSysColor(COLOR_WINDOW));
    ReleaseDC(m_hDlg, hDc);
}
} // namespace

namespace
{
// The script is saved to its own path without a backup or a success box; a save that fails says so.
TEST_F(CAppEffectKeyDialogTest, TheScriptIsSavedToItsPathAndAFailedSaveIsReported)
{
    Open();
    const std::string kPath = PathOf("TextKeyEvent.xml");
    // The script goes to the path held by the sequence table, so the test points that path into
    // its own folder.
    m_kAvatar.m_spTable->SetFilePath(kPath.c_str());
    ClickTool(m_hDlg, 1264);
    EXPECT_NE(Read(kPath).find("hit"), std::string::npos);
    EXPECT_TRUE(ToolBoxes().empty());
    // Counts the entries directly in the test folder, without going into Effect or Sound. A backup
    // beside the script would make it four.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_kFolder), std::filesystem::directory_iterator()), 3)
        << "Effect, Sound and the script: no backup copy";

    m_kAvatar.m_spTable->SetFilePath(PathOf("Effect").c_str()); // a folder: nothing can be written there
    ClickTool(m_hDlg, 1264);
    // The successful save above brought no box, so the single box here belongs to the failed one.
    ASSERT_EQ(ToolBoxes().size(), 1u);
    EXPECT_EQ(ToolBoxes()[0].m_kText, "\xc0\xfa\xc0\xe5 \xbd\xc7\xc6\xd0");
    EXPECT_EQ(ToolBoxes()[0].m_kCaption, "ERROR");
}
} // namespace
