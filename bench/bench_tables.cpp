// Game data loading: a generated 100,000-record table read loose and from a pack archive, and a 50,000-entry
// string table loaded and looked up. Rates are records (or entries, or lookups) per second.
// The data-table manager against references doing the same work in the same run: a 20 MB generated tree through
// the whole load (tables, names, store data, descriptions) against reading the same files' bytes; FindItemRecord
// over 100,000 codes against a std::unordered_map; FindItemRecordByCode against probing the 48 tables in order;
// the map-information table of a 40-map folder against parsing each of its files once.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <iterator>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <tinyxml.h>
#include <unordered_map>
#include <vector>

#include "AppDataTableFiles.h"
#include "AppTextUtil.h"
#include "CAppDataRegistry.h"
#include "CAppDataTable.h"
#include "CAppDataTableManager.h"
#include "CAppDataTableSkeleton.h"
#include "CAppMapInfo.h"
#include "CAppMapInfoTable.h"
#include "CAppPakArchive.h"
#include "CAppPathManager.h"
#include "CAppStringTable.h"
#include "CAppTableColumnSpecList.h"
#include "CAppTableFile.h"
#include "CStoreMgr.h"
#include "NiEngineStartup.h"
#include "NiMainLibrary.h"
#include "ProfileDocument.h"

namespace
{
// Times the loading and searching of generated game data, mostly beside a plain reference that
// does comparable work on the same input. Fixtures write their files under the temporary folder on
// first use, and the benchmarks then load them through the real managers. Those managers, the pack
// mode and the path manager are global state, so a benchmark has to select its tree before loading
// and clear away what the next round must load afresh. Checks in the loops stop a run with an
// error when data is not found, so a failed load does not pass for a fast one.
constexpr int32_t s_iRecords = 100000;
constexpr int32_t s_iEntries = 50000;

// The columns the loader is asked for. The list is static, so the pointer from Get() stays usable
// in every load.
const CAppTableColumnSpecList& Spec()
{
    static const CAppTableColumnSpecList s_kSpec{{"코드", eColumnText12},
                                                 {"이름", eColumnText32},
                                                 {"레벨", eColumnInt},
                                                 {"속도", eColumnFloat},
                                                 {"설명", eColumnText128}};
    return s_kSpec;
}

// Writes one table image both as a loose file and into a pack archive, and keeps a string-table
// image in memory. It also starts the engine for the other fixtures that call GetFixture().
struct Fixture
{
    std::string m_kRoot;
    std::string m_kLoosePath;
    std::string m_kPackedPath;
    std::vector<uint8_t> m_kStrings;

