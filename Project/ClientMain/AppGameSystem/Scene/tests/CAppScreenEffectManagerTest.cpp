// The screen effect manager without the OpenGL device: its place in the scene's frame, the resize order, the glow's
// hardware gate on the Direct3D 9 renderer, and the item option effect names.
#include "CAppPathManager.h"
#include "CAppSceneBase.h"
#include "CAppStringTable.h"
#include "CGlowScreenEffect.h"
#include "CScreenEffect.h"
#include "DX9SceneTestSupport.h"
#include "ItemOptionEffectText.h"
#include "SceneTestSupport.h"

#include <cstdio>
#include <map>
#include <vector>

namespace
{
// An effect that is always enabled and, when it renders, draws its shape into the target and notes its id; its
// resize notes the id too.
class ProbeEffect : public CScreenEffect
{
public:
    // The shape is optional: the resize test passes none, and such a probe only logs.
    ProbeEffect(int32_t iID, std::vector<int32_t>* pkLog, NiTriShape* pkShape = nullptr)
        : CScreenEffect(nullptr, true, iID), m_pkLog(pkLog), m_spShape(pkShape)
    {
        m_bCreated = true;
    }
    // Null until a test assigns m_spTarget, which only the scene test does.
    NiRenderTargetGroup* GetRenderTarget() override { return m_spTarget; }
    bool Render(NiRenderTargetGroup* pkTarget) override
    {
        NiRenderer* pkRenderer = NiRenderer::GetRenderer();
        // A failed begin returns before drawing and logging, so an id logged here proves that the
        // target was in use.
        if (!pkRenderer->BeginUsingRenderTargetGroup(pkTarget, 0))
            return false;
        if (m_spShape)
            m_spShape->DrawNow(pkRenderer);
        m_pkLog->push_back(GetID());
        return true;
    }
    bool Resize(uint32_t, uint32_t) override
    {
        // Resize and Render share one log, so a test has to know which of the two calls it
        // triggered. The new size is ignored.
        m_pkLog->push_back(GetID());
        return true;
    }
    bool IsEnabled() const override { return true; }

    // Belongs to the test body and is gone by the time TearDown destroys the manager, so a probe
    // must not write to it while being destroyed.
    std::vector<int32_t>* m_pkLog;
    NiRefPtr<NiTriShape> m_spShape;
    NiRefPtr<NiRenderTargetGroup> m_spTarget;
};

// Writes the developer settings file with the glow switched on and makes it the path manager's.
void UseDevSettings(const std::string& kFolder, const char* pcText)
{
    const std::string kFile = kFolder + "/DevDataSetting.ini";
    if (FILE* pkFile = std::fopen(kFile.c_str(), "w"))
    {
        std::fputs(pcText, pkFile);
        std::fclose(pkFile);
    }
    // The path manager has to exist before its file name buffer is written through the global
    // pointer below.
    CAppPathManager::Create();
    std::snprintf(g_pkAppPathManager->m_szDevDataSettingFile, sizeof(g_pkAppPathManager->m_szDevDataSettingFile), "%s",
                  kFile.c_str());
}
} // namespace

class CAppScreenEffectManagerTest : public SceneTestBase
{
protected:
    // The singletons outlive a single test, and the resize test expects to start with no effects.
    // They go before the base fixture is torn down because an effect can hold a render target made
    // with that fixture's renderer.
    void TearDown() override
    {
        CAppScreenEffectManager::DestroyInstance();
        CAppStringTable::DestroyInstance();
        SceneTestBase::TearDown();
    }
};

