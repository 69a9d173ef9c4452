// What the skill-use checker and the skill window read through the client's skill links: the action points of the
// character and ship status windows, the worn weapon's type and the set's second slot, the linked bullets in the
// bag, the current ship's shells and state; the services whose systems are not built name themselves when asked.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "AppGameAccessors.h"
#include "AppItemKind.h"
#include "AppItemTables.h"
#include "AppSkillTables.h"
#include "CAppAvatarActor.h"
#include "CAppCharacterStatusWindow.h"
#include "CAppClientItemNetLinks.h"
#include "CAppClientObjectLinks.h"
#include "CAppClientSkillLinks.h"
#include "CAppDataTableManager.h"
#include "CAppInventorySystem.h"
#include "CAppItemFactory.h"
#include "CAppMainActorHud.h"
#include "CAppShipData.h"
#include "CAppShipStatusWindow.h"
#include "CAppSkillRow.h"
#include "CAppSkillServices.h"
#include "CAppUnansweredServices.h"
#include "ItemTableTree.h"
#include "NetPayloadBuilder.h"
#include "NetworkTestFixture.h"
#include "TestFolder.h"

namespace
{
// An obtained-item answer (family 7 subtype 80): storage 0 the bag, 1 the equipment.
nettest::Bytes Obtained(std::uint8_t ucType, std::uint16_t usIndex, std::uint16_t usAmount, std::uint8_t ucStorage,
                        std::uint16_t usPosition, std::uint16_t usSerial)
{
    nettest::Bytes kBytes = nettest::PayloadBuilder()
                                .U32(0)
                                .U8(ucType)
                                .U16(usIndex)
                                .U16(0)
                                .U16(usAmount)
                                .U32(0)
                                .U8(ucStorage)
                                .U16(usPosition)
                                .U16(usSerial)
                                .U8(static_cast<std::uint8_t>(usPosition))
                                .Get();
    kBytes.resize(516, 0);
    return kBytes;
}

class ClientSkillLinksTest : public NetworkFixture
{
protected:
    void SetUp() override
    {
        NetworkFixture::SetUp();
        ASSERT_TRUE(m_kTables.IsLoaded());
        CAppClientItemNetLinks::Install();
        CAppClientSkillLinks::Install();
        m_pkInven = CAppInventorySystem::GetInstance();
    }
    void TearDown() override
    {
        CAppClientSkillLinks::Uninstall();
        CAppClientItemNetLinks::Uninstall();
        CAppInventorySystem::DestroyInstance();
        CAppShipStatusWindow::DestroyInstance();
        CAppCharacterStatusWindow::DestroyInstance();
        CAppItemFactory::DestroyInstance();
        NetworkFixture::TearDown();
    }

