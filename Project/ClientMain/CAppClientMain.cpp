#include "CAppClientMain.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <new>
#include <string>
#include <utility>

#include "AppFrameworkSingletons.h"
#include "AppIniUtil.h"
#include "CAppClientNetGameLinks.h"
#include "CAppClientOptionsTarget.h"
#include "CAppClientShellCommandLinks.h"
#include "CAppDataItem.h"
#include "CAppDataRegistry.h"
#include "CAppDataTableManager.h"
#include "CAppDevDataControlManager.h"
#include "CAppDisplayModeList.h"
#include "CAppEnvironmentSoundManager.h"
#include "CAppGameMessageDispatcher.h"
#include "CAppGameOptions.h"
#include "CAppHighBackgroundProc.h"
#include "CAppHotKeySystem.h"
#include "CAppLandMoveAgent.h"
#include "CAppLoginLoadingState.h"
#include "CAppLoginSystem.h"
#include "CAppLowBackgroundProc.h"
#include "CAppNetGameServices.h"
#include "CAppNetworkManager.h"
#include "CAppPathEngine.h"
#include "CAppPathManager.h"
#include "CAppSceneBase.h"
#include "CAppSceneHooks.h"
#include "CAppSceneManager.h"
#include "CAppScreenModeObserver.h"
#include "CAppScreenSettings.h"
#include "CAppScriptBinding.h"
#include "CAppShaderSetup.h"
#include "CAppSoundManager.h"
#include "CAppStageManager.h"
#include "CAppClientScheduledNoticeLinks.h"
#include "CAppScheduledNoticeSystem.h"
#include "CAppStringTable.h"
#include "CAppTableFile.h"
#include "CAppUnansweredServices.h"
#include "CAppWordFilter.h"
#include "NiCloningProcess.h"
#include "NiDX9Renderer.h"
#include "NiEngineFile.h"
#include "NiRefString.h"
#include "NiThread.h"
#include "RegisterAllCommands.h"
#include "windows.h"

namespace
{
void (*s_pfnStepTrace)(const char*) = nullptr;

// The loading screen's steps by name: each runs through a runner of its own index, so that the step trace names
// it when it runs.
struct LoadingStep
{
    const char* pcName = nullptr;
    void (*pfnWork)() = nullptr;
};
LoadingStep s_akLoadingSteps[CAppLoginLoadingState::STEP_COUNT];

template <std::size_t N> void RunLoadingStep()
{
    CAppClientMain::Trace(s_akLoadingSteps[N].pcName);
    if (s_akLoadingSteps[N].pfnWork)
        s_akLoadingSteps[N].pfnWork();
}

template <std::size_t... I> constexpr std::array<void (*)(), sizeof...(I)> MakeLoadingRunners(std::index_sequence<I...>)
{
    return {&RunLoadingStep<I>...};
}

constexpr auto s_apfnLoadingRunners =
    MakeLoadingRunners(std::make_index_sequence<static_cast<std::size_t>(CAppLoginLoadingState::STEP_COUNT)>{});

// The steps of the start-up and shut-down whose systems this build does not have yet, with what fills them.
const CAppPendingStep s_akPendingSteps[] = {
    {"ApplyPackMode", "the pack-archive flag of the XML file loader and of the effect manager's reader"},
    {"FrameworkSingletons", "the memory text reader"},
    {"OnDisplayResized", "the cameras and the world stages' displays (radar, world map, chat...) on a resize"},
};

// A start-up failure the client cannot run without: the box, then the process ends. The loader threads are
// stopped first so that none is left inside a turn; nothing else is torn down.
[[noreturn]] void FatalStartupExit(CAppClientMain* pkApp, const char* pcText)
{
    MessageBoxA(nullptr, pcText, "ERROR", MB_OK);
    pkApp->StopLoaderThreads();
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(1);
}

void LoadDataTables()
{
    CAppDataTableManager::LoadDataTable();
}

// The land movement agents' ground: the current scene's highest height-node surface below the point, none (so
// the agent keeps its mesh height) without a scene.
float SceneGroundHeight(float fX, float fY, float fZ)
{
    const CAppSceneManager* pkScenes = CAppSceneManager::GetInstancePointer();
    return pkScenes ? pkScenes->GetGroundHeight(fX, fY, fZ) : CAppSceneBase::NO_GROUND_HEIGHT;
}
} // namespace

