#include <gtest/gtest.h>

#include "AppGameAccessors.h"
#include "CAppActionRequestGate.h"
#include "CAppAvatarActor.h"
#include "CAppIconData.h"
#include "CAppItemSkillServicesStub.h"
#include "CAppShipData.h"
#include "CAppShipStatusWindow.h"
#include "InventoryFlowFixture.h"

using Lines = std::vector<std::string>;

namespace
{
// The gate's weapon-set requests.
class WeaponSetRecorder : public CAppItemSkillServicesStub
{
public:
    Lines m_kSent;
    void SendWeaponSet(uint8_t ucSlot) override { m_kSent.push_back("weapon set " + std::to_string(ucSlot)); }
};
} // namespace

class InventoryEquipTest : public InventoryFlowTest
{
};

TEST_F(InventoryEquipTest, WeaponsGoToTheFirstFreeMainSlotElseReplaceTheCurrentSetsWeapon)
{
    CAppItemBase* pkGun = Bag(1, item_tbl_gun, 1, 0);
    struct Case
    {
        std::vector<int32_t> m_kFilled;
        int32_t m_iSet;
        int32_t m_iTarget;
    };
    const Case akCases[] = {{{}, 0, 4},     {{4}, 0, 6},       {{4, 6}, 2, 8},
                            {{4, 8}, 0, 6}, {{4, 6, 8}, 1, 6}, {{4, 6, 8}, 2, 8}};
    uint16_t usSerial = 10;
    for (const Case& kCase : akCases)
    {
        for (int32_t iSlot : kCase.m_kFilled)
            Worn(usSerial++, item_tbl_knife, 1, iSlot);
        m_pkInven->SetWeaponSet(kCase.m_iSet);
        EXPECT_EQ(m_pkInven->GetEquipTargetSlot(pkGun), kCase.m_iTarget);
        for (int32_t iSlot : kCase.m_kFilled)
            m_pkInven->RemoveItem(m_pkInven->GetEquipItem(iSlot)->GetSerial());
    }
}

TEST_F(InventoryEquipTest, ShieldsGoBesideTheFirstSwordWithAFreeShieldSlot)
{
    WeaponLetter(item_tbl_knife, 1, "S"); // a sword: class 1
    WeaponLetter(item_tbl_knife, 2, "D");
    CAppItemBase* pkShield = Bag(1, item_tbl_shield, 1, 0);
    Worn(10, item_tbl_knife, 2, 4);  // set 0: a dagger
    Worn(11, item_tbl_knife, 1, 6);  // set 1: a sword ...
    Worn(12, item_tbl_shield, 2, 7); // ... with a shield already
    Worn(13, item_tbl_knife, 1, 8);  // set 2: a sword with a free shield slot
    EXPECT_EQ(m_pkInven->GetEquipTargetSlot(pkShield), 9);
    m_pkInven->RemoveItem(13);
    // No free sword: the first set with neither weapon nor shield, else the current set's shield slot.
    EXPECT_EQ(m_pkInven->GetEquipTargetSlot(pkShield), 9);
    Worn(14, item_tbl_gun, 1, 8);
    m_pkInven->SetWeaponSet(1);
    EXPECT_EQ(m_pkInven->GetEquipTargetSlot(pkShield), 7);
}

TEST_F(InventoryEquipTest, EquippingSendsOneMoveWithTheWearSoundAndFallsBackToTheDoubleClickRule)
{
    Bag(1, item_tbl_gun, 2, 3);
    Bag(2, item_tbl_shield, 1, 4);
    Worn(9, item_tbl_knife, 1, 4);
    Take();
    // A gun dropped on a shield slot goes where a double-click puts it: the first free main slot.
    EXPECT_TRUE(m_pkInven->EquipFromBag(3, 5));
    EXPECT_EQ(Take(), (Lines{"60 0,3,5,2,1 -> 1,6,255,0,0", "sound gunitemwear"}));
    // A shield dropped on a main slot: beside the first set without weapon and shield (set 1).
    EXPECT_TRUE(m_pkInven->EquipFromBag(4, 6));
    EXPECT_EQ(Take(), (Lines{"60 0,4,7,1,2 -> 1,7,255,0,0", "sound shielditemwear"}));
    // Onto the worn knife's slot: the target record names what lies there.
    EXPECT_TRUE(m_pkInven->EquipFromBag(3, 4));
    EXPECT_EQ(Take(), (Lines{"60 0,3,5,2,1 -> 1,4,4,1,9", "sound gunitemwear"}));
    // Nothing in the slot, or a slot past the bag.
    EXPECT_FALSE(m_pkInven->EquipFromBag(7, 4));
    EXPECT_FALSE(m_pkInven->EquipFromBag(120, 4));
    EXPECT_TRUE(Take().empty());
    // The item stays in the bag until the server answers.
    EXPECT_EQ(m_pkInven->GetBagItem(3)->GetSerial(), 1);
}

