// The position family's object messages on messages given straight to the handler table: creation records, walks
// and removals become object commands on the loader threads' low lane, and running them builds, moves and removes
// the actors in the registry.
#include <bit>
#include <filesystem>
#include <limits>
#include <numbers>

#include "AppGameAccessors.h"
#include "CAppActorManager.h"
#include "CAppActorPool.h"
#include "CAppAvatarShip.h"
#include "CAppDataTableManager.h"
#include "CAppDataTableSkeleton.h"
#include "CAppGlobalLock.h"
#include "CAppMainActorHud.h"
#include "CAppMonsterActor.h"
#include "CAppNPCActor.h"
#include "CAppNPCShip.h"
#include "CAppObjectCommandQueue.h"
#include "CAppObjectRegistry.h"
#include "CAppPathManager.h"
#include "CAppStageManager.h"
#include "CAppUserActor.h"
#include "CStoreMgr.h"
#include "CmdObject.h"
#include "NetworkTestFixture.h"
#include "NiNode.h"
#include "TestFolder.h"

using nettest::Bytes;
using nettest::PayloadBuilder;

namespace positiontest
{
Bytes CreateRecord(std::uint8_t ucType, std::uint32_t uiID, float fX, float fY, std::uint16_t usHeading)
{
    PayloadBuilder kRecord;
    kRecord.U32(7).U8(ucType).U16(3).U32(uiID).U32(44).U32(0x10);
    kRecord.U32(std::bit_cast<std::uint32_t>(fX)).U32(std::bit_cast<std::uint32_t>(fY)).U32(0xFFFFFFFF);
    kRecord.U16(usHeading).U8(0).U32(2).U32(500).U8(1).U8(9);
    return kRecord.U32(100).U32(90).U32(50).U32(40).U8(11).Get();
}

Bytes MoveRecord(std::uint32_t uiID, float fX, float fY)
{
    PayloadBuilder kMove;
    kMove.U32(uiID).U32(1).U32(2).U32(3);
    kMove.U32(std::bit_cast<std::uint32_t>(fX)).U32(std::bit_cast<std::uint32_t>(fY)).U32(0);
    return kMove.U32(4).U8(5).Get();
}

// The objects are built by the land factory from the generated data tables (five records per table) of a test
// installation, which is also the current folder; the world is land unless a test changes it.
class PositionObjectsTest : public NetworkFixture
{
protected:
    void SetUp() override
    {
        NetworkFixture::SetUp();
        m_kOldFolder = std::filesystem::current_path();
        std::filesystem::create_directories(m_kFolder.Path("Bin"));
        std::filesystem::current_path(m_kFolder.Path());
        CAppPathManager::Create();
        g_pkAppPathManager->m_iRegion = 2;
        g_pkAppPathManager->BuildFromModuleFileName(m_kFolder.Path("Bin/gameclient").c_str());
        CAppDataTableSkeleton::Options kOptions;
        kOptions.m_uiRecords = 5;
        ASSERT_TRUE(CAppDataTableSkeleton::Write(m_kFolder.Path("Data/DataTable").c_str(), kOptions));
        ASSERT_TRUE(CAppDataTableManager::GetInstance()->LoadAllTables());
        CAppStageManager::GetInstance()->SetWorldType(eWorldLand);
    }
    void TearDown() override
    {
        {
            CAppGlobalLockGuard kLock;
            CAppObjectCommandQueue::DestroyInstance();
        }
        CAppActorManager::DestroyInstance();
        CAppActorPool::DestroyInstance();
        CAppObjectRegistry::DestroyInstance();
        SetAvatarObjectID(static_cast<std::uint32_t>(-1));
        NetworkFixture::TearDown();
        DestroyDataTableSingletons();
        g_StoreMgr.Clear();
        CAppPathManager::Destroy();
        std::filesystem::current_path(m_kOldFolder);
    }
    std::size_t Queued()
    {
        CAppGlobalLockGuard kLock;
        return CAppObjectCommandQueue::GetInstance()->GetLowCount();
    }
    void RunQueued()
    {
        CAppGlobalLockGuard kLock;
        while (CAppObjectCommandQueue::GetInstance()->RunOneLow())
        {
        }
    }
    static CAppObjectBase* Object(std::uint32_t uiID) { return CAppObjectRegistry::GetInstance()->GetObject(uiID); }

