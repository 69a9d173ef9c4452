// Game data loading: a generated 100,000-record table read loose and from a pack archive, and a 50,000-entry
// string table loaded and looked up. Rates are records (or entries, or lookups) per second.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "AppTextUtil.h"
#include "CAppDataTable.h"
#include "CAppPakArchive.h"
#include "CAppStringTable.h"
#include "CAppTableColumnSpecList.h"
#include "CAppTableFile.h"
#include "NiEngineStartup.h"
#include "NiMainLibrary.h"

namespace
{
constexpr int32_t s_iRecords = 100000;
constexpr int32_t s_iEntries = 50000;

const CAppTableColumnSpecList& Spec()
{
    static const CAppTableColumnSpecList s_kSpec{{"코드", eColumnText12},
                                                 {"이름", eColumnText32},
                                                 {"레벨", eColumnInt},
                                                 {"속도", eColumnFloat},
                                                 {"설명", eColumnText128}};
    return s_kSpec;
}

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
        for (const char* pcName : {"코드", "설명", "속도", "추가", "레벨", "이름"})
            kColumns.push_back(CAppTableFile::MakeColumn(Utf8ToSystemText(pcName).c_str(), 0));
        const int32_t aiTypes[] = {eColumnText12, eColumnText128, eColumnFloat, eColumnInt, eColumnInt, eColumnText32};
        uint32_t uiSize = CAppTableFile::RECORD_HEAD_SIZE;
        for (size_t i = 0; i < kColumns.size(); i++)
        {
            kColumns[i].m_iType = aiTypes[i];
            uiSize += i ? CAppTableFile::GetColumnWidth(aiTypes[i]) : 0;
        }
        std::vector<std::vector<uint8_t>> kRecords(size_t(s_iRecords), std::vector<uint8_t>(uiSize, 0));
        for (int32_t k = 0; k < s_iRecords; k++)
        {
            std::memcpy(kRecords[size_t(k)].data(), &k, 4);
            std::snprintf(reinterpret_cast<char*>(kRecords[size_t(k)].data() + 4), 12, "I%07d", k);
        }
        std::vector<uint8_t> kFile;
        CAppTableFile::Build(kColumns, int32_t(uiSize), kRecords, kFile);
        m_kLoosePath = m_kRoot + "/loose/ServerTable/s_Bench.bin";
        CAppTableFile::WriteFile(m_kLoosePath.c_str(), kFile.data(), kFile.size());
        const std::string kArchive = m_kRoot + "/packed/ServerTable.Pak";
        std::filesystem::remove(kArchive);
        CAppPakArchive kWriter;
        kWriter.CreateNew(kArchive.c_str());
        kWriter.AddEntry("s_Bench.bin", kFile.data(), uint32_t(kFile.size()), nullptr);
        kWriter.Close();
        m_kPackedPath = m_kRoot + "/packed/ServerTable/s_Bench.bin";

        std::string kText;
        char acLine[160];
        for (int32_t i = 0; i < s_iEntries; i++)
        {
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
        delete[] pucData;
        if (!bLoaded)
        {
            kState.SkipWithError("table not loaded");
            break;
        }
        benchmark::DoNotOptimize(kTable.FindRecord("I0050000"));
    }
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
    for (int32_t i = 0; i < 1024; i++)
    {
        std::snprintf(acKey, sizeof(acKey), "MSG_KEY_%06d", (i * 7919) % s_iEntries);
        kKeys.push_back(acKey);
    }
    size_t uiNext = 0;
    for (auto _ : kState)
    {
        benchmark::DoNotOptimize(pkTable->GetString(kKeys[uiNext].c_str()));
        uiNext = (uiNext + 1) & 1023;
    }
    CAppStringTable::DestroyInstance();
    kState.SetItemsProcessed(kState.iterations());
}
BENCHMARK(BM_StringTableLookup);
} // namespace