void CAppClientMain::SetStepTrace(void (*pfnTrace)(const char*))
{
    s_pfnStepTrace = pfnTrace;
}

void CAppClientMain::Trace(const char* pcStep)
{
    if (s_pfnStepTrace)
        s_pfnStepTrace(pcStep);
}

bool CAppClientMain::IsTracing()
{
    return s_pfnStepTrace != nullptr;
}

void CAppClientMain::SetLoadingStep(int32_t iStep, const char* pcName, void (*pfnWork)())
{
    if (iStep < 0 || iStep >= CAppLoginLoadingState::STEP_COUNT)
        return;
    s_akLoadingSteps[iStep] = {pcName, pfnWork};
    CAppLoginLoadingState::SetStepWork(iStep,
                                       pfnWork ? s_apfnLoadingRunners[static_cast<std::size_t>(iStep)] : nullptr);
}

const CAppPendingStep* CAppClientMain::GetPendingSteps(uint32_t& uiCount)
{
    uiCount = static_cast<uint32_t>(std::size(s_akPendingSteps));
    return s_akPendingSteps;
}

CAppClientMain::CAppClientMain(const char* pcTitle) : NiApplication(pcTitle)
{
    m_kCommandLine.Reserve(256);
    // Clones keep the names of their originals.
    NiCloningProcess::SetDefaultCopyType(NiCloningProcess::eCopySameName);
}

CAppClientMain::~CAppClientMain()
{
    StopLoaderThreads();
    delete m_pkScreenModeObserver;
    m_pkScreenModeObserver = nullptr;
    if (CAppGameOptions::GetTarget() == m_pkOptionsTarget)
        CAppGameOptions::SetTarget(nullptr);
    delete m_pkOptionsTarget;
    ShellCommandTarget::Set(nullptr);
    if (CAppNetGameServices::Get() == m_pkNetGameLinks)
        CAppNetGameServices::Set(nullptr);
    delete m_pkNetGameLinks;
    delete m_pkShaderSetup;
    m_pkShaderSetup = nullptr;
}

