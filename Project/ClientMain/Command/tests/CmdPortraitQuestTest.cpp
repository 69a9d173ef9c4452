// The NPC portrait, quest window and pet resurrection commands: what each asks of the quest side, the portrait
// system and the message boxes, and what a refused argument leaves.
#include "CAppCommandManager.h"
#include "CAppDataRegistry.h"
#include "CAppPetRecord.h"
#include "CAppPetServicesStub.h"
#include "CAppPortraitSystem.h"
#include "CmdPetResurrect.h"
#include "CmdPortrait.h"
#include "CmdQuest.h"
#include "InventoryCommandTarget.h"
#include "InventoryCommandTargetDouble.h"
#include "QuestCommandTargetDouble.h"
#include "UICommandTargetDouble.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
using Lines = std::vector<std::string>;

// Executes the portrait, quest and pet resurrection commands with recording doubles in place of
// the quest, UI, inventory and pet services. SetUp registers the few commands whose ids the
// message boxes link to, then installs the doubles; TearDown takes them out before the manager and
// registries go. Run executes one command, returns the quest side's calls and leaves the result in
// m_iResult, while the resurrection test reads the UI double's calls directly. PetRecord and Money
// supply the pet's state and the player's money on which the choice of box depends.
class PetRecord : public CAppPetServicesStub
{
public:
    const std::uint8_t* GetEquippedPetRecord() override { return m_bEquipped ? m_aucRecord : nullptr; }
    // Writes the condition and level at the offsets CAppPetRecord gives, and marks the pet as
    // equipped. Nothing here takes that mark back, so a caller wanting no pet clears m_bEquipped
    // itself.
    void Set(std::int32_t iCondition, std::uint8_t ucLevel)
    {
        std::memcpy(m_aucRecord + CAppPetRecord::CONDITION, &iCondition, sizeof(iCondition));
        m_aucRecord[CAppPetRecord::LEVEL] = ucLevel;
        m_bEquipped = true;
    }
    std::uint8_t m_aucRecord[CAppPetRecord::SIZE] = {};
    bool m_bEquipped = false;
};

class Money : public InventoryCommandTargetDouble
{
public:
    std::int32_t GetWeaponMode() override { return 0; }
    bool IsEquipSlotFilled(std::int32_t) override { return false; }
    void SetWeaponMode(std::int32_t) override {}
    double GetMoney() override { return m_dMoney; }
    // A double, so that a test can fall short of a price by a fraction, as 699.9 does against 700.
    double m_dMoney = 0.0;
};

class CmdPortraitQuestTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        CreateDataRegistries();
        CAppCommandManager::Create();
        // Ids are looked up by name, so the commands that a box links to must be registered before
        // a test calls IdOf for them.
        RegisterCommand("CID_PORTRAIT_CHANGESTATE", new CmdPortraitChangeState);
        RegisterCommand("CID_SENDPETRESURRECTREQUEST", new CmdPetResurrectRequest);
        RegisterCommand("CID_UICLOSEMESSAGEBOX", new CmdPortraitExitState); // any prototype: only its id is read
        UICommandTarget::Set(&m_kUI);
        QuestCommandTarget::Set(&m_kQuest);
        InventoryCommandTarget::Set(&m_kMoney);
        CAppPetServices::Set(&m_kPet);
    }
    void TearDown() override
    {
        CAppPetServices::Set(nullptr);
        InventoryCommandTarget::Set(nullptr);
        QuestCommandTarget::Set(nullptr);
        UICommandTarget::Set(nullptr);
        CAppCommandManager::DestroyInstance();
        DestroyDataRegistries();
    }
    // Expected texts take the id from the manager at run time, so they don't depend on the order
    // of registration.
    static std::string IdOf(const char* pcName)
    {
        return std::to_string(CAppCommandManager::GetInstance()->GetCommandID(pcName));
    }
    // A null argument skips SetArgument altogether, so the command runs with its initial values; a
    // test of how null is refused must call SetArgument itself. Only the quest double is cleared
    // here, not the UI double.
    template <class T> Lines Run(const char* pcArgument = nullptr)
    {
        m_kQuest.m_kCalls.clear();
        T kCommand;
        if (pcArgument)
            kCommand.SetArgument(pcArgument);
        m_iResult = kCommand.Execute();
        return m_kQuest.m_kCalls;
    }

    UIDouble m_kUI;
    QuestCommandTargetDouble m_kQuest;
    Money m_kMoney;
    PetRecord m_kPet;
    std::int32_t m_iResult = 0;
};

