// The party commands byte for byte at a loopback peer: the loot modes, the request dialogs' answers with their
// numbers in the order the server reads them, the invitation's target fallback, and the loot roll's answers.
#include "CmdParty.h"
#include "CAppNPCActor.h"
#include "CAppObjectRegistry.h"
#include "CAppPartyLootRoll.h"
#include "CAppPartySystem.h"
#include "CAppTargetInfoSystem.h"
#include "CmdLobby.h"
#include "LoginExchangeFixture.h"
#include "NiNode.h"

#include <memory>
#include <string>
#include <vector>

using nettest::Bytes;
using nettest::PayloadBuilder;

namespace
{
// Runs party commands over a live loopback login connection and compares what the server end
// receives. A test hands a button's argument text to Run, which feeds it to a fresh command and
// executes it; Expect then checks the resulting message by its two numbers and its payload.
// Silence is shown by sending a known lobby message afterwards. Loot roll answers take another
// path: they end in the LootAnswers object, which therefore stays set from SetUp until TearDown.
struct LootAnswers : CAppLootRollServices
{
    bool CanUseItem(const char*) override { return true; }
    std::string GetItemName(const char* pcCode) override { return pcCode; }
    void SendLootAnswer(std::uint32_t uiChoice) override { m_kAnswers.push_back(uiChoice); }
    std::vector<std::uint32_t> m_kAnswers;
};

class CmdPartyTest : public LoginExchangeFixture
{
protected:
    static constexpr DWORD SERVER = 0;

    void SetUp() override
    {
        LoginExchangeFixture::SetUp();
        ASSERT_TRUE(m_pkLogin->ConnectLoginServer());
        // The wait comes before the test body, so no command is sent while the login is still on
        // its way to state 2.
        WaitState(2);
        CAppLootRollServices::Set(&m_kLoot);
    }
    void TearDown() override
    {
        // The services pointer refers to a member of this fixture, so it is cleared before the
        // fixture goes away.
        CAppLootRollServices::Set(nullptr);
        if (CAppTargetInfoSystem* pkTargets = CAppTargetInfoSystem::GetInstancePointer())
            pkTargets->ClearTarget();
        // The registry was given a raw pointer, so the actor has to leave it before the reset
        // below deletes the actor.
        if (m_spTarget)
            CAppObjectRegistry::GetInstance()->Unregister(m_spTarget->GetObjectID());
        m_spTarget.reset();
        CAppTargetInfoSystem::DestroyInstance();
        CAppPartyLootRoll::DestroyInstance();
        CAppPartySystem::DestroyInstance();
        LoginExchangeFixture::TearDown();
    }
    // Execute runs even when SetArgument refuses, so a test can check both the refusal and that
    // the refused command sends nothing.
    template <class T> static bool Run(const char* pcArgument = nullptr)
    {
        T kCommand;
        const bool bAccepted = kCommand.SetArgument(pcArgument);
        kCommand.Execute();
        return bAccepted;
    }
    // A message sent by mistake would reach the server ahead of this lobby cancel, and the Expect
    // here would meet it instead of (3, 25).
    void ExpectNothingBefore()
    {
        Run<CmdCancelLobby>();
        Expect(SERVER, 3, 25, {0});
    }

