// Shadows on the Direct3D 9 renderer over the recording device: the technique switch and its device checks, the
// receiver material twins, the shadow constants, and the casters of the shadow-map pass.
#include "CAppBlobShadowTechnique.h"
#include "CAppScalarData.h"
#include "CAppShadowCasterCuller.h"
#include "CAppShadowManager.h"
#include "CAppShadowMapTechnique.h"
#include "DX9SceneTestSupport.h"
#include "NiFakeShaderRegistry.h"
#include "NiGeomMorpherController.h"
#include "NiMaterial.h"
#include "NiParticles.h"
#include "NiShaderRegistry.h"
#include "NiSingleShaderMaterial.h"
#include "NiStringExtraData.h"
#include "NiTexturingProperty.h"
#include "NiTriShapeData.h"

#include <cmath>
#include <memory>
#include <string>

namespace
{
// Gives an empty text for null geometry, no active material or a null name, so callers can hand
// the result to EXPECT_STREQ or std::string, which must not be built from null.
const char* ActiveMaterialName(const NiGeometry* pkGeometry)
{
    const NiMaterial* pkMaterial = pkGeometry ? pkGeometry->GetActiveMaterial() : nullptr;
    return pkMaterial && pkMaterial->GetName().GetString() ? pkMaterial->GetName().GetString() : "";
}

// A textured triangle below the group with the material active (and the user property when given).
NiTriShape* AddTextured(NiNode* pkGroup, const char* pcMaterial, const char* pcUserProperty = nullptr)
{
    // The tests call this after MakeShadowScene, so the shadow manager already has the scene when
    // the shape joins it; the receivers can only be picked up later, when the technique is
    // switched.
    NiTriShape* pkShape = MakeTriangle(NiVector3(100.0f, 0.0f, 0.0f));
    pkShape->AddRenderProperty(new NiTexturingProperty);
    // This mark is a text stored under "UserPropBuffer" on the shape itself; the caster test marks
    // a node in another way, with extra data that is itself named "NoShadow".
    if (pcUserProperty)
        pkShape->AddExtraData("UserPropBuffer", new NiStringExtraData(pcUserProperty));
    pkShape->SetActiveMaterial(NiSingleShaderMaterial::Create(pcMaterial, false));
    pkGroup->AddChildNode(pkShape);
    return pkShape;
}
} // namespace

// Fixture for the shadow manager on the recording device. It starts without a scene: each test
// builds one with MakeShadowScene, fills its groups and then switches the technique.
class CAppShadowTest : public DX9SceneTestBase
{
protected:
    void SetUp() override
    {
        DX9SceneTestBase::SetUp();
        // A registry that already exists is used as it is, and m_pkRegistry then stays null.
        if (!NiShaderRegistry::GetInstance())
            m_pkRegistry = std::make_unique<NiFakeShaderRegistry>();
    }
    void TearDown() override
    {
        // The shadow manager was handed the scene, so it goes first, while the scene and the
        // renderer are both still there.
        CAppShadowManager::DestroyInstance();
        // The geometry goes while the renderer that holds its buffers still exists.
        CAppSceneManager::DestroyInstance();
        // m_spRoot is a reference of its own to the tree. Destroying the scene manager is not
        // enough to free the geometry; this must be cleared too before the base class takes the
        // renderer down.
        m_spRoot = nullptr;
        DX9SceneTestBase::TearDown();
        // Last, so the registry outlives the scene and the renderer; does nothing when SetUp found
        // an existing one.
        m_pkRegistry.reset();
    }

    // A town with a ground, building and actor group; the scene is handed to the shadow manager.
    CAppSceneBase* MakeShadowScene()
    {
        // Replaces the tree of an earlier call, as happens in the test that builds a scene for
        // each of its cases.
        m_spRoot = new NiNode;
        // The groups start empty and also include an object group; tests reach them by index
        // through Group().
        for (const char* pcName : {"root_ground", "root_building", "root_object", "root_actor"})
        {
            auto* pkGroup = new NiNode;
            pkGroup->SetName(pcName);
            m_spRoot->AddChildNode(pkGroup);
        }
        CAppSceneBase* pkScene = MakeScene(m_spRoot);
        if (pkScene)
            pkScene->GetSceneRoot()->Update(0.0f);
        // A null scene is passed on, so that the caller's ASSERT_NE reports it.
        return pkScene;
    }
    // Dereferences the scene without a check, so a test must assert that it is not null first.
    NiNode* Group(CAppSceneBase* pkScene, int32_t iGroup) { return NiCastTo<NiNode>(pkScene->GetGroupNode(iGroup)); }

