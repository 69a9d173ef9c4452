// The main actor HUD's own-character elements: the buff and debuff icon rows of the land avatar and the ship, the
// HP and mana routing by world, the hat and cloak visibility requests, and the stun figure kept for the next
// avatar.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "AppGameAccessors.h"
#include "CAppActorBase.h"
#include "CAppActorBuff.h"
#include "CAppAvatarActor.h"
#include "CAppAvatarShip.h"
#include "CAppCharacterStatusWindow.h"
#include "CAppDataRegistry.h"
#include "CAppDisplayModeList.h"
#include "CAppGameOptions.h"
#include "CAppIconData.h"
#include "CAppKeyMapTable.h"
#include "CAppMainActorHud.h"
#include "CAppObjectHudServices.h"
#include "CAppObjectRegistry.h"
#include "CAppObjectResourceServices.h"
#include "CAppObjectServices.h"
#include "CAppObjectWorldServices.h"
#include "CAppOptionsFatal.h"
#include "CAppScalarData.h"
#include "CAppShipData.h"
#include "CAppShipServices.h"
#include "CAppShipStatusWindow.h"
#include "CAppSkillServicesStub.h"

namespace hudtest
{
// Buff data for act types 2 (character) and 4 (ship): index 1-9 buffs, 10 and up debuffs; the skill code and the
// icon value are the index, so that two entries of one index are one skill. Indexes from 50 carry a skill state.
// As in the program, the avatar keeps its buffs in the HUD's list.
class BuffDataServices : public CAppObjectHudServicesAbsent,
                         public CAppObjectResourceServicesAbsent,
                         public CAppObjectWorldServicesAbsent
{
public:
    bool FindBuffData(int32_t iActType, uint16_t usIndex, bool, CAppBuffData& kOut) override
    {
        if ((iActType != 2 && iActType != 4) || usIndex == 0)
            return false;
        kOut = CAppBuffData();
        std::snprintf(kOut.m_acCode, sizeof kOut.m_acCode, "SK%u", usIndex);
        std::snprintf(kOut.m_acIconSet, sizeof kOut.m_acIconSet, "buff_icons");
        kOut.m_iIconValue = usIndex;
        kOut.m_iBenefit = usIndex < 10 ? 2 : 0;
        kOut.m_iDurationMs = 30000;
        kOut.m_iCondition = usIndex >= 50 ? 3 : -1;
        return true;
    }
    CAppActorBuffList* GetAvatarBuffList() override { return &CAppMainActorHud::GetEffectSet(); }
    // Buffs start at this time.
    float GetGlobalTime() override { return 100.0f; }
};

class WorldServices : public CAppSkillServicesStub
{
public:
    bool IsLandWorld() override { return m_bLand; }
    bool m_bLand = true;
};

struct SentMessage
{
    std::uint8_t m_ucFamily;
    std::uint8_t m_ucSubtype;
    std::vector<std::uint8_t> m_kPayload;
};
std::vector<SentMessage> s_kSent;

bool RecordSend(std::uint8_t ucFamily, std::uint8_t ucSubtype, const void* pvPayload, std::uint16_t usLength)
{
    const auto* pucBytes = static_cast<const std::uint8_t*>(pvPayload);
    s_kSent.push_back({ucFamily, ucSubtype, std::vector<std::uint8_t>(pucBytes, pucBytes + usLength)});
    return true;
}
} // namespace hudtest

using namespace hudtest;

class CAppMainActorHudTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CreateDataRegistries();
        CAppObjectWorldServices::Set(&m_kBuffData);
        CAppObjectResourceServices::Set(&m_kBuffData);
        CAppObjectHudServices::Set(&m_kBuffData);
        m_kWorld.Install();
        CAppMainActorHud::SetSender(&RecordSend);
        s_kSent.clear();
        SetAvatarObjectID(1001);
        CAppMainActorHud::SetAvatarID(1001);
    }
    void TearDown() override
    {
        CAppMainActorHud::Reset();
        CAppMainActorHud::SetSender(nullptr);
        CAppSkillServicesStub::Uninstall();
        CAppObjectWorldServices::Set(nullptr);
        CAppObjectResourceServices::Set(nullptr);
        CAppObjectHudServices::Set(nullptr);
        CAppObjectRegistry::DestroyInstance();
        CAppCharacterStatusWindow::DestroyInstance();
        CAppShipStatusWindow::DestroyInstance();
        // The options make the key map table and may read the display modes.
        CAppGameOptions::DestroyInstance();
        CAppKeyMapTable::DestroyInstance();
        CAppDisplayModeList::DestroyInstance();
        DestroyDataRegistries();
    }

    // The icon value of each slot of a row (0 for an empty slot).
    static std::vector<int> Row(const char* pcName)
    {
        auto* pkList = static_cast<CAppIconListData*>(CAppDataRegistry::GetInstance()->Find(pcName));
        std::vector<int> kValues;
        if (!pkList)
            return kValues;
        for (std::uint32_t i = 0; i < pkList->GetSize(); ++i)
        {
            CAppIconData* pkIcon = pkList->GetAt(i);
            kValues.push_back(pkIcon ? pkIcon->GetItemInfo().m_ausWords[0] : 0);
        }
        return kValues;
    }
    static std::vector<int> Expected(std::initializer_list<int> kFirst)
    {
        std::vector<int> kValues(kFirst);
        kValues.resize(CAppMainActorHud::BUFF_SLOTS, 0);
        return kValues;
    }

    BuffDataServices m_kBuffData;
    WorldServices m_kWorld;
};

