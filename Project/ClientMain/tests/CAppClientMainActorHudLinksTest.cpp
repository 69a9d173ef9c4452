// The server's messages about the local player reach the main actor HUD through the handlers and the client's
// links: its buffs and skill states (parameter family), its kept value (parameter family 180) and camp values (war
// family 1), the attack-all effect (ship family 207) and the lobby entry (lobby family 24); the HUD keeps the buffs
// across the swap between the land avatar and the ship, and its PvP flag follows the avatars' own setters.
#include <gtest/gtest.h>

#include <cstddef>

#include "AppGameAccessors.h"
#include "AppSkillTables.h"
#include "CAppActorBuffList.h"
#include "CAppAvatarActor.h"
#include "CAppAvatarShip.h"
#include "CAppCameraManager.h"
#include "CAppClientItemNetLinks.h"
#include "CAppClientObjectLinks.h"
#include "CAppClientWorldLinks.h"
#include "CAppEffectBase.h"
#include "CAppEffectDataTable.h"
#include "CAppEffectManager.h"
#include "CAppExitState.h"
#include "CAppIconData.h"
#include "CAppInputController.h"
#include "CAppLootingSystem.h"
#include "CAppMainActorHud.h"
#include "CAppObjectCommandQueue.h"
#include "CAppObjectRegistry.h"
#include "CAppObjectStateFlags.h"
#include "CAppOceanSystem.h"
#include "CAppPathManager.h"
#include "CAppRadarSystem.h"
#include "CAppReservedTarget.h"
#include "CAppTargetInfoSystem.h"
#include "CAppTutorialSystem.h"
#include "CAppUIManager.h"
#include "CAppUserActor.h"
#include "CAppUserShipControl.h"
#include "EffectFixtures.h"
#include "ItemTableTree.h"
#include "NetPayloadBuilder.h"
#include "NetworkTestFixture.h"
#include "NiCamera.h"
#include "NiNode.h"
#include "TestFolder.h"
#include "UIButton.h"
#include "UIForm.h"
#include "UIIDRegistry.h"

namespace hudlinks
{
constexpr std::uint32_t OWN_ID = 1001;
constexpr std::uint32_t OTHER_ID = 6001;

bool NoSend(std::uint8_t, std::uint8_t, const void*, std::uint16_t)
{
    return true;
}

// A buff message (family 8 subtype 149) without caster.
nettest::Bytes AddBuf(std::uint32_t uiObject, std::uint16_t usIndex, std::uint16_t usValue)
{
    return nettest::PayloadBuilder().U32(uiObject).U8(2).U16(usIndex).U16(usValue).Fill(2).U8(0).U32(0).Get();
}

// The icon of the first slot of a HUD row (null when the slot is empty or the row does not exist).
CAppIconData* FirstIcon(const char* pcRow)
{
    auto* pkList = static_cast<CAppIconListData*>(CAppDataRegistry::GetInstance()->Find(pcRow));
    return pkList && pkList->GetSize() ? pkList->GetAt(0) : nullptr;
}
} // namespace hudlinks

using namespace hudlinks;

