// The drop announcement of the position family: a dead holder takes the entries the player may receive at once, a
// living one keeps them waiting; short records are refused.
#include <bit>
#include <memory>

#include "AppGameAccessors.h"
#include "CAppDataRegistry.h"
#include "CAppLootingSystem.h"
#include "CAppObjectBase.h"
#include "CAppObjectRegistry.h"
#include "NetworkTestFixture.h"
#include "NiNode.h"

using nettest::Bytes;
using nettest::PayloadBuilder;

namespace droptest
{
Bytes DropRecord(std::uint32_t uiEntry, std::uint32_t uiMoney, std::int32_t iOwner, std::uint32_t uiObject)
{
    PayloadBuilder kRecord;
    kRecord.U32(uiEntry).U8(255).U16(0xFFFF).U16(0).U16(0).U8(0).U32(uiMoney);
    kRecord.U32(static_cast<std::uint32_t>(iOwner)).U32(0xFFFFFFFF).U8(0).U32(uiObject).U32(77).U8(0);
    return kRecord.Get();
}

class DropAnnounceTest : public NetworkFixture
{
protected:
    void SetUp() override
    {
        NetworkFixture::SetUp();
        SetAvatarObjectID(10);
        for (std::uint32_t uiID : {500u, 501u})
        {
            auto spObject = std::make_unique<CAppObjectBase>(uiID, 1);
            spObject->SetNode(new NiNode);
            CAppObjectRegistry::GetInstance()->Register(uiID, spObject.get());
            m_kObjects.push_back(std::move(spObject));
        }
        m_kObjects[0]->SetStateFlags(2);
    }
    void TearDown() override
    {
        CAppLootingSystem::DestroyInstance();
        m_kObjects.clear();
        CAppObjectRegistry::DestroyInstance();
        SetAvatarObjectID(static_cast<std::uint32_t>(-1));
        NetworkFixture::TearDown();
    }
    std::vector<std::unique_ptr<CAppObjectBase>> m_kObjects;
};

TEST_F(DropAnnounceTest, DeadHoldersTakeTheirDropsAtOnceAndLivingOnesKeepThemWaiting)
{
    ASSERT_TRUE(CAppObjectBase::IsDead(m_kObjects[0].get()));
    ASSERT_TRUE(Dispatch(5, 23, DropRecord(1, 1500, 10, 500)));
    ASSERT_TRUE(Dispatch(5, 23, DropRecord(2, 90, 33, 500)));
    ASSERT_TRUE(Dispatch(5, 23, DropRecord(3, 40, 10, 501)));
    CAppLootingSystem* pkLoot = CAppLootingSystem::GetInstance();
    ASSERT_NE(pkLoot->GetDropList(500), nullptr);
    EXPECT_EQ(pkLoot->GetDropList(500)->GetCount(), 1u);
    EXPECT_EQ(pkLoot->GetDropList(500)->GetAt(0)->m_uiMoney, 1500u);
    EXPECT_EQ(pkLoot->GetDropList(501), nullptr);
    EXPECT_EQ(pkLoot->GetPendingCount(501), 1u);

    Bytes kShort = DropRecord(4, 1, 10, 500);
    kShort.resize(32);
    EXPECT_FALSE(Dispatch(5, 23, kShort));
}
} // namespace droptest