TEST_F(InventoryEquipTest, WearSoundsFollowTheItemKind)
{
    struct Case
    {
        int32_t m_iKind;
        const char* m_pcSound;
    };
    const Case akCases[] = {{item_tbl_hat, "defenseitemwear"},   {item_tbl_knife, "weaponitemwear"},
                            {item_tbl_gun, "gunitemwear"},       {item_tbl_magicball, "kiriaditemwear"},
                            {item_tbl_shield, "shielditemwear"}, {item_tbl_fishing, nullptr}};
    uint16_t usSerial = 1;
    for (const Case& kCase : akCases)
    {
        Bag(usSerial, kCase.m_iKind, 1, usSerial);
        Take();
        ASSERT_TRUE(m_pkInven->RequestEquipMove(0, usSerial, 1, 4));
        const Lines kSounds = m_kServices.With("sound");
        EXPECT_EQ(kSounds, kCase.m_pcSound ? Lines{std::string("sound ") + kCase.m_pcSound} : Lines{}) << kCase.m_iKind;
        ++usSerial;
    }
    EXPECT_FALSE(m_pkInven->RequestEquipMove(0, 50, 1, 4)) << "no item at the source";
    EXPECT_FALSE(m_pkInven->RequestEquipMove(0, 1, 1, -1)) << "no target";
}

TEST_F(InventoryEquipTest, BindOnEquipAsksFirstAndABoundItemEquipsAtOnce)
{
    ASSERT_TRUE(ItemTableTree::PutItemI32(item_tbl_hat, 2, offsetof(CAppEquipItemRecord, m_iBinding), 1));
    CAppItemBase* pkHat = Bag(1, item_tbl_hat, 2, 6);
    Take();
    EXPECT_TRUE(m_pkInven->EquipFromBag(6, 0));
    const Lines kBox = Take();
    ASSERT_EQ(kBox.size(), 1u);
    EXPECT_EQ(kBox[0],
              std::string("box 2, ,bind ") + pkHat->GetName() + "?,CID_ITEM_BIND_OK,6,0,CID_UICLOSEMESSAGEBOX");

    // The server's answer binds it; taken off and put on again it needs no question.
    ASSERT_TRUE(m_pkInven->ApplyMoveResult(1, 1, 0));
    EXPECT_EQ(pkHat->GetStateFlag(), 1);
    EXPECT_EQ(m_pkInven->GetEquipItem(0), pkHat);
    EXPECT_EQ(m_pkInven->GetBagItem(6), nullptr);
    ASSERT_TRUE(m_pkInven->ApplyMoveResult(0, 1, 6));
    Take();
    EXPECT_TRUE(m_pkInven->EquipFromBag(6, 0));
    EXPECT_EQ(Take(), (Lines{"60 0,6,0,2,1 -> 1,0,255,0,0", "sound defenseitemwear"}));
}

TEST_F(InventoryEquipTest, TheEquipmentDoubleClickWaitsForItemServicesButNotForTheBank)
{
    Worn(1, item_tbl_hat, 1, 0);
    Take();
    m_pkInven->SetServiceFlag(8, 1); // fuse option window
    EXPECT_FALSE(m_pkInven->ActivateEquipSlot(0));
    EXPECT_TRUE(Take().empty());
    m_pkInven->SetServiceFlag(8, 0);
    m_pkInven->SetServiceFlag(7, 1); // the bank
    EXPECT_TRUE(m_pkInven->ActivateEquipSlot(0));
    EXPECT_EQ(Take(), (Lines{"60 1,0,0,1,1 -> 0,0,255,0,0", "sound defenseitemwear"}));

    // A full bag says so and sends nothing.
    for (uint16_t i = 0; i < 24; ++i)
        Bag(static_cast<uint16_t>(100 + i), item_tbl_consume, 1, i);
    Take();
    EXPECT_FALSE(m_pkInven->ActivateEquipSlot(0));
    EXPECT_EQ(Take(), (Lines{"msg INVENFULL_COMMON_MSG1"}));
}

