// Another player's equipment view: bound to a window built here (title, 18-slot icon set, exit button) and filled
// from written answers on the generated data tables (FactoryFixture: five records per item table).
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "CAppFontManager.h"
#include "CAppMouseState.h"
#include "CAppUIManager.h"
#include "CAppUserEquipViewSystem.h"
#include "EquipViewAnswer.h"
#include "FactoryFixture.h"
#include "TestPaths.h"
#include "UIButton.h"
#include "UIDescriptorManager.h"
#include "UIFocusManager.h"
#include "UIForm.h"
#include "UIIDRegistry.h"
#include "UIIcon.h"
#include "UIIconSet.h"
#include "UIMouseOverManager.h"
#include "UIStaticText.h"
#include "UITextureCache.h"

namespace equipview
{
// Keeps the ID pairs of RequestEquipView calls in the order they arrive, so a test can check both
// how many requests went out and what each carried.
class RequestServices : public RecordingObjectServices
{
public:
    void RequestEquipView(uint32_t uiSecondID, uint32_t uiObjectID) override
    {
        m_kRequests.push_back({uiSecondID, uiObjectID});
    }
    std::vector<std::pair<uint32_t, uint32_t>> m_kRequests;
};

using Entry = EquipViewAnswer::Entry;

// Builds an entry of kind 4 that names a slot and an item record; the other fields keep Entry's
// defaults until a test sets them. With five records per table, indices 0 to 4 have a record and
// 999 has none.
Entry Item(int32_t iSlot, uint16_t usIndex)
{
    Entry kEntry;
    kEntry.m_iSlot = iSlot;
    kEntry.m_ucKind = 4;
    kEntry.m_usIndex = usIndex;
    return kEntry;
}
} // namespace equipview
using namespace equipview;

// Each test starts with one registered player, a shown window built in code and a view bound to
// it. Tests write an answer as bytes, hand it to Show and then read the controls directly.
class UserEquipViewTest : public FactoryFixture
{
protected:
    static constexpr AppObjectID PLAYER = 21;

    void SetUp() override
    {
        FactoryFixture::SetUp();
        InstallObjectServices(&m_kRequests);
        UIObjectBase::SetScreenSize(1024, 768);
        CAppFontManager::GetInstance();
        m_pkPlayer = NewUser(PLAYER);
        // The second ID differs from the object ID, so the request test notices if the two are
        // swapped.
        m_pkPlayer->SetSecondID(7021);
        m_pkPlayer->SetName("Wanderer");
        Registry().Register(PLAYER, m_pkPlayer);
        // The window must exist before Bind, which looks the controls up and hides the window.
        BuildWindow(CAppUserEquipViewSystem::SLOT_COUNT);
        CAppUserEquipViewSystem::GetInstance()->Bind();
        CAppMouseState::GetInstance()->SetPosition(100, 120);
    }
    void TearDown() override
    {
        CAppUserEquipViewSystem::DestroyInstance();
        // The player leaves the registry before it is deleted, so the registry never holds a
        // dangling pointer.
        Registry().Unregister(PLAYER);
        delete m_pkPlayer;
        CAppUIManager::DestroyInstance();
        UIFocusManager::DestroyInstance();
        UIMouseOverManager::DestroyInstance();
        UIIDRegistry::DestroyInstance();
        CAppFontManager::DestroyInstance();
        UITextureCache::DestroyInstance();
        UIDescriptorManager::DestroyInstance();
        // Screen size and pointer position are shared state that would otherwise carry over into
        // the next test.
        UIObjectBase::SetScreenSize(0, 0);
        CAppMouseState::GetInstance()->SetPosition(0, 0);
        FactoryFixture::TearDown();
    }