    std::unique_ptr<NiFakeShaderRegistry> m_pkRegistry;
    NiRefPtr<NiNode> m_spRoot;
};

TEST_F(CAppShadowTest, SettingSelectsTheTechniqueAndThreeActsAsTwo)
{
    ASSERT_NE(MakeShadowScene(), nullptr);
    CAppShadowManager* pkShadows = CAppShadowManager::GetInstance();
    // Blob shadows from the start.
    EXPECT_EQ(pkShadows->GetTechniqueKind(), 1);
    EXPECT_TRUE(pkShadows->UsesBlobShadows());
    EXPECT_EQ(pkShadows->GetShadowCamera(), nullptr);

    // The order matters, because an unknown setting keeps the technique chosen before it: 7 comes
    // after 1 and stays at 1, while 9 comes after 3 and stays at 2.
    struct Case
    {
        uint32_t uiSetting;
        int32_t iKind;
    } akCases[] = {{2, 2}, {0, 0}, {3, 2}, {1, 1}, {7, 1}, {3, 2}, {9, 2}, {0, 0}};
    for (const Case& kCase : akCases)
    {
        pkShadows->GetShadowOnItem()->SetIntValue(kCase.uiSetting);
        EXPECT_EQ(pkShadows->GetTechniqueKind(), kCase.iKind) << kCase.uiSetting;
        // The shadow camera exists exactly while the shadow map is the technique, so it must also
        // disappear on each step back to 0 or 1.
        EXPECT_EQ(pkShadows->GetShadowCamera() != nullptr, kCase.iKind == 2) << kCase.uiSetting;
    }
}

// The options' level goes through the setting, so DID_SHADOWON shows what was asked; a level above 3 changes
// neither the setting nor the technique.
TEST_F(CAppShadowTest, TheOptionsLevelSelectsTheTechniqueThroughTheSetting)
{
    ASSERT_NE(MakeShadowScene(), nullptr);
    CAppShadowManager* pkShadows = CAppShadowManager::GetInstance();
    // The rows build on each other. Level 4 after 0 leaves both values at 0. Level 3 is stored as
    // 3 but selects technique 2, and level 100 after it leaves the setting at 3 and the technique
    // at 2.
    struct Case
    {
        uint32_t uiLevel;
        int32_t iKind;
        uint32_t uiSetting;
    } akCases[] = {{0, 0, 0}, {4, 0, 0}, {2, 2, 2}, {1, 1, 1}, {3, 2, 3}, {100, 2, 3}, {1, 1, 1}};
    for (const Case& kCase : akCases)
    {
        pkShadows->SetShadowLevel(kCase.uiLevel);
        EXPECT_EQ(pkShadows->GetTechniqueKind(), kCase.iKind) << kCase.uiLevel;
        EXPECT_EQ(pkShadows->GetShadowOnItem()->GetUInt(), kCase.uiSetting) << kCase.uiLevel;
    }
}