TEST_F(CAppMainActorHudTest, BuffRowsFollowTheAvatarsList)
{
    // A buff that comes before the avatar (the character download) is kept and shown once the avatar exists.
    CAppMainActorHud::AddBuff(1, 3, 2, -1.0f, 0, -1);
    EXPECT_EQ(Row("DID_AVATAR_BUFICONARRAY"), Expected({}));
    ASSERT_NE(CAppMainActorHud::CreateLandAvatar(), nullptr);
    EXPECT_EQ(Row("DID_AVATAR_BUFICONARRAY"), Expected({3}));

    CAppMainActorHud::AddBuff(2, 5, 2, 20.0f, 0, -1);
    CAppMainActorHud::AddBuff(3, 12, 2, -1.0f, 0, -1);
    CAppMainActorHud::AddBuff(4, 7, 4, -1.0f, 0, -1);  // a ship buff: not on the land row
    CAppMainActorHud::AddBuff(5, 99, 9, -1.0f, 0, -1); // no data: nothing
    EXPECT_EQ(Row("DID_AVATAR_BUFICONARRAY"), Expected({3, 5}));
    EXPECT_EQ(Row("DID_AVATAR_DEBUFICONARRAY"), Expected({12}));

    // A second buff of skill 3 keeps the first one's slot.
    CAppMainActorHud::AddBuff(6, 3, 2, 40.0f, 0, -1);
    EXPECT_EQ(Row("DID_AVATAR_BUFICONARRAY"), Expected({3, 5}));
    auto* pkActor = NiCastTo<CAppActorBase>(GetAvatar());
    ASSERT_NE(pkActor, nullptr);
    EXPECT_EQ(pkActor->GetBuffList().GetAt(CAppActorBuffList::BUFFS, 0)->GetBuffID(), 6);

    CAppMainActorHud::RemoveBuff(6);
    EXPECT_EQ(Row("DID_AVATAR_BUFICONARRAY"), Expected({5}));
    CAppMainActorHud::RemoveBuff(3);
    EXPECT_EQ(Row("DID_AVATAR_DEBUFICONARRAY"), Expected({}));
}

TEST_F(CAppMainActorHudTest, ShipShowsItsOwnGroupsAndExtraBuffsGetNoIcon)
{
    ASSERT_NE(CAppMainActorHud::CreateAvatarShip(), nullptr);
    CAppMainActorHud::AddBuff(1, 2, 2, -1.0f, 0, -1); // a character buff: not on the ship's row
    for (int i = 0; i < 20; ++i)
        CAppMainActorHud::AddBuff(10 + i, static_cast<std::uint16_t>(10 + i), 4, -1.0f, 0, -1);
    CAppMainActorHud::AddBuff(40, 4, 4, -1.0f, 0, -1);
    EXPECT_EQ(Row("DID_AVATAR_BUFICONARRAY"), Expected({4}));
    const std::vector<int> kDebuffs = Row("DID_AVATAR_DEBUFICONARRAY");
    ASSERT_EQ(kDebuffs.size(), CAppMainActorHud::BUFF_SLOTS);
    for (int iValue : kDebuffs)
        EXPECT_NE(iValue, 0);
    // Leaving the world empties the rows.
    CAppMainActorHud::ReleaseAvatar();
    CAppMainActorHud::RefreshBuffIcons();
    EXPECT_EQ(Row("DID_AVATAR_DEBUFICONARRAY"), Expected({}));
}