TEST_F(CAppScreenEffectManagerTest, SceneDrawsIntoTheChainAndItsEffectGroupAfterIt)
{
    // A town whose effect group holds one triangle; the chain's effect draws a triangle of its own.
    NiRefPtr<NiNode> spRoot = new NiNode;
    auto* pkGroup = new NiNode;
    pkGroup->SetName("root_effect");
    NiTriShape* pkEffectShape = MakeTriangle(NiVector3(100.0f, 0.0f, 0.0f));
    pkGroup->AddChildNode(pkEffectShape);
    spRoot->AddChildNode(pkGroup);
    // World positions and property state must be current before the scene is created and drawn.
    spRoot->Update(0.0f);
    spRoot->RebuildPropertyState();
    m_kHooks.m_bPlayer = true;
    m_kHooks.m_kPlayer = NiVector3(1.0f, 0.0f, 0.0f);
    CAppMapInfo kInfo = MakeMapInfo(0);
    CAppSceneBase* pkScene = CAppSceneBase::Create(&kInfo, spRoot);
    ASSERT_NE(pkScene, nullptr);
    pkScene->Init();
    CAppSceneManager::GetInstance()->SetScene(pkScene);

    std::vector<int32_t> kLog;
    NiRefPtr<NiTriShape> spChainShape = MakeTriangle(NiVector3(100.0f, 0.0f, 0.0f));
    auto* pkEffect = new ProbeEffect(1, &kLog, spChainShape);
    // Set before Render, since the manager asks the effect for the target that the scene is to be
    // drawn into.
    pkEffect->m_spTarget = NiRenderTargetGroup::Create(Ni2DBuffer::Create(64, 64), m_spRenderer, nullptr);
    CAppScreenEffectManager* pkManager = CAppScreenEffectManager::GetInstance();
    pkManager->AddEffect(pkEffect);

    // Drops the calls made during set-up, so the lists below hold this one frame only.
    m_spRenderer->ClearLog();
    pkScene->Render();
    // The scene went into the effect's target, the effect into the back buffer, then the effect group.
    const std::vector<NiRecordingRenderer::Call> kBegins = m_spRenderer->GetCalls("Do_BeginUsingRenderTargetGroup");
    // Front and back are read next, so fewer than two entries must stop the test. Further begins
    // between them are allowed.
    ASSERT_GE(kBegins.size(), 2u);
    EXPECT_EQ(kBegins.front().m_kArgs[0], NiRecordingRenderer::FormatPointer(pkEffect->m_spTarget.Get()));
    EXPECT_EQ(kBegins.back().m_kArgs[0], NiRecordingRenderer::FormatPointer(m_spGroup.Get()));
    std::vector<std::string> kDrawn;
    for (const NiRecordingRenderer::Call& kCall : m_spRenderer->GetCalls("Do_RenderShape"))
        kDrawn.push_back(kCall.m_kArgs[0]);
    const std::vector<std::string> kExpected = {NiRecordingRenderer::FormatPointer(spChainShape.Get()),
                                                NiRecordingRenderer::FormatPointer(pkEffectShape)};
    // Comparing whole lists also catches an extra or repeated draw, not just a wrong order.
    EXPECT_EQ(kDrawn, kExpected);
    EXPECT_EQ(kLog, std::vector<int32_t>{1});
    EXPECT_EQ(pkManager->GetLastChainTargets(), std::vector<NiRenderTargetGroup*>{m_spGroup.Get()});
}

TEST_F(CAppScreenEffectManagerTest, ResizeReachesOutlineGlowAndColourFilterInThatOrder)
{
    std::vector<int32_t> kLog;
    CAppScreenEffectManager* pkManager = CAppScreenEffectManager::GetInstance();
    EXPECT_EQ(pkManager->GetEffectCount(), 0u);
    // Added in an order unlike the expected one, so the resize order cannot come from insertion.
    // Id 0 is not resized at all: four effects give the three entries 2, 1, 3.
    for (int32_t iID : {3, 1, 0, 2})
        pkManager->AddEffect(new ProbeEffect(iID, &kLog));
    pkManager->ResizeEffects(800, 600);
    EXPECT_EQ(kLog, (std::vector<int32_t>{2, 1, 3}));
    // Removal by index moves the later ones down; past the end nothing happens.
    pkManager->RemoveEffect(1);
    pkManager->RemoveEffect(9);
    // The list was 3, 1, 0, 2. Removing index 1 takes out id 1 and leaves 3, 0, 2, so index 1 now
    // holds id 0 and index 3 is past the end.
    ASSERT_EQ(pkManager->GetEffectCount(), 3u);
    EXPECT_EQ(pkManager->GetEffect(1)->GetID(), 0);
    EXPECT_EQ(pkManager->FindEffect(1), nullptr);
    EXPECT_EQ(pkManager->GetEffect(3), nullptr);
}