class ClientMainActorHudLinksTest : public NetworkFixture
{
protected:
    void SetUp() override
    {
        NetworkFixture::SetUp();
        ASSERT_TRUE(m_kTables.IsLoaded());
        CreateDataRegistries();
        CAppClientWorldLinks::Install();
        CAppClientItemNetLinks::Install();
        CAppMainActorHud::SetSender(&NoSend);
        SetAvatarObjectID(OWN_ID);
        CAppMainActorHud::SetAvatarID(OWN_ID);
        // Act type 2: row 0 a timed buff, row 1 a permanent debuff that is also a skill state.
        Columns(0, 2, 0, -1, 30000);
        Columns(1, 1, 2, 7, 4000);
    }
    void TearDown() override
    {
        CAppObjectCommandQueue::GetInstance()->Flush();
        CAppMainActorHud::Reset();
        CAppMainActorHud::SetSender(nullptr);
        if (CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer())
            pkRegistry->Unregister(OTHER_ID);
        CAppEffectManager::DestroyInstance();
        CAppEffectDataTable::DestroyInstance();
        CAppCameraManager::DestroyInstance();
        CAppClientItemNetLinks::Uninstall();
        CAppClientWorldLinks::Uninstall();
        CAppObjectRegistry::DestroyInstance();
        NetworkFixture::TearDown();
    }
    static void Columns(uint16_t usRow, int32_t iCategory, int32_t iTrigger, int32_t iResponse, int32_t iMs)
    {
        ASSERT_TRUE(ItemTableTree::PutSkillI32(2, usRow, offsetof(CAppSkillActionRecord, m_iUICategory), iCategory));
        ASSERT_TRUE(ItemTableTree::PutSkillI32(2, usRow, offsetof(CAppSkillActionRecord, m_iTrigger), iTrigger));
        ASSERT_TRUE(
            ItemTableTree::PutSkillI32(2, usRow, offsetof(CAppSkillActionRecord, m_iResponseLastingCode), iResponse));
        ASSERT_TRUE(ItemTableTree::PutSkillI32(2, usRow, offsetof(CAppSkillActionRecord, m_iDurationMs), iMs));
    }

    // Runs the object command queue's low lane to its end; the number of commands run.
    static int RunLowLane()
    {
        int iRun = 0;
        while (CAppObjectCommandQueue::GetInstance()->RunOneLow())
            ++iRun;
        return iRun;
    }

    TestFolder m_kFolder;
    ItemTableTree m_kTables{m_kFolder.Path()};
    CAppUserActor m_kOther{OTHER_ID};
};

