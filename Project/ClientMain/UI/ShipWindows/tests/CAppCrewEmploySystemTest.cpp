// The crew hiring window on the generated crew table: pay and total, the checks before a hire (ship, money, crew
// already aboard), the questions and the requests as a recording stand-in for the network receives them.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "AppCharacterTables.h"
#include "AppDescriptionTables.h"
#include "CAppDataTableSkeleton.h"
#include "CAppActorHeadInfo.h"
#include "CAppCrewEmploySystem.h"
#include "CAppDataRegistry.h"
#include "CAppDataTableManager.h"
#include "CAppInventorySystem.h"
#include "CAppScalarData.h"
#include "CAppShipStatusWindow.h"
#include "CAppStructData.h"
#include "ItemTableTree.h"
#include "TestFolder.h"
#include "UIListControl.h"
#include "UIListItem.h"

namespace
{
// A list column that keeps the text of the record member it was given (empty for none).
class CrewTextColumn : public UIObjectBase
{
    NiDeclareTypeRecord(CrewTextColumn, UIObjectBase)

public:
    void CreateObject(NiRefPtr<UIObjectBase>& spOut) override { spOut = new CrewTextColumn; }
    bool OnDataChanged(CAppDataItem* pkItem) override
    {
        m_kShown = pkItem && pkItem->GetDataType() == eSTRING ? static_cast<CAppStringData*>(pkItem)->GetText() : "";
        return true;
    }
    std::string m_kShown;
};

struct RecordingCrewHooks : CAppCrewEmployHooks
{
    bool SendHire(std::uint16_t usCrew, std::uint8_t ucSlot) override
    {
        m_kLog.push_back("hire " + std::to_string(usCrew) + " " + std::to_string(ucSlot));
        return true;
    }
    bool SendDismiss(std::uint8_t ucSlot) override
    {
        m_kLog.push_back("dismiss " + std::to_string(ucSlot));
        return true;
    }
    void ShowMessage(const char* pcKey) override { m_kLog.push_back(std::string("message ") + pcKey); }
    void KeepCharacterWindowState(bool bRestore) override
    {
        m_kLog.push_back(bRestore ? "restore character window" : "keep character window");
    }
    void ShowBox(const char* pcTextKey, const char* pcCommand, const char* pcArgument) override
    {
        m_kLog.push_back(std::string("box ") + pcTextKey + (pcCommand ? std::string(" ") + pcCommand : "") +
                         (pcArgument && *pcArgument ? std::string(" ") + pcArgument : ""));
    }
    std::vector<std::string> Take()
    {
        std::vector<std::string> kOut;
        kOut.swap(m_kLog);
        return kOut;
    }
    std::vector<std::string> m_kLog;
};

class CAppCrewEmploySystemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CreateDataRegistries();
        m_upTables = std::make_unique<ItemTableTree>(m_kFolder.Path());
        ASSERT_TRUE(m_upTables->IsLoaded());
        ASSERT_TRUE(CAppDataTableManager::GetInstance()->LoadCrewTables());
        ASSERT_GE(CAppDataTableManager::GetInstance()->GetCrewCount(), 2);
        // Crew 0 costs 120.7 a head.
        const_cast<CAppCrewRecord*>(CAppDataTableManager::GetInstance()->GetCrewRecord(0))->m_fHireCost = 120.7f;
        CAppCrewEmploySystem::SetHooks(&m_kHooks);
    }
    void TearDown() override
    {
        CAppCrewEmploySystem::SetHooks(nullptr);
        CAppCrewEmploySystem::DestroyInstance();
        CAppInventorySystem::DestroyInstance();
        CAppShipStatusWindow::DestroyInstance();
        m_upTables.reset();
        DestroyDataRegistries();
    }

    // The current ship in slot 1 with a hull and the crew (0xFFFF none).
    static CAppShipData* CurrentShip(std::uint16_t usCrew)
    {
        CAppShipStatusWindow* pkFleet = CAppShipStatusWindow::GetInstance();
        pkFleet->ResetSlots(3);
        CAppShipData* pkShip = pkFleet->GetOrCreateShip(1);
        pkShip->SetSlotIndex(1);
        pkShip->SetPartItem(0, 2);
        pkShip->SetCrew(usCrew);
        pkFleet->ShowShip(1);
        pkFleet->SelectShip(1);
        return pkShip;
    }
    static std::int32_t IntItem(const char* pcName)
    {
        auto* pkItem = static_cast<CAppNumericData*>(CAppDataRegistry::GetInstance()->Find(pcName));
        return pkItem ? pkItem->GetInt() : -12345;
    }

    TestFolder m_kFolder;
    std::unique_ptr<ItemTableTree> m_upTables;
    RecordingCrewHooks m_kHooks;
};