TEST_F(CAppScreenEffectManagerTest, OptionKindsNameTheirMessagesThroughTheStringTable)
{
    std::vector<uint8_t> kImage;
    // Columns are separated by tabs and rows end in CR LF. The comma closing the second key is
    // part of the key, and kind 56 finds its text through it.
    ASSERT_TRUE(CAppStringTable::BuildFileImage("1\tNORMAL\tchar_alter_hp_3\tHP regeneration\r\n"
                                                "2\tNORMAL\tchar_phdamage_decrease,\tPhysical damage taken\r\n"
                                                "3\tNORMAL\tLUC\tLuck\r\n",
                                                kImage));
    ASSERT_TRUE(CAppStringTable::GetInstance()->LoadFromMemory(kImage.data(), uint32_t(kImage.size())));
    struct Case
    {
        uint32_t uiKind;
        const char* pcText;
    };
    // Kinds 127 and 150 share one message. A known kind without a table entry answers its key,
    // while 162 and 65535 have no key and give an empty string, not null.
    const Case akCases[] = {{127, "HP regeneration"},
                            {150, "HP regeneration"},
                            {56, "Physical damage taken"},
                            {161, "Luck"},
                            {0, "char_max_hp"}, // no entry: the key itself
                            {162, ""},
                            {65535, ""}};
    for (const Case& kCase : akCases)
        EXPECT_STREQ(GetItemOptionEffectText(kCase.uiKind), kCase.pcText) << kCase.uiKind;
}

class CAppScreenEffectManagerDX9Test : public DX9SceneTestBase
{
protected:
    void TearDown() override
    {
        // The loop has normally destroyed the manager already; this covers a test that stops early
        // at a failed assertion.
        CAppScreenEffectManager::DestroyInstance();
        CAppPathManager::Destroy();
        DX9SceneTestBase::TearDown();
    }
};

TEST_F(CAppScreenEffectManagerDX9Test, GlowNeedsPixelShaders20AndLeavesItsItemsWithTheManager)
{
    // Must come before the first GetInstance, because the manager reads the glow setting when it
    // sets up its effects.
    UseDevSettings(m_kFolder, "[DevData]\nGLOWSCREENEFFECT_INFO=TRUE\n");
    struct Case
    {
        DWORD uiPixelShader;
        DWORD uiVertexShader;
        bool bSupported;
    };
    // Both versions count: pixel shaders 1.4 fail despite vertex shaders 3.0, and vertex shaders
    // 1.0 fail despite pixel shaders 3.0. The last row passes with 2.0 and 1.1.
    for (const Case& kCase :
         {Case{D3DPS_VERSION(1, 4), D3DVS_VERSION(3, 0), false}, Case{D3DPS_VERSION(3, 0), D3DVS_VERSION(1, 0), false},
          Case{D3DPS_VERSION(2, 0), D3DVS_VERSION(1, 1), true}})
    {
        SCOPED_TRACE(kCase.uiPixelShader);
        RecreateRenderer(
            [&](D3DCAPS9& kCaps)
            {
                kCaps.PixelShaderVersion = kCase.uiPixelShader;
                kCaps.VertexShaderVersion = kCase.uiVertexShader;
            });
        // Fetched after the renderer is recreated, so each round builds a new manager that sees
        // this row's capabilities.
        CAppScreenEffectManager* pkManager = CAppScreenEffectManager::GetInstance();
        CPostProcessEffect* pkGlow = pkManager->FindEffect(CPostProcessEffect::ID_GLOW);
        // The glow is registered even on hardware that cannot run it; only IsSupported and the
        // data items differ.
        ASSERT_NE(pkGlow, nullptr);
        EXPECT_EQ(pkGlow->IsSupported(), kCase.bSupported);
        for (const char* pcItem : {"DID_GLOWSCREENON", "DID_GLOWNESS", "DID_GLOWNESSCONFENSATOR", "DID_GAUSSFACTOR",
                                   "DID_DOWNSCALING", "DID_NUMBLURRING"})
            EXPECT_EQ(CAppDataRegistry::GetInstance()->Find(pcItem) != nullptr, kCase.bSupported) << pcItem;
        if (kCase.bSupported)
        {
            EXPECT_FLOAT_EQ(CGlowScreenEffect::GetGlowness(), 0.5f);
            EXPECT_EQ(CGlowScreenEffect::GetDownScaling(), 8);
            EXPECT_EQ(CGlowScreenEffect::GetNumBlurring(), 3);
        }
        // The manager takes the shared items with it; the getters then answer their defaults.
        CAppScreenEffectManager::DestroyInstance();
        EXPECT_EQ(CAppDataRegistry::GetInstance()->Find("DID_GLOWNESS"), nullptr);
        // The default of 1.0 differs from the 0.5 seen while the item existed, so a stale value
        // would show up here.
        EXPECT_FLOAT_EQ(CGlowScreenEffect::GetGlowness(), 1.0f);
    }
}
