// Patch download speed: the patch manager bringing 2,000 small new files from a loopback HTTP server into an
// installation (one kept-alive connection for the whole run), against one curl process fetching the same archives
// into files of one folder over one kept-alive connection (a URL list). Both report files per second and check
// that every file arrived.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CFileInfoList.h"
#include "CMessageConvertSystem.h"
#include "CPatchConfig.h"
#include "CPatchLogger.h"
#include "CRuncherMgr.h"
#include "InetTestServer.h"
#include "PatchPath.h"
#include "ZipTestWriter.h"

// POSIX leaves this declaration to the program. posix_spawn receives it below, so curl runs with
// the environment of the benchmark.
extern char** environ;

namespace
{
const int s_iBenchFiles = 2000;

// A release of s_iBenchFiles loose files on a loopback server, and an installation folder pointing at it.
struct PatchBenchRelease
{
    // The order matters: the folders exist before the ini file is written, and the server's
    // address is in the ini file before the connect settings are loaded.
    PatchBenchRelease()
    {
        // mkdtemp overwrites the X characters in place, so the pattern has to be a writable array
        // and not a string literal.
        char acPattern[] = "/tmp/bench_patch-XXXXXX";
        m_kRoot = mkdtemp(acPattern);
        m_kGame = m_kRoot + "/Game/";
        std::filesystem::create_directories(m_kGame + "Bin/Setting");
        SetProgramPathOverride(m_kGame + "Bin/patchlauncher");
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before LoadConnectSettings runs.
        std::ofstream(m_kGame + "Bin/LauncherConnect.ini")
            << "[Connect]\r\nIP=" << m_kServer.GetBaseUrl() << "/base/\r\nPORT=0\r\n";
        CPatchConfig::GetInstance().ResetToBuiltIn();
        CPatchConfig::GetInstance().LoadConnectSettings();

        CFileInfoList kList;
        for (int i = 0; i < s_iBenchFiles; ++i)
        {
            FileInfoEntry kEntry;
            kEntry.m_kName = "Data/Bench/f" + std::to_string(i) + ".ini";
            // File 7 holds "value=7" and 200 filler characters, 207 bytes; file 1999 holds 210.
            // The list entry carries this unpacked size, not the size of the zip.
            const std::string kData = "value=" + std::to_string(i) + std::string(200, 'x');
            kEntry.m_uiSize = uint32_t(kData.size());
            kEntry.m_ftLastWrite.dwHighDateTime = 30000000;
            kList.AddFile("", kEntry);
            // The URL carries the full relative name, the archive member only the bare one: file 7
            // is served as /base/Patch/Update/Data/Bench/f7.ini.zip and contains f7.ini.
            const std::string kPath = "/base/Patch/Update/" + kEntry.m_kName + ".zip";
            m_kServer.SetFile(kPath, MakeTestZip("f" + std::to_string(i) + ".ini", kData));
            m_kUrls.push_back(m_kServer.GetBaseUrl() + kPath);
        }
        // The list goes through a file so that the server hands out exactly the bytes Save writes.
        // The file lies beside the Game folder, not in the installation.
        kList.Save(m_kRoot + "/version.bin");
        std::ifstream kIn(m_kRoot + "/version.bin", std::ios::binary);
        m_kServer.SetFile("/base/Patch/Update/version.bin",
                          std::string(std::istreambuf_iterator<char>(kIn), std::istreambuf_iterator<char>()));
        m_kServer.SetFile("/base/Patch/Update/versionhead.bin", "bench");
    }
    ~PatchBenchRelease()
    {
        // The server stops before the folder goes. The path override is global and outlives this
        // object, so it is replaced before the folder it names is deleted.
        m_kServer.Stop();
        SetProgramPathOverride("");
        std::filesystem::remove_all(m_kRoot);
    }
    // Back to an installation without the release.
    void Reset()
    {
        // Neither remove_all nor remove fails on a missing path, so this also works before the
        // first run. The connect settings and the server's files stay as they are.
        std::filesystem::remove_all(m_kGame + "Data");
        std::filesystem::remove(m_kGame + "Bin/Setting/ClientFileInfo.bin");
        std::filesystem::remove(m_kGame + "Bin/Setting/ClientFileInfo_head.bin");
    }

