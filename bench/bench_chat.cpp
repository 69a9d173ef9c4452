// The chat's hot paths. The keyword filter on a clean 200-character line with 2,000 words, against one
// std::u16string::find per word over the line (vs_find, goal at most 2.5: one pass that finds nothing, two case
// copies). 10,000 system lines into an ALL list already holding its 1,024 rows, each line trimming the oldest,
// against the same lines into a list below the cap (vs_below_cap, goal at most 1.2: the trim costs constant time).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "CAppChattingSystem.h"
#include "CAppDataRegistry.h"
#include "CAppWordFilter.h"
#include "ChatTestFakes.h"
#include "NiEngineStartup.h"
#include "NiMainLibrary.h"

namespace
{
using Clock = std::chrono::steady_clock;

struct ChatEngineForBenchmarks
{
    ChatEngineForBenchmarks()
    {
        NiMainLibrary::Register();
        NiEngineStartup();
        CAppDataRegistry::GetInstance();
    }
} s_kChatEngine;

// 2,000 words of 4 to 11 lower-case letters that the line below does not hold.
std::vector<std::u16string> Words()
{
    std::vector<std::u16string> kWords;
    for (int i = 0; i < 2000; ++i)
    {
        std::u16string kWord = u"q";
        for (int n = i + 1; n > 0; n /= 7)
            kWord.push_back(static_cast<char16_t>(u'j' + n % 7));
        kWord.append(static_cast<std::size_t>(i % 5), u'z');
        kWords.push_back(kWord);
    }
    return kWords;
}

void BM_FilterCleanLine(benchmark::State& kState)
{
    CAppWordFilter::CreateEmptyFilters();
    CAppWordFilter* pkFilter = CAppWordFilter::GetKeywordFilter();
    const std::vector<std::u16string> kWords = Words();
    const std::vector<std::uint8_t> kList = CAppWordFilter::EncodeList(kWords, true);
    if (!pkFilter->LoadFromMemory(kList.data(), kList.size(), true) || pkFilter->GetWords().size() != kWords.size())
    {
        kState.SkipWithError("the word list did not load");
        return;
    }
    std::u16string kLine;
    while (kLine.size() < 200)
        kLine += u"Fair Winds and following seas to all hands aboard! ";
    kLine.resize(200);
    double dFilter = 0.0;
    double dReference = 0.0;
    for (auto _ : kState)
    {
        const auto kStart = Clock::now();
        const std::u16string kMasked = pkFilter->ReplaceForbiddenWords(kLine);
        const auto kMiddle = Clock::now();
        std::size_t stFound = 0;
        for (const std::u16string& kWord : kWords)
            stFound += kLine.find(kWord) != std::u16string::npos ? 1 : 0;
        benchmark::DoNotOptimize(stFound);
        const auto kEnd = Clock::now();
        if (kMasked != kLine || stFound != 0)
        {
            kState.SkipWithError("the clean line was changed");
            return;
        }
        dFilter += std::chrono::duration<double>(kMiddle - kStart).count();
        dReference += std::chrono::duration<double>(kEnd - kMiddle).count();
    }
    kState.counters["filter_us"] = dFilter / static_cast<double>(kState.iterations()) * 1e6;
    kState.counters["find_us"] = dReference / static_cast<double>(kState.iterations()) * 1e6;
    kState.counters["vs_find"] = dReference > 0.0 ? dFilter / dReference : 0.0;
    CAppWordFilter::DestroyWordFilters();
}
BENCHMARK(BM_FilterCleanLine);

void BM_LinesIntoAFullList(benchmark::State& kState)
{
    constexpr int LINES = 10000;
    ChatTestHarness kChat;
    kChat.Install(400);
    CAppChattingSystem* pkChat = CAppChattingSystem::GetInstance();
    std::vector<std::string> kLines;
    for (int i = 0; i < LINES; ++i)
        kLines.push_back("system line " + std::to_string(i));
    double dFull = 0.0;
    double dBelow = 0.0;
    for (auto _ : kState)
    {
        // Full: the list holds its 1,024 rows before the run, so every line trims one.
        pkChat->Reset();
        for (std::size_t i = 0; i < CAppChattingSystem::MAX_ROWS; ++i)
            pkChat->AddSystemLine(CAppChattingSystem::CHEAT, "filler");
        const auto kStart = Clock::now();
        for (const std::string& kLine : kLines)
            pkChat->AddSystemLine(CAppChattingSystem::CHEAT, kLine.c_str());
        const auto kMiddle = Clock::now();
        const auto& kRows = pkChat->GetRows(CAppChattingSystem::LIST_ALL);
        if (kRows.size() != CAppChattingSystem::MAX_ROWS || kRows.back().m_kText != kLines.back())
        {
            kState.SkipWithError("the full list did not keep its newest rows");
            return;
        }
        // Below the cap: the same lines in runs of 1,000 into an emptied list (the emptying not timed).
        double dRun = 0.0;
        for (int iStart = 0; iStart < LINES; iStart += 1000)
        {
            pkChat->Reset();
            const auto kRunStart = Clock::now();
            for (int i = iStart; i < iStart + 1000; ++i)
                pkChat->AddSystemLine(CAppChattingSystem::CHEAT, kLines[static_cast<std::size_t>(i)].c_str());
            dRun += std::chrono::duration<double>(Clock::now() - kRunStart).count();
        }
        if (pkChat->GetRows(CAppChattingSystem::LIST_ALL).size() != 1000)
        {
            kState.SkipWithError("a line below the cap was not kept");
            return;
        }
        dFull += std::chrono::duration<double>(kMiddle - kStart).count();
        dBelow += dRun;
    }
    const double dLines = static_cast<double>(kState.iterations()) * LINES;
    kState.counters["full_ns"] = dFull / dLines * 1e9;
    kState.counters["below_cap_ns"] = dBelow / dLines * 1e9;
    kState.counters["vs_below_cap"] = dBelow > 0.0 ? dFull / dBelow : 0.0;
    CAppChattingSystem::DestroyInstance();
}
BENCHMARK(BM_LinesIntoAFullList)->Iterations(3);
} // namespace
