// What the client's links answer the ships and the actors at sea from the real systems: the skill-action rows and
// ship skills from the data tables (and a naval skill waiting for a broadside's replay), the avatar ship's figures
// from the ship status window, the sea shake on the target camera, the repair and crash effects on their ships.
#include "CAppClientObjectLinks.h"
#include "CAppClientShipGameLinks.h"
#include "CAppClientShipLinks.h"
#include "CAppClientSkillLinks.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>

#include "AppGameAccessors.h"
#include "AppSkillTables.h"
#include "CAppActorBase.h"
#include "CAppAvatarShip.h"
#include "CAppCameraManager.h"
#include "CAppEffectBase.h"
#include "CAppEffectDataTable.h"
#include "CAppEffectManager.h"
#include "CAppObjectHudServices.h"
#include "CAppObjectResourceServices.h"
#include "CAppPathManager.h"
#include "CAppShipCannonFxRecord.h"
#include "CAppShipGameServices.h"
#include "CAppShipServices.h"
#include "CAppShipStatusWindow.h"
#include "CAppSkillRow.h"
#include "CAppSkillServices.h"
#include "CAppStageManager.h"
#include "CAppTargetCamera.h"
#include "EffectFixtures.h"
#include "ItemTableTree.h"
#include "NiCamera.h"
#include "NiNode.h"
#include "TestFolder.h"

namespace
{
constexpr uint32_t CODE = offsetof(CAppSkillActionRecord, m_kHead.m_acCode);
constexpr uint32_t TARGET_LETTERS = offsetof(CAppSkillActionRecord, m_acTarget);
constexpr uint32_t RANGE = offsetof(CAppSkillActionRecord, m_iCastMaxRange);
constexpr uint32_t TARGETING = offsetof(CAppSkillActionRecord, m_iTargeting);
constexpr uint32_t AUTO_ATTACK = offsetof(CAppSkillActionRecord, m_iAutoAttack);
constexpr uint32_t MOTIONS = offsetof(CAppSkillActionRecord, m_iAttackMotions);
constexpr uint32_t MOTION_MS = offsetof(CAppSkillActionRecord, m_iMotionMs);
constexpr uint32_t FIRST_INSTANT = offsetof(CAppSkillActionRecord, m_akInstant);
constexpr uint32_t SECOND_INSTANT = FIRST_INSTANT + sizeof(CAppSkillActionRecord::m_akInstant[0]);
} // namespace

