// The passes that talk to the Direct3D device, on the Direct3D 9 renderer over the recording device: the
// refraction pass's clip planes and the actor pass's depth bias around the blob shadows.
#include "CAppSceneBase.h"
#include "CAppSceneCuller.h"
#include "CAppShadowManager.h"
#include "CAppWaterSurface.h"
#include "DX9SceneTestSupport.h"
#include "NiRenderedTexture.h"
#include "NiStringExtraData.h"
#include "NiTexturingProperty.h"
#include "NiTriShapeData.h"
#include "SceneTestSupport.h"
#include "d3dx9math.h"

#include <cstring>
#include <functional>

namespace
{

// Direct3D render states are 32-bit words, and a float state travels as its bit pattern. The low
// 32 bits are therefore copied into a float; a numeric conversion would turn the pattern of 1.0,
// 0x3F800000, into 1065353216.
float FloatOf(std::uint64_t uiBits)
{
    const auto uiWord = static_cast<std::uint32_t>(uiBits);
    float f = 0.0f;
    std::memcpy(&f, &uiWord, sizeof(f));
    return f;
}
} // namespace

class CAppSceneDeviceTest : public DX9SceneTestBase
{
protected:
    // The depth-bias values the device was given, in order.
    std::vector<float> DepthBiasCalls() const
    {
        std::vector<float> kValues;
        for (const detail::D3D9RecordedCall& kCall : detail::GetD3D9Recording()->GetCalls())
        {
            // The argument count is tested before the arguments are read. Everything recorded
            // since the last ClearCalls is examined, so a test clears the recording right before
            // the pass it wants to measure.
            if (std::strcmp(kCall.pcMethod, "SetRenderState") == 0 && kCall.kArgs.size() == 2 &&
                kCall.kArgs[0] == D3DRS_DEPTHBIAS)
                kValues.push_back(FloatOf(kCall.kArgs[1]));
        }
        return kValues;
    }
};

TEST_F(CAppSceneDeviceTest, RefractionClipsAboveTheWaterAndThenAtIt)
{
    NiRefPtr<NiNode> spRoot = new NiNode;
    std::vector<std::string> kSeen;
    // Adds a named group with one probe that notes the device's clip plane 0 at the moment it is
    // drawn. The order of kSeen is thus the order of drawing, and each entry shows the plane in
    // force for that group.
    auto AddProbe = [&](const char* pcGroup, const char* pcName)
    {
        auto* pkGroup = new NiNode;
        pkGroup->SetName(pcGroup);
        spRoot->AddChildNode(pkGroup);
        NiRefPtr<NiTriShape> spShape = MakeTriangle(NiVector3(100.0f, 0.0f, 0.0f));
        // The callback runs long after AddProbe has returned, so it holds its own copy of pcName,
        // while kSeen is used by reference and must live until rendering is done.
        auto* pkProbe =
            new ProbeTriangle(static_cast<NiTriShapeData*>(spShape->GetModelData()),
                              [&, pcName]
                              {
                                  float afPlane[4] = {};
                                  m_spDX9->GetD3DDevice()->GetClipPlane(0, afPlane);
                                  // Only the z part of the normal and the distance are noted, cut
                                  // to whole numbers, which is enough to tell the two planes
                                  // apart.
                                  kSeen.push_back(std::string(pcName) + " " + std::to_string(int(afPlane[2])) + " " +
                                                  std::to_string(int(afPlane[3])));
                              });
        pkProbe->SetTranslate(NiVector3(100.0f, 0.0f, 0.0f));
        pkGroup->AddChildNode(pkProbe);
    };
    AddProbe("root_background", "background");
    AddProbe("root_ground", "ground");
    AddProbe("root_ship", "ship");
    spRoot->Update(0.0f);
    spRoot->RebuildPropertyState();
    CAppSceneBase* pkScene = MakeScene(spRoot);
    ASSERT_NE(pkScene, nullptr);

    // The planes go through the clip matrix as rows: a scaling by 2 doubles the normal, (0, 0, -1, d) becomes
    // (0, 0, -2, d).
    D3DXMATRIX kClip;
    D3DXMatrixScaling(&kClip, 2.0f, 2.0f, 2.0f);
    pkScene->RenderRefraction(m_spDX9, m_spCamera, 50.0f, m_spDX9->GetD3DDevice(), &kClip);
    // With the water at 50, background and ground are clipped at 150, which is 100 above the
    // surface, and the ship at 50 itself. The scaling changes -1 to -2 but leaves the distance
    // alone, because it has no translation.
    EXPECT_EQ(kSeen, (std::vector<std::string>{"background -2 150", "ground -2 150", "ship -2 50"}));
}

