// The movement commands at a loopback peer: following the target or a party member (a request on land, the avatar
// ship's follow target at sea), sitting down and standing up, and the jump key that does nothing; the character
// information form by tab.
#include "CmdMovement.h"
#include "AppGameAccessors.h"
#include "CAppAvatarActor.h"
#include "CAppAvatarShip.h"
#include "CAppDataRegistry.h"
#include "CAppObjectRegistry.h"
#include "CAppPartySystem.h"
#include "CAppScalarData.h"
#include "CAppStageManager.h"
#include "CAppTargetInfoSystem.h"
#include "CAppUserActor.h"
#include "CmdLobby.h"
#include "LoginExchangeFixture.h"
#include "ObjectCommandTarget.h"
#include "SocialCommandTarget.h"
#include "SocialTargetStub.h"
#include "UICommandTargetDouble.h"

#include <memory>
#include <string>
#include <vector>

using nettest::Bytes;
using nettest::PayloadBuilder;

namespace
{
// Stands in for the world's object services: the busy answer is set by the test, and a ship follow
// update is merely counted. The push-back and duel overrides are empty because these tests do not
// look at them.
class RecordingObjects : public ObjectCommandTarget
{
public:
    bool IsAvatarBusy(const CAppActorBase&) override { return m_bBusy; }
    void UpdateShipFollow() override { ++m_uiFollowUpdates; }
    void PushBackAfterDamage(CAppObjectBase&, std::int32_t, std::int32_t, const NiVector3&, const NiVector3&) override
    {
    }
    void SetDuelStance(CAppActorBase&, bool) override {}
    void PlayDuelEndPose(CAppActorBase&, bool) override {}
    bool m_bBusy = false;
    std::uint32_t m_uiFollowUpdates = 0;
};

// Its flag chooses where the party chase takes its player from: true means the current target,
// false the member selected in the party system.
class MenuOrigin : public SocialTargetStub
{
public:
    void ToggleChatForm(ChatForm, bool) override {}
    void ToggleChatOptionWindow() override {}
    bool IsContextMenuOnTarget() override { return m_bOnTarget; }
    bool m_bOnTarget = false;
};

class CmdMovementTest : public LoginExchangeFixture
{
protected:
    static constexpr DWORD SERVER = 0;

    // The login connection has to be up before a test body runs, since the tests read what the
    // commands send at the peer. The world starts as land, and a sea test switches it itself.
    void SetUp() override
    {
        LoginExchangeFixture::SetUp();
        ASSERT_TRUE(m_pkLogin->ConnectLoginServer());
        WaitState(2);
        ObjectCommandTarget::Set(&m_kObjects);
        SocialCommandTarget::Set(&m_kMenu);
        CAppStageManager::GetInstance()->SetWorldType(eWorldLand);
        m_pkPlayer = Register(std::make_unique<CAppUserActor>(7));
        // The second id differs from the object id 7 so that a request with the two fields swapped
        // fails the comparison.
        m_pkPlayer->SetSecondID(44);
    }
    // Takes things down in the reverse of their dependence: the avatar pointer goes before the
    // actor it may point to, the registry entries before the objects they name, and the base
    // fixture last. Destroying the singletons keeps a target, party selection or world type out of
    // the next test.
    void TearDown() override
    {
        SetAvatar(nullptr);
        for (const std::unique_ptr<CAppObjectBase>& spObject : m_kOwned)
            CAppObjectRegistry::GetInstance()->Unregister(spObject->GetObjectID());
        m_kOwned.clear();
        ObjectCommandTarget::Set(nullptr);
        SocialCommandTarget::Set(nullptr);
        CAppTargetInfoSystem::DestroyInstance();
        CAppPartySystem::DestroyInstance();
        CAppStageManager::DestroyInstance();
        LoginExchangeFixture::TearDown();
    }
    // The registry gets a raw pointer while m_kOwned keeps the ownership, so the returned pointer
    // is good until TearDown. Growth of the vector moves the unique_ptrs, not the objects, and
    // leaves earlier pointers valid.
    template <class T> T* Register(std::unique_ptr<T> spObject)
    {
        // Taken before the move below, which leaves spObject empty.
        T* pkObject = spObject.get();
        CAppObjectRegistry::GetInstance()->Register(pkObject->GetObjectID(), pkObject);
        m_kOwned.emplace_back(std::move(spObject));
        return pkObject;
    }
    // A null argument skips SetArgument altogether, while an empty text is still handed over. What
    // SetArgument answers is ignored, so the command runs even when it refused the text.
    template <class T> static void Run(const char* pcArgument = nullptr)
    {
        T kCommand;
        if (pcArgument)
            kCommand.SetArgument(pcArgument);
        EXPECT_EQ(0, kCommand.Execute());
    }
    // A lobby cancel as the marker that nothing was sent before it that the test did not expect.
    void ExpectNothingBefore()
    {
        // Messages are read in the order they were sent, so a stray request would turn up here in
        // place of the cancel and fail the comparison.
        Run<CmdCancelLobby>();
        Expect(SERVER, 3, 25, {0});
    }
    // Builds the expected follow request: two 32-bit values, the second id first and then the
    // object id. Player 7 with second id 44 gives Follow(44, 7).
    static Bytes Follow(std::uint32_t uiSecond, std::uint32_t uiServer)
    {
        return PayloadBuilder().U32(uiSecond).U32(uiServer).Get();
    }