TEST(CAppClientSeaAnswersTest, SkillRowsAndShipSkillsComeFromTheSkillActionTables)
{
    TestFolder kFolder;
    ItemTableTree kTables(kFolder.Path());
    ASSERT_TRUE(kTables.IsLoaded());
    // A ship skill whose code fills nine letters, with its range, targeting, letters and hits.
    ASSERT_TRUE(ItemTableTree::PutSkillText(4, 1, CODE, "sksinso01", 12));
    ASSERT_TRUE(ItemTableTree::PutSkillText(4, 1, TARGET_LETTERS, "MP", 32));
    ASSERT_TRUE(ItemTableTree::PutSkillI32(4, 1, RANGE, 1500));
    ASSERT_TRUE(ItemTableTree::PutSkillI32(4, 1, TARGETING, 3));
    ASSERT_TRUE(ItemTableTree::PutSkillI32(4, 1, AUTO_ATTACK, 1));
    ASSERT_TRUE(ItemTableTree::PutSkillI32(4, 1, MOTIONS, 3));
    ASSERT_TRUE(ItemTableTree::PutSkillI32(4, 1, MOTION_MS, 900));
    ASSERT_TRUE(ItemTableTree::PutSkillI32(4, 1, FIRST_INSTANT, 22));
    ASSERT_TRUE(ItemTableTree::PutSkillI32(4, 1, SECOND_INSTANT, -1));
    CAppClientObjectLinks::Install();
    CAppClientShipLinks::Install();

    const CAppSkillRow* pkRow = CAppObjectResourceServices::Get().FindSkillRow(4, 1);
    ASSERT_NE(pkRow, nullptr);
    EXPECT_STREQ(pkRow->m_acCode, "sksinso01");
    EXPECT_STREQ(pkRow->m_acTypeLetters, "MP");
    EXPECT_EQ(pkRow->m_fRange, 1500.0f);
    EXPECT_EQ(pkRow->m_iTargetKind, 3);
    EXPECT_EQ(pkRow->m_iFlag, 1);
    EXPECT_EQ(pkRow->m_iHitCount, 3);
    EXPECT_EQ(pkRow->m_iTotalMs, 900);
    EXPECT_EQ(pkRow->m_aiActionCodes[0], 22);
    EXPECT_EQ(pkRow->m_aiActionCodes[1], -1);
    // The actors keep the row they selected: asking again gives the same row.
    EXPECT_EQ(CAppObjectResourceServices::Get().FindSkillRow(4, 1), pkRow);
    // A row the tables lack, a negative index and a kind without a table find nothing.
    for (const auto& [iKind, iSkill] : {std::pair{4, 400}, std::pair{4, -1}, std::pair{1, 0}, std::pair{40, 0}})
        EXPECT_EQ(CAppObjectResourceServices::Get().FindSkillRow(iKind, iSkill), nullptr) << iKind << " " << iSkill;

    // The ship skill takes the row's hits and their time; without the skill visual table it names no effects.
    CAppShipSkill kSkill;
    ASSERT_TRUE(GetShipWorld().GetShipSkill(4, 1, kSkill));
    EXPECT_EQ(kSkill.m_iHitCount, 3);
    EXPECT_EQ(kSkill.m_iTotalMs, 900);
    EXPECT_STREQ(kSkill.m_pcFireEffect, "");
    EXPECT_STREQ(kSkill.m_pcHitEffect, "");
    EXPECT_FALSE(GetShipWorld().GetShipSkill(4, 400, kSkill));

    // The avatar ship's broadside replays the skill in the row's three hits, and while it runs the next naval skill
    // waits ("ERR_SKILLUSING"); without the avatar ship no naval skill is usable.
    CAppClientSkillLinks::Install();
    CAppAvatarShip kShip(21);
    SetAvatarObjectID(21);
    SetAvatar(&kShip);
    EXPECT_EQ(CAppSkillShipServices::Get().GetShipSkillState(), 0);
    kShip.GetLeftCannonFx().StartMultiHit(4, 1, 21, {}, 5);
    EXPECT_EQ(kShip.GetLeftCannonFx().GetHitsLeft(), 3);
    EXPECT_EQ(CAppSkillShipServices::Get().GetShipSkillState(), 3);
    SetAvatar(nullptr);
    SetAvatarObjectID(0xFFFFFFFFu);
    EXPECT_EQ(CAppSkillShipServices::Get().GetShipSkillState(), 1);
    CAppClientSkillLinks::Uninstall();

    CAppClientShipLinks::Uninstall();
    CAppClientObjectLinks::Uninstall();
}

TEST(CAppClientSeaAnswersTest, TheAvatarShipsFiguresAreTheStatusWindowsCurrentShip)
{
    CAppClientObjectLinks::Install();
    CAppShipStatusWindow::DestroyInstance();
    CAppObjectHudServices& kHud = CAppObjectHudServices::Get();
    EXPECT_EQ(kHud.GetShipStatusHP(), 0); // no window, no ship
    CAppShipStatusWindow* pkShips = CAppShipStatusWindow::GetInstance();
    pkShips->ResetSlots(3);
    for (int32_t iSlot : {0, 2})
    {
        pkShips->GetOrCreateShip(iSlot)->SetMaxDurability(500);
        pkShips->ShowShip(iSlot);
    }
    EXPECT_EQ(kHud.GetShipStatusDurability(), 0); // nothing selected
    pkShips->SelectShip(2);
    kHud.SetShipStatusDurability(320, -1); // the selected slot's
    EXPECT_EQ(kHud.GetShipStatusHP(), 320);
    EXPECT_EQ(kHud.GetShipStatusDurability(), 320);
    EXPECT_EQ(pkShips->GetLastDurability(), 320); // the window shows it
    kHud.SetShipStatusDurability(100, 0);         // another slot: that ship only
    EXPECT_EQ(pkShips->GetShip(0)->GetCurDurability(), 100);
    EXPECT_EQ(kHud.GetShipStatusHP(), 320);
    CAppShipStatusWindow::DestroyInstance();
    CAppClientObjectLinks::Uninstall();
}