TEST_F(CAppMainActorHudTest, BuffsAndTheirRowsSurviveTheSwapBetweenLandAvatarAndShip)
{
    CAppAvatarActor* pkLand = CAppMainActorHud::CreateLandAvatar();
    ASSERT_NE(pkLand, nullptr);
    // The avatar asks the HUD: its list is the HUD's, and its own buff calls land there.
    ASSERT_EQ(&pkLand->GetBuffList(), &CAppMainActorHud::GetEffectSet());
    pkLand->AddBuff(1, 3, 2, 25.0f, 0, -1);
    CAppMainActorHud::AddBuff(2, 12, 2, 8.0f, 0, -1);
    CAppMainActorHud::AddBuff(3, 7, 4, -1.0f, 0, -1);
    CAppMainActorHud::RefreshBuffIcons();
    EXPECT_EQ(Row("DID_AVATAR_BUFICONARRAY"), Expected({3}));
    EXPECT_EQ(Row("DID_AVATAR_DEBUFICONARRAY"), Expected({12}));

    // Land -> ship: the land avatar goes, the list stays and shows its sea half; no record keeps the old owner.
    CAppAvatarShip* pkShip = CAppMainActorHud::CreateAvatarShip();
    ASSERT_NE(pkShip, nullptr);
    EXPECT_EQ(GetAvatarActor(), nullptr);
    ASSERT_EQ(&pkShip->GetBuffList(), &CAppMainActorHud::GetEffectSet());
    EXPECT_EQ(Row("DID_AVATAR_BUFICONARRAY"), Expected({7}));
    EXPECT_EQ(Row("DID_AVATAR_DEBUFICONARRAY"), Expected({}));
    CAppMainActorHud::GetEffectSet().ForEachRecord([&](CAppActorBuff* pkBuff)
                                                   { EXPECT_EQ(pkBuff->GetOwner(), pkShip); });
    // A buff removed at sea by the ship's own call goes from the one list.
    pkShip->RemoveBuff(3);
    CAppMainActorHud::RefreshBuffIcons();
    EXPECT_EQ(Row("DID_AVATAR_BUFICONARRAY"), Expected({}));

    // Ship -> land: the land buffs are back with their rows, and their time texts run on.
    CAppMainActorHud::ReleaseAvatar();
    CAppAvatarActor* pkBack = CAppMainActorHud::CreateLandAvatar();
    ASSERT_NE(pkBack, nullptr);
    EXPECT_EQ(Row("DID_AVATAR_BUFICONARRAY"), Expected({3}));
    EXPECT_EQ(Row("DID_AVATAR_DEBUFICONARRAY"), Expected({12}));
    CAppMainActorHud::GetEffectSet().ForEachRecord([&](CAppActorBuff* pkBuff)
                                                   { EXPECT_EQ(pkBuff->GetOwner(), pkBack); });
    const float fStart = CAppMainActorHud::GetEffectSet().GetAt(CAppActorBuffList::BUFFS, 0)->GetStartTime();
    EXPECT_FLOAT_EQ(fStart, 100.0f);
    CAppMainActorHud::UpdateAvatarBuffTimes(false, fStart + 5.5f);
    auto* pkText = static_cast<CAppStringData*>(CAppDataRegistry::GetInstance()->Find("DID_AVATAR_LEFTBUFTIME1"));
    ASSERT_NE(pkText, nullptr);
    EXPECT_EQ(std::string(pkText->GetText()).substr(0, 2), "19");
    EXPECT_FLOAT_EQ(CAppMainActorHud::GetEffectSet().GetAt(CAppActorBuffList::DEBUFFS, 0)->GetRemaining(), 2.5f);

    // Back to the lobby keeps the list; the login stage clears it.
    CAppMainActorHud::ReleaseMainActor();
    EXPECT_EQ(CAppMainActorHud::GetEffectSet().GetBuffCount(), 1u);
    CAppMainActorHud::ClearBuffList();
    EXPECT_EQ(CAppMainActorHud::GetEffectSet().GetBuffCount(), 0u);
}

