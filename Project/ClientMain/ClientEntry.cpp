#include "ClientEntry.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <string>

#include "AppGameAccessors.h"
#include "AppTextUtil.h"
#include "CAppActorHeadInfo.h"
#include "CAppChattingSystem.h"
#include "CAppClientMain.h"
#include "CAppDataTableManager.h"
#include "CAppDisplayModeList.h"
#include "CAppGameOptions.h"
#include "CAppLoginLoadingState.h"
#include "CAppObjectRegistry.h"
#include "CAppPathManager.h"
#include "CAppScreenSettings.h"
#include "CAppServiceRegion.h"
#include "CAppSingleInstance.h"
#include "CAppStageBase.h"
#include "CAppStageManager.h"
#include "CAppStringTableMissingKeys.h"
#include "CrashReport.h"
#include "NiAnimationLibrary.h"
#include "NiAudioLibrary.h"
#include "NiCollisionLibrary.h"
#include "NiDX9AdapterCatalog.h"
#include "NiEngineFileSystem.h"
#include "NiEngineStartup.h"
#include "NiLibraryRegistry.h"
#include "NiMainLibrary.h"
#include "NiNode.h"
#include "NiParticleLibrary.h"
#include "NiRunSwitches.h"
#include "UICenterSysMsgManager.h"
#include "UIStaticText.h"
#include "objbase.h"
#include "shellapi.h"
#include "windows.h"

namespace
{
struct RegionWord
{
    const char* pcWord;
    int32_t iRegion;
};

// Searched in this order: the first word found decides, wherever it stands in the text.
constexpr RegionWord s_akRegionWords[] = {{"GERMAN", 3},     {"ITALIAN", 4}, {"SPANISH", 5},
                                          {"PORTUGUESE", 6}, {"FRENCH", 7},  {"TURKISH", 8}};
constexpr int32_t DEFAULT_REGION = 2;

// The run's clock for the start-up timings, read as the program's globals are set up (before WinMain).
const std::chrono::steady_clock::time_point s_kProgramStart = std::chrono::steady_clock::now();

// TALUVESTA_TIMING=1: every traced step with the time since the program started and since the step before, so
// that the start-up's and the loading screens' time shows step by step. A line names the step that begins (or,
// for "Frame", the first frame shown in a stage and state); its second figure is what the step before it took.
void PrintTimedStep(const char* pcStep)
{
    static std::mutex s_kMutex;
    static double s_dPrevious = 0.0;
    const std::lock_guard<std::mutex> kLock(s_kMutex);
    const double dNow =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - s_kProgramStart).count();
    std::printf("gameclient: timing %9.1f ms %+9.1f ms %s\n", dNow, dNow - s_dPrevious, pcStep ? pcStep : "");
    std::fflush(stdout);
    s_dPrevious = dNow;
}

uint32_t EnvironmentNumber(const char* pcName)
{
    const char* pcValue = NiRunSwitches::GetText(pcName);
    return pcValue ? static_cast<uint32_t>(std::strtoul(pcValue, nullptr, 10)) : 0;
}

