// DX9SceneTestBase: the world-scene fixture on the Direct3D 9 renderer over the recording device (the recording
// renderer of SceneTestBase steps aside); a player at (1, 0, 0); MakeScene makes a town the scene manager's scene.
// RecreateRenderer builds the renderer again after the adapter's caps were changed.
#pragma once

#include "CAppSceneBase.h"
#include "D3D9Backend.h"
#include "D3D9Recording.h"
#include "NiDX9AdapterCatalog.h"
#include "NiDX9Renderer.h"
#include "NiDX9TextureFactories.h"
#include "SceneTestSupport.h"

#include <functional>

// Lets the base fixture set itself up, closes the frame that it left open and puts a 64 x 64
// Direct3D 9 renderer in place of its own, so a test body starts inside an open frame of m_spDX9.
// The recording, display formats and factories are shared by the whole process, so SetUp installs
// them before CreateRenderer and TearDown lets go of the renderer before it clears the factories
// and the catalog. ReleaseRenderer closes the frame that CreateRenderer opened, and
// RecreateRenderer runs the two around a change of caps.
class DX9SceneTestBase : public SceneTestBase
{
protected:
    void SetUp() override
    {
        SceneTestBase::SetUp();
        m_spRenderer->EndUsingRenderTargetGroup();
        m_spRenderer->EndFrame();
        m_spRenderer->DisplayFrame();
        // With both pointers null, the base TearDown skips its own end-of-frame calls.
        m_spGroup = nullptr;
        m_spRenderer = nullptr;

        detail::SetD3D9Backend(detail::D3D9BackendKind::Recording);
        detail::SetD3D9Recording(std::make_shared<detail::D3D9Recording>());
        NiDX9Renderer::ReleaseDirect3D9();
        NiDX9AdapterCatalog::RemoveAllDisplayFormats();
        for (D3DFORMAT e : {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5})
            NiDX9AdapterCatalog::AddDisplayFormat(e);
        NiDX9RendererFactories kFactories;
        NiDX9InstallTextureFactories(kFactories);
        NiDX9InstallDrawFactories(kFactories);
        NiDX9Renderer::SetFactories(kFactories);
        CreateRenderer();
        m_kHooks.m_bPlayer = true;
        m_kHooks.m_kPlayer = NiVector3(1.0f, 0.0f, 0.0f);
    }
    void TearDown() override
    {
        // The scene goes first, while the renderer that it was made under still exists.
        CAppSceneManager::DestroyInstance();
        ReleaseRenderer();
        NiDX9Renderer::SetFactories({});
        NiDX9Renderer::ReleaseDirect3D9();
        NiDX9AdapterCatalog::ReleaseCatalog();
        SceneTestBase::TearDown();
    }

    void CreateRenderer()
    {
        NiDX9Renderer::CreationParams kParams;
        kParams.uiWidth = kParams.uiHeight = 64;
        m_spDX9 = NiDX9Renderer::Create(kParams);
        ASSERT_TRUE(m_spDX9) << NiDX9Renderer::GetLastErrorString();
        ASSERT_TRUE(m_spDX9->BeginFrame());
        ASSERT_TRUE(m_spDX9->BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL));
    }
    void ReleaseRenderer()
    {
        if (m_spDX9)
        {
            m_spDX9->EndUsingRenderTargetGroup();
            m_spDX9->EndFrame();
            m_spDX9->DisplayFrame();
        }
        m_spDX9 = nullptr;
    }
    // The renderer again, over an adapter whose caps the function changed.
    void RecreateRenderer(const std::function<void(D3DCAPS9&)>& fnCaps)
    {
        ReleaseRenderer();
        NiDX9Renderer::ReleaseDirect3D9();
        NiDX9AdapterCatalog::ReleaseCatalog();
        for (D3DFORMAT e : {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5})
            NiDX9AdapterCatalog::AddDisplayFormat(e);
        // The caps change in the recording's answers for adapter 0, after the old Direct3D object
        // and catalog are gone and before Create runs again.
        fnCaps(detail::GetD3D9Recording()->m_kAnswers.kAdapters[0].kHalCaps);
        CreateRenderer();
    }

    CAppSceneBase* MakeScene(NiNode* pkRoot)
    {
        // The record is a member because the scene is created from its address, and the scene
        // lives until TearDown. If Create gives null, no scene is set and the caller gets the
        // null.
        m_kInfo = MakeMapInfo(0);
        CAppSceneBase* pkScene = CAppSceneBase::Create(&m_kInfo, pkRoot);
        if (pkScene)
        {
            pkScene->Init();
            CAppSceneManager::GetInstance()->SetScene(pkScene);
        }
        return pkScene;
    }

    NiRefPtr<NiDX9Renderer> m_spDX9;
    CAppMapInfo m_kInfo{0, 0, ""};
};