    // Registers the name with the ID registry and gives the control the resulting ID, which is how
    // Bind can find a control made in code. The returned reference keeps the control alive until
    // it has a parent.
    template <class T> static NiRefPtr<T> Control(const char* pcID, int16_t sW, int16_t sH)
    {
        NiRefPtr<T> spControl = new T;
        spControl->SetID(UIIDRegistry::GetInstance()->RegisterID(pcID));
        spControl->SetSize(sW, sH);
        return spControl;
    }
    // The window at (0, 0), 200 x 150, with an icon set of the given number of slots.
    void BuildWindow(uint32_t uiSlots)
    {
        // A test may build a second window while the first is still with the UI manager. Setting
        // the old one's ID to -1 leaves the new window as the sole holder of the name. On the
        // first call there is no old window.
        if (m_spWindow)
            m_spWindow->SetID(-1);
        m_spWindow = Control<UIForm>("UID_USER_EQUIP_VIEW", 200, 150);
        m_spTitle = Control<UIStaticText>("UID_USER_EQUIP_VIEW_TITLE", 180, 16);
        m_spTitle->SetFont("TestSans", 12);
        m_spIcons = Control<UIIconSet>("UID_USER_EQUIP_VIEW_ICONSET", 180, 120);
        for (uint32_t i = 0; i < uiSlots; ++i)
        {
            // Six slots to a row on a 32-pixel grid, each 30 pixels wide and high. Slot 7 is
            // column 1 of row 1, so its rectangle runs from (32, 32) to (62, 62).
            const int16_t sX = int16_t(32 * (i % 6)), sY = int16_t(32 * (i / 6));
            m_spIcons->AddSlotRect(UIRect(sX, sY, int16_t(sX + 30), int16_t(sY + 30)));
        }
        m_spIcons->SetIconCapacity(int32_t(uiSlots));
        m_spIcons->SetIconSize(32);
        m_spExit = Control<UIButton>("UID_USER_EQUIP_VIEW_EXIT_BT", 16, 16);
        m_spWindow->AddChildNode(m_spTitle);
        m_spWindow->AddChildNode(m_spIcons);
        m_spWindow->AddChildNode(m_spExit);
        // Shown on purpose: a hidden window after Bind is then Bind's doing.
        m_spWindow->SetShow(true);
        CAppUIManager::GetInstance()->AddForm(2, m_spWindow);
    }
    void Show(const std::vector<uint8_t>& kAnswer)
    {
        CAppUserEquipViewSystem::GetInstance()->Show(reinterpret_cast<const char*>(kAnswer.data()),
                                                     uint32_t(kAnswer.size()));
    }
    // Counts the filled slots over the set's real slot count, so it also works for the 17- and
    // 19-slot windows.
    uint32_t IconCount() const
    {
        uint32_t uiCount = 0;
        for (uint32_t i = 0; i < m_spIcons->GetSlotCount(); ++i)
            uiCount += m_spIcons->GetIconAt(i) != nullptr;
        return uiCount;
    }

    RequestServices m_kRequests;
    // Owned by the fixture through a raw pointer: made in SetUp and deleted in TearDown.
    CAppUserActor* m_pkPlayer = nullptr;
    // These references keep the controls alive even after the UI manager is destroyed; a test that
    // wants them gone must clear all four.
    NiRefPtr<UIForm> m_spWindow;
    NiRefPtr<UIStaticText> m_spTitle;
    NiRefPtr<UIIconSet> m_spIcons;
    NiRefPtr<UIButton> m_spExit;
};

TEST_F(UserEquipViewTest, BindFindsTheFourControlsAndHidesTheWindow)
{
    CAppUserEquipViewSystem* pkView = CAppUserEquipViewSystem::GetInstance();
    EXPECT_EQ(pkView->GetWindow(), m_spWindow.Get());
    EXPECT_EQ(pkView->GetTitle(), m_spTitle.Get());
    EXPECT_EQ(pkView->GetIconSet(), m_spIcons.Get());
    EXPECT_EQ(pkView->GetExitButton(), m_spExit.Get());
    EXPECT_FALSE(m_spWindow->IsShow());

    // A rebuilt UI: the old controls are gone and the view never reaches them.
    CAppUIManager::DestroyInstance();
    m_spWindow = nullptr;
    m_spTitle = nullptr;
    m_spIcons = nullptr;
    m_spExit = nullptr;
    EXPECT_EQ(pkView->GetWindow(), nullptr);
    // The answer is well formed, so bad data is no reason to turn it down. No expectation follows:
    // the test passes if the call returns without touching the old controls.
    Show(EquipViewAnswer::Write(0, PLAYER, 1, {Item(3, 0)}));
}

