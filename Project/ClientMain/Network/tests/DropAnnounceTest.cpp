// The drop announcement of the position family: a dead holder takes the entries the player may receive at once, a
// living one keeps them waiting; short records are refused. A dropped item's look makes the item on the ground
// where the corpse holding its entry lies; its removal takes the entry off the corpse.
#include <bit>
#include <memory>

#include "AppGameAccessors.h"
#include "CAppDataRegistry.h"
#include "CAppGlobalLock.h"
#include "CAppGroundObject.h"
#include "CAppGroundObjectManager.h"
#include "CAppLootingSystem.h"
#include "CAppObjectBase.h"
#include "CAppObjectCommandQueue.h"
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
        {
            CAppGlobalLockGuard kLock;
            CAppObjectCommandQueue::DestroyInstance();
        }
        CAppGroundObjectManager::DestroyInstance();
        CAppLootingSystem::DestroyInstance();
        m_kObjects.clear();
        CAppObjectRegistry::DestroyInstance();
        SetAvatarObjectID(static_cast<std::uint32_t>(-1));
        NetworkFixture::TearDown();
    }
    static void RunQueued()
    {
        CAppGlobalLockGuard kLock;
        while (CAppObjectCommandQueue::GetInstance()->RunOneLow())
        {
        }
    }
    std::vector<std::unique_ptr<CAppObjectBase>> m_kObjects;
};

// The look of a dropped item: u32 id, u8 kind, u16 index, u16, u16 icon, u32 money.
Bytes DropLook(std::uint32_t uiID, std::uint8_t ucKind, std::uint32_t uiMoney)
{
    return PayloadBuilder().U32(uiID).U8(ucKind).U16(1).U16(0).U16(1).U32(uiMoney).Get();
}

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
TEST_F(DropAnnounceTest, ADroppedItemLiesAtTheCorpseHoldingItsEntryAndLeavesItWhenRemoved)
{
    m_kObjects[0]->GetNode()->SetTranslate(NiVector3(120.0f, -520.0f, 4.0f));
    // Entry 9001 on the dead object 500, entry 9002 still waiting for the living 501; 9003 on nothing.
    ASSERT_TRUE(Dispatch(5, 23, DropRecord(9001, 0, 10, 500)));
    ASSERT_TRUE(Dispatch(5, 23, DropRecord(9002, 0, 10, 501)));
    ASSERT_TRUE(Dispatch(5, 21, DropLook(9001, 4, 0)));
    ASSERT_TRUE(Dispatch(5, 21, DropLook(9002, 255, 300)));
    ASSERT_TRUE(Dispatch(5, 21, DropLook(9003, 4, 0)));
    Bytes kShort = DropLook(9004, 4, 0);
    kShort.resize(14);
    EXPECT_FALSE(Dispatch(5, 21, kShort));
    RunQueued();

    CAppGroundObjectManager* pkGround = CAppGroundObjectManager::GetInstance();
    auto* pkItem = NiCastTo<CAppGroundObject>(pkGround->Find(9001));
    ASSERT_NE(pkItem, nullptr);
    EXPECT_EQ(CAppObjectRegistry::GetInstance()->GetObject(9001), pkItem);
    EXPECT_EQ(pkItem->GetObjectTableType(), 6);
    const NiVector3 kAt = pkItem->GetNode()->GetTranslate();
    EXPECT_FLOAT_EQ(kAt.x, 120.0f);
    EXPECT_FLOAT_EQ(kAt.y, -520.0f);
    // A waiting entry's holder places its item too; without any holder nothing is made.
    ASSERT_NE(pkGround->Find(9002), nullptr);
    EXPECT_EQ(pkGround->Find(9003), nullptr);
    EXPECT_EQ(CAppObjectRegistry::GetInstance()->GetObject(9003), nullptr);

    // The server removes the item: the corpse's entry goes with it, the other entries stay.
    ASSERT_TRUE(Dispatch(5, 23, DropRecord(9005, 50, 10, 500)));
    ASSERT_TRUE(Dispatch(5, 40, PayloadBuilder().U32(9001).U32(0).Get()));
    RunQueued();
    EXPECT_EQ(pkGround->Find(9001), nullptr);
    EXPECT_EQ(CAppObjectRegistry::GetInstance()->GetObject(9001), nullptr);
    CAppCorpseDropList* pkList = CAppLootingSystem::GetInstance()->GetDropList(500);
    ASSERT_NE(pkList, nullptr);
    EXPECT_EQ(pkList->Find(9001), nullptr);
    EXPECT_NE(pkList->Find(9005), nullptr);
}
} // namespace droptest