    RecordingObjects m_kObjects;
    MenuOrigin m_kMenu;
    std::vector<std::unique_ptr<CAppObjectBase>> m_kOwned;
    CAppUserActor* m_pkPlayer = nullptr;
};

TEST_F(CmdMovementTest, OnLandTheChaseAsksTheServerToFollowTheTargetOrTheNamedObject)
{
    // No target and an empty text: nothing.
    Run<CmdChaseTargetPlayer>("");
    // Also proves that the empty text was not read as object id 0.
    ExpectNothingBefore();

    // From here on the empty text falls back to this target, so the next run asks for player 7 by
    // its second id 44.
    CAppTargetInfoSystem::GetInstance()->ApplyTarget(7, 1);
    Run<CmdChaseTargetPlayer>("");
    Expect(SERVER, 5, 170, Follow(44, 7));
    // An object whose id is 0 shows that "0" counts as a named object and does not fall back to
    // target 7, which would give Follow(44, 7).
    Register(std::make_unique<CAppUserActor>(0))->SetSecondID(3);
    Run<CmdChaseTargetPlayer>("0");
    Expect(SERVER, 5, 170, Follow(3, 0));
    // An id the registry does not hold: nothing.
    Run<CmdChaseTargetPlayer>("99");
    ExpectNothingBefore();

    // The party menu's player: the chosen member unless the menu was opened on the target.
    Register(std::make_unique<CAppUserActor>(12))->SetSecondID(5);
    // The target is still 7 while the chosen member is 12, so the payload tells which of the two
    // the command used.
    CAppPartySystem::GetInstance()->SelectMember(12);
    Run<CmdChasePartyPlayer>();
    Expect(SERVER, 5, 170, Follow(5, 12));
    // Nothing but the menu's origin changes here; member 12 stays selected, yet the request goes
    // back to the target.
    m_kMenu.m_bOnTarget = true;
    Run<CmdChasePartyPlayer>();
    Expect(SERVER, 5, 170, Follow(44, 7));
}

TEST_F(CmdMovementTest, AtSeaTheAvatarShipTakesTheFollowTarget)
{
    CAppStageManager::GetInstance()->SetWorldType(eWorldSea);
    CAppTargetInfoSystem::GetInstance()->ApplyTarget(7, 1);

    // Without the avatar ship the target chase does not reach the ship control; the party chase does.
    Run<CmdChaseTargetPlayer>("7");
    EXPECT_EQ(0u, m_kObjects.m_uiFollowUpdates);
    m_kMenu.m_bOnTarget = true;
    CAppStageManager::GetInstance()->SetWorldType(eWorldSea);
    Run<CmdChasePartyPlayer>();
    EXPECT_EQ(0u, m_kObjects.m_uiFollowUpdates) << "the target is no player's ship at sea";

    // The ship's own id 30 differs from the chased id 7, so the follow target checked below can
    // only come from the argument.
    CAppAvatarShip* pkShip = Register(std::make_unique<CAppAvatarShip>(30));
    SetAvatar(pkShip);
    Run<CmdChaseTargetPlayer>("7");
    EXPECT_EQ(7, pkShip->GetFollowTarget());
    // The counter was still 0 after the runs without a ship, so 1 means exactly one update from
    // this chase.
    EXPECT_EQ(1u, m_kObjects.m_uiFollowUpdates);
    // Nothing was read from the peer earlier in this test, so the marker covers the runs without a
    // ship as well: at sea no follow request goes out.
    ExpectNothingBefore();
}

TEST_F(CmdMovementTest, SittingDownAndStandingUpSendTheStateAndPlayTheAction)
{
    CAppAvatarActor* pkAvatar = Register(std::make_unique<CAppAvatarActor>(1));
    SetAvatar(pkAvatar);
    // One row per starting state. Action 3, a busy avatar and the dead flag each refuse sitting
    // down, but being busy does not stop a seated avatar from standing up. The seated flag alone
    // is not enough to stand: with action 0 the command sits down again and sends 1.
    const struct
    {
        std::uint32_t uiFlags;
        std::int32_t iAction;
        bool bBusy;
        int iSent; // -1: nothing
        std::int32_t iSequence;
    } akCases[] = {
        {0, 0, false, 1, CmdNormalActionSIT::SIT_SEQUENCE},
        {0, 7, false, 1, CmdNormalActionSIT::SIT_SEQUENCE},
        {0, 3, false, -1, 0},
        {0, 0, true, -1, 0},
        {OBJ_STATE_DEAD, 0, false, -1, 0},
        {OBJ_STATE_SEATED, CmdNormalActionSIT::SIT_ACTION, true, 0, CmdNormalActionSIT::STAND_SEQUENCE},
        {OBJ_STATE_SEATED, 0, false, 1, CmdNormalActionSIT::SIT_SEQUENCE},
    };
    for (const auto& kCase : akCases)
    {
        // The rows share one avatar, so all three inputs are set again to wipe out what the
        // previous row's command left.
        pkAvatar->SetStateFlags(kCase.uiFlags);
        pkAvatar->SetActionState(kCase.iAction);
        m_kObjects.m_bBusy = kCase.bBusy;
        Run<CmdNormalActionSIT>();
        if (kCase.iSent < 0)
        {
            ExpectNothingBefore();
            // A refused command must leave the action as it was, besides sending nothing.
            EXPECT_EQ(kCase.iAction, pkAvatar->GetActionState());
            continue;
        }
        // The message body is a single byte: 1 for sitting down, 0 for standing up.
        Expect(SERVER, 5, 8, Bytes{static_cast<std::uint8_t>(kCase.iSent)});
        // Holds for standing up too, because that row already starts in SIT_ACTION. The action
        // value checked next is what tells the two apart.
        EXPECT_EQ(CmdNormalActionSIT::SIT_ACTION, pkAvatar->GetActionState());
        EXPECT_EQ(kCase.iSequence, pkAvatar->GetLastActionValue());
    }
}

TEST_F(CmdMovementTest, TheJumpKeyDoesNothing)
{
    CAppAvatarActor* pkAvatar = Register(std::make_unique<CAppAvatarActor>(1));
    SetAvatar(pkAvatar);
    // Read rather than assumed, so the test does not depend on the action a new avatar starts
    // with.
    const std::int32_t iAction = pkAvatar->GetActionState();
    Run<CmdAvatarJump>();
    EXPECT_EQ(iAction, pkAvatar->GetActionState());
    ExpectNothingBefore();
}
} // namespace

