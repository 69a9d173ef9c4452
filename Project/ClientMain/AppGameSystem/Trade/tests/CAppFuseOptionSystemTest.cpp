// The fuse option window: which items it takes, the rates and fees of the fusion cost tables by level and option
// count, the request after five ticks in the chosen mode, the reveal a second after a success, and the attempts
// the server ends.
#include "CAppFuseOptionSystem.h"

#include <cstddef>

#include "CAppScalarData.h"
#include "ItemServiceFixture.h"

// Drives the fuse option window without drawing, through its public calls and a recording host.
// The fixture fills the cost tables with figures that reveal the row and group they came from,
// then opens the window. An attempt runs from PlaceFromBag and SetMode through Execute and
// repeated Update calls to one sent request, after which the window stays busy until OnSucceeded
// with its delayed reveal, or EndAttempt, finishes it. The tests follow this path and its exits:
// refused items, a missing mode, an item at the option limit, closing while busy and an item that
// vanishes.
class FuseOptionTest : public ItemServiceTest
{
protected:
    void SetUp() override
    {
        ItemServiceTest::SetUp();
        // A fatal failure in the base SetUp returns from that function alone; without this check
        // the code below would go on with a half-built fixture.
        if (HasFatalFailure())
            return;
        CAppDataTableManager* pkTables = CAppDataTableManager::GetInstance();
        ASSERT_TRUE(pkTables->LoadFusionCostTables());
        ASSERT_TRUE(pkTables->LoadFusionOptionTable());
        // Upper garments (category 0) can be fused, gauntlets (2) cannot; hats (26) have no row at all.
        OptionRow(0)->m_iAllowed = 1;
        OptionRow(2)->m_iAllowed = 0;
        // Group g of cost row r: rate 100 r + g, gelt 1000 r + 10 g (land), 500 r + 5 g to delete.
        for (std::uint16_t usRow = 0; usRow < 12; ++usRow)
            for (std::int32_t g = 0; g < 10; ++g)
            {
                // Table 0 serves adding and table 2 deleting, whose rate is 200 r + g. As g stays
                // below 10 it never carries into the row's digits: in table 0 a rate of 104 can
                // only be row 1, group 4.
                CostRow(0, usRow)->m_akSteps[g].m_iProbability = 100 * usRow + g;
                CostRow(0, usRow)->m_akSteps[g].m_iGelt = 1000 * usRow + 10 * g;
                CostRow(2, usRow)->m_akSteps[g].m_iProbability = 200 * usRow + g;
                CostRow(2, usRow)->m_akSteps[g].m_iGelt = 500 * usRow + 5 * g;
            }
        // The delete button and the option icon are created under the names the window uses,
        // before Open is called at the end of SetUp.
        m_pkDelete = Control(m_aspForms[CAppItemServiceFrame::eFuseOption], 60, 200, 40, 20,
                             CAppFuseOptionSystem::DELETE_BUTTON);
        m_spOptionIcon = Form(0, 0, 20, 20, CAppFuseOptionSystem::OPTION_ICON);
        CAppUIManager::GetInstance()->AddForm(1, m_spOptionIcon);
        m_pkFuse = CAppFuseOptionSystem::GetInstance();
        ASSERT_TRUE(m_pkFuse->Open());
    }
    void DestroyWindows() override { CAppFuseOptionSystem::DestroyInstance(); }

