/*
 * Drives UpdateObjectStateFlags, which takes an object, its new flag word and an action state, and
 * works out what changed by comparing with the flags the object already holds. Order therefore
 * matters: a test sets the old state first, makes the call, then reads the actor and the calls
 * recorded in m_kServices. The third argument is 8 for a death and -1 for a plain change of flags.
 * Monsters, players, the avatar and ships react differently to the same bits.
 */
#include "GameObjectsFixture.h"

#include "CAppActorHeadInfo.h"
#include "CAppAvatarActor.h"
#include "CAppAvatarShip.h"
#include "CAppMonsterActor.h"
#include "CAppObjectStateFlags.h"

namespace
{
using StateFlagsTest = GameObjectsFixture;

TEST_F(StateFlagsTest, ASecondDeathOfAnActorAlreadyDownChangesNothing)
{
    // Action states 8, 9 and 10 all count as already down, so a death that arrives then must not
    // restart the action, clear combat or touch the radar.
    for (int32_t iDownState : {8, 9, 10})
    {
        SCOPED_TRACE(iDownState);
        CAppMonsterActor kMonster(1);
        kMonster.SetActionState(iDownState);
        UpdateObjectStateFlags(&kMonster, OBJ_STATE_DEAD, 8);
        EXPECT_EQ(kMonster.GetActionState(), iDownState);
        EXPECT_EQ(kMonster.GetCombatClearCount(), 0u);
        EXPECT_TRUE(m_kServices.m_kRadarRemoved.empty());
    }
    CAppMonsterActor kAlive(2);
    UpdateObjectStateFlags(&kAlive, OBJ_STATE_DEAD, 8);
    EXPECT_EQ(kAlive.GetActionState(), 8);
    EXPECT_EQ(kAlive.GetLastActionValue(), 8);
    EXPECT_EQ(kAlive.GetSkillStopCount(), 1u);
    // The list holds id 2 alone, so the three deaths above added nothing to it.
    EXPECT_EQ(m_kServices.m_kRadarRemoved, std::vector<uint32_t>{2});
    // A plain state change of a dead object is not a death.
    CAppMonsterActor kStill(3);
    UpdateObjectStateFlags(&kStill, OBJ_STATE_DEAD, -1);
    EXPECT_EQ(kStill.GetActionState(), -1);
    EXPECT_TRUE(CAppObjectBase::IsDead(&kStill));
    // Null is reported as not dead by both functions, so they stay opposites even without an
    // object.
    EXPECT_TRUE(CAppObjectBase::IsNotDead(nullptr));
    EXPECT_FALSE(CAppObjectBase::IsDead(nullptr));
}

TEST_F(StateFlagsTest, TheHeadMarkFollowsTheOldFlagsSoItShowsOneUpdateLater)
{
    CAppUserActor* pkUser = NewUser(4);
    pkUser->CreateHeadInfo();
    UpdateObjectStateFlags(pkUser, OBJ_STATE_HEAD_MARK, -1);
    EXPECT_FALSE(pkUser->GetHeadInfo()->IsMarkShown());
    // The first call stored the bit but judged the mark by the old flags, which lacked it. Only
    // this repeat finds the bit in the old flags and shows the mark; clearing it below lags by one
    // call in the same way.
    UpdateObjectStateFlags(pkUser, OBJ_STATE_HEAD_MARK, -1);
    EXPECT_TRUE(pkUser->GetHeadInfo()->IsMarkShown());
    UpdateObjectStateFlags(pkUser, 0, -1);
    EXPECT_TRUE(pkUser->GetHeadInfo()->IsMarkShown());
    UpdateObjectStateFlags(pkUser, 0, -1);
    EXPECT_FALSE(pkUser->GetHeadInfo()->IsMarkShown());
    delete pkUser;
}

TEST_F(StateFlagsTest, PlayersSitAndStandByTheirActionState)
{
    // One row: action state, sequence and flags before the update, the new flags, and the state
    // and action value expected after it. Standing up from state 11 depends on the sequence: with
    // 50 it goes to state 0 at once, with 3 it stays in 11 with value 65606.
    struct Case
    {
        int32_t m_iState;
        int32_t m_iSequence;
        uint32_t m_uiOld;
        uint32_t m_uiNew;
        int32_t m_iExpectedState;
        int32_t m_iExpectedValue;
    };
    const Case akCases[] = {
        {0, 0, 0, OBJ_STATE_SEATED, 11, 65586},
        {7, 0, 0, OBJ_STATE_SEATED, 11, 65586},
        {11, 50, OBJ_STATE_SEATED, 0, 0, 0},
        {11, 3, OBJ_STATE_SEATED, 0, 11, 65606},
        {1, 0, 0, OBJ_STATE_SEATED, 1, -7},                   // moving: no change
        {0, 0, 0, OBJ_STATE_SEATED | OBJ_STATE_PVP_B, 0, -7}, // bit 6 set: no change
    };
    for (const Case& kCase : akCases)
    {
        SCOPED_TRACE(kCase.m_iState);
        CAppUserActor kUser(5);
        kUser.SetStateFlags(kCase.m_uiOld);
        // Plants -7 as the last action value. Rows that expect -7 afterwards prove that the update
        // started no action.
        kUser.ChangeActionState(kCase.m_iState, -7, 0);
        kUser.PlaySequence(kCase.m_iSequence);
        UpdateObjectStateFlags(&kUser, kCase.m_uiNew, -1);
        EXPECT_EQ(kUser.GetActionState(), kCase.m_iExpectedState);
        EXPECT_EQ(kUser.GetLastActionValue(), kCase.m_iExpectedValue);
        // The new flags are stored even in the rows where the action stays as it was.
        EXPECT_EQ(kUser.GetStateFlags(), kCase.m_uiNew);
    }
}

TEST_F(StateFlagsTest, HiddenAndPvPBitsOfPlayers)
{
    CAppUserActor* pkUser = NewUser(6);
    UpdateObjectStateFlags(pkUser, OBJ_STATE_HIDDEN | OBJ_STATE_PVP_A | OBJ_STATE_PVP_B, -1);
    EXPECT_TRUE(pkUser->GetNode()->GetAppCulled());
    EXPECT_TRUE(pkUser->IsPvPMode());
    // Dropping PVP_B ends PvP mode although PVP_A stays set, and the missing hidden bit brings the
    // node back.
    UpdateObjectStateFlags(pkUser, OBJ_STATE_PVP_A, -1);
    EXPECT_FALSE(pkUser->GetNode()->GetAppCulled());
    EXPECT_FALSE(pkUser->IsPvPMode());
    delete pkUser;
}

TEST_F(StateFlagsTest, TheAvatarShipsPvPChangesAndSinkingSendTheBattleModeRequest)
{
    CAppAvatarShip kShip(7);
    UpdateObjectStateFlags(&kShip, OBJ_STATE_PVP_A | OBJ_STATE_PVP_B, -1);
    EXPECT_TRUE(kShip.IsPvPMode());
    // Entering PvP mode sends one request with value 0, and leaving it below sends the same value
    // again.
    EXPECT_EQ(m_kServices.m_kShipMessages, std::vector<uint8_t>{0});
    UpdateObjectStateFlags(&kShip, OBJ_STATE_PVP_A, -1);
    EXPECT_FALSE(kShip.IsPvPMode());
    EXPECT_EQ(m_kServices.m_kShipMessages, (std::vector<uint8_t>{0, 0}));
    // Another player's ship changes mode without a request.
    CAppUserShip kOther(8);
    UpdateObjectStateFlags(&kOther, OBJ_STATE_PVP_A | OBJ_STATE_PVP_B, -1);
    EXPECT_TRUE(kOther.IsPvPMode());
    EXPECT_EQ(m_kServices.m_kShipMessages.size(), 2u);

    kShip.SetupAt(NiVector3(1.0f, 2.0f, 3.0f));
    kShip.GetNode()->Update(0.0f);
    // A nonzero speed, so the 0 read after the sinking shows that the ship was stopped.
    kShip.SetSpeed(5.0f);
    UpdateObjectStateFlags(&kShip, OBJ_STATE_DEAD, 8);
    EXPECT_EQ(kShip.GetSpeed(), 0.0f);
    EXPECT_EQ(kShip.GetCurrentSequence(), 40);
    // The call asked for 8, but a sinking ship ends in state 9.
    EXPECT_EQ(kShip.GetActionState(), 9);
    EXPECT_EQ(m_kServices.m_kEffects, std::vector<std::string>{"ES_dead.nif"});
    EXPECT_EQ(m_kServices.m_kShipMessages.size(), 3u);
    EXPECT_EQ(m_kServices.m_kRebirth, std::vector<bool>{true});
    // Clearing the dead bit revives the ship: sequence 50 replaces 40, and the rebirth record gets
    // a false after its true.
    UpdateObjectStateFlags(&kShip, 0, -1);
    EXPECT_EQ(kShip.GetCurrentSequence(), 50);
    EXPECT_EQ(kShip.GetShipState(), 4);
    EXPECT_EQ(m_kServices.m_kRebirth, (std::vector<bool>{true, false}));
}

TEST_F(StateFlagsTest, TheAvatarDiesWithTheRebirthMenuAndRevivesToIdle)
{
    CAppAvatarActor kAvatar(9);
    // Gives the fixture the same id as the actor, so that 9 is known as the avatar's.
    SetAvatarObjectID(9);
    kAvatar.SetWeaponCode(4000);
    // Hidden beforehand, so that finding the parts shown after the revival proves the update did
    // it.
    kAvatar.HideWeaponParts(true);
    UpdateObjectStateFlags(&kAvatar, OBJ_STATE_DEAD, 8);
    EXPECT_EQ(kAvatar.GetActionState(), 8);
    EXPECT_EQ(m_kServices.m_iReleaseTarget, 1);
    EXPECT_EQ(m_kServices.m_kRebirth, std::vector<bool>{true});
    UpdateObjectStateFlags(&kAvatar, 0, -1);
    EXPECT_EQ(kAvatar.GetActionState(), 0);
    EXPECT_FALSE(kAvatar.AreWeaponPartsHidden());
    EXPECT_EQ(m_kServices.m_kRebirth, (std::vector<bool>{true, false}));
}
} // namespace
