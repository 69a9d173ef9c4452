// The chat commands: typed lines and their GM prefix, the window's size steps, whispers to a name, the target or
// a party member, the side forms' toggles and the item link's icon.
#include "CmdChat.h"

#include "CAppChatServices.h"
#include "CAppChattingSystem.h"
#include "CAppDataRegistry.h"
#include "CAppMonsterShip.h"
#include "CAppObjectRegistry.h"
#include "CAppPartySystem.h"
#include "CAppScreenSettings.h"
#include "CAppStageManager.h"
#include "CAppTargetInfoSystem.h"
#include "CAppUserActor.h"
#include "CAppUserShip.h"
#include "SocialCommandTarget.h"
#include "SocialTargetStub.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using Lines = std::vector<std::string>;

// World objects the test owns, registered under their ids until Clear.
class TestObjects
{
public:
    // Takes ownership and returns a plain pointer that stays valid until Clear: the vector may
    // move its unique_ptrs, but the object itself stays where it is. The object must not be null,
    // since its id is read at once.
    template <class T> T* Add(std::unique_ptr<T> spObject)
    {
        T* pkObject = spObject.get();
        CAppObjectRegistry::GetInstance()->Register(pkObject->GetObjectID(), pkObject);
        m_kObjects.emplace_back(std::move(spObject));
        return pkObject;
    }
    void Clear()
    {
        // Every object leaves the registry before it is destroyed, so the registry never holds a
        // pointer to a dead object.
        for (const std::unique_ptr<CAppObjectBase>& spObject : m_kObjects)
            CAppObjectRegistry::GetInstance()->Unregister(spObject->GetObjectID());
        m_kObjects.clear();
    }

private:
    std::vector<std::unique_ptr<CAppObjectBase>> m_kObjects;
};

// Logs chat, whispers and cheats with different first words, so a test sees which way a line went
// as well as its text. Speaker chat is accepted without a log entry.
class RecordingSender : public CAppChatSender
{
public:
    bool SendChat(std::int32_t iKind, const char* pcText) override
    {
        m_kLines.push_back("chat " + std::to_string(iKind) + " " + pcText);
        return true;
    }
    bool SendWhisper(const char* pcText, const char* pcTarget) override
    {
        m_kLines.push_back(std::string("whisper ") + pcTarget + " " + pcText);
        return true;
    }
    bool SendSpeakerChat(const char*, std::uint8_t) override { return true; }
    bool SendCheat(const char* pcText) override
    {
        m_kLines.push_back(std::string("cheat ") + pcText);
        return true;
    }
    Lines m_kLines;
};

// Logs each form by its enum number, and lets a test choose through m_bOnTarget whether the
// context menu counts as opened on the target.
class RecordingForms : public SocialTargetStub
{
public:
    void ToggleChatForm(ChatForm eForm, bool bClose) override
    {
        m_kCalls.push_back("form " + std::to_string(int(eForm)) + (bClose ? " close" : " toggle"));
    }
    void ToggleChatOptionWindow() override { m_kCalls.push_back("options"); }
    bool IsContextMenuOnTarget() override { return m_bOnTarget; }
    Lines m_kCalls;
    bool m_bOnTarget = false;
};

class CmdChatTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CreateDataRegistries();
        CAppChattingSystem::GetInstance()->SetSender(&m_kSender);
        CAppStageManager::GetInstance()->SetWorldType(eWorldLand);
        SocialCommandTarget::Set(&m_kForms);
    }
    void TearDown() override
    {
        SocialCommandTarget::Set(nullptr);
        // Clear still calls the object registry, so it must come before the registry's
        // DestroyInstance below.
        m_kObjects.Clear();
        CAppTargetInfoSystem::DestroyInstance();
        CAppChattingSystem::DestroyInstance();
        CAppStageManager::DestroyInstance();
        CAppObjectRegistry::DestroyInstance();
        // The size button reads the screen settings, made on first use; a later test makes its own.
        CAppScreenSettings::DestroyInstance();
        DestroyDataRegistries();
    }
    // Uses a new command each time and ignores what SetArgument returns, because refused arguments
    // are tested too. Execute must return 0 even when the command does nothing.
    template <class T> static void Run(const char* pcArgument)
    {
        T kCommand;
        kCommand.SetArgument(pcArgument);
        EXPECT_EQ(0, kCommand.Execute());
    }
    CAppChattingSystem* Chat() { return CAppChattingSystem::GetInstance(); }
    // The target is applied by id, so the object should already be registered through TestObjects.
    void Target(CAppObjectBase* pkObject, const char* pcName)
    {
        pkObject->SetName(pcName);
        CAppTargetInfoSystem::GetInstance()->ApplyTarget(pkObject->GetObjectID(), 1);
    }

    RecordingSender m_kSender;
    RecordingForms m_kForms;
    TestObjects m_kObjects;
};