namespace
{
// The character information form: opened on the tab asked for; the tab shown already closes it, another tab only
// switches to it.
TEST(CmdOpenAvatarInfoTest, TheShownTabClosesTheFormAnotherTabSwitchesIt)
{
    // The registries must exist before the tab item can be fetched, and they are destroyed at the
    // end, after which pkTab must not be used.
    CreateDataRegistries();
    UIDouble kUI;
    UICommandTarget::Set(&kUI);
    UIDoubleObject* pkForm = kUI.Add(40, UIDoubleObject::FORM, "UID_CHARINFOACTIONFAMEVIEW");
    CAppDataItem* pkTab = CAppDataRegistry::GetInstance()->GetOrCreate("DID_AVATAR_UITABINDEX", eUINT);
    // Reads the item afresh at each call. The cast relies on the item having been requested as
    // eUINT.
    auto Tab = [&] { return static_cast<CAppNumericData*>(pkTab)->GetUInt(); };
    const auto Open = [](const char* pcTab)
    {
        CmdOpenAvatarInfo kCommand;
        EXPECT_TRUE(kCommand.SetArgument(pcTab));
        EXPECT_EQ(0, kCommand.Execute());
    };

    Open("2");
    EXPECT_TRUE(pkForm->m_bShown);
    EXPECT_EQ(Tab(), 2u);
    // The form is open on tab 2, so asking for 1 changes the index and leaves it open.
    Open("1");
    EXPECT_TRUE(pkForm->m_bShown);
    EXPECT_EQ(Tab(), 1u);
    // Now the tab asked for equals the tab shown, so the form closes while the index stays at 1.
    Open("1");
    EXPECT_FALSE(pkForm->m_bShown);
    EXPECT_EQ(Tab(), 1u);
    EXPECT_FALSE(CmdOpenAvatarInfo().SetArgument(nullptr));

    // kUI lives on the stack, so the global pointer to it is cleared before the test returns.
    UICommandTarget::Set(nullptr);
    DestroyDataRegistries();
}
} // namespace
