#include "CAppActionRequestGate.h"

#include <memory>

#include <gtest/gtest.h>

#include "AppGameAccessors.h"
#include "CAppAvatarActor.h"
#include "CAppObjectBase.h"
#include "CAppReservedTarget.h"
#include "ItemSkillTestServices.h"

namespace
{
float s_fNow = 0.0f;
float TestNow()
{
    return s_fNow;
}
} // namespace

class ActionRequestGateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        s_fNow = 10.0f;
        CAppActionRequestGate::SetClock(TestNow);
        m_pkGate = CAppActionRequestGate::GetInstance();
    }
    void TearDown() override
    {
        CAppActionRequestGate::SetClock(nullptr);
        CAppActionRequestGate::DestroyInstance();
        CAppReservedTarget::DestroyInstance();
        SetAvatar(nullptr);
        SetAvatarObjectID(0xFFFFFFFFu);
    }
    // Moves the clock and ticks the gate as the world stage does.
    void AdvanceTo(float fNow)
    {
        s_fNow = fNow;
        m_pkGate->Update(fNow);
    }

    ItemSkillTestServices m_kServices;
    CAppActionRequestGate* m_pkGate = nullptr;
};

TEST_F(ActionRequestGateTest, OneSkillRequestAtATimeUntilTheTimeout)
{
    EXPECT_TRUE(m_pkGate->RequestSkill(7, 2, nullptr, 1, 2, 3));
    EXPECT_TRUE(m_pkGate->IsActPending());
    AdvanceTo(10.5f);
    EXPECT_FALSE(m_pkGate->RequestSkill(8, 2, nullptr, 0, 0, 0));
    AdvanceTo(11.1f);
    EXPECT_FALSE(m_pkGate->IsActPending());
    EXPECT_TRUE(m_pkGate->RequestSkill(8, 3, nullptr, 0, 0, 0));
    const std::vector<std::string> kExpected = {"act 4 skill 7 slot 2 target -1/-1 pos 0 0 0 values 1 2 3", "casting",
                                                "message ERR_WRONGSKILL",
                                                "act 4 skill 8 slot 3 target -1/-1 pos 0 0 0 values 0 0 0", "casting"};
    EXPECT_EQ(m_kServices.m_kCalls, kExpected);
    // The server's answer clears the flag at once.
    m_pkGate->SetActPending(false);
    EXPECT_EQ(m_pkGate->GetActRequestTime(), 0.0f);
    EXPECT_TRUE(m_pkGate->RequestCannon(1, nullptr, NiVector3(1, 2, 3), 9));
    EXPECT_EQ(m_kServices.m_kCalls.back(), "act 12 skill 1 slot 255 target -1/-1 pos 1 2 3 values 9 0 0");
}

TEST_F(ActionRequestGateTest, LockFreezesThePendingFlag)
{
    EXPECT_TRUE(m_pkGate->RequestShipSkill(4, nullptr, NiVector3::ZERO));
    m_pkGate->SetLock(1);
    EXPECT_TRUE(m_pkGate->SetActPending(false)); // the lock value, nothing changed
    AdvanceTo(15.0f);
    m_pkGate->Reset();
    EXPECT_TRUE(m_pkGate->IsActPending());
    EXPECT_FALSE(m_pkGate->RequestShipSkill(4, nullptr, NiVector3::ZERO));
}

TEST_F(ActionRequestGateTest, BusyBlocksRequestsAndHoldsTheInventory)
{
    m_pkGate->SetBusy(true);
    EXPECT_TRUE(m_pkGate->IsRequestPending());
    EXPECT_FALSE(m_pkGate->RequestAreaSkill(1, 2, NiVector3::ZERO, 0));
    EXPECT_FALSE(m_pkGate->RequestWeaponSet(1));
    m_pkGate->Reset();
    EXPECT_FALSE(m_pkGate->IsRequestPending());
    const std::vector<std::string> kExpected = {"inventory busy", "inventory flush"};
    EXPECT_EQ(m_kServices.m_kCalls, kExpected);
    // Slot 255 is refused by the slot sender; attacks need the avatar.
    EXPECT_FALSE(m_pkGate->RequestSkillAt(1, 255, nullptr, NiVector3::ZERO, 0));
    EXPECT_FALSE(m_pkGate->RequestAttack(0, nullptr, 0));
    EXPECT_FALSE(m_pkGate->IsActPending());
}

TEST_F(ActionRequestGateTest, WeaponSetsAreSentAsTheirCodes)
{
    const int32_t aiSets[][2] = {{0, 4}, {1, 6}, {2, 8}, {5, 5}};
    for (const auto& aiSet : aiSets)
    {
        m_kServices.m_kCalls.clear();
        EXPECT_TRUE(m_pkGate->RequestWeaponSet(aiSet[0]));
        EXPECT_EQ(m_kServices.m_kCalls.back(), ItemSkillTestServices::Format("weapon set %d", aiSet[1]));
        EXPECT_FALSE(m_pkGate->IsActPending());
    }
}

TEST_F(ActionRequestGateTest, MovesStandUpFirstAndClearThePendingObject)
{
    CAppAvatarActor kAvatar(10);
    kAvatar.SetStateFlags(OBJ_STATE_SEATED);
    SetAvatarObjectID(10);
    SetAvatar(&kAvatar);
    CAppReservedTarget::GetInstance()->SetPendingObject(1, 55);
    const float afMove[7] = {1, 2, 3, 40, 50, 60, 7};
    m_pkGate->RequestMove(afMove);
    const std::vector<std::string> kExpected = {"sit 0", "move 1 2 3 40 50 60 7"};
    EXPECT_EQ(m_kServices.m_kCalls, kExpected);
    EXPECT_EQ(m_pkGate->GetLastMoveDestination(), NiVector3(40, 50, 60));
    EXPECT_EQ(m_pkGate->GetLastMoveTime(), 10.0f);

    kAvatar.SetStateFlags(0);
    m_kServices.m_kCalls.clear();
    m_pkGate->RequestMove(afMove);
    EXPECT_EQ(m_kServices.m_kCalls, std::vector<std::string>{"move 1 2 3 40 50 60 7"});

    // The heading is sent as hundredths of a turn: pi/2 is 25, 3 pi/2 wraps to -25.
    m_kServices.m_kCalls.clear();
    m_pkGate->RequestKeyMove(NiVector3(1, 0, 0), NiVector3(2, 0, 0), 1.5707964f, 3, 4);
    m_pkGate->RequestKeyMove(NiVector3(1, 0, 0), NiVector3(2, 0, 0), 4.712389f, 3, 4);
    m_pkGate->SendStopPosition(NiVector3(5, 6, 7));
    const std::vector<std::string> kKeys = {"key move 1 2 heading 25 values 3 4", "key move 1 2 heading -25 values 3 4",
                                            "stop 5 6 7"};
    EXPECT_EQ(m_kServices.m_kCalls, kKeys);

    // Attacks send the avatar's position with slot 255.
    EXPECT_TRUE(m_pkGate->RequestAttack(3, &kAvatar, 2));
    EXPECT_EQ(m_kServices.m_kCalls.back(), "act 10 skill 3 slot 255 target 10/0 pos 0 0 0 values 2 0 0");
    SetAvatar(nullptr);
}
