// The effect tests on the offscreen GL device: the effect fixture with a started renderer whose standard material
// writes its generated programs into the test folder, a camera and a scene that `Draw` culls and draws.
#pragma once

#include <cstdint>
#include <string>

#include "CAppEffectManager.h"
#include "EffectTestFixture.h"
#include "NiCamera.h"
#include "NiDX9GLRendererTest.h"
#include "NiFrustumCuller.h"
#include "NiGeometry.h"
#include "NiMaterial.h"
#include "NiNode.h"
#include "NiVisibleArray.h"

class EffectGLFixture : public EffectTest, protected NiDX9GLTestRenderer
{
protected:
    EffectGLFixture(uint32_t uiWidth, uint32_t uiHeight) : NiDX9GLTestRenderer(true, uiWidth, uiHeight)
    {
        m_bLibraryStartup = true;
    }
    void SetUp() override
    {
        EffectTest::SetUp();
        if (const char* pcFolder = NiMaterial::GetDefaultProgramDirectory())
            m_kPreviousPrograms = pcFolder;
        NiMaterial::SetDefaultProgramDirectory(m_kFolder.Path("Programs").c_str());
        StartRenderer();
        m_kBackground = NiColor(0.0f, 0.0f, 0.0f);
    }
    void TearDown() override
    {
        // The shown clones and cached models hold renderer data: they go before the renderer.
        CAppEffectManager::DestroyInstance();
        m_spScene = nullptr;
        m_spCamera = nullptr;
        StopRenderer();
        NiMaterial::SetDefaultProgramDirectory(m_kPreviousPrograms.c_str());
        EffectTest::TearDown();
    }

    // The scene as the camera sees it.
    NiTestPicture Draw()
    {
        NiVisibleArray kVisible(16, 16);
        NiFrustumCuller kCuller(&kVisible);
        kCuller.CullScene(m_spCamera, m_spScene, nullptr);
        EXPECT_TRUE(BeginFrame());
        m_spRenderer->SetCameraData(m_spCamera);
        for (uint32_t i = 0; i < kVisible.GetCount(); ++i)
            kVisible.GetAt(i)->DrawNow(m_spRenderer);
        EndFrame();
        return Picture();
    }

    NiRefPtr<NiCamera> m_spCamera;
    NiRefPtr<NiNode> m_spScene;
    std::string m_kPreviousPrograms;
};
