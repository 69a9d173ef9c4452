// The position family's object messages on messages given straight to the handler table: creation records, walks
// and removals become object commands on the loader threads' low lane, and running them builds, moves and removes
// the actors in the registry.
#include <bit>
#include <filesystem>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "AppGameAccessors.h"
#include "CAppActorManager.h"
#include "CAppActorPool.h"
#include "CAppAreaNameMessage.h"
#include "CAppAvatarActor.h"
#include "CAppAvatarShip.h"
#include "CAppCallbackActor.h"
#include "CAppCharacterStatusWindow.h"
#include "CAppChatGameServicesStub.h"
#include "CAppDataTableManager.h"
#include "CAppDataTableSkeleton.h"
#include "CAppGlobalLock.h"
#include "CAppMainActorHud.h"
#include "CAppMapInfo.h"
#include "CAppMapInfoTable.h"
#include "CAppMapMarkerStore.h"
#include "CAppMonsterActor.h"
#include "CAppNPCActor.h"
#include "CAppNPCShip.h"
#include "CAppObjectCommandQueue.h"
#include "CAppObjectNpcServices.h"
#include "CAppObjectRegistry.h"
#include "CAppObjectResourceServices.h"
#include "CAppObjectServices.h"
#include "CAppPathManager.h"
#include "CAppPetSystem.h"
#include "CAppPortalSystem.h"
#include "CAppQuestSystem.h"
#include "CAppScalarData.h"
#include "CAppShipStatusWindow.h"
#include "CAppStageManager.h"
#include "CAppTutorialSystem.h"
#include "CAppUserActor.h"
#include "CStoreMgr.h"
#include "CmdObject.h"
#include "CmdVisualInfo.h"
#include "NetPayloadBuilder.h"
#include "NetworkTestFixture.h"
#include "NiNode.h"
#include "TestFolder.h"

using nettest::Bytes;
using nettest::PayloadBuilder;

namespace positiontest
{
// The messages shown to the player, the last one kept.
class SavePointMessages : public CAppChatGameServicesStub
{
public:
    void ShowMessage(const char* pcKey, const std::vector<std::string>&) override { m_kShown = pcKey; }
    std::string m_kShown;
};

Bytes CreateRecord(std::uint8_t ucType, std::uint32_t uiID, float fX, float fY, std::uint16_t usHeading)
{
    PayloadBuilder kRecord;
    kRecord.U32(7).U8(ucType).U16(3).U32(uiID).U32(44).U32(0x10);
    kRecord.U32(std::bit_cast<std::uint32_t>(fX)).U32(std::bit_cast<std::uint32_t>(fY)).U32(0xFFFFFFFF);
    kRecord.U16(usHeading).U8(0).U32(2).U32(500).U8(1).U8(9);
    return kRecord.U32(100).U32(90).U32(50).U32(40).U8(11).Get();
}

// A map marker record: the count byte, then 64 entries of 20 bytes; entry i has x = base + 10 i, code "n<i>".
Bytes MarkerRecord(std::uint8_t ucCount, std::int32_t iXBase)
{
    PayloadBuilder kRecord;
    kRecord.U8(ucCount);
    for (std::int32_t i = 0; i < 64; ++i)
    {
        const std::string kCode = "n" + std::to_string(i);
        kRecord.U32(static_cast<std::uint32_t>(iXBase + 10 * i)).U32(0).Text(kCode.c_str(), 4).U32(0).U32(0);
    }
    return kRecord.Get();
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
        CAppQuestSystem::DestroyInstance();
        CAppPetSystem::DestroyInstance();
        CAppTutorialSystem::DestroyInstance();
        CAppPortalSystem::DestroyInstance();
        CAppMapMarkerStore::DestroyInstance();
        CAppAreaNameMessage::DestroyInstance();
        CAppCharacterStatusWindow::DestroyInstance();
        CAppMapInfoTable::DestroyInstance();
        CAppChatGameServices::Set(nullptr);
        CAppMainActorHud::Reset();
        SetAvatarObjectID(static_cast<std::uint32_t>(-1));
        NetworkFixture::TearDown();
        DestroyDataTableSingletons();
        g_StoreMgr.Clear();
        CAppPathManager::Destroy();
        std::filesystem::current_path(m_kOldFolder);
    }
    void RunMarkerLists(const int& iNpcRefreshes);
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