TEST_F(UserEquipViewTest, AnAnswerFillsTheSlotsTitlesAndOpensBesideThePointer)
{
    // The fields get distinct values so that a mixed-up pair shows. The negative ones check that
    // the sign survives, and 0xABCDEF does not fit in 16 bits.
    Entry kSword = Item(3, 0);
    kSword.m_usValue = 0x1234;
    kSword.m_ucSockets = 2;
    kSword.m_usFirstSocket = 77;
    kSword.m_ucAttribute = 9;
    kSword.m_iOptionValue2 = -5;
    kSword.m_uiOptionExtra = 0xABCDEF;
    kSword.m_ucDetailByte = 0x5A;
    kSword.m_ucFlag = 3;
    kSword.m_iLast = -77;
    Show(EquipViewAnswer::Write(0, PLAYER, 2, {kSword, Item(17, 1)}));

    EXPECT_TRUE(m_spWindow->IsShow());
    EXPECT_STREQ(m_spTitle->GetText(), "Wanderer");
    EXPECT_EQ(IconCount(), 2u);
    ASSERT_NE(m_spIcons->GetIconAt(17), nullptr);
    UIIcon* pkIcon = m_spIcons->GetIconAt(3);
    ASSERT_NE(pkIcon, nullptr);
    const CAppIconItemInfo& kInfo = *pkIcon->GetIconInfo();
    EXPECT_EQ(kInfo.m_iID, 4); // the item code's record stays under the entry's fields
    EXPECT_EQ(kInfo.m_ausWords[0], 0x1234);
    EXPECT_EQ(kInfo.m_iSocketCount, 2);
    EXPECT_EQ(kInfo.m_akSockets[0].m_usCode, 77);
    // The entry has two sockets, so socket 4 lies past the count and reads 0xFFFF.
    EXPECT_EQ(kInfo.m_akSockets[4].m_usCode, 0xFFFF);
    EXPECT_EQ(kInfo.m_ucAttribute, 9);
    // The one value 2 and the one extra set above are expected in every option, while values 3 and
    // 4 change with the index (option 2 has 2 and 102). Options read out of order would therefore
    // fail.
    for (uint32_t i = 0; i < CAppIconItemInfo::OPTION_COUNT; ++i)
    {
        EXPECT_EQ(kInfo.m_aiOption[i][0], 0);
        EXPECT_EQ(kInfo.m_aiOption[i][1], 0);
        EXPECT_EQ(kInfo.m_aiOptionValue2[i], -5);
        EXPECT_EQ(kInfo.m_aiOptionValue3[i], int32_t(i));
        EXPECT_EQ(kInfo.m_auiOptionValue4[i], 100 + i);
        EXPECT_EQ(kInfo.m_aiOptionExtra[i], 0xABCDEF);
    }
    EXPECT_EQ(kInfo.m_kDetail.m_aucData[0], 0x5A);
    EXPECT_EQ(kInfo.m_ucInfoFlag, 3);
    EXPECT_EQ(kInfo.m_iTail3, -77);
    // The pointer is at (100, 120) and the window opens 4 pixels right of and below it.
    EXPECT_EQ(m_spWindow->GetRect().m_sLeft, 104);
    EXPECT_EQ(m_spWindow->GetRect().m_sTop, 124);

    // The next answer empties the set before it fills it.
    Show(EquipViewAnswer::Write(0, PLAYER, 1, {Item(5, 2)}));
    // One icon, not three: those in slots 3 and 17 are gone.
    EXPECT_EQ(IconCount(), 1u);
    EXPECT_NE(m_spIcons->GetIconAt(5), nullptr);
}

TEST_F(UserEquipViewTest, CountsAndSlotsAreBelievedOnlyAsFarAsTheBytesGo)
{
    // A count of 9 over two entries, a slot past the set, a negative slot and an item of no record.
    Show(EquipViewAnswer::Write(0, PLAYER, 9, {Item(0, 0), Item(40, 1), Item(-1, 1), Item(6, 999), Item(2, 1)}));
    // Slots 0 and 2 are filled. Slot 40 is past the 18 slots, -1 is below them and index 999 has
    // no record; each is skipped without stopping the entries after it.
    EXPECT_EQ(IconCount(), 2u);
    EXPECT_NE(m_spIcons->GetIconAt(0), nullptr);
    EXPECT_NE(m_spIcons->GetIconAt(2), nullptr);

    // A truncated entry is not read.
    std::vector<uint8_t> kCut = EquipViewAnswer::Write(0, PLAYER, 2, {Item(1, 0), Item(4, 0)});
    // One missing byte makes the second entry incomplete, so slot 4 stays empty while the whole
    // entry before it still counts.
    kCut.pop_back();
    Show(kCut);
    EXPECT_EQ(IconCount(), 1u);
    EXPECT_NE(m_spIcons->GetIconAt(1), nullptr);
}