    LootAnswers m_kLoot;
    std::unique_ptr<CAppNPCActor> m_spTarget;
};

TEST_F(CmdPartyTest, LootModeButtonsAskForTheirModes)
{
    Run<CmdPartyLootDefault>();
    Run<CmdPartyLootRandom>();
    Run<CmdPartyLootOrder>();
    Run<CmdPartyLootRare>();
    Run<CmdPartyLootGrand>();
    Run<CmdPartyLootBoss>();
    Run<CmdPartyLootUnique>();
    // Seven commands ran but six requests are expected, modes 0 to 5 in rising order; the break
    // message checked next leaves no room for a seventh.
    for (std::uint32_t uiMode : {0u, 1u, 2u, 3u, 4u, 5u})
        Expect(SERVER, 11, 120, PayloadBuilder().U32(uiMode).Get());
    Run<CmdPartyBreak>();
    Expect(SERVER, 11, 130, Bytes{0});
    // No member selected: no change of leader.
    Run<CmdPartyChangeBoss>();
    ExpectNothingBefore();
}

TEST_F(CmdPartyTest, AnswersSendTheSecondNumberBeforeTheFirst)
{
    struct Case
    {
        bool (*m_pfnRun)(const char*);
        const char* m_pcArgument;
        std::uint8_t m_ucSubtype; // 0: nothing sent
        Bytes m_kPayload;
    };
    // Yes sends the answer byte 0 and No sends 1, then come the numbers in reverse, then the flag
    // for a make answer. In ",,7,,x" the first number is 7 and the second is x, so the payload
    // holds 0 and then 7.
    const Case akCases[] = {
        {&Run<CmdPartyInviteAnswerYes>, "7,9", 63, PayloadBuilder().U8(0).U32(9).U32(7).Get()},
        {&Run<CmdPartyInviteAnswerNo>, "7,9", 63, PayloadBuilder().U8(1).U32(9).U32(7).Get()},
        // Empty fields are skipped; a token that is no number gives 0.
        {&Run<CmdPartyInviteAnswerYes>, ",,7,,x", 63, PayloadBuilder().U8(0).U32(0).U32(7).Get()},
        {&Run<CmdPartyMakeAnswerYes>, "7,9,TRUE", 13, PayloadBuilder().U8(0).U32(9).U32(7).U8(1).Get()},
        {&Run<CmdPartyMakeAnswerNo>, "7,9,false", 13, PayloadBuilder().U8(1).U32(9).U32(7).U8(0).Get()},
        // A missing number, or a make answer without a readable flag, sends nothing.
        {&Run<CmdPartyInviteAnswerYes>, "7", 0, {}},
        {&Run<CmdPartyInviteAnswerNo>, "", 0, {}},
        {&Run<CmdPartyMakeAnswerYes>, "7,9", 0, {}},
        {&Run<CmdPartyMakeAnswerNo>, "7,9,yes", 0, {}},
    };
    for (const Case& kCase : akCases)
    {
        // Acceptance and sending are separate: the rows with subtype 0 are accepted by SetArgument
        // too, and only Execute stays silent.
        EXPECT_TRUE(kCase.m_pfnRun(kCase.m_pcArgument));
        if (kCase.m_ucSubtype != 0)
            Expect(SERVER, 11, kCase.m_ucSubtype, kCase.m_kPayload);
    }
    EXPECT_FALSE(Run<CmdPartyInviteAnswerYes>(nullptr));
    EXPECT_FALSE(Run<CmdPartyMakeAnswerNo>(nullptr));
    ExpectNothingBefore();
}

TEST_F(CmdPartyTest, AnInvitationWithoutALivingIdInvitesTheTarget)
{
    m_spTarget = std::make_unique<CAppNPCActor>(5001, 1);
    m_spTarget->SetNode(new NiNode);
    m_spTarget->SetSecondID(33);
    CAppObjectRegistry::GetInstance()->Register(5001, m_spTarget.get());
    CAppTargetInfoSystem::GetInstance()->ApplyTarget(5001, 1);
    // Outside a party: the new-party request (11, 10) {second id, object id, 0}.
    for (const char* pcArgument : {"0", "4242", ""})
    {
        // None of the three texts names an actor registered here, so each falls back to target
        // 5001, with its second id 33 ahead of the object id.
        Run<CmdPartyInvite>(pcArgument);
        Expect(SERVER, 11, 10, PayloadBuilder().U32(33).U32(5001).U8(0).Get());
    }
    // Without a target nothing goes out.
    CAppTargetInfoSystem::GetInstance()->ClearTarget();
    Run<CmdPartyInvite>("0");
    ExpectNothingBefore();
}

TEST_F(CmdPartyTest, LootRollAnswersCloseTheWindow)
{
    Run<CmdPartyLootOK>();
    Run<CmdPartyLootCancle>();
    // The answers are kept in call order: OK gave 1, then the cancel gave 2.
    EXPECT_EQ(m_kLoot.m_kAnswers, (std::vector<std::uint32_t>{1, 2}));
    EXPECT_FALSE(CAppPartyLootRoll::GetInstance()->IsShown());
}
} // namespace