TEST_F(CmdPortraitQuestTest, QuestWindowCommandsReachTheQuestSide)
{
    struct Case
    {
        const char* m_pcName;
        // The default argument of Run doesn't apply through a member pointer, which is why each
        // row names its argument, null included.
        Lines (CmdPortraitQuestTest::*m_pfnRun)(const char*);
        const char* m_pcArgument;
        Lines m_kCalls;
    };
    // An unreadable row gives -1 in the details call, while a shift-click without a number makes
    // no call. The flag counts as true for "true" and also for "TRUEish", so neither case nor
    // trailing letters matter there; "yes" or no flag at all leaves the goal alone.
    const Case akCases[] = {
        {"details of a row", &CmdPortraitQuestTest::Run<CmdShowSelectPCUIData>, "2", {"details 2,0"}},
        {"details without a row", &CmdPortraitQuestTest::Run<CmdShowSelectPCUIData>, "x", {"details -1,0"}},
        {"give-up question", &CmdPortraitQuestTest::Run<CmdShowQuestGiveupMsgbox>, nullptr, {"giveup?"}},
        {"joint", &CmdPortraitQuestTest::Run<CmdPushJointBtn>, nullptr, {"join"}},
        {"shift-click true", &CmdPortraitQuestTest::Run<CmdShiftAndLButtonDown>, "3,true", {"goal 3"}},
        {"shift-click TRUE", &CmdPortraitQuestTest::Run<CmdShiftAndLButtonDown>, "3,TRUEish", {"goal 3"}},
        {"shift-click false", &CmdPortraitQuestTest::Run<CmdShiftAndLButtonDown>, "3,false", {}},
        {"shift-click other word", &CmdPortraitQuestTest::Run<CmdShiftAndLButtonDown>, "3,yes", {}},
        {"shift-click without flag", &CmdPortraitQuestTest::Run<CmdShiftAndLButtonDown>, "3", {}},
        {"shift-click without number", &CmdPortraitQuestTest::Run<CmdShiftAndLButtonDown>, "x,true", {}},
        {"level search", &CmdPortraitQuestTest::Run<CmdQuestLevelSearch>, nullptr, {"levelsearch"}},
        {"all search", &CmdPortraitQuestTest::Run<CmdQuestAllSearch>, nullptr, {"allsearch"}},
        {"index row", &CmdPortraitQuestTest::Run<CmdQuestIndexShowData>, "4,DBCLICK", {"index 4"}},
        {"tab", &CmdPortraitQuestTest::Run<CmdQuestListUITab>, nullptr, {"tab"}},
        {"crew dialog", &CmdPortraitQuestTest::Run<CmdShowPortCrewPortrait>, nullptr, {"crew"}},
        {"repair dialog", &CmdPortraitQuestTest::Run<CmdShowPortRepairPortrait>, nullptr, {"repair"}},
        {"NPC quests", &CmdPortraitQuestTest::Run<CmdShowQuestList>, nullptr, {"npcquests"}},
        {"quest list hidden", &CmdPortraitQuestTest::Run<CmdHideQuestList>, nullptr, {}},
    };
    for (const Case& kCase : akCases)
        EXPECT_EQ(kCase.m_kCalls, (this->*kCase.m_pfnRun)(kCase.m_pcArgument)) << kCase.m_pcName;

    // The tree's commands need the tree: -1 without it; the walk counts from the tree's first visible row.
    EXPECT_EQ(Lines{}, Run<CmdQuestShowMiniviewBtn>());
    // The result is checked as well as the empty call list, because other commands also make no
    // call and still return 0.
    EXPECT_EQ(-1, m_iResult);
    EXPECT_EQ(Lines{}, Run<CmdQuestAutoMove>());
    EXPECT_EQ(-1, m_iResult);
    m_kQuest.m_bTree = true;
    m_kQuest.m_iTreeSelected = 2;
    // The selection is 2 and the first visible row 5, so the mini view gets the bare 2 while the
    // automatic walk gets 5 + 2 = 7.
    m_kQuest.m_iTreeFirstVisible = 5;
    EXPECT_EQ(Lines{"goal 2"}, Run<CmdQuestShowMiniviewBtn>());
    EXPECT_EQ(0, m_iResult);
    EXPECT_EQ(Lines{"automove 7"}, Run<CmdQuestAutoMove>());
    EXPECT_EQ(0, m_iResult);

    // A refused argument keeps the none values.
    CmdShiftAndLButtonDown kShift;
    // SetArgument is called directly because Run would leave a null out.
    EXPECT_FALSE(kShift.SetArgument(nullptr));
    EXPECT_EQ(-1, kShift.m_iQuest);
    EXPECT_FALSE(kShift.m_bFlag);
}

