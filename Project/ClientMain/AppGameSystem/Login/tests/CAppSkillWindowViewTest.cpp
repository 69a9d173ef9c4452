// The skill window over the demo layout: the class group's tree, the level-up buttons cloned beside its skills and
// the sea tree's own buttons, their visibility with points, levels and learning, the reset buttons and the icon
// tints.
#include "CAppSkillUseChecker.h"
#include "CAppSkillWindow.h"
#include "CmdSkillWindow.h"
#include "SkillTableFixture.h"
#include "TestPaths.h"

#include "AppClassRules.h"
#include "CAppCommandManager.h"
#include "CAppDataRegistry.h"
#include "CAppIconData.h"
#include "UICommandLink.h"
#include "UICommonUIManager.h"
#include "UIForm.h"
#include "UIIconSet.h"
#include "UIManagersTeardown.h"

#include <cstddef>
#include <cstdlib>
#include <string>

namespace
{
constexpr uint32_t MASTER_LEVEL = offsetof(CAppSkillActionRecord, m_iMasterLevel);
constexpr uint32_t SHIP_TYPE = offsetof(CAppSkillActionRecord, m_acShipType);

struct ShipClassServices : public RecordingSkillServices
{
    std::string GetCurrentShipClassName() override { return m_kShipClass; }
    std::string m_kShipClass;
};

class CAppSkillWindowViewTest : public SkillTableFixture
{
protected:
    void SetUp() override
    {
        SkillTableFixture::SetUp();
        const std::string kFolderPath = TestPath("TALUVESTA_DEMO_UI", "source:data/UI");
        const char* pcFolder = kFolderPath.c_str();
        m_kLayout = std::string(pcFolder) + "/SkillView.xml";
        m_kShipServices.Install();
        // Class 3's tree holds "cp006400" (rows 10 and 11) and "cp007000" (rows 12 and 13), both of maximum
        // level 1; a few more of the group's codes make their skills exist.
        Row(3, 10, "cp006400l0", "cp006400", 0, 0);
        Row(3, 11, "cp006400l1", "cp006400", 0, 0);
        Row(3, 12, "cp007000l0", "cp007000", 0, 0);
        Row(3, 13, "cp007000l1", "cp007000", 0, 0);
        Row(3, 14, "cp002300l0", "cp002300", 0, 0);
        for (uint16_t usRow = 10; usRow <= 14; ++usRow)
            ASSERT_TRUE(ItemTableTree::PutSkillI32(3, usRow, MASTER_LEVEL, 1));
        ASSERT_TRUE(ItemTableTree::PutSkillText(4, 0, SHIP_TYPE, "A", 32));
        ASSERT_TRUE(ItemTableTree::PutSkillI32(4, 0, MASTER_LEVEL, 1));

        UIObjectBase::SetScreenSize(1024, 768);
        CreateDataRegistries();
        m_bStarted = true;
        CAppCommandManager::Create();
        RegisterCommand("CID_SKILLLEVELUP", new CmdSkillUpgrade);
        RegisterCommand("CID_SKILLINITSENDPOINT", new CmdSendSkillInit);
        ASSERT_TRUE(CAppUIManager::GetInstance()->LoadLayout(m_kLayout.c_str(), 2));
        m_pkWindow = CAppSkillWindow::GetInstance();
        m_pkWindow->InitLists(3);
        m_pkWindow->SetListMode(0);
        m_pkWindow->OnSkillLearnt(3, 1, 13, nullptr); // at its maximum level
        m_pkWindow->OnSkillLearnt(3, 2, 10, nullptr); // level 0 of 1
        ASSERT_NE(m_pkWindow->FindSkill(1), nullptr);
        ASSERT_NE(m_pkWindow->FindSkill(2), nullptr);
        ASSERT_TRUE(m_pkWindow->Create());
    }
    void TearDown() override
    {
        // The window holds buttons of the view: it goes before the UI.
        CAppSkillWindow::DestroyInstance();
        CAppSkillUseChecker::DestroyInstance();
        if (m_bStarted)
        {
            // The disabled icons' lock masks come from the common UI resources.
            UICommonUIManager::DestroyInstance();
            DestroyUIManagers();
            CAppCommandManager::DestroyInstance();
            DestroyDataRegistries();
        }
        SkillTableFixture::TearDown();
    }
    int32_t PositionOf(uint8_t ucSlot) const { return m_pkWindow->FindSkill(ucSlot)->GetListPosition(); }
    bool Shown(int32_t iPosition) const
    {
        const UIObjectBase* pkButton = m_pkWindow->GetLevelUpButton(0, iPosition);
        return pkButton && pkButton->IsShow();
    }