bool CAppClientMain::Initialize(const char* pcCommandLine)
{
    Trace("CommandLine");
    // The scene hooks' count of early calls starts with this run (CheckClientServices).
    CAppSceneHooks::ResetUnhookedCalls();
    m_kCommandLine = pcCommandLine ? pcCommandLine : "";

    Trace("LoaderThreads");
    StartLoaderThreads();

    Trace("CreateRenderer");
    if (!CreateRenderer())
        FatalStartupExit(this, "Setting Fail : DirectX device\n");

    Trace("DeviceNotifications");
    if (NiDX9Renderer* pkRenderer = NiCastTo<NiDX9Renderer>(GetRenderer()))
    {
        pkRenderer->RegisterResetCallback(&CAppClientMain::OnResetDevice, this);
        pkRenderer->RegisterLostDeviceCallback(&CAppClientMain::OnLostDevice, this);
    }

    Trace("SetUpShaderLibraries");
    SetUpShaderLibraries();

    Trace("ApplyPackMode");
    ApplyPackMode();

    Trace("LoadLanguageData");
    if (!LoadLanguageData())
        FatalStartupExit(this, "Setting Fail : Keywoard data \n");

    Trace("DataRegistries");
    CAppDataIDRegistry::GetInstance();
    CAppDataNameMap::GetInstance();
    CAppDataRegistry::GetInstance();

    Trace("CreateScriptBinding");
    CreateScriptBinding();

    Trace("CommandSingletons");
    CreateCommandSingletons();

    Trace("RegisterAllCommands");
    RegisterAllCommands();

    Trace("FrameworkSingletons");
    CreateFrameworkSingletons();

    // The pathfinding wrapper, reached through its global instance; the land map entry loads its mesh.
    (new CAppPathEngine)->SetPackMode(GetDataTablePakMode());

    Trace("NetworkManager");
    // No connection is opened here: the login command connects.
    CAppNetworkManager::Create();
    // The login request hands the account's name to the options.
    if (!m_pkNetGameLinks)
        m_pkNetGameLinks = new CAppClientNetGameLinks;
    CAppNetGameServices::Set(m_pkNetGameLinks);
    // What this build leaves unanswered, once, at the top of the run's log.
    LogUnansweredServices();
    Trace("LoginSystem");
    CAppLoginSystem::GetInstance();

    Trace("BindScreenMode");
    BindScreenMode();

    Trace("StageManager");
    CAppStageManager::GetInstance()->SetOverlayStep(&CAppClientMain::RenderOverlay);
    // Land actors stand on the current scene's ground (its height nodes picked from above).
    CAppLandMoveAgent::SetGroundHeightFunction(&SceneGroundHeight);

    // The game's messages go to the centre lines and the message boxes from now on.
    CAppGameMessageDispatcher::GetInstance()->SetOutput(&m_kMessageOutput);

    // The login stage's loading state finishes the start-up behind the loading screen.
    SetLoadingStep(1, "LoadDataTables", &LoadDataTables);
    SetLoadingStep(2, "CreateUIManagers", &CAppClientMain::CreateUIManagers);
    SetLoadingStep(3, "CreateGameSingletons", &CAppClientMain::CreateGameSingletons);
    SetLoadingStep(4, "CreateSoundManagers", &CAppClientMain::CreateSoundManagers);
    RegisterMapSteps();

    Trace("EnterLoginStage");
    return EnterLoginStage();
}

void CAppClientMain::CreateSoundManagers()
{
    Trace("CAppEnvironmentSoundManager");
    CAppEnvironmentSoundManager::GetInstance();
    // The output starts once; a sound manager made earlier keeps the output it has.
    if (CAppSoundManager::GetInstancePointer())
        return;
    Trace("CAppSoundManager");
    CAppSoundManager* pkSound = CAppSoundManager::GetInstance();
    Trace("InitAudio");
    pkSound->InitAudio(ms_pkCurrentApp ? ms_pkCurrentApp->GetWindowHandle() : nullptr);
}

void CAppClientMain::Terminate()
{
    Trace("StopLoaderThreads");
    StopLoaderThreads();

    Trace("StageManager");
    CAppStageManager::DestroyInstance();
    CAppLandMoveAgent::SetGroundHeightFunction(nullptr);
    // Nothing shows a message once the UI goes.
    if (CAppGameMessageDispatcher::GetInstance()->GetOutput() == &m_kMessageOutput)
        CAppGameMessageDispatcher::GetInstance()->SetOutput(nullptr);

    Trace("SoundManagers");
    CAppEnvironmentSoundManager::DestroyInstance();
    CAppSoundManager::DestroyInstance();

    Trace("DestroyGameSingletons");
    DestroyGameSingletons();

    Trace("LoginSystem");
    CAppLoginSystem::DestroyInstance();
    Trace("NetworkManager");
    CAppNetworkManager::Destroy();
    delete CAppPathEngine::GetInstance();

    Trace("DestroyUIManagers");
    DestroyUIManagers();

    Trace("FrameworkSingletons");
    DestroyFrameworkSingletons();

    Trace("DataTables");
    DestroyDataTableSingletons();

    Trace("CommandSingletons");
    DestroyCommandSingletons();

    Trace("BaseSingletons");
    // The scheduled notices outlive the game's other managers and go with the base singletons.
    CAppClientScheduledNoticeLinks::Uninstall();
    CAppScheduledNoticeSystem::DestroyInstance();
    // The options and the hot keys remove their data items before the registries go.
    CAppHotKeySystem::DestroyInstance();
    CAppGameOptions::SetTarget(nullptr);
    CAppGameOptions::DestroyInstance();
    CAppDisplayModeList::DestroyInstance();
    if (CAppNetGameServices::Get() == m_pkNetGameLinks)
        CAppNetGameServices::Set(nullptr);
    CAppDataNameMap::DestroyInstance();
    CAppDataIDRegistry::DestroyInstance();
    CAppDataRegistry::DestroyInstance();
    CAppScriptBinding::DestroyInstance();
    CAppStringTable::DestroyInstance();
    CAppWordFilter::DestroyWordFilters();
    CAppScreenSettings::DestroyInstance();
    CAppPathManager::Destroy();

    for (int32_t iStep = 0; iStep < CAppLoginLoadingState::STEP_COUNT; ++iStep)
        SetLoadingStep(iStep, nullptr, nullptr);
    UnregisterMapSteps();
}

