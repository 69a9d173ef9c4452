// Shader assignment for map geometry: the base rule's unlit materials by texture maps, the sea's height-fog rule
// and switch, and the dungeon's point-light variants.
#include "CAppSceneDungeon.h"
#include "CAppSceneOcean.h"
#include "CAppSceneTown.h"
#include "NiMaterial.h"
#include "NiNode.h"
#include "NiSingleShaderMaterial.h"
#include "NiStringExtraData.h"
#include "NiTexturingProperty.h"
#include "SceneTestSupport.h"

#include <string>

namespace
{
// Builds small triangle shapes with chosen texture maps and starting materials, runs them through
// the scene classes' shader assignment and compares the name of the material left active.
// MakeTextured turns the flags below into a shape, and ActiveName turns the outcome into a string
// for the expectations. One test drives a town scene through a table, two cover the sea's
// assignment and its on and off switch, and the last one puts point-light variants on an actor and
// takes them off. The flags combine by bitwise or, with NO_TEXTURING overriding the other three.
enum MapBits : uint32_t
{
    BASE_MAP = 1,
    DETAIL_MAP = 2,
    DECAL_MAP = 4,
    NO_TEXTURING = 8
};

// A triangle with the asked texture maps (the decal on coordinate set uiDecalSet) and active material.
NiTriShape* MakeTextured(uint32_t uiMaps, const char* pcMaterial = nullptr, uint32_t uiDecalSet = 1,
                         const char* pcName = "geom")
{
    NiTriShape* pkShape = MakeTriangle(NiVector3(10.0f, 0.0f, 0.0f));
    pkShape->SetName(pcName);
    // NO_TEXTURING leaves the texturing property off entirely, which is a different input from a
    // property that has no base map.
    if (!(uiMaps & NO_TEXTURING))
    {
        auto* pkTexturing = new NiTexturingProperty;
        // The maps hold a null texture, so only their presence and their coordinate set can
        // influence the choice. Base and detail use set 0.
        if (uiMaps & BASE_MAP)
            pkTexturing->SetBaseMap(new NiTexturingProperty::Map(nullptr, 0));
        if (uiMaps & DETAIL_MAP)
            pkTexturing->SetDetailMap(new NiTexturingProperty::Map(nullptr, 0));
        if (uiMaps & DECAL_MAP)
            pkTexturing->SetDecalMap(0, new NiTexturingProperty::Map(nullptr, uiDecalSet));
        pkShape->AddRenderProperty(pkTexturing);
    }
    if (pcMaterial)
        pkShape->SetActiveMaterial(NiSingleShaderMaterial::Create(pcMaterial, false));
    return pkShape;
}

// A missing material and a material without a name both give "", so an expected "" means that no
// named material is active.
std::string ActiveName(const NiGeometry* pkGeometry)
{
    const NiMaterial* pkMaterial = pkGeometry->GetActiveMaterial();
    return pkMaterial && pkMaterial->GetName().GetString() ? pkMaterial->GetName().GetString() : "";
}

// Opens the light root to the test, which can then use the same dungeon first without lights and
// then with them.
class OpenDungeon : public CAppSceneDungeon
{
public:
    void SetOmniLightRoot(NiNode* pkRoot) { m_spOmniLightRoot = pkRoot; }
};

class CAppSceneShadersTest : public SceneTestBase
{
};

TEST_F(CAppSceneShadersTest, BaseRuleChoosesTheUnlitMaterialByTextureMaps)
{
    // With base, detail and decal maps the decal's set decides: 1 gives
    // FxDetailMap_Decal_NoLighting, 2 gives the 123 variant and 0 gives nothing. A starting
    // material can outweigh this: FxDetailMap_Decal_123 leads to the 123 variant even on set 1,
    // while FxGrass is kept although a base map is present.
    struct Case
    {
        uint32_t uiMaps;
        const char* pcMaterial;
        uint32_t uiDecalSet;
        const char* pcExpected; // "" keeps no material
    } akCases[] = {
        {BASE_MAP, nullptr, 1, "FxBaseMap_NoLighting"},
        {BASE_MAP | DETAIL_MAP, nullptr, 1, "FxDetailMap_NoLighting"},
        {BASE_MAP | DECAL_MAP, nullptr, 1, "FxBaseMap_Decal_NoLighting"},
        {BASE_MAP | DETAIL_MAP | DECAL_MAP, nullptr, 1, "FxDetailMap_Decal_NoLighting"},
        {BASE_MAP | DETAIL_MAP | DECAL_MAP, nullptr, 2, "FxDetailMap_Decal_123_NoLighting"},
        {BASE_MAP | DETAIL_MAP | DECAL_MAP, nullptr, 0, ""},
        {DETAIL_MAP, nullptr, 1, ""},
        {NO_TEXTURING, nullptr, 1, ""},
        {NO_TEXTURING, "FxMetalBaseMap", 1, "FxMetalBaseMap"},
        {BASE_MAP, "FxMetalBaseMap", 1, "FxBaseMap_NoLighting"},
        {BASE_MAP | DETAIL_MAP, "FxMetalBaseMap", 1, "FxDetailMap_NoLighting"},
        {BASE_MAP | DETAIL_MAP | DECAL_MAP, "FxDetailMap_Decal", 1, "FxDetailMap_Decal_NoLighting"},
        {BASE_MAP | DETAIL_MAP, "FxDetailMap_Decal", 1, "FxDetailMap_Decal"},
        {BASE_MAP | DETAIL_MAP | DECAL_MAP, "FxDetailMap_Decal_123", 1, "FxDetailMap_Decal_123_NoLighting"},
        {BASE_MAP, "FxGrass", 1, "FxGrass"},
    };
    CAppSceneTown kTown;
    for (const Case& kCase : akCases)
    {
        // Each row gets a new tree, so no material carries over to the next. The shape sits two
        // levels down, which makes the assignment descend through the inner node to reach it.
        NiRefPtr<NiNode> spRoot = new NiNode;
        NiRefPtr<NiNode> spInner = new NiNode;
        spRoot->AddChildNode(spInner);
        NiTriShape* pkShape = MakeTextured(kCase.uiMaps, kCase.pcMaterial, kCase.uiDecalSet);
        spInner->AddChildNode(pkShape);
        kTown.AssignShaders(spRoot);
        EXPECT_EQ(ActiveName(pkShape), kCase.pcExpected)
            << kCase.uiMaps << " " << (kCase.pcMaterial ? kCase.pcMaterial : "-");
        // Looks at the instance only where the rule put in a new material. Rows expecting "" have
        // none, and a kept one such as FxGrass is still the object that MakeTextured set.
        if (*kCase.pcExpected && (!kCase.pcMaterial || std::string(kCase.pcMaterial) != kCase.pcExpected))
        {
            // The scene's own material object, with extra data -1.
            const NiMaterialInstance* pkInstance = pkShape->GetMaterialInstance(pkShape->GetActiveMaterialIndex());
            ASSERT_NE(pkInstance, nullptr);
            EXPECT_EQ(pkInstance->GetMaterialExtraData(), 0xFFFFFFFFu);
        }
    }
}

TEST_F(CAppSceneShadersTest, SeaRuleGivesHeightFogVariantsExceptToExcludedObjects)
{
    CAppSceneOcean kSea;
    NiRefPtr<NiNode> spRoot = new NiNode;
    NiTriShape* pkPlain = MakeTextured(BASE_MAP);
    NiTriShape* pkDetail = MakeTextured(BASE_MAP | DETAIL_MAP);
    // The starting name has no Fx prefix, but the height-fog result below does.
    NiTriShape* pkBlender = MakeTextured(BASE_MAP, "VCAlphaTextureBlender");
    // Only a base map is present, yet the result is the detail variant: here the starting
    // material's name decides, not the maps.
    NiTriShape* pkLit = MakeTextured(BASE_MAP, "FxDetailMap_Lighting_HeightFog");
    NiTriShape* pkOther = MakeTextured(BASE_MAP, "FxGrass");
    // Its material has a height-fog variant, but without a texturing property the shape keeps what
    // it has.
    NiTriShape* pkUntextured = MakeTextured(NO_TEXTURING, "FxBaseMap_NoLighting");
    // Same maps as pkPlain; the name alone keeps this one on the base rule's material.
    NiTriShape* pkFlower = MakeTextured(BASE_MAP, nullptr, 1, "flower_low");
    NiTriShape* pkMarked = MakeTextured(BASE_MAP);
    // User properties travel as the "UserPropBuffer" string datum.
    NiStringExtraData* pkProperties = new NiStringExtraData(NiInternedString("NoHeightFog = 1"));
    pkProperties->SetName("UserPropBuffer");
    pkMarked->AddExtraData(pkProperties);
    // Children of a node named "water" are judged again by the sea rule.
    NiRefPtr<NiNode> spWater = new NiNode;
    spWater->SetName("water_group");
    NiTriShape* pkUnderWater = MakeTextured(BASE_MAP);
    spWater->AddChildNode(pkUnderWater);
    // The list type is spelled out because the elements are of different pointer types, from which
    // a braced list could not deduce one.
    for (NiAVObject* pkChild : std::initializer_list<NiAVObject*>{pkPlain, pkDetail, pkBlender, pkLit, pkOther,
                                                                  pkUntextured, pkFlower, pkMarked, spWater})
        spRoot->AddChildNode(pkChild);

    kSea.AssignShaders(spRoot);
    EXPECT_EQ(ActiveName(pkPlain), "FxBaseMap_NoLighting_HeightFog");
    EXPECT_EQ(ActiveName(pkDetail), "FxDetailMap_NoLighting_HeightFog");
    EXPECT_EQ(ActiveName(pkBlender), "FxVCAlphaTextureBlender_HeightFog");
    EXPECT_EQ(ActiveName(pkLit), "FxDetailMap_NoLighting_HeightFog");
    EXPECT_EQ(ActiveName(pkOther), "FxGrass");
    EXPECT_EQ(ActiveName(pkUntextured), "FxBaseMap_NoLighting");
    EXPECT_EQ(ActiveName(pkFlower), "FxBaseMap_NoLighting");
    EXPECT_EQ(ActiveName(pkMarked), "FxBaseMap_NoLighting");
    EXPECT_EQ(ActiveName(pkUnderWater), "FxBaseMap_NoLighting_HeightFog");

    // A town never produces the height-fog variants.
    CAppSceneTown kTown;
    NiTriShape* pkTownShape = MakeTextured(BASE_MAP);
    kTown.AssignShaders(pkTownShape);
    // The shape has no parent node to own it, so this reference frees it when the test ends.
    NiRefPtr<NiAVObject> spKeep = pkTownShape;
    EXPECT_EQ(ActiveName(pkTownShape), "FxBaseMap_NoLighting");
}

TEST_F(CAppSceneShadersTest, HeightFogSwitchReturnsEveryListedMaterial)
{
    CAppSceneOcean kSea;
    NiRefPtr<NiNode> spRoot = new NiNode;
    // The off column is not always the start: VCAlphaTextureBlender comes back as
    // FxVCAlphaTextureBlender. FxGrass is not a listed material and passes through both calls
    // unchanged.
    struct Case
    {
        const char* pcStart;
        const char* pcOn;
        const char* pcOff;
    } akCases[] = {
        {"FxBaseMap_NoLighting", "FxBaseMap_NoLighting_HeightFog", "FxBaseMap_NoLighting"},
        {"FxDetailMap_NoLighting", "FxDetailMap_NoLighting_HeightFog", "FxDetailMap_NoLighting"},
        {"FxVCAlphaTextureBlender", "FxVCAlphaTextureBlender_HeightFog", "FxVCAlphaTextureBlender"},
        {"FxVCAlphaTextureBlender_132", "FxVCAlphaTextureBlender_132_HeightFog", "FxVCAlphaTextureBlender_132"},
        {"VCAlphaTextureBlender", "FxVCAlphaTextureBlender_HeightFog", "FxVCAlphaTextureBlender"},
        {"FxGrass", "FxGrass", "FxGrass"},
    };
    std::vector<NiTriShape*> kShapes;
    for (const Case& kCase : akCases)
    {
        // Pushed in table order, so kShapes[i] belongs to akCases[i] in both loops below.
        kShapes.push_back(MakeTextured(BASE_MAP, kCase.pcStart));
        spRoot->AddChildNode(kShapes.back());
    }
    NiRefPtr<NiNode> spFoam = new NiNode;
    spFoam->SetName("coast_foam");
    // This material would be switched elsewhere in the tree. The shape itself is named "geom", so
    // it is the parent's name that exempts it.
    NiTriShape* pkFoam = MakeTextured(BASE_MAP, "FxBaseMap_NoLighting");
    spFoam->AddChildNode(pkFoam);
    spRoot->AddChildNode(spFoam);

    kSea.EnableHeightFog(spRoot);
    for (size_t i = 0; i < kShapes.size(); ++i)
        EXPECT_EQ(ActiveName(kShapes[i]), akCases[i].pcOn) << akCases[i].pcStart;
    EXPECT_EQ(ActiveName(pkFoam), "FxBaseMap_NoLighting");
    // Works on the tree as EnableHeightFog left it, so this checks the way back from the fog
    // variants and not from the starting materials.
    kSea.DisableHeightFog(spRoot);
    for (size_t i = 0; i < kShapes.size(); ++i)
        EXPECT_EQ(ActiveName(kShapes[i]), akCases[i].pcOff) << akCases[i].pcStart;
}

TEST_F(CAppSceneShadersTest, DungeonSwitchesActorMaterialsToPointLightVariantsOnlyWithItsLights)
{
    OpenDungeon kDungeon;
    NiRefPtr<NiNode> spActor = new NiNode;
    NiTriShape* pkSkin = MakeTextured(BASE_MAP, "FxSkinningBaseMap");
    NiTriShape* pkHair = MakeTextured(BASE_MAP, "FxSkinningHairBaseMap");
    NiTriShape* pkCulled = MakeTextured(BASE_MAP, "FxMetalBaseMap");
    // Culled shapes are passed over: this one keeps FxMetalBaseMap even once the lights are there.
    pkCulled->SetAppCulled(true);
    NiTriShape* pkOther = MakeTextured(BASE_MAP, "FxGrass");
    for (NiAVObject* pkChild : std::initializer_list<NiAVObject*>{pkSkin, pkHair, pkCulled, pkOther})
        spActor->AddChildNode(pkChild);

    // Without its omni-light root nothing changes; a town never changes anything.
    EXPECT_FALSE(kDungeon.ApplyPointLightShaders(spActor));
    EXPECT_EQ(ActiveName(pkSkin), "FxSkinningBaseMap");
    CAppSceneTown kTown;
    EXPECT_FALSE(kTown.ApplyPointLightShaders(spActor));
    EXPECT_EQ(ActiveName(pkSkin), "FxSkinningBaseMap");

    // An empty node is enough: the presence of the root counts, not the lights below it.
    kDungeon.SetOmniLightRoot(new NiNode);
    // The result is false here too, although the materials do change, so it cannot be used to tell
    // whether variants were applied.
    EXPECT_FALSE(kDungeon.ApplyPointLightShaders(spActor));
    EXPECT_EQ(ActiveName(pkSkin), "FxSkinningBaseMap_PL");
    EXPECT_EQ(ActiveName(pkHair), "FxSkinningHairBaseMap_PL");
    EXPECT_EQ(ActiveName(pkCulled), "FxMetalBaseMap");
    EXPECT_EQ(ActiveName(pkOther), "FxGrass");
    // Takes the variants off again by name, for example FxSkinningBaseMap_PL back to
    // FxSkinningBaseMap.
    kDungeon.RemovePointLightShaders(spActor);
    EXPECT_EQ(ActiveName(pkSkin), "FxSkinningBaseMap");
    EXPECT_EQ(ActiveName(pkHair), "FxSkinningHairBaseMap");
}
} // namespace