    Fixture()
    {
        NiMainLibrary::Register();
        NiEngineStartup();
        m_kRoot = (std::filesystem::temp_directory_path() / "bench_tables").string();
        std::filesystem::create_directories(m_kRoot + "/loose/ServerTable");
        std::filesystem::create_directories(m_kRoot + "/packed");

        // The file's columns in another order than the expected ones, with one extra column.
        std::vector<CAppTableColumn> kColumns;
        // The literals are UTF-8, while the file carries names in the system's text encoding,
        // hence the conversion. The type 0 is a placeholder that the next loop overwrites.
        for (const char* pcName : {"코드", "설명", "속도", "추가", "레벨", "이름"})
            kColumns.push_back(CAppTableFile::MakeColumn(Utf8ToSystemText(pcName).c_str(), 0));
        // Parallel to the names above: entry i is the type of column i, so the two lists must be
        // reordered together.
        const int32_t aiTypes[] = {eColumnText12, eColumnText128, eColumnFloat, eColumnInt, eColumnInt, eColumnText32};
        uint32_t uiSize = CAppTableFile::RECORD_HEAD_SIZE;
        for (size_t i = 0; i < kColumns.size(); i++)
        {
            kColumns[i].m_iType = aiTypes[i];
            // Column 0, the code, lies inside the record head, so its width is not added a second
            // time.
            uiSize += i ? CAppTableFile::GetColumnWidth(aiTypes[i]) : 0;
        }
        // Zero-filled, so every field not written below reads as zero or as empty text.
        std::vector<std::vector<uint8_t>> kRecords(size_t(s_iRecords), std::vector<uint8_t>(uiSize, 0));
        for (int32_t k = 0; k < s_iRecords; k++)
        {
            std::memcpy(kRecords[size_t(k)].data(), &k, 4);
            // Offset 4 follows the 4-byte index. Record 50000 gets the code I0050000, which
            // LoadTable looks up; its 8 characters and terminator fit the 12-byte field.
            std::snprintf(reinterpret_cast<char*>(kRecords[size_t(k)].data() + 4), 12, "I%07d", k);
        }
        std::vector<uint8_t> kFile;
        CAppTableFile::Build(kColumns, int32_t(uiSize), kRecords, kFile);
        m_kLoosePath = m_kRoot + "/loose/ServerTable/s_Bench.bin";
        CAppTableFile::WriteFile(m_kLoosePath.c_str(), kFile.data(), kFile.size());
        const std::string kArchive = m_kRoot + "/packed/ServerTable.Pak";
        // An archive left by an interrupted run is removed, so the new one starts empty.
        std::filesystem::remove(kArchive);
        CAppPakArchive kWriter;
        kWriter.CreateNew(kArchive.c_str());
        kWriter.AddEntry("s_Bench.bin", kFile.data(), uint32_t(kFile.size()), nullptr);
        // Closed here, before any benchmark opens the archive for reading.
        kWriter.Close();
        // No file lies at this path. The table exists only as an entry of ServerTable.Pak, so
        // reading it depends on pack mode being on.
        m_kPackedPath = m_kRoot + "/packed/ServerTable/s_Bench.bin";

        std::string kText;
        char acLine[160];
        for (int32_t i = 0; i < s_iEntries; i++)
        {
            // Five tab-separated fields per line. Entry 7 has the key MSG_KEY_000007, and the
            // doubled percent sign leaves a literal %d in the last field.
            std::snprintf(acLine, sizeof(acLine), "%d\tSYSTEM\tMSG_KEY_%06d\tMessage number %d: &<n> items\tn=%%d\r\n",
                          i, i, i);
            kText += acLine;
        }
        CAppStringTable::BuildFileImage(kText.c_str(), m_kStrings);
    }
    ~Fixture() { std::filesystem::remove_all(m_kRoot); }
};

Fixture& GetFixture()
{
    static Fixture s_kFixture;
    return s_kFixture;
}

// Times reading, parsing and one lookup together. bPacked picks the global pack mode and the
// matching path, which have to agree.
void LoadTable(benchmark::State& kState, bool bPacked)
{
    Fixture& kFixture = GetFixture();
    SetDataTablePakMode(bPacked);
    const std::string& kPath = bPacked ? kFixture.m_kPackedPath : kFixture.m_kLoosePath;
    for (auto _ : kState)
    {
        uint8_t* pucData = nullptr;
        uint32_t uiSize = 0;
        if (!CAppTableFile::ReadTableData(kPath.c_str(), pucData, uiSize))
        {
            kState.SkipWithError("table not readable");
            break;
        }
        CAppDataTable kTable;
        const bool bLoaded = kTable.LoadFromMemory(pucData, uiSize, "s_Bench.bin", Spec().GetCount(), Spec().Get(),
                                                   Spec().GetRecordSize());
        // The caller owns the buffer from ReadTableData. Freeing it before the result is tested
        // covers both the loaded and the failed case.
        delete[] pucData;
        if (!bLoaded)
        {
            kState.SkipWithError("table not loaded");
            break;
        }
        // One lookup from the middle of the table, whose result is kept so that the load counts as
        // used.
        benchmark::DoNotOptimize(kTable.FindRecord("I0050000"));
    }
    // The mode is global, and the trees loaded by later benchmarks are loose files. The breaks
    // above also pass through here.
    SetDataTablePakMode(false);
    kState.SetItemsProcessed(kState.iterations() * s_iRecords);
}

void BM_LoadTableLoose(benchmark::State& kState)
{
    LoadTable(kState, false);
}
BENCHMARK(BM_LoadTableLoose)->Unit(benchmark::kMillisecond);

void BM_LoadTablePacked(benchmark::State& kState)
{
    LoadTable(kState, true);
}
BENCHMARK(BM_LoadTablePacked)->Unit(benchmark::kMillisecond);

void BM_LoadStringTable(benchmark::State& kState)
{
    Fixture& kFixture = GetFixture();
    for (auto _ : kState)
    {
        CAppStringTable* pkTable = CAppStringTable::GetInstance();
        if (!pkTable->LoadFromMemory(kFixture.m_kStrings.data(), uint32_t(kFixture.m_kStrings.size())))
            kState.SkipWithError("string table not loaded");
        // Destroying the instance makes the next round load into a new table; this cost is part of
        // the timing.
        CAppStringTable::DestroyInstance();
    }
    kState.SetItemsProcessed(kState.iterations() * s_iEntries);
}
BENCHMARK(BM_LoadStringTable)->Unit(benchmark::kMillisecond);

void BM_StringTableLookup(benchmark::State& kState)
{
    Fixture& kFixture = GetFixture();
    CAppStringTable* pkTable = CAppStringTable::GetInstance();
    pkTable->LoadFromMemory(kFixture.m_kStrings.data(), uint32_t(kFixture.m_kStrings.size()));
    std::vector<std::string> kKeys;
    char acKey[32];
    // The keys are formatted before the loop to keep that cost out of the lookups. Steps of 7919
    // scatter them over the table: i = 7 gives 55433 % 50000, the key MSG_KEY_005433.
    for (int32_t i = 0; i < 1024; i++)
    {
        std::snprintf(acKey, sizeof(acKey), "MSG_KEY_%06d", (i * 7919) % s_iEntries);
        kKeys.push_back(acKey);
    }
    size_t uiNext = 0;
    for (auto _ : kState)
    {
        benchmark::DoNotOptimize(pkTable->GetString(kKeys[uiNext].c_str()));
        // The mask wraps 1023 back to 0. It works because the number of keys is a power of two, so
        // the two must change together.
        uiNext = (uiNext + 1) & 1023;
    }
    CAppStringTable::DestroyInstance();
    kState.SetItemsProcessed(kState.iterations());
}
BENCHMARK(BM_StringTableLookup);

// A generated installation whose data-table tree holds about 20 MB of tables, and a second one whose hat table
// holds 100,000 items.
struct TreeFixture
{
    std::string m_kRoot;
    std::vector<std::string> m_kFiles; // every file of the tree
    // Total size of the files in m_kFiles. It sets the rate of both tree benchmarks and is the
    // byte count the plain read must reach.
    uint64_t m_ulBytes = 0;
    // Result of writing the tree. The constructor does not report a failure; the benchmarks test
    // this flag and stop.
    bool m_bReady = false;