    TestFolder m_kFolder;
    std::filesystem::path m_kOldFolder;
};

// A position that is not a finite number refuses the message: nothing is created, moved or placed there.
TEST_F(PositionObjectsTest, PositionsThatAreNoNumbersRefuseTheirMessages)
{
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    const float fInf = std::numeric_limits<float>::infinity();
    EXPECT_FALSE(Dispatch(5, 10, CreateRecord(0, 6001, fNaN, 0.0f, 0)));
    EXPECT_FALSE(Dispatch(5, 10, CreateRecord(0, 6001, 0.0f, fInf, 0)));
    EXPECT_FALSE(Dispatch(5, 80, MoveRecord(6001, fNaN, 0.0f)));
    EXPECT_FALSE(
        Dispatch(5, 89, PayloadBuilder().U32(6001).U32(std::bit_cast<std::uint32_t>(fInf)).U32(0).U32(0).Get()));
    EXPECT_EQ(Queued(), 0u);
}

TEST_F(PositionObjectsTest, CreationRecordsFillTheCommandsCreateInfo)
{
    ASSERT_TRUE(Dispatch(5, 10, CreateRecord(0, 6001, 120.0f, -40.0f, 16384)));
    ASSERT_EQ(Queued(), 1u);
    CmdCreateObject* pkCommand = nullptr;
    {
        CAppGlobalLockGuard kLock;
        pkCommand = static_cast<CmdCreateObject*>(CAppObjectCommandQueue::GetInstance()->PeekLow());
    }
    ASSERT_NE(pkCommand, nullptr);
    const CAppObjectFactoryBase::CreateInfo& kInfo = pkCommand->GetCreateInfo();
    EXPECT_EQ(kInfo.m_iAppear, 7);
    EXPECT_EQ(kInfo.m_iTableType, 0);
    EXPECT_EQ(kInfo.m_usTableRecord, 3);
    EXPECT_EQ(kInfo.m_uiObjectID, 6001u);
    EXPECT_EQ(kInfo.m_uiSecondID, 44u);
    EXPECT_EQ(kInfo.m_uiStateFlags, 0x10u);
    EXPECT_FLOAT_EQ(kInfo.m_afPosition[0], 120.0f);
    EXPECT_FLOAT_EQ(kInfo.m_afPosition[1], -40.0f);
    EXPECT_FLOAT_EQ(kInfo.m_afPosition[2], 0.0f); // no scene: the map's height, not the message's bytes
    EXPECT_NEAR(kInfo.m_fHeading, 90.0f, 0.01f);
    EXPECT_EQ(kInfo.m_iPvPState, 2);
    EXPECT_EQ(kInfo.m_iAlignmentPoints, 500);
    EXPECT_EQ(kInfo.m_iSex, 1);
    EXPECT_EQ(kInfo.m_iAppearance0, 9);
    EXPECT_EQ(kInfo.m_iMaxHP, 100);
    EXPECT_EQ(kInfo.m_iHP, 90);
    EXPECT_EQ(kInfo.m_iMaxMP, 50);
    EXPECT_EQ(kInfo.m_iMP, 40);
    EXPECT_EQ(kInfo.m_iAppearance11, 11);

    // Ground items (types 6 and 7), the own id and a cut record post nothing.
    SetAvatarObjectID(1001);
    EXPECT_TRUE(Dispatch(5, 10, CreateRecord(6, 7001, 0.0f, 0.0f, 0)));
    EXPECT_TRUE(Dispatch(5, 10, CreateRecord(7, 7002, 0.0f, 0.0f, 0)));
    EXPECT_TRUE(Dispatch(5, 10, CreateRecord(0, 1001, 0.0f, 0.0f, 0)));
    const Bytes kFull = CreateRecord(0, 6002, 0.0f, 0.0f, 0);
    EXPECT_FALSE(Dispatch(5, 10, Bytes(kFull.begin(), kFull.end() - 1)));
    EXPECT_EQ(Queued(), 1u);
}

TEST_F(PositionObjectsTest, ObjectsAppearWalkAndGoAway)
{
    ASSERT_TRUE(Dispatch(5, 10, CreateRecord(0, 6001, 10.0f, 20.0f, 0)));
    ASSERT_TRUE(Dispatch(5, 10, CreateRecord(2, 5001, -150.0f, -450.0f, 49152)));
    ASSERT_TRUE(Dispatch(5, 10, CreateRecord(1, 8001, 0.0f, 0.0f, 0)));
    ASSERT_TRUE(Dispatch(5, 10, CreateRecord(0, 6001, 99.0f, 99.0f, 0))); // an id already there keeps its object
    RunQueued();
    CAppObjectBase* pkPlayer = Object(6001);
    ASSERT_NE(pkPlayer, nullptr);
    EXPECT_TRUE(NiIsKindOf(CAppUserActor::ms_kTypeRecord, pkPlayer));
    EXPECT_EQ(CAppActorManager::GetInstance()->FindUser(6001), pkPlayer);
    EXPECT_EQ(static_cast<CAppActorBase*>(pkPlayer)->GetStopPoint(), NiVector3(10.0f, 20.0f, 0.0f));
    CAppObjectBase* pkMerchant = Object(5001);
    ASSERT_NE(pkMerchant, nullptr);
    EXPECT_TRUE(NiIsKindOf(CAppNPCActor::ms_kTypeRecord, pkMerchant));
    EXPECT_EQ(CAppActorManager::GetInstance()->FindNpc(5001), pkMerchant);
    EXPECT_NEAR(static_cast<CAppActorBase*>(pkMerchant)->GetHeading(), 4.712f, 0.01f);
    // A monster comes with the HP of its record (maximum 100, current 90).
    CAppObjectBase* pkMonster = Object(8001);
    ASSERT_NE(pkMonster, nullptr);
    EXPECT_TRUE(NiIsKindOf(CAppMonsterActor::ms_kTypeRecord, pkMonster));
    EXPECT_EQ(pkMonster->GetMaxHP(), 100);
    EXPECT_EQ(pkMonster->GetHP(), 90);

    // A walk: the player (without a model yet) stands at the destination; an unknown id and a cut message change
    // nothing.
    ASSERT_TRUE(Dispatch(5, 80, MoveRecord(6001, 210.0f, 20.0f)));
    ASSERT_TRUE(Dispatch(5, 80, MoveRecord(9999, 0.0f, 0.0f)));
    const Bytes kMove = MoveRecord(6001, 0.0f, 0.0f);
    EXPECT_FALSE(Dispatch(5, 80, Bytes(kMove.begin(), kMove.end() - 1)));
    RunQueued();
    EXPECT_EQ(static_cast<CAppActorBase*>(pkPlayer)->GetStopPoint(), NiVector3(210.0f, 20.0f, 0.0f));
    EXPECT_EQ(pkPlayer->GetNode()->GetTranslate(), NiVector3(210.0f, 20.0f, 0.0f));

    // The own character's walk is its movement's own: nothing is posted.
    SetAvatarObjectID(1001);
    ASSERT_TRUE(Dispatch(5, 80, MoveRecord(1001, 5.0f, 5.0f)));
    EXPECT_EQ(Queued(), 0u);

    // Removal: the player leaves the registry and its group; a merchant is never removed this way.
    ASSERT_TRUE(Dispatch(5, 40, PayloadBuilder().U32(6001).U32(0).Get()));
    ASSERT_TRUE(Dispatch(5, 40, PayloadBuilder().U32(5001).U32(0).Get()));
    ASSERT_TRUE(Dispatch(5, 40, PayloadBuilder().U32(4242).U32(0).Get()));
    EXPECT_FALSE(Dispatch(5, 40, PayloadBuilder().U32(5001).Get()));
    RunQueued();
    EXPECT_EQ(Object(6001), nullptr);
    EXPECT_EQ(CAppActorManager::GetInstance()->FindUser(6001), nullptr);
    EXPECT_EQ(Object(5001), pkMerchant);
    EXPECT_EQ(CAppActorManager::GetInstance()->FindNpc(5001), pkMerchant);
}
TEST_F(PositionObjectsTest, OnLandNoMorePlayersAreMadeThanTheActorManagerTakes)
{
    CAppActorManager::GetInstance()->m_uiPlayerCap = 1;
    CAppStageManager* pkStages = CAppStageManager::GetInstance();
    // On land the second player is not made, an NPC still is.
    ASSERT_TRUE(Dispatch(5, 10, CreateRecord(0, 6001, 0.0f, 0.0f, 0)));
    RunQueued();
    ASSERT_NE(Object(6001), nullptr);
    ASSERT_TRUE(Dispatch(5, 10, CreateRecord(0, 6002, 0.0f, 0.0f, 0)));
    ASSERT_TRUE(Dispatch(5, 10, CreateRecord(2, 5001, 0.0f, 0.0f, 0)));
    EXPECT_EQ(Queued(), 1u);
    RunQueued();
    EXPECT_EQ(Object(6002), nullptr);
    EXPECT_NE(Object(5001), nullptr);
    // A player leaving makes room.
    ASSERT_TRUE(Dispatch(5, 40, PayloadBuilder().U32(6001).U32(0).Get()));
    RunQueued();
    ASSERT_TRUE(Dispatch(5, 10, CreateRecord(0, 6002, 0.0f, 0.0f, 0)));
    RunQueued();
    EXPECT_NE(Object(6002), nullptr);
    // At sea there is no cap: the record is queued for the sea factory.
    pkStages->SetWorldType(eWorldSea);
    ASSERT_TRUE(Dispatch(5, 10, CreateRecord(0, 6003, 0.0f, 0.0f, 0)));
    EXPECT_EQ(Queued(), 1u);
}

TEST_F(PositionObjectsTest, StateFlagsStopsAndTheOwnWarpReachTheirObjects)
{
    ASSERT_TRUE(Dispatch(5, 10, CreateRecord(2, 5001, 0.0f, 0.0f, 0)));
    RunQueued();
    auto* pkMerchant = static_cast<CAppActorBase*>(Object(5001));
    ASSERT_NE(pkMerchant, nullptr);
    // A plain state change is stored; one carrying death is left to the act family; unknown ids change nothing.
    ASSERT_TRUE(Dispatch(5, 50, PayloadBuilder().U32(5001).U32(0x40).Get()));
    EXPECT_EQ(pkMerchant->GetStateFlags(), 0x40u);
    ASSERT_TRUE(Dispatch(5, 50, PayloadBuilder().U32(5001).U32(0x42).Get()));
    EXPECT_EQ(pkMerchant->GetStateFlags(), 0x40u);
    EXPECT_TRUE(Dispatch(5, 50, PayloadBuilder().U32(4242).U32(0x40).Get()));
    EXPECT_FALSE(Dispatch(5, 50, PayloadBuilder().U32(5001).Get()));

    // A stop: the actor's destination becomes where it stands.
    pkMerchant->SetStopPoint(NiVector3(300.0f, 0.0f, 0.0f));
    pkMerchant->GetNode()->SetTranslate(NiVector3(12.0f, 34.0f, 0.0f));
    ASSERT_TRUE(Dispatch(5, 93, PayloadBuilder().U32(5001).U32(0).Get()));
    EXPECT_EQ(pkMerchant->GetStopPoint(), NiVector3(12.0f, 34.0f, 0.0f));
    EXPECT_TRUE(Dispatch(5, 93, PayloadBuilder().U32(4242).U32(0).Get()));

    // The own warp: refused without an avatar, nothing with a zero flag, else the avatar is placed there (on the
    // navigation mesh, which this test has none of: the saved position shows it).
    const auto Warp = [](std::uint32_t uiFlag, float fX, float fY)
    {
        return PayloadBuilder()
            .U32(uiFlag)
            .U32(std::bit_cast<std::uint32_t>(fX))
            .U32(std::bit_cast<std::uint32_t>(fY))
            .U32(0)
            .Get();
    };
    EXPECT_FALSE(Dispatch(5, 70, Warp(1, 50.0f, 60.0f)));
    SetAvatarObjectID(1001);
    CAppMainActorHud::SetAvatarID(1001);
    CAppMainActorHud::SetSavedPosition(NiVector3(1.0f, 2.0f, 0.0f));
    ASSERT_NE(CAppMainActorHud::CreateLandAvatar(), nullptr);
    EXPECT_TRUE(Dispatch(5, 70, Warp(0, 50.0f, 60.0f)));
    EXPECT_EQ(CAppMainActorHud::GetSavedPosition(), NiVector3(1.0f, 2.0f, 0.0f));
    EXPECT_TRUE(Dispatch(5, 70, Warp(1, 50.0f, 60.0f)));
    EXPECT_EQ(CAppMainActorHud::GetSavedPosition(), NiVector3(50.0f, 60.0f, 0.0f));
    // The own id's state goes to the avatar.
    ASSERT_TRUE(Dispatch(5, 50, PayloadBuilder().U32(1001).U32(0x40).Get()));
    EXPECT_EQ(GetAvatar()->GetStateFlags() & 0x40u, 0x40u);
    EXPECT_FALSE(Dispatch(5, 70, PayloadBuilder().U32(1).U32(0).Get()));
    CAppMainActorHud::Reset();
}

TEST_F(PositionObjectsTest, ResultsAndTheEchoAnswerByTheirValues)
{
    struct Case
    {
        int m_iSubtype;
        Bytes m_kPayload;
        bool m_bTaken;
    };
    const Case akCases[] = {
        {62, PayloadBuilder().U32(0).Get(), true},
        {62, PayloadBuilder().U32(3).Get(), false},
        {161, PayloadBuilder().U32(0).Get(), true},
        {161, {0, 0}, false},
        {78, PayloadBuilder().U32(0).Get(), false},
        {9, {}, true},
        {253, {1, 2}, false},
        {253, PayloadBuilder().U32(5).Get(), false}, // no connection: the echo's send is refused
    };
    for (const Case& kCase : akCases)
        EXPECT_EQ(Dispatch(5, kCase.m_iSubtype, kCase.m_kPayload), kCase.m_bTaken) << kCase.m_iSubtype;
}
// Another ship's course: far off it turns toward the target at the larger of its half distance times 0.003 and the
// message's rate, and sails there from a standstill; within two units it takes the final heading and has arrived.
TEST_F(PositionObjectsTest, AnotherShipsCourseTurnsItTowardTheTargetOrEndsItThere)
{
    const auto Course = [](std::uint32_t uiID, float fX, float fY, float fHeading, float fDegrees)
    {
        return PayloadBuilder()
            .U32(uiID)
            .U32(1)
            .U32(2)
            .U32(3)
            .U32(std::bit_cast<std::uint32_t>(fX))
            .U32(std::bit_cast<std::uint32_t>(fY))
            .U32(0)
            .U32(std::bit_cast<std::uint32_t>(fHeading))
            .U32(9)
            .U32(std::bit_cast<std::uint32_t>(fDegrees))
            .Get();
    };
    struct Case
    {
        float fX, fY, fDegrees;
        float fDestHeading, fTurnRate;
        bool bArrived;
    } akCases[] = {
        {1100.0f, 200.0f, 30.0f, -std::numbers::pi_v<float> / 2.0f, 1.5f, false}, // 500 x 0.003 beats 30 degrees
        {1100.0f, 200.0f, 180.0f, -std::numbers::pi_v<float> / 2.0f, std::numbers::pi_v<float>, false},
        {100.0f, -800.0f, 30.0f, 0.0f, 1.5f, false}, // south: heading 0 sails along -y
        {100.5f, 201.0f, 30.0f, 0.75f, 0.5235988f, true},
    };
    for (const Case& kCase : akCases)
    {
        SCOPED_TRACE(testing::Message() << kCase.fX << " " << kCase.fY << " " << kCase.fDegrees);
        CAppNPCShip kShip(6001, 1);
        kShip.SetupAt(NiVector3(100.0f, 200.0f, 0.0f));
        CAppObjectRegistry::GetInstance()->Register(6001, &kShip);
        ASSERT_TRUE(Dispatch(5, 81, Course(6001, kCase.fX, kCase.fY, 0.75f, kCase.fDegrees)));
        EXPECT_NEAR(kShip.GetDestHeading(), kCase.fDestHeading, 1.0e-5f);
        EXPECT_NEAR(kShip.GetShipMotion()->GetTurnRate(), kCase.fTurnRate, 1.0e-5f);
        EXPECT_EQ(kShip.IsArrived(), kCase.bArrived);
        EXPECT_EQ(kShip.GetShipMotion()->GetTargetPosition(), NiVector3(kCase.fX, kCase.fY, 0.0f));
        EXPECT_EQ(kShip.GetSpeed() > 0.0f, !kCase.bArrived);
        CAppObjectRegistry::GetInstance()->Unregister(6001);
    }
    // Unknown ships change nothing; a course cut short is refused.
    EXPECT_TRUE(Dispatch(5, 81, Course(4242, 0.0f, 0.0f, 0.0f, 0.0f)));
    Bytes kShort = Course(6001, 0.0f, 0.0f, 0.0f, 0.0f);
    kShort.pop_back();
    EXPECT_FALSE(Dispatch(5, 81, kShort));
}

// A server stop: the own character stands at the position at once; another actor's stop is posted and becomes
// its stop point. The avatar ship's placement moves the ship only with a non-zero flag.
TEST_F(PositionObjectsTest, ServerStopsAndTheShipsPlacementPutObjectsWhereTheServerSays)
{
    const auto At = [](std::uint32_t uiWord, float fX, float fY)
    {
        return PayloadBuilder()
            .U32(uiWord)
            .U32(std::bit_cast<std::uint32_t>(fX))
            .U32(std::bit_cast<std::uint32_t>(fY))
            .U32(0)
            .Get();
    };
    ASSERT_TRUE(Dispatch(5, 10, CreateRecord(2, 5001, 0.0f, 0.0f, 0)));
    RunQueued();
    auto* pkMerchant = static_cast<CAppActorBase*>(Object(5001));
    ASSERT_NE(pkMerchant, nullptr);
    ASSERT_TRUE(Dispatch(5, 89, At(5001, 70.0f, -30.0f)));
    EXPECT_EQ(Queued(), 1u);
    RunQueued();
    // The factory gives every actor a model, so it walks there from its stop point.
    EXPECT_EQ(pkMerchant->GetStopPoint(), NiVector3(70.0f, -30.0f, 0.0f));
    EXPECT_FALSE(Dispatch(5, 89, PayloadBuilder().U32(5001).U32(0).Get()));

    SetAvatarObjectID(1001);
    CAppMainActorHud::SetAvatarID(1001);
    CAppMainActorHud::SetSavedPosition(NiVector3(1.0f, 2.0f, 0.0f));
    ASSERT_TRUE(Dispatch(5, 89, At(1001, 5.0f, 6.0f))); // no avatar yet: nothing
    EXPECT_EQ(CAppMainActorHud::GetSavedPosition(), NiVector3(1.0f, 2.0f, 0.0f));
    ASSERT_NE(CAppMainActorHud::CreateLandAvatar(), nullptr);
    ASSERT_TRUE(Dispatch(5, 89, At(1001, 5.0f, 6.0f)));
    EXPECT_EQ(Queued(), 0u);
    EXPECT_EQ(CAppMainActorHud::GetSavedPosition(), NiVector3(5.0f, 6.0f, 0.0f));
    CAppMainActorHud::Reset();

    // The ship's placement without a ship, then with one: a zero flag leaves it, another moves it.
    EXPECT_TRUE(Dispatch(5, 76, At(1, 300.0f, 400.0f)));
    CAppAvatarShip* pkShip = CAppMainActorHud::CreateAvatarShip();
    ASSERT_NE(pkShip, nullptr);
    const NiVector3 kBefore = pkShip->GetNode()->GetTranslate();
    ASSERT_TRUE(Dispatch(5, 76, At(0, 300.0f, 400.0f)));
    EXPECT_EQ(pkShip->GetNode()->GetTranslate(), kBefore);
    ASSERT_TRUE(Dispatch(5, 76, At(1, 300.0f, 400.0f)));
    EXPECT_EQ(pkShip->GetNode()->GetTranslate(), NiVector3(300.0f, 400.0f, 0.0f));
    EXPECT_FALSE(Dispatch(5, 76, PayloadBuilder().U32(1).Get()));
    CAppMainActorHud::Reset();
}

} // namespace positiontest