TEST(CAppClientSeaAnswersTest, TheSeaShakeShakesTheTargetCamera)
{
    CAppClientShipGameLinks::Install();
    CAppShipGameServices::Get()->StartSeaShake(30, 12, 1500); // no camera: nothing to shake
    CAppCameraManager* pkCameras = CAppCameraManager::GetInstance();
    NiRefPtr<NiNode> spTarget = new NiNode;
    pkCameras->AddTargetCamera(spTarget, false);
    CAppTargetCamera* pkCamera = pkCameras->GetTargetCamera();
    ASSERT_NE(pkCamera, nullptr);
    ASSERT_EQ(pkCameras->GetCurrentCamera(), pkCamera);
    CAppShipGameServices::Get()->StartSeaShake(30, 12, 1500);
    EXPECT_EQ(pkCamera->m_iShakeKind, 3);
    EXPECT_EQ(pkCamera->m_kUpShake.m_fAmplitude, 30.0f);
    EXPECT_EQ(pkCamera->m_kUpShake.m_fFrequency, 12.0f);
    EXPECT_FLOAT_EQ(pkCamera->m_kUpShake.m_fDuration, 1.5f);
    EXPECT_EQ(pkCamera->m_kRightShake.m_fAmplitude, 30.0f);
    CAppCameraManager::DestroyInstance();
    CAppClientShipGameLinks::Uninstall();
}

namespace
{
// An actor whose damage node (attach node 2) is a child of its node.
class CrashTarget : public CAppActorBase
{
public:
    CrashTarget() : CAppActorBase(32, 0)
    {
        SetNode(new NiNode);
        GetNode()->AddChildNode(m_spDamage);
    }
    NiNode* GetAttachNode(int32_t iIndex) const override { return iIndex == 2 ? m_spDamage.Get() : nullptr; }
    NiRefPtr<NiNode> m_spDamage = new NiNode;
};
} // namespace

TEST(CAppClientSeaAnswersTest, TheRepairAndCrashEffectsGoOnTheShipTheyConcern)
{
    TestFolder kFolder;
    ItemTableTree kTables(kFolder.Path());
    ASSERT_TRUE(kTables.IsLoaded());
    ASSERT_TRUE(EffectFixtures::WriteEffectFolder(kFolder.Path("Data")));
    // Still models: this program's tests start no animation library.
    for (const char* pcFile : {"Data/Effect/shiprepair.nif", "Data/Effect/ES_Nhit001.nif"})
        ASSERT_TRUE(
            EffectFixtures::WriteModel(kFolder.Path(pcFile), EffectFixtures::MakeFishingModel(NiColor(1, 1, 1), 2.0f)));
    g_pkAppPathManager->BuildFromModuleFileName(kFolder.ProgramPath("Bin\\gameclient.bin").c_str());
    CAppEffectDataTable::GetInstance();
    CAppEffectManager* pkEffects = CAppEffectManager::GetInstance();
    // A camera behind the ships' place, looking along +x: effects show only in view.
    NiRefPtr<NiCamera> spCamera = new NiCamera;
    spCamera->SetViewFrustum(NiViewFrustum(-0.5f, 0.5f, 0.5f, -0.5f, 1.0f, 5000.0f, false));
    spCamera->SetTranslate(NiVector3(-100.0f, 0.0f, 0.0f));
    spCamera->Update(0.0f);
    CAppCameraManager::GetInstance()->SetCurrentNiCamera(spCamera);
    CAppClientShipGameLinks::Install();
    CAppShipGameServices& kServices = *CAppShipGameServices::Get();

    // At sea the repair shows on the avatar ship; in a dock without its scene there is no ship spot to show it at.
    CAppAvatarShip kShip(31);
    if (!kShip.GetNode())
        kShip.SetNode(new NiNode);
    SetAvatarObjectID(31);
    SetAvatar(&kShip);
    kServices.ShowRepairEffect(eWorldDock);
    EXPECT_EQ(pkEffects->GetEffectCount(), 0u);
    kServices.ShowRepairEffect(eWorldSea);
    ASSERT_EQ(pkEffects->GetEffectCount(), 1u);
    EXPECT_EQ(pkEffects->GetEffectAt(0)->GetFollowedNode(), kShip.GetNode());
    SetAvatar(nullptr);
    SetAvatarObjectID(0xFFFFFFFFu);

    // A crash puts the hit effect on the actor's damage node, unless its flag is -1.
    CrashTarget kTarget;
    kServices.ShowShipCrash(&kTarget, -1);
    EXPECT_EQ(pkEffects->GetEffectCount(), 1u);
    kServices.ShowShipCrash(&kTarget, 0);
    ASSERT_EQ(pkEffects->GetEffectCount(), 2u);
    EXPECT_EQ(pkEffects->GetEffectAt(1)->GetFollowedNode(), kTarget.m_spDamage.Get());
    kServices.ShowShipCrash(nullptr, 0);
    EXPECT_EQ(pkEffects->GetEffectCount(), 2u);

    CAppClientShipGameLinks::Uninstall();
    CAppEffectManager::DestroyInstance();
    CAppEffectDataTable::DestroyInstance();
    CAppCameraManager::DestroyInstance();
}
