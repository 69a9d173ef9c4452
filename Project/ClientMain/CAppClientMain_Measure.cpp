// The demo script's measure steps: the client's frames timed between "measure begin" and "measure end", and the
// bare reference of "measure bare": the current scene's geometry culled and drawn through the same camera with no
// game update and no UI, so that the two per-frame times in one run show what the game adds to its draw calls.
#include "CAppClientMain.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>

#include "CAppCameraBase.h"
#include "CAppCameraManager.h"
#include "CAppSceneBase.h"
#include "CAppSceneManager.h"
#include "NiCamera.h"
#include "NiCullAndDraw.h"
#include "NiFrustumCuller.h"
#include "NiNode.h"
#include "NiRenderer.h"
#include "NiVisibleArray.h"

namespace
{
double WallMilliseconds()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The process's CPU time (every thread's, the GL device's among them).
double CpuMilliseconds()
{
    return 1000.0 * static_cast<double>(std::clock()) / static_cast<double>(CLOCKS_PER_SEC);
}

void PrintMeasure(const char* pcWhat, std::uint32_t uiFrames, double dWall, double dCpu)
{
    const double dFrames = uiFrames ? static_cast<double>(uiFrames) : 1.0;
    std::printf("gameclient: measure %s %u frames %.3f ms %.3f cpu ms per frame\n", pcWhat, uiFrames, dWall / dFrames,
                dCpu / dFrames);
    std::fflush(stdout);
}
} // namespace

void CAppClientMain::Measure(const std::string& kKind, uint32_t uiFrames)
{
    if (kKind == "begin")
    {
        m_uiMeasureFrame = m_uiRenderedFrames;
        m_dMeasureWall = WallMilliseconds();
        m_dMeasureCpu = CpuMilliseconds();
    }
    else if (kKind == "end")
    {
        if (m_dMeasureWall < 0.0)
            return;
        PrintMeasure("client", m_uiRenderedFrames - m_uiMeasureFrame, WallMilliseconds() - m_dMeasureWall,
                     CpuMilliseconds() - m_dMeasureCpu);
        m_dMeasureWall = -1.0;
    }
    else if (kKind == "bare")
    {
        const double dWall = WallMilliseconds();
        const double dCpu = CpuMilliseconds();
        // Per frame drawn: a frame the renderer could not begin is not counted.
        if (const uint32_t uiDrawn = DrawBareFrames(uiFrames))
            PrintMeasure("bare", uiDrawn, WallMilliseconds() - dWall, CpuMilliseconds() - dCpu);
        else
        {
            std::printf("gameclient: measure bare: no scene or camera\n");
            std::fflush(stdout);
        }
    }
}

uint32_t CAppClientMain::DrawBareFrames(uint32_t uiFrames)
{
    const CAppSceneManager* pkScenes = CAppSceneManager::GetInstancePointer();
    CAppSceneBase* pkScene = pkScenes ? pkScenes->GetCurrentScene() : nullptr;
    const CAppCameraManager* pkCameras = CAppCameraManager::GetInstancePointer();
    CAppCameraBase* pkCamera = pkCameras ? pkCameras->GetCurrentCamera() : nullptr;
    NiCamera* pkNiCamera = pkCamera ? pkCamera->GetNiCamera() : nullptr;
    NiRenderer* pkRenderer = GetRenderer();
    if (!pkScene || !pkScene->GetSceneRoot() || !pkNiCamera || !pkRenderer)
        return 0;
    NiVisibleArray kVisible(1024, 1024);
    NiFrustumCuller kCuller(&kVisible);
    uint32_t uiDrawn = 0;
    for (uint32_t i = 0; i < uiFrames; ++i)
    {
        if (!BeginFrame())
            continue;
        ++uiDrawn;
        if (pkRenderer->BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL))
        {
            NiCullAndSubmitScene(pkNiCamera, pkScene->GetSceneRoot(), &kCuller, &kVisible);
            pkRenderer->EndUsingRenderTargetGroup();
        }
        EndFrame();
        PresentFrame();
    }
    return uiDrawn;
}