TEST_F(ClientMainActorHudLinksTest, OwnBuffsAndSkillStatesLiveInTheHudAcrossTheSwapOfAvatars)
{
    CAppActorBuffList& kList = CAppMainActorHud::GetEffectSet();
    // Before the avatar exists (the character data comes first): kept by the HUD.
    ASSERT_TRUE(Dispatch(8, 149, AddBuf(OWN_ID, 0, 11)));
    ASSERT_TRUE(Dispatch(8, 104, nettest::PayloadBuilder().U32(OWN_ID).U8(2).U16(1).Get()));
    EXPECT_EQ(kList.GetBuffCount(), 1u);
    EXPECT_EQ(kList.GetCount(CAppActorBuffList::CONDITIONS), 1u);

    CAppAvatarActor* pkLand = CAppMainActorHud::CreateLandAvatar();
    ASSERT_NE(pkLand, nullptr);
    EXPECT_EQ(&pkLand->GetBuffList(), &kList);
    ASSERT_TRUE(Dispatch(8, 149, AddBuf(OWN_ID, 1, 12)));
    EXPECT_EQ(kList.GetDebuffCount(), 1u);
    EXPECT_NE(FirstIcon("DID_AVATAR_BUFICONARRAY"), nullptr);
    EXPECT_NE(FirstIcon("DID_AVATAR_DEBUFICONARRAY"), nullptr);

    // Land -> ship -> land: the ship shows none of the land buffs, the land avatar after it shows them again.
    ASSERT_NE(CAppMainActorHud::CreateAvatarShip(), nullptr);
    EXPECT_EQ(&GetAvatarShip()->GetBuffList(), &kList);
    EXPECT_EQ(FirstIcon("DID_AVATAR_BUFICONARRAY"), nullptr);
    CAppMainActorHud::ReleaseAvatar();
    pkLand = CAppMainActorHud::CreateLandAvatar();
    ASSERT_NE(pkLand, nullptr);
    EXPECT_EQ(kList.GetBuffCount(), 1u);
    EXPECT_EQ(kList.GetDebuffCount(), 1u);
    EXPECT_EQ(kList.GetCount(CAppActorBuffList::CONDITIONS), 1u);
    EXPECT_NE(FirstIcon("DID_AVATAR_BUFICONARRAY"), nullptr);
    EXPECT_NE(FirstIcon("DID_AVATAR_DEBUFICONARRAY"), nullptr);

    // Removals: the debuff by its value (with its skill's act type and index), the skill state by its act.
    ASSERT_TRUE(Dispatch(8, 150, nettest::PayloadBuilder().U32(OWN_ID).U32(12).U8(0).U8(2).U16(1).Get()));
    EXPECT_EQ(kList.GetDebuffCount(), 0u);
    EXPECT_EQ(FirstIcon("DID_AVATAR_DEBUFICONARRAY"), nullptr);
    EXPECT_NE(FirstIcon("DID_AVATAR_BUFICONARRAY"), nullptr);
    ASSERT_TRUE(Dispatch(8, 105, nettest::PayloadBuilder().U32(OWN_ID).U8(2).U16(1).Get()));
    EXPECT_EQ(kList.GetCount(CAppActorBuffList::CONDITIONS), 0u);

    // Another player's skill states and buffs stay its own; their commands wait in the low lane of the object
    // command queue (the loader thread's turn) until it runs.
    CAppObjectRegistry::GetInstance()->Register(OTHER_ID, &m_kOther);
    ASSERT_TRUE(Dispatch(8, 104, nettest::PayloadBuilder().U32(OTHER_ID).U8(2).U16(1).Get()));
    ASSERT_TRUE(Dispatch(8, 149, AddBuf(OTHER_ID, 1, 13)));
    EXPECT_EQ(m_kOther.GetBuffList().GetCount(CAppActorBuffList::CONDITIONS), 0u);
    EXPECT_EQ(m_kOther.GetBuffList().GetDebuffCount(), 0u);
    EXPECT_EQ(RunLowLane(), 2);
    EXPECT_EQ(m_kOther.GetBuffList().GetCount(CAppActorBuffList::CONDITIONS), 1u);
    EXPECT_EQ(m_kOther.GetBuffList().GetDebuffCount(), 1u);
    EXPECT_EQ(kList.GetCount(CAppActorBuffList::CONDITIONS), 0u);
    EXPECT_EQ(kList.GetDebuffCount(), 0u);
    ASSERT_TRUE(Dispatch(8, 150, nettest::PayloadBuilder().U32(OTHER_ID).U32(13).U8(0).U8(2).U16(1).Get()));
    ASSERT_TRUE(Dispatch(8, 105, nettest::PayloadBuilder().U32(OTHER_ID).U8(2).U16(1).Get()));
    EXPECT_EQ(RunLowLane(), 2);
    EXPECT_EQ(m_kOther.GetBuffList().GetCount(CAppActorBuffList::CONDITIONS), 0u);
    EXPECT_EQ(m_kOther.GetBuffList().GetDebuffCount(), 0u);

    // A list of skill states (106) for another player: both entries, and the list's effects made.
    ASSERT_TRUE(Dispatch(8, 106, nettest::PayloadBuilder().U32(OTHER_ID).U8(2).U8(2).U16(0).U8(2).U16(1).Get()));
    EXPECT_EQ(RunLowLane(), 2);
    EXPECT_EQ(m_kOther.GetBuffList().GetCount(CAppActorBuffList::CONDITIONS), 1u);
    // A message about an object that is gone by the loader's turn changes nothing.
    ASSERT_TRUE(Dispatch(8, 149, AddBuf(OTHER_ID + 1, 0, 14)));
    EXPECT_EQ(RunLowLane(), 1);
    EXPECT_EQ(kList.GetBuffCount(), 1u);
}

