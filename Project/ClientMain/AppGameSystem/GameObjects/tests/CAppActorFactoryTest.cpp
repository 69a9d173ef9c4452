/*
 * Builds actors and ships through the land and sea factories and checks what each creation leaves
 * behind: the returned object, its entry in the registry and in the managers, and any error box or
 * log line. The fixture supplies the data tables and the services, whose flags the tests switch to
 * make a resource or a model missing. Two derived fixtures change the table files through
 * PrepareTables to leave hull records out. A threaded test sends creations through the loader
 * queue while the main thread updates, with the global lock keeping the two apart.
 */
#include "FactoryFixture.h"

#include <atomic>
#include <fstream>
#include <sstream>
#include <thread>

#include "AppLog.h"
#include "AppTextUtil.h"
#include "CAppAvatarShip.h"
#include "CAppCommandBase.h"
#include "CAppGlobalLock.h"
#include "CAppMonsterActor.h"
#include "CAppNPCActor.h"
#include "CAppObjectCommandQueue.h"
#include "CAppObjectRegistry.h"
#include "CAppOceanMonster.h"
#include "CAppPetActor.h"
#include "CAppUserShip.h"

namespace
{
// The debug log opens in the folder current at its first line: open it here before any test moves the folder, so
// tests find it beside the test program whichever test logged first.
class DebugLogInTestFolder : public ::testing::Environment
{
public:
    void SetUp() override { WriteLog("AppGameObjects tests"); }
};
// Registered during static initialisation, so it is in place before the tests run. The test
// framework owns the environment and deletes it; nothing here may do so.
const ::testing::Environment* const g_pkDebugLogEnvironment =
    ::testing::AddGlobalTestEnvironment(new DebugLogInTestFolder);

using FactoryTest = FactoryFixture;

enum class World
{
    Land,
    Sea
};

// One creation and its expected outcome. The box text and the class are independent: a null class
// with a null text means the factory refuses without telling the user.
struct CreateCase
{
    const char* m_pcName;
    World m_eWorld;
    int32_t m_iType;
    uint16_t m_usRecord;
    int32_t m_iSex;
    bool m_bResource;
    const char* m_pcBox;           // expected "DATA ERROR" text (UTF-8), null for none
    const NiTypeRecord* m_pkClass; // class of the object built, null for none
};

TEST_F(FactoryTest, CreateInfoCases)
{
    // The first four rows are refused with a box. Player class 21, player sex 2 and the pet at sea
    // are refused silently, and the other rows build an object.
    const CreateCase akCases[] = {
        {"unknown type", World::Land, 10, 0, 0, true, "if(ot >= OBJ_TBL_CNT)//알수없는 타입", nullptr},
        {"negative type", World::Sea, -1, 0, 0, true, "if(ot >= OBJ_TBL_CNT)//알수없는 타입", nullptr},
        {"missing row", World::Land, 1, 7, 0, true, "_character_table - Table : 1, record : 7", nullptr},
        {"no resource data", World::Land, 1, 2, 0, false, "CAppActorResourceData - Table : 1, record : 2", nullptr},
        {"player class 13", World::Land, 0, 13, 1, true, nullptr, &CAppUserActor::ms_kTypeRecord},
        {"player class 21", World::Land, 0, 21, 0, true, nullptr, nullptr},
        {"player sex 2", World::Land, 0, 3, 2, true, nullptr, nullptr},
        {"monster", World::Land, 1, 2, 0, true, nullptr, &CAppMonsterActor::ms_kTypeRecord},
        {"pet", World::Land, 3, 1, 0, true, nullptr, &CAppPetActor::ms_kTypeRecord},
        {"merchant", World::Land, 2, 1, 0, true, nullptr, &CAppNPCActor::ms_kTypeRecord},
        {"pet at sea", World::Sea, 3, 1, 0, true, nullptr, nullptr},
        {"player ship", World::Sea, 0, 2, 0, true, nullptr, &CAppUserShip::ms_kTypeRecord},
        {"sea monster", World::Sea, 1, 2, 0, true, nullptr, &CAppOceanMonster::ms_kTypeRecord},
    };
    // Monster 2 appears at sea as a creature, not as a ship.
    const_cast<CAppCharacterRecord*>(CAppDataTableManager::GetInstance()->GetCharacterRecord(1, 2))->m_iShipShaped = 0;
    // Raised before each creation, so the rows use 101, 102 and so on, and no row can collide with
    // an object an earlier one left registered.
    uint32_t uiID = 100;
    for (const CreateCase& kCase : akCases)
    {
        SCOPED_TRACE(kCase.m_pcName);
        // The list is shared by all rows; without clearing it, the count of exactly one box would
        // include earlier rows.
        ms_kBoxes.clear();
        m_kServices.m_bResource = kCase.m_bResource;
        CAppObjectFactoryBase::CreateInfo kInfo = Info(++uiID, kCase.m_iType, kCase.m_usRecord);
        kInfo.m_iSex = kCase.m_iSex;
        CAppObjectBase* pkObject = kCase.m_eWorld == World::Land ? CAppActorFactory::Create(kInfo, true)
                                                                 : CAppUserShipFactory::CreateAvatarShip(kInfo);
        if (kCase.m_pcBox)
        {
            ASSERT_EQ(ms_kBoxes.size(), 1u);
            // The expected text is stored as UTF-8 but the box holds system text, so it is
            // converted before the comparison.
            EXPECT_EQ(ms_kBoxes[0].first, Utf8ToSystemText(kCase.m_pcBox));
            EXPECT_EQ(ms_kBoxes[0].second, "DATA ERROR");
        }
        else
        {
            EXPECT_TRUE(ms_kBoxes.empty());
        }
        if (!kCase.m_pkClass)
        {
            EXPECT_EQ(pkObject, nullptr);
            // A refused creation must not leave its id behind in the registry.
            EXPECT_EQ(Registry().GetObject(uiID), nullptr);
            continue;
        }
        ASSERT_NE(pkObject, nullptr);
        // Compares the exact type record, so an object of a derived class would fail here.
        EXPECT_EQ(pkObject->GetTypeRecord(), kCase.m_pkClass);
        EXPECT_EQ(Registry().GetObject(uiID), pkObject);
        EXPECT_EQ(pkObject->GetSecondID(), uiID + 1000);
        EXPECT_EQ(pkObject->GetHP(), 40);
        EXPECT_NE(pkObject->GetHeadInfo(), nullptr);
    }
    m_kServices.m_bResource = true;
}

// The info names record 13, but the finished player reports 0, its root class, as table record.
// Only appearance switch 11 was set, so switch 0 must stay off. The heading of 1.5707963 rad is 90
// degrees.
TEST_F(FactoryTest, PlayersTakeTheRootClassAndTurnByDegrees)
{
    CAppObjectFactoryBase::CreateInfo kInfo = Info(5, 0, 13);
    kInfo.m_iSex = 1;
    kInfo.m_iAppearance11 = 1;
    CAppUserActor* pkUser = NiCastTo<CAppUserActor>(CAppActorFactory::Create(kInfo, true));
    ASSERT_NE(pkUser, nullptr);
    EXPECT_EQ(pkUser->GetTableRecord(), 0);
    EXPECT_EQ(pkUser->GetClassInfo().GetRootClass(), 0);
    EXPECT_TRUE(pkUser->GetAppearanceSwitch(11));
    EXPECT_FALSE(pkUser->GetAppearanceSwitch(0));
    EXPECT_NEAR(pkUser->GetHeading(), 1.5707963f, 1e-5f);
    EXPECT_EQ(Manager().FindUser(5), pkUser);
}

// A monster starts in action state 9 and a player in 8, yet both report 9 as their last action
// value. The services count one death for each of the two creations.
TEST_F(FactoryTest, DeadCreaturesStartDeadWithoutDying)
{
    CAppCallbackActor* pkMonster =
        NiCastTo<CAppCallbackActor>(CAppActorFactory::Create(Info(1, 1, 2, OBJ_STATE_DEAD), true));
    ASSERT_NE(pkMonster, nullptr);
    EXPECT_EQ(pkMonster->GetActionState(), 9);
    EXPECT_EQ(pkMonster->GetLastActionValue(), 9);
    CAppCallbackActor* pkPlayer =
        NiCastTo<CAppCallbackActor>(CAppActorFactory::Create(Info(2, 0, 1, OBJ_STATE_DEAD), true));
    ASSERT_NE(pkPlayer, nullptr);
    EXPECT_EQ(pkPlayer->GetActionState(), 8);
    EXPECT_EQ(pkPlayer->GetLastActionValue(), 9);
    EXPECT_TRUE(CAppObjectBase::IsDead(pkPlayer));
    EXPECT_EQ(m_kServices.m_iDied, 2);
}

TEST_F(FactoryTest, ADuplicateAppearanceKeepsTheFirstObjectAndReleasesTheNewOne)
{
    CAppObjectBase* pkFirst = CAppActorFactory::Create(Info(3, 1, 2), true);
    ASSERT_NE(pkFirst, nullptr);
    EXPECT_EQ(CAppActorFactory::Create(Info(3, 1, 2), false), nullptr);
    EXPECT_EQ(Registry().GetObject(3), pkFirst);
    // The group is checked besides the registry, since the refused object must not replace the
    // first one in either of them.
    EXPECT_EQ(Manager().GetMonsterGroup()->Find(3), pkFirst);
    // The refused monster is not destroyed but kept by the pool, which is what the next creation
    // draws on.
    EXPECT_EQ(CAppActorPool::GetInstance()->GetKeptCount(), 1u);
    // The pooled monster is reused by the next creation of its record.
    CAppObjectBase* pkReused = CAppActorFactory::Create(Info(4, 1, 2), true);
    EXPECT_EQ(CAppActorPool::GetInstance()->GetKeptCount(), 0u);
    // A reused object must carry the id of the new creation and not the 3 it was first built with.
    EXPECT_EQ(pkReused->GetObjectID(), 4u);
}

// Hull tables of two records beside character tables of five: hull index 3 has no record of its own.
class ShortHullTest : public FactoryFixture
{
protected:
    // Writes a whole second set of tables with two records, then copies only the two hull files
    // over the normal ones. The character tables keep their rows, so character record 3 still
    // exists while hull 3 does not.
    void PrepareTables() override
    {
        CAppDataTableSkeleton::Options kOptions;
        kOptions.m_uiRecords = 2;
        ASSERT_TRUE(CAppDataTableSkeleton::Write(m_kFolder.Path("Short").c_str(), kOptions));
        for (const char* pcFile : {"ServerTable/s_ShipBodyItem.bin", "ClientTable/c_ShipBodyItemRes.bin"})
            std::filesystem::copy_file(m_kFolder.Path(std::string("Short/") + pcFile),
                                       m_kFolder.Path(std::string("Data/DataTable/") + pcFile),
                                       std::filesystem::copy_options::overwrite_existing);
    }
};

TEST_F(ShortHullTest, AHullIndexWithoutRecordFallsBackToItemZero)
{
    // Confirms the starting point: without a missing record the fallback would not be used and the
    // test would prove nothing.
    ASSERT_EQ(CAppDataTableManager::GetInstance()->GetItemRecord(10, 3), nullptr);
    CAppObjectBase* pkShip = CAppUserShipFactory::CreateAvatarShip(Info(9, 0, 3));
    ASSERT_NE(pkShip, nullptr);
    EXPECT_EQ(CAppShipObjectManager::GetInstance()->FindShip(9), pkShip);
    EXPECT_NEAR(static_cast<CAppShipBase*>(pkShip)->GetDestHeading(), 1.5707963f, 1e-5f);
}

// With the server hull table gone, item zero is missing as well, so the fallback has nothing to
// return.
class NoHullTest : public FactoryFixture
{
protected:
    void PrepareTables() override
    {
        std::filesystem::remove(m_kFolder.Path("Data/DataTable/ServerTable/s_ShipBodyItem.bin"));
    }
};

TEST_F(NoHullTest, NoHullRecordAtAllIsLoggedAndBuildsNothing)
{
    EXPECT_EQ(CAppUserShipFactory::CreateAvatarShip(Info(9, 0, 3)), nullptr);
    EXPECT_TRUE(ms_kBoxes.empty());
    // The text has to be in the file before it is read back through a separate stream.
    FlushLog();
    // The log was opened before the fixture changed the current folder, so it lies under the old
    // one.
    std::ifstream kLog(m_kOldFolder / "Logs/Log.txt");
    std::stringstream kText;
    kText << kLog.rdbuf();
    EXPECT_NE(kText.str().find("CAppUserShipFactory::CreateAvatarShip(const CAppObjectFactoryBase::CreateInfo& Info) "
                               ": if(!pkBodyItem)"),
              std::string::npos);
}

TEST_F(FactoryTest, MonsterShipsNeedTheirModel)
{
    CAppDataTableManager* pkTables = CAppDataTableManager::GetInstance();
    auto* pkRecord = const_cast<CAppCharacterRecord*>(pkTables->GetCharacterRecord(1, 2));
    ASSERT_NE(pkRecord, nullptr);
    // Changes the loaded record in place, so creations from here on see monster 2 as a ship.
    pkRecord->m_iShipShaped = 1;
    CAppObjectBase* pkShip = CAppUserShipFactory::CreateAvatarShip(Info(11, 1, 2));
    ASSERT_NE(pkShip, nullptr);
    EXPECT_TRUE(CAppObjectBase::IsShip(pkShip));
    // From here no ship model can be had. The monster ship reports this in a box that names table
    // and record, unlike the NPC ship further down.
    m_kServices.m_bShipModel = false;
    EXPECT_EQ(CAppUserShipFactory::CreateAvatarShip(Info(12, 1, 2)), nullptr);
    ASSERT_EQ(ms_kBoxes.size(), 1u);
    EXPECT_EQ(ms_kBoxes[0].first, "NiActorManagerPtr  - Table : 1, record : 2");
    // An NPC ship without a model is refused silently.
    ms_kBoxes.clear();
    EXPECT_EQ(CAppUserShipFactory::CreateAvatarShip(Info(13, 2, 1)), nullptr);
    EXPECT_TRUE(ms_kBoxes.empty());
}

// The number 8 is a gap between two valid types; 10 and -1 lie outside the range on either side.
// All three must give the fallback name.
TEST_F(FactoryTest, TypeNames)
{
    EXPECT_STREQ(GetObjectTableTypeName(0), "obj_tbl_player");
    EXPECT_STREQ(GetObjectTableTypeName(7), "obj_tbl_lootitem");
    EXPECT_STREQ(GetObjectTableTypeName(8), "no_object_type");
    EXPECT_STREQ(GetObjectTableTypeName(9), "obj_tbl_gwobject");
    EXPECT_STREQ(GetObjectTableTypeName(10), "no_object_type");
    EXPECT_STREQ(GetObjectTableTypeName(-1), "no_object_type");
}

// The create-object command's way: a command per creation posted to the low lane of the loader queue, run one per
// turn by the "LowBackground" turn on its own thread under the global lock, while the main thread runs frames of
// group updates under the same lock.
class CreateObjectCommand : public CAppCommandBase
{
    AppDeclareCommand(CreateObjectCommand, CAppCommandBase)