// Removes a folder (given with its trailing separator) with everything in it.
void RemoveFolderTree(const std::string& kFolder)
{
    WIN32_FIND_DATAA kFound = {};
    const HANDLE hFind = FindFirstFileA((kFolder + "*").c_str(), &kFound);
    if (hFind != INVALID_HANDLE_VALUE)
    {
        do
        {
            const std::string kName = kFound.cFileName;
            if (kName == "." || kName == "..")
                continue;
            if (kFound.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveFolderTree(kFolder + kName + "\\");
            else
                DeleteFileA((kFolder + kName).c_str());
        } while (FindNextFileA(hFind, &kFound));
        FindClose(hFind);
    }
    RemoveDirectoryA(kFolder.c_str());
}

// Copies the files and folders of one folder into a new folder (both with their trailing separator), leaving out
// the files named in the null-terminated skip list.
bool CopyFolderTree(const std::string& kFrom, const std::string& kTo, const char* const* ppcSkip, int iDepth)
{
    // The settings folder is shallow; a deeper tree (a link loop) is not followed.
    if (iDepth > 8 || !CreateDirectoryA(kTo.c_str(), nullptr))
        return false;
    WIN32_FIND_DATAA kFound = {};
    const HANDLE hFind = FindFirstFileA((kFrom + "*").c_str(), &kFound);
    if (hFind == INVALID_HANDLE_VALUE)
        return true;
    bool bOk = true;
    do
    {
        const std::string kName = kFound.cFileName;
        if (kName == "." || kName == "..")
            continue;
        if (kFound.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        {
            bOk &= CopyFolderTree(kFrom + kName + "\\", kTo + kName + "\\", ppcSkip, iDepth + 1);
            continue;
        }
        bool bSkip = false;
        for (const char* const* pp = ppcSkip; *pp && !bSkip; ++pp)
            bSkip = _stricmp(kName.c_str(), *pp) == 0;
        if (!bSkip)
            bOk &= CopyFileA((kFrom + kName).c_str(), (kTo + kName).c_str(), FALSE) != FALSE;
    } while (FindNextFileA(hFind, &kFound));
    FindClose(hFind);
    return bOk;
}

// A demo script runs on a fresh copy of the settings folder, "DemoSetting\\" in the current folder, without the
// windows' saved layout ("UI.ini"), so that what an earlier run saved cannot move the windows the script clicks and
// what this run saves stays out of the installation's settings.
void UseDemoSettingFolder()
{
    char acCurrent[CAppPathManager::PATH_SIZE] = {};
    const DWORD dwLength = GetCurrentDirectoryA(sizeof(acCurrent), acCurrent);
    if (dwLength == 0 || dwLength >= sizeof(acCurrent))
        return;
    std::string kFolder = acCurrent;
    if (kFolder.back() != '\\' && kFolder.back() != '/')
        kFolder += '\\';
    kFolder += "DemoSetting\\";
    static const char* const s_apcSkip[] = {"UI.ini", nullptr};
    RemoveFolderTree(kFolder);
    if (!CopyFolderTree(g_pkAppPathManager->m_szSettingPath, kFolder, s_apcSkip, 0))
    {
        std::fprintf(stderr, "gameclient: cannot copy the settings folder to %s\n", kFolder.c_str());
        return;
    }
    // The settings folder and the setting files named after it.
    CAppPathManager& kPaths = *g_pkAppPathManager;
    const size_t uiSize = CAppPathManager::PATH_SIZE;
    std::snprintf(kPaths.m_szSettingPath, uiSize, "%s", kFolder.c_str());
    std::snprintf(kPaths.m_szWindowSettingFile, uiSize, "%sWindowSetting.ini", kFolder.c_str());
    std::snprintf(kPaths.m_szCameraSettingFile, uiSize, "%sCameraSetting.ini", kFolder.c_str());
    std::snprintf(kPaths.m_szDevDataSettingFile, uiSize, "%sDevDataSetting.ini", kFolder.c_str());
    std::snprintf(kPaths.m_szNetworkSettingFile, uiSize, "%sNetworkSetting.ini", kFolder.c_str());
    std::snprintf(kPaths.m_szRegionSettingPath, uiSize, "%s%s\\", kFolder.c_str(), kPaths.GetRegionCode());
}

void ShutDownEngine()
{
    NiDX9AdapterCatalog::ReleaseCatalog();
    NiDX9AdapterCatalog::RemoveAllDisplayFormats();
    NiEngineShutdown();
    NiLibraryRegistry::RemoveAll();
}
} // namespace

void MakeCrashReportTexts(const SYSTEMTIME& kTime, std::string& kStartText, std::string& kLogName)
{
    char acText[512];
    std::snprintf(acText, sizeof(acText), "Start Time: %4d/%02d/%02d, Time %02d:%02d\n* %s", kTime.wYear, kTime.wMonth,
                  kTime.wDay, kTime.wHour, kTime.wMinute, CAppClientMain::VERSION_TEXT);
    kStartText = acText;
    std::snprintf(acText, sizeof(acText), "CrashLog\\crash[%4d_%02d_%02d][Time %02d %02d].log", kTime.wYear,
                  kTime.wMonth, kTime.wDay, kTime.wHour, kTime.wMinute);
    kLogName = acText;
}

bool InitCrashReporting()
{
    char acModule[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, acModule, MAX_PATH);
    char acDrive[_MAX_DRIVE];
    char acDir[_MAX_DIR];
    _splitpath(acModule, acDrive, acDir, nullptr, nullptr);
    const std::string kFolder = std::string(acDrive) + acDir;
    CreateDirectoryA((kFolder + "CrashLog").c_str(), nullptr);

    SYSTEMTIME kTime;
    GetLocalTime(&kTime);
    std::string kStartText;
    std::string kLogName;
    MakeCrashReportTexts(kTime, kStartText, kLogName);
    // The report lies beside the executable whatever the current folder is.
    return CrashReportInstall((kFolder + kLogName).c_str(), kStartText.c_str()) != FALSE;
}

int32_t GetServiceRegionOfCommandLine(const char* pcCommandLine)
{
    if (pcCommandLine)
    {
        for (const RegionWord& kWord : s_akRegionWords)
        {
            if (std::strstr(pcCommandLine, kWord.pcWord))
                return kWord.iRegion;
        }
    }
    return DEFAULT_REGION;
}

bool ParseServiceRegion(const char* pcCommandLine)
{
    CAppServiceRegion* pkRegion = CAppServiceRegion::GetInstance();
    if (pkRegion->GetRegion() == CAppServiceRegion::REGION_UNSET)
        pkRegion->SetRegion(GetServiceRegionOfCommandLine(pcCommandLine));
    return true;
}

CAppClientMain* CreateClientApplication()
{
    if (!CAppScreenSettings::GetInstancePointer())
        CAppScreenSettings::GetInstance(); // 1024 x 768, 4:3, windowed, the window settings' background colour
    // The display modes and the saved options decide the screen mode and the texture level before the renderer
    // exists; a missing mode or options file ends the process here.
    CAppDisplayModeList::GetInstance();
    CAppGameOptions* pkOptions = CAppGameOptions::GetInstance();
    CAppClientMain* pkApp = new (std::nothrow) CAppClientMain(CAppClientMain::VERSION_TEXT);
    if (pkApp)
        pkApp->SetTextureQuality(pkOptions->GetStartupTextureDetail());
    return pkApp;
}

int WinMain(HINSTANCE hInstance, HINSTANCE, char* pcCommandLine, int iShowCommand)
{
    if (!CAppSingleInstance::Create(CLIENT_INSTANCE_NAME, true))
    {
        MessageBoxA(nullptr, "Game is already operation.", "Error", MB_OK);
        CAppSingleInstance::Close();
        return 1;
    }

    if (const char* pcTiming = NiRunSwitches::GetText("TALUVESTA_TIMING"); pcTiming && std::strcmp(pcTiming, "1") == 0)
    {
        CAppClientMain::SetStepTrace(&PrintTimedStep);
        PrintTimedStep("WinMain");
    }
    InitCrashReporting();
    ParseServiceRegion(pcCommandLine);
    const int32_t iRegion = CAppServiceRegion::GetInstance()->GetRegion();

    CAppClientMain::Trace("EngineStartup");
    NiMainLibrary::Register();
    NiAnimationLibrary::Register();
    NiParticleLibrary::Register();
    NiCollisionLibrary::Register();
    NiAudioLibrary::Register();
    NiEngineStartup(nullptr);
    CAppDataTableManager::GetInstance()->SetServiceRegion(iRegion);
    CAppClientMain::Trace("PathManager");
    CAppPathManager::Create();
    g_pkAppPathManager->m_iRegion = iRegion;
    g_pkAppPathManager->Build();
    if (const char* pcScript = NiRunSwitches::GetText("TALUVESTA_DEMO_SCRIPT"); pcScript && *pcScript)
        UseDemoSettingFolder();
    CAppDataTableManager::Get()->CheckActorPak();

    CAppClientMain::Trace("CreateClientApplication");
    CAppClientMain* pkApp = CreateClientApplication();
    if (!pkApp)
    {
        NiMessageBox("Unable to create application", "Taluvesta");
        ShutDownEngine();
        CAppSingleInstance::Close();
        return 1;
    }
    NiApplication::SetInstanceHandle(hInstance);

    WNDCLASSA kClass = {};
    kClass.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    kClass.lpfnWndProc = &NiApplication::StaticWndProc;
    kClass.hInstance = hInstance;
    kClass.hIcon = LoadIconA(hInstance, MAKEINTRESOURCEA(104));
    kClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    kClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    kClass.lpszClassName = NiApplication::WINDOW_CLASS_NAME;
    RegisterClassA(&kClass);

    CAppClientMain::Trace("CreateMainWindow");
    const HWND hWnd = pkApp->CreateMainWindow(iShowCommand, nullptr);
    // The shown main window takes the keyboard as an activated window does: the controls that poll keys (the ship
    // control) ask whether the client has the focus.
    SetFocus(hWnd);
    DragAcceptFiles(hWnd, TRUE);
    CoInitialize(nullptr);

    // Portable-build switches: stop after a number of frames, pressing Print Screen first.
    const char* pcShot = NiRunSwitches::GetText("TALUVESTA_SCREENSHOT");
    pkApp->SetFrameLimit(EnvironmentNumber("TALUVESTA_FRAMES"), pcShot && std::strcmp(pcShot, "1") == 0);
    // ... and post commands by name in a given frame, as a layout's command links would ("CID_UISOUND,click.wav";
    // several separated by ';').
    pkApp->SetScriptedCommand(NiRunSwitches::GetText("TALUVESTA_COMMAND"),
                              EnvironmentNumber("TALUVESTA_COMMAND_FRAME"));
    // ... and run a demo script of steps as frames pass.
    if (const char* pcScript = NiRunSwitches::GetText("TALUVESTA_DEMO_SCRIPT"); pcScript && *pcScript)
    {
        std::string kError;
        if (!pkApp->SetDemoScript(pcScript, kError))
            std::fprintf(stderr, "gameclient: demo script refused: %s\n", kError.c_str());
    }
    // ... and, for the loading-screen demo, stay on the loading screen once it is full.
    const char* pcDemo = NiRunSwitches::GetText("TALUVESTA_DEMO");
    CAppLoginLoadingState::SetHoldAtEnd(pcDemo && std::strcmp(pcDemo, "loading") == 0);

    if (pkApp->Initialize(pcCommandLine))
        pkApp->MainLoop();

    ShowWindow(hWnd, SW_HIDE);
    UpdateWindow(GetDesktopWindow());
    if (!pkApp->GetLastScreenshotPath().empty())
    {
        // The file as the shell names it.
        std::string kPath = pkApp->GetLastScreenshotPath();
        for (char& c : kPath)
            c = c == '\\' ? '/' : c;
        std::printf("gameclient: screenshot %s\n", SystemTextToUtf8(kPath.c_str()).c_str());
    }
    for (const auto& kShot : pkApp->GetNamedShots())
    {
        std::string kPath = kShot.second;
        for (char& c : kPath)
            c = c == '\\' ? '/' : c;
        std::printf("gameclient: shot %s %s\n", kShot.first.c_str(), SystemTextToUtf8(kPath.c_str()).c_str());
    }
    // What the newest centre line shows, for the demo run's output. Game text is kept in the code page; the terminal
    // gets UTF-8, as every line the programs print.
    if (const UICenterSysMsgManager* pkLines = UICenterSysMsgManager::GetInstancePointer())
    {
        const UIStaticText* pkText = pkLines->GetLine(0).GetTarget();
        if (pkLines->GetLine(0).IsShown() && pkText && pkText->GetText())
            std::printf("gameclient: centre message %s\n", SystemTextToUtf8(pkText->GetText()).c_str());
    }
    // The texts the run asked the string table for and it lacks, so that a demo run shows what its tables miss.
    for (const std::string& kKey : GetMissingStringKeys())
        std::printf("gameclient: missing text %s\n", kKey.c_str());
    // Where the run ended: the stage, its state and the avatar, when one is registered.
    if (const CAppStageManager* pkStages = CAppStageManager::GetInstancePointer())
        if (const CAppStageBase* pkStage = pkStages->GetCurrentStage())
        {
            const CAppStageStateBase* pkState = pkStage->GetCurrentState();
            std::printf("gameclient: stage %s state %s\n", pkStage->GetTypeRecord()->GetName(),
                        pkState ? pkState->GetTypeRecord()->GetName() : "none");
        }
    if (const CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer())
        if (GetAvatar() && pkRegistry->GetObject(GetAvatarObjectID()) == GetAvatar())
            std::printf("gameclient: avatar %u registered\n", GetAvatarObjectID());
    // The other objects the server announced, where they stand, and the chat lines kept.
    if (const CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer())
        pkRegistry->ForEach(
            [](CAppObjectBase* pkObject)
            {
                if (pkObject != GetAvatar() && pkObject->GetNode())
                    std::printf("gameclient: object %u at %.0f %.0f\n", pkObject->GetObjectID(),
                                pkObject->GetNode()->GetTranslate().x, pkObject->GetNode()->GetTranslate().y);
                // The name its head display drew in the last frame, if it drew one.
                if (const CAppActorHeadInfo* pkHead = pkObject->GetHeadInfo(); pkHead && pkHead->IsNameDrawn())
                    std::printf("gameclient: object %u name %s\n", pkObject->GetObjectID(),
                                SystemTextToUtf8(pkHead->GetName().c_str()).c_str());
                return false;
            });
    if (const CAppChattingSystem* pkChat = CAppChattingSystem::GetInstancePointer())
        for (const auto& kRow : pkChat->GetRows(CAppChattingSystem::LIST_ALL))
            std::printf("gameclient: chat line %s\n", SystemTextToUtf8(kRow.m_kText.c_str()).c_str());
    std::printf("gameclient: %u frames rendered\n", pkApp->GetRenderedFrames());

    pkApp->Terminate();
    delete pkApp;

    CoUninitialize();
    ShutDownEngine();
    CAppSingleInstance::Close();
    return 0;
}
