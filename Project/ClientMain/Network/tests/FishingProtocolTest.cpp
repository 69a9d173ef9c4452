// The fishing family: the offered catch is kept by the fishing system (its code cut to nine characters) and marks
// it as looting a catch; a cut catch is refused and keeps nothing; the take answer 0 ends the offer, another result
// leaves it. The casts, pulls, results and cancels of every fisher reach that player's fishing state through the
// posted commands; a refused cast shows its message and ends the own fishing.
#include <bit>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "AppGameAccessors.h"
#include "CAppActorManager.h"
#include "CAppAvatarActor.h"
#include "CAppCommandQueue.h"
#include "CAppFishingMsgProtocolManager.h"
#include "CAppFishingServicesStub.h"
#include "CAppFishingState.h"
#include "CAppFishingSystem.h"
#include "CAppInventorySystem.h"
#include "CAppLootingSystem.h"
#include "CAppObjectRegistry.h"
#include "CAppUserActor.h"
#include "LoginExchangeFixture.h"
#include "NetworkTestFixture.h"

using nettest::Bytes;
using nettest::PayloadBuilder;

namespace
{
class FishingProtocolTest : public NetworkFixture
{
protected:
    void TearDown() override
    {
        CAppLootingSystem::DestroyInstance();
        CAppFishingSystem::DestroyInstance();
        NetworkFixture::TearDown();
    }
};

TEST_F(FishingProtocolTest, TheOfferedCatchIsKeptAndItsAnswerEndsTheOffer)
{
    ASSERT_NE(CAppFishingMsgProtocolManager::Get(), nullptr);
    // Short of the number, or of the code: refused, nothing kept.
    EXPECT_FALSE(Dispatch(29, 9, PayloadBuilder().Text("fi0001", 10).U8(1).Get()));
    EXPECT_FALSE(Dispatch(29, 9, Bytes{'f', 'i'}));
    EXPECT_FALSE(CAppFishingSystem::GetInstance()->IsLootingCatch());
    EXPECT_TRUE(CAppFishingSystem::GetInstance()->GetCatchCode().empty());

    // A code filling its whole field keeps nine characters.
    ASSERT_TRUE(Dispatch(29, 9, PayloadBuilder().Text("fi00012345", 10).U16(513).Get()));
    CAppFishingSystem* pkFishing = CAppFishingSystem::GetInstance();
    EXPECT_EQ(pkFishing->GetCatchCode(), "fi0001234");
    EXPECT_EQ(pkFishing->GetCatchNumber(), 513);
    EXPECT_TRUE(pkFishing->IsLootingCatch());

    EXPECT_TRUE(Dispatch(29, 11, PayloadBuilder().U32(4).Get()));
    EXPECT_TRUE(pkFishing->IsLootingCatch());
    EXPECT_FALSE(Dispatch(29, 11, Bytes{0, 0}));
    EXPECT_TRUE(Dispatch(29, 11, PayloadBuilder().U32(0).Get()));
    EXPECT_FALSE(pkFishing->IsLootingCatch());
}
} // namespace

