// The main loop, the per-frame update, the render pass, the window procedure and the screenshot.
#include "CAppClientMain.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>

#include "AppChildMouse.h"
#include "AppGameAccessors.h"
#include "AppLog.h"
#include "AppTextUtil.h"
#include "CAppActorPool.h"
#include "CAppCameraBase.h"
#include "CAppCameraManager.h"
#include "CAppCashListSystem.h"
#include "CAppCashMallSystem.h"
#include "CAppCharacterStatusWindow.h"
#include "CAppChattingSystem.h"
#include "CAppCommandBase.h"
#include "CAppCommandManager.h"
#include "CAppCommandQueue.h"
#include "CAppDelayedActionList.h"
#include "CAppDevConsole.h"
#include "CAppDevDataControlManager.h"
#include "CAppDevEffectTestState.h"
#include "CAppEffectKeyDialog.h"
#include "CAppEffectToolDialog.h"
#include "CAppEffectToolState.h"
#include "CAppFrameTimer.h"
#include "CAppGameMessageDispatcher.h"
#include "CAppGlobalLock.h"
#include "CAppLoginSystem.h"
#include "CAppMouseState.h"
#include "CAppNameColorTable.h"
#include "CAppNetworkManager.h"
#include "CAppObjectBase.h"
#include "CAppObjectRegistry.h"
#include "CAppOceanSkillToolState.h"
#include "CAppPortWarStage.h"
#include "CAppScreenSettings.h"
#include "CAppSkillEffectToolDialog.h"
#include "CAppSkillToolState.h"
#include "CAppSoundManager.h"
#include "CAppStageBase.h"
#include "CAppStageManager.h"
#include "CAppStageStateBase.h"
#include "CAppStringTable.h"
#include "CAppUIManager.h"
#include "CAppWebWindow.h"
#include "CSysCursor.h"
#include "CTimerCommandMgr.h"
#include "CmdChangeStage.h"
#include "NiCamera.h"
#include "NiDX92DBufferData.h"
#include "NiDX9Renderer.h"
#include "NiGlobalConstantEntry.h"
#include "NiInternedString.h"
#include "NiNode.h"
#include "NiRenderTargetGroup.h"
#include "NiRenderer.h"
#include "NiShaderRegistry.h"
#include "UIForm.h"
#include "UIImeManager.h"
#include "d3dx9tex.h"
#include "windows.h"
#include <cstring>