TEST_F(CAppSceneDeviceTest, BlobShadowsAreDrawnWithADepthBiasThatIsResetAfterwards)
{
    NiRefPtr<NiNode> spRoot = new NiNode;
    auto* pkActors = new NiNode;
    pkActors->SetName("root_actor");
    spRoot->AddChildNode(pkActors);
    NiTriShape* pkDisc = MakeTriangle(NiVector3(100.0f, 0.0f, 0.0f));
    pkDisc->AddExtraData("CircleShadow", new NiStringExtraData(""));
    pkActors->AddChildNode(pkDisc);
    spRoot->Update(0.0f);
    spRoot->RebuildPropertyState();
    CAppSceneBase* pkScene = MakeScene(spRoot);
    ASSERT_NE(pkScene, nullptr);
    CAppShadowManager* pkShadows = CAppShadowManager::GetInstance();
    pkShadows->SetTechnique(1);
    NiRefPtr<NiTriShape> spModel = MakeTriangle(NiVector3::ZERO);
    pkShadows->SetBlobModel(spModel);
    pkScene->GetCuller()->SetCullingCentre(NiVector3(1.0f, 0.0f, 0.0f));

    struct Case
    {
        NiVector3 kPlayer;
        float fBias;
    } akCases[] = {
        {NiVector3(500.0f, 0.0f, 0.0f), -0.01f},     // one blob, the player within 1000 of the camera
        {NiVector3(5000.0f, 0.0f, 0.0f), -0.00025f}, // the player far from the camera
    };
    for (const Case& kCase : akCases)
    {
        m_kHooks.m_kPlayer = kCase.kPlayer;
        // Clearing for each case leaves just the two bias values of one pass to compare.
        detail::GetD3D9Recording()->ClearCalls();
        pkScene->RenderActors(m_spCamera);
        // The count is still 1 after the second pass, so discs from an earlier pass do not pile
        // up. This matters because the bias depends on the number of blobs.
        EXPECT_EQ(pkShadows->GetBlobShadowDiscs().GetCount(), 1u);
        // Exactly two settings are expected, the bias before the blobs and zero after them, so
        // that geometry drawn later is not shifted in depth. Exact float comparison works because
        // the bits come back unchanged.
        EXPECT_EQ(DepthBiasCalls(), (std::vector<float>{kCase.fBias, 0.0f})) << kCase.kPlayer.x;
    }

    // Two blobs: the ordinary bias whatever the player.
    NiTriShape* pkSecond = MakeTriangle(NiVector3(120.0f, 0.0f, 0.0f));
    pkSecond->AddExtraData("CircleShadow", new NiStringExtraData(""));
    pkActors->AddChildNode(pkSecond);
    spRoot->Update(0.0f);
    spRoot->RebuildPropertyState();
    // This is the position that gave -0.01 with a single blob, so the second blob alone accounts
    // for the smaller bias.
    m_kHooks.m_kPlayer = NiVector3(500.0f, 0.0f, 0.0f);
    detail::GetD3D9Recording()->ClearCalls();
    pkScene->RenderActors(m_spCamera);
    EXPECT_EQ(DepthBiasCalls(), (std::vector<float>{-0.00025f, 0.0f}));
}