TEST_F(CmdPortraitQuestTest, PortraitStagesAndQuestPanelMoveTheOpenDialog)
{
    CmdPortraitChangeState kStage;
    EXPECT_FALSE(kStage.SetArgument(nullptr));
    EXPECT_TRUE(kStage.SetArgument("3"));
    EXPECT_EQ(3, kStage.GetStage());
    // The stage was 3 just before, so an unreadable number sets it back to 0 and doesn't keep the
    // old value.
    EXPECT_TRUE(kStage.SetArgument("x"));
    EXPECT_EQ(0, kStage.GetStage());
    // Without the portrait system they do nothing; with it the quest panel follows.
    EXPECT_EQ(0, kStage.Execute());
    // GetInstance creates the portrait system here; everything above ran without one.
    CAppPortraitSystem* pkPortrait = CAppPortraitSystem::GetInstance();
    Run<CmdShowQuestList>();
    EXPECT_TRUE(pkPortrait->IsQuestListShown());
    Run<CmdHideQuestList>();
    EXPECT_FALSE(pkPortrait->IsQuestListShown());
    Run<CmdPortraitExitState>();
    EXPECT_FALSE(pkPortrait->IsTalking());
    Run<CmdUpdatePortraitQuestList>();
    EXPECT_EQ(0, m_iResult);
    // The system is shared state and is destroyed so that later tests start without it.
    CAppPortraitSystem::DestroyInstance();
}

TEST_F(CmdPortraitQuestTest, PetResurrectionBoxesFollowThePetAndTheMoney)
{
    // Every box links this stage command with argument 0 to its left button, and the box with a
    // question links it to the right button too.
    const std::string kBack = IdOf("CID_PORTRAIT_CHANGESTATE") + "|0";
    struct Case
    {
        const char* m_pcName;
        bool m_bEquipped;
        std::int32_t m_iCondition;
        std::uint8_t m_ucLevel;
        double m_dMoney;
        Lines m_kCalls;
    };
    // At level 7 the price is 700: 699.9 brings the money message and exactly 700.0 brings the
    // question. Condition 1 is refused as living and 2 goes on to the price. In the last row each
    // button has its own command linked ahead of the way back, and the comparison keeps that
    // order.
    const Case akCases[] = {
        {"no pet item",
         false,
         0,
         0,
         0.0,
         {"box PET_REVIVAL|PET_NO_EQUIP_MSG1|0|1|modeless", "link box 1 left " + kBack}},
        {"living pet",
         true,
         1,
         7,
         1e6,
         {"box PET_REVIVAL|PET_ITEM_USE_NO_DIE|0|1|modeless", "link box 1 left " + kBack}},
        {"dead pet, too little money",
         true,
         2,
         7,
         699.9,
         {"box PET_REVIVAL|NOMONEY_MSG|0|1|modeless", "link box 1 left " + kBack}},
        {"dead pet, the cost exactly",
         true,
         2,
         7,
         700.0,
         {"box PET_REVIVAL|PET_REVIVAL_MSG1|1|1|modeless",
          "link box 1 left " + IdOf("CID_SENDPETRESURRECTREQUEST") + "|1", "link box 1 left " + kBack,
          "link box 1 right " + IdOf("CID_UICLOSEMESSAGEBOX") + "|1", "link box 1 right " + kBack}},
    };
    for (const Case& kCase : akCases)
    {
        // The pet double lives through all rows, so the mark is cleared first and a row without a
        // pet can't inherit one.
        m_kPet.m_bEquipped = false;
        if (kCase.m_bEquipped)
            m_kPet.Set(kCase.m_iCondition, kCase.m_ucLevel);
        m_kMoney.m_dMoney = kCase.m_dMoney;
        // Run isn't used in this loop, so the UI calls of the previous row are dropped by hand.
        m_kUI.m_kCalls.clear();
        CmdOpenPetResurrectRequestBox().Execute();
        EXPECT_EQ(kCase.m_kCalls, m_kUI.m_kCalls) << kCase.m_pcName;
    }
    // The two ends of the level byte: level 0 costs nothing, and 255 at 100 a level costs 25500.
    EXPECT_EQ(0u, CmdOpenPetResurrectRequestBox::GetCost(0));
    EXPECT_EQ(25500u, CmdOpenPetResurrectRequestBox::GetCost(255));

    // Without a target (or with one that is no merchant) nothing is asked.
    EXPECT_EQ(Lines{}, Run<CmdPetResurrectRequest>("1"));
}

} // namespace