TEST_F(CAppCrewEmploySystemTest, ListsEveryCrewAndPaysWholeCoinsPerHead)
{
    CAppCrewEmploySystem* pkCrew = CAppCrewEmploySystem::GetInstance();
    ASSERT_NE(pkCrew->GetList(), nullptr);
    EXPECT_EQ(pkCrew->GetList()->GetCount(), CAppDataTableManager::GetInstance()->GetCrewCount());
    // The list selects crew 0 once filled.
    EXPECT_EQ(pkCrew->GetSelectedCrew(), 0);
    pkCrew->SetCount(3);
    EXPECT_EQ(pkCrew->GetCurrentPay(), 120);
    EXPECT_EQ(pkCrew->GetTotalPay(), 360);
    EXPECT_EQ(IntItem("DID_CURSELECTCREWPAY"), 120);
    EXPECT_EQ(IntItem("DID_TOTALCREWPAY"), 360);

    // A crew index without record clears the selection, and the total follows.
    pkCrew->SelectCrew(CAppDataTableManager::GetInstance()->GetCrewCount());
    EXPECT_EQ(pkCrew->GetSelectedCrew(), CAppCrewEmploySystem::NO_SELECTION);
    EXPECT_EQ(pkCrew->GetCurrentPay(), 0);
    EXPECT_EQ(IntItem("DID_TOTALCREWPAY"), 0);
    EXPECT_TRUE(pkCrew->GetDescription().empty());
    CurrentShip(0xFFFF);
    EXPECT_FALSE(pkCrew->Employ(true));
    EXPECT_TRUE(m_kHooks.Take().empty());
}

TEST_F(CAppCrewEmploySystemTest, HiringChecksTheShipTheMoneyAndTheCrewAboard)
{
    struct Case
    {
        const char* m_pcName;
        bool m_bShip;
        std::uint16_t m_usCrewAboard;
        double m_dMoney;
        bool m_bConfirmed;
        bool m_bResult;
        std::vector<std::string> m_kLog;
    };
    const Case akCases[] = {
        {"no ship", false, 0xFFFF, 1000.0, false, false, {"box ERR_NOSELECTEDSHIP"}},
        {"exactly the pay", true, 0xFFFF, 360.0, false, true, {"box QUESTIONCREWEMPLOY CID_SENDCREWEMPLOY 0,1"}},
        {"one coin short", true, 0xFFFF, 359.0, false, false, {"message NOMONEY_MSG"}},
        {"confirmed", true, 0xFFFF, 360.0, true, true, {"hire 0 1"}},
        {"crew aboard", true, 2, 360.0, false, true, {"box MSG_CONFIRMDISMISSCREW CID_CREWDISMISS"}},
        {"crew aboard, confirmed", true, 2, 360.0, true, true, {"box MSG_CONFIRMDISMISSCREW CID_CREWDISMISS"}},
    };
    for (const Case& kCase : akCases)
    {
        CAppShipStatusWindow::DestroyInstance();
        if (kCase.m_bShip)
            CurrentShip(kCase.m_usCrewAboard);
        CAppInventorySystem::GetInstance()->SetMoney(kCase.m_dMoney);
        CAppCrewEmploySystem* pkCrew = CAppCrewEmploySystem::GetInstance();
        pkCrew->SelectCrew(0);
        pkCrew->SetCount(3);
        EXPECT_EQ(pkCrew->Employ(kCase.m_bConfirmed), kCase.m_bResult) << kCase.m_pcName;
        EXPECT_EQ(m_kHooks.Take(), kCase.m_kLog) << kCase.m_pcName;
    }
}

TEST_F(CAppCrewEmploySystemTest, ADismissalConfirmedByTheServerHiresWithoutAskingAgain)
{
    CAppShipData* pkShip = CurrentShip(2);
    CAppInventorySystem::GetInstance()->SetMoney(5000.0);
    CAppCrewEmploySystem* pkCrew = CAppCrewEmploySystem::GetInstance();
    pkCrew->SelectCrew(1);
    pkCrew->SetCount(1);
    ASSERT_TRUE(pkCrew->Employ(false));
    EXPECT_EQ(m_kHooks.Take(), std::vector<std::string>{"box MSG_CONFIRMDISMISSCREW CID_CREWDISMISS"});
    // The box's command dismisses; the server's answer empties the crew and hires at once.
    ASSERT_TRUE(pkCrew->Dismiss());
    EXPECT_EQ(m_kHooks.Take(), std::vector<std::string>{"dismiss 1"});
    CAppShipStatusWindow::GetInstance()->SetCrew(CAppShipData::NO_CREW);
    ASSERT_EQ(pkShip->GetCrewID(), CAppShipData::NO_CREW);
    ASSERT_TRUE(pkCrew->Employ(true));
    EXPECT_EQ(m_kHooks.Take(), std::vector<std::string>{"hire 1 1"});
}