// Buff messages whose bodies are cut short, exact or carry more than their records: the short ones change
// nothing, the others add exactly what their records hold.
TEST_F(ClientMainActorHudLinksTest, BuffMessagesAreReadWithinTheirBodies)
{
    CAppActorBuffList& kList = CAppMainActorHud::GetEffectSet();
    const nettest::Bytes kOne = AddBuf(OWN_ID, 0, 11);
    nettest::Bytes kShort(kOne.begin(), kOne.end() - 1);
    EXPECT_FALSE(Dispatch(8, 149, kShort));
    EXPECT_EQ(kList.GetBuffCount(), 0u);
    nettest::Bytes kLong = kOne;
    kLong.insert(kLong.end(), {0xFF, 0xFF, 0xFF});
    EXPECT_TRUE(Dispatch(8, 149, kLong));
    EXPECT_EQ(kList.GetBuffCount(), 1u);

    // A list claiming three 8-byte entries with two present is refused whole; one claiming one with two present
    // takes one.
    const auto List = [](std::uint8_t ucCount, std::uint32_t uiEntries)
    {
        nettest::PayloadBuilder kBody;
        kBody.U32(OWN_ID).U8(ucCount);
        for (std::uint32_t i = 0; i < uiEntries; ++i)
            kBody.U8(2).U16(1).U32(12).U8(0);
        return kBody.Get();
    };
    EXPECT_FALSE(Dispatch(8, 151, List(3, 2)));
    EXPECT_EQ(kList.GetDebuffCount(), 0u);
    EXPECT_TRUE(Dispatch(8, 151, List(1, 2)));
    EXPECT_EQ(kList.GetDebuffCount(), 1u);
    EXPECT_EQ(RunLowLane(), 0);
}

TEST_F(ClientMainActorHudLinksTest, KeptValuesCampAndPvpFlagFollowTheMessagesAndTheAvatarsSetters)
{
    // The parameter value and the camp values before the avatar: the next avatar takes them.
    ASSERT_TRUE(Dispatch(8, 180, nettest::PayloadBuilder().U32(OWN_ID).U32(42).Get()));
    ASSERT_TRUE(Dispatch(25, 1, nettest::PayloadBuilder().U32(OWN_ID).U32(3).U32(77).Get()));
    EXPECT_FALSE(Dispatch(25, 1, nettest::PayloadBuilder().U32(OWN_ID).U32(3).Get()));
    CAppAvatarActor* pkLand = CAppMainActorHud::CreateLandAvatar();
    ASSERT_NE(pkLand, nullptr);
    EXPECT_EQ(pkLand->GetVisualValue(), 42);
    EXPECT_EQ(pkLand->GetCampCode(), 3);
    EXPECT_EQ(pkLand->GetCampID(), 77);

    // With the avatar there: it takes them at once, and the ship built after it too.
    ASSERT_TRUE(Dispatch(8, 180, nettest::PayloadBuilder().U32(OWN_ID).U32(43).Get()));
    ASSERT_TRUE(Dispatch(25, 1, nettest::PayloadBuilder().U32(OWN_ID).U32(4).U32(5).Get()));
    EXPECT_EQ(pkLand->GetVisualValue(), 43);
    EXPECT_EQ(pkLand->GetCampCode(), 4);
    EXPECT_EQ(pkLand->GetCampID(), 5);

    // Another actor's values are its own.
    CAppObjectRegistry::GetInstance()->Register(OTHER_ID, &m_kOther);
    ASSERT_TRUE(Dispatch(8, 180, nettest::PayloadBuilder().U32(OTHER_ID).U32(9).Get()));
    ASSERT_TRUE(Dispatch(25, 1, nettest::PayloadBuilder().U32(OTHER_ID).U32(6).U32(8).Get()));
    EXPECT_EQ(m_kOther.GetVisualValue(), 9);
    // The camp values reach another actor through the loader thread's low lane.
    EXPECT_NE(m_kOther.GetCampCode(), 6);
    EXPECT_EQ(RunLowLane(), 1);
    EXPECT_EQ(m_kOther.GetCampCode(), 6);
    EXPECT_EQ(m_kOther.GetCampID(), 8);
    EXPECT_EQ(CAppMainActorHud::GetPendingValue(), 43);
    EXPECT_EQ(CAppMainActorHud::GetPendingCampCode(), 4);

    // The land avatar's reflect pose sets the HUD's PvP flag; the ship made later wears the mark.
    pkLand->SetReflectPose(true);
    EXPECT_TRUE(CAppMainActorHud::IsPvp());
    CAppMainActorHud::ReleaseAvatar();
    CAppAvatarShip* pkShip = CAppMainActorHud::CreateAvatarShip();
    ASSERT_NE(pkShip, nullptr);
    EXPECT_EQ(pkShip->GetVisualValue(), 43);
    EXPECT_EQ(pkShip->GetCampCode(), 4);
    EXPECT_TRUE(pkShip->CAppUserShip::GetPvPMark());
    // The ship's own setter (its state flags at model time) goes through the HUD too.
    pkShip->SetPvPMark(false);
    EXPECT_FALSE(CAppMainActorHud::IsPvp());
    EXPECT_FALSE(pkShip->CAppUserShip::GetPvPMark());
    pkShip->SetPvPMark(true);
    EXPECT_TRUE(CAppMainActorHud::IsPvp());
    EXPECT_TRUE(pkShip->GetPvPMark());

    // The lobby entry releases the main actor: no avatar, no flags, no kept value.
    CAppStageManager* pkStages = CAppStageManager::GetInstance();
    ASSERT_TRUE(pkStages->SetStage(nettest::MakeWorldStage()));
    ASSERT_TRUE(pkStages->ChangeState(CAppStageBase::eIdle));
    CAppMainActorHud::SetFigure(true);
    ASSERT_TRUE(Dispatch(3, 24, nettest::PayloadBuilder().U32(0).Get()));
    EXPECT_EQ(GetAvatar(), nullptr);
    EXPECT_FALSE(CAppMainActorHud::IsPvp());
    EXPECT_FALSE(CAppMainActorHud::IsFigure());
    EXPECT_EQ(CAppMainActorHud::GetPendingValue(), 0);
    EXPECT_EQ(GetAvatarObjectID(), 0xFFFFFFFFu);
}