namespace
{
constexpr std::uint32_t OWN = 5001;
constexpr std::uint32_t OTHER = 5002;

// The messages the fishing family hands to the game messages, with their arguments.
class RecordingFishingServices : public CAppFishingServicesStub
{
public:
    void ShowMessage(const char* pcKey, const char* pcArgument) override
    {
        m_kMessages.push_back(std::string(pcKey) + (pcArgument ? std::string("|") + pcArgument : ""));
    }
    std::vector<std::string> m_kMessages;
};

// A local avatar and another player in range, both registered; the other one is in the actor manager's users.
class FishingFishersTest : public FishingProtocolTest
{
protected:
    void SetUp() override
    {
        FishingProtocolTest::SetUp();
        CAppFishingSystem::SetServices(&m_kServices);
        m_pkAvatar = new CAppAvatarActor(OWN);
        m_pkAvatar->SetupAt(NiVector3(0.0f, 0.0f, 0.0f));
        CAppObjectRegistry::GetInstance()->Register(OWN, m_pkAvatar);
        SetAvatarObjectID(OWN);
        SetAvatar(m_pkAvatar);
        m_pkOther = new CAppUserActor(OTHER);
        m_pkOther->SetupAt(NiVector3(0.0f, 0.0f, 0.0f));
        CAppObjectRegistry::GetInstance()->Register(OTHER, m_pkOther);
        ASSERT_TRUE(CAppActorManager::GetInstance()->GetUserGroup()->Add(m_pkOther));
    }
    void TearDown() override
    {
        // The user group deletes the other player.
        CAppActorManager::DestroyInstance();
        CAppObjectRegistry::GetInstance()->Unregister(OWN);
        SetAvatar(nullptr);
        SetAvatarObjectID(static_cast<std::uint32_t>(-1));
        delete m_pkAvatar;
        CAppObjectRegistry::DestroyInstance();
        CAppCommandQueue::DestroyInstance();
        CAppFishingSystem::SetServices(nullptr);
        FishingProtocolTest::TearDown();
    }
    static Bytes Action(std::uint32_t uiObjectID, float fX, float fY)
    {
        return PayloadBuilder()
            .U32(7)
            .U32(uiObjectID)
            .U32(std::bit_cast<std::uint32_t>(fX))
            .U32(std::bit_cast<std::uint32_t>(fY))
            .Get();
    }
    static Bytes Result(std::uint32_t uiObjectID, std::uint8_t ucCaught, std::uint8_t ucKind, std::uint16_t usIndex)
    {
        return PayloadBuilder()
            .U32(7)
            .U32(uiObjectID)
            .U8(ucCaught)
            .U32(std::bit_cast<std::uint32_t>(1.0f))
            .U32(std::bit_cast<std::uint32_t>(2.0f))
            .U8(ucKind)
            .U16(usIndex)
            .Get();
    }
    // Runs what the handlers posted, as the next idle pass does.
    static void RunPosted()
    {
        CAppCommandQueue* pkQueue = CAppCommandQueue::GetInstance();
        pkQueue->Swap();
        pkQueue->ExecuteLane0();
    }
    static int32_t Fishing(CAppUserActor* pkActor) { return pkActor->GetFishingState()->GetFishing(); }

