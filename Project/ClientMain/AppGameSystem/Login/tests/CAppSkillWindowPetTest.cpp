// The summoned pet's skills in the skill window: the two-step position skill, the target request, the pet slots
// the server fills and empties, cooldowns by list position, and the selection on the five pet icons.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CAppDataRegistry.h"
#include "CAppIconData.h"
#include "CAppMonsterActor.h"
#include "CAppObjectRegistry.h"
#include "CAppPetActor.h"
#include "CAppScalarData.h"
#include "CAppSkillUseChecker.h"
#include "CAppSkillWindow.h"
#include "CmdSkillWindow.h"
#include "SkillTableFixture.h"

// The skill services with a summoned pet of type 1 and kind 2 whose five slots the test sets.
struct PetSkillServices : public RecordingSkillServices
{
    bool GetPetSkillSlot(int32_t iSlot, uint16_t& usPosition) override
    {
        if (!m_bPet || iSlot < 0 || iSlot >= 5)
            return false;
        usPosition = m_ausSlots[iSlot];
        return true;
    }
    bool GetPetInfo(int32_t& iType, int32_t& iKind, int32_t& iLevel) override
    {
        iType = 1;
        iKind = 2;
        iLevel = 10;
        return m_bPet;
    }
    void SetPetSkillSlot(int32_t iSlot, uint16_t usPosition) override { m_ausSlots[iSlot] = usPosition; }
    CAppObjectBase* GetPetObject() override { return m_pkPet; }
    bool SendPetSkillOnTarget(uint32_t uiSecondID, uint8_t ucPosition) override
    {
        m_kCalls.push_back("6/120 " + std::to_string(uiSecondID) + " " + std::to_string(ucPosition));
        return true;
    }
    bool SendPetSkillAtPosition(float fX, float fY, float fZ, uint8_t ucPosition) override
    {
        m_kCalls.push_back("6/121 " + std::to_string(int(fX)) + " " + std::to_string(int(fY)) + " " +
                           std::to_string(int(fZ)) + " " + std::to_string(ucPosition));
        return true;
    }
    void SetPetAreaCursor(bool bOn, float fRange) override
    {
        m_kCalls.push_back(std::string("pet-cursor ") + (bOn ? "on " : "off ") + std::to_string(int(fRange)));
    }
    void SetMouseCursor(uint32_t uiCursor) override { m_kCalls.push_back("mouse " + std::to_string(uiCursor)); }
    void MarkPetCommandBar(int32_t iMark, uint8_t ucSlot) override
    {
        m_kCalls.push_back("bar mark " + std::to_string(iMark) + " " + std::to_string(ucSlot));
    }
    void SetPetCommandBarCooldown(uint8_t ucSlot, float fTotal) override
    {
        m_kCalls.push_back("bar cooldown " + std::to_string(ucSlot) + " " + std::to_string(int(fTotal)));
    }
    void RefreshInventoryAndQuickSlots() override { m_kCalls.push_back("refresh"); }
    bool SendDropPetSkill(uint8_t ucSlot, uint16_t usPosition) override
    {
        m_kCalls.push_back("8/46 " + std::to_string(ucSlot) + " " + std::to_string(usPosition));
        return true;
    }
    void ShowConfirmation(const char* pcKey, const char* pcCommand, const char* pcArgument) override
    {
        m_kCalls.push_back(std::string("box ") + pcKey + " " + pcCommand + " " + pcArgument);
    }

    uint16_t m_ausSlots[5] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    CAppObjectBase* m_pkPet = nullptr;
    bool m_bPet = true;
};

class CAppSkillWindowPetTest : public SkillTableFixture
{
protected:
    void SetUp() override
    {
        SkillTableFixture::SetUp();
        CreateDataRegistries();
        m_kPet.Install();
        // Pet rows: 0 a target skill, 1 a position skill with an area of 250, 2 a plain one.
        Row(10, 0, "pt000100", "pt000100", 0, 0);
        Row(10, 1, "pt000200", "pt000200", 4, 0);
        ASSERT_TRUE(ItemTableTree::PutSkillI32(10, 1, offsetof(CAppSkillActionRecord, m_iAreaRange), 250));
        Row(10, 2, "pt000300", "pt000300", 0, 0);
        m_spPet = std::make_unique<CAppPetActor>(60);
        m_kPet.m_pkPet = m_spPet.get();
        m_pkWindow = CAppSkillWindow::GetInstance();
        m_pkWindow->InitLists(3);
        m_pkWindow->SetListMode(0);
    }
    void TearDown() override
    {
        CAppSkillWindow::DestroyInstance();
        CAppSkillUseChecker::DestroyInstance();
        CAppObjectRegistry::DestroyInstance();
        m_spPet.reset();
        DestroyDataRegistries();
        SkillTableFixture::TearDown();
    }
    // The server fills pet slot i with list position p for each pair.
    void FillSlots(std::initializer_list<std::pair<int32_t, int32_t>> kSlots)
    {
        for (const auto& kSlot : kSlots)
            m_pkWindow->SetPetSkillSlot(10, kSlot.first, kSlot.second);
        m_kPet.m_kCalls.clear();
    }