TEST_F(UserEquipViewTest, IgnoredAnswersLeaveTheWindowAsItWas)
{
    const std::vector<uint8_t> kGood = EquipViewAnswer::Write(0, PLAYER, 1, {Item(3, 0)});
    struct Case
    {
        const char* m_pcWhat;
        std::vector<uint8_t> m_kAnswer;
        uint32_t m_uiSlots;
    };
    // The last two cases use a good answer, so only the slot count can turn it down: the set must
    // have exactly 18 slots, neither fewer nor more.
    const Case akCases[] = {
        {"failed result", EquipViewAnswer::Write(1, PLAYER, 1, {Item(3, 0)}), 18},
        {"player left", EquipViewAnswer::Write(0, 99, 1, {Item(3, 0)}), 18},
        {"short header", std::vector<uint8_t>(11, 0), 18},
        {"17-slot set", kGood, 17},
        {"19-slot set", kGood, 19},
    };
    for (const Case& kCase : akCases)
    {
        // A fresh window for each case means nothing is left from the one before, and Bind must
        // run again to find the new controls. The title's text is still null unless Show sets it.
        BuildWindow(kCase.m_uiSlots);
        CAppUserEquipViewSystem::GetInstance()->Bind();
        Show(kCase.m_kAnswer);
        EXPECT_FALSE(m_spWindow->IsShow()) << kCase.m_pcWhat;
        EXPECT_EQ(IconCount(), 0u) << kCase.m_pcWhat;
        EXPECT_EQ(m_spTitle->GetText(), nullptr) << kCase.m_pcWhat;
    }
    // A null pointer with a non-zero size must be turned down before any byte is read.
    CAppUserEquipViewSystem::GetInstance()->Show(nullptr, 100);

    // Without a title the view does nothing either.
    BuildWindow(18);
    // The title loses its ID before Bind, so the view cannot find it although it is still a child
    // of the window.
    m_spTitle->SetID(-1);
    CAppUserEquipViewSystem::GetInstance()->Bind();
    Show(kGood);
    EXPECT_EQ(IconCount(), 0u);
}

// Each axis is decided on its own. At x = 900 the window would end at 904 + 200 = 1104, past 1024,
// so it opens at 904 - 208 = 696. At x = 820 it ends at exactly 1024 and stays; one pixel further
// it moves to 825 - 208 = 617.
TEST_F(UserEquipViewTest, NearTheScreenEdgesTheWindowOpensOnThePointersOtherSide)
{
    struct Case
    {
        int16_t m_sX, m_sY;
        int16_t m_sLeft, m_sTop;
    };
    // 200 x 150 on 1024 x 768: past the edge it moves back by its size + 8 from pointer + 4.
    const Case akCases[] = {
        {100, 120, 104, 124},
        {900, 120, 900 + 4 - 208, 124},
        {100, 700, 104, 700 + 4 - 158},
        {820, 614, 824, 618}, // exactly fits
        {821, 615, 821 + 4 - 208, 615 + 4 - 158},
    };
    for (const Case& kCase : akCases)
    {
        CAppMouseState::GetInstance()->SetPosition(kCase.m_sX, kCase.m_sY);
        Show(EquipViewAnswer::Write(0, PLAYER, 1, {Item(3, 0)}));
        EXPECT_EQ(m_spWindow->GetRect().m_sLeft, kCase.m_sLeft) << kCase.m_sX;
        EXPECT_EQ(m_spWindow->GetRect().m_sTop, kCase.m_sTop) << kCase.m_sY;
    }
}

// Neither 99 nor -1 is registered, so only the player's request goes out. The caller passes just
// the object ID; the second ID, 7021, comes from the registered player.
TEST_F(UserEquipViewTest, RequestsGoOutOnlyForRegisteredObjects)
{
    CAppUserEquipViewSystem* pkView = CAppUserEquipViewSystem::GetInstance();
    pkView->RequestEquipInfo(int32_t(PLAYER));
    pkView->RequestEquipInfo(99);
    pkView->RequestEquipInfo(-1);
    ASSERT_EQ(m_kRequests.m_kRequests.size(), 1u);
    EXPECT_EQ(m_kRequests.m_kRequests[0].first, 7021u);
    EXPECT_EQ(m_kRequests.m_kRequests[0].second, PLAYER);
}