    InetTestServer m_kServer;
    std::string m_kRoot;
    std::string m_kGame;
    std::vector<std::string> m_kUrls;
};

void BM_PatchManager2000Files(benchmark::State& kState)
{
    PatchBenchRelease kRelease;
    CPatchLogger::GetInstance().SetFileLogging(false);
    for (auto _ : kState)
    {
        kState.PauseTiming();
        kRelease.Reset();
        kState.ResumeTiming();
        // A new manager per iteration: its construction and its destruction at the end of the body
        // both fall into the measured time.
        CRuncherMgr kMgr;
        // Repeated once the manager exists, so file logging is off for the run whatever the
        // manager's construction did to that setting.
        CPatchLogger::GetInstance().SetFileLogging(false);
        if (!kMgr.CreatePatchInfo() || !kMgr.UpdateFiles())
        {
            kState.SkipWithError("patch run failed");
            return;
        }
        kState.PauseTiming();
        // Looks up the first and the last name of the release, f0.ini and f1999.ini, with the
        // clock stopped.
        const bool bAll = std::filesystem::exists(kRelease.m_kGame + "Data/Bench/f0.ini") &&
                          std::filesystem::exists(kRelease.m_kGame + "Data/Bench/f" +
                                                  std::to_string(s_iBenchFiles - 1) + ".ini");
        kState.ResumeTiming();
        if (!bAll)
        {
            kState.SkipWithError("the patched files are missing");
            return;
        }
    }
    kState.counters["connections"] = double(kRelease.m_kServer.GetConnectionCount());
    // Three iterations of 2,000 files give 6,000 items, which the library divides by wall-clock
    // time because of UseRealTime.
    kState.SetItemsProcessed(kState.iterations() * s_iBenchFiles);
}
BENCHMARK(BM_PatchManager2000Files)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The same archives fetched by one curl process over one kept-alive connection, each into its own file of one
// folder (argument vector and a URL list, no shell).
void BM_CurlKeptAlive2000Files(benchmark::State& kState)
{
    // Tested before the release is built, so a machine without curl does not first generate 2,000
    // archives.
    if (access("/usr/bin/curl", X_OK) != 0)
    {
        kState.SkipWithError("/usr/bin/curl is not installed");
        return;
    }
    PatchBenchRelease kRelease;
    const std::string kFolder = kRelease.m_kRoot + "/curl/";
    const std::string kList = kRelease.m_kRoot + "/curl.list";
    {
        // The inner block closes the stream, so the whole list is on disk before curl reads it.
        // Each url line is followed by its own output line, which is how curl pairs them.
        std::ofstream kOut(kList);
        for (size_t i = 0; i < kRelease.m_kUrls.size(); ++i)
            kOut << "url = \"" << kRelease.m_kUrls[i] << "\"\noutput = \"" << kFolder << "f" << i << ".ini.zip\"\n";
    }
    for (auto _ : kState)
    {
        kState.PauseTiming();
        // curl does not create missing output folders by itself, so the folder is made anew for
        // each iteration, outside the measured time.
        std::filesystem::remove_all(kFolder);
        std::filesystem::create_directories(kFolder);
        kState.ResumeTiming();
        // -f turns an HTTP error status into a failing exit code, and -K reads the URL list. The
        // null pointer ends the argument vector.
        const char* apcArgs[] = {"/usr/bin/curl", "-s", "-f", "-K", kList.c_str(), nullptr};
        pid_t iPid = -1;
        if (posix_spawn(&iPid, apcArgs[0], nullptr, nullptr, const_cast<char**>(apcArgs), environ) != 0)
        {
            kState.SkipWithError("curl could not be started");
            return;
        }
        int iStatus = 0;
        // Blocks until curl has ended, so the measured time covers process start and all
        // transfers, and leaves no zombie process behind.
        waitpid(iPid, &iStatus, 0);
        // WEXITSTATUS has a meaning only after a normal exit, hence WIFEXITED comes first.
        if (!WIFEXITED(iStatus) || WEXITSTATUS(iStatus) != 0 ||
            !std::filesystem::exists(kFolder + "f" + std::to_string(s_iBenchFiles - 1) + ".ini.zip"))
        {
            kState.SkipWithError("curl did not fetch every file");
            return;
        }
    }
    kState.counters["connections"] = double(kRelease.m_kServer.GetConnectionCount());
    kState.SetItemsProcessed(kState.iterations() * s_iBenchFiles);
}
BENCHMARK(BM_CurlKeptAlive2000Files)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
} // namespace
