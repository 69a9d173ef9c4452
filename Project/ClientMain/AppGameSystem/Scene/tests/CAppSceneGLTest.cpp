// What the scene's blob shadows put on the offscreen GL device: the disc model merged at a standing character's
// disc covers the ground under the character while blob shadows are on, and nothing is drawn there without them.
#include "NiDX9GLRendererTest.h"
#include "NiEngineAlloc.h"
#include "NiStringExtraData.h"
#include "NiVertexColorProperty.h"
#include "SceneTestSupport.h"

#include <cstdlib>
#include <cstring>

namespace
{
// A 48x32 quad in the plane x = 0 facing a camera on the -x side, with one vertex colour.
NiTriShape* MakeColouredQuad(const NiColorA& kColor)
{
    auto* pkVertices = static_cast<NiVector3*>(NiEngineAlloc(4 * sizeof(NiVector3)));
    pkVertices[0] = NiVector3(0.0f, 16.0f, -24.0f);
    pkVertices[1] = NiVector3(0.0f, -16.0f, -24.0f);
    pkVertices[2] = NiVector3(0.0f, 16.0f, 24.0f);
    pkVertices[3] = NiVector3(0.0f, -16.0f, 24.0f);
    auto* pkNormals = static_cast<NiVector3*>(NiEngineAlloc(4 * sizeof(NiVector3)));
    auto* pkColors = static_cast<NiColorA*>(NiEngineAlloc(4 * sizeof(NiColorA)));
    for (int i = 0; i < 4; ++i)
    {
        pkNormals[i] = NiVector3(-1.0f, 0.0f, 0.0f);
        pkColors[i] = kColor;
    }
    auto* pusTriangles = static_cast<std::uint16_t*>(NiEngineAlloc(6 * sizeof(std::uint16_t)));
    const std::uint16_t ausList[6] = {0, 1, 2, 2, 1, 3};
    std::memcpy(pusTriangles, ausList, sizeof(ausList));
    return new NiTriShape(new NiTriShapeData(4, pkVertices, pkNormals, pkColors, nullptr, 0, 0, 2, pusTriangles));
}

// Unlit: the vertex colour as it is.
NiTriShape* MakeUnlitQuad(const NiColorA& kColor, const NiVector3& kAt, float fScale)
{
    NiTriShape* pkQuad = MakeColouredQuad(kColor);
    auto* pkVertexColor = new NiVertexColorProperty;
    pkVertexColor->SetSourceMode(NiVertexColorProperty::SOURCE_EMISSIVE);
    pkVertexColor->SetLightingMode(NiVertexColorProperty::LIGHTING_E);
    pkQuad->AddRenderProperty(pkVertexColor);
    pkQuad->SetTranslate(kAt);
    pkQuad->SetScale(fScale);
    return pkQuad;
}

NiNode* AddNamedGroup(NiNode* pkRoot, const char* pcName)
{
    auto* pkGroup = new NiNode;
    pkGroup->SetName(pcName);
    pkRoot->AddChildNode(pkGroup);
    return pkGroup;
}

int Brightness(const NiPixelData& kCapture, std::uint32_t uiX, std::uint32_t uiY)
{
    std::uint32_t uiValue = 0;
    std::memcpy(&uiValue, kCapture.GetPixels() + (uiY * kCapture.LevelWidth() + uiX) * 4, 4);
    return int((uiValue >> 16) & 0xFF) + int((uiValue >> 8) & 0xFF) + int(uiValue & 0xFF);
}
} // namespace

