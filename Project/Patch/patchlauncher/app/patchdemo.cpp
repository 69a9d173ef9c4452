// patchdemo: shows the launcher at work on one machine. It lays out a game folder (the built launcher and updater,
// a skin of our own, settings whose web portal is the demo server), builds a small release (a version head, the
// file list and one ZIP per file, the launcher list, news and release-notes pages with a picture), serves it on a
// loopback port and runs the launcher against it until it ends. The launcher keeps its built-in server address
// and reaches the demo server through the standard proxy variable.
//
//   patchdemo <launcher program> <updater program> <work folder>
//
// Windowed when a display is present (close the window to end), the terminal face otherwise. Ctrl+C or SIGTERM
// closes the launcher (a SIGTERM to the demo is passed on to it) and the demo waits for it. Exit code: the
// launcher's.
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <windows.h>

#include "CFileInfoList.h"
#include "CLauncherSkin.h"
#include "CPackZipFile.h"
#include "InetTestServer.h"
#include "PatchPath.h"
#include "PatchProcess.h"
#include "PatchPrograms.h"
#include "WebPaneSupport.h"
#include "ZipTestWriter.h"

namespace
{
pid_t g_iLauncher = -1;

// Passes an end request on to the launcher, which closes its window and ends normally; the demo then reports its
// code. Only async-signal-safe calls.
extern "C" void ForwardToLauncher(int)
{
    if (g_iLauncher > 0)
        kill(g_iLauncher, SIGTERM);
}

struct DemoFile
{
    std::string m_kName;
    std::string m_kData;
};

std::string ReadFile(const std::string& kPath)
{
    std::ifstream kIn(kPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(kIn), std::istreambuf_iterator<char>());
}

bool WriteFile(const std::string& kPath, const std::string& kBytes)
{
    CreateFolderChain(kPath.substr(0, kPath.rfind('/') + 1));
    std::ofstream kOut(kPath, std::ios::binary | std::ios::trunc);
    kOut << kBytes;
    return bool(kOut);
}

// The path as given when it starts at the root, else under the current folder ('/' separators).
std::string AbsolutePath(const char* pcPath)
{
    std::string kPath = pcPath;
    if (kPath.empty() || (kPath[0] != '/' && kPath[0] != '\\'))
    {
        char* pcCurrent = _getcwd(nullptr, 0);
        kPath = std::string(pcCurrent ? pcCurrent : ".") + "/" + kPath;
        std::free(pcCurrent);
    }
    for (char& c : kPath)
        if (c == '\\')
            c = '/';
    return kPath;
}

// The text of a file list naming the files with one fixed time.
std::string ListOf(const std::vector<DemoFile>& kFiles, const std::string& kScratch)
{
    CFileInfoList kList;
    for (const DemoFile& kFile : kFiles)
    {
        FileInfoEntry kEntry;
        kEntry.m_kName = kFile.m_kName;
        const uint64_t ulTime = 116444736000000000ull + 1700000000ull * 10000000ull;
        kEntry.m_ftLastWrite.dwLowDateTime = DWORD(ulTime);
        kEntry.m_ftLastWrite.dwHighDateTime = DWORD(ulTime >> 32);
        kEntry.m_uiSize = uint32_t(kFile.m_kData.size());
        kList.AddFile("", kEntry);
    }
    kList.Save(kScratch);
    const std::string kBytes = ReadFile(kScratch);
    DeleteFileA(kScratch.c_str());
    return kBytes;
}

void Publish(InetTestServer& kServer, const std::string& kFolder, const std::vector<DemoFile>& kFiles)
{
    for (const DemoFile& kFile : kFiles)
        kServer.SetFile(kFolder + kFile.m_kName + ".zip",
                        MakeTestZip(CPackZipFile::GetBareName(kFile.m_kName), kFile.m_kData));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
    {
        std::fprintf(stderr, "usage: patchdemo <launcher program> <updater program> <work folder>\n");
        return 2;
    }
    const std::string kWork = AbsolutePath(argv[3]) + "/";
    const std::string kGame = kWork + "game/";
    DeleteFolderTree(kGame);
    InetTestServer kServer;

    // The game folder: launcher, updater, skin and settings.
    const std::string kLauncher = kGame + "Bin/" + GetLauncherProgramName();
    const std::string kUpdater = kGame + "Bin/" + GetUpdaterProgramName();
    std::vector<DemoFile> kLauncherFiles = {{GetLauncherProgramName(), ReadFile(argv[1])},
                                            {GetUpdaterProgramName(), ReadFile(argv[2])}};
    if (kLauncherFiles[0].m_kData.empty() || kLauncherFiles[1].m_kData.empty() ||
        !WriteFile(kLauncher, kLauncherFiles[0].m_kData) || !WriteFile(kUpdater, kLauncherFiles[1].m_kData) ||
        !CLauncherSkin::Write(kGame + "Bin/res", false))
    {
        std::fprintf(stderr, "patchdemo: the game folder could not be laid out in %s\n", kGame.c_str());
        return 1;
    }
    MakeProgramRunnable(kLauncher);
    MakeProgramRunnable(kUpdater);
    const std::string kLauncherList = ListOf(kLauncherFiles, kWork + "list.tmp");
    WriteFile(kGame + "Bin/Setting/LauncherVersion.bin", kLauncherList);
    WriteFile(kGame + "Bin/Setting/LauncherSetting.ini",
              "[CONFIG]\r\nAUTOSTART=0\r\n[WEB]\r\nPORTAL=" + kServer.GetBaseUrl() +
                  "/%s\r\nBANNER=" + kServer.GetBaseUrl() + "/banner/index.html\r\n");

    // The release below the launcher's built-in address "http://patch.oskep.example/TVQ/".
    std::vector<DemoFile> kRelease;
    for (int i = 0; i < 24; ++i)
        kRelease.push_back(
            {"Data/Demo/part" + std::to_string(i) + ".dat", std::string(32768 + i * 1024, char('a' + i))});
    kRelease.push_back({"Data/Demo/readme.txt", "A release served by patchdemo.\n"});
    kServer.SetFile("/TVQ/Patch/Update/version.bin", ListOf(kRelease, kWork + "list.tmp"));
    kServer.SetFile("/TVQ/Patch/Update/versionhead.bin", "20260101 demo release");
    Publish(kServer, "/TVQ/Patch/Update/", kRelease);
    kServer.SetFile("/TVQ/Patch/LauncherUpdate/LauncherVersion.bin", kLauncherList);
    Publish(kServer, "/TVQ/Patch/LauncherUpdate/", kLauncherFiles);

    // The panes' pages, in every language.
    std::string kNotes = "<html><body style=\"background-color:#e8eef4\"><h3>Release notes</h3><ul>";
    for (int i = 0; i < 8; ++i)
        kNotes += "<li>Fix " + std::to_string(i + 1) + ": ships keep their course in storms</li>";
    kNotes += "</ul></body></html>";
    for (const char* pcCode : {"en", "de", "fr", "es", "it", "pt", "tr"})
    {
        const std::string kPortal = std::string("/") + pcCode;
        kServer.SetFile(kPortal + "/patch/news/", webtest::NewsPage());
        kServer.SetFile(kPortal + "/patch/news/news.css", webtest::NewsStyle());
        kServer.SetFile(kPortal + "/patch/news/images/red.png", webtest::SolidPng(60, 40, 0xc03020));
        kServer.SetFile(kPortal + "/patch/roll", kNotes);
    }
    kServer.SetFile("/banner/index.html", "<html><body style=\"margin:0;background-color:#203060;color:#ffffff\">"
                                          "<h2>&nbsp;Set sail: the demo release is out</h2></body></html>");

    // The launcher, with the proxy pointing at the demo server: it inherits this program's environment.
    for (const char* pcName : {"no_proxy", "NO_PROXY", "all_proxy", "ALL_PROXY"})
        SetEnvironmentVariableA(pcName, nullptr);
    if (!SetEnvironmentVariableA("http_proxy", kServer.GetBaseUrl().c_str()) ||
        !SetEnvironmentVariableA("no_proxy", "127.0.0.1"))
    {
        std::fprintf(stderr, "patchdemo: the proxy variable could not be set\n");
        return 1;
    }
    std::printf("patchdemo: serving the release on %s, game folder %s\n", kServer.GetBaseUrl().c_str(), kGame.c_str());
    std::fflush(stdout);
    std::string kCommandLine = "\"" + kLauncher + "\"";
    PROCESS_INFORMATION kProcess = {};
    if (!CreateProcessA(kLauncher.c_str(), kCommandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr,
                        &kProcess))
    {
        std::fprintf(stderr, "patchdemo: the launcher could not be started\n");
        return 1;
    }
    g_iLauncher = static_cast<pid_t>(kProcess.dwProcessId);
    struct sigaction kForward = {};
    kForward.sa_handler = &ForwardToLauncher;
    sigemptyset(&kForward.sa_mask);
    kForward.sa_flags = SA_RESTART;
    sigaction(SIGINT, &kForward, nullptr);
    sigaction(SIGTERM, &kForward, nullptr);
    DWORD uiCode = 1;
    if (WaitForSingleObject(kProcess.hProcess, INFINITE) != WAIT_OBJECT_0 ||
        !GetExitCodeProcess(kProcess.hProcess, &uiCode))
        uiCode = 1;
    CloseHandle(kProcess.hProcess);
    const int iCode = static_cast<int>(uiCode);
    std::printf("patchdemo: the launcher ended with code %d\n", iCode);
    return iCode;
}