    // Casts away const to edit the loaded table in place. Callers use the result unchecked, so the
    // row must exist.
    static CAppFusionOptionRecord* OptionRow(std::uint16_t usRow)
    {
        return const_cast<CAppFusionOptionRecord*>(CAppDataTableManager::GetInstance()->GetFusionOptionRecord(usRow));
    }
    // Gives write access to a cost row, on the same terms as OptionRow.
    static CAppFusionCostRecord* CostRow(std::int32_t iTable, std::uint16_t usRow)
    {
        return const_cast<CAppFusionCostRecord*>(
            CAppDataTableManager::GetInstance()->GetFusionCostRecord(iTable, usRow));
    }
    // An upper garment of the level with that many fusion options in the bag slot.
    CAppItemBase* AddUpper(std::uint16_t usSerial, std::uint16_t usSlot, std::int32_t iLevel, std::int32_t iOptions)
    {
        // The level belongs to the item table's record, not to the item, so the bag slot number
        // doubles as the table row. Garments in different slots can thus differ in level, while a
        // second one in the same slot overwrites the level of the first.
        EXPECT_TRUE(
            ItemTableTree::PutItemI32(item_tbl_upper, usSlot, offsetof(CAppEquipItemRecord, m_iLandLevel), iLevel));
        CAppItemBase* pkItem = AddBagItem(*m_pkInven, usSerial, item_tbl_upper, usSlot, usSlot, 1);
        // A failed add is passed on as null for the calling test to assert on.
        if (pkItem)
            pkItem->SetFusionOptionCount(&iOptions);
        return pkItem;
    }
    // An unknown name and a text without content both give "", so a check for "" does not tell
    // them apart.
    std::string Text(const char* pcName) const
    {
        const auto* pkText = static_cast<const CAppStringData*>(m_pkFuse->GetTexts().Find(pcName));
        return pkText && pkText->GetText() ? pkText->GetText() : "";
    }
    // Frames of the accumulated clock every 0.01 s until the window sends or gives up; the seconds it took.
    float RunUntilSent(float fStart)
    {
        // The loop ends when a message is added to those already sent, when the window stops being
        // busy, or after about five seconds. Callers that care which of these happened check the
        // host or IsBusy afterwards. Execute must have been called with the same start time.
        float fTime = fStart;
        const std::size_t stSent = m_kHost.m_kSent.size();
        while (m_pkFuse->IsBusy() && m_kHost.m_kSent.size() == stSent && fTime < fStart + 5.0f)
        {
            fTime += 0.01f;
            m_pkFuse->Update(fTime, 0.01f);
        }
        return fTime - fStart;
    }

    CAppFuseOptionSystem* m_pkFuse = nullptr;
    UITestControl* m_pkDelete = nullptr;
    NiRefPtr<UIForm> m_spOptionIcon;
};

TEST_F(FuseOptionTest, OnlyFusibleItemsOfTheBagTakeTheSlotAndCloseGivesThemBack)
{
    EXPECT_TRUE(m_spOptionIcon->IsDisable()) << "the option icon is off while the window is open";
    EXPECT_EQ(m_pkInven->GetServiceFlag(CAppFuseOptionSystem::SERVICE), 1);
    ASSERT_NE(AddBagItem(*m_pkInven, 100, item_tbl_hat, 0, 0, 1), nullptr);
    ASSERT_NE(AddBagItem(*m_pkInven, 101, item_tbl_gauntlet, 0, 1, 1), nullptr);
    ASSERT_NE(AddBagItem(*m_pkInven, 102, item_tbl_accessory, 0, 2, 1), nullptr);
    ASSERT_NE(AddUpper(103, 3, 5, 2), nullptr);
    // No fusion row (a hat), a row that forbids fusing, no equipment part (an accessory).
    for (std::int32_t iBag : {0, 1, 2})
    {
        m_pkFuse->PlaceFromBag(iBag, CAppFuseOptionSystem::ANY_SLOT, true);
        EXPECT_EQ(m_kHost.Take(), std::vector<std::string>{"FUSION_IMPOSSIBLE"}) << iBag;
        EXPECT_EQ(m_pkFuse->GetItem(), nullptr);
    }
    // The target slot 1 does not exist in this window, whose single slot is 0; the same garment is
    // accepted there just below.
    m_pkFuse->PlaceFromBag(3, 1, true);
    ASSERT_EQ(m_kHost.Take().size(), 1u) << "a wrong slot is refused";
    EXPECT_EQ(m_pkFuse->GetItem(), nullptr);
    m_pkFuse->PlaceFromBag(3, 0, true);
    ASSERT_NE(m_pkFuse->GetItem(), nullptr);
    EXPECT_TRUE(m_pkInven->IsItemInUse(103));
    EXPECT_NE(m_pkFuse->GetIconList()->GetAt(0), nullptr);
    // The position is not the bag slot: this item lies in slot 3, and the request for one in slot
    // 4 in a later test carries 18 as well.
    EXPECT_EQ(m_pkFuse->GetCreateRequest().m_iPosition, 18);
    EXPECT_EQ(m_pkFuse->GetDeleteRequest().m_usSerial, 103);
    // Busy: the slot keeps its item.
    m_pkFuse->SetMode(CAppFuseOptionSystem::MODE_ADD);
    m_pkFuse->Execute(1.0f);
    m_pkFuse->RemoveSlot(0);
    EXPECT_NE(m_pkFuse->GetItem(), nullptr);
    // Closing is allowed in mid-attempt, unlike RemoveSlot, and has to undo everything: the busy
    // state, the item's lock, the inventory's service flag and the disabled option icon.
    m_pkFuse->Close();
    EXPECT_FALSE(m_pkFuse->IsBusy());
    EXPECT_FALSE(m_pkInven->IsItemInUse(103));
    EXPECT_EQ(m_pkInven->GetServiceFlag(CAppFuseOptionSystem::SERVICE), 0);
    EXPECT_FALSE(m_spOptionIcon->IsDisable());
    EXPECT_FALSE(m_aspForms[CAppItemServiceFrame::eFuseOption]->IsShow());
    // A closed window takes nothing (no bag lock without a window to give it back).
    m_pkFuse->PlaceFromBag(3, 0, true);
    EXPECT_EQ(m_pkFuse->GetItem(), nullptr);
    EXPECT_FALSE(m_pkInven->IsItemInUse(103));
}