// The local player's state flags: the HUD keeps a copy of every change the server makes, and an avatar made while
// the copy says dead (a new map before the revival) is dead. The own death ends what the player had running: the
// walk toward the cursor and the reserved object; the sinking resets the ship's battle controls.
TEST_F(ClientMainActorHudLinksTest, TheOwnDeathEndsWhatWasPendingAndTheHudKeepsTheFlags)
{
    // The death reaches systems this fixture does not make; those it makes go with its data registries.
    struct MadeByTheDeath
    {
        ~MadeByTheDeath()
        {
            CAppLootingSystem::DestroyInstance();
            CAppTargetInfoSystem::DestroyInstance();
            CAppRadarSystem::DestroyInstance();
            CAppReservedTarget::DestroyInstance();
            CAppInputController::DestroyInstance();
            CAppTutorialSystem::DestroyInstance();
            CAppOceanSystem::DestroyInstance();
            CAppUIManager::DestroyInstance();
        }
    } kMade;
    CAppClientObjectLinks::Install();
    // The death shows the rebirth menu: the form with its buttons.
    auto* pkRebirth = new UIForm;
    pkRebirth->SetID(UIIDRegistry::GetInstance()->RegisterID("UID_REBIRTHMENU_FORM"));
    CAppUIManager::GetInstance()->AddForm(2, pkRebirth);
    for (const char* pcButton :
         {"UID_LASTTOWNREBIRTH_BT", "UID_POSITIONREBIRTH_BT", "UID_LASTTOWNREBIRTH_FLOOR_BT", "UID_MOVE_TO_GRAVE_BT"})
    {
        auto* pkButton = new UIButton;
        pkButton->SetID(UIIDRegistry::GetInstance()->RegisterID(pcButton));
        pkRebirth->AddChildNode(pkButton);
    }
    CAppAvatarActor* pkLand = CAppMainActorHud::CreateLandAvatar();
    ASSERT_NE(pkLand, nullptr);
    ASSERT_TRUE(Dispatch(5, 50, nettest::PayloadBuilder().U32(OWN_ID).U32(OBJ_STATE_HEAD_MARK).Get()));
    EXPECT_EQ(CAppMainActorHud::GetStateFlags(), uint32_t(OBJ_STATE_HEAD_MARK));
    // Another player's change is not the HUD's.
    CAppObjectRegistry::GetInstance()->Register(OTHER_ID, &m_kOther);
    ASSERT_TRUE(Dispatch(5, 50, nettest::PayloadBuilder().U32(OTHER_ID).U32(OBJ_STATE_SEATED).Get()));
    EXPECT_EQ(CAppMainActorHud::GetStateFlags(), uint32_t(OBJ_STATE_HEAD_MARK));

    CAppInputController* pkInput = CAppInputController::GetInstance();
    pkInput->SetMode(CAppInputController::eModeFollow);
    CAppReservedTarget* pkReserved = CAppReservedTarget::GetInstance();
    pkReserved->SetPendingObject(1, static_cast<int32_t>(OTHER_ID));
    UpdateObjectStateFlags(pkLand, OBJ_STATE_HEAD_MARK | OBJ_STATE_DEAD, 8);
    EXPECT_TRUE(pkLand->IsDown());
    EXPECT_EQ(pkInput->GetMode(), CAppInputController::eModeIdle) << "no walk toward the cursor";
    EXPECT_EQ(pkReserved->GetPendingFlag(), 0);
    EXPECT_EQ(pkReserved->GetPendingObjectID(), -1);
    EXPECT_EQ(CAppMainActorHud::GetStateFlags(), uint32_t(OBJ_STATE_HEAD_MARK | OBJ_STATE_DEAD));

    // A new map while dead: the next avatar is made dead; the ship after it sinks with its battle mode reset.
    CAppMainActorHud::ReleaseAvatar();
    pkLand = CAppMainActorHud::CreateLandAvatar();
    ASSERT_NE(pkLand, nullptr);
    EXPECT_TRUE(CAppObjectBase::IsDead(pkLand));
    EXPECT_TRUE(pkLand->IsDown());
    CAppMainActorHud::ReleaseAvatar();
    CAppMainActorHud::SetStateFlags(0);
    // The sea control binds its data items in this test's registries.
    CAppOceanSystem::DestroyInstance();
    CAppAvatarShip* pkShip = CAppMainActorHud::CreateAvatarShip();
    ASSERT_NE(pkShip, nullptr);
    EXPECT_FALSE(CAppObjectBase::IsDead(pkShip));
    CAppUserShipControl& kControl = CAppOceanSystem::GetInstance()->GetUserShipControl();
    kControl.SetBattleMode(1);
    PlayObjectDeath(pkShip, 8);
    EXPECT_EQ(kControl.GetBattleMode(), 0);
    EXPECT_EQ(kControl.GetRequestedMode(), 0);

    // Back to the lobby: the copy goes with the main actor.
    CAppMainActorHud::ReleaseMainActor();
    EXPECT_EQ(CAppMainActorHud::GetStateFlags(), 0u);
    CAppObjectRegistry::GetInstance()->Unregister(OTHER_ID);
    CAppClientObjectLinks::Uninstall();
}