TEST_F(CAppMainActorHudTest, SkillStateEntriesGoToTheGroupOfTheirWorldWithoutIcons)
{
    CAppActorBuffList& kList = CAppMainActorHud::GetEffectSet();
    // Kept without an avatar, by the act type's world; an act without a state or without data is nothing.
    CAppMainActorHud::AddSkillStateEntry(2, 50);
    CAppMainActorHud::AddSkillStateEntry(4, 51);
    CAppMainActorHud::AddSkillStateEntry(2, 50);
    CAppMainActorHud::AddSkillStateEntry(2, 3);
    CAppMainActorHud::AddSkillStateEntry(9, 50);
    EXPECT_EQ(kList.GetCount(CAppActorBuffList::CONDITIONS), 1u);
    EXPECT_EQ(kList.GetCount(CAppActorBuffList::SHIP_CONDITIONS), 1u);
    ASSERT_NE(CAppMainActorHud::CreateLandAvatar(), nullptr);
    EXPECT_EQ(Row("DID_AVATAR_BUFICONARRAY"), Expected({}));
    EXPECT_EQ(Row("DID_AVATAR_DEBUFICONARRAY"), Expected({}));
    EXPECT_EQ(kList.GetAt(CAppActorBuffList::CONDITIONS, 0)->GetOwner(), GetAvatarActor());

    EXPECT_TRUE(CAppMainActorHud::RemoveSkillStateEntry(2, 50));
    EXPECT_FALSE(CAppMainActorHud::RemoveSkillStateEntry(2, 50));
    EXPECT_TRUE(CAppMainActorHud::RemoveSkillStateEntry(4, 51));
    EXPECT_EQ(kList.GetCount(CAppActorBuffList::CONDITIONS) + kList.GetCount(CAppActorBuffList::SHIP_CONDITIONS), 0u);
}

TEST_F(CAppMainActorHudTest, KeptValuesReachEveryNewAvatarAndTheLobbyForgetsThem)
{
    // The parameter value and the camp values before any avatar exists.
    CAppMainActorHud::SetPendingValue(42);
    CAppMainActorHud::SetPendingWarState(3, 77);
    CAppMainActorHud::SetPvp(true);
    CAppAvatarActor* pkLand = CAppMainActorHud::CreateLandAvatar();
    ASSERT_NE(pkLand, nullptr);
    EXPECT_EQ(pkLand->GetVisualValue(), 42);
    EXPECT_EQ(pkLand->GetCampCode(), 3);
    EXPECT_EQ(pkLand->GetCampID(), 77);
    CAppAvatarShip* pkShip = CAppMainActorHud::CreateAvatarShip();
    ASSERT_NE(pkShip, nullptr);
    EXPECT_EQ(pkShip->GetVisualValue(), 42);
    EXPECT_EQ(pkShip->GetCampCode(), 3);
    EXPECT_EQ(pkShip->GetCampID(), 77);
    // The ship carries the kept PvP mark (its own flag, which the HUD set without asking itself again).
    EXPECT_TRUE(pkShip->CAppUserShip::GetPvPMark());

    // The lobby entry: flags and the value go, the avatar is released, the player has no object id.
    CAppMainActorHud::SetFigure(true);
    CAppMainActorHud::ReleaseMainActor();
    EXPECT_EQ(GetAvatar(), nullptr);
    EXPECT_FALSE(CAppMainActorHud::IsFigure());
    EXPECT_FALSE(CAppMainActorHud::IsPvp());
    EXPECT_EQ(CAppMainActorHud::GetPendingValue(), 0);
    EXPECT_EQ(GetAvatarObjectID(), 0xFFFFFFFFu);
    CAppMainActorHud::SetAvatarID(1001);
    EXPECT_EQ(CAppMainActorHud::CreateLandAvatar()->GetVisualValue(), 0);
}

// The avatar ship is built from the fleet's current ship: every part it holds besides the hull is fitted on its slot
// (the guns the battle modes read, the masts and fittings), empty slots are left alone.
TEST_F(CAppMainActorHudTest, TheAvatarShipGetsTheCurrentShipsParts)
{
    struct FittingServices : CAppShipServicesAbsent
    {
        bool FitShipPart(CAppObjectBase* pkShip, int32_t iSlot, uint16_t usCode) override
        {
            m_kFitted.push_back(std::to_string(pkShip->GetObjectID()) + " " + std::to_string(iSlot) + " " +
                                std::to_string(usCode));
            return true;
        }
        std::vector<std::string> m_kFitted;
    } kServices;
    SetShipServices(CAppShipServices::AllOf(kServices));
    CAppShipStatusWindow* pkFleet = CAppShipStatusWindow::GetInstance();
    pkFleet->ResetSlots(2);
    for (std::uint8_t ucSlot : {0, 1})
    {
        CAppShipData* pkShip = pkFleet->GetOrCreateShip(ucSlot);
        ASSERT_NE(pkShip, nullptr);
        for (std::int32_t i = 0; i < CAppShipData::SLOT_CNT; ++i)
            pkShip->SetPartItem(i, CAppShipData::EMPTY_ITEM);
        pkShip->SetPartItem(0, 1);
        pkShip->SetPartItem(ucSlot == 1 ? 7 : 8, 2);
    }
    pkFleet->GetOrCreateShip(1)->SetPartItem(3, 5);
    pkFleet->SelectShip(1);
    ASSERT_NE(CAppMainActorHud::CreateAvatarShip(), nullptr);
    SetShipServices({});
    EXPECT_EQ(kServices.m_kFitted, (std::vector<std::string>{"1001 3 5", "1001 7 2"}));
}