    RecordingFishingServices m_kServices;
    CAppAvatarActor* m_pkAvatar = nullptr;
    CAppUserActor* m_pkOther = nullptr;
};

TEST_F(FishingFishersTest, CastPullResultAndCancelReachTheirFishersInTheNextPass)
{
    CAppFishingSystem* pkFishing = CAppFishingSystem::GetInstance();
    ASSERT_TRUE(Dispatch(29, 3, Action(OWN, 300.0f, -40.0f)));
    ASSERT_TRUE(Dispatch(29, 3, Action(OTHER, 10.0f, 20.0f)));
    EXPECT_EQ(Fishing(m_pkAvatar), 0); // not before the commands run
    RunPosted();
    // Both cast (state 1, action state 16); the point lies on the water's height, here the point's own 0.
    EXPECT_EQ(Fishing(m_pkAvatar), 1);
    EXPECT_EQ(m_pkAvatar->GetActionState(), 16);
    EXPECT_EQ(m_pkAvatar->GetFishingState()->GetPoint(), NiVector3(300.0f, -40.0f, 0.0f));
    EXPECT_EQ(Fishing(m_pkOther), 1);
    EXPECT_EQ(m_pkOther->GetFishingState()->GetPoint(), NiVector3(10.0f, 20.0f, 0.0f));
    EXPECT_TRUE(pkFishing->IsFishing()); // only the own cast sets the flag

    ASSERT_TRUE(Dispatch(29, 4, Action(OTHER, 11.0f, 21.0f)));
    RunPosted();
    EXPECT_EQ(Fishing(m_pkOther), 3);
    EXPECT_EQ(Fishing(m_pkAvatar), 1);

    // Another player's result changes its state only: no message, the own flag stays.
    ASSERT_TRUE(Dispatch(29, 5, Result(OTHER, 1, 37, 4)));
    RunPosted();
    EXPECT_EQ(Fishing(m_pkOther), 4);
    EXPECT_EQ(m_pkOther->GetFishingState()->GetCatch(), 37);
    EXPECT_TRUE(pkFishing->IsFishing());
    EXPECT_TRUE(m_kServices.m_kMessages.empty());

    ASSERT_TRUE(Dispatch(29, 8, Action(OTHER, 0.0f, 0.0f)));
    RunPosted();
    EXPECT_EQ(Fishing(m_pkOther), 0);
    EXPECT_EQ(m_pkOther->GetActionState(), 0);

    // The own failure with nothing on the hook: state 5, the flag off and its message.
    ASSERT_TRUE(Dispatch(29, 5, Result(OWN, 0, 255, 0)));
    RunPosted();
    EXPECT_EQ(Fishing(m_pkAvatar), 5);
    EXPECT_FALSE(pkFishing->IsFishing());
    EXPECT_EQ(m_kServices.m_kMessages, std::vector<std::string>{"FISHINGMSG004"});

    // A fisher that is no known player is passed over.
    ASSERT_TRUE(Dispatch(29, 3, Action(9999, 1.0f, 1.0f)));
    ASSERT_TRUE(Dispatch(29, 5, Result(9999, 0, 255, 0)));
    RunPosted();
    EXPECT_EQ(m_kServices.m_kMessages.size(), 1u);
}

TEST_F(FishingFishersTest, ARefusedCastShowsItsMessageAndAlwaysEndsTheOwnFishing)
{
    CAppFishingSystem* pkFishing = CAppFishingSystem::GetInstance();
    const std::pair<std::uint32_t, const char*> kCodes[] = {
        {1, "FISHINGMSG_WRONGSTATE"},   {2, "FISHINGMSG_ALREADYFISHING"}, {3, nullptr},
        {5, "FISHINGMSG002"},           {6, "FISHINGNSG_NOLEARNEDSKILL"}, {9, "FISHINGMSG_WRONGITEM"},
        {10, "SKILLLEVEL_UPGRADE_MSG1"}};
    for (const auto& [uiCode, pcKey] : kCodes)
    {
        m_kServices.m_kMessages.clear();
        m_pkAvatar->GetFishingState()->SetFishing(1);
        pkFishing->SetFishing(true);
        ASSERT_TRUE(Dispatch(29, 2, PayloadBuilder().U32(uiCode).Get()));
        EXPECT_EQ(m_kServices.m_kMessages, pcKey ? std::vector<std::string>{pcKey} : std::vector<std::string>{})
            << uiCode;
        EXPECT_EQ(Fishing(m_pkAvatar), 0) << uiCode;
        EXPECT_FALSE(pkFishing->IsFishing()) << uiCode;
    }
    // Result 0 accepts the cast and touches nothing; the end message clears the flag.
    m_kServices.m_kMessages.clear();
    m_pkAvatar->GetFishingState()->SetFishing(1);
    pkFishing->SetFishing(true);
    ASSERT_TRUE(Dispatch(29, 2, PayloadBuilder().U32(0).Get()));
    EXPECT_EQ(Fishing(m_pkAvatar), 1);
    EXPECT_TRUE(pkFishing->IsFishing());
    EXPECT_TRUE(m_kServices.m_kMessages.empty());
    ASSERT_TRUE(Dispatch(29, 7, {}));
    EXPECT_FALSE(pkFishing->IsFishing());
}

TEST_F(FishingFishersTest, CutOrNonFiniteRecordsAreRefusedAndPostNothing)
{
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    const float fInf = std::numeric_limits<float>::infinity();
    Bytes kCutAction = Action(OWN, 1.0f, 2.0f);
    kCutAction.pop_back();
    Bytes kCutResult = Result(OWN, 1, 37, 4);
    kCutResult.pop_back();
    EXPECT_FALSE(Dispatch(29, 3, kCutAction));
    EXPECT_FALSE(Dispatch(29, 4, kCutAction));
    EXPECT_FALSE(Dispatch(29, 8, kCutAction));
    EXPECT_FALSE(Dispatch(29, 5, kCutResult));
    EXPECT_FALSE(Dispatch(29, 2, Bytes{0, 0, 0}));
    EXPECT_FALSE(Dispatch(29, 3, Action(OWN, fNaN, 2.0f)));
    EXPECT_FALSE(Dispatch(29, 4, Action(OWN, 1.0f, fInf)));
    EXPECT_EQ(CAppCommandQueue::GetInstance()->GetQueue(CAppCommandQueue::GetInstance()->GetWriteIndex(), 0).GetSize(),
              0u);
}

class FishingRequestsTest : public LoginExchangeFixture
{
};

TEST_F(FishingRequestsTest, TheCastAndTheCancelTravelInWireOrder)
{
    ASSERT_TRUE(m_pkLogin->ConnectLoginServer());
    WaitState(2);
    CAppFishingMsgProtocolManager* pkFishing = CAppFishingMsgProtocolManager::Get();
    ASSERT_NE(pkFishing, nullptr);
    ASSERT_TRUE(pkFishing->SendFishingStart(300.5f, -40.0f, 3, 12));
    Expect(0, 29, 1,
           PayloadBuilder()
               .U32(1000)
               .U32(std::bit_cast<std::uint32_t>(300.5f))
               .U32(std::bit_cast<std::uint32_t>(-40.0f))
               .U32(3)
               .U8(12)
               .Get());
    ASSERT_TRUE(pkFishing->SendFishingCancel());
    Expect(0, 29, 6, {0});
}

// Forwards the loot window's catch requests to the fishing family, as the client's item links do.
class FamilyLootSender : public CAppLootingSystem::Sender
{
public:
    bool SendTake(std::uint32_t, std::uint32_t, std::uint32_t) override { return false; }
    bool SendLeave(std::uint32_t, std::uint32_t) override { return false; }
    bool SendFishingLoot(bool bTake, const char* pcCode, std::uint16_t usNumber) override
    {
        return CAppFishingMsgProtocolManager::Get()->SendFishingLoot(bTake, pcCode, usNumber);
    }
};

// Two catches offered in a row: the take from the loot window's row carries the second one's code and number;
// closing the window while a catch is offered lets it go.
TEST_F(FishingRequestsTest, TheTakeRequestCarriesTheLastOfferedCatch)
{
    ASSERT_TRUE(m_pkLogin->ConnectLoginServer());
    WaitState(2);
    FamilyLootSender kSender;
    CAppLootingSystem::SetSender(&kSender);
    CAppInventorySystem::GetInstance()->SetBagSlotCount(18);
    ASSERT_TRUE(Dispatch(29, 9, PayloadBuilder().Text("fi0001", 10).U16(3).Get()));
    ASSERT_TRUE(Dispatch(29, 9, PayloadBuilder().Text("fi0002", 10).U16(5).Get()));
    CAppLootingSystem::GetInstance()->PickUp(0);
    Expect(0, 29, 10, PayloadBuilder().U8(1).Text("fi0002", 10).U16(5).Get());
    CAppLootingSystem::GetInstance()->CloseLooting();
    EXPECT_FALSE(CAppFishingSystem::GetInstance()->IsLootingCatch());
    CAppLootingSystem::SetSender(nullptr);
    CAppLootingSystem::DestroyInstance();
    CAppInventorySystem::DestroyInstance();
    CAppFishingSystem::DestroyInstance();
}
} // namespace
