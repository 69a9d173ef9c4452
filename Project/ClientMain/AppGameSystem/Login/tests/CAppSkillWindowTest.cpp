#include "CAppSkillWindow.h"
#include "CAppSkillUseChecker.h"
#include "CmdSkillWindow.h"
#include "SkillTableFixture.h"

#include "AppGameAccessors.h"
#include "CAppAvatarActor.h"
#include "CAppDataRegistry.h"
#include "CAppIconData.h"
#include "CAppLinkObjects.h"
#include "CAppMonsterActor.h"
#include "CAppObjectRegistry.h"
#include "CAppSkillObjectBase.h"

#include <algorithm>
#include <functional>
#include <memory>

namespace
{
// Skill rows of the window tests: act type 3 (the "cp" codes) for class group 3 (class 3) and group 4 (class 4),
// act type 4 for the naval list. Each skill has its level-0 row (even) and its level-1 row (odd).
class CAppSkillWindowTest : public SkillTableFixture
{
protected:
    void SetUp() override
    {
        SkillTableFixture::SetUp();
        Row(3, 10, "cp006400l0", "cp006400", 4, 0);
        Row(3, 11, "cp006400l1", "cp006400", 4, 0);
        Row(3, 12, "cp007000l0", "cp007000", 0, 0, 1000);
        Row(3, 13, "cp007000l1", "cp007000", 0, 0, 1000);
        Row(3, 14, "cp002300l0", "cp002300", 2, 0);
        Row(3, 15, "cp002300l1", "cp002300", 2, 0);
        Row(3, 16, "cp006800l0", "cp006800", 1, 0);
        Row(3, 17, "cp006800l1", "cp006800", 1, 0);
        Row(3, 20, "cp003400l0", "cp003400", 0, 0, 1000);
        Row(3, 21, "cp003400l1", "cp003400", 0, 0, 1000);
        Row(3, 22, "cp007100l0", "cp007100", 0, 0);
        Row(3, 23, "cp007100l1", "cp007100", 0, 0);
        Row(3, 24, "cp003100l0", "cp003100", 0, 0, 1000);
        Row(3, 25, "cp003100l1", "cp003100", 0, 0, 1000);
        Row(4, 0, "sksinso00", "sksinso00", 0, 0, 0);
        Row(4, 1, "sksinso01", "sksinso00", 0, 0, 0);
        SetTargets(3, 11, "M");

        m_spAvatar = std::make_unique<CAppAvatarActor>(10);
        m_spAvatar->SetMaxHP(100);
        SetHP(*m_spAvatar, 100);
        m_kServices.m_pkAvatar = m_spAvatar.get();
        m_spMonster = std::make_unique<CAppMonsterActor>(40);
        m_spMonster->SetMaxHP(100);
        SetHP(*m_spMonster, 100);
        CAppObjectRegistry::GetInstance()->Register(40, m_spMonster.get());
        m_pkWindow = CAppSkillWindow::GetInstance();
        m_pkChecker = CAppSkillUseChecker::GetInstance();
    }
    void TearDown() override
    {
        CAppSkillWindow::DestroyInstance();
        CAppSkillUseChecker::DestroyInstance();
        CAppObjectRegistry::DestroyInstance();
        m_spMonster.reset();
        m_spAvatar.reset();
        SkillTableFixture::TearDown();
    }
    static void SetHP(CAppObjectBase& kObject, int32_t iHP)
    {
        CAppHPChange kChange;
        kChange.m_iNewHP = iHP;
        kObject.ApplyHPChange(kChange);
    }
    static void SetTargets(int32_t iActType, uint16_t usRow, const char* pcLetters)
    {
        ASSERT_TRUE(ItemTableTree::PutSkillText(iActType, usRow, TARGET_LETTERS, pcLetters, 32));
    }
    // The class's lists with the skill of a group learnt at level 1 under a slot.
    CAppSkillObjectBase* Learn(int32_t iClass, uint16_t usRow, uint8_t ucSlot)
    {
        if (m_pkWindow->GetCombatList()->GetCount() == 0)
        {
            m_pkWindow->InitLists(iClass);
            m_pkWindow->SetListMode(0);
        }
        m_pkWindow->OnSkillLearnt(3, ucSlot, usRow, nullptr);
        return m_pkWindow->FindSkill(ucSlot);
    }

