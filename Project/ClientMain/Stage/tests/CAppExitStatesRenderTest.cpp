// What the exit states draw, on the recording renderer (TownFrameWorld): the town's exit draws the loading screen
// alone; the port's, the dock's and the sea tutorial's draw the scene's ground and the forms (the sea's UI), then the
// loading screen over them.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "CAppDockExitState.h"
#include "CAppOceanTutorialExitState.h"
#include "CAppPortExitState.h"
#include "CAppSplashLayer.h"
#include "CAppTownExitState.h"
#include "Ni2DBuffer.h"
#include "NiRecordingRenderer.h"
#include "NiRenderTargetGroup.h"
#include "NiScreenElements.h"
#include "TownFrameWorld.h"

class CAppExitStatesRenderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_spRenderer = new NiRecordingRenderer;
        m_spGroup = NiRenderTargetGroup::Create(Ni2DBuffer::Create(TownFrameWorld::WIDTH, TownFrameWorld::HEIGHT),
                                                m_spRenderer, nullptr);
        m_spRenderer->SetDefaultRenderTargetGroup(m_spGroup);
        m_kWorld.Build("exit_states_render_");
    }
    void TearDown() override
    {
        m_kWorld.Destroy();
        m_spGroup = nullptr;
        m_spRenderer = nullptr;
    }

    // One frame of the state as the stage draws it, as the kinds of its draws in order ("ground", "loading" for
    // the loading screen's pictures, "form" for the rest: the layout's pictures are screen textures), repeats
    // merged.
    std::vector<std::string> DrawFrame(CAppExitState& kState)
    {
        std::set<std::string> kLoading;
        CAppSplashImage* pkSplash = CAppSplashImage::GetInstance();
        for (CAppSplashLayer* pkLayer : {pkSplash->GetOverlay(), pkSplash->GetBackground(),
                                         pkSplash->GetProgressLayer(), pkSplash->GetProgressFill()})
            if (pkLayer)
                kLoading.insert(NiRecordingRenderer::FormatPointer(pkLayer->GetNode()));
        if (pkSplash->GetCaption())
            kLoading.insert(NiRecordingRenderer::FormatPointer(pkSplash->GetCaption()));
        const std::string kGround = NiRecordingRenderer::FormatPointer(m_kWorld.GetGround());

        EXPECT_TRUE(m_spRenderer->BeginFrame());
        EXPECT_TRUE(m_spRenderer->BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL));
        m_spRenderer->ClearLog();
        kState.Render(m_spRenderer);
        m_spRenderer->SetScreenSpaceCameraData();
        kState.RenderUI(m_spRenderer);
        std::vector<std::string> kKinds;
        for (const NiRecordingRenderer::Call& kCall : m_spRenderer->GetCalls())
        {
            if (kCall.m_kName != "Do_RenderShape" && kCall.m_kName != "Do_RenderScreenTexture")
                continue;
            const std::string& kShape = kCall.m_kArgs.at(0);
            const char* pcKind = kShape == kGround ? "ground" : kLoading.count(kShape) ? "loading" : "form";
            if (kKinds.empty() || kKinds.back() != pcKind)
                kKinds.push_back(pcKind);
        }
        m_spRenderer->EndUsingRenderTargetGroup();
        m_spRenderer->EndFrame();
        m_spRenderer->DisplayFrame();
        return kKinds;
    }

    NiRefPtr<NiRecordingRenderer> m_spRenderer;
    NiRefPtr<NiRenderTargetGroup> m_spGroup;
    TownFrameWorld m_kWorld;
};

TEST_F(CAppExitStatesRenderTest, TheTownExitDrawsTheLoadingScreenAloneThePortDockAndTutorialExitsOverTheWorld)
{
    using Kinds = std::vector<std::string>;
    CAppTownExitState kTown;
    CAppPortExitState kPort;
    CAppDockExitState kDock;
    CAppOceanTutorialExitState kTutorial;
    const struct
    {
        CAppExitState* m_pkState;
        Kinds m_kDrawn;
    } akCases[] = {
        {&kTown, Kinds{"loading"}},
        {&kPort, Kinds{"ground", "form", "loading"}},
        {&kDock, Kinds{"ground", "form", "loading"}},
        {&kTutorial, Kinds{"ground", "form", "loading"}},
    };
    for (const auto& kCase : akCases)
    {
        SCOPED_TRACE(kCase.m_pkState->GetTypeRecord()->GetName());
        kCase.m_pkState->SetPendingCommand(new TownFrameMapCommand);
        kCase.m_pkState->EnterState();
        ASSERT_NE(CAppSplashImage::GetInstance()->GetCaption(), nullptr);
        EXPECT_EQ(DrawFrame(*kCase.m_pkState), kCase.m_kDrawn);
        kCase.m_pkState->ExitState();
    }
}
