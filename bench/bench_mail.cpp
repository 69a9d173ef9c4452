// The received mail list's page over 80 letters with a 2,000-word keyword filter: SetPage (rows rebuilt from the
// letters' titles, names, dates and days, the filter's verdicts kept when the letters arrived) against copying the
// same rows' texts into a struct list of the same layout (vs_copy, goal at most 2).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "CAppDataRegistry.h"
#include "CAppIconData.h"
#include "CAppNoteServices.h"
#include "CAppNoteSystemManager.h"
#include "CAppRecvNoteList.h"
#include "CAppScalarData.h"
#include "CAppStructData.h"
#include "CAppWordFilter.h"
#include "NiEngineStartup.h"
#include "NiMainLibrary.h"

namespace
{
using Clock = std::chrono::steady_clock;
// Has to be ten full pages, since the page loops below run pages 0 to 9: with eight rows a page
// the last letter asked for is 9 * 8 + 7 = 79.
constexpr std::uint32_t LETTERS = 80;

// The client's answers as far as the list's page needs them: the real keyword filter, texts by key.
class BenchNoteServices : public CAppNoteServices
{
public:
    // The overrides with empty bodies let the list call its services at no cost here; the letters
    // are put in by MailHarness, so no request has to be answered.
    void RequestPage(CAppNoteBox, std::uint8_t) override {}
    void RequestDetails(CAppNoteBox, std::uint32_t) override {}
    void RequestDelete(CAppNoteBox, std::uint32_t) override {}
    void RequestGelt(std::uint32_t) override {}
    void RequestItems(std::uint32_t) override {}
    bool SendLetter(std::uint32_t, const char*, const char*, const char*, double) override { return false; }
    std::string GetPlayerName() override { return "Me"; }
    double GetPlayerGelt() override { return 0.0; }
    // Answers with the key itself, so no text table has to be loaded.
    std::string GetText(const char* pcKey) override { return pcKey; }
    // Joins the numbers without padding: 2026, 12, 17 gives "2026-12-17", while 2026, 1, 5 would
    // give "2026-1-5".
    std::string FormatDate(std::uint32_t uiYear, std::uint32_t uiMonth, std::uint32_t uiDay) override
    {
        return std::to_string(uiYear) + "-" + std::to_string(uiMonth) + "-" + std::to_string(uiDay);
    }
    // Asks the shared keyword filter, whose pointer is used without a null test:
    // CreateEmptyFilters must have run before the first letter is judged.
    bool IsFiltered(const char* pcText) override
    {
        return CAppWordFilter::GetKeywordFilter()->ContainsForbiddenWord(pcText);
    }
    std::string GetItemName(const char*) override { return ""; }
    CAppIconData* CreateItemIcon(const char*, std::uint16_t, std::uint16_t) override { return nullptr; }
    std::uint32_t GetUnreadCount() override { return 0; }
    void SetUnreadCount(std::uint32_t) override {}
    void ShowMessage(const char*, const std::vector<std::string>&) override {}
    void ShowBox(const char*, const std::vector<std::string>&, const char*, const char*, const char*,
                 const char*) override
    {
    }
    bool IsMailFormShown() override { return false; }
    void ShowMailForm(bool) override {}
    void EnableSendButton(bool) override {}
    std::string GetFormText(const char*) override { return ""; }
    void SetFormText(const char*, const char*) override {}
    bool IsNameReadOnly() override { return false; }
    void SetNameReadOnly(bool) override {}
    void ShowTabWindow(std::int32_t) override {}
    void ClearComposition() override {}
    void OpenAmountDialog() override {}
    void CloseAmountDialog() override {}
    void SetAmountText(const char*) override {}
    void ReshowAmountDialog() override {}
    void LayoutPageButtons(CAppNoteBox, std::uint32_t) override {}
    void ShowRowMarkers(CAppNoteBox, std::uint32_t, bool, bool) override {}
    void ShowReadingView(CAppNoteBox, const CAppNote&) override {}
    void HideReadingView() override {}
};

// Sets up the engine, the filter and the 80 letters once. The order in the constructor matters:
// the filter gets its words before the letters arrive, because the verdicts are taken on arrival
// and only reused by SetPage.
struct MailHarness
{
    MailHarness()
    {
        NiMainLibrary::Register();
        NiEngineStartup();
        CreateDataRegistries();
        CAppWordFilter::CreateEmptyFilters();
        // Adds "forbidden0" to "forbidden1999". No title or sender name made below contains one of
        // them, so the letters are judged against the full filter without a match.
        for (int i = 0; i < 2000; ++i)
        {
            const std::string kWord = "forbidden" + std::to_string(i);
            // Widens the word char by char into UTF-16, which is right only because these words
            // are plain ASCII.
            CAppWordFilter::GetKeywordFilter()->AddWord(std::u16string(kWord.begin(), kWord.end()));
        }
        m_pkManager = CAppNoteSystemManager::Create(m_kServices);
        m_pkManager->SetCounts(LETTERS, 0, -1);
        for (std::uint32_t i = 0; i < LETTERS; ++i)
        {
            CAppNoteValues kValues;
            // Ids run from 1 to 80, so none is zero and none repeats.
            kValues.m_uiMailID = i + 1;
            // The days run from 0 to 29 and start again: letter index 29 gets 29, index 30 gets 0,
            // index 79 gets 19.
            kValues.m_uiDaysLeft = i % 30;
            kValues.m_kName = "Sender" + std::to_string(i);
            kValues.m_kTitle = "A letter about the harbour market number " + std::to_string(i);
            kValues.m_uiYear = 2026;
            kValues.m_uiMonth = 12;
            kValues.m_uiDay = 17;
            m_pkManager->GetReceived().AddLetters(kValues);
        }
        // Called once, after the last letter is in.
        m_pkManager->GetReceived().OnPageLoaded();
    }
    BenchNoteServices m_kServices;
    CAppNoteSystemManager* m_pkManager = nullptr;
};

// Each iteration sets ten pages and then copies ten pages, with a clock reading before, between
// and after. The library's own time covers both halves, so the figures to read are the counters
// set at the end.
void BM_MailSetPage80(benchmark::State& kState)
{
    // The library may call this function several times while it looks for an iteration count; the
    // static harness keeps the set-up to the first call and outside the timed loop.
    static MailHarness s_kHarness;
    CAppRecvNoteList& kList = s_kHarness.m_pkManager->GetReceived();
    // The copy loop reads letters 0 to 79 without a null test, so a list of another length ends
    // the run here.
    if (kList.GetLetterCount() != LETTERS)
    {
        kState.SkipWithError("the list does not hold its 80 letters");
        return;
    }
    CAppStructListData kCopy(-1);
    auto* pkLayout = new CAppStructLayout;
    // Members are reached by position: 0 is the bool, 1 to 5 are the strings, 6 and 7 the unsigned
    // numbers. The setters in the copy loop must keep to this order and these types.
    for (nsDataType eType : {eBOOL, eSTRING, eSTRING, eSTRING, eSTRING, eSTRING, eUINT, eUINT})
        pkLayout->AddMember(eType);
    kCopy.SetLayout(pkLayout);
    double dPages = 0.0;
    double dCopies = 0.0;
    for (auto _ : kState)
    {
        const auto kStart = Clock::now();
        // After the first call, none asks for the page that was set last, not even between
        // iterations, where page 9 is followed by page 0.
        for (std::uint32_t uiPage = 0; uiPage < 10; ++uiPage)
            kList.SetPage(uiPage);
        const auto kMiddle = Clock::now();
        for (std::uint32_t uiPage = 0; uiPage < 10; ++uiPage)
        {
            // Empties the list before each page; without this the count would reach 80 after ten
            // pages and fail the check below.
            kCopy.RemoveAll();
            for (std::uint32_t r = 0; r < CAppNoteListWindow::ROWS_PER_PAGE; ++r)
            {
                // Page and row give the letter's index: page 3, row 2 is 3 * 8 + 2 = 26.
                const CAppNote* pkLetter = kList.GetLetter(uiPage * CAppNoteListWindow::ROWS_PER_PAGE + r);
                CAppStructData* pkRow = kCopy.AddStruct();
                pkRow->SetBool(0, true);
                pkRow->SetString(1, pkLetter->GetTitle().c_str());
                pkRow->SetString(2, std::to_string(pkLetter->GetDaysLeft()).c_str());
                pkRow->SetString(3, "DAY");
                pkRow->SetString(4, pkLetter->GetName().c_str());
                pkRow->SetString(5, pkLetter->GetDate().c_str());
                pkRow->SetUInt(6, 0);
            }
            kCopy.Notify(0, 0, nullptr);
        }
        const auto kEnd = Clock::now();
        dPages += std::chrono::duration<double>(kMiddle - kStart).count();
        dCopies += std::chrono::duration<double>(kEnd - kMiddle).count();
        // Runs after the last clock reading, so it adds nothing to either sum. Page 9 is the last
        // one set and is full too, as 80 letters fill ten pages.
        if (kList.GetRows()->GetCount() != CAppNoteListWindow::ROWS_PER_PAGE ||
            kCopy.GetCount() != CAppNoteListWindow::ROWS_PER_PAGE)
        {
            kState.SkipWithError("a page does not show its eight rows");
            return;
        }
    }
    kCopy.RemoveAll();
    // Ten pages per iteration: 0.02 s summed over 1,000 iterations is 0.02 / 10,000 * 1e9 = 2,000
    // ns a page.
    const double dRuns = static_cast<double>(kState.iterations()) * 10;
    kState.counters["setpage_ns"] = dPages / dRuns * 1e9;
    kState.counters["copy_ns"] = dCopies / dRuns * 1e9;
    kState.counters["vs_copy"] = dCopies > 0.0 ? dPages / dCopies : 0.0;
}
BENCHMARK(BM_MailSetPage80);
} // namespace