TEST_F(CAppShadowTest, WithoutPixelShader2OrAFloatTargetTheShadowMapIsNeverChosen)
{
    // Each case takes away one requirement and keeps the other, so a refusal can be put down to
    // that one alone.
    struct Case
    {
        const char* pcName;
        DWORD uiPixelShader;
        bool bFloatTarget;
    } akCases[] = {
        {"pixel shader 1.4", D3DPS_VERSION(1, 4), true},
        {"no R32F target", D3DPS_VERSION(3, 0), false},
    };
    for (const Case& kCase : akCases)
    {
        // Both managers go before the renderer is replaced, so the ones made for this case meet
        // the new device and its capabilities.
        CAppShadowManager::DestroyInstance();
        CAppSceneManager::DestroyInstance();
        // The Direct3D object takes its answers when it is made.
        detail::D3D9AdapterAnswers& kAnswers = detail::GetD3D9Recording()->m_kAnswers;
        // A copy, not a reference: the replacement below calls it, and through a reference it
        // would end up calling itself without end.
        auto fnDefault = kAnswers.kCheckDeviceFormat;
        kAnswers.kCheckDeviceFormat = [&](UINT uiAdapter, D3DDEVTYPE eType, D3DFORMAT eAdapter, DWORD uiUsage,
                                          D3DRESOURCETYPE eResource, D3DFORMAT eFormat) -> HRESULT
        {
            // Only the R32F question is refused; every other format gets the usual answer, so the
            // renderer can still be created.
            if (eFormat == D3DFMT_R32F && !kCase.bFloatTarget)
                return D3DERR_NOTAVAILABLE;
            return fnDefault(uiAdapter, eType, eAdapter, uiUsage, eResource, eFormat);
        };
        RecreateRenderer([&](D3DCAPS9& kCaps) { kCaps.PixelShaderVersion = kCase.uiPixelShader; });
        CAppSceneBase* pkScene = MakeShadowScene();
        ASSERT_NE(pkScene, nullptr) << kCase.pcName;
        NiTriShape* pkGround = AddTextured(Group(pkScene, CAppSceneBase::GROUP_GROUND), "FxBaseMap_NoLighting");
        CAppShadowManager* pkShadows = CAppShadowManager::GetInstance();
        pkShadows->SetTechnique(2);
        // The refused request ends in blob shadows, not in no shadows.
        EXPECT_EQ(pkShadows->GetTechniqueKind(), 1) << kCase.pcName;
        // The technique object can be fetched even when the device rules it out; it is just not
        // initialized, and the ground's material name below shows that no receiver was swapped.
        EXPECT_FALSE(pkShadows->GetShadowMapTechnique()->IsInitialized()) << kCase.pcName;
        EXPECT_STREQ(ActiveMaterialName(pkGround), "FxBaseMap_NoLighting") << kCase.pcName;
        // The replacement refers to kCase and fnDefault, which end with this iteration. Putting
        // the default back also lets the next case copy the real answer instead of this one.
        kAnswers.kCheckDeviceFormat = fnDefault;
    }
}