    PetSkillServices m_kPet;
    std::unique_ptr<CAppPetActor> m_spPet;
    CAppSkillWindow* m_pkWindow = nullptr;
};

TEST_F(CAppSkillWindowPetTest, APositionSkillTakesTwoStepsAndAGroundClick)
{
    FillSlots({{0, 1}});
    CAppSkillObjectBase* pkSkill = m_pkWindow->GetPetList()->GetAt(1);
    ASSERT_NE(pkSkill, nullptr);
    m_pkWindow->ExecutePetSkill(pkSkill, nullptr, 1.0f, 2.0f, 3.0f);
    EXPECT_EQ(m_pkWindow->GetSelectedPetSkill(), pkSkill);
    EXPECT_EQ(m_kPet.m_kCalls, (std::vector<std::string>{"bar mark 0 0", "mouse 7", "pet-cursor on 250"}));
    m_kPet.m_kCalls.clear();

    m_pkWindow->ExecutePetSkillAt(pkSkill, nullptr, 5.0f, 6.0f, 7.0f);
    EXPECT_EQ(m_kPet.m_kCalls, (std::vector<std::string>{"bar mark 0 255", "mouse 0", "6/121 5 6 7 1"}));
    EXPECT_EQ(m_pkWindow->GetSelectedPetSkill(), nullptr);

    // A target skill goes out at once with the target's second id; without a pet nothing goes out.
    m_kPet.m_kCalls.clear();
    CAppMonsterActor kMonster(70);
    CAppSkillObjectBase* pkTargetSkill = m_pkWindow->GetPetList()->GetAt(0);
    ASSERT_NE(pkTargetSkill, nullptr);
    m_pkWindow->ExecutePetSkill(pkTargetSkill, &kMonster, 0.0f, 0.0f, 0.0f);
    m_kPet.m_pkPet = nullptr;
    m_pkWindow->ExecutePetSkill(pkTargetSkill, &kMonster, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(m_kPet.m_kCalls, (std::vector<std::string>{"6/120 " + std::to_string(kMonster.GetSecondID()) + " 0"}));
}

TEST_F(CAppSkillWindowPetTest, TheServerFillsOnlyEmptySlotsAndEmptiesFilledOnes)
{
    FillSlots({{2, 0}});
    m_pkWindow->SetPetSkillSlot(10, 2, 1);
    m_pkWindow->SetPetSkillSlot(3, 1, 1);
    m_pkWindow->SetPetSkillSlot(10, 7, 1);
    EXPECT_EQ(m_kPet.m_ausSlots[2], 0) << "a filled slot keeps its skill";
    EXPECT_EQ(m_kPet.m_ausSlots[1], 0xFFFF) << "another act type fills nothing";
    EXPECT_TRUE(m_kPet.m_kCalls.empty());
    EXPECT_NE(m_pkWindow->GetPetIcon(2), nullptr);
    EXPECT_TRUE(m_pkWindow->GetPetList()->GetAt(0)->IsLearnt());

    m_pkWindow->ClearPetSkillSlot(2);
    EXPECT_EQ(m_kPet.m_ausSlots[2], 0xFFFF);
    EXPECT_EQ(m_pkWindow->GetPetIcon(2), nullptr);
    EXPECT_EQ(m_kPet.m_kCalls, (std::vector<std::string>{"refresh"}));
    m_pkWindow->ClearPetSkillSlot(2);
    EXPECT_EQ(m_kPet.m_kCalls.size(), 1u) << "an empty slot stays as it is";
}

// The reservation fires an armed pet skill once its cooldown ran out: the pet slot is disarmed and the skill is used
// on the target; before that, and with nothing armed, nothing happens.
TEST_F(CAppSkillWindowPetTest, AnArmedPetSkillFiresOnceItsCooldownRanOut)
{
    FillSlots({{0, 0}});
    CAppSkillObjectBase* pkSkill = m_pkWindow->GetPetList()->GetAt(0);
    ASSERT_NE(pkSkill, nullptr);
    CAppMonsterActor kMonster(70);
    EXPECT_FALSE(m_pkWindow->FireArmedPetSkill(&kMonster)) << "nothing armed";
    pkSkill->SetCooldown(3.0f, 0.0f);
    m_pkWindow->ArmPetSkill(pkSkill);
    ASSERT_EQ(m_pkWindow->GetArmedPetSlot(), 0);
    m_kPet.m_kCalls.clear();
    EXPECT_FALSE(m_pkWindow->FireArmedPetSkill(&kMonster)) << "its cooldown runs";
    EXPECT_EQ(m_pkWindow->GetArmedPetSlot(), 0);
    pkSkill->SetCooldown(3.0f, 3.0f);
    EXPECT_TRUE(m_pkWindow->FireArmedPetSkill(&kMonster));
    EXPECT_EQ(m_pkWindow->GetArmedPetSlot(), CAppSkillWindow::NO_SLOT);
    // Disarmed on the command bar, then used on the monster, which the use checker judges (here without an avatar
    // to aim from, a wrong target).
    EXPECT_EQ(m_kPet.m_kCalls, (std::vector<std::string>{"bar mark 1 255", "ERR_WRONGTARGET"}));
    m_kPet.m_kCalls.clear();
    EXPECT_FALSE(m_pkWindow->FireArmedPetSkill(&kMonster)) << "fired once";
    EXPECT_TRUE(m_kPet.m_kCalls.empty());
}

TEST_F(CAppSkillWindowPetTest, CooldownsFollowTheSlotOfTheirPositionAndSelectionClearsThem)
{
    FillSlots({{1, 0}, {3, 2}});
    // Position 1 is in no pet slot: no icon and no command bar icon change.
    m_pkWindow->SetPetSkillCooldown(1, 4000);
    EXPECT_EQ(m_kPet.m_kCalls, (std::vector<std::string>{"refresh"}));
    m_kPet.m_kCalls.clear();
    m_pkWindow->SetPetSkillCooldown(2, 6000);
    EXPECT_EQ(m_kPet.m_kCalls, (std::vector<std::string>{"bar cooldown 3 6", "refresh"}));
    float fTotal = 0.0f;
    float fElapsed = 0.0f;
    ASSERT_NE(m_pkWindow->GetPetIcon(3), nullptr);
    m_pkWindow->GetPetIcon(3)->GetCoolTime(fTotal, fElapsed);
    EXPECT_FLOAT_EQ(fTotal, 6.0f);
    m_pkWindow->GetPetList()->GetAt(2)->GetCooldown(fTotal, fElapsed);
    EXPECT_FLOAT_EQ(fTotal, 6.0f);

    // Selecting a pet skill clears the cooldown display of all five icons and marks its own.
    m_pkWindow->SelectPetSkill(m_pkWindow->GetPetList()->GetAt(0));
    for (int32_t i : {1, 3})
    {
        m_pkWindow->GetPetIcon(i)->GetCoolTime(fTotal, fElapsed);
        EXPECT_FLOAT_EQ(fTotal, 0.0f) << i;
    }
    EXPECT_TRUE(m_pkWindow->GetPetIcon(1)->IsSelected());
    EXPECT_FALSE(m_pkWindow->GetPetIcon(3)->IsSelected());
}

// The pet part of the view: the equipped pet item's name and face, and the slot buttons a combat pet has opened.
struct PetViewServices : public PetSkillServices
{
    bool GetPetInfo(int32_t& iType, int32_t& iKind, int32_t& iLevel) override
    {
        iType = 1;
        iKind = m_iKind;
        iLevel = 10;
        return m_bPet;
    }
    bool GetPetItemName(std::string& kName) override
    {
        kName = "Parrot";
        return m_bPetItem;
    }
    int32_t GetPetFaceName(std::string& kFace) override
    {
        kFace = "pet_parrot";
        return m_iFace;
    }
    std::string GetPetImageFolder() override { return "Data\\Pet\\"; }
    bool FileExists(const char* pcPath) override { return m_bFile && pcPath; }
    void ShowPetFace(const char* pcFile) override { m_kCalls.push_back(std::string("face ") + pcFile); }
    // Slot k needs level 5 k - 5 (1: 0, ..., 5: 20); slot 4 is not open.
    bool GetPetSlotRule(int32_t iSlot, int32_t& iLevel, int32_t& iOpen) override
    {
        iLevel = 5 * iSlot - 5;
        iOpen = iSlot == 4 ? 0 : 1;
        return true;
    }
    void ShowPetSlotButton(int32_t iSlot, bool bShow) override
    {
        m_kCalls.push_back("button " + std::to_string(iSlot) + (bShow ? " shown" : " hidden"));
    }
    void ShowErrorBox(const char* pcText, const char* pcCaption) override
    {
        m_kCalls.push_back(std::string("box ") + pcCaption + " " + pcText);
    }
    int32_t m_iKind = 2;
    bool m_bPetItem = true;
    int32_t m_iFace = 1;
    bool m_bFile = true;
};

TEST_F(CAppSkillWindowPetTest, ThePetPartShowsTheItemsFaceAndTheOpenedSlotButtons)
{
    PetViewServices kView;
    kView.Install();
    const auto Name = []
    {
        const auto* pkItem =
            static_cast<const CAppStringData*>(CAppDataRegistry::GetInstance()->Find("DID_PET_SKILL_ITEMNAME"));
        return std::string(pkItem ? pkItem->GetText() : "<none>");
    };
    using Calls = std::vector<std::string>;
    // Level 10 reaches slots 1-3 (levels 0, 5, 10); slot 4 is closed, slot 5 needs 20.
    const Calls kButtons = {"button 1 shown", "button 2 shown", "button 3 shown", "button 4 hidden", "button 5 hidden"};
    m_pkWindow->RefreshPetView();
    Calls kExpected = {"face Data\\Pet\\pet_parrot\\pet_parrot.png"};
    kExpected.insert(kExpected.end(), kButtons.begin(), kButtons.end());
    EXPECT_EQ(kView.m_kCalls, kExpected);
    EXPECT_EQ(Name(), "Parrot");

    struct Case
    {
        const char* m_pcName;
        std::function<void(PetViewServices&)> m_kSetUp;
        Calls m_kFace;
        Calls m_kButtons;
    };
    const Case akCases[] = {
        {"no face file", [](PetViewServices& k) { k.m_bFile = false; }, {}, kButtons},
        {"no resource record",
         [](PetViewServices& k) { k.m_iFace = 0; },
         {"box ERROR CAppPetSystem::Update_UI_PetFace() :  pResTableData is NULL!!"},
         kButtons},
        {"no table row", [](PetViewServices& k) { k.m_iFace = -1; }, {}, kButtons},
        {"no pet item", [](PetViewServices& k) { k.m_bPetItem = false; }, {}, kButtons},
        {"not a combat pet",
         [](PetViewServices& k) { k.m_iKind = 1; },
         {"face Data\\Pet\\pet_parrot\\pet_parrot.png"},
         {}},
    };
    for (const Case& kCase : akCases)
    {
        kView.m_kCalls.clear();
        kView.m_iKind = 2;
        kView.m_bPetItem = true;
        kView.m_iFace = 1;
        kView.m_bFile = true;
        kCase.m_kSetUp(kView);
        m_pkWindow->UpdatePetFace();
        EXPECT_EQ(kView.m_kCalls, kCase.m_kFace) << kCase.m_pcName;
        kView.m_kCalls.clear();
        m_pkWindow->RefreshPetSlotButtons();
        EXPECT_EQ(kView.m_kCalls, kCase.m_kButtons) << kCase.m_pcName;
    }

    // Clearing the view empties the face, the buttons and the name.
    kView.m_kCalls.clear();
    m_pkWindow->ClearPetView();
    EXPECT_EQ(kView.m_kCalls[0], "face ");
    EXPECT_EQ(std::count(kView.m_kCalls.begin(), kView.m_kCalls.end(), "button 3 hidden"), 1);
    EXPECT_EQ(Name(), "");
    m_kPet.Install();
}

// Dropping a pet skill asks first: the box carries "CID_SENDDROPPETSKILL" with the pet slot, and that command
// tells the server the slot and the skill position it holds, only while the pet has a record and for slots 0-4.
TEST_F(CAppSkillWindowPetTest, DroppingAPetSkillAsksAndTheCommandSendsTheSlotsSkill)
{
    FillSlots({{1, 2}});
    m_pkWindow->ConfirmDropPetSkill(1);
    EXPECT_EQ(m_kPet.m_kCalls, std::vector<std::string>{"box ITEMDESTROY CID_SENDDROPPETSKILL 1"});
    struct Case
    {
        const char* m_pcArgument;
        bool m_bPet;
        std::vector<std::string> m_kCalls;
    } const akCases[] = {
        {"1", true, {"8/46 1 2"}},
        {"1", false, {}},
        {"5", true, {}},
        {"-1", true, {}},
    };
    for (const Case& kCase : akCases)
    {
        m_kPet.m_kCalls.clear();
        m_kPet.m_bPet = kCase.m_bPet;
        CmdSendDropPetSkill kDrop;
        ASSERT_TRUE(kDrop.SetArgument(kCase.m_pcArgument));
        kDrop.Execute();
        EXPECT_EQ(m_kPet.m_kCalls, kCase.m_kCalls) << kCase.m_pcArgument << " " << kCase.m_bPet;
    }
    CmdSendDropPetSkill kUnset;
    EXPECT_FALSE(kUnset.SetArgument("x"));
    m_kPet.m_kCalls.clear();
    kUnset.Execute();
    EXPECT_TRUE(m_kPet.m_kCalls.empty());
}
