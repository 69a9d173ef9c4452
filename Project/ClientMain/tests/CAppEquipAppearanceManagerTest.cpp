// The equipment appearance records and the background equip commands: looks kept per object except in the
// character screens, slots recorded and emptied, the 18 commands of a re-application, the kinds equipping takes,
// and the removal command that owns its object.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "AppGameAccessors.h"
#include "CAppClientItemNetWorldLinks.h"
#include "CAppClientObjectEquipmentLinks.h"
#include "CAppClientShellCommandLinks.h"
#include "CAppCommandManager.h"
#include "CAppCommandQueue.h"
#include "CAppEquipAppearanceManager.h"
#include "CAppLoginStage.h"
#include "CAppObjectCommandQueue.h"
#include "CAppObjectRegistry.h"
#include "CAppShipData.h"
#include "CAppShipModelCache.h"
#include "CAppStageManager.h"
#include "CAppUserActor.h"
#include "CAppUserShip.h"
#include "CmdBackGround.h"
#include "CmdEquipment.h"
#include "EquipCommandTarget.h"
#include "NiNode.h"
#include "RegisterAllCommands.h"

namespace
{
// A world object that counts its deletions.
int s_iDeleted = 0;
class CountedObject : public CAppObjectBase
{
public:
    CountedObject() : CAppObjectBase(900, obj_tbl_monster) {}
    ~CountedObject() override { ++s_iDeleted; }
};
} // namespace

class CAppEquipAppearanceManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_upActor = std::make_unique<CAppUserActor>(7);
        m_upActor->SetName("Ann");
        m_upActor->SetSex(1);
        m_upActor->GetClassInfo().m_auiWords[3] = 3; // the root class
        m_upAvatar = std::make_unique<CAppUserActor>(8);
        CAppObjectRegistry::GetInstance()->Register(7, m_upActor.get());
        CAppObjectRegistry::GetInstance()->Register(8, m_upAvatar.get());
        SetAvatarObjectID(8);
        m_pkManager = CAppEquipAppearanceManager::GetInstance();
    }
    void TearDown() override
    {
        CAppEquipAppearanceManager::DestroyInstance();
        CAppObjectCommandQueue::DestroyInstance();
        CAppStageManager::DestroyInstance();
        CAppObjectRegistry::DestroyInstance();
        SetAvatarObjectID(0);
    }

    std::unique_ptr<CAppUserActor> m_upActor;
    std::unique_ptr<CAppUserActor> m_upAvatar;
    CAppEquipAppearanceManager* m_pkManager = nullptr;
};

TEST_F(CAppEquipAppearanceManagerTest, LooksAreKeptOutsideTheCharacterScreens)
{
    m_pkManager->SetLook(99, 5); // no such object
    EXPECT_EQ(m_pkManager->GetRecordCount(), 0u);
    m_pkManager->SetLook(7, 5);
    ASSERT_NE(m_pkManager->GetRecord(7), nullptr);
    EXPECT_EQ(m_pkManager->GetRecord(7)->m_kName, "Ann");
    EXPECT_TRUE(m_pkManager->HasLook(7, 5));
    EXPECT_FALSE(m_pkManager->HasLook(7, 6));

    // In the login stage's states 6 and 7 the look stays; in its other states it changes.
    CAppStageManager* pkStages = CAppStageManager::GetInstance();
    CAppLoginStage* pkStage = new CAppLoginStage("");
    for (std::int32_t iID : {3, 6, 7})
    {
        CAppStageStateBase* pkState = new CAppStageStateBase;
        pkState->SetStateID(iID);
        ASSERT_TRUE(pkStage->AddState(pkState));
    }
    ASSERT_TRUE(pkStages->SetStage(pkStage));
    const struct
    {
        std::int32_t m_iState;
        std::int16_t m_sLook;
        std::int16_t m_sKept;
    } akCases[] = {{6, 9, 5}, {7, 9, 5}, {3, 9, 9}};
    for (const auto& kCase : akCases)
    {
        ASSERT_TRUE(pkStages->ChangeState(kCase.m_iState));
        m_upActor->SetName("Bea");
        m_pkManager->SetLook(7, kCase.m_sLook);
        EXPECT_TRUE(m_pkManager->HasLook(7, kCase.m_sKept)) << kCase.m_iState;
    }
    EXPECT_EQ(m_pkManager->GetRecord(7)->m_kName, "Bea");
}