TEST_F(CAppMainActorHudTest, HPAndManaGoToTheWindowOfTheWorld)
{
    CAppShipStatusWindow* pkShips = CAppShipStatusWindow::GetInstance();
    pkShips->ResetSlots(1);
    CAppShipData* pkShip = pkShips->GetOrCreateShip(0);
    ASSERT_NE(pkShip, nullptr);
    pkShips->SelectShip(0);
    CAppCharacterStatusWindow* pkCharacter = CAppCharacterStatusWindow::GetInstance();

    m_kWorld.m_bLand = true;
    CAppMainActorHud::OnMaxHPChanged(500);
    CAppMainActorHud::OnHPChanged(320);
    CAppMainActorHud::OnMaxMPChanged(90);
    CAppMainActorHud::OnMPChanged(40);
    EXPECT_EQ(pkCharacter->GetHP(), 320);
    EXPECT_EQ(pkCharacter->GetACT(), 40);
    EXPECT_EQ(pkShip->GetCurDurability(), 0);
    EXPECT_EQ(pkShip->GetCurEnergy(), 0);

    m_kWorld.m_bLand = false;
    CAppMainActorHud::OnMaxHPChanged(800);
    CAppMainActorHud::OnHPChanged(700);
    CAppMainActorHud::OnMaxMPChanged(60);
    CAppMainActorHud::OnMPChanged(25);
    EXPECT_EQ(pkShip->GetMaxDurability(), 800);
    EXPECT_EQ(pkShip->GetCurDurability(), 700);
    EXPECT_EQ(pkShip->GetMaxEnergy(), 60);
    EXPECT_EQ(pkShip->GetCurEnergy(), 25);
    EXPECT_EQ(pkCharacter->GetHP(), 320);
    EXPECT_EQ(pkCharacter->GetACT(), 40);
}

TEST_F(CAppMainActorHudTest, LandAvatarSendsHatThenCloakVisibility)
{
    // No options file here: the options start from their initial values.
    SetOptionsFatalHook([](const char*, const char*) {});
    CAppGameOptions* pkOptions = CAppGameOptions::GetInstance();
    SetOptionsFatalHook(nullptr);
    pkOptions->SetBool(CAppGameOptions::eShowHat, false);
    pkOptions->SetBool(CAppGameOptions::eShowCloak, true);
    ASSERT_NE(CAppMainActorHud::CreateLandAvatar(), nullptr);
    ASSERT_EQ(s_kSent.size(), 2u);
    const std::vector<std::uint8_t> kHat = {0xE9, 0x03, 0, 0, 0, 0, 0, 0, 0};
    const std::vector<std::uint8_t> kCloak = {0xE9, 0x03, 0, 0, 11, 0, 0, 0, 1};
    EXPECT_EQ(s_kSent[0].m_ucFamily, 16);
    EXPECT_EQ(s_kSent[0].m_ucSubtype, 20);
    EXPECT_EQ(s_kSent[0].m_kPayload, kHat);
    EXPECT_EQ(s_kSent[1].m_ucFamily, 16);
    EXPECT_EQ(s_kSent[1].m_ucSubtype, 20);
    EXPECT_EQ(s_kSent[1].m_kPayload, kCloak);
}

TEST_F(CAppMainActorHudTest, StunFigureIsKeptForTheNextAvatar)
{
    CAppMainActorHud::SetFigure(true);
    CAppAvatarActor* pkAvatar = CAppMainActorHud::CreateLandAvatar();
    ASSERT_NE(pkAvatar, nullptr);
    EXPECT_TRUE(pkAvatar->IsStunned());
    CAppMainActorHud::SetFigure(false);
    EXPECT_FALSE(pkAvatar->IsStunned());
    // Returning to the lobby forgets it.
    CAppMainActorHud::SetFigure(true);
    CAppMainActorHud::Reset();
    EXPECT_FALSE(CAppMainActorHud::IsFigure());
}

TEST(CAppMainActorHudPortraitTest, FileNameTakesTheClassLetterUnlessItIsHash)
{
    EXPECT_EQ(CAppMainActorHud::BuildPortraitFile("Actor\\User\\", "pc_m", 'W'), "Actor\\User\\pc_m\\pc_m_W.png");
    EXPECT_EQ(CAppMainActorHud::BuildPortraitFile("Actor\\User\\", "pc_m", '#'), "Actor\\User\\pc_m\\pc_m.png");
}