    std::unique_ptr<CAppAvatarActor> m_spAvatar;
    std::unique_ptr<CAppMonsterActor> m_spMonster;
    CAppSkillWindow* m_pkWindow = nullptr;
    CAppSkillUseChecker* m_pkChecker = nullptr;
};

TEST_F(CAppSkillWindowTest, CheckerAnswersAndMessages)
{
    CAppSkillObjectBase* pkCast = Learn(3, 13, 1);
    CAppSkillObjectBase* pkToggle = Learn(3, 15, 2);
    CAppSkillObjectBase* pkPassive = Learn(3, 17, 3);
    ASSERT_TRUE(pkCast && pkToggle && pkPassive);
    CAppMonsterActor* pkMonster = m_spMonster.get();
    struct Case
    {
        const char* pcName;
        std::function<void()> fnSetUp;
        CAppSkillObjectBase* pkSkill;
        int32_t iExpected;
        std::vector<std::string> kMessages;
    } akCases[] = {
        {"usable, enemy target", [] {}, pkCast, 1, {}},
        {"cooldown on land arms silently", [&] { pkCast->SetCooldown(2.0f, 0.5f); }, pkCast, 4, {}},
        {"cooldown elsewhere tells",
         [&]
         {
             pkCast->SetCooldown(2.0f, 0.5f);
             m_kServices.m_bLand = false;
         },
         pkCast,
         4,
         {"ERR_SKILLCOOLTIME"}},
        {"a switched-on toggle passes its cooldown",
         [&]
         {
             pkToggle->SetCooldown(2.0f, 0.5f);
             pkToggle->SetToggled(true);
         },
         pkToggle,
         1,
         {}},
        {"casting arms", [&] { m_pkChecker->SetCastingFlag(true); }, pkCast, 4, {}},
        {"passive refused", [] {}, pkPassive, 0, {"ERR_PASSIVESKILLCANTUSE"}},
        {"port refuses", [&] { m_kServices.m_bPort = true; }, pkCast, 0, {"ERR_WRONGAREA"}},
        {"pending act arms", [&] { m_kServices.m_bPending = true; }, pkCast, 4, {}},
        {"no level", [&] { m_pkWindow->OnSkillLearnt(3, 1, 12, nullptr); }, nullptr, 0, {"ERR_NOLEVELSKILL"}},
    };
    for (Case& kCase : akCases)
    {
        m_kServices.m_kCalls.clear();
        m_kServices.m_bLand = true;
        m_kServices.m_bPort = false;
        m_kServices.m_bPending = false;
        m_pkChecker->SetCastingFlag(false);
        pkCast->SetCooldown(0.0f, 0.0f);
        pkToggle->SetCooldown(0.0f, 0.0f);
        kCase.fnSetUp();
        CAppSkillObjectBase* pkSkill = kCase.pkSkill ? kCase.pkSkill : m_pkWindow->FindSkill(1);
        EXPECT_EQ(m_pkChecker->Check(pkSkill, pkMonster), kCase.iExpected) << kCase.pcName;
        EXPECT_EQ(m_kServices.m_kCalls, kCase.kMessages) << kCase.pcName;
    }
}

TEST_F(CAppSkillWindowTest, FishingHealthAndTargets)
{
    // The fishing skill passes as a passive skill.
    Row(2, 2, "ck500000", "ck500000", 1, 0);
    m_pkWindow->InitLists(4);
    m_pkWindow->SetListMode(0);
    CAppSkillObjectBase* pkFishing = m_pkWindow->GetCombatList()->GetAt(19);
    ASSERT_NE(pkFishing, nullptr);
    EXPECT_EQ(m_pkChecker->Check(pkFishing, nullptr), 1);

    // "cp007100" is refused at 10 % health and allowed above.
    CAppSkillObjectBase* pkHealth = Learn(4, 23, 5);
    ASSERT_NE(pkHealth, nullptr);
    SetTargets(3, 23, "M");
    SetHP(*m_spAvatar, 10);
    m_kServices.m_kCalls.clear();
    EXPECT_EQ(m_pkChecker->Check(pkHealth, nullptr), 0);
    EXPECT_EQ(m_kServices.m_kCalls, (std::vector<std::string>{"SKILLINNOTUSE"}));
    SetHP(*m_spAvatar, 11);
    EXPECT_EQ(m_pkChecker->Check(pkHealth, nullptr), 3) << "letters M without a target: on the avatar";

    // Target letters without and with a target.
    struct Case
    {
        const char* pcLetters;
        bool bTarget;
        int32_t iExpected;
    } akCases[] = {{"M", false, 3}, {"M", true, 3},  {"O", false, 0}, {"O", true, 1}, {"P", true, 1},
                   {"E", false, 0}, {"H", false, 3}, {"H", true, 3},  {"Q", true, 2}};
    for (const Case& kCase : akCases)
    {
        SetTargets(3, 23, kCase.pcLetters);
        EXPECT_EQ(m_pkChecker->CheckTarget(pkHealth, kCase.bTarget ? m_spMonster.get() : nullptr), kCase.iExpected)
            << kCase.pcLetters << kCase.bTarget;
    }
    // Skills aimed at a position need no target.
    for (int32_t iKind : {2, 3, 4})
    {
        ASSERT_TRUE(ItemTableTree::PutSkillI32(3, 23, TARGET_KIND, iKind));
        EXPECT_EQ(m_pkChecker->CheckTarget(pkHealth, nullptr), 1) << iKind;
    }
}

TEST_F(CAppSkillWindowTest, ACastSendsItsRequestAtTheStartAndTheEffectAtTheEnd)
{
    CAppSkillObjectBase* pkCast = Learn(3, 13, 1);
    ASSERT_NE(pkCast, nullptr);
    m_kServices.m_fTime = 10.0f;
    m_pkWindow->ExecuteSkill(pkCast, m_spMonster.get(), 0.0f, 0.0f, 0.0f, 3, 0);
    EXPECT_TRUE(m_pkWindow->IsCasting());
    EXPECT_FALSE(m_pkChecker->IsNotCasting());
    EXPECT_FLOAT_EQ(m_pkWindow->GetCastDuration(), 1.3f) << "1000 ms without a type-7 weapon";
    EXPECT_EQ(m_kServices.m_kCalls, (std::vector<std::string>{"cast 3 1"}));
    m_pkWindow->Update(11.2f, 0.1f);
    EXPECT_TRUE(m_pkWindow->IsCasting());
    m_pkWindow->Update(11.4f, 0.2f);
    EXPECT_FALSE(m_pkWindow->IsCasting());
    EXPECT_EQ(m_kServices.m_kCalls, (std::vector<std::string>{"cast 3 1", "target 3 40 1"}));

    // A type-7 weapon applies the character's modifiers: 1000 x 1.5 + 100 + 300.
    m_kServices.m_iWeapon = 7;
    m_pkWindow->ExecuteSkill(pkCast, m_spMonster.get(), 0.0f, 0.0f, 0.0f, 3, 0);
    EXPECT_FLOAT_EQ(m_pkWindow->GetCastDuration(), 1.9f);
}

TEST_F(CAppSkillWindowTest, ADyingTargetCancelsTheCastExceptForSomeSkills)
{
    for (uint16_t usRow : {uint16_t(13), uint16_t(21)})
    {
        CAppSkillWindow::DestroyInstance();
        m_pkWindow = CAppSkillWindow::GetInstance();
        CAppSkillObjectBase* pkCast = Learn(usRow == 13 ? 3 : 4, usRow, 1);
        ASSERT_NE(pkCast, nullptr);
        SetHP(*m_spMonster, 100);
        m_spMonster->SetStateFlags(0);
        m_kServices.m_kCalls.clear();
        m_pkWindow->ExecuteSkill(pkCast, m_spMonster.get(), 0.0f, 0.0f, 0.0f, 3, 0);
        m_spMonster->SetStateFlags(OBJ_STATE_DEAD);
        m_pkWindow->Update(1.5f, 0.5f);
        const bool bKeeps = usRow == 21;
        EXPECT_EQ(m_pkWindow->IsCasting(), bKeeps) << usRow;
        EXPECT_EQ(std::find(m_kServices.m_kCalls.begin(), m_kServices.m_kCalls.end(), "6/6") !=
                      m_kServices.m_kCalls.end(),
                  !bKeeps)
            << usRow;
    }
}

TEST_F(CAppSkillWindowTest, AreaSkillsTakeTwoStepsAndTogglesSwitchOff)
{
    CAppSkillObjectBase* pkArea = Learn(3, 11, 4);
    ASSERT_NE(pkArea, nullptr);
    m_pkWindow->ExecuteSkill(pkArea, nullptr, 0.0f, 0.0f, 0.0f, 3, 0);
    EXPECT_EQ(m_pkWindow->GetSelectedSkill(), pkArea);
    EXPECT_EQ(m_kServices.m_kCalls, (std::vector<std::string>{"area-cursor on 60"}));
    m_pkWindow->UseSkill(pkArea, 0xFFFFFFFFu);
    EXPECT_EQ(m_kServices.m_kCalls.size(), 1u) << "the selected skill again does nothing";
    m_pkWindow->ExecuteSkill(pkArea, nullptr, 5.0f, 0.0f, 0.0f, 3, 0);
    EXPECT_EQ(m_pkWindow->GetSelectedSkill(), nullptr);
    EXPECT_EQ(m_kServices.m_kCalls.back(), "target 3 10 4") << "kind 0: on the avatar";

    CAppSkillObjectBase* pkToggle = Learn(3, 15, 2);
    pkToggle->SetToggled(true);
    m_kServices.m_kCalls.clear();
    m_pkWindow->ExecuteSkill(pkToggle, nullptr, 0.0f, 0.0f, 0.0f, 3, 0);
    EXPECT_EQ(m_kServices.m_kCalls, (std::vector<std::string>{"6/45 2"}));
}

TEST_F(CAppSkillWindowTest, UsesArmTabsAndCommands)
{
    CAppSkillObjectBase* pkCast = Learn(3, 13, 1);
    ASSERT_NE(pkCast, nullptr);
    pkCast->SetCooldown(2.0f, 0.0f);
    m_pkWindow->UseSkill(pkCast, 40);
    EXPECT_EQ(m_pkWindow->GetArmedSkillIndex(), 1);
    m_kServices.m_kCalls.clear();
    m_pkWindow->UseSkill(pkCast, 40);
    EXPECT_TRUE(m_kServices.m_kCalls.empty()) << "the armed skill again does nothing";
    // The reservation may fire it only once both timers ran out; no pet skill is armed.
    EXPECT_FALSE(m_pkWindow->IsArmedSkillReady()) << "its cooldown runs";
    pkCast->SetCooldown(2.0f, 2.0f);
    pkCast->SetSecondCooldown(0.5f, 0.0f);
    EXPECT_FALSE(m_pkWindow->IsArmedSkillReady()) << "its second timer runs";
    pkCast->SetSecondCooldown(0.5f, 0.5f);
    EXPECT_TRUE(m_pkWindow->IsArmedSkillReady());
    EXPECT_FALSE(m_pkWindow->FireArmedPetSkill(nullptr));
    m_pkWindow->FireArmedSkill(40);
    EXPECT_EQ(m_pkWindow->GetArmedSkillIndex(), CAppSkillWindow::NO_SLOT);
    EXPECT_FALSE(m_pkWindow->IsArmedSkillReady());
    EXPECT_FALSE(m_kServices.m_kCalls.empty()) << "the armed skill went to the server";
    m_pkWindow->DisarmSkill();
    m_kServices.m_kCalls.clear();

    // At sea the land tab refuses; a position past the list is ignored.
    m_pkWindow->SetListMode(1);
    CmdUseSkillSlot kUse;
    ASSERT_TRUE(kUse.SetArgument("0"));
    kUse.Execute();
    EXPECT_EQ(m_kServices.m_kCalls, (std::vector<std::string>{"ERR_NOTUSEARESKILL"}));
    m_pkWindow->SetActiveTab(1);
    ASSERT_TRUE(kUse.SetArgument("500"));
    kUse.Execute();
    EXPECT_EQ(m_kServices.m_kCalls, (std::vector<std::string>{"ERR_NOTUSEARESKILL"}));
}

// What the skill window changes on a skill reaches the quick-slot bar's icons of its links: a server cooldown, the
// global half-second after a use, a toggle skill's state, the selection and its clearing, arming and disarming.
TEST_F(CAppSkillWindowTest, CooldownsTogglesAndTheSelectionReachTheQuickSlots)
{
    CAppSkillObjectBase* pkCast = Learn(3, 13, 1);
    CAppSkillObjectBase* pkToggle = Learn(3, 15, 2);
    ASSERT_NE(pkCast, nullptr);
    ASSERT_NE(pkToggle, nullptr);
    const std::string kCast = pkCast->GetSkillCode();
    const std::string kToggle = pkToggle->GetSkillCode();
    // A link registered with the skill, as the quick-slot bar's are.
    std::unique_ptr<CAppLinkSkill> spLink(NiCastTo<CAppLinkSkill>(pkToggle->CreateAndAddLink()));
    ASSERT_NE(spLink, nullptr);
    const CAppLinkSkill* pkLink = spLink.get();
    m_kServices.m_kQuickStates.clear();
    m_pkWindow->StartCooldownBySlot(1, 3000);
    m_pkWindow->StartGlobalCooldown();
    m_pkWindow->SetToggleState(2, true);
    EXPECT_TRUE(pkLink->GetToggle()) << "the link keeps the state byte for the bar's next refresh";
    m_pkWindow->SelectSkill(pkCast);
    m_pkWindow->ClearSelectedSkill();
    m_pkWindow->ClearSelectedSkill();
    m_pkWindow->StartCooldownBySlot(9, 3000);
    m_pkWindow->ArmSkill(pkCast);
    m_pkWindow->ArmSkill(pkCast);
    m_pkWindow->DisarmSkill();
    m_pkWindow->DisarmSkill();
    m_pkWindow->SetToggleState(2, false);
    EXPECT_FALSE(pkLink->GetToggle());
    EXPECT_EQ(m_kServices.m_kQuickStates,
              (std::vector<std::string>{"cooldown " + kCast + " off 0.000000", "cooldown-all - off 0.500000",
                                        "usable " + kToggle + " on 0.000000", "selected " + kCast + " on 0.000000",
                                        "selected - off 0.000000", "toggled " + kCast + " on 0.000000",
                                        "toggled " + kCast + " off 0.000000", "usable " + kToggle + " off 0.000000"}))
        << "a second clearing, arming or disarming and an unknown slot show nothing";
}

// The armed skill's own icon in the skill view carries the toggle mark: it moves to the next armed skill, survives
// the icon's rebuild by a cooldown, and goes with the disarm or the fire.
TEST_F(CAppSkillWindowTest, TheArmedSkillsIconCarriesTheToggleMark)
{
    // The icon lists are data items: the window is made again over a data registry.
    CAppSkillWindow::DestroyInstance();
    CreateDataRegistries();
    m_pkWindow = CAppSkillWindow::GetInstance();
    struct RegistryGuard
    {
        ~RegistryGuard()
        {
            CAppSkillWindow::DestroyInstance();
            DestroyDataRegistries();
        }
    } kGuard;
    CAppSkillObjectBase* pkCast = Learn(3, 13, 1);
    CAppSkillObjectBase* pkToggle = Learn(3, 15, 2);
    ASSERT_NE(pkCast, nullptr);
    ASSERT_NE(pkToggle, nullptr);
    m_pkWindow->RebuildIconArrays();
    CAppIconListData* pkIcons = m_pkWindow->GetLandIcons();
    ASSERT_NE(pkIcons, nullptr);
    auto Marked = [&](const CAppSkillObjectBase* pkSkill)
    {
        const CAppIconData* pkIcon = pkIcons->GetAt(static_cast<uint32_t>(pkSkill->GetListPosition()));
        return pkIcon && pkIcon->IsToggled();
    };
    EXPECT_FALSE(Marked(pkCast));
    EXPECT_FALSE(Marked(pkToggle));
    m_pkWindow->ArmSkill(pkCast);
    EXPECT_TRUE(Marked(pkCast));
    EXPECT_FALSE(Marked(pkToggle));
    m_pkWindow->ArmSkill(pkToggle);
    EXPECT_FALSE(Marked(pkCast)) << "the former armed skill loses the mark";
    EXPECT_TRUE(Marked(pkToggle));
    m_pkWindow->StartCooldownBySlot(2, 3000);
    EXPECT_TRUE(Marked(pkToggle)) << "the icon rebuilt for the cooldown keeps it";
    m_pkWindow->DisarmSkill();
    EXPECT_FALSE(Marked(pkToggle));
    // Fired by the reservation: disarmed on the way to the server.
    m_pkWindow->ArmSkill(pkCast);
    m_pkWindow->FireArmedSkill(40);
    EXPECT_FALSE(Marked(pkCast));
}

TEST_F(CAppSkillWindowTest, LevelUpsResetsAndDeferredToggles)
{
    CAppSkillObjectBase* pkSkill = Learn(3, 13, 1);
    ASSERT_NE(pkSkill, nullptr);
    const int32_t iPosition = pkSkill->GetListPosition();
    CmdSkillUpgrade kUp;
    const std::string kArgument = "land," + std::to_string(iPosition);
    ASSERT_TRUE(kUp.SetArgument(kArgument.c_str()));
    kUp.Execute();
    EXPECT_TRUE(m_kServices.m_kCalls.empty()) << "no points";
    m_pkWindow->SetSkillPoints(0, 3);
    kUp.Execute();
    ASSERT_TRUE(kUp.SetArgument(("lands," + std::to_string(iPosition)).c_str()));
    kUp.Execute();
    // Any other word asks nothing either; an empty word or a position that is no number is refused.
    ASSERT_TRUE(kUp.SetArgument(("air," + std::to_string(iPosition)).c_str()));
    kUp.Execute();
    for (const char* pcBad : {"land,", ",3", "land", "sea,,3", "land,abc"})
        EXPECT_FALSE(kUp.SetArgument(pcBad)) << pcBad;
    m_pkWindow->SetCasting(true);
    ASSERT_TRUE(kUp.SetArgument(kArgument.c_str()));
    kUp.Execute();
    m_pkWindow->SetCasting(false);
    // A parent that is not learnt stops the level-up.
    ASSERT_TRUE(ItemTableTree::PutSkillText(3, 13, PARENTS, "cp002300l1", 12));
    kUp.Execute();
    EXPECT_EQ(m_kServices.m_kCalls,
              (std::vector<std::string>{"8/41 1 3 13", "NOTSKILLUPGRADSTATE", "LEARN_SKILL_FAIL_BY_PARENT"}));

    m_kServices.m_kCalls.clear();
    CmdSendSkillInit kReset;
    ASSERT_TRUE(kReset.SetArgument("0,0"));
    kReset.Execute();
    m_pkWindow->SetResetPoints(0, 1);
    kReset.Execute();
    ASSERT_TRUE(kReset.SetArgument("0,1"));
    kReset.Execute();
    EXPECT_EQ(m_kServices.m_kCalls, (std::vector<std::string>{"SKILLRESETPOINT_NOTHING", "8/36 0"}));

    // A toggle that arrives before a list is current waits for SetListMode.
    m_pkWindow->SetListMode(9);
    Learn(3, 15, 2);
    m_pkWindow->SetToggleFromServer(3, 15, true);
    EXPECT_TRUE(m_pkWindow->HasDeferredToggle());
    m_pkWindow->SetListMode(0);
    EXPECT_FALSE(m_pkWindow->HasDeferredToggle());
    EXPECT_TRUE(m_pkWindow->FindSkill(2)->IsToggled());
}

int32_t Number(const CAppIconData& kIcon)
{
    char acCode[8];
    uint32_t uiCount = 0;
    int32_t iNumber = 0;
    kIcon.GetIcon(acCode, uiCount, iNumber);
    return iNumber;
}

TEST_F(CAppSkillWindowTest, IconsFollowLearningLevelsAndRemovals)
{
    // The icon lists are data items: the window is made again over a data registry.
    CAppSkillWindow::DestroyInstance();
    CreateDataRegistries();
    m_pkWindow = CAppSkillWindow::GetInstance();
    struct RegistryGuard
    {
        ~RegistryGuard()
        {
            CAppSkillWindow::DestroyInstance();
            DestroyDataRegistries();
        }
    } kGuard;
    CAppSkillObjectBase* pkSkill = Learn(3, 13, 1);
    ASSERT_NE(pkSkill, nullptr);
    m_pkWindow->RebuildIconArrays();
    CAppIconListData* pkIcons = m_pkWindow->GetLandIcons();
    ASSERT_NE(pkIcons, nullptr);
    EXPECT_EQ(pkIcons->GetSize(), uint32_t(m_pkWindow->GetCombatList()->GetCount()));
    EXPECT_EQ(m_pkWindow->GetNavalIcons()->GetSize(), CAppSkillWindow::NAVAL_ICON_COUNT);
    const uint32_t uiPosition = uint32_t(pkSkill->GetListPosition());
    const CAppIconData* pkIcon = pkIcons->GetAt(uiPosition);
    ASSERT_NE(pkIcon, nullptr);
    EXPECT_EQ(Number(*pkIcon), pkSkill->GetLevel());
    EXPECT_EQ(pkIcon->IsBlocked(), pkSkill->GetLevel() == 0);
    EXPECT_EQ(pkIcon->GetItemInfo().m_iKind, 2);
    EXPECT_EQ(pkIcon->GetItemInfo().m_iID, 13);
    float fR = 0.0f, fG = 0.0f, fB = 0.0f;
    pkSkill->GetIconColour(fR, fG, fB);
    EXPECT_FLOAT_EQ(fR, pkSkill->GetLevel() > 0 ? 1.0f : 0.5f);

    // A level-up shows the new level; a removal puts the empty icon back, disabled.
    m_pkWindow->OnSkillLevelUp(1, 12);
    pkSkill = m_pkWindow->FindSkill(1);
    ASSERT_NE(pkSkill, nullptr);
    EXPECT_EQ(Number(*pkIcons->GetAt(uiPosition)), pkSkill->GetLevel());
    m_pkWindow->OnSkillRemoved(1);
    pkIcon = pkIcons->GetAt(uiPosition);
    ASSERT_NE(pkIcon, nullptr);
    EXPECT_TRUE(pkIcon->HasCodePrefix("def02"));
    EXPECT_TRUE(pkIcon->IsBlocked());
    EXPECT_EQ(Number(*pkIcon), -1);
}

// A selection or armed slot never outlives the skill object it names: a level-up replaces the object, a reset
// rebuilds it, a removal and new lists free it; each lets the selection and the armed slot go first. (Before,
// the window kept the freed object and a later removal read it: fuzz_skillmessages' selected_skill_freed seed.)
TEST_F(CAppSkillWindowTest, FreedSkillsTakeTheSelectionAndTheArmedSlotAlong)
{
    struct Step
    {
        const char* pcName;
        void (*pfnFree)(CAppSkillWindow* pkWindow);
    };
    const Step akSteps[] = {
        {"level-up", [](CAppSkillWindow* pkWindow) { pkWindow->OnSkillLevelUp(1, 12); }},
        {"removal", [](CAppSkillWindow* pkWindow) { pkWindow->OnSkillRemoved(1); }},
        {"new lists", [](CAppSkillWindow* pkWindow) { pkWindow->InitLists(3); }},
    };
    for (const Step& kStep : akSteps)
    {
        SCOPED_TRACE(kStep.pcName);
        m_pkWindow->InitLists(3);
        m_pkWindow->SetListMode(0);
        CAppSkillObjectBase* pkSkill = Learn(3, 13, 1);
        ASSERT_NE(pkSkill, nullptr);
        m_pkWindow->SelectSkill(pkSkill);
        m_pkWindow->ArmSkill(pkSkill);
        ASSERT_EQ(m_pkWindow->GetSelectedSkill(), pkSkill);
        ASSERT_EQ(m_pkWindow->GetArmedSkillIndex(), 1);
        kStep.pfnFree(m_pkWindow);
        EXPECT_EQ(m_pkWindow->GetSelectedSkill(), nullptr);
        EXPECT_EQ(m_pkWindow->GetArmedSkillIndex(), CAppSkillWindow::NO_SLOT);
        // The slot's removal after the object went reads nothing freed (ASan watches).
        m_pkWindow->OnSkillRemoved(1);
    }
    // Another skill's removal leaves the selection alone.
    m_pkWindow->InitLists(3);
    CAppSkillObjectBase* pkKept = Learn(3, 13, 1);
    ASSERT_NE(pkKept, nullptr);
    m_pkWindow->SelectSkill(pkKept);
    m_pkWindow->OnSkillRemoved(7);
    EXPECT_EQ(m_pkWindow->GetSelectedSkill(), pkKept);
}

// A quick slot restored by the download links a skill whose timers its links do not show yet: RefreshLinkedTimers
// writes the combat skill's cooldown and toggle timer, and the naval skill's cooldown, into the
// links; an unknown slot number does nothing.
TEST_F(CAppSkillWindowTest, RefreshLinkedTimersShowsEarlierTimersOnNewLinks)
{
    CAppSkillObjectBase* pkCombat = Learn(3, 13, 1);
    m_pkWindow->OnSkillLearnt(4, 2, 1, nullptr);
    CAppSkillObjectBase* pkNaval = m_pkWindow->FindSkill(2);
    ASSERT_TRUE(pkCombat && pkNaval);
    ASSERT_EQ(pkNaval, m_pkWindow->GetNavalList()->FindBySlot(2));
    pkCombat->SetCooldown(4.0f, 1.0f);
    pkCombat->SetRepeatTimer(2.0f, 0.5f);
    pkNaval->SetCooldown(6.0f, 2.0f);
    std::unique_ptr<CAppLinkObjectBase> spCombatLink(pkCombat->CreateAndAddLink());
    std::unique_ptr<CAppLinkObjectBase> spNavalLink(pkNaval->CreateAndAddLink());
    auto* pkCombatLink = NiCastTo<CAppLinkSkill>(spCombatLink.get());
    auto* pkNavalLink = NiCastTo<CAppLinkSkill>(spNavalLink.get());
    ASSERT_TRUE(pkCombatLink && pkNavalLink);
    // Links that do not show the timers yet (as a slot restored before its skill's timers were known).
    pkCombatLink->GetTimers() = CAppLinkTimers();
    pkNavalLink->GetTimers() = CAppLinkTimers();
    float fTotal = -1.0f, fElapsed = -1.0f;

    m_pkWindow->RefreshLinkedTimers(7);
    m_pkWindow->RefreshLinkedTimers(1);
    m_pkWindow->RefreshLinkedTimers(2);
    pkCombatLink->GetTimers().Get(0, fTotal, fElapsed);
    EXPECT_EQ(fTotal, 4.0f);
    EXPECT_EQ(fElapsed, 1.0f);
    pkCombatLink->GetTimers().Get(2, fTotal, fElapsed);
    EXPECT_EQ(fTotal, 2.0f);
    EXPECT_EQ(fElapsed, 0.5f);
    pkNavalLink->GetTimers().Get(0, fTotal, fElapsed);
    EXPECT_EQ(fTotal, 6.0f);
    EXPECT_EQ(fElapsed, 2.0f);
    // Both joined their lists' running skills: a frame moves their cooldowns on.
    m_pkWindow->Update(10.0f, 0.5f);
    pkCombat->GetCooldown(fTotal, fElapsed);
    EXPECT_FLOAT_EQ(fElapsed, 1.5f);
    pkNaval->GetCooldown(fTotal, fElapsed);
    EXPECT_FLOAT_EQ(fElapsed, 2.5f);
}
} // namespace
