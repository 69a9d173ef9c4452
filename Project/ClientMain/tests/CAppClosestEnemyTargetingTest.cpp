// The nearest-enemy key's cycle over hostile actors around the avatar, and the pick-up key's choice of the
// nearest lootable body, both driven through their commands.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "AppGameAccessors.h"
#include "AppObjectDefine.h"
#include "CAppAutoPickUp.h"
#include "CAppAvatarActor.h"
#include "CAppClientItemSkillLinks.h"
#include "CAppClientObjectLinks.h"
#include "CAppClientObjectLootLinks.h"
#include "CAppClientObjectTargetLinks.h"
#include "CAppClosestEnemyTargeting.h"
#include "CAppGameOptions.h"
#include "CAppMapInfo.h"
#include "CAppMapInfoTable.h"
#include "CAppMonsterActor.h"
#include "CAppNPCActor.h"
#include "CAppObjectRegistry.h"
#include "CAppOptionsFatal.h"
#include "CAppPetSystem.h"
#include "CAppStageManager.h"
#include "CAppTargetInfoSystem.h"
#include "CAppWorldMapHooksStub.h"
#include "CmdClientAction.h"
#include "NiNode.h"
#include "RegisteredTestObjects.h"

namespace
{
class TargetLinks : public CAppClientItemSkillLinks,
                    public CAppClientObjectTargetLinks,
                    public CAppClientObjectLootLinks
{
public:
    void SelectTargetById(uint32_t uiObjectID) override { m_kSelected.push_back(uiObjectID); }
    bool IsLootableByMe(CAppObjectBase* pkObject) override { return pkObject->GetObjectID() != m_uiRefused; }
    void OpenLoot(CAppObjectBase*, bool bAll) override { m_kOpened.push_back(bAll); }
    std::vector<bool> m_kOpened;

    std::vector<uint32_t> m_kSelected;
    uint32_t m_uiRefused = 0;
};

class EnemyKeysTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CAppClientObjectLinks::Install();
        CAppObjectLootServices::Set(&m_kLinks);
        CAppObjectTargetServices::Set(&m_kLinks);
        SetItemSkillServices(&m_kLinks);
        CAppStageManager::GetInstance()->SetWorldType(eWorldLand);
        auto spAvatar = std::make_unique<CAppAvatarActor>(1);
        spAvatar->SetCampValues(1, 0);
        m_pkAvatar = Add(std::move(spAvatar), 0.0f);
        SetAvatarObjectID(1);
        SetAvatar(m_pkAvatar);
    }
    void TearDown() override
    {
        CAppClosestEnemyTargeting::DestroyInstance();
        SetAvatar(nullptr);
        SetAvatarObjectID(0xFFFFFFFFu);
        m_kObjects.Clear();
        CAppObjectRegistry::DestroyInstance();
        CAppStageManager::DestroyInstance();
        SetItemSkillServices(nullptr);
        CAppObjectLootServices::Set(nullptr);
        CAppObjectTargetServices::Set(nullptr);
        CAppClientObjectLinks::Uninstall();
    }
    template <class T> CAppObjectBase* Add(std::unique_ptr<T> spObject, float fX)
    {
        CAppObjectBase* pkObject = spObject.get();
        pkObject->SetupAt(NiVector3(fX, 0.0f, 0.0f));
        pkObject->GetNode()->Update(0.0f);
        return m_kObjects.Add(std::move(spObject));
    }
    // A monster of the neutral camp (hostile to the avatar) at the distance.
    CAppObjectBase* Monster(AppObjectID uiID, float fX)
    {
        auto spMonster = std::make_unique<CAppMonsterActor>(uiID);
        spMonster->SetCamp(2, 0);
        return Add(std::move(spMonster), fX);
    }
    std::vector<uint32_t> Presses(int iCount)
    {
        m_kLinks.m_kSelected.clear();
        for (int i = 0; i < iCount; ++i)
            CmdTargetClosestEnemy().Execute();
        return m_kLinks.m_kSelected;
    }

    TargetLinks m_kLinks;
    RegisteredTestObjects m_kObjects;
    CAppObjectBase* m_pkAvatar = nullptr;
};

using Ids = std::vector<uint32_t>;