TEST_F(CmdChatTest, ALineStartingWithAnExclamationMarkIsAGMCommandOtherwiseChat)
{
    // A leading "!" makes the line a cheat: the exclamation marks are dropped and commas become
    // spaces, so "!move!,map,1" is sent as "move map 1". In "a!b" the mark is not first, and the
    // line goes out unchanged as chat of kind 0.
    const struct
    {
        const char* pcTyped;
        const char* pcSent;
    } akCases[] = {
        {"!a,b", "cheat a b"},
        {"!move!,map,1", "cheat move map 1"},
        {"a!b", "chat 0 a!b"},
    };
    for (const auto& kCase : akCases)
    {
        m_kSender.m_kLines.clear();
        Run<CmdSendChattingMsg>(kCase.pcTyped);
        EXPECT_EQ(Lines{kCase.pcSent}, m_kSender.m_kLines) << kCase.pcTyped;
    }
}

TEST_F(CmdChatTest, TheSizeButtonCyclesUpToTheScreensLargestStep)
{
    CAppScreenSettings* pkScreen = CAppScreenSettings::GetInstance();
    const std::uint32_t uiHeight = pkScreen->m_uiScreenHeight;
    // Each entry is the step after one press, starting from 0. The largest step is 4 at a height
    // of 768, 7 at 1024 and 8 at 1200, and the press after it returns to 0. The first row goes one
    // press further to show the cycle starting again.
    const struct
    {
        std::uint32_t uiHeight;
        std::vector<std::int32_t> kSteps;
    } akCases[] = {
        {768, {1, 2, 3, 4, 0, 1}},
        {1024, {1, 2, 3, 4, 5, 6, 7, 0}},
        {1200, {1, 2, 3, 4, 5, 6, 7, 8, 0}},
    };
    for (const auto& kCase : akCases)
    {
        pkScreen->m_uiScreenHeight = kCase.uiHeight;
        // Back to step 0, so that each height starts its sequence from the same place.
        Chat()->SetPageState(0);
        std::vector<std::int32_t> kSeen;
        for (std::size_t i = 0; i < kCase.kSteps.size(); ++i)
        {
            Run<CmdChattingResize>(nullptr);
            kSeen.push_back(Chat()->GetPageState());
        }
        EXPECT_EQ(kCase.kSteps, kSeen) << kCase.uiHeight;
    }
    pkScreen->m_uiScreenHeight = uiHeight;
}

TEST_F(CmdChatTest, AWhisperGoesToTheNameOrToAPlayerTarget)
{
    // The player gets no name here; the loop below calls it "Walker" when it is first targeted.
    CAppObjectBase* pkPlayer = m_kObjects.Add(std::make_unique<CAppUserActor>(7));
    CAppObjectBase* pkShip = m_kObjects.Add(std::make_unique<CAppUserShip>(8));
    CAppObjectBase* pkMonsterShip = m_kObjects.Add(std::make_unique<CAppMonsterShip>(9, 1));
    pkShip->SetName("Sailor");
    pkMonsterShip->SetName("Raider");
    // A typed name is used without any target. Otherwise the world decides: on land a player's
    // actor is accepted but a ship is not, and at sea a player's ship is accepted but a monster
    // ship or an actor is not. In the port row even the monster ship is accepted.
    const struct
    {
        std::int32_t iWorld;
        CAppObjectBase* pkTarget;
        const char* pcArgument;
        const char* pcWhisperName; // "" when nothing happens
    } akCases[] = {
        {eWorldLand, nullptr, "Named", "Named"}, {eWorldLand, nullptr, "", ""},
        {eWorldLand, pkPlayer, "", "Walker"},    {eWorldLand, pkShip, "", ""},
        {eWorldSea, pkShip, "", "Sailor"},       {eWorldSea, pkMonsterShip, "", ""},
        {eWorldSea, pkPlayer, "", ""},           {eWorldPort, pkMonsterShip, "", "Raider"},
    };
    for (const auto& kCase : akCases)
    {
        // Name, input mode and target are all reset, so a whisper begun by the previous case
        // cannot make this one pass.
        Chat()->SetWhisperTarget("");
        Chat()->SetInputMode(CAppChattingSystem::NORMAL, false);
        CAppStageManager::GetInstance()->SetWorldType(kCase.iWorld);
        CAppTargetInfoSystem::GetInstance()->ClearTarget();
        if (kCase.pkTarget)
            Target(kCase.pkTarget, kCase.pkTarget->GetName().empty() ? "Walker" : kCase.pkTarget->GetName().c_str());
        Run<CmdWhisperChatToTarget>(kCase.pcArgument);
        // An empty expected name also means that the input mode must stay NORMAL, so a refused
        // whisper may not leave the chat half switched.
        const bool bWhispers = kCase.pcWhisperName[0] != '\0';
        EXPECT_STREQ(kCase.pcWhisperName, Chat()->GetWhisperTarget()) << kCase.iWorld << " " << kCase.pcArgument;
        EXPECT_EQ(bWhispers ? CAppChattingSystem::WHISPER : CAppChattingSystem::NORMAL, Chat()->GetInputMode());
    }
}