TEST_F(CAppEquipAppearanceManagerTest, SlotsAreRecordedEmptiedAndReappliedAsEighteenCommands)
{
    m_pkManager->RemoveEquip(7, 4); // a record made with the slot empty
    m_pkManager->SetLook(7, 2);     // which keeps the name the object has now
    const CAppEquipAppearanceManager::Record* pkRecord = m_pkManager->GetRecord(7);
    ASSERT_NE(pkRecord, nullptr);
    EXPECT_EQ(pkRecord->m_akSlots[4].m_iItemKind, 48);
    EXPECT_EQ(pkRecord->m_akSlots[4].m_sItemCode, -1);
    m_pkManager->RecordEquip(7, 2, 1234, 3, 5);
    m_pkManager->RecordEquipExtra(7, 3, 6);
    m_pkManager->RecordEquip(7, 2, 1, CAppEquipAppearanceManager::NO_SLOT, 0); // slot 18: none
    EXPECT_EQ(pkRecord->m_akSlots[3].m_sItemCode, 1234);
    EXPECT_EQ(pkRecord->m_akSlots[3].m_sExtra, 6);

    m_upActor->SetName("Changed");
    m_pkManager->ReapplyAll(7);
    EXPECT_EQ(m_upActor->GetName(), "Ann");
    CAppObjectCommandQueue* pkQueue = CAppObjectCommandQueue::GetInstance();
    ASSERT_EQ(pkQueue->GetLowCount(), 18u);
    // Running them: the empty slots (kind 48) do nothing and nothing is recorded behind the record's back.
    while (pkQueue->RunOneLow())
    {
    }
    EXPECT_EQ(pkQueue->GetLowCount(), 0u);
    EXPECT_EQ(pkRecord->m_akSlots[3].m_sItemCode, 1234);
    EXPECT_EQ(pkRecord->m_akSlots[0].m_iItemKind, 48);

    // Equipping takes the equipment kinds 0-9 and the fishing rod only; this build loads no item model.
    for (std::int32_t iKind : {10, 21, 35, 37, 48, -1})
        EXPECT_FALSE(m_pkManager->EquipItem(7, iKind, 1, 0, 0, 5, 0)) << iKind;
    EXPECT_EQ(pkRecord->m_akSlots[5].m_iItemKind, 48);

    // The avatar's record outlives the others.
    m_pkManager->RecordEquip(8, 1, 2, 0, 0);
    m_pkManager->RemoveAllExceptAvatar();
    EXPECT_EQ(m_pkManager->GetRecord(7), nullptr);
    EXPECT_NE(m_pkManager->GetRecord(8), nullptr);
    m_pkManager->RemoveAll();
    EXPECT_EQ(m_pkManager->GetRecordCount(), 0u);
}

TEST_F(CAppEquipAppearanceManagerTest, BackgroundCommandsAreRegisteredAndTheRemovalOwnsItsObject)
{
    CAppCommandManager::Create();
    RegisterAllCommands();
    CAppCommandManager* pkCommands = CAppCommandManager::GetInstance();
    for (const char* pcName : {"CID_BACKGROUNDEQUIPITEM", "CID_BACKGROUNDREMOVEACTOR"})
    {
        std::unique_ptr<CAppCommandBase> upCommand(pkCommands->CreateCommand(pcName));
        ASSERT_NE(upCommand, nullptr) << pcName;
        EXPECT_STRNE(upCommand->GetTypeRecord()->GetName(), "CmdNotBuilt") << pcName;
    }
    CAppCommandManager::DestroyInstance();

    // A code of -1 in the low 16 bits is kept as 0.
    CmdBackGroundEquipItem kEquip;
    kEquip.SetFields(7, 2, 0x1FFFF, 0, 0, 1, 0);
    EXPECT_EQ(kEquip.GetItemCode(), 0);

    s_iDeleted = 0;
    {
        CmdBackGroundRemoveActor kUnrun;
        kUnrun.SetObject(new CountedObject);
    }
    EXPECT_EQ(s_iDeleted, 1);
    CmdBackGroundRemoveActor kRun;
    kRun.SetObject(new CountedObject);
    kRun.Execute();
    EXPECT_TRUE(kRun.IsExecuted());
    EXPECT_EQ(s_iDeleted, 2);
}

TEST_F(CAppEquipAppearanceManagerTest, WeaponSetsGoToPlayerCharactersOnly)
{
    // Before its model the player keeps the set's main-hand slot pending (set 1: slot 6).
    EXPECT_TRUE(m_pkManager->SetWeaponSet(7, 1));
    EXPECT_EQ(m_upActor->GetPendingWeaponSet(), 6);
    CountedObject* pkOther = new CountedObject;
    CAppObjectRegistry::GetInstance()->Register(900, pkOther);
    EXPECT_FALSE(m_pkManager->SetWeaponSet(900, 0));
    EXPECT_FALSE(m_pkManager->SetWeaponSet(12345, 0));
    CAppObjectRegistry::GetInstance()->Unregister(900);
    delete pkOther;
}