TEST_F(UserEquipViewTest, TheDemoLayoutCarriesTheViewsControls)
{
    const std::string kFolderPath = TestPath("TALUVESTA_DEMO_UI", "source:data/UI");
    const char* pcFolder = kFolderPath.c_str();
    // The layout file brings controls with the same names. The fixture's form is taken out and its
    // four IDs cleared first, so that Bind can only find the loaded ones.
    ASSERT_TRUE(CAppUIManager::GetInstance()->RemoveForm(2, m_spWindow));
    m_spWindow->SetID(-1);
    m_spTitle->SetID(-1);
    m_spIcons->SetID(-1);
    m_spExit->SetID(-1);
    // The view's own layout file, which the game's top layer includes.
    std::ifstream kTop(std::string(pcFolder) + "/GameUIInclude_Top.xml");
    // The extra parentheses keep this from being parsed as a function declaration. A file that
    // cannot be opened gives an empty text, and the search below then fails.
    const std::string kTopText((std::istreambuf_iterator<char>(kTop)), std::istreambuf_iterator<char>());
    EXPECT_NE(kTopText.find("<include name=\"UserEquipView.xml\" />"), std::string::npos);
    ASSERT_TRUE(
        CAppUIManager::GetInstance()->LoadLayout((std::string(pcFolder) + "/UserEquipView.xml").c_str(), 2));
    CAppUserEquipViewSystem* pkView = CAppUserEquipViewSystem::GetInstance();
    pkView->Bind();
    ASSERT_NE(pkView->GetWindow(), nullptr);
    ASSERT_NE(pkView->GetTitle(), nullptr);
    ASSERT_NE(pkView->GetExitButton(), nullptr);
    ASSERT_NE(pkView->GetIconSet(), nullptr);
    EXPECT_EQ(pkView->GetIconSet()->GetSlotCount(), CAppUserEquipViewSystem::SLOT_COUNT);
    EXPECT_FALSE(pkView->GetWindow()->IsShow());
    // Fills the first and the last slot, which shows that the loaded set takes the full range.
    Show(EquipViewAnswer::Write(0, PLAYER, 2, {Item(0, 0), Item(17, 1)}));
    EXPECT_TRUE(pkView->GetWindow()->IsShow());
    EXPECT_NE(pkView->GetIconSet()->GetIconAt(0), nullptr);
    EXPECT_NE(pkView->GetIconSet()->GetIconAt(17), nullptr);
}

// The fuzz target's seeds are these answers, byte for byte.
TEST(UserEquipViewSeeds, TheCorpusHoldsTheWrittenAnswers)
{
    const std::string kDirPath = TestPath("TALUVESTA_EQUIPVIEW_SEEDS", "source:fuzz/corpus/fuzz_equipview");
    const char* pcDir = kDirPath.c_str();
    Entry kSword = Item(3, 0);
    kSword.m_usValue = 7;
    kSword.m_ucSockets = 1;
    kSword.m_usFirstSocket = 12;
    kSword.m_uiOptionExtra = 5;
    kSword.m_iLast = 1;
    const std::pair<const char*, std::vector<uint8_t>> akSeeds[] = {
        {"two_items.bin", EquipViewAnswer::Write(0, 21, 2, {kSword, Item(17, 1)})},
        {"count_past_entries.bin", EquipViewAnswer::Write(0, 21, 9, {Item(0, 0), Item(40, 1), Item(-1, 2)})},
        {"failed.bin", EquipViewAnswer::Write(5, 21, 1, {Item(3, 0)})},
    };
    for (const auto& kSeed : akSeeds)
    {
        // Binary mode prevents newline translation from altering the bytes. A missing file reads
        // as empty and fails the comparison under its name.
        std::ifstream kFile(std::string(pcDir) + "/" + kSeed.first, std::ios::binary);
        const std::vector<uint8_t> kRead{std::istreambuf_iterator<char>(kFile), std::istreambuf_iterator<char>()};
        EXPECT_EQ(kRead, kSeed.second) << kSeed.first;
    }
}