    // Writes a complete data-table tree with uiRecords as the record option, after deleting what
    // an earlier run left under the same name.
    explicit TreeFixture(const char* pcName, uint32_t uiRecords)
    {
        // Besides starting the engine, this finishes the shared fixture first, so at exit it is
        // destroyed after the static trees.
        GetFixture(); // the engine
        m_kRoot = (std::filesystem::temp_directory_path() / pcName).string();
        std::filesystem::remove_all(m_kRoot);
        CAppDataTableSkeleton::Options kOptions;
        kOptions.m_uiRecords = uiRecords;
        m_bReady = CAppDataTableSkeleton::Write((m_kRoot + "/Data/DataTable").c_str(), kOptions);
        // The files the load reads: not the dialog files nor the other regions' script files.
        for (const auto& kEntry : std::filesystem::recursive_directory_iterator(m_kRoot))
            if (kEntry.is_regular_file() && kEntry.path().filename().string().rfind("portrait_", 0) != 0 &&
                (kEntry.path().filename().string().rfind("PortraitScript_", 0) != 0 ||
                 kEntry.path().filename() == "PortraitScript_Kr.dat"))
            {
                // Only files that pass the filter are counted, so the plain read and the load are
                // rated over the same bytes.
                m_kFiles.push_back(kEntry.path().string());
                m_ulBytes += kEntry.file_size();
            }
    }
    ~TreeFixture() { std::filesystem::remove_all(m_kRoot); }