TEST_F(InventoryEquipTest, WeaponSlotSwapsNeedEqualParityAndUnlockedSlots)
{
    struct Case
    {
        int32_t m_iA;
        int32_t m_iB;
        bool m_bLocked;
        bool m_bSent;
    };
    const Case akCases[] = {{4, 6, false, true},  {5, 9, false, true},   {4, 5, false, false}, {4, 4, false, false},
                            {2, 4, false, false}, {8, 10, false, false}, {4, 8, true, false}};
    for (const Case& kCase : akCases)
    {
        m_pkInven->SetWeaponSlotsLocked(kCase.m_bLocked);
        EXPECT_EQ(m_pkInven->SwapWeaponSlots(kCase.m_iA, kCase.m_iB), kCase.m_bSent) << kCase.m_iA << kCase.m_iB;
        EXPECT_EQ(Take(), kCase.m_bSent ? Lines{"61 " + std::to_string(kCase.m_iA) + "," + std::to_string(kCase.m_iB)}
                                        : Lines{});
    }
}

TEST_F(InventoryEquipTest, AWeaponSetChangeHeldByTheGateGoesOutWhenTheHoldIsReleased)
{
    WeaponSetRecorder kRecorder;
    SetItemSkillServices(&kRecorder);
    CAppAvatarActor kAvatar(10);
    SetAvatarObjectID(10);
    SetAvatar(&kAvatar);
    CAppActionRequestGate* pkGate = CAppActionRequestGate::GetInstance();

    pkGate->SetBusy(true);
    m_pkInven->SetWeaponChangeHeld(true);
    m_pkInven->RequestWeaponSet(2);
    EXPECT_TRUE(kRecorder.m_kSent.empty());
    EXPECT_EQ(m_pkInven->GetPendingWeaponSet(), 2);
    pkGate->SetBusy(false);
    m_pkInven->ReleaseWeaponLock();
    EXPECT_EQ(kRecorder.m_kSent, (Lines{"weapon set 8"}));

    // A set the avatar already holds is not asked for again; a casting avatar holds the change too.
    kRecorder.m_kSent.clear();
    m_pkInven->SetWeaponSet(2);
    m_pkInven->ReleaseWeaponLock();
    kAvatar.SetActionState(3);
    m_pkInven->RequestWeaponSet(1);
    EXPECT_TRUE(kRecorder.m_kSent.empty());
    EXPECT_EQ(m_pkInven->GetPendingWeaponSet(), 1);

    SetAvatar(nullptr);
    SetAvatarObjectID(0xFFFFFFFFu);
    CAppActionRequestGate::DestroyInstance();
    SetItemSkillServices(nullptr);
}

TEST_F(InventoryEquipTest, BulletsLinkToTheSetOfTheirGunClass)
{
    WeaponLetter(item_tbl_gun, 1, "P");
    WeaponLetter(item_tbl_gun, 2, "R");
    AmmoLetter(item_tbl_bullet, 1, "P");
    AmmoLetter(item_tbl_bullet, 2, "P");
    AmmoLetter(item_tbl_bullet, 3, "C");
    Worn(10, item_tbl_gun, 2, 4); // set 0: a rifle
    Worn(11, item_tbl_gun, 1, 6); // set 1: a pistol
    Bag(1, item_tbl_bullet, 1, 0, 50);
    Bag(2, item_tbl_bullet, 2, 1, 50);
    Bag(3, item_tbl_bullet, 3, 2, 50);
    Take();

    // Dropped on set 1's shield slot beside its pistol.
    EXPECT_TRUE(m_pkInven->LinkAmmo(0, 7));
    EXPECT_EQ(Take(), (Lines{"link 1,1,24"}));
    m_pkInven->SetAmmoLink(1, item_tbl_bullet, 1);
    // Set 1 already links them: the general rule finds no other free pistol set, and the current set (0) holds
    // a rifle.
    EXPECT_FALSE(m_pkInven->LinkAmmo(0, 7));
    EXPECT_EQ(Take(), (Lines{"msg NOTCONDITION_PARTITEM_MSG"}));
    // The current set's gun takes them over when it is of their class.
    m_pkInven->SetWeaponSet(1);
    EXPECT_TRUE(m_pkInven->LinkAmmo(1, 18));
    EXPECT_EQ(Take(), (Lines{"link 1,2,24"}));
    // A class no set uses.
    EXPECT_FALSE(m_pkInven->LinkAmmo(2, 18));
    EXPECT_EQ(Take(), (Lines{"msg NOTCONDITION_PARTITEM_MSG"}));

    // The linked bullets show in the empty shield slot with their bag total; a double-click there unlinks.
    const CAppIconData* pkIcon = m_pkInven->GetSlotIcon(1, 7);
    ASSERT_NE(pkIcon, nullptr);
    EXPECT_EQ(pkIcon->GetItemInfo().m_iID, item_tbl_bullet);
    EXPECT_EQ(pkIcon->GetItemInfo().m_iValue, 7);
    EXPECT_TRUE(m_pkInven->ActivateEquipSlot(7));
    EXPECT_EQ(Take(), (Lines{"link 1,65535,24"}));
    EXPECT_EQ(m_pkInven->GetAmmoLink(1).m_sIndex, 1) << "only the server's answer unlinks";
    m_pkInven->SetAmmoLink(1, item_tbl_bullet, -1);
    EXPECT_EQ(m_pkInven->GetAmmoLink(1).m_iKind, 48);
    EXPECT_EQ(m_pkInven->GetSlotIcon(1, 7), nullptr);
}