TEST_F(FuseOptionTest, RatesComeFromGroupNOfTheLevelsLandRowAndNMinusOneOfItsDeleteRow)
{
    // The row is the level minus one, with level 0 sharing row 0. With n options, adding reads
    // group n and deleting group n - 1, so n = 0 has nothing to delete and n = 10 lies past the
    // last add group, 9. For level 6 with ten options, deleting shows 200 * 5 + 9 = 1009 and costs
    // 500 * 5 + 45 = 2545.
    const struct
    {
        std::int32_t iLevel, iOptions, iRow;
        bool bAdd, bDelete;
    } akCases[] = {{0, 3, 0, true, true},
                   {1, 3, 0, true, true},
                   {2, 3, 1, true, true},
                   {6, 0, 5, true, false},
                   {6, 10, 5, false, true}};
    std::uint16_t usSerial = 200;
    for (const auto& kCase : akCases)
    {
        SCOPED_TRACE(std::to_string(kCase.iLevel) + " " + std::to_string(kCase.iOptions));
        // Each case reuses bag slot 0 and so rewrites the level in the same table row; the serial
        // is new each time.
        ASSERT_NE(AddUpper(usSerial, 0, kCase.iLevel, kCase.iOptions), nullptr);
        m_pkFuse->PlaceFromBag(0, CAppFuseOptionSystem::ANY_SLOT, true);
        const std::int32_t n = kCase.iOptions;
        if (kCase.bAdd)
        {
            EXPECT_EQ(Text("DID_FUSION_CREATE_PROB"), "FUSION_SUCCESSRATE " + std::to_string(100 * kCase.iRow + n));
            EXPECT_EQ(Text("DID_FUSION_CREATE_GELT"), "FUSION_GELT " + std::to_string(1000 * kCase.iRow + 10 * n));
            EXPECT_EQ(m_pkFuse->GetCreateCost(), std::uint32_t(1000 * kCase.iRow + 10 * n));
        }
        else
        {
            EXPECT_EQ(Text("DID_FUSION_CREATE_PROB"), "");
            EXPECT_EQ(m_pkFuse->GetCreateCost(), 0u);
        }
        if (kCase.bDelete)
        {
            EXPECT_EQ(Text("DID_FUSION_DELETE_PROB"), "FUSION_SUCCESSRATE " + std::to_string(200 * kCase.iRow + n - 1));
            EXPECT_EQ(m_pkFuse->GetDeleteCost(), std::uint32_t(500 * kCase.iRow + 5 * (n - 1)));
        }
        else
        {
            EXPECT_EQ(Text("DID_FUSION_DELETE_GELT"), "");
            EXPECT_EQ(m_pkFuse->GetDeleteCost(), 0u);
        }
        // The two buttons are enabled independently: OK follows whether an option can be added,
        // the delete button whether one can be removed.
        EXPECT_EQ(m_pkFuse->GetFrame().IsOkEnabled(), kCase.bAdd);
        EXPECT_EQ(m_pkFuse->IsDeleteEnabled(), kCase.bDelete);
        // The slot is emptied before the item leaves the inventory, so the window does not hold an
        // item that is gone.
        m_pkFuse->RemoveSlot(0);
        EXPECT_EQ(Text("DID_FUSION_CREATE_GELT"), "");
        EXPECT_FALSE(m_pkFuse->GetFrame().IsOkEnabled());
        m_pkInven->RemoveItem(usSerial++);
    }
    // A negative fee is no fee.
    CostRow(0, 0)->m_akSteps[1].m_iGelt = -40;
    // Level 1 with one option reads row 0, group 1, the entry just changed. Converted to an
    // unsigned 32-bit fee, -40 would become 4294967256, hence the check for 0.
    ASSERT_NE(AddUpper(300, 1, 1, 1), nullptr);
    m_pkFuse->PlaceFromBag(1, 0, true);
    EXPECT_EQ(m_pkFuse->GetCreateCost(), 0u);
}