        public : CAppObjectFactoryBase::CreateInfo m_kInfo;
    std::int32_t Execute() override { return CAppActorFactory::Create(m_kInfo, true) ? 1 : 0; }
};

TEST_F(FactoryTest, CreationsOnTheLoaderLaneWhileTheMainThreadUpdatesTheGroups)
{
    constexpr uint32_t CREATIONS = 100;
    {
        // All commands are posted under one hold of the lock, the same lock the loader's turns run
        // under.
        CAppGlobalLockGuard kLock;
        for (uint32_t i = 0; i < CREATIONS; ++i)
        {
            CreateObjectCommand* pkCommand = new CreateObjectCommand;
            // Odd numbers make monsters and even ones NPCs, cycling through records 0 to 4. For i
            // = 7 this is id 1007, type 1, record 2.
            pkCommand->m_kInfo = Info(1000 + i, i % 2 ? 1 : 2, static_cast<uint16_t>(i % 5));
            CAppObjectCommandQueue::GetInstance()->PostLow(pkCommand);
        }
    }
    std::atomic<bool> bStop{false};
    std::thread kLoader(
        [&]
        {
            // Declared outside the loop because each turn receives it by name and it has to last
            // from one turn to the next.
            int32_t iBurst = 0;
            while (!bStop)
                LowBackgroundTurn(iBurst, bStop);
        });
    uint32_t uiFrames = 0;
    for (bool bDone = false; !bDone; ++uiFrames)
    {
        {
            // Held only for the frame's work and released at the end of the inner block, before
            // the yield; otherwise the loader could not run its commands.
            CAppGlobalLockGuard kLock;
            Registry().ClearFrameSet();
            CAppActorPool::GetInstance()->Update(static_cast<float>(uiFrames), 0.016f);
            // The full count is the only way out of the loop, so every command has to register an
            // object. That is why the ids 1000 to 1099 are all different.
            bDone = Registry().GetCount() == CREATIONS;
        }
        // Between frames the loader gets its turn, as the main loop's message handling gives it.
        std::this_thread::yield();
    }
    // The flag is set before the wake-up, so that a loader thread woken from a wait finds it and
    // leaves its loop. After the join the checks below can read the groups without the lock.
    bStop = true;
    WakeLoaderThreads();
    kLoader.join();
    EXPECT_GT(uiFrames, 0u);
    EXPECT_EQ(Manager().GetMonsterGroup()->GetCount() + Manager().GetNpcGroup()->GetCount(), CREATIONS);
    EXPECT_EQ(CAppObjectCommandQueue::GetInstance()->GetLowCount(), 0u);
    // Comes after the join, when the loader thread can no longer touch the queue.
    CAppObjectCommandQueue::DestroyInstance();
}
} // namespace

