// The start-up quest load: 2,000 generated quests and their texts read by the quest store (index, quest files,
// one parse of the UTF-16 texts, every record built and linked), against a floor of TinyXML parsing the same files
// and one read of the texts file. Goal: at most 1.5 times the floor (counter "vs_floor").
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <benchmark/benchmark.h>
#include <tinyxml.h>

#include "CAppDataTableManager.h"
#include "CAppDataTableSkeleton.h"
#include "CAppPathManager.h"
#include "CAppQuestSkeleton.h"
#include "CAppQuestStringData.h"
#include "CAppQuestSystem.h"
#include "NiEngineStartup.h"
#include "NiMainLibrary.h"

namespace
{
constexpr std::uint32_t QUESTS = 2000;

std::string ReadAll(const std::filesystem::path& kPath)
{
    std::ifstream kFile(kPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(kFile), std::istreambuf_iterator<char>());
}

// The data tables and the quest folder, written and loaded once.
struct QuestFolder
{
    QuestFolder()
    {
        NiMainLibrary::Register();
        NiEngineStartup();
        m_kRoot = (std::filesystem::temp_directory_path() / "bench_quests-XXXXXX").string();
        if (!mkdtemp(m_kRoot.data()))
            return;
        CAppPathManager::Create();
        g_pkAppPathManager->m_iRegion = 0;
        g_pkAppPathManager->BuildFromModuleFileName((m_kRoot + "/Bin/bench").c_str());
        CAppDataTableSkeleton::Options kOptions;
        kOptions.m_uiRecords = 3;
        kOptions.m_bDescriptions = false;
        m_kFolder = m_kRoot + "/Data/DataTable/QuestData";
        m_bReady = CAppDataTableSkeleton::Write((m_kRoot + "/Data/DataTable").c_str(), kOptions) &&
                   CAppDataTableManager::GetInstance()->LoadItemTables() &&
                   CAppDataTableManager::GetInstance()->LoadCharacterTables() &&
                   CAppQuestSkeleton::Write(m_kFolder.c_str(), QUESTS);
        m_kIndex = g_pkAppPathManager->GetQuestIndexPath();
        m_kTexts = g_pkAppPathManager->GetStringDataPath();
    }
    ~QuestFolder() { std::filesystem::remove_all(m_kRoot); }

    std::string m_kRoot, m_kFolder, m_kIndex, m_kTexts;
    bool m_bReady = false;
};

// The floor: every file parsed by TinyXML, the texts file read once.
std::size_t ParseFolderOnce(const QuestFolder& kFolder)
{
    std::size_t uiElements = 0;
    const std::filesystem::path kBase(kFolder.m_kFolder);
    for (std::uint32_t k = 0; k <= QUESTS; ++k)
    {
        const std::string kText =
            ReadAll(kBase / (k == QUESTS ? std::string("QuestIndex.xml") : CAppQuestSkeleton::MakeCode(k) + ".xml"));
        TiXmlDocument kDocument;
        kDocument.SetTabSize(0);
        kDocument.Parse(kText.c_str(), nullptr, TIXML_ENCODING_LEGACY);
        uiElements += kDocument.Error() ? 0 : 1;
    }
    return uiElements + (ReadAll(kBase / "StringData_Kr.in_").empty() ? 0 : 1);
}

void BM_QuestDataLoad(benchmark::State& kState)
{
    static QuestFolder s_kFolder;
    if (!s_kFolder.m_bReady)
    {
        kState.SkipWithError("the quest folder could not be written");
        return;
    }
    double dLoad = 0.0, dFloor = 0.0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : kState)
    {
        const auto kStart = Clock::now();
        CAppQuestSystem* pkQuests = CAppQuestSystem::GetInstance();
        std::string kError;
        const bool bLoaded = pkQuests->LoadQuests(s_kFolder.m_kIndex.c_str(), s_kFolder.m_kTexts.c_str(),
                                                  g_pkAppPathManager->m_szQuestDataPath, true, kError) &&
                             pkQuests->GetQuestInfoCount() == std::int32_t(QUESTS);
        CAppQuestSystem::DestroyInstance();
        CAppQuestStringData::ForgetShared();
        const auto kMiddle = Clock::now();
        const std::size_t uiParsed = ParseFolderOnce(s_kFolder);
        const auto kEnd = Clock::now();
        if (!bLoaded || uiParsed != QUESTS + 2)
        {
            kState.SkipWithError(("the quests did not load: " + kError).c_str());
            break;
        }
        dLoad += std::chrono::duration<double>(kMiddle - kStart).count();
        dFloor += std::chrono::duration<double>(kEnd - kMiddle).count();
    }
    kState.counters["load_ms"] = dLoad / double(kState.iterations()) * 1e3;
    kState.counters["floor_ms"] = dFloor / double(kState.iterations()) * 1e3;
    kState.counters["vs_floor"] = dFloor > 0.0 ? dLoad / dFloor : 0.0;
}
BENCHMARK(BM_QuestDataLoad)->Unit(benchmark::kMillisecond)->Iterations(10);
} // namespace