    // The own character's walk is its movement's own: nothing is posted, and it stays unless the server drives
    // it, when the move applies at once.
    CAppAvatarActor kAvatar(1001);
    kAvatar.SetNode(new NiNode);
    CAppObjectRegistry::GetInstance()->Register(1001, &kAvatar);
    SetAvatarObjectID(1001);
    SetAvatar(&kAvatar);
    ASSERT_TRUE(Dispatch(5, 80, MoveRecord(1001, 5.0f, 5.0f)));
    EXPECT_EQ(Queued(), 0u);
    EXPECT_EQ(kAvatar.GetNode()->GetTranslate(), NiVector3(0.0f, 0.0f, 0.0f));
    kAvatar.SetServerMoveByte(1);
    ASSERT_TRUE(Dispatch(5, 80, MoveRecord(1001, 5.0f, 5.0f)));
    EXPECT_EQ(Queued(), 0u);
    EXPECT_EQ(kAvatar.GetNode()->GetTranslate(), NiVector3(5.0f, 5.0f, 0.0f));
    SetAvatar(nullptr);
    CAppObjectRegistry::GetInstance()->Unregister(1001);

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

// The own ship's course report steers nothing (the keys do), but its word at 32 is the ship's current speed, which
// the ship status window takes for the HUD's speed bar.
TEST_F(PositionObjectsTest, TheOwnShipsCourseBringsItsSpeedAndTurnRateButNotItsHeading)
{
    SetAvatarObjectID(1001);
    CAppMainActorHud::SetAvatarID(1001);
    CAppAvatarShip* pkShip = CAppMainActorHud::CreateAvatarShip();
    ASSERT_NE(pkShip, nullptr);
    const NiVector3 kTarget = pkShip->GetShipMotion()->GetTargetPosition();
    const float fHeading = pkShip->GetDestHeading();
    const Bytes kCourse = PayloadBuilder()
                              .U32(1001)
                              .U32(0)
                              .U32(0)
                              .U32(0)
                              .U32(std::bit_cast<std::uint32_t>(900.0f))
                              .U32(std::bit_cast<std::uint32_t>(-700.0f))
                              .U32(0)
                              .U32(std::bit_cast<std::uint32_t>(1.25f))
                              .U32(640)
                              .U32(std::bit_cast<std::uint32_t>(30.0f))
                              .Get();
    ASSERT_TRUE(Dispatch(5, 81, kCourse));
    // The ship sails on at the course's speed and turn rate, keeping the heading its control steers.
    EXPECT_FLOAT_EQ(CAppShipStatusWindow::GetInstance()->GetCurrentSpeed(), 640.0f);
    EXPECT_FLOAT_EQ(pkShip->GetShipMotion()->GetSpeed(), 640.0f);
    EXPECT_NEAR(pkShip->GetShipMotion()->GetTurnRate(), 30.0f * 0.017453292f, 1e-5f);
    EXPECT_EQ(pkShip->GetShipMotion()->GetTargetPosition(), NiVector3(900.0f, -700.0f, 0.0f));
    EXPECT_NE(pkShip->GetShipMotion()->GetTargetPosition(), kTarget);
    EXPECT_EQ(pkShip->GetDestHeading(), fHeading);
    CAppMainActorHud::Reset();
    CAppShipStatusWindow::DestroyInstance();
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

// The looks of the position family reach the objects they name when their commands run: another player's name,
// looks words and guild (a zero flag word means no guild: the old guild stays), an NPC's state, a guard's value,
// a pet's name (an empty one keeps the old), an object's value word. Ids nobody has change nothing.
TEST_F(PositionObjectsTest, LooksReachThePlayersNPCsGuardsAndPetsTheyName)
{
    ASSERT_TRUE(Dispatch(5, 10, CreateRecord(0, 6001, 0.0f, 0.0f, 0)));
    ASSERT_TRUE(Dispatch(5, 10, CreateRecord(2, 5001, 0.0f, 0.0f, 0)));
    RunQueued();
    auto* pkPlayer = NiCastTo<CAppUserActor>(Object(6001));
    CAppObjectBase* pkNpc = Object(5001);
    ASSERT_NE(pkPlayer, nullptr);
    ASSERT_NE(pkNpc, nullptr);

    ASSERT_TRUE(Dispatch(5, 20, nettest::PlayerLook(6001, "Bob's", 1, "Gulls", 1)));
    RunQueued();
    EXPECT_EQ(pkPlayer->GetName(), "Bob's");
    EXPECT_EQ(pkPlayer->GetGuildName(), "Gulls");
    EXPECT_EQ(pkPlayer->GetAppearanceA(), 0x04030201u);
    EXPECT_EQ(pkPlayer->GetVisualValue(), 5);
    ASSERT_TRUE(Dispatch(5, 20, nettest::PlayerLook(6001, "Ann", 1, "Crows", 0)));
    RunQueued();
    EXPECT_EQ(pkPlayer->GetName(), "Ann");
    EXPECT_EQ(pkPlayer->GetGuildName(), "Gulls");

    ASSERT_TRUE(Dispatch(5, 25, PayloadBuilder().U32(5001).U32(3).U32(0x10004).Get()));
    ASSERT_TRUE(Dispatch(5, 27, PayloadBuilder().U32(5001).U32(7).Get()));
    ASSERT_TRUE(Dispatch(5, 27, PayloadBuilder().U32(0xFFFFFFFF).U32(9).Get()));
    ASSERT_TRUE(Dispatch(5, 31, nettest::PetLook(6001, "Rex", "Bob")));
    ASSERT_TRUE(Dispatch(5, 31, nettest::PetLook(6001, "", "Ann")));
    // Looks of objects that are not there.
    ASSERT_TRUE(Dispatch(5, 20, nettest::PlayerLook(4242, "Nobody", 5, "", 0)));
    ASSERT_TRUE(Dispatch(5, 25, PayloadBuilder().U32(4242).U32(3).U32(4).Get()));
    ASSERT_TRUE(Dispatch(5, 31, nettest::PetLook(4242, "Rex", "Bob")));
    RunQueued();
    EXPECT_EQ(pkNpc->GetNPCState(), 3);
    EXPECT_EQ(pkNpc->GetNPCSubState(), 4);
    std::int32_t iGuard = 0;
    ASSERT_TRUE(CAppQuestSystem::GetInstance()->GetGuardInfo(5001, iGuard));
    EXPECT_EQ(iGuard, 7);
    EXPECT_FALSE(CAppQuestSystem::GetInstance()->GetGuardInfo(0xFFFFFFFF, iGuard));
    EXPECT_EQ(pkPlayer->GetName(), "Rex");

    // The value word is stored at once, for the object there.
    ASSERT_TRUE(Dispatch(5, 190, PayloadBuilder().U32(6001).U32(12).Get()));
    ASSERT_TRUE(Dispatch(5, 190, PayloadBuilder().U32(4242).U32(13).Get()));
    EXPECT_EQ(pkPlayer->GetValueWord(), 12u);
    EXPECT_EQ(Queued(), 0u);
}

// A pet's look message refreshes the pet window's name and kind texts when the pet is the player's own summoned
// pet: the name the player gave it, else its table name; another pet's look leaves them alone.
TEST_F(PositionObjectsTest, TheOwnPetsLookRefreshesThePetWindowsTexts)
{
    CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstance();
    CAppPetSystem* pkPets = CAppPetSystem::GetInstance();
    ASSERT_TRUE(Dispatch(5, 10, CreateRecord(3, 8001, 0.0f, 0.0f, 0)));
    ASSERT_TRUE(Dispatch(5, 10, CreateRecord(3, 8002, 50.0f, 0.0f, 0)));
    RunQueued();
    ASSERT_NE(Object(8001), nullptr);
    ASSERT_NE(Object(8002), nullptr);
    const char* pcTableName = CAppDataTableManager::GetInstance()->GetCharacterName(3, 3);
    ASSERT_NE(pcTableName, nullptr);
    const std::string kTableName = pcTableName;
    ASSERT_FALSE(kTableName.empty());
    const auto Text = [&](const char* pcItem)
    { return std::string(static_cast<CAppStringData*>(pkRegistry->Find(pcItem))->GetText()); };

    struct Case
    {
        const char* m_pcGivenName;
        std::uint32_t m_uiLookID;
        std::string m_kName; // expected afterwards
        std::string m_kClass;
    };
    const Case akCases[] = {
        {"", 8001, kTableName, kTableName},
        {"Rexy", 8001, "Rexy", kTableName},
        {"Other", 8002, "Rexy", kTableName}, // not the summoned pet
    };
    for (const Case& kCase : akCases)
    {
        pkPets->SetPet(8001, 3, kCase.m_pcGivenName);
        ASSERT_TRUE(Dispatch(5, 31, nettest::PetLook(kCase.m_uiLookID, "Rex", "Bob")));
        RunQueued();
        EXPECT_EQ(Text(CAppPetSystem::NAME_ITEM), kCase.m_kName) << kCase.m_pcGivenName;
        EXPECT_EQ(Text(CAppPetSystem::CLASS_ITEM), kCase.m_kClass) << kCase.m_pcGivenName;
    }
}

// A player's look message gives it the class line's first class and the body of that class and sex (value A the
// weapon set, the byte at 7 the sex); the same class and sex again keeps the body it shows. A class or sex the
// tables do not have changes nothing.
TEST_F(PositionObjectsTest, APlayersLookGivesItItsClassAndBody)
{
    // Bodies exist for the male player records 0-4 (record = sex x 5 + class line): the female player created
    // first has none.
    struct BodyServices : public CAppObjectResourceServicesAbsent
    {
        NiRefPtr<NiNode> CloneActorModel(std::int32_t iType, std::uint16_t usRecord) override
        {
            return iType == 0 && usRecord < 5 ? NiRefPtr<NiNode>(new NiNode(0)) : NiRefPtr<NiNode>();
        }
    } kBodies;
    CAppObjectResourceServices::Set(&kBodies);
    ASSERT_TRUE(Dispatch(5, 10, CreateRecord(0, 6001, 0.0f, 0.0f, 0)));
    RunQueued();
    auto* pkPlayer = NiCastTo<CAppUserActor>(Object(6001));
    ASSERT_NE(pkPlayer, nullptr);
    ASSERT_EQ(pkPlayer->GetTableRecord(), 3);
    ASSERT_EQ(pkPlayer->GetSex(), 1);
    const auto Look = [](std::uint8_t ucClass, std::uint8_t ucSex)
    {
        Bytes kLook = nettest::PlayerLook(6001, "Bob", 5, "", 0);
        kLook[6] = static_cast<Bytes::value_type>(ucClass);
        kLook[7] = static_cast<Bytes::value_type>(ucSex);
        return kLook;
    };
    struct Case
    {
        std::uint8_t m_ucClass;
        std::uint8_t m_ucSex;
        std::uint16_t m_usRecord; // expected afterwards
        std::int32_t m_iSex;
        bool m_bNewBody;
    };
    const Case akCases[] = {
        {3, 0, 3, 0, true},   // the same class, another sex
        {3, 0, 3, 0, false},  // what it is already
        {9, 0, 3, 0, false},  // MAGE: a class of the same line, same body
        {8, 0, 2, 0, true},   // HUNTER: the explorer line
        {1, 0, 1, 0, true},   // PIRATE
        {21, 0, 1, 0, false}, // no such class
        {0, 2, 1, 0, false},  // no such sex
    };
    for (const Case& kCase : akCases)
    {
        const NiNode* pkBody = pkPlayer->GetModelRoot();
        ASSERT_TRUE(Dispatch(5, 20, Look(kCase.m_ucClass, kCase.m_ucSex)));
        RunQueued();
        const int iClass = kCase.m_ucClass;
        EXPECT_EQ(pkPlayer->GetTableRecord(), kCase.m_usRecord) << iClass;
        EXPECT_EQ(pkPlayer->GetClassInfo().GetClassCode(), kCase.m_usRecord) << iClass;
        EXPECT_EQ(pkPlayer->GetSex(), kCase.m_iSex) << iClass;
        EXPECT_NE(pkPlayer->GetModelRoot(), nullptr) << iClass;
        EXPECT_EQ(pkPlayer->GetModelRoot() != pkBody, kCase.m_bNewBody) << iClass;
        // Value A is the weapon set the body shows.
        EXPECT_EQ(pkPlayer->GetWeaponSet(), 1) << iClass;
        EXPECT_EQ(pkPlayer->GetAppearanceA(), 0x04030201u) << iClass;
    }
    CAppActorManager::GetInstance()->RemoveAllActors();
    CAppObjectResourceServices::Set(nullptr);
    CAppObjectNpcServices::Set(nullptr);
}

// The ship and ground-item looks as their commands carry them: the hull's -1 becomes 0, a zero flag word makes
// the guild grade 5, the item look names kind, index and money.
TEST_F(PositionObjectsTest, ShipAndItemLooksCarryTheirFieldsInTheirCommands)
{
    struct Case
    {
        std::uint16_t m_usHull;
        std::uint32_t m_uiFlag;
        std::int16_t m_sHull;
        std::int32_t m_iGrade;
    } akCases[] = {{0xFFFF, 1, 0, 2}, {7, 0, 7, 5}};
    for (const Case& kCase : akCases)
    {
        ASSERT_TRUE(Dispatch(5, 19, nettest::ShipLook(6001, kCase.m_usHull, 2, "Gulls", kCase.m_uiFlag)));
        ASSERT_EQ(Queued(), 1u);
        CAppGlobalLockGuard kLock;
        auto* pkCommand = static_cast<CmdRecvShipVisualInfo*>(CAppObjectCommandQueue::GetInstance()->PeekLow());
        const CmdRecvShipVisualInfo::Info& kInfo = pkCommand->GetInfo();
        EXPECT_EQ(kInfo.m_uiObjectID, 6001u);
        EXPECT_EQ(kInfo.m_sValueA, kCase.m_sHull);
        EXPECT_EQ(kInfo.m_sValueB, 3);
        EXPECT_EQ(kInfo.m_iMaxHP, 900);
        EXPECT_EQ(kInfo.m_iMP, 40);
        EXPECT_EQ(kInfo.m_iHP, 700);
        EXPECT_EQ(kInfo.m_iValueC, 2);
        EXPECT_EQ(kInfo.m_iGrade, kCase.m_iGrade);
        EXPECT_EQ(kInfo.m_kGuildName, "Gulls");
        EXPECT_EQ(kInfo.m_iValueD, 9);
        EXPECT_EQ(kInfo.m_iValueE, 8);
        EXPECT_EQ(kInfo.m_iGuildValue, 77);
        while (CAppObjectCommandQueue::GetInstance()->RunOneLow())
        {
        }
    }
    ASSERT_TRUE(Dispatch(5, 21, PayloadBuilder().U32(9001).U8(4).U16(2).U16(1).U16(0).U32(500).Get()));
    CAppGlobalLockGuard kLock;
    auto* pkItem = static_cast<CmdRecvDropItemVisualInfo*>(CAppObjectCommandQueue::GetInstance()->PeekLow());
    ASSERT_NE(pkItem, nullptr);
    EXPECT_EQ(pkItem->GetItemKind(), 4);
    EXPECT_EQ(pkItem->GetItemIndex(), 2);
    EXPECT_EQ(pkItem->GetObjectID(), 9001U);
    EXPECT_EQ(pkItem->GetMoney(), 500);
}

// Every message of these kinds cut by a byte is refused and leaves nothing behind.
TEST_F(PositionObjectsTest, CutLookStepAndValueMessagesAreRefused)
{
    const auto Floats = [](std::uint32_t uiID, std::initializer_list<float> kValues)
    {
        PayloadBuilder kMessage;
        kMessage.U32(uiID);
        for (float fValue : kValues)
            kMessage.U32(std::bit_cast<std::uint32_t>(fValue));
        return kMessage;
    };
    const struct
    {
        int m_iSubtype;
        Bytes m_kWhole;
    } akCases[] = {
        {19, nettest::ShipLook(6001, 1, 2, "Gulls", 1)},
        {20, nettest::PlayerLook(6001, "Bob", 1, "Gulls", 1)},
        {21, PayloadBuilder().U32(9001).U8(4).U16(2).U16(1).U16(0).U32(0).Get()},
        {25, PayloadBuilder().U32(5001).U32(3).U32(4).Get()},
        {27, PayloadBuilder().U32(5001).U32(7).Get()},
        {31, nettest::PetLook(6001, "Rex", "Bob")},
        {79, Floats(6001, {0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f}).U32(0).U8(1).U8(100).U8(0).Get()},
        {90, Floats(6001, {1.0f, 2.0f, 0.0f}).Get()},
        {173, MarkerRecord(1, 11)},
        {174, MarkerRecord(1, 12)},
        {175, MarkerRecord(1, 13)},
        {181, PayloadBuilder().U32(0).Get()},
        {190, PayloadBuilder().U32(6001).U32(12).Get()},
    };
    for (const auto& kCase : akCases)
    {
        const Bytes kCut(kCase.m_kWhole.begin(), kCase.m_kWhole.end() - 1);
        EXPECT_FALSE(Dispatch(5, kCase.m_iSubtype, kCut)) << kCase.m_iSubtype;
    }
    // A step or place that is no finite number is refused too.
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(Dispatch(5, 79, Floats(6001, {0.0f, 0.0f, 0.0f, fNaN, 0.0f, 0.0f}).U32(0).U8(1).U8(100).U8(0).Get()));
    EXPECT_FALSE(Dispatch(5, 90, Floats(6001, {fNaN, 2.0f, 0.0f}).Get()));
    EXPECT_EQ(Queued(), 0u);
    EXPECT_EQ(CAppMapMarkerStore::GetInstancePointer(), nullptr);
}

// Another player's keyboard step walks it at once from the sent position along the direction, at the speed
// byte's share of the land speed, two seconds ahead; the own character's steps are its own. A pooled actor's
// place becomes its stop point.
TEST_F(PositionObjectsTest, KeyboardStepsAndPooledPlacesMoveOtherActorsAtOnce)
{
    // A character that records the walks it is given.
    class WalkingActor : public CAppCallbackActor
    {
    public:
        using CAppCallbackActor::CAppCallbackActor;
        bool MoveFromTo(const NiVector3& kStart, const NiVector3& kDestination, float fSpeed, uint8_t ucExtra,
                        uint8_t) override
        {
            m_kFrom = kStart;
            m_kTo = kDestination;
            m_fSpeed = fSpeed;
            m_ucRunning = ucExtra;
            ++m_iWalks;
            return true;
        }
        NiVector3 m_kFrom{0.0f, 0.0f, 0.0f};
        NiVector3 m_kTo{0.0f, 0.0f, 0.0f};
        float m_fSpeed = 0.0f;
        uint8_t m_ucRunning = 0;
        int m_iWalks = 0;
    };
    const auto Step = [](std::uint32_t uiID, float fX, float fY, std::uint8_t ucPercent)
    {
        PayloadBuilder kStep;
        kStep.U32(uiID).U32(std::bit_cast<std::uint32_t>(fX)).U32(std::bit_cast<std::uint32_t>(fY)).U32(0);
        kStep.U32(std::bit_cast<std::uint32_t>(0.0f)).U32(std::bit_cast<std::uint32_t>(2.0f)).U32(0);
        return kStep.U32(0).U8(1).U8(ucPercent).U8(0).Get();
    };
    WalkingActor kPlayer(6001, 0);
    CAppObjectRegistry::GetInstance()->Register(6001, &kPlayer);
    CAppActorPool::GetInstance();
    // 50 percent of 400 units a second, two seconds ahead along +y, running.
    ASSERT_TRUE(Dispatch(5, 79, Step(6001, 10.0f, 20.0f, 50)));
    EXPECT_EQ(Queued(), 0u);
    ASSERT_EQ(kPlayer.m_iWalks, 1);
    EXPECT_EQ(kPlayer.m_kFrom, NiVector3(10.0f, 20.0f, 0.0f));
    EXPECT_EQ(kPlayer.m_kTo, NiVector3(10.0f, 420.0f, 0.0f));
    EXPECT_FLOAT_EQ(kPlayer.m_fSpeed, 200.0f);
    EXPECT_EQ(kPlayer.m_ucRunning, 1);
    SetAvatarObjectID(6001);
    ASSERT_TRUE(Dispatch(5, 79, Step(6001, 10.0f, 20.0f, 100)));
    EXPECT_EQ(kPlayer.m_iWalks, 1);
    SetAvatarObjectID(1001);
    EXPECT_TRUE(Dispatch(5, 79, Step(4242, 0.0f, 0.0f, 100)));

    ASSERT_TRUE(Dispatch(5, 90,
                         PayloadBuilder()
                             .U32(6001)
                             .U32(std::bit_cast<std::uint32_t>(-70.0f))
                             .U32(std::bit_cast<std::uint32_t>(35.0f))
                             .U32(0)
                             .Get()));
    EXPECT_EQ(kPlayer.GetStopPoint(), NiVector3(-70.0f, 35.0f, 0.0f));
    EXPECT_TRUE(Dispatch(5, 90, PayloadBuilder().U32(4242).U32(0).U32(0).U32(0).Get()));
    CAppObjectRegistry::GetInstance()->Unregister(6001);
}

// The tutorial position clears the area name's shown mark; the avatar's readiness is kept.
TEST_F(PositionObjectsTest, TutorialPositionAndAvatarReadiness)
{
    CAppAreaNameMessage* pkAreaName = CAppAreaNameMessage::GetInstance();
    pkAreaName->SetReady();
    ASSERT_TRUE(pkAreaName->IsShown());
    EXPECT_TRUE(Dispatch(5, 115, {}));
    EXPECT_TRUE(CAppTutorialSystem::GetInstance()->IsPositionReached());
    EXPECT_FALSE(pkAreaName->IsShown());
    EXPECT_FALSE(CAppMainActorHud::IsAvatarReady());
    EXPECT_TRUE(Dispatch(5, 171, {}));
    EXPECT_TRUE(CAppMainActorHud::IsAvatarReady());
}

// The three marker lists of a map arrive once per map: 173 the NPC list, 174 the second, 175 the third list, each
// kept under the current map's resource name. A later record for the same map and list keeps the first visit's;
// another map gets its own; without a current map nothing is kept.
TEST_F(PositionObjectsTest, TheMapsMarkerListsAreKeptOncePerMapAndList)
{
    struct NpcMarkServices : public CAppObjectNpcServicesAbsent
    {
        void RefreshNpcMarks() override { ++m_iNpcRefreshes; }
        int m_iNpcRefreshes = 0;
    } kObjects;
    CAppObjectNpcServices::Set(&kObjects);
    RunMarkerLists(kObjects.m_iNpcRefreshes);
    CAppObjectResourceServices::Set(nullptr);
    CAppObjectNpcServices::Set(nullptr);
}

void PositionObjectsTest::RunMarkerLists(const int& iNpcRefreshes)
{
    CAppMapInfoTable* pkMaps = CAppMapInfoTable::GetInstance();
    pkMaps->AddRecord(new CAppMapInfo(302, 0, "tn1"));
    pkMaps->AddRecord(new CAppMapInfo(303, 0, "tn2"));
    EXPECT_TRUE(Dispatch(5, 173, MarkerRecord(1, 5))); // no current map: taken, nothing kept
    ASSERT_NE(CAppMapMarkerStore::GetInstancePointer(), nullptr);
    EXPECT_EQ(CAppMapMarkerStore::GetInstancePointer()->GetNpcList("map_tn1"), nullptr);

    pkMaps->SetCurrentMapID(302);
    const struct
    {
        int m_iSubtype;
        std::int32_t m_iList;
    } akLists[] = {
        {173, CAppMapMarkerStore::LIST_NPC}, {174, CAppMapMarkerStore::LIST_2}, {175, CAppMapMarkerStore::LIST_3}};
    for (const auto& kList : akLists)
    {
        const Bytes kFirst = MarkerRecord(2, static_cast<std::int32_t>(kList.m_iSubtype));
        EXPECT_TRUE(Dispatch(5, kList.m_iSubtype, kFirst));
        EXPECT_TRUE(Dispatch(5, kList.m_iSubtype, MarkerRecord(3, 900)));
        const std::uint8_t* pucKept = CAppMapMarkerStore::GetInstance()->Get(kList.m_iList, "map_tn1");
        ASSERT_NE(pucKept, nullptr) << kList.m_iSubtype;
        EXPECT_TRUE(std::equal(kFirst.begin(), kFirst.end(), pucKept)) << kList.m_iSubtype;
        CAppMapMarkerEntry kEntry{};
        ASSERT_TRUE(CAppMapMarkerStore::GetEntry(pucKept, 1, kEntry));
        EXPECT_EQ(kEntry.m_iX, kList.m_iSubtype + 10);
        EXPECT_FALSE(CAppMapMarkerStore::GetEntry(pucKept, 2, kEntry));
        EXPECT_EQ(CAppMapMarkerStore::GetInstance()->Get(kList.m_iList, "map_tn2"), nullptr);
    }
    // Only the NPC list refreshes the quest marks, once per kept record.
    EXPECT_EQ(iNpcRefreshes, 1);

    pkMaps->SetCurrentMapID(303);
    EXPECT_TRUE(Dispatch(5, 173, MarkerRecord(1, 40)));
    CAppMapMarkerEntry kNpc{};
    ASSERT_TRUE(CAppMapMarkerStore::FindNpc(CAppMapMarkerStore::GetInstance()->GetNpcList("map_tn2"), "N0", kNpc));
    EXPECT_EQ(kNpc.m_iX, 40);
    EXPECT_EQ(iNpcRefreshes, 2);
}

// A save point on the current map: maps whose code begins with "as1" take the first point, others the second;
// a failed answer changes nothing.
TEST_F(PositionObjectsTest, ASavedPointGoesToTheCharactersFirstOrSecondSavePointByTheMap)
{
    SavePointMessages kMessages;
    CAppChatGameServices::Set(&kMessages);
    CAppMapInfoTable* pkMaps = CAppMapInfoTable::GetInstance();
    pkMaps->AddRecord(new CAppMapInfo(301, 0, "as1"));
    pkMaps->AddRecord(new CAppMapInfo(302, 0, "tn1"));
    CAppCharacterStatusWindow* pkStatus = CAppCharacterStatusWindow::GetInstance();
    const struct
    {
        std::int32_t m_iMap;
        std::uint32_t m_uiResult;
        const char* m_pcFirst;
        const char* m_pcSecond;
        const char* m_pcShown;
    } akCases[] = {
        {302, 3, "", "", ""},
        {302, 0, "", "tn1", "SAVEPOINT_MSG2"},
        {301, 0, "as1", "tn1", "SAVEPOINT_MSG5"},
    };
    for (const auto& kCase : akCases)
    {
        kMessages.m_kShown.clear();
        pkMaps->SetCurrentMapID(kCase.m_iMap);
        EXPECT_TRUE(Dispatch(5, 181, PayloadBuilder().U32(kCase.m_uiResult).Get()));
        EXPECT_STREQ(pkStatus->GetSavePointMapKey(0), kCase.m_pcFirst) << kCase.m_iMap;
        EXPECT_STREQ(pkStatus->GetSavePointMapKey(1), kCase.m_pcSecond) << kCase.m_iMap;
        EXPECT_EQ(kMessages.m_kShown, kCase.m_pcShown) << kCase.m_iMap;
    }
    CAppChatGameServices::Set(nullptr);
}

} // namespace positiontest