TEST_F(EnemyKeysTest, PressesCycleFromNearToFarAndWrap)
{
    ClientActionHooks::Get().m_pfnTargetClosestEnemy = [] { CAppClosestEnemyTargeting::GetInstance()->SelectNext(); };
    Monster(12, 1000.0f);
    Monster(13, 2000.0f);
    Monster(11, 500.0f);
    Monster(14, 3500.0f);
    // A friendly NPC nearer than all of them is never a candidate.
    auto spMerchant = std::make_unique<CAppNPCActor>(15, obj_tbl_merchant);
    spMerchant->SetCamp(1, 0);
    Add(std::move(spMerchant), 100.0f);
    EXPECT_EQ(Presses(4), (Ids{11, 12, 13, 11}));
    EXPECT_EQ(CAppClosestEnemyTargeting::GetInstance()->GetCandidateCount(), 3);

    // At sea the range is 10000: the one at 3500 joins the cycle. After a reset the nearest is the last target
    // again, so with more than two around the press moves on to the next.
    CAppStageManager::GetInstance()->SetWorldType(eWorldSea);
    CAppClosestEnemyTargeting::GetInstance()->ResetCycle();
    EXPECT_EQ(Presses(5), (Ids{12, 13, 14, 11, 12}));
    ClientActionHooks::Get().m_pfnTargetClosestEnemy = nullptr;
}

TEST_F(EnemyKeysTest, InThePortWarOnlyOtherCampsAreEnemies)
{
    CAppMapInfoTable* pkMaps = CAppMapInfoTable::GetInstance();
    pkMaps->AddRecord(new CAppMapInfo(9601, CAppClosestEnemyQuery::PORT_WAR_MAP_TYPE, "pw1"));
    pkMaps->SetCurrentMapID(9601);
    static_cast<CAppActorBase*>(m_pkAvatar)->SetCamp(1, 10);
    struct Camp
    {
        AppObjectID m_uiID;
        int32_t m_iCode;
        int32_t m_iCampID;
        int32_t m_iPvP;
    } const akCamps[] = {{31, 2, 10, 1}, // the own camp, even in PvP
                         {32, 0, 20, 1}, // no camp code
                         {33, 2, 20, 0}, // another camp, whatever its PvP state
                         {34, 3, 30, 0}};
    float fX = 500.0f;
    for (const Camp& kCamp : akCamps)
    {
        auto spActor = std::make_unique<CAppMonsterActor>(kCamp.m_uiID);
        spActor->SetCamp(kCamp.m_iCode, kCamp.m_iCampID);
        spActor->SetPvPState(kCamp.m_iPvP);
        Add(std::move(spActor), fX);
        fX += 500.0f;
    }
    ClientActionHooks::Get().m_pfnTargetClosestEnemy = [] { CAppClosestEnemyTargeting::GetInstance()->SelectNext(); };
    EXPECT_EQ(Presses(3), (Ids{33, 34, 33}));
    ClientActionHooks::Get().m_pfnTargetClosestEnemy = nullptr;
    CAppMapInfoTable::DestroyInstance();
}

TEST_F(EnemyKeysTest, OneEnemyNoEnemyAndEqualDistances)
{
    CAppClosestEnemyTargeting* pkTargeting = CAppClosestEnemyTargeting::GetInstance();
    auto Press = [&](int iCount)
    {
        m_kLinks.m_kSelected.clear();
        for (int i = 0; i < iCount; ++i)
            pkTargeting->SelectNext();
        return m_kLinks.m_kSelected;
    };
    EXPECT_TRUE(Press(2).empty());
    Monster(21, 4000.0f);
    EXPECT_TRUE(Press(1).empty());
    Monster(22, 800.0f);
    EXPECT_EQ(Press(3), (Ids{22, 22, 22}));

    // Three enemies at one distance and none farther: a press ends (the search does not go round for ever) and
    // selects one of them.
    CAppObjectRegistry::GetInstance()->Unregister(22);
    Monster(23, 600.0f);
    Monster(24, -600.0f);
    auto spThird = std::make_unique<CAppMonsterActor>(25);
    spThird->SetCamp(2, 0);
    CAppObjectBase* pkThird = Add(std::move(spThird), 0.0f);
    pkThird->GetNode()->SetTranslate(NiVector3(0.0f, 600.0f, 0.0f));
    pkThird->GetNode()->Update(0.0f);
    pkTargeting->ResetCycle();
    const Ids kSelected = Press(3);
    ASSERT_EQ(kSelected.size(), 3u);
    for (uint32_t uiId : kSelected)
        EXPECT_TRUE(uiId == 23 || uiId == 24 || uiId == 25) << uiId;
}