TEST_F(ClientMainActorHudLinksTest, AttackAllMessageShowsItsEffectInFrontOfTheCamera)
{
    ASSERT_TRUE(EffectFixtures::WriteEffectFolder(m_kFolder.Path("Data")));
    // A still model: this program's tests start no animation library.
    ASSERT_TRUE(EffectFixtures::WriteModel(m_kFolder.Path("Data/Effect/buff_allatk.nif"),
                                           EffectFixtures::MakeFishingModel(NiColor(1, 1, 1), 2.0f)));
    // The effect folder as the program finds it beside its binary (the tables are loaded already).
    g_pkAppPathManager->BuildFromModuleFileName(m_kFolder.ProgramPath("Bin\\gameclient.bin").c_str());
    CAppEffectDataTable::GetInstance();
    // Without a camera there is no place for it.
    ASSERT_TRUE(Dispatch(14, 207, {}));
    EXPECT_EQ(CAppEffectManager::GetInstance()->GetEffectCount(), 0u);

    // A camera at (10, 20, 30) looking along +x.
    NiRefPtr<NiCamera> spCamera = new NiCamera;
    spCamera->SetViewFrustum(NiViewFrustum(-0.5f, 0.5f, 0.5f, -0.5f, 1.0f, 5000.0f, false));
    spCamera->SetTranslate(NiVector3(10.0f, 20.0f, 30.0f));
    spCamera->Update(0.0f);
    CAppCameraManager::GetInstance()->SetCurrentNiCamera(spCamera);
    ASSERT_TRUE(Dispatch(14, 207, {}));
    ASSERT_EQ(CAppEffectManager::GetInstance()->GetEffectCount(), 1u);
    NiNode* pkRoot = CAppEffectManager::GetInstance()->GetEffectAt(0)->GetRoot();
    ASSERT_NE(pkRoot, nullptr);
    EXPECT_EQ(pkRoot->GetTranslate(), NiVector3(110.0f, 20.0f, 30.0f));
}

