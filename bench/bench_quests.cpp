// The start-up quest load: 2,000 generated quests and their texts read by the quest store (index, quest files,
// one parse of the UTF-16 texts, every record built and linked), against a floor of TinyXML parsing the same files
// and one read of the texts file. Goal: at most 1.5 times the floor (counter "vs_floor").
//
// The NPC marks' refresh: 100 NPCs with 20 quests each and a 500-quest history, against the condition check of the
// same (NPC, quest) pairs in a plain loop. Goal: at most 1.5 times the floor (counter "vs_floor").
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>

#include <benchmark/benchmark.h>
#include <tinyxml.h>

#include "CAppDataTableManager.h"
#include "CAppDataTableSkeleton.h"
#include "CAppPathManager.h"
#include "CAppQuestListHelper.h"
#include "CAppQuestSkeleton.h"
#include "CAppQuestStringData.h"
#include "CAppQuestSystem.h"
#include "NiEngineStartup.h"
#include "NiMainLibrary.h"

namespace
{
// ParseFolderOnce also uses this bound as the position of the index file, after quests 0 to 1999.
constexpr std::uint32_t QUESTS = 2000;

// A file that cannot be opened gives an empty string. TinyXML reports an error for empty text, so
// the missing file lowers the count that ParseFolderOnce returns.
std::string ReadAll(const std::filesystem::path& kPath)
{
    std::ifstream kFile(kPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(kFile), std::istreambuf_iterator<char>());
}

// The data tables and the quest folder, written and loaded once.
struct QuestFolder
{
    // Any failed step leaves m_bReady false, and the benchmark then skips with an error instead of
    // timing an incomplete folder.
    QuestFolder()
    {
        NiMainLibrary::Register();
        NiEngineStartup();
        m_kRoot = (std::filesystem::temp_directory_path() / "bench_quests-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so from here on m_kRoot names the folder
        // that was really created.
        if (!mkdtemp(m_kRoot.data()))
            return;
        CAppPathManager::Create();
        g_pkAppPathManager->m_iRegion = 0;
        // The module name only places Bin beside Data in the temporary folder; no file of that
        // name is written here. The index and texts paths are read back from the path manager
        // below.
        g_pkAppPathManager->BuildFromModuleFileName((m_kRoot + "/Bin/bench").c_str());
        CAppDataTableSkeleton::Options kOptions;
        kOptions.m_uiRecords = 3;
        kOptions.m_bDescriptions = false;
        m_kFolder = m_kRoot + "/Data/DataTable/QuestData";
        // The chain stops at the first failure, and its order matters: the tables must be on disk
        // before the two loads read them.
        m_bReady = CAppDataTableSkeleton::Write((m_kRoot + "/Data/DataTable").c_str(), kOptions) &&
                   CAppDataTableManager::GetInstance()->LoadItemTables() &&
                   CAppDataTableManager::GetInstance()->LoadCharacterTables() &&
                   CAppQuestSkeleton::Write(m_kFolder.c_str(), QUESTS);
        m_kIndex = g_pkAppPathManager->GetQuestIndexPath();
        m_kTexts = g_pkAppPathManager->GetStringDataPath();
    }
    // The only instance is a static, so the folder lasts through every timed iteration and goes at
    // program exit.
    ~QuestFolder() { std::filesystem::remove_all(m_kRoot); }

    std::string m_kRoot, m_kFolder, m_kIndex, m_kTexts;
    bool m_bReady = false;
};

// The floor: every file parsed by TinyXML, the texts file read once.
std::size_t ParseFolderOnce(const QuestFolder& kFolder)
{
    std::size_t uiElements = 0;
    const std::filesystem::path kBase(kFolder.m_kFolder);
    // The bound is inclusive: passes 0 to 1999 read the quest files and pass 2000 reads
    // QuestIndex.xml.
    for (std::uint32_t k = 0; k <= QUESTS; ++k)
    {
        const std::string kText =
            ReadAll(kBase / (k == QUESTS ? std::string("QuestIndex.xml") : CAppQuestSkeleton::MakeCode(k) + ".xml"));
        TiXmlDocument kDocument;
        // A tab size of 0 turns off TinyXML's row and column tracking, which would otherwise add
        // work to the floor.
        kDocument.SetTabSize(0);
        kDocument.Parse(kText.c_str(), nullptr, TIXML_ENCODING_LEGACY);
        // Counts documents that parsed without error, not XML elements.
        uiElements += kDocument.Error() ? 0 : 1;
    }
    // The texts file adds one if it has content, so a complete folder returns 2000 + 1 + 1 = 2002,
    // the total the caller checks for.
    return uiElements + (ReadAll(kBase / "StringData_Kr.in_").empty() ? 0 : 1);
}

void BM_QuestDataLoad(benchmark::State& kState)
{
    // Built on the first call, ahead of the timed loop, and kept for later calls, so writing the
    // files never counts as load time.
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
        // Each iteration takes three clock readings: start to middle is the quest store, middle to
        // end is the floor. Running both in the same iteration exposes them to similar machine
        // conditions.
        const auto kStart = Clock::now();
        CAppQuestSystem* pkQuests = CAppQuestSystem::GetInstance();
        std::string kError;
        // The count is compared only after a successful load, and a store holding fewer or more
        // than 2000 quests is treated as a failure.
        const bool bLoaded = pkQuests->LoadQuests(s_kFolder.m_kIndex.c_str(), s_kFolder.m_kTexts.c_str(),
                                                  g_pkAppPathManager->m_szQuestDataPath, true, kError) &&
                             pkQuests->GetQuestInfoCount() == std::int32_t(QUESTS);
        // Both calls come before the middle reading, so their cost belongs to the load figure, and
        // the next iteration starts without the old system.
        CAppQuestSystem::DestroyInstance();
        CAppQuestStringData::ForgetShared();
        const auto kMiddle = Clock::now();
        const std::size_t uiParsed = ParseFolderOnce(s_kFolder);
        const auto kEnd = Clock::now();
        // Checked after the last clock reading, so the test itself is in neither figure.
        if (!bLoaded || uiParsed != QUESTS + 2)
        {
            kState.SkipWithError(("the quests did not load: " + kError).c_str());
            break;
        }
        dLoad += std::chrono::duration<double>(kMiddle - kStart).count();
        dFloor += std::chrono::duration<double>(kEnd - kMiddle).count();
    }
    // Total seconds become mean milliseconds: 0.5 s over 10 iterations gives 50.
    kState.counters["load_ms"] = dLoad / double(kState.iterations()) * 1e3;
    kState.counters["floor_ms"] = dFloor / double(kState.iterations()) * 1e3;
    // A ratio of the two totals, so slow iterations weigh more than they would in a mean of
    // ratios.
    kState.counters["vs_floor"] = dFloor > 0.0 ? dLoad / dFloor : 0.0;
}
// The library's own time column covers load and floor together; only the counters separate them.
BENCHMARK(BM_QuestDataLoad)->Unit(benchmark::kMillisecond)->Iterations(10);

constexpr int MARK_NPCS = 100;
constexpr int NPC_QUESTS = 20;
constexpr int HISTORY = 500;

// An in-memory world in which an object ID is an index into m_kCodes and m_kByCode is the reverse
// lookup. Both must be filled together, or the two lookups disagree.
class MarkWorld : public CAppQuestNpcWorld
{
public:
    // On an unknown code the output ID is left untouched.
    bool FindQuestNpc(const char* pcCode, std::uint32_t& uiObjectID) override
    {
        const auto kFound = m_kByCode.find(pcCode);
        if (kFound == m_kByCode.end())
            return false;
        uiObjectID = kFound->second;
        return true;
    }
    bool GetObjectCode(std::uint32_t uiObjectID, std::string& kCode, std::int32_t& iTableType) override
    {
        if (uiObjectID >= m_kCodes.size())
            return false;
        kCode = m_kCodes[uiObjectID];
        iTableType = CAppQuestSystem::TABLE_MERCHANT;
        return true;
    }
    void ForEachNpc(const std::function<void(std::uint32_t)>& kVisit) override
    {
        for (std::uint32_t i = 0; i < m_kCodes.size(); ++i)
            kVisit(i);
    }
    // Every NPC already speaks, so no greeting is loaded.
    bool IsNpcBalloonShown(std::uint32_t) override { return true; }
    // The added 1 makes a mark of 0 visible in the sum: 100 NPCs with mark 0 give 100, while no
    // calls at all give 0.
    void SetNpcQuestMark(std::uint32_t, std::int32_t iMark) override { m_iMarkSum += iMark + 1; }
    // The benchmark measures the marks: balloons, class changes and map files are not part of it.
    void ClearNpcBalloon(std::uint32_t) override {}
    bool ShowNpcBalloon(std::uint32_t, const char*) override { return false; }
    std::string GetClassChangeBalloon(std::uint32_t) override { return {}; }
    bool GetCurrentMap(std::string&, std::string&) override { return false; }
    // Null becomes an empty string, because a std::string must not be built from a null pointer.
    std::string GetLocalizedFileName(const char* pcFile) override { return pcFile ? pcFile : ""; }

