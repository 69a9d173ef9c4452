// The launcher's check of an installation: scanning 20,000 files (10,000 loose files in 20 folders and 10,000
// entries of 20 pack archives) into a file list, comparing it with a server list of the same size, and looking
// names up in a list. The installation is generated once in a temporary folder and removed at exit.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "CFileInfoList.h"
#include "CFileinfoListLauncher.h"
#include "CPackFile.h"
#include "PatchPath.h"

namespace
{
// 20 folders of 500 files make 10,000 loose files, and 20 packs of 500 entries another 10,000.
const int FOLDER_COUNT = 20;
const int FILES_PER_FOLDER = 500;

// Built once and shared by the benchmarks below, which only read it; a benchmark that changed the
// folder or the list would alter the results of those after it.
class PatchBenchInstall
{
public:
    PatchBenchInstall()
    {
        // mkdtemp writes the final name into its argument, so the template is a modifiable string.
        // The slash added below lets paths be appended directly to m_kRoot.
        std::string kTemplate = (std::filesystem::temp_directory_path() / "bench_patchlists-XXXXXX").string();
        m_kRoot = std::string(mkdtemp(kTemplate.data())) + "/";
        // Message files and logs of the patch library go beside the (pretended) program.
        SetProgramPathOverride(m_kRoot + "Bin/patchlauncher");
        std::filesystem::create_directories(m_kRoot + "Bin");
        std::filesystem::create_directories(m_kRoot + "Data/Packed");
        // One 16-byte file in the root, outside Data, is the content of every pack entry; only the
        // entry names differ.
        const std::string kSource = m_kRoot + "source.bin";
        std::ofstream(kSource, std::ios::binary) << "sixteen bytes!!\n";

        for (int iFolder = 0; iFolder < FOLDER_COUNT; ++iFolder)
        {
            const std::string kLoose = m_kRoot + "Data/Loose" + std::to_string(iFolder) + "/";
            std::filesystem::create_directories(kLoose);
            CPackFile kPack;
            kPack.CreateNew(m_kRoot + "Data/Packed/Folder" + std::to_string(iFolder) + ".pak");
            for (int iFile = 0; iFile < FILES_PER_FOLDER; ++iFile)
            {
                const std::string kName = "file" + std::to_string(iFile) + ".dds";
                std::ofstream(kLoose + kName, std::ios::binary) << "loose file " << iFile << "\n";
                kPack.AddFile(kSource, kName);
            }
            // The pack is closed before the scan below reads the finished tree.
            kPack.Close();
        }

        // The server's list: the installation with every tenth file changed and every hundredth renamed.
        CFileinfoListLauncher kScan;
        // The server list is derived from a scan of the same folder, so both sides have equal
        // entry counts. BM_ScanInstallation relies on that.
        kScan.Create(m_kRoot);
        for (size_t i = 0; i < kScan.GetEntryCount(); ++i)
        {
            // A copy, so the changes below do not touch the scanned list.
            FileInfoEntry kEntry = kScan.GetAt(i);
            // Entry 10 gets only a new time, entry 100 a new time and a new name. Of 20,000
            // entries 2,000 change their time, and 200 of those are also renamed.
            if (i % 10 == 0)
                kEntry.m_ftLastWrite.dwHighDateTime += 1;
            if (i % 100 == 0)
                kEntry.m_kName += ".new";
            m_kServer.AddFile("", kEntry);
        }
    }
    ~PatchBenchInstall()
    {
        // The overload with an error code does not throw on a failed deletion; an exception
        // leaving a destructor would end the program.
        std::error_code kIgnored;
        std::filesystem::remove_all(m_kRoot, kIgnored);
    }

    std::string m_kRoot;
    CFileInfoList m_kServer;
};

PatchBenchInstall& Install()
{
    // Constructed on the first call, which each benchmark makes before its loop, so generating the
    // files is not measured. Destruction happens at normal program exit.
    static PatchBenchInstall s_kInstall;
    return s_kInstall;
}

void BM_ScanInstallation(benchmark::State& kState)
{
    PatchBenchInstall& kInstall = Install();
    for (auto _ : kState)
    {
        CFileinfoListLauncher kList;
        kList.Create(kInstall.m_kRoot);
        // Renaming keeps the number of entries, so a complete scan has exactly as many as the
        // server list.
        if (kList.GetEntryCount() != kInstall.m_kServer.GetEntryCount())
        {
            kState.SkipWithError("the scan did not list every file");
            return;
        }
        benchmark::DoNotOptimize(kList.GetCount());
    }
}
BENCHMARK(BM_ScanInstallation)->Unit(benchmark::kMillisecond);

void BM_ScanAndCompare(benchmark::State& kState)
{
    PatchBenchInstall& kInstall = Install();
    for (auto _ : kState)
    {
        CFileinfoListLauncher kList;
        kList.Create(kInstall.m_kRoot);
        CFileCompareResult kResult;
        CFileInfoList::Compare(kList, kInstall.m_kServer, kResult, true);
        // The server list contains both changed times and new names by construction, so a zero in
        // either count means the comparison did not work.
        if (kResult.GetDifferentFilelistCount() == 0 || kResult.GetNewFilelistCount() == 0)
        {
            kState.SkipWithError("the comparison missed the changed and renamed files");
            return;
        }
        benchmark::DoNotOptimize(kResult.GetDifferentFilelistCount());
    }
    // The size of one list, not multiplied by the iterations.
    kState.counters["files"] = double(kInstall.m_kServer.GetEntryCount());
}
BENCHMARK(BM_ScanAndCompare)->Unit(benchmark::kMillisecond);

void BM_FindByName(benchmark::State& kState)
{
    PatchBenchInstall& kInstall = Install();
    const CFileInfoList& kServer = kInstall.m_kServer;
    size_t i = 0;
    for (auto _ : kState)
    {
        const std::string& kName = kServer.GetAt(i).m_kName;
        const int iFound = kServer.Find(kName);
        if (iFound < 0)
        {
            kState.SkipWithError("a listed name was not found");
            return;
        }
        benchmark::DoNotOptimize(iFound);
        // 7919 is prime and shares no factor with 20,000, so the walk visits every index once
        // before repeating, in scattered order: 0, 7919, 15838, 3757 and so on.
        i = (i + 7919) % kServer.GetEntryCount();
    }
}
BENCHMARK(BM_FindByName);
} // namespace