    // Points the global path manager at this tree. The last call wins, so it has to come before a
    // load from this tree, and recreating the manager drops the paths of the tree used before.
    void Use() const
    {
        CAppPathManager::Destroy();
        CAppPathManager::Create();
        g_pkAppPathManager->m_iRegion = 0;
        // The program path only gives the position of the installation: Bin lies beside the Data
        // folder that holds the tables.
        g_pkAppPathManager->BuildFromModuleFileName((m_kRoot + "/Bin/bench").c_str());
    }
};

// Finds how many records per table make about 20 MB in total. If one record of every table came to
// 10,000 bytes together, 20,971,520 / 10,000 would give 2097 records. Rounding down and the file
// headers make the real size differ a little.
uint32_t RecordsFor20MB()
{
    uint64_t ulPerRecord = 0;
    for (const AppDataTableFiles::TableFile& kFile : AppDataTableFiles::GetTableFiles())
        ulPerRecord += kFile.m_pkColumns->GetRecordSize();
    return uint32_t((20ull << 20) / ulPerRecord);
}

TreeFixture& LargeTree()
{
    static TreeFixture s_kTree("bench_tables_tree", RecordsFor20MB());
    return s_kTree;
}

// Times the whole load from an empty state; teardown is kept out of the figure.
void BM_LoadDataTableTree(benchmark::State& kState)
{
    TreeFixture& kTree = LargeTree();
    kTree.Use();
    for (auto _ : kState)
    {
        CAppDataTableManager::LoadDataTable(); // every table, then the data singletons
        // A map record being present shows that the tables were filled. m_bReady is tested first,
        // so a tree that was not written stops the run without the lookup.
        if (!kTree.m_bReady || !CAppDataTableManager::Get()->GetMapNaviRecord(0))
        {
            kState.SkipWithError("the generated tree did not load");
            break;
        }
        kState.PauseTiming();
        // Without this the next round would start with the data already in place. The store
        // manager is a global object and is cleared separately.
        DestroyDataTableSingletons();
        g_StoreMgr.Clear();
        kState.ResumeTiming();
    }
    kState.SetBytesProcessed(int64_t(kState.iterations()) * int64_t(kTree.m_ulBytes));
}
BENCHMARK(BM_LoadDataTableTree)->Unit(benchmark::kMillisecond);

// The reference: the same files' bytes read into memory.
void BM_ReadDataTableTreeBytes(benchmark::State& kState)
{
    // Opens the files by the stored paths, so it needs no Use() call.
    TreeFixture& kTree = LargeTree();
    for (auto _ : kState)
    {
        uint64_t ulRead = 0;
        for (const std::string& kFile : kTree.m_kFiles)
        {
            std::ifstream kIn(kFile, std::ios::binary);
            std::vector<char> kData(std::filesystem::file_size(kFile));
            kIn.read(kData.data(), std::streamsize(kData.size()));
            ulRead += uint64_t(kIn.gcount());
            benchmark::DoNotOptimize(kData.data());
        }
        // A short or failed read would make the reference look faster than it is, so the byte
        // total is checked every round.
        if (ulRead != kTree.m_ulBytes)
        {
            kState.SkipWithError("the tree's files did not read");
            break;
        }
    }
    kState.SetBytesProcessed(int64_t(kState.iterations()) * int64_t(kTree.m_ulBytes));
}
BENCHMARK(BM_ReadDataTableTreeBytes)->Unit(benchmark::kMillisecond);

// 100,000 hats in the hat table; the other item tables as generated.
struct ItemLookups
{
    // Declared first, so the tree is on disk before the constructor body replaces its hat table.
    TreeFixture m_kTree{"bench_tables_items", 64};
    std::vector<std::string> m_kCodes;
    // Maps a code to a record owned by the manager, so the pointers last only as long as its
    // loaded tables.
    std::unordered_map<std::string, const void*> m_kReference;
    bool m_bReady = false;

