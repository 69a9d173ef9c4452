// The fishing family's catch: the offered catch is kept by the fishing system (its code cut to nine characters)
// and marks it as looting a catch; a cut catch is refused and keeps nothing; the take answer 0 ends the offer,
// another result leaves it.
#include "CAppFishingMsgProtocolManager.h"
#include "CAppFishingSystem.h"
#include "CAppLootingSystem.h"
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