    std::vector<std::string> m_kCodes;
    std::map<std::string, std::uint32_t> m_kByCode;
    std::int64_t m_iMarkSum = 0;
};

// Land level 30 lies inside the range of the generated quest levels, and the letter W equals the
// sub-class given to every quest.
class MarkPlayer : public CAppQuestPlayer
{
public:
    std::int32_t GetLandLevel() const override { return 30; }
    std::int32_t GetSeaLevel() const override { return 1; }
    char GetClassLetter() const override { return 'W'; }
};

void BM_RefreshAllNpcMarks(benchmark::State& kState)
{
    static MarkWorld s_kWorld;
    static MarkPlayer s_kPlayer;
    CAppQuestSystem* pkQuests = CAppQuestSystem::GetInstance();
    // World and player are statics, so the pointers held by the system stay valid until they are
    // cleared at the end.
    CAppQuestSystem::SetWorld(&s_kWorld);
    CAppQuestSystem::SetPlayer(&s_kPlayer);
    // The history's quests first, then every NPC's, levels spread around the player's so every mark occurs.
    for (int i = 0; i < HISTORY; ++i)
    {
        CQuestInfo kInfo;
        kInfo.m_kCode = "done" + std::to_string(i);
        kInfo.m_iSourceType = CQuestInfo::SOURCE_NPC;
        // No NPC in this world has the code "retired", so these quests are not among the pairs
        // collected below.
        kInfo.m_kSourceObject = "retired";
        kInfo.m_iLevelKind = CQuestInfo::LEVEL_LAND;
        kInfo.m_acSubClass[0] = 'W';
        pkQuests->AddQuestInfo(kInfo);
        pkQuests->RecvAddHistory(static_cast<std::uint16_t>(i), 1);
    }
    std::vector<std::pair<std::string, const CQuestInfo*>> kPairs;
    for (int iNpc = 0; iNpc < MARK_NPCS; ++iNpc)
    {
        const std::string kCode = "merchant" + std::to_string(iNpc);
        // The ID is the size before the push, so this line must precede push_back; afterwards it
        // would be one too high.
        s_kWorld.m_kByCode[kCode] = static_cast<std::uint32_t>(s_kWorld.m_kCodes.size());
        s_kWorld.m_kCodes.push_back(kCode);
        for (int iQuest = 0; iQuest < NPC_QUESTS; ++iQuest)
        {
            CQuestInfo kInfo;
            kInfo.m_kCode = kCode + "q" + std::to_string(iQuest);
            kInfo.m_iSourceType = CQuestInfo::SOURCE_NPC;
            kInfo.m_kSourceObject = kCode;
            kInfo.m_kSupplier = kCode;
            kInfo.m_iLevelKind = CQuestInfo::LEVEL_LAND;
            // Levels run from 20 to 44. NPC 3 with quest 4 gives (28 + 3) % 25 = 6, so level 26.
            // As 7 and 25 share no factor, the 20 quests of one NPC all get different levels.
            kInfo.m_usLevel = static_cast<std::uint16_t>(20 + (iQuest * 7 + iNpc) % 25);
            kInfo.m_acSubClass[0] = 'W';
            // Quests 0, 4, 8, 12 and 16 of each NPC get a repeat count of 2, the other fifteen 0.
            kInfo.m_iRepeatCount = iQuest % 4 == 0 ? 2 : 0;
            pkQuests->AddQuestInfo(kInfo);
        }
    }
    // The pairs hold plain pointers into the quest store, so they are gathered only after the last
    // quest has been added.
    for (int iNpc = 0; iNpc < MARK_NPCS; ++iNpc)
        for (const CQuestInfo* pkInfo : *pkQuests->GetNpcQuestsByLevel(s_kWorld.m_kCodes[iNpc].c_str()))
            kPairs.emplace_back(s_kWorld.m_kCodes[iNpc], pkInfo);
    // Expects 100 * 20 = 2000 pairs; a quest missing from its NPC's list would make the floor
    // smaller than the refresh's work.
    if (kPairs.size() != std::size_t(MARK_NPCS * NPC_QUESTS))
    {
        kState.SkipWithError("the NPCs' quests were not stored");
        return;
    }

    using Clock = std::chrono::steady_clock;
    double dRefresh = 0.0, dFloor = 0.0;
    std::int64_t iChecks = 0;
    for (auto _ : kState)
    {
        // Reset ahead of the first clock reading, so the check below sees the marks of this
        // refresh alone.
        s_kWorld.m_iMarkSum = 0;
        const auto kStart = Clock::now();
        pkQuests->RefreshAllNpcMarks();
        const auto kMiddle = Clock::now();
        // The results are summed and the sum is handed to DoNotOptimize after the loop, so the
        // compiler cannot drop these calls.
        for (const auto& [kCode, pkInfo] : kPairs)
            iChecks += pkQuests->CheckNpcQuest(kCode.c_str(), pkInfo);
        const auto kEnd = Clock::now();
        if (s_kWorld.m_iMarkSum < MARK_NPCS || pkQuests->GetNpcMarkMap().size() != std::size_t(MARK_NPCS))
        {
            kState.SkipWithError("the NPCs' marks were not set");
            // A break, not a return, so that the clean-up after the loop still runs.
            break;
        }
        dRefresh += std::chrono::duration<double>(kMiddle - kStart).count();
        dFloor += std::chrono::duration<double>(kEnd - kMiddle).count();
    }
    benchmark::DoNotOptimize(iChecks);
    // Mean time of one refresh over all the NPCs, not of one NPC.
    kState.counters["refresh_us"] = dRefresh / double(kState.iterations()) * 1e6;
    kState.counters["floor_us"] = dFloor / double(kState.iterations()) * 1e6;
    kState.counters["vs_floor"] = dFloor > 0.0 ? dRefresh / dFloor : 0.0;
    // The system lets go of the world and player before it is destroyed, and the next call starts
    // with neither set.
    CAppQuestSystem::SetWorld(nullptr);
    CAppQuestSystem::SetPlayer(nullptr);
    CAppQuestSystem::DestroyInstance();
    CAppQuestListHelper::DestroyInstance();
}
BENCHMARK(BM_RefreshAllNpcMarks)->Unit(benchmark::kMicrosecond);
} // namespace