TEST_F(CAppShadowTest, ShadowMapSwapsTheReceiversAndSetsItsConstants)
{
    // The constants are registered with zero before the switch, so the values read back later must
    // have been written by the shadow code.
    const float fZero = 0.0f;
    const NiInternedString kCosName("g_fShadowCosTheta");
    const NiInternedString kColorName("g_fShadowColor");
    ASSERT_TRUE(NiShaderRegistry::AddGlobalShaderConstant(kCosName, 4, sizeof(float), &fZero));
    ASSERT_TRUE(NiShaderRegistry::AddGlobalShaderConstant(kColorName, 4, sizeof(float), &fZero));

    CAppSceneBase* pkScene = MakeShadowScene();
    ASSERT_NE(pkScene, nullptr);
    NiNode* pkGround = Group(pkScene, CAppSceneBase::GROUP_GROUND);
    // One shape for each outcome: a twin named by a prefix, a twin named by a suffix, a material
    // without a twin, a marked shape, and one shape in each of two groups other than the ground.
    NiTriShape* pkBase = AddTextured(pkGround, "FxBaseMap_NoLighting");
    NiTriShape* pkBlender = AddTextured(pkGround, "FxLightmapAlphaTextureBlender_1322");
    NiTriShape* pkOther = AddTextured(pkGround, "FxSomethingElse");
    NiTriShape* pkMarked = AddTextured(pkGround, "FxDetailMap_NoLighting", "NoShadow");
    NiTriShape* pkBuilding = AddTextured(Group(pkScene, CAppSceneBase::GROUP_BUILDING), "FxBaseMap_NoLighting");
    NiTriShape* pkObject = AddTextured(Group(pkScene, CAppSceneBase::GROUP_OBJECT), "FxBaseMap_NoLighting");

    // All three affect switches off: the ground still receives.
    CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstance();
    CAppShadowManager* pkShadows = CAppShadowManager::GetInstance();
    static_cast<CAppBoolData*>(pkRegistry->GetOrCreate("DID_SHADOWAFFECTBUILDING", eBOOL))->SetBoolValue(false);
    pkShadows->GetShadowOnItem()->SetIntValue(2);
    ASSERT_EQ(pkShadows->GetTechniqueKind(), 2);
    EXPECT_STREQ(ActiveMaterialName(pkBase), "FxShadowBaseMap_NoLighting");
    EXPECT_STREQ(ActiveMaterialName(pkBlender), "FxLightmapAlphaTextureBlender_1322_Shadow");
    EXPECT_STREQ(ActiveMaterialName(pkOther), "FxSomethingElse");
    EXPECT_STREQ(ActiveMaterialName(pkMarked), "FxDetailMap_NoLighting");
    EXPECT_STREQ(ActiveMaterialName(pkBuilding), "FxBaseMap_NoLighting");
    EXPECT_STREQ(ActiveMaterialName(pkObject), "FxBaseMap_NoLighting");
    // The ground carries the shadow texture's effect.
    CAppShadowMapTechnique* pkMap = pkShadows->GetShadowMapTechnique();
    ASSERT_NE(pkMap->GetTextureEffect(), nullptr);
    // The effect hangs on the group node, once for all four shapes below it, and is gone again
    // after the switch to blob shadows.
    EXPECT_EQ(pkGround->GetEffectList().GetCount(), 1u);

    // Light distance 3000: cos(3000 / 20000); the colour from its item.
    uint32_t uiSize = 0;
    const void* pvData = nullptr;
    ASSERT_TRUE(NiShaderRegistry::GetGlobalShaderConstant(kCosName, uiSize, pvData));
    // 3000 / 20000 is 0.15 radians, and cos(0.15) is about 0.98877.
    EXPECT_NEAR(*static_cast<const float*>(pvData), 0.98877f, 1e-5f);
    ASSERT_TRUE(NiShaderRegistry::GetGlobalShaderConstant(kColorName, uiSize, pvData));
    EXPECT_NEAR(*static_cast<const float*>(pvData), 0.4f, 1e-6f);

    // Buildings join when their switch is on; everything goes back with blob shadows.
    static_cast<CAppBoolData*>(pkRegistry->GetOrCreate("DID_SHADOWAFFECTBUILDING", eBOOL))->SetBoolValue(true);
    // Settings 2 and 3 both mean the shadow map, so this step keeps the technique. The building is
    // checked only after the switch and the setting have both changed.
    pkShadows->GetShadowOnItem()->SetIntValue(3);
    EXPECT_STREQ(ActiveMaterialName(pkBuilding), "FxShadowBaseMap_NoLighting");
    pkShadows->GetShadowOnItem()->SetIntValue(1);
    for (NiTriShape* pkShape : {pkBase, pkBuilding, pkObject})
        EXPECT_STREQ(ActiveMaterialName(pkShape), "FxBaseMap_NoLighting");
    EXPECT_STREQ(ActiveMaterialName(pkBlender), "FxLightmapAlphaTextureBlender_1322");
    EXPECT_STREQ(ActiveMaterialName(pkOther), "FxSomethingElse");
    EXPECT_EQ(pkGround->GetEffectList().GetCount(), 0u);

    // The test added these constants itself and removes them, since the registry may be one that
    // outlives the fixture.
    NiShaderRegistry::ReleaseGlobalShaderConstant(kCosName);
    NiShaderRegistry::ReleaseGlobalShaderConstant(kColorName);
}