    // Replaces the generated hat table with a large one, loads the item tables and fills the
    // reference map. The lookup benchmarks rely on the manager staying loaded afterwards, because
    // this runs only once.
    ItemLookups()
    {
        const CAppTableColumnSpecList& kList = *GetItemColumnsOfKind(item_tbl_hat);
        std::vector<CAppTableColumn> kColumns;
        for (int32_t j = 0; j < kList.GetCount(); j++)
            kColumns.push_back(CAppTableFile::MakeColumn(kList.Get()[j].m_pcName, kList.Get()[j].m_iType));
        std::vector<std::vector<uint8_t>> kRecords(100000, std::vector<uint8_t>(kList.GetRecordSize(), 0));
        for (int32_t k = 0; k < 100000; k++)
        {
            char acCode[16];
            std::snprintf(acCode, sizeof(acCode), "ah%06d", k);
            m_kCodes.push_back(acCode);
            std::memcpy(kRecords[size_t(k)].data(), &k, 4);
            // The terminator is not copied, as the record is already zero-filled. Record 5 gets
            // ah000005, the code that the by-code benchmarks search for.
            std::memcpy(kRecords[size_t(k)].data() + 4, acCode, std::strlen(acCode));
        }
        std::vector<uint8_t> kFile;
        CAppTableFile::Build(kColumns, int32_t(kList.GetRecordSize()), kRecords, kFile);
        // Overwrites the file the tree came with, so it has to happen before LoadItemTables reads
        // it.
        CAppTableFile::WriteFile((m_kTree.m_kRoot + "/Data/DataTable/ServerTable/s_HatItem.bin").c_str(), kFile.data(),
                                 kFile.size());
        m_kTree.Use();
        // Drops tables loaded from another tree, so the new instance reads this one.
        CAppDataTableManager::DestroyInstance();
        // If this fails the reference map stays empty, and both lookup benchmarks stop with an
        // error instead of timing misses.
        m_bReady = m_kTree.m_bReady && CAppDataTableManager::GetInstance()->LoadItemTables();
        for (int32_t k = 0; k < 100000 && m_bReady; k++)
            m_kReference.emplace(m_kCodes[size_t(k)], CAppDataTableManager::Get()->GetItemRecord(0, uint16_t(k)));
        // Shuffled look-up order.
        for (size_t i = 0; i < m_kCodes.size(); i++)
            std::swap(m_kCodes[i], m_kCodes[(i * 7919) % m_kCodes.size()]);
    }
};

ItemLookups& Items()
{
    static ItemLookups s_kItems;
    return s_kItems;
}

void BM_FindItemRecord(benchmark::State& kState)
{
    ItemLookups& kItems = Items();
    const CAppDataTableManager* pkManager = CAppDataTableManager::Get();
    size_t uiNext = 0;
    for (auto _ : kState)
    {
        const CAppTableRecordHead* pkRecord = pkManager->FindItemRecord(item_tbl_hat, kItems.m_kCodes[uiNext].c_str());
        if (!kItems.m_bReady || !pkRecord)
        {
            kState.SkipWithError("an item was not found");
            break;
        }
        benchmark::DoNotOptimize(pkRecord);
        // Walks the shuffled codes and wraps with a comparison, since 100,000 is not a power of
        // two.
        uiNext = uiNext + 1 == kItems.m_kCodes.size() ? 0 : uiNext + 1;
    }
    kState.SetItemsProcessed(kState.iterations());
}
BENCHMARK(BM_FindItemRecord);

void BM_FindItemRecordUnorderedMap(benchmark::State& kState)
{
    ItemLookups& kItems = Items();
    size_t uiNext = 0;
    for (auto _ : kState)
    {
        // Passing the C string builds a temporary std::string for each search, so the map starts
        // from the same kind of input as FindItemRecord.
        const auto kFound = kItems.m_kReference.find(kItems.m_kCodes[uiNext].c_str());
        if (kFound == kItems.m_kReference.end())
        {
            kState.SkipWithError("an item was not found");
            break;
        }
        benchmark::DoNotOptimize(kFound->second);
        uiNext = uiNext + 1 == kItems.m_kCodes.size() ? 0 : uiNext + 1;
    }
    kState.SetItemsProcessed(kState.iterations());
}
BENCHMARK(BM_FindItemRecordUnorderedMap);

// Codes of a late kind (pet skill stones, 47) and an early one (hats, 0).
void BM_FindItemRecordByCode(benchmark::State& kState)
{
    // Called for its effect only: it loads the item tables on first use.
    Items();
    // Argument 1 selects the late kind and argument 0 the early one, with the same two codes as
    // the probing reference.
    const char* pcCode = kState.range(0) ? "pk0005" : "ah000005";
    int32_t iKind = -1;
    for (auto _ : kState)
    {
        const CAppTableRecordHead* pkRecord = CAppDataTableManager::Get()->FindItemRecordByCode(pcCode, iKind);
        if (!pkRecord)
        {
            kState.SkipWithError("the item was not found");
            break;
        }
        benchmark::DoNotOptimize(pkRecord);
    }
    kState.SetItemsProcessed(kState.iterations());
}
BENCHMARK(BM_FindItemRecordByCode)->Arg(1)->Arg(0);

// The reference: the tables probed in kind order until one holds the code.
void BM_FindItemRecordByProbe(benchmark::State& kState)
{
    Items();
    const char* pcCode = kState.range(0) ? "pk0005" : "ah000005";
    for (auto _ : kState)
    {
        const CAppTableRecordHead* pkRecord = nullptr;
        // Stops at the first table that holds the code: the hat is found on the first probe, while
        // the skill stone of kind 47 takes 48.
        for (int32_t k = 0; k < ITEM_TBL_CNT && !pkRecord; k++)
            pkRecord = CAppDataTableManager::Get()->FindItemRecord(k, pcCode);
        if (!pkRecord)
        {
            kState.SkipWithError("the item was not found");
            break;
        }
        benchmark::DoNotOptimize(pkRecord);
    }
    kState.SetItemsProcessed(kState.iterations());
}
BENCHMARK(BM_FindItemRecordByProbe)->Arg(1)->Arg(0);

// The map-information table of a 40-map demo folder (each map with two sub-areas, a mini-map INI and a music
// INI) against the floor of the same work: the XML parsed once by TinyXML and every INI file parsed once as a
// profile document, with the same key look-ups. The table reads its INI keys one call at a time through the
// profile functions, which keep a parsed file while it is unchanged.
struct MapFolder
{
    // Also the basis of the check after loading: 40 maps with two sub-areas each make 120 records.
    static constexpr int32_t MAPS = 40;
    std::string m_kRoot;
    std::vector<std::string> m_kIniFiles;
    std::string m_kXmlPath;