class CAppSceneGLTest : public SceneTestBase, protected NiDX9GLTestRenderer
{
protected:
    CAppSceneGLTest() : NiDX9GLTestRenderer(true, 64, 48) {}
    void SetUp() override
    {
        SceneTestBase::SetUp();
        // The recording renderer of the base steps aside for the GL device.
        SceneTestBase::m_spRenderer->EndUsingRenderTargetGroup();
        SceneTestBase::m_spRenderer->EndFrame();
        SceneTestBase::m_spRenderer->DisplayFrame();
        m_spGroup = nullptr;
        SceneTestBase::m_spRenderer = nullptr;
        StartRenderer();
        m_kBackground = NiColor(0.0f, 0.0f, 0.0f);
        // Orthographic along +x from x = -100: one unit per pixel, 64x48.
        m_spCamera->SetTranslate(NiVector3(-100.0f, 0.0f, 0.0f));
        m_spCamera->SetViewFrustum(NiViewFrustum(-32.0f, 32.0f, 24.0f, -24.0f, 1.0f, 1000.0f, true));
        m_spCamera->Update(0.0f);
        m_kHooks.m_bPlayer = true;
        m_kHooks.m_kPlayer = NiVector3(0.0f, 0.0f, 0.0f);
    }
    void TearDown() override
    {
        // The scene's geometry holds renderer data: it goes before the renderer.
        delete m_pkScene;
        m_pkScene = nullptr;
        CAppShadowManager::DestroyInstance();
        m_spRoot = nullptr;
        StopRenderer();
        SceneTestBase::TearDown();
    }

    CAppSceneBase* MakeGLScene(int32_t iType, const std::string& kSettings = "")
    {
        m_kInfo = MakeMapInfo(iType, "map_ab1", true, kSettings);
        m_pkScene = CAppSceneBase::Create(&m_kInfo, m_spRoot);
        if (m_pkScene)
        {
            m_pkScene->Init();
            m_pkScene->GetSceneRoot()->Update(0.0f);
            m_pkScene->GetSceneRoot()->RebuildEffectState();
            m_pkScene->GetSceneRoot()->RebuildPropertyState();
        }
        return m_pkScene;
    }

    NiRefPtr<NiNode> m_spRoot = new NiNode;
    CAppMapInfo m_kInfo{0, 0, ""};
    CAppSceneBase* m_pkScene = nullptr;
};

TEST_F(CAppSceneGLTest, BlobModelCoversTheGroundUnderAStandingCharacterOnlyWithBlobShadows)
{
    AddNamedGroup(m_spRoot, "root_ground")->AddChildNode(MakeUnlitQuad(NiColorA(1, 1, 1, 1), NiVector3::ZERO, 4.0f));
    // A character whose disc stands at the screen's centre, in front of the ground.
    auto* pkCharacter = new NiNode;
    NiTriShape* pkDisc = MakeUnlitQuad(NiColorA(1, 1, 1, 1), NiVector3(-5.0f, 0.0f, 0.0f), 0.25f);
    pkDisc->AddExtraData("CircleShadow", new NiStringExtraData(""));
    pkCharacter->AddChildNode(pkDisc);
    AddNamedGroup(m_spRoot, "root_actor")->AddChildNode(pkCharacter);
    ASSERT_NE(MakeGLScene(0), nullptr);
    // The disc model: a quad merged at the disc.
    NiRefPtr<NiTriShape> spModel = MakeUnlitQuad(NiColorA(0.1f, 0.1f, 0.1f, 1.0f), NiVector3::ZERO, 1.0f);
    spModel->Update(0.0f);
    spModel->RebuildPropertyState();
    CAppShadowManager* pkShadows = CAppShadowManager::GetInstance();
    pkShadows->SetBlobModel(spModel);

    struct Case
    {
        uint32_t uiKind;
        bool bDrawn;
    } akCases[] = {{1, true}, {0, false}, {1, true}};
    for (const Case& kCase : akCases)
    {
        pkShadows->SetTechnique(kCase.uiKind);
        ASSERT_TRUE(BeginFrame());
        NiDX9GLTestRenderer::m_spRenderer->SetCameraData(m_spCamera);
        m_pkScene->RenderGroup(m_spCamera, CAppSceneBase::GROUP_GROUND);
        m_pkScene->RenderActors(m_spCamera);
        ASSERT_NO_FATAL_FAILURE(EndFrame());
        const int iUnder = Brightness(*m_spCapture, 32, 24);
        const int iBeside = Brightness(*m_spCapture, 8, 24);
        EXPECT_GT(iBeside, 400) << kCase.uiKind;
        if (kCase.bDrawn)
            EXPECT_GT(std::abs(iUnder - iBeside), 20) << kCase.uiKind;
        else
            EXPECT_EQ(iUnder, iBeside) << kCase.uiKind;
    }
    pkShadows->SetBlobModel(nullptr);
}