namespace
{
// The tool's test ship is a player ship of the avatar ship class (the sea control steers only that class), held by
// the ship manager and registered like the sea factory's ships; other table types build none.
TEST_F(FactoryTest, TheToolsTestShipIsAnAvatarShipTheShipManagerHolds)
{
    CAppAvatarShip* pkShip = CAppUserShipFactory::CreateToolShip(Info(30, 0, 2));
    ASSERT_NE(pkShip, nullptr);
    EXPECT_TRUE(NiIsKindOf(CAppAvatarShip::ms_kTypeRecord, pkShip));
    EXPECT_EQ(CAppShipObjectManager::GetInstance()->FindUserShip(30), pkShip);
    EXPECT_EQ(CAppObjectRegistry::GetInstance()->GetObject(30), pkShip);
    EXPECT_EQ(CAppUserShipFactory::CreateToolShip(Info(30, 0, 2)), nullptr); // the id is held
    // The refused second ship must not push out or remove the one already held under this id.
    EXPECT_EQ(CAppShipObjectManager::GetInstance()->FindUserShip(30), pkShip);
    EXPECT_EQ(CAppUserShipFactory::CreateToolShip(Info(31, 1, 2)), nullptr);
    EXPECT_EQ(CAppShipObjectManager::GetInstance()->FindShip(31), nullptr);
}
} // namespace
