// The tool dialogs' avatar services act on the character in the avatar slot, a main actor the tool states spawned
// or picked there as well as the local avatar.
#include <gtest/gtest.h>

#include <vector>

#include "AppGameAccessors.h"
#include "CAppAttackResult.h"
#include "CAppClientToolAvatarLinks.h"
#include "CAppUserActor.h"

namespace
{
// A player that records the action states it is asked to take.
class ToolLinksPlayer : public CAppUserActor
{
public:
    explicit ToolLinksPlayer(AppObjectID uiID) : CAppUserActor(uiID) {}
    bool ChangeActionState(int32_t iState, int32_t iArgument, int32_t iLeaveArgument) override
    {
        m_kActions.push_back({iState, iArgument, iLeaveArgument});
        return true;
    }
    std::vector<std::vector<int32_t>> m_kActions;
};

TEST(CAppClientToolAvatarLinksTest, TheServicesActOnAnyCharacterInTheAvatarSlot)
{
    CAppClientToolAvatarLinks kLinks;
    SetAvatar(nullptr);
    int32_t iType = -1;
    uint16_t usRecord = 0xFFFF;
    EXPECT_FALSE(kLinks.HasAvatar());
    EXPECT_FALSE(kLinks.GetAvatarResourceRecord(iType, usRecord));
    EXPECT_EQ(kLinks.GetAvatarCurrentSequence(), -1);

    // Another player than the local avatar, put there as a tool's main actor.
    ToolLinksPlayer kPlayer(static_cast<AppObjectID>(-2));
    kPlayer.SetTableRecord(3);
    SetAvatar(&kPlayer);
    EXPECT_EQ(GetAvatarActor(), nullptr);
    EXPECT_TRUE(kLinks.HasAvatar());
    ASSERT_TRUE(kLinks.GetAvatarResourceRecord(iType, usRecord));
    EXPECT_EQ(iType, 0);
    EXPECT_EQ(usRecord, 3);
    kLinks.PlayAvatarSequence(42);
    EXPECT_EQ(kPlayer.m_kActions, (std::vector<std::vector<int32_t>>{{15, 42, 0}}));
    // Without a model there are no sequences and no script to edit.
    EXPECT_EQ(kLinks.GetAvatarSequenceId(0), -1);
    EXPECT_EQ(kLinks.GetAvatarEventTable(), nullptr);
    SetAvatar(nullptr);
}

// A play against the target leaves exactly one pending result of the slot's character against it, with the play's
// flag; without a character nothing is queued.
TEST(CAppClientToolAvatarLinksTest, APlayQueuesOneResultAgainstTheTargetInPlaceOfThePendingOnes)
{
    CAppClientToolAvatarLinks kLinks;
    SetAvatar(nullptr);
    kLinks.QueueCombatResult(5, 1);
    ToolLinksPlayer kPlayer(static_cast<AppObjectID>(-2));
    SetAvatar(&kPlayer);
    for (const uint8_t ucFlag : {uint8_t{0}, uint8_t{1}})
    {
        kLinks.QueueCombatResult(5, ucFlag);
        ASSERT_EQ(kPlayer.GetCombatResults().GetSize(), 1u);
        const CAppAttackResult* pkResult = kPlayer.GetCombatResults().GetAt(0);
        EXPECT_EQ(pkResult->GetAttackerID(), -2);
        EXPECT_EQ(pkResult->GetTargetID(), 5);
        EXPECT_EQ(pkResult->GetDisplayFlag(), ucFlag);
        EXPECT_EQ(pkResult->GetSecondFlag(), ucFlag);
    }
    EXPECT_EQ(kPlayer.GetCombatClearCount(), 2u);
    SetAvatar(nullptr);
}
} // namespace