    // Map 7 becomes id m7 with area code A_M7, sub-areas A_M7_1 and A_M7_2, MapType 7 % 4 = 3 and
    // the folder map_m7.
    MapFolder()
    {
        m_kRoot = (std::filesystem::temp_directory_path() / "bench_mapinfo").string();
        std::filesystem::remove_all(m_kRoot);
        const std::string kMaps = m_kRoot + "/Data/Map";
        std::filesystem::create_directories(kMaps);
        std::string kXml = "<?xml version=\"1.0\" encoding=\"euc-kr\"?>\n<class name=\"MapFactorial\">\n";
        for (int32_t i = 0; i < MAPS; ++i)
        {
            const std::string kID = "m" + std::to_string(i);
            const std::string kArea = "A_M" + std::to_string(i);
            kXml += "  <Map AreaCode=\"" + kArea + "\" id=\"" + kID + "\" MapType=\"" + std::to_string(i % 4) +
                    "\" Count=\"2\">\n    <Area AreaCode=\"" + kArea + "_1\"/>\n    <Area AreaCode=\"" + kArea +
                    "_2\"/>\n  </Map>\n";
            const std::string kFolder = kMaps + "/map_" + kID;
            std::filesystem::create_directories(kFolder);
            // The temporary stream closes at the end of the statement, so the file is complete
            // before its time stamp is set back below.
            std::ofstream(kFolder + "/map_" + kID + "_MiniMap.ini")
                << "[MiniMapInfo]\r\nMiniTextureName=mini" << i << ".dds\r\nLTWH=0,0,1,1\r\nMiniMapZoom=1,1,1\r\n"
                << "[CityNameCollisionInfo]\r\nTexColXYLTWH_0=1,2,0.1,0.1,0.2,0.05\r\nTexColXYLTWH_1=3,4,0.5,0.5,0.2,"
                   "0.05\r\nTexImageName=names.png\r\n[MiniTextInfo]\r\nMiniChildTextPos_0=0.2,0.2\r\n"
                   "MiniChildTextPos_1=0.6,0.6\r\n[MiniMapIconPos]\r\nMiniInconPosXY_0=0.3,0.3\r\n"
                   "MiniInconPosXY_1=0.7,0.7\r\n";
            // The sub-areas leave keys out on purpose of variety: A_M7_1 names only FILE_0 and
            // SOUNDTYPE, so its other values have to come from the section of A_M7.
            std::ofstream(kFolder + "/map_" + kID + "_BGMSound.ini")
                << "[" << kArea << "]\r\nFILE_0=town.wav\r\nFILE_1=town2.wav\r\nDELAY=2\r\nSOUNDTYPE=1\r\n"
                << "EFFECT_0=wind.wav\r\n[" << kArea << "_1]\r\nFILE_0=street.wav\r\nSOUNDTYPE=-1\r\n[" << kArea
                << "_2]\r\nEFFECTLEVEL=0.5\r\n";
            // Pushed in pairs, mini-map file first. ReadMapFolderOnce depends on it: file 14 is
            // the mini-map of map 7 and file 15 its music.
            m_kIniFiles.push_back(kFolder + "/map_" + kID + "_MiniMap.ini");
            m_kIniFiles.push_back(kFolder + "/map_" + kID + "_BGMSound.ini");
        }
        kXml += "</class>\n";
        m_kXmlPath = kMaps + "/MiniMapFactorial.xml";
        std::ofstream(m_kXmlPath) << kXml;
        // Settled files, as a installed game's are: written long before they are read.
        for (const auto& kEntry : std::filesystem::recursive_directory_iterator(m_kRoot))
            std::filesystem::last_write_time(kEntry.path(),
                                             std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
        CAppPathManager::Create();
        g_pkAppPathManager->m_iRegion = 2;
        std::string kProgram = m_kRoot + "/Bin/gameclient.bin";
        for (char& c : kProgram)
            c = c == '/' ? '\\' : c;
        g_pkAppPathManager->BuildFromModuleFileName(kProgram.c_str());
    }
    ~MapFolder()
    {
        CAppPathManager::Destroy();
        std::error_code kIgnored;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(m_kRoot, kIgnored);
    }
};

// Returns the bytes unchanged, line ends included. A file that cannot be opened gives an empty
// string.
std::string ReadAll(const std::string& kPath)
{
    std::ifstream kIn(kPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(kIn), std::istreambuf_iterator<char>());
}

// The reference: every file read and parsed once, and the keys the table asks for looked up.
std::size_t ReadMapFolderOnce(const MapFolder& kFolder)
{
    // Counts the keys found, which keeps the look-ups in use and lets the caller notice an empty
    // result. A map adds 1 for its area code, 10 from the mini-map file and 16 from the music
    // file, so 40 maps give 1080.
    std::size_t stFound = 0;
    TiXmlDocument kDocument;
    const std::string kXml = ReadAll(kFolder.m_kXmlPath);
    // The XML declares euc-kr, so the legacy mode has the parser take the text as single bytes
    // rather than UTF-8.
    kDocument.Parse(kXml.c_str(), nullptr, TIXML_ENCODING_LEGACY);
    for (const TiXmlElement* pkMap = kDocument.RootElement()->FirstChildElement(); pkMap;
         pkMap = pkMap->NextSiblingElement())
        stFound += pkMap->Attribute("AreaCode") ? 1 : 0;
    std::string kValue;
    for (std::size_t i = 0; i < kFolder.m_kIniFiles.size(); i += 2)
    {
        const detail::ProfileDocument kMini(ReadAll(kFolder.m_kIniFiles[i]));
        for (const char* pcKey : {"MiniTextureName", "LTWH", "MiniMapZoom"})
            stFound += kMini.FindValue("MiniMapInfo", pcKey, kValue) ? 1 : 0;
        for (const char* pcKey : {"TexColXYLTWH_0", "TexColXYLTWH_1", "TexImageName"})
            stFound += kMini.FindValue("CityNameCollisionInfo", pcKey, kValue) ? 1 : 0;
        for (const char* pcKey : {"MiniChildTextPos_0", "MiniChildTextPos_1"})
            stFound += kMini.FindValue("MiniTextInfo", pcKey, kValue) ? 1 : 0;
        for (const char* pcKey : {"MiniInconPosXY_0", "MiniInconPosXY_1"})
            stFound += kMini.FindValue("MiniMapIconPos", pcKey, kValue) ? 1 : 0;
        const detail::ProfileDocument kSound(ReadAll(kFolder.m_kIniFiles[i + 1]));
        // Three areas, each asking its own section and the map's for nine keys.
        const std::string kArea = "A_M" + std::to_string(i / 2);
        // The area's own section is asked first and the map's only on a miss. FILE_2 and EFFECT_1
        // are in neither, so they cost two failed searches each.
        for (const std::string& kSection : {kArea, kArea + "_1", kArea + "_2"})
            for (const char* pcKey :
                 {"FILE_0", "FILE_1", "FILE_2", "DELAY", "SOUNDTYPE", "EFFECT_0", "EFFECT_1", "EFFECTLEVEL"})
                stFound += kSound.FindValue(kSection, pcKey, kValue) || kSound.FindValue(kArea, pcKey, kValue) ? 1 : 0;
    }
    return stFound;
}

// Runs the table load and the reference in turn within each round, so both meet the same machine
// conditions. The library's own time covers the two together; the separate figures are in the
// counters.
void BM_MapInfoTableLoad(benchmark::State& kState)
{
    // The static initializer starts the engine once, however often the library calls this
    // function.
    static const bool s_bEngine = []
    {
        NiMainLibrary::Register();
        return NiEngineStartup(), true;
    }();
    benchmark::DoNotOptimize(s_bEngine);
    MapFolder kFolder;
    double dTable = 0.0;
    double dFloor = 0.0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : kState)
    {
        const auto kStart = Clock::now();
        CAppMapInfoTable* pkTable = CAppMapInfoTable::GetInstance();
        // A_M7_1 names a single music file itself, so a count of two shows that FILE_1 was taken
        // over from its map's section.
        const bool bLoaded = pkTable->GetMapCount() == MapFolder::MAPS &&
                             pkTable->GetRecordCount() == 3 * MapFolder::MAPS &&
                             pkTable->FindByCode("A_M7_1")->GetMusicFiles().size() == 2;
        // Counted in the table's time, and needed so that the next round loads again.
        CAppMapInfoTable::DestroyInstance();
        const auto kMiddle = Clock::now();
        const std::size_t stFound = ReadMapFolderOnce(kFolder);
        const auto kEnd = Clock::now();
        // Tested after the last clock reading, so the check adds nothing to either figure.
        if (!bLoaded || stFound == 0)
        {
            kState.SkipWithError("the map folder did not load");
            break;
        }
        dTable += std::chrono::duration<double>(kMiddle - kStart).count();
        dFloor += std::chrono::duration<double>(kEnd - kMiddle).count();
    }
    DestroyDataRegistries();
    // Average milliseconds per round: 0.4 s over 20 rounds gives 20.
    kState.counters["table_ms"] = dTable / kState.iterations() * 1e3;
    kState.counters["floor_ms"] = dFloor / kState.iterations() * 1e3;
    // How many times the reference's duration the table needs: 0.4 s against 0.1 s gives 4. It
    // stays 0 when no round was measured.
    kState.counters["vs_floor"] = dFloor > 0.0 ? dTable / dFloor : 0.0;
}
// A fixed 20 rounds, so the library does not search for an iteration count by running the
// benchmark repeatedly.
BENCHMARK(BM_MapInfoTableLoad)->Unit(benchmark::kMillisecond)->Iterations(20);
} // namespace
