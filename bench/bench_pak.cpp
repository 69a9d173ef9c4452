// Reading small files through the engine file layer: from a pack archive (pack mode) against the same files
// loose on disk, and the loose files against the raw system calls (open, read, close) on the same paths, which
// is the reference for the engine's open. The data set (10,000 small files, packed with our own writer and also
// written loose) is made once in a temporary folder; each iteration opens and reads 1,000 of them. BM_PakFloorCalls
// is the floor of a pack read: the two system calls it cannot do without.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "CAppPakArchive.h"
#include "NiEngineFile.h"
#include "NiEngineStartup.h"

namespace
{
const uint32_t FILE_COUNT = 10000;
const uint32_t READ_COUNT = 1000;

class PakBenchData
{
public:
    PakBenchData()
    {
        NiEngineStartup();
        std::string kTemplate = (std::filesystem::temp_directory_path() / "bench_pak-XXXXXX").string();
        m_kRoot = mkdtemp(kTemplate.data());
        std::filesystem::create_directories(m_kRoot + "/Data/Bench");

        CAppPakArchive kArchive;
        kArchive.CreateNew((m_kRoot + "/Data/Bench.Pak").c_str());
        std::string kData;
        for (uint32_t i = 0; i < FILE_COUNT; ++i)
        {
            std::string kName = "file" + std::to_string(i) + ".bin";
            kData.assign(64 + (i * 37) % 960, char('a' + i % 26));
            kArchive.AddEntry(kName.c_str(), kData.data(), uint32_t(kData.size()), nullptr);
            std::ofstream(m_kRoot + "/Data/Bench/" + kName, std::ios::binary)
                .write(kData.data(), std::streamsize(kData.size()));
        }
        kArchive.Close();

        // Every tenth file, spread over the whole index.
        for (uint32_t i = 0; i < READ_COUNT; ++i)
            m_kPaths.push_back(m_kRoot + "/Data/Bench/file" + std::to_string(i * (FILE_COUNT / READ_COUNT)) + ".bin");
    }
    ~PakBenchData()
    {
        std::error_code kError;
        std::filesystem::remove_all(m_kRoot, kError);
        NiEngineShutdown();
    }