TEST_F(InventoryEquipTest, BulletAndShellChecksNameWhatIsMissing)
{
    WeaponLetter(item_tbl_gun, 1, "P");
    AmmoLetter(item_tbl_bullet, 1, "P");
    AmmoLetter(item_tbl_bullet, 2, "R");
    ASSERT_TRUE(ItemTableTree::PutItemI32(item_tbl_gun, 1, offsetof(CAppEquipItemRecord, m_iShotUse), 3));
    EXPECT_FALSE(m_pkInven->CheckBullets()) << "no weapon: no message";
    EXPECT_TRUE(Take().empty());
    Worn(10, item_tbl_gun, 1, 4);
    Bag(1, item_tbl_bullet, 1, 0, 2);
    Take();

    struct Case
    {
        int16_t m_sLinked;
        const char* m_pcMessage;
    };
    const Case akCases[] = {
        {-1, "msg ERR_NOLINKBULLET"}, {2, "msg ERR_WRONGBULLETTYPE"}, {1, "msg ERR_NOTENOUGHBULLET"}};
    for (const Case& kCase : akCases)
    {
        m_pkInven->SetAmmoLink(0, item_tbl_bullet, kCase.m_sLinked);
        Take();
        EXPECT_FALSE(m_pkInven->CheckBullets());
        EXPECT_EQ(Take(), Lines{kCase.m_pcMessage});
    }
    Bag(2, item_tbl_bullet, 1, 5, 2);
    EXPECT_TRUE(m_pkInven->CheckBullets());
    uint8_t aucList[8];
    uint8_t ucCount = 0;
    m_pkInven->GatherBulletIndexes(ucCount, aucList, 8);
    ASSERT_EQ(ucCount, 2);
    EXPECT_EQ(aucList[0], 0);
    EXPECT_EQ(aucList[1], 5);

    // Shells: without a ship nothing is said; with a cannon and no link the link is missing.
    EXPECT_FALSE(m_pkInven->CheckShells(1));
    EXPECT_TRUE(Take().empty());
    CAppShipStatusWindow* pkFleet = CAppShipStatusWindow::GetInstance();
    pkFleet->ResetSlots(1);
    CAppShipData* pkShip = pkFleet->GetOrCreateShip(0);
    pkShip->SetPartItem(0, 1);
    pkFleet->ShowShip(0);
    pkFleet->SelectShip(0);
    EXPECT_FALSE(m_pkInven->CheckShells(1)) << "no cannon: no message";
    EXPECT_TRUE(Take().empty());
    pkShip->SetPartItem(7, 1);
    EXPECT_FALSE(m_pkInven->CheckShells(1));
    EXPECT_EQ(Take(), Lines{"msg ERR_NOLINKSHELL"});
    m_pkInven->SetShellLink(3);
    Bag(3, item_tbl_shell, 3, 6, 4);
    Take();
    EXPECT_FALSE(m_pkInven->CheckShells(5));
    EXPECT_EQ(Take(), Lines{"msg ERR_NOTENOUGHSHELL"});
    EXPECT_TRUE(m_pkInven->CheckShells(4));
    CAppShipStatusWindow::DestroyInstance();
}