TEST_F(CAppShadowTest, CastersLieInBothViewsAndAreDrawnWithTheShadowMaterial)
{
    CAppSceneBase* pkScene = MakeShadowScene();
    ASSERT_NE(pkScene, nullptr);
    NiNode* pkActors = Group(pkScene, CAppSceneBase::GROUP_ACTOR);
    m_kHooks.m_kPlayer = NiVector3(1000.0f, 0.0f, 0.0f);

    // A character in view, one behind the camera (its shadow would still fall near the player), a blob disc, a
    // particle system and a character marked "NoShadow".
    std::vector<std::string> kDrawn;
    // Only lends its geometry data to the probe and never joins the scene, which is why the probe
    // gets a translation of its own.
    NiRefPtr<NiTriShape> spShape = MakeTriangle(NiVector3(1000.0f, 0.0f, 0.0f), 10.0f);
    auto* pkInView = new ProbeTriangle(static_cast<NiTriShapeData*>(spShape->GetModelData()), [] {});
    pkInView->SetTranslate(NiVector3(1000.0f, 0.0f, 0.0f));
    pkInView->SetActiveMaterial(NiSingleShaderMaterial::Create("FxSkinningBaseMap", false));
    // Set after construction because the probe needs the shape's own pointer. It notes which
    // material is active at the moment of drawing, which cannot be seen afterwards.
    pkInView->m_kProbe = [&, pkInView] { kDrawn.push_back(ActiveMaterialName(pkInView)); };
    pkActors->AddChildNode(pkInView);
    NiTriShape* pkBehind = MakeTriangle(NiVector3(-200.0f, 0.0f, 0.0f), 10.0f);
    // It has the same material as the character in view, so its place is what keeps it out.
    pkBehind->SetActiveMaterial(NiSingleShaderMaterial::Create("FxSkinningBaseMap", false));
    pkActors->AddChildNode(pkBehind);
    NiTriShape* pkDisc = MakeTriangle(NiVector3(1000.0f, 50.0f, 0.0f), 10.0f);
    pkDisc->AddExtraData("CircleShadow", new NiStringExtraData(""));
    pkActors->AddChildNode(pkDisc);
    auto* pkParticles = new NiParticles;
    pkParticles->SetTranslate(NiVector3(1000.0f, -50.0f, 0.0f));
    pkActors->AddChildNode(pkParticles);
    auto* pkMarked = new NiNode;
    // The mark sits on the parent node; the triangle below carries none itself.
    pkMarked->AddExtraData("NoShadow", new NiStringExtraData(""));
    pkMarked->AddChildNode(MakeTriangle(NiVector3(1000.0f, 20.0f, 0.0f), 10.0f));
    pkActors->AddChildNode(pkMarked);
    // Culling works on world positions and bounds, so the update must follow the last added child.
    pkScene->GetSceneRoot()->Update(0.0f);
    pkScene->GetSceneRoot()->RebuildPropertyState();

    CAppShadowManager* pkShadows = CAppShadowManager::GetInstance();
    pkShadows->SetTechnique(2);
    ASSERT_EQ(pkShadows->GetTechniqueKind(), 2);
    // The idle update runs between frames' target groups.
    ASSERT_TRUE(m_spDX9->EndUsingRenderTargetGroup());
    // Runs the whole pass, culling and drawing; the checks below read what it left behind.
    pkShadows->Update();
    ASSERT_TRUE(m_spDX9->BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL));

    CAppShadowMapTechnique* pkMap = pkShadows->GetShadowMapTechnique();
    // The light camera looks down along the world light's sun from 3000 behind the player.
    NiCamera* pkLight = pkMap->GetLightCamera();
    const NiVector3 kDirection = pkLight->GetWorldRotate().GetColumn(0);
    EXPECT_LT(kDirection.z, -0.9f);
    // The offset is minus 3000 times the view direction, column 0 of the rotation. A light
    // pointing straight down, (0, 0, -1), would put the camera at (1000, 0, 3000).
    const NiVector3 kBehind = pkLight->GetWorldTranslate() - m_kHooks.m_kPlayer;
    EXPECT_NEAR(kBehind.x, -3000.0f * kDirection.x, 0.5f);
    EXPECT_NEAR(kBehind.y, -3000.0f * kDirection.y, 0.5f);
    EXPECT_NEAR(kBehind.z, -3000.0f * kDirection.z, 0.5f);

    NiVisibleArray& kCasters = pkMap->GetCasters();
    ASSERT_EQ(kCasters.GetCount(), 1u);
    EXPECT_EQ(kCasters.GetAt(0), pkInView);
    // Exactly one draw, made with the shadow material; the next check shows that the character's
    // own material is active again afterwards.
    ASSERT_EQ(kDrawn, (std::vector<std::string>{"FxGenerateShadow"}));
    EXPECT_STREQ(ActiveMaterialName(pkInView), "FxSkinningBaseMap");

    // A caster with a geometry morpher is left out of the pass.
    NiRefPtr<NiGeomMorpherController> spMorpher = new NiGeomMorpherController;
    spMorpher->SetTarget(pkInView);
    // Emptied so that only draws of the second pass can show up.
    kDrawn.clear();
    ASSERT_TRUE(m_spDX9->EndUsingRenderTargetGroup());
    pkShadows->Update();
    ASSERT_TRUE(m_spDX9->BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL));
    EXPECT_TRUE(kDrawn.empty());
    spMorpher->SetTarget(nullptr);

    // Blob shadows: no light camera, so nothing casts.
    pkShadows->SetTechnique(1);
    // The array still belongs to the shadow-map technique and may hold casters of an earlier pass.
    // It is emptied so that the count shows only what the direct call to the culler adds.
    kCasters.RemoveAll();
    pkMap->GetCasterCuller()->ProcessCasters(m_spCamera, pkActors, &kCasters);
    EXPECT_EQ(kCasters.GetCount(), 0u);
}