    TestFolder m_kFolder;
    ItemTableTree m_kTables{m_kFolder.Path()};
    CAppInventorySystem* m_pkInven = nullptr;
};

// Before, the running client answered 0 action points and no weapon, so every skill that costs ACT or names a
// weapon was refused.
TEST_F(ClientSkillLinksTest, TheCheckerReadsTheActionPointsOfTheCharacterAndTheCurrentShip)
{
    EXPECT_EQ(CAppSkillCharacterServices::Get().GetActionPoints(0), 0);
    EXPECT_EQ(CAppSkillCharacterServices::Get().GetActionPoints(1), 0) << "no ship";
    CAppCharacterStatusWindow* pkStatus = CAppCharacterStatusWindow::GetInstance();
    pkStatus->SetMaxACT(100);
    pkStatus->SetACT(35);
    pkStatus->SetLevel(0, 12);
    CAppShipStatusWindow* pkFleet = CAppShipStatusWindow::GetInstance();
    pkFleet->ResetSlots(1);
    pkFleet->GetOrCreateShip(0)->SetCurEnergy(20);
    pkFleet->SelectShip(0);
    EXPECT_EQ(CAppSkillCharacterServices::Get().GetActionPoints(0), 35);
    EXPECT_EQ(CAppSkillCharacterServices::Get().GetActionPoints(1), 20);
    EXPECT_EQ(CAppSkillCharacterServices::Get().GetCombatLevel(), 12);
}

TEST_F(ClientSkillLinksTest, TheCheckerReadsTheWornWeaponTheSecondSlotAndTheLinkedBullets)
{
    std::vector<std::uint8_t> kSlots{7};
    CAppSkillEquipmentServices::Get().GetBulletSlots(kSlots);
    EXPECT_TRUE(kSlots.empty());
    EXPECT_EQ(CAppSkillEquipmentServices::Get().GetAvatarWeaponType(), -1);
    EXPECT_FALSE(CAppSkillEquipmentServices::Get().HasSecondSlotEquipment());

    // A pistol ("P", weapon type 4) that fires three bullets a shot, worn in the first set's weapon slot.
    ASSERT_TRUE(ItemTableTree::PutItemText(item_tbl_gun, 1, offsetof(CAppEquipItemRecord, m_acWeaponType), "P", 12));
    ASSERT_TRUE(ItemTableTree::PutItemI32(item_tbl_gun, 1, offsetof(CAppEquipItemRecord, m_iShotUse), 3));
    ASSERT_TRUE(Dispatch(7, 80, Obtained(item_tbl_gun, 1, 1, 1, 4, 50)));
    EXPECT_EQ(CAppSkillEquipmentServices::Get().GetAvatarWeaponType(), 4);
    EXPECT_FALSE(CAppSkillEquipmentServices::Get().HasSecondSlotEquipment());
    ASSERT_TRUE(Dispatch(7, 80, Obtained(item_tbl_gun, 1, 1, 1, 5, 51)));
    EXPECT_TRUE(CAppSkillEquipmentServices::Get().HasSecondSlotEquipment());

    // Bullets of the linked kind in bag slots 0 and 5 (another kind in 2) go with the request.
    ASSERT_TRUE(Dispatch(7, 80, Obtained(item_tbl_bullet, 1, 2, 0, 0, 60)));
    ASSERT_TRUE(Dispatch(7, 80, Obtained(item_tbl_bullet, 2, 2, 0, 2, 61)));
    ASSERT_TRUE(Dispatch(7, 80, Obtained(item_tbl_bullet, 1, 2, 0, 5, 62)));
    CAppSkillEquipmentServices::Get().GetBulletSlots(kSlots);
    EXPECT_TRUE(kSlots.empty()) << "no bullet linked";
    m_pkInven->SetAmmoLink(0, item_tbl_bullet, 1);
    CAppSkillEquipmentServices::Get().GetBulletSlots(kSlots);
    EXPECT_EQ(kSlots, (std::vector<std::uint8_t>{0, 5}));

    // Shells need the current ship with its cannon part; naval skills need the avatar ship.
    CAppSkillEquipmentServices::Get().GetShellSlots(0, kSlots);
    EXPECT_TRUE(kSlots.empty());
    EXPECT_EQ(CAppSkillShipServices::Get().GetShipSkillState(), 1);
}

// The cast time's modifiers are the status window's additive bonus and multiplier of the cast-time index; other
// indexes do not count, and without the window both are 0.
// Skills wait while the main HUD's stun figure is on; the way back to the lobby switches it off.
// The skill window's cast start makes the avatar begin its own cast (action state 12) with the skill's row toward
// the point; without an avatar nothing is cast, and a row the tables lack starts none.
TEST_F(ClientSkillLinksTest, TheSkillWindowsCastStartMakesTheAvatarCast)
{
    CAppClientObjectLinks::Install();
    CAppSkillAvatarServices::Get().StartAvatarCast(2, 1, 500.0f, -1, 0.0f, 0.0f, 0.0f); // no avatar
    CAppAvatarActor kAvatar(1);
    SetAvatar(&kAvatar);
    const std::int32_t iIdle = kAvatar.GetActionState();
    CAppSkillAvatarServices::Get().StartAvatarCast(2, 999, 500.0f, -1, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(kAvatar.GetActionState(), iIdle) << "no such row";
    CAppSkillAvatarServices::Get().StartAvatarCast(2, 1, 500.0f, -1, 10.0f, 20.0f, 0.0f);
    EXPECT_EQ(kAvatar.GetActionState(), 12);
    ASSERT_NE(kAvatar.GetCurrentSkillRow(), nullptr);
    EXPECT_STREQ(kAvatar.GetCurrentSkillRow()->m_acCode,
                 CAppDataTableManager::GetInstance()->GetSkillActionRecord(2, 1)->m_kHead.m_acCode);
    SetAvatar(nullptr);
    CAppClientObjectLinks::Uninstall();
}

TEST_F(ClientSkillLinksTest, TheFigureModeIsTheMainHudsStunFigure)
{
    EXPECT_FALSE(CAppSkillWorldServices::Get().IsFigureMode());
    CAppMainActorHud::SetFigure(true);
    EXPECT_TRUE(CAppSkillWorldServices::Get().IsFigureMode());
    CAppMainActorHud::SetFigure(false);
    EXPECT_FALSE(CAppSkillWorldServices::Get().IsFigureMode());
    CAppMainActorHud::SetFigure(true);
    CAppMainActorHud::ReleaseMainActor();
    EXPECT_FALSE(CAppSkillWorldServices::Get().IsFigureMode());
}

TEST_F(ClientSkillLinksTest, CastModifiersAreTheStatusWindowsCastTimeModifiers)
{
    CAppCharacterStatusWindow::DestroyInstance();
    float fAddend = 5.0f, fFactor = 5.0f;
    CAppSkillCharacterServices::Get().GetCastModifiers(fAddend, fFactor);
    EXPECT_EQ(fAddend, 0.0f);
    EXPECT_EQ(fFactor, 0.0f);

    CAppCharacterStatusWindow* pkStatus = CAppCharacterStatusWindow::GetInstance();
    const std::int32_t iCast = CAppCharacterStatusWindow::CAST_TIME_MOD;
    pkStatus->AddStatModifier(false, iCast, 250.0f);
    pkStatus->AddStatModifier(true, iCast, -0.2f);
    pkStatus->AddStatModifier(false, iCast + 1, 900.0f);
    pkStatus->AddStatModifier(true, iCast - 1, 3.0f);
    CAppSkillCharacterServices::Get().GetCastModifiers(fAddend, fFactor);
    EXPECT_FLOAT_EQ(fAddend, 250.0f);
    EXPECT_FLOAT_EQ(fFactor, -0.2f);
    CAppCharacterStatusWindow::DestroyInstance();
}

TEST_F(ClientSkillLinksTest, ServicesWhoseSystemIsNotBuiltNameThemselvesWhenAsked)
{
    struct Case
    {
        CAppUnanswered eService;
        std::function<void()> fnCall;
    };
    const std::vector<Case> kCases = {
        {CAppUnanswered::eAvatarSkillStart, [&] { CAppSkillAvatarServices::Get().StartAvatarSkill(0, 1, 5, -1); }},
        {CAppUnanswered::eAvatarSkillStart,
         [&] { CAppSkillAvatarServices::Get().SetAvatarSkillPosition(1.0f, 2.0f, 3.0f); }},
        {CAppUnanswered::ePetSlotRules,
         [&]
         {
             std::int32_t iLevel = 0, iOpen = 0;
             EXPECT_FALSE(CAppSkillPetServices::Get().GetPetSlotRule(1, iLevel, iOpen));
         }},
    };
    for (const Case& kCase : kCases)
    {
        const std::uint32_t uiBefore = GetNotBuiltCallCount(kCase.eService);
        kCase.fnCall();
        EXPECT_EQ(GetNotBuiltCallCount(kCase.eService), uiBefore + 1) << GetUnansweredService(kCase.eService).pcService;
    }
}
} // namespace