TEST_F(CAppSceneDeviceTest, WaterLevelsMakeTheirTargetsAndTheReflectionClipsAtTheWater)
{
    // A coast at height 10 in front of the camera, with a texturing property for the shader maps.
    NiRefPtr<NiNode> spRoot = new NiNode;
    auto* pkWaterGroup = new NiNode;
    pkWaterGroup->SetName("root_water");
    auto* pkCoast = new NiNode;
    pkCoast->SetName("coast");
    pkCoast->SetTranslate(NiVector3(0.0f, 0.0f, 10.0f));
    NiTriShape* pkShape = MakeTriangle(NiVector3(100.0f, 0.0f, 0.0f), 20.0f);
    pkShape->AddRenderProperty(new NiTexturingProperty);
    pkCoast->AddChildNode(pkShape);
    pkWaterGroup->AddChildNode(pkCoast);
    spRoot->AddChildNode(pkWaterGroup);
    spRoot->Update(0.0f);
    spRoot->RebuildPropertyState();
    CAppSceneBase* pkScene = MakeScene(spRoot);
    ASSERT_NE(pkScene, nullptr);
    CAppWaterManager* pkWater = CAppWaterManager::GetInstance();
    ASSERT_NE(pkWater->GetWater(), nullptr);
    ASSERT_TRUE(CAppWaterManager::HasPixelShader20(m_spDX9));

    // Lower levels do more: 4 and 3 use no target, 2 and 1 only the refraction, 0 both. Level 0
    // comes last on purpose, since the checks after the loop need both textures and the calls of a
    // pass that drew both.
    struct Case
    {
        int32_t iLevel;
        bool bReflection, bRefraction;
    } akCases[] = {{4, false, false}, {3, false, false}, {2, false, true}, {1, false, true}, {0, true, true}};
    for (const Case& kCase : akCases)
    {
        SCOPED_TRACE(kCase.iLevel);
        pkWater->SetQualityLevel(kCase.iLevel);
        EXPECT_EQ(pkWater->GetQualityLevel(), kCase.iLevel);
        pkWater->Update(0.0f, 0.0f);
        // Clearing at every level means that the recording holds only the calls of level 0 when
        // the loop ends.
        detail::GetD3D9Recording()->ClearCalls();
        pkWater->RenderReflectionMaps(m_spDX9, m_spCamera);
        // A target must be absent as well as present where the table says so, so changing the
        // level must leave no unwanted target behind.
        EXPECT_EQ(pkWater->GetReflectionTarget() != nullptr, kCase.bReflection);
        EXPECT_EQ(pkWater->GetRefractionTarget() != nullptr, kCase.bRefraction);
        // The frame's own target is in use again.
        EXPECT_EQ(m_spDX9->GetCurrentRenderTargetGroup(), m_spDX9->GetDefaultRenderTargetGroup());
    }
    // Shader map 0 holds the refraction image, 1 the reflection image.
    auto* pkTexturing = static_cast<NiTexturingProperty*>(pkShape->FindProperty(NiProperty::TEXTURING));
    // The maps are checked for null before their textures are compared, because a missing map
    // would otherwise be dereferenced.
    ASSERT_NE(pkTexturing->GetShaderMap(0), nullptr);
    ASSERT_NE(pkTexturing->GetShaderMap(1), nullptr);
    EXPECT_EQ(pkTexturing->GetShaderMap(0)->GetTexture(), pkWater->GetRefractionTexture());
    EXPECT_EQ(pkTexturing->GetShaderMap(1)->GetTexture(), pkWater->GetReflectionTexture());
    EXPECT_EQ(pkWater->GetReflectionTexture()->GetWidth(), 512u);

    // The clip planes are enabled for each pass and switched off after it.
    std::vector<uint64_t> kEnables;
    for (const detail::D3D9RecordedCall& kCall : detail::GetD3D9Recording()->GetCalls())
    {
        if (std::strcmp(kCall.pcMethod, "SetRenderState") == 0 && kCall.kArgs.size() == 2 &&
            kCall.kArgs[0] == D3DRS_CLIPPLANEENABLE)
            kEnables.push_back(kCall.kArgs[1]);
    }
    EXPECT_EQ(kEnables, (std::vector<uint64_t>{1, 0, 1, 0}));
}