TEST_F(EnemyKeysTest, PickUpTakesTheNearestLootableWithinRange)
{
    CAppAutoPickUp* pkPickUp = CAppAutoPickUp::GetInstance();
    EXPECT_EQ(pkPickUp->PickUpNearest(), nullptr);
    Monster(31, 5200.0f);
    EXPECT_EQ(pkPickUp->PickUpNearest(), nullptr);
    CAppObjectBase* pkFar = Monster(32, 4500.0f);
    CAppObjectBase* pkNear = Monster(33, -4000.0f);
    EXPECT_EQ(pkPickUp->PickUpNearest(), pkNear);
    EXPECT_TRUE(static_cast<CAppAvatarActor*>(m_pkAvatar)->IsPendingLoot(pkNear));
    // One the looting system refuses is passed over.
    m_kLinks.m_uiRefused = 33;
    EXPECT_EQ(pkPickUp->PickUpNearest(), pkFar);
}

// The target selection by id: "AVATAR" names the own character, a number any registered object; an unknown id,
// "PET" the pet system's summoned pet (none without one); the current target, a port world and a missing argument
// select nothing.
class SelectionHooks : public CAppWorldMapHooksStub
{
public:
    bool SendSelectTarget(std::uint32_t, std::uint32_t uiObjectID) override
    {
        m_kSent.push_back(uiObjectID);
        return true;
    }
    std::vector<uint32_t> m_kSent;
};

TEST_F(EnemyKeysTest, SetTargetSelectsTheNamedObjectOnly)
{
    SelectionHooks kHooks;
    CAppWorldMapHooks::SetHooks(&kHooks);
    CAppTargetInfoSystem::GetInstance();
    Monster(12, 1000.0f);
    const auto Select = [](const char* pcArgument)
    {
        CmdSetTarget kCommand;
        return kCommand.SetArgument(pcArgument) ? kCommand.Execute() : -1;
    };
    EXPECT_EQ(Select(nullptr), -1);
    EXPECT_EQ(Select(""), -1);
    EXPECT_EQ(Select("99"), 0);
    EXPECT_EQ(Select("PET"), 0);
    EXPECT_TRUE(kHooks.m_kSent.empty());
    EXPECT_EQ(Select("12"), 1);
    EXPECT_EQ(Select("AVATAR"), 1);
    EXPECT_EQ(kHooks.m_kSent, (Ids{12, 1}));
    // The current target is not selected again.
    EXPECT_EQ(Select("AVATAR"), 0);
    // The pet system's summoned pet.
    Monster(14, 1000.0f);
    CAppPetSystem::GetInstance()->SetPet(14, 1, "pet");
    EXPECT_EQ(Select("PET"), 1);
    EXPECT_EQ(kHooks.m_kSent, (Ids{12, 1, 14}));
    CAppStageManager::GetInstance()->SetWorldType(eWorldPort);
    EXPECT_EQ(Select("12"), 0);
    EXPECT_EQ(kHooks.m_kSent.size(), 3u);
    CAppPetSystem::DestroyInstance();
    CAppTargetInfoSystem::DestroyInstance();
    CAppWorldMapHooks::SetHooks(nullptr);
}
} // namespace

// A body the avatar walks to opens with everything taken while the automatic acquisition option is on, as a
// Ctrl-click does; with the option off only the Ctrl-click takes everything.
TEST_F(EnemyKeysTest, TheAutoAcquisitionOptionTakesEverythingFromAReachedBody)
{
    // No options file here: the options start from their initial values.
    SetOptionsFatalHook([](const char*, const char*) {});
    CAppGameOptions* pkOptions = CAppGameOptions::GetInstance();
    SetOptionsFatalHook(nullptr);
    auto* pkAvatar = static_cast<CAppAvatarActor*>(m_pkAvatar);
    CAppObjectBase* pkBody = Monster(41, 500.0f);
    struct Case
    {
        bool bOption, bCtrl, bAll;
    };
    const Case akCases[] = {{false, false, false}, {false, true, true}, {true, false, true}, {true, true, true}};
    for (const Case& kCase : akCases)
    {
        pkOptions->SetBool(CAppGameOptions::eOceanAutoAcquisition, kCase.bOption);
        m_kLinks.m_kOpened.clear();
        pkAvatar->SetPendingLoot(pkBody, kCase.bCtrl);
        ASSERT_TRUE(pkAvatar->TryPendingLoot(pkBody));
        EXPECT_EQ(m_kLinks.m_kOpened, std::vector<bool>{kCase.bAll}) << kCase.bOption << kCase.bCtrl;
    }
    CAppGameOptions::DestroyInstance();
}