TEST_F(FuseOptionTest, TheRequestOfTheModeLeavesAfterFiveTicksAndAMissingModeSendsNothing)
{
    ASSERT_NE(AddUpper(0x1234, 4, 3, 2), nullptr);
    m_pkFuse->PlaceFromBag(4, CAppFuseOptionSystem::ANY_SLOT, true);
    const struct
    {
        std::int32_t iMode;
        const char* pcSent;
    } akCases[] = {{CAppFuseOptionSystem::MODE_ADD, "send 36/1"},
                   {CAppFuseOptionSystem::MODE_DELETE, "send 36/3"},
                   {CAppFuseOptionSystem::MODE_NONE, nullptr}};
    // Start times lie ten seconds apart and a run is cut off after about five, so the clock never
    // steps back between cases.
    float fStart = 10.0f;
    for (const auto& kCase : akCases)
    {
        SCOPED_TRACE(kCase.iMode);
        m_kHost.m_kSent.clear();
        m_kHost.m_kSounds.clear();
        m_kHost.Take();
        m_pkFuse->SetMode(kCase.iMode);
        m_pkFuse->Execute(fStart);
        EXPECT_TRUE(m_pkFuse->IsBusy());
        EXPECT_FALSE(m_pkFuse->GetFrame().IsOkEnabled());
        EXPECT_FALSE(m_pkFuse->IsDeleteEnabled());
        const float fTook = RunUntilSent(fStart);
        // The five ticks play out in each mode, also in the one that sends nothing; the mode
        // matters only when they are over.
        EXPECT_EQ(m_kHost.m_kSounds, std::vector<std::string>(5, "changegemitem"));
        if (kCase.pcSent)
        {
            // Accepts 1.50 to 1.60 seconds, which is about 0.3 seconds a tick.
            EXPECT_NEAR(fTook, 1.55f, 0.05f);
            EXPECT_EQ(m_kHost.Take(), std::vector<std::string>{kCase.pcSent});
            ASSERT_EQ(m_kHost.m_kSent.size(), 1u);
            // The position 18 fills four bytes and the serial 0x1234 two, both low byte first.
            // Adding and deleting send the same payload; they differ in the message it travels
            // under.
            EXPECT_EQ(m_kHost.m_kSent[0],
                      (std::vector<std::uint8_t>{18, 0, 0, 0, 0x34, 0x12, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
            EXPECT_TRUE(m_pkFuse->IsBusy()) << "busy until the answer";
            // Ending the attempt empties the slot, so the item has to be placed again for the next
            // case.
            m_pkFuse->EndAttempt();
            m_pkFuse->PlaceFromBag(4, CAppFuseOptionSystem::ANY_SLOT, true);
        }
        else
        {
            EXPECT_TRUE(m_kHost.m_kSent.empty());
            EXPECT_FALSE(m_pkFuse->IsBusy()) << "nothing sent: nothing will end the attempt";
        }
        EXPECT_FALSE(m_pkFuse->GetFrame().GetFrame(2)->IsShow());
        fStart += 10.0f;
    }
    // A ten-option item cannot take another: not ready, and the attempt ends.
    const std::int32_t iTen = 10;
    // The attempt without a mode left the item in the slot, so GetItem is still valid here.
    // Changing the count behind the window's back shows that the limit is tested again after the
    // ticks, not just on placing.
    m_pkFuse->GetItem()->SetFusionOptionCount(&iTen);
    m_pkFuse->SetMode(CAppFuseOptionSystem::MODE_ADD);
    m_pkFuse->Execute(50.0f);
    // This run ends because the window stops being busy, not because something was sent.
    RunUntilSent(50.0f);
    EXPECT_EQ(m_kHost.Take(), std::vector<std::string>{"ITEMSEAL_NOT_READY"});
    EXPECT_FALSE(m_pkFuse->IsBusy());
}

TEST_F(FuseOptionTest, OptionLinesShowRatesAsPercentagesAndAmountsAsWholeNumbers)
{
    // Signs 0 and 2 give a plain amount after "+". With sign 1 the value follows "*": 0.125
    // becomes 12.5%, and -0.05 becomes 5.0% with the minus expressed by the SUB word, while 3.0
    // for ID 21 stays the whole number 3.
    const struct
    {
        std::int32_t iID, iSign;
        float fValue;
        const char* pcLine;
    } akCases[] = {{5, 0, 12.0f, "stat5+12\n"},
                   {7, 1, 0.125f, "stat7*12.5% ITEMSEAL_PLUS\n"},
                   {7, 1, -0.05f, "stat7*5.0% ITEMSEAL_SUB\n"},
                   {21, 1, 3.0f, "stat21*3\n"},
                   {9, 2, 4.0f, "stat9+4\n"}};
    for (const auto& kCase : akCases)
        EXPECT_EQ(CAppFuseOptionSystem::FormatOptionLine(kCase.iID, kCase.iSign, kCase.fValue), kCase.pcLine);
}

TEST_F(FuseOptionTest, ASuccessRevealsTheDrawnOptionASecondLaterWithTheNextRates)
{
    // Level 2 selects row 1, and three options mean the next add reads group 3 until the count
    // changes.
    CAppItemBase* pkItem = AddUpper(77, 0, 2, 3);
    ASSERT_NE(pkItem, nullptr);
    m_pkFuse->PlaceFromBag(0, CAppFuseOptionSystem::ANY_SLOT, true);
    m_pkFuse->SetMode(CAppFuseOptionSystem::MODE_ADD);
    m_pkFuse->Execute(1.0f);
    RunUntilSent(1.0f);
    ASSERT_EQ(m_kHost.Take(), std::vector<std::string>{"send 36/1"});
    // OnSucceeded is given no time, so this update sets the clock at 3.0 before the answer
    // arrives.
    m_pkFuse->Update(3.0f, 0.01f);
    // The first argument is false for an added option; the test of a deletion passes true.
    m_pkFuse->OnSucceeded(false, 77, 7, 1, 0.125f);
    EXPECT_EQ(Text("DID_FUSION_CREATE_PROB"), "");
    EXPECT_TRUE(m_pkFuse->IsRevealing());
    // The server's new option list arrives meanwhile: the window's icon follows it.
    const std::int32_t iFour = 4;
    // The count is raised on the item first, as the rates shown after the reveal are read from it:
    // 100 * 1 + 4 = 104.
    pkItem->SetFusionOptionCount(&iFour);
    const CAppIconData* pkBefore = m_pkFuse->GetIconList()->GetAt(0);
    m_pkFuse->OnOptionsChanged(*pkItem);
    EXPECT_NE(m_pkFuse->GetIconList()->GetAt(0), pkBefore) << "a fresh icon of the held item";
    m_pkFuse->Update(3.9f, 0.9f);
    EXPECT_TRUE(m_kHost.Take().empty()) << "nothing before a second";
    // At 3.9 only 0.9 seconds had passed since the answer; now it is 1.05 and the reveal is due.
    m_pkFuse->Update(4.05f, 0.15f);
    // The order counts too: the option line comes first, then the success message, then the
    // action.
    EXPECT_EQ(m_kHost.Take(),
              (std::vector<std::string>{"line stat7*12.5% ITEMSEAL_PLUS\n", "FUSION_RESULT_SUCCESS", "action 6"}));
    EXPECT_EQ(Text("DID_FUSION_RESULT"), "stat7*12.5% ITEMSEAL_PLUS\n");
    EXPECT_FALSE(m_pkFuse->IsBusy());
    EXPECT_FALSE(m_pkFuse->IsRevealing());
    EXPECT_EQ(Text("DID_FUSION_CREATE_PROB"), "FUSION_SUCCESSRATE 104") << "group 4 of row 1";
    EXPECT_TRUE(m_pkFuse->GetFrame().IsOkEnabled());
    EXPECT_TRUE(m_pkFuse->IsDeleteEnabled());
    // A success keeps the item in the slot, whereas EndAttempt removes it.
    EXPECT_EQ(m_pkFuse->GetItem(), pkItem) << "ready for the next attempt";
}

TEST_F(FuseOptionTest, EndedAttemptsAndVanishedItemsNeverLeaveTheWindowBusy)
{
    CAppItemBase* pkItem = AddUpper(80, 0, 2, 1);
    ASSERT_NE(AddUpper(81, 1, 2, 1), nullptr);
    ASSERT_NE(pkItem, nullptr);
    m_pkFuse->PlaceFromBag(0, CAppFuseOptionSystem::ANY_SLOT, true);
    m_pkFuse->SetMode(CAppFuseOptionSystem::MODE_DELETE);
    m_pkFuse->Execute(1.0f);
    RunUntilSent(1.0f);
    // Another item's options change: the window's icon stays.
    const CAppIconData* pkIcon = m_pkFuse->GetIconList()->GetAt(0);
    // Item 81 lies in the bag but not in the window, so its change must not replace the icon of
    // item 80.
    m_pkFuse->OnOptionsChanged(*m_pkInven->FindItemBySerial(81));
    EXPECT_EQ(m_pkFuse->GetIconList()->GetAt(0), pkIcon);
    // A failure or refusal: the attempt ends and the slot empties.
    m_pkFuse->EndAttempt();
    EXPECT_FALSE(m_pkFuse->IsBusy());
    EXPECT_EQ(m_pkFuse->GetItem(), nullptr);
    EXPECT_FALSE(m_pkInven->IsItemInUse(80));

    // A success whose item left the inventory before the reveal ends the attempt all the same.
    m_pkFuse->PlaceFromBag(1, CAppFuseOptionSystem::ANY_SLOT, true);
    m_pkFuse->Execute(5.0f);
    RunUntilSent(5.0f);
    m_pkFuse->OnSucceeded(true, 81, 3, 0, 2.0f);
    // The item disappears between the server's answer and the reveal, while the window still has
    // it in its slot.
    m_pkInven->RemoveItem(81);
    // By the second update more than a second has passed since the answer, so the reveal is due
    // although its item can no longer be found.
    m_pkFuse->Update(9.0f, 1.0f);
    m_pkFuse->Update(10.5f, 1.5f);
    EXPECT_FALSE(m_pkFuse->IsBusy());
    EXPECT_FALSE(m_pkFuse->IsRevealing());
}