TEST_F(CAppCrewEmploySystemTest, TheSelectedCrewSaysItsLineUntilTheWindowCloses)
{
    CAppCrewEmploySystem* pkCrew = CAppCrewEmploySystem::GetInstance();
    // The tables again, now with the description files: each crew's line is "<code>@En".
    CAppDataTableSkeleton::Options kOptions;
    kOptions.m_uiRecords = 4;
    ASSERT_TRUE(CAppDataTableSkeleton::Write((m_kFolder.Path() + "/Data/DataTable").c_str(), kOptions));
    CAppCrewDescTable::DestroyInstance();
    pkCrew->ShowCrewSpeech(1);
    ASSERT_NE(pkCrew->GetSpeechBalloon(), nullptr);
    EXPECT_EQ(pkCrew->GetSpeechCrew(), 1);
    // Without the list control the balloon has no row to stand at: nothing is drawn, nothing breaks.
    pkCrew->UpdateSpeech(nullptr, 0.1f);

    // Another crew replaces the balloon; a crew without record takes it away.
    pkCrew->ShowCrewSpeech(0);
    EXPECT_EQ(pkCrew->GetSpeechCrew(), 0);
    EXPECT_NE(pkCrew->GetSpeechBalloon(), nullptr);
    for (std::int32_t iMissing : {-1, 0xFFFF, 100000})
    {
        pkCrew->ShowCrewSpeech(0);
        pkCrew->ShowCrewSpeech(iMissing);
        EXPECT_EQ(pkCrew->GetSpeechBalloon(), nullptr) << iMissing;
        EXPECT_EQ(pkCrew->GetSpeechCrew(), -1) << iMissing;
    }
    pkCrew->ShowCrewSpeech(1);
    pkCrew->Close();
    EXPECT_EQ(pkCrew->GetSpeechBalloon(), nullptr);
}

// The crew window borrows the character window's fame panel: its state is kept before the window opens and brought
// back after it closes.
TEST_F(CAppCrewEmploySystemTest, TheCharacterWindowsStateIsKeptWhileTheCrewWindowIsOpen)
{
    CAppCrewEmploySystem* pkCrew = CAppCrewEmploySystem::GetInstance();
    m_kHooks.m_kLog.clear();
    pkCrew->Open();
    EXPECT_EQ(m_kHooks.m_kLog, (std::vector<std::string>{"keep character window"}));
    pkCrew->Close();
    EXPECT_EQ(m_kHooks.m_kLog, (std::vector<std::string>{"keep character window", "restore character window"}));
}
// The window's list control, bound to "DID_CREWLISTDATA" as the layout binds it, shows the crews' names and pays as
// soon as the list is filled, and again after every new fill, without being scrolled.
TEST_F(CAppCrewEmploySystemTest, TheListControlShowsTheRowsOfEveryFill)
{
    CAppCrewEmploySystem* pkCrew = CAppCrewEmploySystem::GetInstance();
    NiRefPtr<UIListControl> spList = new UIListControl;
    NiRefPtr<UIListItem> spTemplate = new UIListItem;
    UIRect kRow;
    kRow.Set(0, 0, 316, 20);
    spTemplate->SetRect(kRow);
    spTemplate->AddColumn(new CrewTextColumn);
    spTemplate->AddColumn(new CrewTextColumn);
    spList->SetItemGap(20);
    spList->SetRowTemplate(spTemplate);
    spList->SetRowCount(3);
    auto* pkLink = new UIListControlDataLink;
    spList->SetDataLink(pkLink);
    pkCrew->GetList()->AddObserver(pkLink);
    const auto Shown = [&](std::uint32_t uiRow, std::uint32_t uiColumn)
    { return static_cast<CrewTextColumn*>(spList->GetRow(uiRow)->GetColumn(uiColumn))->m_kShown; };
    ASSERT_EQ(spList->GetRowItemCount(), 3u);
    EXPECT_EQ(Shown(0, 0), "");

    CAppDataTableManager* pkTables = CAppDataTableManager::GetInstance();
    const std::uint32_t uiShown = std::min<std::uint32_t>(3, static_cast<std::uint32_t>(pkTables->GetCrewCount()));
    pkCrew->FillList();
    for (std::uint32_t ui = 0; ui < uiShown; ++ui)
    {
        EXPECT_EQ(Shown(ui, 0), pkTables->GetCrewName(static_cast<std::uint16_t>(ui))) << ui;
        EXPECT_FALSE(Shown(ui, 1).empty()) << ui;
    }
    EXPECT_EQ(Shown(0, 1).rfind("120 ", 0), 0u) << Shown(0, 1);

    // A new pay reaches the shown row with the next fill.
    const_cast<CAppCrewRecord*>(pkTables->GetCrewRecord(0))->m_fHireCost = 99.9f;
    pkCrew->FillList();
    EXPECT_EQ(Shown(0, 1).rfind("99 ", 0), 0u) << Shown(0, 1);
    spList = nullptr;
}
} // namespace