    ShipClassServices m_kShipServices;
    std::string m_kLayout;
    CAppSkillWindow* m_pkWindow = nullptr;
    bool m_bStarted = false;
};

TEST_F(CAppSkillWindowViewTest, TheClassTreeGetsAClonedButtonBesideEverySkill)
{
    CAppUIManager* pkUI = CAppUIManager::GetInstance();
    EXPECT_TRUE(pkUI->FindObject("UID_NOBILLITY_COMBATSKILL_TREE")->IsShow());
    for (const char* pcOther :
         {"UID_WARRIOR_COMBATSKILL_TREE", "UID_EXPLORER_COMBATSKILL_TREE", "UID_SOULARCHER_COMBATSKILL_TREE"})
        EXPECT_FALSE(pkUI->FindObject(pcOther)->IsShow()) << pcOther;
    EXPECT_EQ(m_pkWindow->GetLandTree(), pkUI->FindObject("UID_NOBILLITY_COMBATSKILL_TREE"));
    EXPECT_TRUE(m_pkWindow->GetNavalTree()->IsShow());

    // One button per skill of the list, none where the group's code has no skill.
    const CAppSkillList* pkList = m_pkWindow->GetCombatList();
    int32_t iSkills = 0;
    for (int32_t i = 0; i < pkList->GetCount(); ++i)
    {
        EXPECT_EQ(m_pkWindow->GetLevelUpButton(0, i) != nullptr, pkList->GetAt(i) != nullptr) << i;
        iSkills += pkList->GetAt(i) != nullptr;
    }
    // The three "cp" skills of the rows above and the fishing skill every group but 1 holds.
    EXPECT_EQ(iSkills, 4);

    const int32_t iPosition = PositionOf(2);
    UIObjectBase* pkButton = m_pkWindow->GetLevelUpButton(0, iPosition);
    ASSERT_NE(pkButton, nullptr);
    const std::string kIndex = std::to_string(iPosition);
    EXPECT_EQ(pkButton->GetID(), UIIDRegistry::GetInstance()->GetID(("UID_SKILLUPBTN_NEW_" + kIndex).c_str()));
    EXPECT_STREQ(pkButton->GetName().GetText(), kIndex.c_str());
    EXPECT_EQ(pkButton->GetExplainType(), 1);
    EXPECT_EQ(pkButton->GetParent(), m_pkWindow->GetLandTree());
    ASSERT_NE(pkButton->GetCommandLink(0), nullptr);
    EXPECT_STREQ(pkButton->GetCommandLink(0)->GetParam().GetText(), ("land," + kIndex).c_str());
    EXPECT_EQ(pkButton->GetCommandLink(1), nullptr) << "the template's own link is not kept";
    auto* pkSet =
        static_cast<UIIconSet*>(m_pkWindow->GetLandTree()->FindChildByUID("UID_NOBILLITY_COMBATSKILL_ICONSET"));
    const UIRect* pkCell = pkSet->GetSlotRect(static_cast<uint32_t>(iPosition));
    ASSERT_NE(pkCell, nullptr);
    EXPECT_EQ(pkButton->GetPos().x, pkSet->GetRect().m_sLeft + pkCell->m_sLeft + 34);
    EXPECT_EQ(pkButton->GetPos().y, pkSet->GetRect().m_sTop + pkCell->m_sTop - 1);

    // A second Create keeps the buttons; Release takes them out of the tree.
    ASSERT_TRUE(m_pkWindow->Create());
    EXPECT_EQ(m_pkWindow->GetLevelUpButton(0, iPosition), pkButton);
    UIForm* pkTree = static_cast<UIForm*>(m_pkWindow->GetLandTree());
    const uint32_t uiChildren = pkTree->GetChildCount();
    m_pkWindow->Release();
    EXPECT_EQ(pkTree->GetChildCount(), uiChildren - std::uint32_t(iSkills));
    EXPECT_EQ(m_pkWindow->GetLevelUpButton(0, iPosition), nullptr);
}

TEST_F(CAppSkillWindowViewTest, LevelUpButtonsFollowPointsLevelsAndLearning)
{
    const int32_t iBelowMax = PositionOf(2);
    const int32_t iAtMax = PositionOf(1);
    int32_t iUnlearnt = -1;
    for (int32_t i = 0; i < m_pkWindow->GetCombatList()->GetCount(); ++i)
        if (const CAppSkillObjectBase* pkSkill = m_pkWindow->GetCombatList()->GetAt(i); pkSkill && !pkSkill->IsLearnt())
            iUnlearnt = i;
    ASSERT_GE(iUnlearnt, 0);

    struct Case
    {
        int32_t m_iPoints;
        bool m_bBelowMax, m_bAtMax, m_bUnlearnt;
    };
    for (const Case& kCase : {Case{0, false, false, false}, Case{2, true, false, false}, Case{-1, false, false, false}})
    {
        m_pkWindow->SetSkillPoints(0, kCase.m_iPoints);
        EXPECT_EQ(Shown(iBelowMax), kCase.m_bBelowMax) << kCase.m_iPoints;
        EXPECT_EQ(Shown(iAtMax), kCase.m_bAtMax) << kCase.m_iPoints;
        EXPECT_EQ(Shown(iUnlearnt), kCase.m_bUnlearnt) << kCase.m_iPoints;
    }

    // With points, a level-up to the maximum hides the button and a removal hides it too.
    m_pkWindow->SetSkillPoints(0, 2);
    m_pkWindow->OnSkillLevelUp(2, 11);
    EXPECT_FALSE(Shown(iBelowMax));
    m_pkWindow->OnSkillLevelUp(2, 10);
    EXPECT_TRUE(Shown(iBelowMax));
    m_pkWindow->OnSkillRemoved(2);
    EXPECT_FALSE(Shown(iBelowMax));

    // The sea tree's buttons come from the layout: shown with sea points beside a learnt skill.
    m_pkWindow->OnSkillLearnt(4, 7, 0, nullptr);
    ASSERT_NE(m_pkWindow->FindSkill(7), nullptr);
    const int32_t iSea = m_pkWindow->FindSkill(7)->GetListPosition();
    ASSERT_TRUE(m_pkWindow->Create());
    UIObjectBase* pkSeaButton = m_pkWindow->GetLevelUpButton(1, iSea);
    ASSERT_NE(pkSeaButton, nullptr);
    EXPECT_EQ(pkSeaButton->GetParent(), m_pkWindow->GetNavalTree());
    EXPECT_STREQ(pkSeaButton->GetCommandLink(0)->GetParam().GetText(), ("sea," + std::to_string(iSea)).c_str());
    EXPECT_FALSE(pkSeaButton->IsShow()) << "no sea points";
    m_pkWindow->SetSkillPoints(1, 1);
    EXPECT_TRUE(pkSeaButton->IsShow());
}

TEST_F(CAppSkillWindowViewTest, ResetButtonsFollowLearntSkillsAndPoints)
{
    CAppUIManager* pkUI = CAppUIManager::GetInstance();
    UIObjectBase* pkLand = pkUI->FindObject("UID_COMBATRESET_BT");
    UIObjectBase* pkSea = pkUI->FindObject("UID_NAVALCOMBATRESET_BT");
    EXPECT_TRUE(pkLand->IsDisable()) << "no reset points";
    m_pkWindow->SetResetPoints(0, 1);
    m_pkWindow->SetResetPoints(1, 1);
    EXPECT_FALSE(pkLand->IsDisable());
    EXPECT_TRUE(pkSea->IsDisable()) << "no sea skill learnt";
    m_pkWindow->OnSkillLearnt(4, 7, 1, nullptr);
    EXPECT_FALSE(pkSea->IsDisable());
    // Only a learnt skill with a level counts: the level-1 skill gone leaves the level-0 one.
    m_pkWindow->OnSkillRemoved(1);
    EXPECT_TRUE(pkLand->IsDisable());
}

TEST_F(CAppSkillWindowViewTest, IconsTakeTheShipClassAndUsableTints)
{
    // The sea skill (level 0) names ship class "A": light red until the current ship is of that class, then grey.
    m_pkWindow->OnSkillLearnt(4, 7, 0, nullptr);
    const CAppSkillObjectBase* pkSea = m_pkWindow->FindSkill(7);
    ASSERT_NE(pkSea, nullptr);
    const auto Colour = [](const CAppIconListData* pkIcons, int32_t iPosition)
    { return pkIcons->GetAt(static_cast<uint32_t>(iPosition))->GetColor(); };
    EXPECT_EQ(Colour(m_pkWindow->GetNavalIcons(), pkSea->GetListPosition()), NiColor(1.0f, 0.5f, 0.5f));
    m_kShipServices.m_kShipClass = GetShipClassName("A");
    m_pkWindow->OnSkillLevelUp(7, 0);
    pkSea = m_pkWindow->FindSkill(7);
    ASSERT_NE(pkSea, nullptr);
    EXPECT_EQ(Colour(m_pkWindow->GetNavalIcons(), pkSea->GetListPosition()), NiColor(0.5f, 0.5f, 0.5f));

    // A land skill with a level: white while the weapon fits, red for a weapon its letters do not name.
    const int32_t iLand = PositionOf(1);
    EXPECT_EQ(Colour(m_pkWindow->GetLandIcons(), iLand), NiColor(1.0f, 1.0f, 1.0f));
    ASSERT_TRUE(ItemTableTree::PutSkillText(3, 13, WEAPON_LETTERS, "Q", 32));
    m_pkWindow->RefreshUsableTint();
    EXPECT_EQ(Colour(m_pkWindow->GetLandIcons(), iLand), NiColor(0.9f, 0.3f, 0.3f));
    float fR = 0.0f, fG = 0.0f, fB = 0.0f;
    m_pkWindow->FindSkill(1)->GetIconColour(fR, fG, fB);
    EXPECT_FLOAT_EQ(fG, 0.3f);
    // Outside the land list mode nothing is tinted again.
    ASSERT_TRUE(ItemTableTree::PutSkillText(3, 13, WEAPON_LETTERS, "X", 32));
    m_pkWindow->SetListMode(1);
    m_pkWindow->RefreshUsableTint();
    EXPECT_EQ(Colour(m_pkWindow->GetLandIcons(), iLand), NiColor(0.9f, 0.3f, 0.3f));
}
} // namespace