    const std::vector<std::string>& Paths() const { return m_kPaths; }
    std::string ArchivePath() const { return m_kRoot + "/Data/Bench.Pak"; }

private:
    std::string m_kRoot;
    std::vector<std::string> m_kPaths;
};

PakBenchData& Data()
{
    static PakBenchData s_kData;
    return s_kData;
}

void ReadThroughEngineFiles(benchmark::State& kState, bool bPakMode)
{
    const std::vector<std::string>& kPaths = Data().Paths();
    NiEngineFile::SetPakMode(bPakMode);
    char acBuffer[2048];
    for (auto _ : kState)
    {
        uint64_t uiTotal = 0;
        for (const std::string& kPath : kPaths)
        {
            NiEngineFile* pkFile = NiEngineFile::Create(kPath.c_str(), NiEngineFile::READ_ONLY, 32768);
            const bool bOpened = pkFile && pkFile->IsOpen() && pkFile->IsReadFromPak() == bPakMode;
            const uint32_t uiRead = bOpened ? pkFile->Read(acBuffer, sizeof(acBuffer)) : 0;
            delete pkFile;
            if (uiRead == 0)
            {
                kState.SkipWithError("file not opened or read as expected");
                NiEngineFile::SetPakMode(false);
                return;
            }
            uiTotal += uiRead;
        }
        benchmark::DoNotOptimize(uiTotal);
    }
    NiEngineFile::SetPakMode(false);
    kState.SetItemsProcessed(int64_t(kState.iterations()) * int64_t(kPaths.size()));
}

void BM_LooseFiles(benchmark::State& kState)
{
    ReadThroughEngineFiles(kState, false);
}

void BM_PakArchive(benchmark::State& kState)
{
    ReadThroughEngineFiles(kState, true);
}

// The reference for BM_LooseFiles: the same files through the raw system calls.
void BM_RawCalls(benchmark::State& kState)
{
    const std::vector<std::string>& kPaths = Data().Paths();
    char acBuffer[2048];
    for (auto _ : kState)
    {
        uint64_t uiTotal = 0;
        for (const std::string& kPath : kPaths)
        {
            const int iFile = open(kPath.c_str(), O_RDONLY);
            const ssize_t iRead = iFile >= 0 ? read(iFile, acBuffer, sizeof(acBuffer)) : -1;
            if (iFile >= 0)
                close(iFile);
            if (iRead <= 0)
            {
                kState.SkipWithError("file not read");
                return;
            }
            uiTotal += uint64_t(iRead);
        }
        benchmark::DoNotOptimize(uiTotal);
    }
    kState.SetItemsProcessed(int64_t(kState.iterations()) * int64_t(kPaths.size()));
}

// The system calls a pack read cannot do without, as the floor of BM_PakArchive: one status call on the
// archive's path (is it still the file whose index is held?) and one positioned read of the entry from the open
// archive, at the entries' real offsets.
void BM_PakFloorCalls(benchmark::State& kState)
{
    const std::string kArchive = Data().ArchivePath();
    const int iArchive = open(kArchive.c_str(), O_RDONLY);
    std::vector<std::pair<uint32_t, uint32_t>> kEntries; // offset, size of each file read
    CAppPakArchive kIndex;
    if (iArchive < 0 || !kIndex.Open(kArchive.c_str(), true))
    {
        kState.SkipWithError("archive not opened");
        return;
    }
    for (const std::string& kPath : Data().Paths())
    {
        const CAppPakArchiveEntry* pkEntry =
            kIndex.GetEntry(uint32_t(kIndex.FindEntry(kPath.substr(kPath.rfind('/') + 1).c_str())));
        if (!pkEntry)
        {
            kState.SkipWithError("file not found in the archive");
            close(iArchive);
            return;
        }
        kEntries.emplace_back(pkEntry->m_uiOffset, pkEntry->m_uiSize);
    }
    char acBuffer[2048];
    for (auto _ : kState)
    {
        uint64_t uiTotal = 0;
        for (const auto& [uiOffset, uiSize] : kEntries)
        {
            struct stat kInfo;
            const ssize_t iRead =
                stat(kArchive.c_str(), &kInfo) == 0 ? pread(iArchive, acBuffer, uiSize, uiOffset) : -1;
            if (iRead <= 0)
            {
                kState.SkipWithError("entry not read");
                close(iArchive);
                return;
            }
            uiTotal += uint64_t(iRead) + uint64_t(kInfo.st_size);
        }
        benchmark::DoNotOptimize(uiTotal);
    }
    close(iArchive);
    kState.SetItemsProcessed(int64_t(kState.iterations()) * int64_t(kEntries.size()));
}

// The archive reader alone, without the file layer around it.
void BM_PakReadFile(benchmark::State& kState)
{
    const std::vector<std::string>& kPaths = Data().Paths();
    for (auto _ : kState)
    {
        uint64_t uiTotal = 0;
        for (const std::string& kPath : kPaths)
        {
            CAppPakArchive kArchive;
            uint8_t* pucData = nullptr;
            uint32_t uiSize = 0;
            kArchive.ReadFile(kPath.c_str(), pucData, uiSize);
            delete[] pucData;
            if (!pucData || uiSize == 0)
            {
                kState.SkipWithError("file not found in the archive");
                return;
            }
            uiTotal += uiSize;
        }
        benchmark::DoNotOptimize(uiTotal);
    }
    kState.SetItemsProcessed(int64_t(kState.iterations()) * int64_t(kPaths.size()));
}
} // namespace

BENCHMARK(BM_RawCalls)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LooseFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PakArchive)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PakReadFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PakFloorCalls)->Unit(benchmark::kMillisecond);