TEST_F(CAppEquipAppearanceManagerTest, ShipPartsTakeTheirCodesAndFailedLoadsLeaveTheSlot)
{
    EXPECT_FALSE(m_pkManager->ChangePart(nullptr, 7, 3));
    CAppUserShip kShip(50);
    struct Case
    {
        std::int32_t m_iSlot;
        std::int32_t m_iCode;
        bool m_bChanged;
        std::uint16_t m_usShown;
    };
    const Case akCases[] = {
        {7, 33, true, 33},                     // weapon slots keep the code only
        {7, 33, false, 33},                    // the code the slot shows already
        {8, 0x10021, true, 0x21},              // compared and kept as 16 bits
        {9, 4, true, 4},                       //
        {11, 5, true, 5},                      // the anchor
        {0, 2, false, CAppUserShip::NO_PART},  // no hull model loads: unchanged
        {1, 2, false, CAppUserShip::NO_PART},  // nor an accessory
        {3, 2, false, CAppUserShip::NO_PART},  // nor a mast
        {13, 2, false, CAppUserShip::NO_PART}, // no such slot
        {-1, 2, false, CAppUserShip::NO_PART}, //
    };
    for (const Case& kCase : akCases)
    {
        EXPECT_EQ(m_pkManager->ChangePart(&kShip, kCase.m_iSlot, kCase.m_iCode), kCase.m_bChanged) << kCase.m_iSlot;
        EXPECT_EQ(kShip.GetPartCode(kCase.m_iSlot), kCase.m_usShown) << kCase.m_iSlot;
    }
    EXPECT_FALSE(m_pkManager->ChangeShipPart(50, 7, 1)); // not among the user ships

    // Ship data: only a data record of a slot; empty parts are skipped; the first failure stops.
    NiRefPtr<CAppShipData> spData = new CAppShipData;
    for (std::int32_t iSlot = 0; iSlot < CAppUserShip::PART_SLOTS; ++iSlot)
        spData->SetPartItem(iSlot, CAppUserShip::NO_PART);
    spData->SetPartItem(7, 40);
    spData->SetPartItem(9, 41);
    spData->SetSlotIndex(0xFF);
    EXPECT_FALSE(m_pkManager->ApplyShipData(&kShip, spData));
    EXPECT_EQ(kShip.GetPartCode(7), 33);
    spData->SetSlotIndex(1);
    EXPECT_FALSE(m_pkManager->ApplyShipData(nullptr, spData));
    EXPECT_TRUE(m_pkManager->ApplyShipData(&kShip, spData));
    EXPECT_EQ(kShip.GetPartCode(7), 40);
    EXPECT_EQ(kShip.GetPartCode(9), 41);
    spData->SetPartItem(2, 6); // a rear part whose model does not load
    spData->SetPartItem(8, 42);
    EXPECT_FALSE(m_pkManager->ApplyShipData(&kShip, spData));
    EXPECT_EQ(kShip.GetPartCode(8), 0x21); // slot 8 comes after the failure

    EXPECT_FALSE(m_pkManager->ResetShipPart(nullptr, 7));
    EXPECT_TRUE(m_pkManager->ResetShipPart(&kShip, 7));
    EXPECT_EQ(kShip.GetPartCode(7), CAppUserShip::NO_PART);
    CAppShipModelCache::DestroyInstance();
}

// The item family's unequip of a player (slot 255 in the equip change) reaches the record through CmdRemoveItem
// and the shell link: the own at once, another player's in the loader's turn. CmdEquipItem hands a loaded model
// over only for an equipment kind and a character with its model.
TEST_F(CAppEquipAppearanceManagerTest, PartsGoOnAndOffThroughTheCommandsAndTheShellLink)
{
    CAppClientShellCommandLinks kShell;
    ShellCommandTarget::Set(&kShell);
    CAppClientItemNetWorldLinks kLinks;
    m_pkManager->RecordEquip(7, 2, 1234, 3, 5);
    m_pkManager->RecordEquip(8, 2, 55, 0, 0);
    kLinks.RemoveEquipItem(7, 3, false);
    kLinks.RemoveEquipItem(8, 0, true);
    EXPECT_EQ(m_pkManager->GetRecord(8)->m_akSlots[0].m_iItemKind, CAppEquipAppearanceManager::EMPTY_KIND);
    EXPECT_EQ(m_pkManager->GetRecord(7)->m_akSlots[3].m_sItemCode, 1234) << "waits for the loader's turn";
    CAppObjectCommandQueue* pkQueue = CAppObjectCommandQueue::GetInstance();
    while (pkQueue->RunOneLow())
    {
    }
    EXPECT_EQ(m_pkManager->GetRecord(7)->m_akSlots[3].m_sItemCode, CAppEquipAppearanceManager::EMPTY_CODE);

    NiRefPtr<NiNode> spModel = new NiNode;
    const std::int16_t sValue = 4;
    for (std::int32_t iKind : {2, 21})
    {
        CmdEquipItem kEquip;
        kEquip.SetInfo(7, iKind, 9, spModel, 2, &sValue);
        kEquip.Execute();
        EXPECT_FALSE(kEquip.IsDone()) << "kind " << iKind << ": no model root on the character";
    }
    EXPECT_EQ(m_pkManager->GetRecord(7)->m_akSlots[2].m_iItemKind, CAppEquipAppearanceManager::EMPTY_KIND);
    bool bShown = false;
    EXPECT_FALSE(kShell.GetAvatarPartShown(0, bShown)) << "no avatar actor";
    ShellCommandTarget::Set(nullptr);
}

