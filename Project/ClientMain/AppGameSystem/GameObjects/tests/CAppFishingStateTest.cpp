// A player character's fishing state: the point where the line goes in, worked out once from the actor's place and
// facing unless it was set, and the catch value.
#include "CAppFishingState.h"
#include "CAppUserActor.h"
#include "GameObjectsFixture.h"
#include "NiNode.h"

using FishingStateTest = GameObjectsFixture;

TEST_F(FishingStateTest, ThePointLiesFifteenHundredAheadUnlessItWasSet)
{
    CAppFishingState kOrphan(nullptr);
    EXPECT_EQ(kOrphan.GetPoint().x, CAppFishingState::UNKNOWN); // no actor: stays unknown

    CAppUserActor* pkUser = NewUser(31);
    pkUser->GetNode()->SetTranslate(NiVector3(100.0f, 200.0f, 50.0f));
    CAppFishingState* pkFishing = pkUser->GetFishingState();
    ASSERT_NE(pkFishing, nullptr);
    const NiVector3 kForward = pkUser->GetForward();
    const NiVector3 kExpected = NiVector3(100.0f, 200.0f, 50.0f) + kForward * CAppFishingState::REACH;
    const NiVector3 kPoint = pkFishing->GetPoint();
    EXPECT_NEAR(kPoint.x, kExpected.x, 1e-3f);
    EXPECT_NEAR(kPoint.y, kExpected.y, 1e-3f);
    EXPECT_NEAR(kPoint.z, kExpected.z, 1e-3f); // no water: the position's own height
    // Worked out once: moving the actor keeps it.
    pkUser->GetNode()->SetTranslate(NiVector3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(pkFishing->GetPoint(), kPoint);
    pkFishing->SetPoint(7.0f, 8.0f, 9.0f);
    EXPECT_EQ(pkFishing->GetPoint(), NiVector3(7.0f, 8.0f, 9.0f));

    EXPECT_EQ(pkFishing->GetCatch(), 0);
    pkFishing->SetCatch(3);
    EXPECT_EQ(pkFishing->GetCatch(), 3);
    delete pkUser;
}