namespace
{
// The screen point of a world point through the current camera, in the screen's pixels; false when it cannot be seen.
bool ProjectToScreen(const NiVector3& kPoint, std::int32_t& iX, std::int32_t& iY)
{
    const CAppCameraManager* pkCameras = CAppCameraManager::GetInstancePointer();
    const CAppCameraBase* pkCamera = pkCameras ? pkCameras->GetCurrentCamera() : nullptr;
    const NiCamera* pkNiCamera = pkCamera ? pkCamera->GetNiCamera() : nullptr;
    const CAppScreenSettings* pkScreen = CAppScreenSettings::GetInstancePointer();
    float fX = 0.0f;
    float fY = 0.0f;
    if (!pkNiCamera || !pkScreen || !pkNiCamera->WorldPointToScreen(kPoint, fX, fY))
        return false;
    iX = static_cast<std::int32_t>(fX * static_cast<float>(pkScreen->m_uiScreenWidth));
    iY = static_cast<std::int32_t>((1.0f - fY) * static_cast<float>(pkScreen->m_uiScreenHeight));
    return true;
}

// A copy of the rendered frame with the embedded web window drawn over it where it sits: the web window is a
// native child window of the main window, outside the frame the renderer draws. Null when no web window shows or
// the copy cannot be made; the caller releases it.
IDirect3DSurface9* FrameWithWebWindow(IDirect3DSurface9* pkFrame)
{
    const CAppWebWindow* pkWeb = CAppWebWindow::GetCurrent();
    const HWND hWeb = pkWeb ? pkWeb->GetWindow() : nullptr;
    const HWND hMain = hWeb ? GetParent(hWeb) : nullptr;
    RECT kPlace = {};
    if (!hMain || !IsWindowVisible(hWeb) || !GetWindowRect(hWeb, &kPlace) || kPlace.right <= kPlace.left ||
        kPlace.bottom <= kPlace.top)
        return nullptr;
    POINT kOrigin = {kPlace.left, kPlace.top};
    ScreenToClient(hMain, &kOrigin);
    const int iWidth = kPlace.right - kPlace.left;
    const int iHeight = kPlace.bottom - kPlace.top;

    D3DSURFACE_DESC kDesc = {};
    if (FAILED(pkFrame->GetDesc(&kDesc)) || (kDesc.Format != D3DFMT_A8R8G8B8 && kDesc.Format != D3DFMT_X8R8G8B8))
        return nullptr;
    IDirect3DDevice9* pkDevice = nullptr;
    if (FAILED(pkFrame->GetDevice(&pkDevice)))
        return nullptr;
    IDirect3DSurface9* pkCopy = nullptr;
    HRESULT hr = pkDevice->CreateOffscreenPlainSurface(kDesc.Width, kDesc.Height, kDesc.Format, D3DPOOL_SYSTEMMEM,
                                                       &pkCopy, nullptr);
    if (SUCCEEDED(hr))
        hr = pkDevice->GetRenderTargetData(pkFrame, pkCopy);
    pkDevice->Release();
    D3DLOCKED_RECT kLocked = {};
    if (SUCCEEDED(hr))
        hr = pkCopy->LockRect(&kLocked, nullptr, 0);
    if (FAILED(hr))
    {
        if (pkCopy)
            pkCopy->Release();
        return nullptr;
    }

    // What the web window and its pane show now, read through the window's own device context.
    RedrawWindow(hWeb, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    BITMAPINFO kInfo = {};
    kInfo.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    kInfo.bmiHeader.biWidth = iWidth;
    kInfo.bmiHeader.biHeight = -iHeight;
    kInfo.bmiHeader.biPlanes = 1;
    kInfo.bmiHeader.biBitCount = 32;
    kInfo.bmiHeader.biCompression = BI_RGB;
    const HDC hWebDc = GetDC(hWeb);
    const HDC hMemory = CreateCompatibleDC(hWebDc);
    void* pvBits = nullptr;
    const HBITMAP hBitmap = CreateDIBSection(hMemory, &kInfo, DIB_RGB_COLORS, &pvBits, nullptr, 0);
    if (hWebDc && hMemory && hBitmap && pvBits)
    {
        const HGDIOBJ hOld = SelectObject(hMemory, hBitmap);
        BitBlt(hMemory, 0, 0, iWidth, iHeight, hWebDc, 0, 0, SRCCOPY);
        SelectObject(hMemory, hOld);
        // Both hold blue, green, red and a fourth byte per pixel; only the part inside the frame is copied.
        const int iX0 = std::max<int>(0, kOrigin.x);
        const int iX1 = std::min<int>(static_cast<int>(kDesc.Width), kOrigin.x + iWidth);
        for (int iY = std::max<int>(0, kOrigin.y);
             iY < std::min<int>(static_cast<int>(kDesc.Height), kOrigin.y + iHeight); ++iY)
            for (int iX = iX0; iX < iX1; ++iX)
            {
                const auto* pucFrom = static_cast<const std::uint8_t*>(pvBits) +
                                      (static_cast<std::size_t>(iY - kOrigin.y) * iWidth + (iX - kOrigin.x)) * 4;
                auto* pucTo = static_cast<std::uint8_t*>(kLocked.pBits) +
                              static_cast<std::ptrdiff_t>(iY) * kLocked.Pitch + static_cast<std::ptrdiff_t>(iX) * 4;
                pucTo[0] = pucFrom[0];
                pucTo[1] = pucFrom[1];
                pucTo[2] = pucFrom[2];
                pucTo[3] = 0xFF;
            }
    }
    if (hBitmap)
        DeleteObject(hBitmap);
    if (hMemory)
        DeleteDC(hMemory);
    if (hWebDc)
        ReleaseDC(hWeb, hWebDc);
    pkCopy->UnlockRect();
    return pkCopy;
}
} // namespace

void CAppClientMain::MainLoop()
{
    const bool bEnded = AppGuardedCall("void CAppClientMain::MainLoop()\n", "ClientMain/CAppClientMain_Loop", __LINE__,
                                       [&]
                                       {
                                           CAppFrameTimer::GetGlobal().Init(60);
                                           while (RunLoopPass())
                                           {
                                           }
                                       });
    if (!bEnded)
    {
        // A fault jumped out of a pass that held the global lock: give it back, or the loader threads could never
        // finish their turns and the shut-down would wait for them forever.
        CAppGlobalLock& kLock = CAppGlobalLock::Get();
        while (kLock.GetOwnerThreadID() == GetCurrentThreadId() && kLock.GetDepth() > 0)
            kLock.Leave();
    }
}

bool CAppClientMain::RunLoopPass()
{
    MSG kMsg;
    if (!PeekMessageA(&kMsg, nullptr, 0, 0, PM_REMOVE))
    {
        CAppGlobalLockGuard kLock;
        IdleFrame(true);
        return true;
    }

    if (kMsg.message == WM_QUIT)
        return false;
    if (kMsg.message == WM_SYSKEYDOWN || kMsg.message == WM_SYSKEYUP)
    {
        // F10 reaches the game as an ordinary key; every other system key (Alt+F4 among them) is dropped, so the
        // keyboard never opens the window's system menu.
        if (kMsg.wParam == VK_F10)
            WndProc(kMsg.hwnd, kMsg.message == WM_SYSKEYDOWN ? WM_KEYDOWN : WM_KEYUP, kMsg.wParam, kMsg.lParam);
    }
    else if (!TranslateAcceleratorA(kMsg.hwnd, nullptr, &kMsg))
    {
        TranslateMessage(&kMsg);
        DispatchMessageA(&kMsg);
    }

    // The port-war stage's loading and exit states keep the guild war's connection move going while messages
    // arrive: one extra network update, idle pass and frame per message.
    if (CAppPortWarStage::NeedsFramePerMessage())
    {
        CAppGlobalLockGuard kLock;
        IdleFrame(false);
    }
    return true;
}

void CAppClientMain::IdleFrame(bool bAskTimer)
{
    CAppFrameTimer& kTimer = CAppFrameTimer::GetGlobal();
    if (!bAskTimer || kTimer.Tick())
    {
        // Server messages reach their handlers before the game's update.
        if (CAppNetworkManager* pkNetwork = CAppNetworkManager::GetInstance())
            pkNetwork->Update(kTimer.GetAccumTime(), kTimer.GetFrameTime());
        OnIdle();
    }
    RenderOneFrame();
}

void CAppClientMain::RenderOneFrame()
{
    const bool bBegun = BeginFrame();
    if (bBegun)
        Render();
    EndFrame();
    if (bBegun && PresentFrame())
        CountFrame();
}

void CAppClientMain::CountFrame()
{
    ++m_uiRenderedFrames;
    // The step trace names the first frame shown in each stage and state (the start-up and loading timings).
    if (IsTracing())
        if (const CAppStageManager* pkStages = CAppStageManager::GetInstancePointer())
            if (const CAppStageBase* pkStage = pkStages->GetCurrentStage())
            {
                const CAppStageStateBase* pkState = pkStage->GetCurrentState();
                std::string kName = std::string("Frame ") + pkStage->GetTypeRecord()->GetName() + "/" +
                                    (pkState ? pkState->GetTypeRecord()->GetName() : "none");
                if (kName != m_kTracedFrameState)
                {
                    m_kTracedFrameState = std::move(kName);
                    Trace(m_kTracedFrameState.c_str());
                }
            }
    if (m_uiRenderedFrames == m_uiScriptedFrame)
        PostScriptedCommand();
    if (m_bDemoScript)
    {
        CAppDemoScript::Host kHost;
        kHost.m_pfnLoginState = []
        {
            CAppLoginSystem* pkLogin = CAppLoginSystem::GetInstancePointer();
            return pkLogin ? pkLogin->GetState() : -1;
        };
        kHost.m_pfnLevel = []
        {
            const CAppCharacterStatusWindow* pkStatus = CAppCharacterStatusWindow::GetInstancePointer();
            return pkStatus ? static_cast<std::uint32_t>(pkStatus->GetLevel(0)) : 0u;
        };
        kHost.m_pfnIsFormShown = [](const char* pcName)
        {
            CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
            const UIForm* pkForm = pkUI ? pkUI->FindForm(pcName) : nullptr;
            return pkForm && pkForm->IsShow();
        };
        kHost.m_pfnStage = []
        {
            const CAppStageManager* pkStages = CAppStageManager::GetInstancePointer();
            const CAppStageBase* pkStage = pkStages ? pkStages->GetCurrentStage() : nullptr;
            if (!pkStage)
                return std::string();
            const CAppStageStateBase* pkState = pkStage->GetCurrentState();
            return std::string(pkStage->GetTypeRecord()->GetName()) + " " +
                   (pkState ? pkState->GetTypeRecord()->GetName() : "");
        };
        kHost.m_pfnPost = &CAppClientMain::PostCommandText;
        kHost.m_pfnShot = [this](const std::string& kName) { TakeScreenshot(kName); };
        kHost.m_pfnInput = [this](std::uint32_t uiMessage, std::uintptr_t wParam, std::intptr_t lParam)
        {
            // A scripted key changes the key state as a keyboard would, so modifier checks (Ctrl+F5) see it.
            BYTE aucKeys[256];
            if ((uiMessage == WM_KEYDOWN || uiMessage == WM_KEYUP) && wParam < 256 && GetKeyboardState(aucKeys))
            {
                aucKeys[wParam] = BYTE((aucKeys[wParam] & 0x01u) | (uiMessage == WM_KEYDOWN ? 0x80u : 0x00u));
                SetKeyboardState(aucKeys);
            }
            // A scripted mouse message goes where the window system would send it: to the visible child window
            // under the point (the web window's page), in that child's coordinates, else to the game.
            if (uiMessage >= WM_MOUSEMOVE && uiMessage <= WM_MBUTTONDBLCLK &&
                SendMouseToChildUnder(GetWindowHandle(), uiMessage, static_cast<WPARAM>(wParam),
                                      static_cast<LPARAM>(lParam)))
                return;
            WndProc(GetWindowHandle(), uiMessage, static_cast<WPARAM>(wParam), static_cast<LPARAM>(lParam));
        };
        kHost.m_pfnMoveWindow = [this](std::int32_t iX, std::int32_t iY)
        { SetWindowPos(GetWindowHandle(), nullptr, iX, iY, 0, 0, SWP_NOSIZE | SWP_NOZORDER); };
        kHost.m_pfnTime = [] { return CAppFrameTimer::GetGlobal().GetAccumTime(); };
        kHost.m_pfnAvatar = []
        {
            if (const CAppObjectBase* pkAvatar = GetAvatar(); pkAvatar && pkAvatar->GetNode())
            {
                const NiVector3& kAt = pkAvatar->GetNode()->GetTranslate();
                std::printf("gameclient: avatar at %.0f %.0f %.0f\n", kAt.x, kAt.y, kAt.z);
                // Where its node faces: the second column of its rotation, on the ground plane.
                const NiVector3 kFacing = pkAvatar->GetNode()->GetRotate().GetColumn(1);
                std::printf("gameclient: avatar facing %.2f %.2f\n", kFacing.x, kFacing.y);
                std::fflush(stdout);
            }
        };
        kHost.m_pfnObjectPoint = [](std::uint32_t uiObjectID, std::int32_t& iX, std::int32_t& iY)
        {
            const CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
            const CAppObjectBase* pkObject = pkRegistry ? pkRegistry->GetObject(uiObjectID) : nullptr;
            return pkObject && pkObject->GetNode() &&
                   ProjectToScreen(pkObject->GetNode()->GetWorldBound().m_kCenter, iX, iY);
        };
        // The script's lines carry game text (a data item's value) in the code page: the terminal gets UTF-8. Each
        // line goes out at once, so that whoever watches a run (a file, a pipe) sees where the script has got to.
        kHost.m_pfnPrint = [](const std::string& kLine)
        {
            std::printf("gameclient: %s\n", SystemTextToUtf8(kLine.c_str()).c_str());
            std::fflush(stdout);
        };
        kHost.m_pfnObject = [](std::uint32_t uiObjectID)
        {
            const CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
            if (const CAppObjectBase* pkObject = pkRegistry ? pkRegistry->GetObject(uiObjectID) : nullptr)
            {
                std::printf("gameclient: object %u hp %d of %d dead %d\n", uiObjectID, pkObject->GetHP(),
                            pkObject->GetMaxHP(), pkObject->TestFlags(OBJ_STATE_DEAD) ? 1 : 0);
                // Where its head display stands: its head point seen through the current camera.
                std::int32_t iX = 0;
                std::int32_t iY = 0;
                if (ProjectToScreen(pkObject->GetHeadPosition(), iX, iY))
                    std::printf("gameclient: object %u head at %d %d\n", uiObjectID, iX, iY);
                // Where it stands: its node's place (the feet) through the same camera.
                if (pkObject->GetNode() && ProjectToScreen(pkObject->GetNode()->GetWorldTranslate(), iX, iY))
                    std::printf("gameclient: object %u feet at %d %d\n", uiObjectID, iX, iY);
            }
            else
                std::printf("gameclient: object %u gone\n", uiObjectID);
        };
        kHost.m_pfnIsObjectDead = [](std::uint32_t uiObjectID)
        {
            const CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
            const CAppObjectBase* pkObject = pkRegistry ? pkRegistry->GetObject(uiObjectID) : nullptr;
            return !pkObject || pkObject->TestFlags(OBJ_STATE_DEAD);
        };
        kHost.m_pfnObjectPlace = [](std::uint32_t uiObjectID, float& fX, float& fY)
        {
            const CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
            const CAppObjectBase* pkObject = pkRegistry ? pkRegistry->GetObject(uiObjectID) : nullptr;
            if (!pkObject || !pkObject->GetNode())
                return false;
            fX = pkObject->GetNode()->GetTranslate().x;
            fY = pkObject->GetNode()->GetTranslate().y;
            return true;
        };
        kHost.m_pfnChangeStage = [](const CAppDemoScript::Step& kStep)
        {
            CmdChangeStage* pkCommand = new CmdChangeStage;
            pkCommand->SetTarget(static_cast<std::int32_t>(kStep.m_uiNumber), kStep.m_iX,
                                 NiRefString(kStep.m_kName.c_str()));
            CAppCommandQueue::GetInstance()->Post(0, pkCommand);
        };
        // The developer effect test's tool dialog, the tool stage effect tool's key dialog or the skill tools'
        // "Skill Effect Tool", as the developer would
        // use it beside the window.
        const auto fnToolDialog = []() -> HWND
        {
            const CAppStageManager* pkStages = CAppStageManager::GetInstancePointer();
            const CAppStageBase* pkStage = pkStages ? pkStages->GetCurrentStage() : nullptr;
            CAppStageStateBase* pkState = pkStage ? pkStage->GetCurrentState() : nullptr;
            if (pkState && NiIsKindOf(CAppEffectToolState::ms_kTypeRecord, pkState))
                return static_cast<CAppEffectToolState*>(pkState)->GetDialog()->GetHandle();
            const CAppSkillEffectToolDialog* pkSkillDialog = nullptr;
            if (pkState && NiIsKindOf(CAppSkillToolState::ms_kTypeRecord, pkState))
                pkSkillDialog = static_cast<CAppSkillToolState*>(pkState)->GetSkillEffectDialog();
            else if (pkState && NiIsKindOf(CAppOceanSkillToolState::ms_kTypeRecord, pkState))
                pkSkillDialog = static_cast<CAppOceanSkillToolState*>(pkState)->GetSkillEffectDialog();
            if (pkSkillDialog)
                return pkSkillDialog->GetHandle();
            if (!pkState || !NiIsKindOf(CAppDevEffectTestState::ms_kTypeRecord, pkState))
                return nullptr;
            const CAppEffectToolDialog* pkDialog = static_cast<CAppDevEffectTestState*>(pkState)->GetDialog();
            return pkDialog ? pkDialog->GetHandle() : nullptr;
        };
        kHost.m_pfnToolText = [fnToolDialog](std::uint32_t uiControl, const std::string& kText)
        {
            if (HWND hDialog = fnToolDialog())
                SetDlgItemTextA(hDialog, static_cast<int>(uiControl), kText.c_str());
        };
        kHost.m_pfnToolClick = [fnToolDialog](std::uint32_t uiControl)
        {
            if (HWND hDialog = fnToolDialog())
                SendMessageA(hDialog, WM_COMMAND, MAKEWPARAM(uiControl, BN_CLICKED),
                             reinterpret_cast<LPARAM>(GetDlgItem(hDialog, static_cast<int>(uiControl))));
        };
        kHost.m_pfnMeasure = [this](const CAppDemoScript::Step& kStep) { Measure(kStep.m_kName, kStep.m_uiNumber); };
        kHost.m_pfnToolRows = [fnToolDialog](std::uint32_t uiControl)
        {
            std::vector<std::string> kRows;
            HWND hBox = fnToolDialog() ? GetDlgItem(fnToolDialog(), static_cast<int>(uiControl)) : nullptr;
            char acClass[16] = {};
            if (!hBox || !GetClassNameA(hBox, acClass, sizeof(acClass)))
                return kRows;
            // An edit field or a label is one row: its text.
            if (std::strcmp(acClass, "Edit") == 0 || std::strcmp(acClass, "Static") == 0)
            {
                char acText[512] = {};
                GetWindowTextA(hBox, acText, sizeof(acText));
                kRows.emplace_back(acText);
                return kRows;
            }
            const bool bList = acClass[0] == 'L';
            const LRESULT lCount = SendMessageA(hBox, bList ? LB_GETCOUNT : CB_GETCOUNT, 0, 0);
            for (LRESULT i = 0; i < lCount; ++i)
            {
                const LRESULT lLength = SendMessageA(hBox, bList ? LB_GETTEXTLEN : CB_GETLBTEXTLEN, WPARAM(i), 0);
                std::string kRow(size_t(lLength < 0 ? 0 : lLength) + 1, '\0');
                SendMessageA(hBox, bList ? LB_GETTEXT : CB_GETLBTEXT, WPARAM(i), reinterpret_cast<LPARAM>(kRow.data()));
                kRow.resize(std::strlen(kRow.c_str()));
                kRows.push_back(kRow);
            }
            return kRows;
        };
        kHost.m_pfnQuit = [this]
        {
            if (m_bQuitRequested)
                return;
            m_bQuitRequested = true;
            RequestQuit();
        };
        m_kDemoScript.OnFrame(kHost);
    }
    if (m_uiFrameLimit == 0 || m_uiRenderedFrames < m_uiFrameLimit || m_bQuitRequested)
        return;
    m_bQuitRequested = true;
    const HWND hWnd = GetWindowHandle();
    if (m_bScreenshotAtLimit)
        PostMessageA(hWnd, WM_KEYUP, VK_SNAPSHOT, 0);
    RequestQuit();
}

bool CAppClientMain::SetDemoScript(const char* pcPath, std::string& kError)
{
    m_bDemoScript = m_kDemoScript.Load(pcPath, kError);
    return m_bDemoScript;
}

void CAppClientMain::PostScriptedCommand()
{
    // Commands separated by ';', each a name and, after the first comma, its argument; posted in their order.
    size_t stStart = 0;
    while (stStart <= m_kScriptedCommand.size())
    {
        size_t stEnd = m_kScriptedCommand.find(';', stStart);
        if (stEnd == std::string::npos)
            stEnd = m_kScriptedCommand.size();
        PostCommandText(m_kScriptedCommand.substr(stStart, stEnd - stStart));
        stStart = stEnd + 1;
    }
}

void CAppClientMain::PostCommandText(const std::string& kText)
{
    CAppCommandManager* pkCommands = CAppCommandManager::GetInstance();
    CAppCommandQueue* pkQueue = CAppCommandQueue::GetInstancePointer();
    if (!pkCommands || !pkQueue)
        return;
    const size_t stComma = kText.find(',');
    const std::string kName = kText.substr(0, stComma);
    CAppCommandBase* pkCommand = kName.empty() ? nullptr : pkCommands->CreateCommand(kName.c_str());
    if (!pkCommand)
        return;
    if (stComma != std::string::npos && !pkCommand->SetArgument(kText.c_str() + stComma + 1))
    {
        delete pkCommand;
        return;
    }
    pkQueue->Post(0, pkCommand);
}

void CAppClientMain::OnIdle()
{
    CAppFrameTimer& kTimer = CAppFrameTimer::GetGlobal();
    const float fAccumulateTime = kTimer.GetAccumTime();
    const float fDeltaTime = kTimer.GetFrameTime();

    // The time constant's entry is looked up again only when the registry's set of constants changed.
    const uint32_t uiConstantsVersion = NiShaderRegistry::GetGlobalConstantsVersion();
    if (uiConstantsVersion != m_uiTimeConstantVersion)
    {
        m_pkTimeConstant = NiShaderRegistry::GetGlobalShaderConstantEntry(m_kTimeConstantName);
        m_uiTimeConstantVersion = uiConstantsVersion;
    }
    if (m_pkTimeConstant)
        m_pkTimeConstant->SetData(sizeof(float), &fAccumulateTime);

    if (CAppCommandQueue* pkQueue = CAppCommandQueue::GetInstancePointer())
    {
        pkQueue->Swap();
        pkQueue->ExecuteLane0();
        pkQueue->ExecuteLane1();
    }
    if (CAppDelayedActionList* pkDelayed = CAppDelayedActionList::GetInstancePointer())
        pkDelayed->Tick(fDeltaTime);
    if (CAppStageManager* pkStages = CAppStageManager::GetInstancePointer())
        pkStages->Update(fAccumulateTime, fDeltaTime);
    UpdateWorldObjects(fAccumulateTime, fDeltaTime);
    if (CAppSoundManager* pkSound = CAppSoundManager::GetInstancePointer())
        pkSound->Update(fAccumulateTime, fDeltaTime);
    if (CTimerCommandMgr* pkTimers = CTimerCommandMgr::GetInstancePointer())
        pkTimers->Update(fAccumulateTime);
    // The cash windows' waits before the list shows and the mall opens or goes.
    if (CAppCashListSystem* pkCashList = CAppCashListSystem::GetInstancePointer())
        pkCashList->Update(fDeltaTime);
    if (CAppCashMallSystem* pkCashMall = CAppCashMallSystem::GetInstancePointer())
        pkCashMall->Update(fDeltaTime);
}

// The world objects' frame: the frame set emptied, then the actor groups updated through the actor pool (pet,
// monster, NPC, user), which refill it. The effects, the local player's reservation and the action request gate
// are steps of the states that have them (the world idle states, the port, the dock, the barracks' screens).
void CAppClientMain::UpdateWorldObjects(float fTime, float fDeltaTime)
{
    if (CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer())
        pkRegistry->ClearFrameSet();
    if (CAppActorPool* pkPool = CAppActorPool::GetInstancePointer())
        pkPool->Update(fTime, fDeltaTime);
}

void CAppClientMain::Render()
{
    // The stage manager's frame scope holds every draw of the frame, the head displays among them.
    if (CAppStageManager* pkStages = CAppStageManager::GetInstancePointer())
        pkStages->Render();
}

void CAppClientMain::RenderOverlay(NiRenderer* pkRenderer)
{
    // The head displays over the world and under the windows, farthest first, in screen space.
    if (!CAppObjectRegistry::GetInstancePointer() || !pkRenderer)
        return;
    pkRenderer->SetScreenSpaceCameraData();
    CAppNameColorTable::GetInstance().UpdateAllHeads(pkRenderer);
}

bool CAppClientMain::WndProc(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    CAppGlobalLockGuard kLock;
    switch (uiMsg)
    {
    case WM_SETCURSOR:
        if (CSysCursor* pkCursor = CSysCursor::GetInstancePointer())
        {
            pkCursor->HandleSetCursor();
            return true;
        }
        break;
    case WM_WINDOWPOSCHANGED:
        // The main window's new place reaches the cash mall, whose web window is placed again over it.
        if (CAppCashMallSystem* pkMall = CAppCashMallSystem::GetInstancePointer(); pkMall && lParam != 0)
        {
            const auto* pkPos = reinterpret_cast<const WINDOWPOS*>(lParam);
            if (pkPos->hwnd == hWnd)
                pkMall->SetWindowOffset(pkPos->x, pkPos->y);
        }
        break;
    case WM_KEYUP:
        if (wParam == VK_SNAPSHOT)
            TakeScreenshot();
        break;
    case WM_SYSKEYUP:
        if (wParam == VK_MENU)
            return true;
        break;
    case WM_MOUSEMOVE:
        CAppMouseState::GetInstance()->OnMouseMove(lParam);
        break;
    default:
        break;
    }

    // While the developer state's console is enabled, the developer value panel sees every message first.
    if (const CAppDevConsole* pkConsole = CAppDevConsole::GetInstancePointer();
        pkConsole && pkConsole->IsEnabled() && CSysCursor::GetInstancePointer() && CAppUIManager::GetInstancePointer())
        if (CAppDevDataControlManager* pkPanel = CAppDevDataControlManager::GetInstancePointer();
            pkPanel && pkPanel->HandleKey(hWnd, uiMsg, wParam, lParam))
            return true;
    // The text-input manager sees every message before the stages; what it takes goes no further.
    if (UIImeManager* pkIme = UIImeManager::GetInstancePointer())
    {
        const bool bTaken = pkIme->HandleMessage(hWnd, uiMsg, wParam, lParam);
        // The chat's language mark follows the input method's conversion state, which only these messages change.
        switch (uiMsg)
        {
        case WM_IME_NOTIFY:
        case WM_IME_SETCONTEXT:
        case WM_IME_STARTCOMPOSITION:
        case WM_IME_ENDCOMPOSITION:
        case WM_INPUTLANGCHANGE:
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
        case UIImeManager::WM_IME_LANGUAGE_CHANGED:
        case UIImeManager::WM_IME_OPEN_CHANGED:
            if (CAppChattingSystem* pkChat = CAppChattingSystem::GetInstancePointer())
                pkChat->UpdateLanguageIndicator();
            break;
        default:
            break;
        }
        if (bTaken)
            return true;
    }
    if (CAppStageManager* pkStages = CAppStageManager::GetInstancePointer())
        return pkStages->WndProc(hWnd, uiMsg, wParam, lParam);
    return false;
}

void CAppClientMain::TakeScreenshot(const std::string& kShotName)
{
    // Every buffer of the Direct3D 9 renderer carries Direct3D 9 buffer data.
    NiDX9Renderer* pkRenderer = NiCastTo<NiDX9Renderer>(GetRenderer());
    NiRenderTargetGroup* pkGroup = pkRenderer ? pkRenderer->GetDefaultRenderTargetGroup() : nullptr;
    Ni2DBuffer* pkBuffer = pkGroup ? pkGroup->GetBuffer(0) : nullptr;
    auto* pkData = pkBuffer ? static_cast<NiDX92DBufferData*>(pkBuffer->GetRendererData()) : nullptr;
    if (!pkData || !pkData->GetSurface())
        return;

    SYSTEMTIME kTime;
    GetLocalTime(&kTime);
    char acModule[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, acModule, MAX_PATH);
    char acDrive[_MAX_DRIVE];
    char acDir[_MAX_DIR];
    _splitpath(acModule, acDrive, acDir, nullptr, nullptr);
    const std::string kFolder = std::string(acDrive) + acDir + "ScreenShot";
    CreateDirectoryA(kFolder.c_str(), nullptr);

    char acName[64];
    std::snprintf(acName, sizeof(acName), "\\ScreenShot[%d_%d_%d_%d_%d_%d]", kTime.wYear, kTime.wMonth, kTime.wDay,
                  kTime.wHour, kTime.wMinute, kTime.wSecond);
    const std::string kBase = kShotName.empty() ? kFolder + acName : kFolder + "\\" + kShotName;
    // A second shot within the same second gets its own name instead of replacing the first.
    std::string kFile = kBase + ".jpg";
    for (int iCopy = 1;
         kShotName.empty() && GetFileAttributesA(kFile.c_str()) != INVALID_FILE_ATTRIBUTES && iCopy < 1000; ++iCopy)
        kFile = kBase + "_" + std::to_string(iCopy) + ".jpg";

    // A named shot (the demo script's) shows the screen as the player sees it, the web window included; the
    // player's Print Screen saves the rendered frame.
    IDirect3DSurface9* pkWithWeb = kShotName.empty() ? nullptr : FrameWithWebWindow(pkData->GetSurface());
    const HRESULT hr = D3DXSaveSurfaceToFileA(kFile.c_str(), D3DXIFF_JPG, pkWithWeb ? pkWithWeb : pkData->GetSurface(),
                                              nullptr, nullptr);
    if (pkWithWeb)
        pkWithWeb->Release();
    if (FAILED(hr))
        return;
    m_kLastScreenshot = kFile;
    if (!kShotName.empty())
        m_kNamedShots.emplace_back(kShotName, kFile);
    // The player's Print Screen tells the player; a named shot (the demo script's) leaves the screen as it is, so
    // the message does not show in the next shots.
    if (!kShotName.empty())
        return;
    if (CAppStringTable* pkTable = CAppStringTable::GetInstancePointer())
        CAppGameMessageDispatcher::GetInstance()->Dispatch(pkTable->GetEntry("MSG_TAKESCREENSHOT"));
}