bool CAppClientMain::StartLoaderThreads()
{
    struct Start
    {
        NiThread** ppkThread;
        CAppBackgroundProc* pkProc;
        const char* pcName;
    };
    if (!m_pkLowProc)
        m_pkLowProc = new CAppLowBackgroundProc;
    if (!m_pkHighProc)
        m_pkHighProc = new CAppHighBackgroundProc;
    const Start akStarts[] = {{&m_pkLowThread, m_pkLowProc, "LowBackground"},
                              {&m_pkHighThread, m_pkHighProc, "HighBackground"}};
    bool bStarted = true;
    for (const Start& kStart : akStarts)
    {
        if (*kStart.ppkThread)
            continue;
        NiThread* pkThread = NiThread::Create(kStart.pkProc);
        if (!pkThread)
        {
            bStarted = false;
            continue;
        }
        pkThread->SetName(kStart.pcName);
        pkThread->SetPriority(NiThread::BELOW_NORMAL);
        pkThread->SetPriority(NiThread::NORMAL);
        pkThread->Resume();
        *kStart.ppkThread = pkThread;
        Sleep(100);
    }
    return bStarted;
}

void CAppClientMain::StopLoaderThreads()
{
    // Each thread ends between two turns, never while it holds the global lock: stop flag, wake-up, join.
    struct Stop
    {
        NiThread** ppkThread;
        CAppBackgroundProc* pkProc;
    };
    const Stop akStops[] = {{&m_pkLowThread, m_pkLowProc}, {&m_pkHighThread, m_pkHighProc}};
    for (const Stop& kStop : akStops)
    {
        if (kStop.pkProc)
            kStop.pkProc->Stop();
        if (*kStop.ppkThread)
        {
            (*kStop.ppkThread)->WaitForCompletion();
            delete *kStop.ppkThread;
            *kStop.ppkThread = nullptr;
        }
    }
    delete m_pkLowProc;
    m_pkLowProc = nullptr;
    delete m_pkHighProc;
    m_pkHighProc = nullptr;
}

bool CAppClientMain::SetUpShaderLibraries()
{
    // Programs are looked up in "Shader\DX9\"; the text shaders of "Shader\" are parsed into binary copies and
    // the libraries load over that folder. Start-up goes on whatever the set-up found.
    if (!g_pkAppPathManager)
        return true;
    if (!m_pkShaderSetup)
        m_pkShaderSetup = new CAppShaderSetup;
    const char* apcProgramFolders[] = {g_pkAppPathManager->m_szShaderDX9Path};
    const char* apcLibraryFolders[] = {g_pkAppPathManager->m_szShaderPath};
    m_pkShaderSetup->Initialize(apcProgramFolders, 1, apcLibraryFolders, 1);
    return true;
}

void CAppClientMain::ApplyPackMode()
{
    const bool bPak = CAppDataTableManager::Get()->IsActorPakPresent();
    // The XML loader and the effect manager's reader take the flag here once they exist.
    NiEngineFile::SetPakMode(bPak);
    SetDataTablePakMode(bPak);
    if (CAppPathEngine* pkPathEngine = CAppPathEngine::GetInstance())
        pkPathEngine->SetPackMode(bPak);
}