namespace
{
// The background equip commands' target, recording what each command gives it.
struct RecordedEquip
{
    std::uint32_t m_uiActorID;
    std::int32_t m_iKind, m_iCode, m_iModelA, m_iModelB, m_iSlot;
    std::int16_t m_sExtra;
};
class RecordingEquipTarget : public EquipCommandTarget
{
public:
    bool EquipItem(std::uint32_t uiActorID, std::int32_t iKind, std::int32_t iCode, std::int32_t iModelA,
                   std::int32_t iModelB, std::int32_t iSlot, std::int16_t sExtra) override
    {
        m_kEquips.push_back({uiActorID, iKind, iCode, iModelA, iModelB, iSlot, sExtra});
        return true;
    }
    bool ChangeShipPart(std::uint32_t, std::int32_t, std::int32_t) override { return false; }
    void SetLook(std::uint32_t, std::int16_t) override {}
    std::vector<RecordedEquip> m_kEquips;
};
} // namespace

// The players' stored equipment as the equipment links answer it from the manager: what is known of a player, its
// record put on again, one slot re-equipped with the character's class and sex, and the weapon set of a main-hand
// slot shown.
TEST_F(CAppEquipAppearanceManagerTest, TheEquipmentLinksAnswerThePlayersStoredEquipmentFromTheRecords)
{
    CAppClientObjectEquipmentLinks kLinks;
    EXPECT_EQ(kLinks.GetEquipmentKnowledge(7, 4), 0) << "no record";
    m_pkManager->SetLook(7, 2);
    EXPECT_EQ(kLinks.GetEquipmentKnowledge(7, 4), 1) << "looks only";
    m_pkManager->RecordEquip(7, 4, 12, 4, 3);
    EXPECT_EQ(kLinks.GetEquipmentKnowledge(7, 6), 2) << "the whole equipment came with the item";

    kLinks.PutOnStoredEquipment(7, 4);
    EXPECT_EQ(CAppObjectCommandQueue::GetInstance()->GetLowCount(), 18u);

    RecordingEquipTarget kTarget;
    EquipCommandTarget::Set(&kTarget);
    CAppCommandQueue* pkQueue = CAppCommandQueue::GetInstance();
    pkQueue->Clear();
    kLinks.ReequipSlot(7, 4);
    kLinks.ReequipSlot(7, 5);  // an empty slot
    kLinks.ReequipSlot(7, 18); // no slot
    kLinks.ReequipSlot(99, 4); // no such player
    pkQueue->Swap();
    pkQueue->ExecuteLane0();
    ASSERT_EQ(kTarget.m_kEquips.size(), 1u);
    const RecordedEquip& kEquip = kTarget.m_kEquips[0];
    EXPECT_EQ(kEquip.m_uiActorID, 7u);
    EXPECT_EQ(kEquip.m_iKind, 4);
    EXPECT_EQ(kEquip.m_iCode, 12);
    EXPECT_EQ(kEquip.m_iSlot, 4);
    EXPECT_EQ(kEquip.m_sExtra, 3);
    // The item model is chosen by the class first, then the sex (root class 3, sex 1).
    EXPECT_EQ(kEquip.m_iModelA, 3);
    EXPECT_EQ(kEquip.m_iModelB, 1);
    EquipCommandTarget::Set(m_pkManager);
    CAppCommandQueue::DestroyInstance();

    // Main-hand slots 4, 6, 8 are weapon sets 0, 1, 2; a character without its model keeps the set pending.
    const struct
    {
        std::int16_t m_sGiven;
        std::int32_t m_iPending;
    } akSets[] = {{6, 6}, {8, 8}, {4, 4}, {5, 4}, {0, 4}, {-1, 4}};
    for (const auto& kCase : akSets)
    {
        kLinks.SetWeaponSet(7, kCase.m_sGiven);
        EXPECT_EQ(m_upActor->GetPendingWeaponSet(), kCase.m_iPending) << kCase.m_sGiven;
    }
}