// An HP change caused by a potion (cause 2) plays the potion's effect on the drinker's "center" dummy; another
// cause, or an actor without that dummy, plays none, and the HP is taken in every case.
TEST_F(ClientMainActorHudLinksTest, APotionsHPChangePlaysItsEffectOnTheDrinkersCenter)
{
    ASSERT_TRUE(EffectFixtures::WriteEffectFolder(m_kFolder.Path("Data")));
    ASSERT_TRUE(EffectFixtures::WriteModel(m_kFolder.Path("Data/Effect/item_potion_c0001.nif"),
                                           EffectFixtures::MakeFishingModel(NiColor(1, 1, 1), 2.0f)));
    g_pkAppPathManager->BuildFromModuleFileName(m_kFolder.ProgramPath("Bin\\gameclient.bin").c_str());
    CAppEffectDataTable::GetInstance();
    m_kOther.SetNode(new NiNode(0));
    m_kOther.SetMaxHP(900);
    NiRefPtr<NiNode> spCenter = new NiNode(0);
    spCenter->SetName(NiInternedString("center"));
    m_kOther.GetNode()->AddChildNode(spCenter);
    CAppObjectRegistry::GetInstance()->Register(OTHER_ID, &m_kOther);
    const auto HPChange = [](std::uint32_t uiHP, std::uint32_t uiCause)
    { return nettest::PayloadBuilder().U32(uiHP).U32(OTHER_ID).U32(uiCause).Get(); };
    struct Case
    {
        bool bCenter;
        std::uint32_t uiHP, uiCause;
        std::size_t uiEffects; // on the effect manager afterwards
    };
    const Case akCases[] = {
        {false, 100, 2, 0}, // no "center" dummy
        {true, 200, 1, 0},  // another cause
        {true, 300, 2, 1},  // the potion
        {true, 400, 0, 1},
    };
    for (const Case& kCase : akCases)
    {
        m_kOther.SetAttachNode(4, kCase.bCenter ? spCenter.Get() : nullptr);
        ASSERT_TRUE(Dispatch(8, 11, HPChange(kCase.uiHP, kCase.uiCause)));
        EXPECT_EQ(m_kOther.GetHP(), static_cast<std::int32_t>(kCase.uiHP));
        ASSERT_EQ(CAppEffectManager::GetInstance()->GetEffectCount(), kCase.uiEffects) << kCase.uiHP;
    }
    EXPECT_EQ(CAppEffectManager::GetInstance()->GetEffectAt(0)->GetFollowedNode(), spCenter.Get());
}