bool CAppClientMain::LoadLanguageData()
{
    if (!g_pkAppPathManager)
        return false;
    std::string kPath = g_pkAppPathManager->GetStringTablePath();
    kPath += g_pkAppPathManager->GetLocalizedFileName("Keyword.dat").GetText();
    if (!CAppStringTable::GetInstance()->Load(kPath.c_str()))
        return false;
    // The keyword and name filters from the region's word lists; the client does not run without them.
    return CAppWordFilter::CreateWordFilters();
}

void CAppClientMain::CreateScriptBinding()
{
    if (!CAppScriptBinding::GetInstancePointer())
        CAppScriptBinding::GetInstance();
}

void CAppClientMain::BindScreenMode()
{
    // The options reach the client's systems from now on; their data items, observers and developer group are
    // made here (the options themselves were made before the renderer).
    if (!m_pkOptionsTarget)
        m_pkOptionsTarget = new CAppClientOptionsTarget(this);
    CAppGameOptions::SetTarget(m_pkOptionsTarget);
    // The system commands' sounds and texture switches reach this application from now on.
    static CAppClientShellCommandLinks s_kShellCommands;
    s_kShellCommands.SetApp(this);
    ShellCommandTarget::Set(&s_kShellCommands);
    CAppGameOptions::GetInstance()->InitDataItems();

    CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstance();
    m_pkScreenModeItem = pkRegistry->GetOrCreate("DID_SCREEN_MDOE", eBOOL);
    if (m_pkScreenModeItem)
        m_pkScreenModeItem->SetBoolValue(false);
    m_pkResolutionItem = pkRegistry->GetOrCreate("DID_SCREEN_RESOLUTION", eINT);
    // One entry until the display-mode list exists: the current resolution.
    if (m_pkResolutionItem)
        m_pkResolutionItem->SetRange(1, 1, 1);

    if (!m_pkScreenModeObserver)
    {
        m_pkScreenModeObserver = new CAppScreenModeObserver(this);
        if (m_pkScreenModeItem)
            m_pkScreenModeItem->AddObserver(m_pkScreenModeObserver);
        if (m_pkResolutionItem)
            m_pkResolutionItem->AddObserver(m_pkScreenModeObserver);
    }

    if (g_pkAppPathManager && GetINI_Bool(g_pkAppPathManager->m_szDevDataSettingFile, "DevData", "SCREEN_INFO", false))
    {
        CAppDevDataControlManager* pkPanel = CAppDevDataControlManager::GetInstance();
        if (!pkPanel->FindGroup("Display") && pkPanel->AddGroup("Display"))
        {
            CAppDevDataGroup* pkGroup = pkPanel->FindGroup("Display");
            pkGroup->AddItem(m_pkScreenModeItem, "FullScreen");
            pkGroup->AddItem(m_pkResolutionItem, "Display Resolution");
        }
    }
}

bool CAppClientMain::EnterLoginStage()
{
    CAppStageManager* pkManager = CAppStageManager::GetInstance();
    CAppStageBase* pkStage = pkManager->CreateStage(eStageLogin, 0, "");
    if (!pkStage)
        return false;
    pkManager->SetStage(pkStage);
    pkManager->ChangeState(0);
    return true;
}

bool CAppClientMain::OnResetDevice(bool, void* pvData)
{
    CAppClientMain* pkApp = static_cast<CAppClientMain*>(pvData);
    if (pkApp && pkApp->GetMainWindow() && !pkApp->GetWindowHandle())
        OutputDebugStringA("void OnResetDevice() : if(!hWnd)\n");
    return true;
}

bool CAppClientMain::OnLostDevice(void* pvData)
{
    CAppClientMain* pkApp = static_cast<CAppClientMain*>(pvData);
    if (pkApp && pkApp->GetMainWindow() && !pkApp->GetWindowHandle())
        OutputDebugStringA("void OnResetDevice() : if(!hWnd)\n");
    return true;
}