TEST_F(CmdChatTest, APartyWhisperTakesTheTargetOnlyWhenTheMenuWasOpenedOnIt)
{
    CAppObjectBase* pkPlayer = m_kObjects.Add(std::make_unique<CAppUserActor>(7));
    m_kObjects.Add(std::make_unique<CAppUserActor>(12))->SetName("Member");
    Target(pkPlayer, "Targeted");
    CAppPartySystem::GetInstance()->SelectMember(12);

    // Member 12 is selected as well, so this shows that the target wins when the menu was opened
    // on it.
    m_kForms.m_bOnTarget = true;
    Run<CmdPartyWhisperChat>(nullptr);
    EXPECT_STREQ("Targeted", Chat()->GetWhisperTarget());

    // Only this flag changes between the two runs, so it alone moves the whisper from the target
    // to the selected member.
    m_kForms.m_bOnTarget = false;
    Run<CmdPartyWhisperChat>(nullptr);
    EXPECT_STREQ("Member", Chat()->GetWhisperTarget());

    // A chosen member who left the world: nothing.
    Chat()->SetWhisperTarget("");
    // No object was registered under 13, so the lookup by id finds no name to whisper to.
    CAppPartySystem::GetInstance()->SelectMember(13);
    Run<CmdPartyWhisperChat>(nullptr);
    EXPECT_STREQ("", Chat()->GetWhisperTarget());
    // TearDown does not destroy the party system, so it is done here to keep the selection out of
    // later tests.
    CAppPartySystem::DestroyInstance();
}

TEST_F(CmdChatTest, WhisperListEntriesBeyondTheFifthAndTheWhisperTextDoNothing)
{
    // Six names, one more than the five that can be chosen. Entries count from 0, so "5" below
    // asks for the sixth.
    for (const char* pcName : {"A", "B", "C", "D", "E", "F"})
        Chat()->AddWhisperName(pcName);
    // Cleared after the names are added, so the next check sees only what the command does.
    Chat()->SetWhisperTarget("");
    Run<CmdSelectWhisperList>("5");
    EXPECT_STREQ("", Chat()->GetWhisperTarget());
    Run<CmdSendWhisperMsg>("x,y");
    EXPECT_STREQ("", Chat()->GetWhisperTarget());
    EXPECT_TRUE(m_kSender.m_kLines.empty());
    // Execute sends nothing, but the argument is still read: the comma becomes a space, and the
    // text can be fetched with GetText.
    CmdSendWhisperMsg kWhisper;
    kWhisper.SetArgument("x,y");
    EXPECT_EQ("x y", kWhisper.GetText());
}

TEST_F(CmdChatTest, TheSideFormsCloseOnlyForOne)
{
    // Only "1" closes a form. "0", text that is no number and a missing argument all toggle it.
    Run<CmdToggleChatInputModeSelectForm>("1");
    Run<CmdToggleChatHelpForm>("0");
    Run<CmdToggleChatActionCmdForm>("x");
    Run<CmdToggleWhisperListForm>(nullptr);
    Run<CmdToggleWhisperListForm>("1");
    Run<CmdChattingOption>(nullptr);
    EXPECT_EQ((Lines{"form 0 close", "form 1 toggle", "form 2 toggle", "form 3 toggle", "form 3 close", "options"}),
              m_kForms.m_kCalls);
}

TEST_F(CmdChatTest, TheItemLinkTakesItsIconOnlyThroughTheSetter)
{
    CmdChatItemInfo kCommand;
    // The text is refused and the icon stays null, so a number typed as an address never becomes a
    // pointer.
    EXPECT_FALSE(kCommand.SetArgument("0x1234"));
    EXPECT_EQ(nullptr, kCommand.GetIcon());
    // Without an icon there is nothing to link.
    EXPECT_EQ(0, kCommand.Execute());
    CmdListControlAlgn kAlign;
    // No object has the id 12345, so the target is refused, and Execute afterwards still returns 0
    // without one.
    EXPECT_FALSE(kAlign.SetTarget(12345, 1, -1));
    EXPECT_EQ(0, kAlign.Execute());
    // The chat system's record: exactly three words.
    const std::int32_t aiRecord[4] = {12345, 1, -1, 0};
    // 8 and 16 bytes are two and four words. The array has a fourth word so that the longer length
    // still lies inside it.
    EXPECT_FALSE(kAlign.SetRecord(aiRecord, 8));
    EXPECT_FALSE(kAlign.SetRecord(aiRecord, 16));
    EXPECT_FALSE(kAlign.SetRecord(nullptr, 12));
    EXPECT_FALSE(kAlign.SetRecord(aiRecord, 12)); // no such object
}
} // namespace
