// The standard material's descriptor (built from real shapes, properties and effects), pass planning with the
// texture-coordinate assignment, the vertex declaration and the texture-transform binding.
#include "NiStandardMaterial.h"
#include "NiAmbientLight.h"
#include "NiDirectionalLight.h"
#include "NiFogProperty.h"
#include "NiMaterialFragmentLibrary.h"
#include "NiMaterialResource.h"
#include "NiObjectNETTestFiles.h"
#include "NiPointLight.h"
#include "NiRecordingConstantMap.h"
#include "NiShader.h"
#include "NiShaderDeclaration.h"
#include "NiSpecularProperty.h"
#include "NiSpotLight.h"
#include "NiStandardFragmentLibrary.h"
#include "NiTextureEffect.h"
#include "NiVertexColorProperty.h"
#include "StandardMaterialTestObjects.h"

#include <gtest/gtest.h>

#include <functional>

#include <string>
#include <vector>

using StdBits = NiStandardMaterialDescriptorBits;

// Checks how a standard material turns scene state into shader programs. The main path runs from a
// shape, its properties and its effects through BuildDescriptor to one material descriptor, which
// PlanPasses then splits into a vertex and a pixel program descriptor. Tests of later steps, such
// as the vertex declaration and the resource binding, start from handmade descriptors instead, so
// they need no scene. Descriptor fields are read and written through StdBits by name. Google Test
// makes a new fixture object for each test, so a material option set in one test does not reach
// the next.
class NiStandardMaterialTest : public ::testing::Test
{
protected:
    // A failed ASSERT here makes Google Test skip the test body, so no test runs with a material
    // that was built on a null library.
    void SetUp() override
    {
        m_spLibrary = NiStandardFragmentLibrary::Create();
        ASSERT_TRUE(m_spLibrary);
        m_spMaterial = new NiStandardMaterial(m_spLibrary, false);
    }

    // EXPECT is used because the ASSERT macros return without a value and cannot stand in a
    // function that returns one. After a failed build the caller therefore goes on with whatever
    // the descriptor holds, and its own checks report further failures.
    NiMaterialDescriptor Build(NiTriShape* pkShape, StdMatScene& kScene, bool bEffects = true)
    {
        NiMaterialDescriptor kDescriptor;
        EXPECT_TRUE(m_spMaterial->BuildDescriptor(pkShape, nullptr, kScene.spState,
                                                  bEffects ? kScene.spEffects.Get() : nullptr, kDescriptor));
        return kDescriptor;
    }

    // A texturing property with the apply mode MODULATE; the test adds maps.
    static NiTexturingProperty* Texturing(StdMatScene& kScene)
    {
        // The property joins the scene before any map is set on it. That works because the
        // property is shared by pointer and BuildDescriptor reads it only when Build is called, so
        // maps set through the returned pointer still count.
        auto* pkTexturing = new NiTexturingProperty;
        pkTexturing->SetApplyMode(NiTexturingProperty::APPLY_MODULATE);
        kScene.Add(pkTexturing);
        return pkTexturing;
    }

    // Returns a new effect that is already switched on, since a switched-off effect adds nothing
    // to the descriptor. The caller hands it to a scene, which then keeps it; a test that wants
    // the effect off must call SetSwitch again afterwards.
    static NiTextureEffect* Effect(std::uint32_t uiType, std::uint32_t uiGen, bool bClip = false)
    {
        auto* pkEffect = new NiTextureEffect;
        pkEffect->SetTextureType(uiType);
        pkEffect->SetTextureCoordGen(uiGen);
        pkEffect->SetClippingPlaneEnable(bClip);
        pkEffect->SetSwitch(true);
        return pkEffect;
    }

    // Members are destroyed in reverse order, so the material lets go of the library before the
    // fixture drops its own reference.
    NiRefPtr<NiMaterialFragmentLibrary> m_spLibrary;
    NiRefPtr<NiStandardMaterial> m_spMaterial;
};

// The three options are expected to start as false. The last test in this file relies on that
// starting point when it turns each one on.
TEST_F(NiStandardMaterialTest, ConstructionVersionsAndOptions)
{
    EXPECT_STREQ(m_spMaterial->GetName().GetString(), "NiStandardMaterial");
    EXPECT_STREQ(m_spMaterial->GetDescriptorIdentifier().GetString(), "NiStandardMaterialDescriptor");
    EXPECT_FALSE(m_spMaterial->GetForcePerPixelLighting());
    EXPECT_FALSE(m_spMaterial->GetSaturateShading());
    EXPECT_FALSE(m_spMaterial->GetSaturateTextures());
    // Program version 12 in the high half, plus the standard library's version 1.
    EXPECT_EQ(m_spMaterial->GetProgramVersion(0), (12u << 16) + 1u);
    // Both arguments give the same number, 12 * 65536 + 1 = 786433, so the version does not depend
    // on which program is asked about. A change of the library's version alone would show up in
    // the low half.
    EXPECT_EQ(m_spMaterial->GetProgramVersion(1), (12u << 16) + 1u);
    EXPECT_TRUE(NiIsKindOf(NiFragmentMaterial::ms_kTypeRecord, m_spMaterial.Get()));
    EXPECT_EQ(m_spMaterial->CreateShader(NiMaterialDescriptor()), nullptr); // no current renderer
}

// The smallest complete path: one mesh, one base map, no lights and one resulting pass. Lighting
// stays on with a light count of zero, because the lighting bit comes from the property state and
// not from the number of lights.
TEST_F(NiStandardMaterialTest, BaseMapMeshWithoutLights)
{
    // The arguments are whether the mesh has normals, whether it has vertex colours, and how many
    // texture-coordinate sets it carries.
    NiRefPtr<NiTriShape> spShape = StdMatShape(true, false, 1);
    StdMatScene kScene;
    Texturing(kScene)->SetBaseMap(StdMatMap(0));
    const NiMaterialDescriptor kDescriptor = Build(spShape, kScene);

    EXPECT_STREQ(kDescriptor.GetIdentifier().GetString(), "NiStandardMaterialDescriptor");
    EXPECT_EQ(StdBits::Get(kDescriptor, StdBits::MD_NORMALS), 1u);
    EXPECT_EQ(StdBits::GetUVSetCount(kDescriptor), 1u);
    EXPECT_TRUE(StdBits::IsSet(kDescriptor, StdBits::MD_BASE_MAP));
    EXPECT_TRUE(StdBits::IsSet(kDescriptor, StdBits::MD_LIGHTING));
    EXPECT_TRUE(StdBits::IsSet(kDescriptor, StdBits::MD_PER_VERTEX_LIGHTING));
    EXPECT_EQ(StdBits::Get(kDescriptor, StdBits::MD_LIGHT_COUNTS), 0u);
    // In the material descriptor a texture slot names the mesh's coordinate set directly. Planning
    // replaces this with two steps, from slot to output in the pixel descriptor and from output to
    // set in the vertex descriptor.
    EXPECT_EQ(StdBits::Get(kDescriptor, StdBits::MDTextureSlotSet(0)), 0u);
    EXPECT_FALSE(StdBits::IsSet(kDescriptor, StdBits::MDTextureSlotTransform(0)));

    NiRenderPassDescriptor akPasses[NiFragmentMaterial::DEFAULT_MAX_PASSES];
    // Starts at a wrong value so that a planner that never wrote the count would fail the check
    // for 1 below.
    std::uint32_t uiCount = 7;
    // PlanPasses returns 0 on success. ASSERT is needed here and on the count, because the checks
    // that follow read akPasses[0], which means nothing if no pass was planned.
    ASSERT_EQ(m_spMaterial->PlanPasses(kDescriptor, akPasses, NiFragmentMaterial::DEFAULT_MAX_PASSES, uiCount), 0u);
    ASSERT_EQ(uiCount, 1u);
    const NiMaterialDescriptor& V = akPasses[0].m_kVertexDescriptor;
    const NiMaterialDescriptor& P = akPasses[0].m_kPixelDescriptor;
    EXPECT_STREQ(V.GetIdentifier().GetString(), "NiStandardVertexProgramDescriptor");
    EXPECT_STREQ(P.GetIdentifier().GetString(), "NiStandardPixelProgramDescriptor");
    EXPECT_TRUE(akPasses[0].m_bShaderFlag);
    EXPECT_TRUE(akPasses[0].m_bFirstPassOfGroup);
    // The base map in slot 0 reads output 0, and output 0 carries mesh set 0. One output is enough
    // because a single texture needs coordinates.
    EXPECT_EQ(StdBits::Get(V, StdBits::VP_OUTPUT_COUNT), 1u);
    EXPECT_EQ(StdBits::Get(V, StdBits::VPOutputSet(0)), 0u);
    EXPECT_EQ(StdBits::Get(P, StdBits::PPTextureSlotOutput(0)), 0u);
    EXPECT_TRUE(StdBits::IsSet(P, StdBits::PP_BASE_MAP));
    EXPECT_TRUE(StdBits::IsSet(P, StdBits::PP_LIGHTING));
    EXPECT_EQ(StdBits::Get(V, StdBits::VP_NORMALS), 1u);
    // Lighting with no lights is shaded in the vertex program.
    EXPECT_TRUE(StdBits::IsSet(V, StdBits::VP_VERTEX_SHADING));
}

// Covers input that is missing something. A missing property state makes the whole build fail,
// while a map without a texture, or a mesh without coordinate sets, only drops the maps concerned
// and the build still succeeds.
TEST_F(NiStandardMaterialTest, DescriptorFailsWithoutPropertyStateAndSkipsMapsWithoutTextures)
{
    NiRefPtr<NiTriShape> spShape = StdMatShape(true, false, 1);
    NiMaterialDescriptor kDescriptor;
    // The third argument is the property state. Without it there is nothing to describe, so the
    // call reports failure rather than giving a default descriptor.
    EXPECT_FALSE(m_spMaterial->BuildDescriptor(spShape, nullptr, nullptr, nullptr, kDescriptor));

    StdMatScene kScene;
    NiTexturingProperty* pkTexturing = Texturing(kScene);
    pkTexturing->SetBaseMap(new NiTexturingProperty::Map); // no texture
    pkTexturing->SetDarkMap(StdMatMap(0));
    // The dark map is kept although the base map before it was dropped, so an unusable map is
    // passed over and does not end the search for others.
    kDescriptor = Build(spShape, kScene);
    EXPECT_FALSE(StdBits::IsSet(kDescriptor, StdBits::MD_BASE_MAP));
    EXPECT_TRUE(StdBits::IsSet(kDescriptor, StdBits::MD_DARK_MAP));

    // Without texture-coordinate sets no map is taken.
    NiRefPtr<NiTriShape> spBare = StdMatShape(true, false, 0);
    // The scene is unchanged and still holds the dark map, so only the mesh's lack of coordinate
    // sets can account for the map's disappearance.
    kDescriptor = Build(spBare, kScene);
    EXPECT_FALSE(StdBits::IsSet(kDescriptor, StdBits::MD_DARK_MAP));
    EXPECT_EQ(StdBits::GetUVSetCount(kDescriptor), 0u);
}

// The normals field has three values here: 0 for no normals, 1 for normals alone, and 2 when
// binormals and tangents go with them. The last block shows that a map can raise the value above
// what the mesh flags ask for.
TEST_F(NiStandardMaterialTest, NormalsAndSetIndicesBeyondTheMesh)
{
    // Normals with binormals and tangents.
    {
        // The fourth argument is what sets this mesh apart from a plain one with normals, and it
        // moves the normals field from 1 to 2.
        NiRefPtr<NiTriShape> spShape = StdMatShape(true, false, 2, 0x1000);
        StdMatScene kScene;
        NiMaterialDescriptor kDescriptor = Build(spShape, kScene);
        EXPECT_EQ(StdBits::Get(kDescriptor, StdBits::MD_NORMALS), 2u);
    }
    // No normals at all.
    {
        // Vertex colours are reported on a mesh that has neither normals nor coordinate sets, so
        // the colour bit depends on neither of them.
        NiRefPtr<NiTriShape> spShape = StdMatShape(false, true, 0);
        StdMatScene kScene;
        NiMaterialDescriptor kDescriptor = Build(spShape, kScene);
        EXPECT_EQ(StdBits::Get(kDescriptor, StdBits::MD_NORMALS), 0u);
        EXPECT_TRUE(StdBits::IsSet(kDescriptor, StdBits::MD_VERTEX_COLORS));
    }
    // A base map on set 3 of a two-set mesh reads set 1; a normal map forces the normals field to 2.
    {
        NiRefPtr<NiTriShape> spShape = StdMatShape(true, false, 2);
        StdMatScene kScene;
        NiTexturingProperty* pkTexturing = Texturing(kScene);
        // Set 3 does not exist on a mesh with two sets, whose last index is 2 - 1 = 1. The index
        // is held to that last set, so the map is kept instead of being dropped.
        pkTexturing->SetBaseMap(StdMatMap(3));
        pkTexturing->SetNormalMap(StdMatMap(0));
        NiMaterialDescriptor kDescriptor = Build(spShape, kScene);
        EXPECT_EQ(StdBits::Get(kDescriptor, StdBits::MD_NORMALS), 2u);
        EXPECT_TRUE(StdBits::IsSet(kDescriptor, StdBits::MD_NORMAL_MAP));
        EXPECT_EQ(StdBits::Get(kDescriptor, StdBits::MD_NORMAL_MAP_TYPE), 0u);
        // Slots are packed: a number goes only to a map that is present. With just these two maps
        // the base takes slot 0 and the normal map takes slot 1, whatever other kinds could stand
        // between them.
        EXPECT_EQ(StdBits::Get(kDescriptor, StdBits::MDTextureSlotSet(0)), 1u); // base
        EXPECT_EQ(StdBits::Get(kDescriptor, StdBits::MDTextureSlotSet(1)), 0u); // normal
    }
}

// Three builds of one scene, with one condition changed at a time. A bump map counts only beside
// an environment map, while a gloss map counts if there is specular or an environment map. With
// neither condition met, both maps are left out although their textures are present.
TEST_F(NiStandardMaterialTest, BumpNeedsAnEnvironmentMapAndGlossNeedsSpecularOrOne)
{
    NiRefPtr<NiTriShape> spShape = StdMatShape(true, false, 1);
    StdMatScene kScene;
    NiTexturingProperty* pkTexturing = Texturing(kScene);
    pkTexturing->SetBumpMap(new NiTexturingProperty::BumpMap(StdMatTexture("bump.dds"), 0));
    pkTexturing->SetGlossMap(StdMatMap(0));
    auto* pkSpecular = new NiSpecularProperty;
    // The property is switched off explicitly so that the first build has no specular. The pointer
    // is kept because the later steps flip the same object while it sits in the scene.
    pkSpecular->SetSpecular(false);
    kScene.Add(pkSpecular);

    NiMaterialDescriptor kDescriptor = Build(spShape, kScene);
    EXPECT_FALSE(StdBits::IsSet(kDescriptor, StdBits::MD_BUMP_MAP));
    EXPECT_FALSE(StdBits::IsSet(kDescriptor, StdBits::MD_GLOSS_MAP));
    EXPECT_FALSE(StdBits::IsSet(kDescriptor, StdBits::MD_SPECULAR));

    pkSpecular->SetSpecular(true);
    kDescriptor = Build(spShape, kScene);
    // Specular alone brings back the gloss map but not the bump map, which shows that the two maps
    // follow different conditions.
    EXPECT_FALSE(StdBits::IsSet(kDescriptor, StdBits::MD_BUMP_MAP));
    EXPECT_TRUE(StdBits::IsSet(kDescriptor, StdBits::MD_GLOSS_MAP));
    EXPECT_TRUE(StdBits::IsSet(kDescriptor, StdBits::MD_SPECULAR));

    // Specular goes off again before the effect is added. Otherwise the gloss map could still be
    // there because of specular, and the check would say nothing about the environment map.
    pkSpecular->SetSpecular(false);
    kScene.AddEffect(Effect(NiTextureEffect::ENVIRONMENT_MAP, NiTextureEffect::SPHERE_MAP));
    kDescriptor = Build(spShape, kScene);
    EXPECT_TRUE(StdBits::IsSet(kDescriptor, StdBits::MD_BUMP_MAP));
    EXPECT_TRUE(StdBits::IsSet(kDescriptor, StdBits::MD_GLOSS_MAP));
    EXPECT_EQ(StdBits::Get(kDescriptor, StdBits::MD_ENVIRONMENT_MAP), 3u);
}

// The environment field stores the kind of coordinate generation as a number from 1 to 5, with 0
// meaning no environment map.
TEST_F(NiStandardMaterialTest, EnvironmentTypesByCoordinateGeneration)
{
    struct Case
    {
        std::uint32_t uiGen;
        bool bOn;
        std::uint32_t uiType;
        std::uint32_t uiExpected;
    };
    // The last row repeats the sphere map, which would give 3, but with the effect switched off,
    // so the expected value is 0. This separates the switch from the choice of coordinate
    // generation.
    const Case akCases[] = {
        {NiTextureEffect::WORLD_PARALLEL, true, NiTextureEffect::ENVIRONMENT_MAP, 1},
        {NiTextureEffect::WORLD_PERSPECTIVE, true, NiTextureEffect::ENVIRONMENT_MAP, 2},
        {NiTextureEffect::SPHERE_MAP, true, NiTextureEffect::ENVIRONMENT_MAP, 3},
        {NiTextureEffect::DIFFUSE_CUBE_MAP, true, NiTextureEffect::ENVIRONMENT_MAP, 4},
        {NiTextureEffect::SPECULAR_CUBE_MAP, true, NiTextureEffect::ENVIRONMENT_MAP, 5},
        {NiTextureEffect::SPHERE_MAP, false, NiTextureEffect::ENVIRONMENT_MAP, 0},
    };
    NiRefPtr<NiTriShape> spShape = StdMatShape(true, false, 1);
    for (const Case& kCase : akCases)
    {
        // Each case has a scene of its own, so an effect from an earlier row cannot decide the
        // result of a later one.
        StdMatScene kScene;
        NiTextureEffect* pkEffect = Effect(kCase.uiType, kCase.uiGen);
        // Effect returns the object switched on, so the row's value has to be applied after that
        // call.
        pkEffect->SetSwitch(kCase.bOn);
        kScene.AddEffect(pkEffect);
        NiMaterialDescriptor kDescriptor = Build(spShape, kScene);
        EXPECT_EQ(StdBits::Get(kDescriptor, StdBits::MD_ENVIRONMENT_MAP), kCase.uiExpected) << kCase.uiGen;
    }
}

// Four decals go in and three come out. Each decal of interest is marked differently, by its
// coordinate set or by a transform, so its slot can be recognised in the descriptor.
TEST_F(NiStandardMaterialTest, DecalsAreCappedAtThreeAndTakeTheLastSlots)
{
    NiRefPtr<NiTexturingProperty> spSource = new NiTexturingProperty;
    spSource->SetApplyMode(NiTexturingProperty::APPLY_MODULATE);
    spSource->SetBaseMap(StdMatMap(0, false, "base.dds"));
    // Decal 2 alone uses set 1 and decal 1 alone has a transform, while decals 0 and 3 use set 0
    // without one. If decals were stored in the wrong order, or the wrong one were dropped, these
    // marks would appear in other slots.
    for (std::uint32_t ui = 0; ui < 4; ++ui)
        spSource->SetDecalMap(ui, StdMatMap(ui == 2 ? 1 : 0, ui == 1, "decal.dds"));
    // The decal count is what the file says: load the property back.
    NiRefPtr<NiObject> spLoaded = SaveAndLoad(spSource);
    auto* pkTexturing = NiCastTo<NiTexturingProperty>(spLoaded.Get());
    // A failed cast gives null, so the test must stop here before the pointer is used. The count
    // of four is then confirmed first, since the cap of three would prove nothing on a property
    // with fewer decals.
    ASSERT_NE(pkTexturing, nullptr);
    ASSERT_EQ(pkTexturing->GetDecalMapCount(), 4u);

    NiRefPtr<NiTriShape> spShape = StdMatShape(true, false, 2);
    StdMatScene kScene;
    kScene.Add(pkTexturing);
    const NiMaterialDescriptor kDescriptor = Build(spShape, kScene);
    EXPECT_EQ(StdBits::Get(kDescriptor, StdBits::MD_DECAL_COUNT), 3u);
    // One base map plus three admitted decals makes 4 textures. The base takes slot 0 and decals
    // 0, 1 and 2 take slots 1, 2 and 3, which is why decal 2 is looked up in slot 3 and decal 1 in
    // slot 2.
    EXPECT_EQ(StdBits::CountMaterialTextures(kDescriptor), 4u);
    EXPECT_EQ(StdBits::Get(kDescriptor, StdBits::MDTextureSlotSet(3)), 1u);       // decal 2
    EXPECT_TRUE(StdBits::IsSet(kDescriptor, StdBits::MDTextureSlotTransform(2))); // decal 1
    // Starts at 0, which is the base map's slot, so the 3 expected below can only have come from
    // the lookup.
    std::uint32_t uiSlot = 0;
    ASSERT_TRUE(StdBits::GetMaterialTextureSlot(kDescriptor, NiStandardMaterial::TEXTURE_DECAL_0 + 2, uiSlot));
    EXPECT_EQ(uiSlot, 3u);
}

// Two tables of independent cases. The fog half shares one mesh because only the property varies,
// while the colour half builds a mesh per row because the presence of vertex colours is itself one
// of the inputs.
TEST_F(NiStandardMaterialTest, FogVertexColoursAndSpecular)
{
    struct FogCase
    {
        bool bOn;
        NiFogProperty::FogFunction eFunction;
        std::uint32_t uiExpected;
    };
    // The field is 1 for linear depth fog and 2 for squared range fog. It is 0 both when fog is
    // off and when the function is vertex alpha, so an enabled property does not by itself mean
    // that the descriptor carries fog.
    const FogCase akFog[] = {{true, NiFogProperty::FOG_Z_LINEAR, 1},
                             {true, NiFogProperty::FOG_RANGE_SQ, 2},
                             {true, NiFogProperty::FOG_VERTEX_ALPHA, 0},
                             {false, NiFogProperty::FOG_Z_LINEAR, 0}};
    NiRefPtr<NiTriShape> spShape = StdMatShape(true, true, 1);
    for (const FogCase& kCase : akFog)
    {
        StdMatScene kScene;
        auto* pkFog = new NiFogProperty;
        pkFog->SetFog(kCase.bOn);
        pkFog->SetFogFunction(kCase.eFunction);
        kScene.Add(pkFog);
        EXPECT_EQ(StdBits::Get(Build(spShape, kScene), StdBits::MD_FOG), kCase.uiExpected);
    }

    struct ColorCase
    {
        bool bColors;
        NiVertexColorProperty::SourceVertexMode eSource;
        NiVertexColorProperty::LightingMode eLighting;
        std::uint32_t uiSource;
        std::uint32_t uiMode;
    };
    // The expected source is 0 for ignore, 1 for emissive and 2 for ambient and diffuse. The
    // expected lighting mode is 0 for emissive only and 1 for emissive, ambient and diffuse.
    const ColorCase akColors[] = {
        {true, NiVertexColorProperty::SOURCE_AMB_DIFF, NiVertexColorProperty::LIGHTING_E_A_D, 2, 1},
        {true, NiVertexColorProperty::SOURCE_EMISSIVE, NiVertexColorProperty::LIGHTING_E, 1, 0},
        {true, NiVertexColorProperty::SOURCE_IGNORE, NiVertexColorProperty::LIGHTING_E_A_D, 0, 1},
        // Without vertex colours the source is ignored; the lighting mode still comes from the property.
        {false, NiVertexColorProperty::SOURCE_EMISSIVE, NiVertexColorProperty::LIGHTING_E_A_D, 0, 1},
    };
    for (const ColorCase& kCase : akColors)
    {
        NiRefPtr<NiTriShape> spMesh = StdMatShape(true, kCase.bColors, 1);
        StdMatScene kScene;
        auto* pkColors = new NiVertexColorProperty;
        pkColors->SetSourceMode(kCase.eSource);
        pkColors->SetLightingMode(kCase.eLighting);
        kScene.Add(pkColors);
        const NiMaterialDescriptor kDescriptor = Build(spMesh, kScene);
        // The bit follows the mesh and not the property: in the third row the source is ignored,
        // yet the colours are still reported because the mesh has them.
        EXPECT_EQ(StdBits::IsSet(kDescriptor, StdBits::MD_VERTEX_COLORS), kCase.bColors);
        EXPECT_EQ(StdBits::Get(kDescriptor, StdBits::MD_VERTEX_COLOR_SOURCE), kCase.uiSource);
        EXPECT_EQ(StdBits::Get(kDescriptor, StdBits::MD_LIGHTING_MODE), kCase.uiMode);
    }
}

// Follows lights through two decisions: which ones are counted, and whether the vertex or the
// pixel program shades them. The blocks use separate scenes, so the counts do not add up across
// them.
TEST_F(NiStandardMaterialTest, LightAdmissionAndPlacement)
{
    NiRefPtr<NiTriShape> spShape = StdMatShape(true, false, 1);
    // Nine point lights: eight are admitted.
    {
        StdMatScene kScene;
        Texturing(kScene);
        for (int i = 0; i < 9; ++i)
            kScene.AddEffect(new NiPointLight);
        const NiMaterialDescriptor kDescriptor = Build(spShape, kScene);
        // The ninth light is left out without making the build fail, and reaching the cap does not
        // move the lighting to the pixel program.
        EXPECT_EQ(StdBits::Get(kDescriptor, StdBits::MD_POINT_LIGHTS), 8u);
        EXPECT_TRUE(StdBits::IsSet(kDescriptor, StdBits::MD_PER_VERTEX_LIGHTING));
    }
    // A spot light is a spot light; an ambient light is never counted; directional lights count on their own.
    {
        StdMatScene kScene;
        Texturing(kScene);
        kScene.AddEffect(new NiSpotLight);
        kScene.AddEffect(new NiAmbientLight);
        kScene.AddEffect(new NiDirectionalLight);
        kScene.AddEffect(new NiPointLight);
        const NiMaterialDescriptor kDescriptor = Build(spShape, kScene);
        EXPECT_EQ(StdBits::Get(kDescriptor, StdBits::MD_SPOT_LIGHTS), 1u);
        // The scene has one spot light and one point light. If the spot light were also taken as a
        // point light, this count would be 2.
        EXPECT_EQ(StdBits::Get(kDescriptor, StdBits::MD_POINT_LIGHTS), 1u);
        EXPECT_EQ(StdBits::Get(kDescriptor, StdBits::MD_DIRECTIONAL_LIGHTS), 1u);
    }
    // Without lighting (no texturing property) and without normals, no light is counted.
    {
        StdMatScene kScene;
        auto* pkReplace = new NiTexturingProperty;
        pkReplace->SetApplyMode(NiTexturingProperty::APPLY_REPLACE); // lighting off
        kScene.Add(pkReplace);
        kScene.AddEffect(new NiPointLight);
        EXPECT_EQ(StdBits::Get(Build(spShape, kScene), StdBits::MD_LIGHT_COUNTS), 0u);
        // This mesh lacks normals but its scene has lighting on, the reverse of the case just
        // above. Each of the two conditions is thus shown to be enough by itself to bring the
        // light count to 0.
        NiRefPtr<NiTriShape> spFlat = StdMatShape(false, false, 1);
        StdMatScene kLit;
        Texturing(kLit);
        kLit.AddEffect(new NiPointLight);
        EXPECT_EQ(StdBits::Get(Build(spFlat, kLit), StdBits::MD_LIGHT_COUNTS), 0u);
    }
    // Lights with a normal map, or the material's option, move lighting to the pixel program.
    {
        StdMatScene kScene;
        Texturing(kScene)->SetNormalMap(StdMatMap(0));
        kScene.AddEffect(new NiPointLight);
        kScene.AddEffect(new NiDirectionalLight);
        const NiMaterialDescriptor kDescriptor = Build(spShape, kScene);
        // The normal map alone causes this, as the material's per-pixel option is still false at
        // this point.
        EXPECT_FALSE(StdBits::IsSet(kDescriptor, StdBits::MD_PER_VERTEX_LIGHTING));

        NiRenderPassDescriptor akPasses[2];
        std::uint32_t uiCount = 0;
        ASSERT_EQ(m_spMaterial->PlanPasses(kDescriptor, akPasses, 2, uiCount), 0u);
        const NiMaterialDescriptor& V = akPasses[0].m_kVertexDescriptor;
        const NiMaterialDescriptor& P = akPasses[0].m_kPixelDescriptor;
        // The counts move as a whole: the pixel descriptor holds both lights and the vertex
        // descriptor holds none. The vertex program then has to pass on the world position and
        // normal, because the pixel program needs them to shade.
        EXPECT_EQ(StdBits::Get(P, StdBits::PP_POINT_LIGHTS), 1u);
        EXPECT_EQ(StdBits::Get(P, StdBits::PP_DIRECTIONAL_LIGHTS), 1u);
        EXPECT_TRUE(StdBits::IsSet(P, StdBits::PP_PIXEL_LIGHTING));
        EXPECT_EQ(StdBits::Get(V, StdBits::VP_POINT_LIGHTS), 0u);
        EXPECT_FALSE(StdBits::IsSet(V, StdBits::VP_VERTEX_SHADING));
        EXPECT_TRUE(StdBits::IsSet(V, StdBits::VP_WORLD_POSITION));
        EXPECT_TRUE(StdBits::IsSet(V, StdBits::VP_WORLD_NORMAL));
        EXPECT_TRUE(StdBits::IsSet(P, StdBits::PP_WORLD_NBT));

        StdMatScene kPlain;
        Texturing(kPlain);
        kPlain.AddEffect(new NiPointLight);
        // The option has to be set before Build, since BuildDescriptor is the step that reads it.
        // It goes back to false so that the next build of the same scene gives the vertex-lit
        // descriptor to compare with.
        m_spMaterial->SetForcePerPixelLighting(true);
        EXPECT_FALSE(StdBits::IsSet(Build(spShape, kPlain), StdBits::MD_PER_VERTEX_LIGHTING));
        m_spMaterial->SetForcePerPixelLighting(false);
        const NiMaterialDescriptor kVertexLit = Build(spShape, kPlain);
        // The pass array and the count are used again. The second plan replaces the first one's
        // values, so the point light that was in the pixel descriptor is now found only in the
        // vertex descriptor.
        ASSERT_EQ(m_spMaterial->PlanPasses(kVertexLit, akPasses, 2, uiCount), 0u);
        EXPECT_EQ(StdBits::Get(akPasses[0].m_kVertexDescriptor, StdBits::VP_POINT_LIGHTS), 1u);
        EXPECT_EQ(StdBits::Get(akPasses[0].m_kPixelDescriptor, StdBits::PP_POINT_LIGHTS), 0u);
        EXPECT_TRUE(StdBits::IsSet(akPasses[0].m_kPixelDescriptor, StdBits::PP_PER_VERTEX_LIGHTING));
    }
}

// Projected lights get an index in the order they are admitted, and that index picks the bit in
// the perspective and clipping masks. The effects are arranged so that a skipped or dropped one
// would change the masks if it were counted.
TEST_F(NiStandardMaterialTest, ProjectedMapsAreCappedWithTheirFlags)
{
    NiRefPtr<NiTriShape> spShape = StdMatShape(true, false, 1);
    StdMatScene kScene;
    kScene.AddEffect(Effect(NiTextureEffect::PROJECTED_LIGHT, NiTextureEffect::WORLD_PERSPECTIVE, true));
    kScene.AddEffect(Effect(NiTextureEffect::PROJECTED_LIGHT, NiTextureEffect::SPHERE_MAP)); // not projected
    kScene.AddEffect(Effect(NiTextureEffect::PROJECTED_LIGHT, NiTextureEffect::WORLD_PARALLEL));
    kScene.AddEffect(Effect(NiTextureEffect::PROJECTED_LIGHT, NiTextureEffect::WORLD_PARALLEL, true));
    kScene.AddEffect(Effect(NiTextureEffect::PROJECTED_LIGHT, NiTextureEffect::WORLD_PERSPECTIVE));
    kScene.AddEffect(Effect(NiTextureEffect::PROJECTED_SHADOW, NiTextureEffect::WORLD_PARALLEL, true));
    const NiMaterialDescriptor kDescriptor = Build(spShape, kScene);
    // The first, third and fourth effects become lights 0, 1 and 2. The sphere map uses up no
    // index, and the fifth effect is beyond the cap of three.
    EXPECT_EQ(StdBits::Get(kDescriptor, StdBits::MD_PROJ_LIGHT_COUNT), 3u);
    // Only light 0 uses perspective, which gives bit 0. The dropped fifth effect is also a
    // perspective one, but it leaves no trace in the mask.
    EXPECT_EQ(StdBits::Get(kDescriptor, StdBits::MD_PROJ_LIGHT_PERSPECTIVE), 0x1u);
    // Lights 0 and 2 have a clipping plane and light 1 does not, so the mask is 1 + 4 = 5.
    EXPECT_EQ(StdBits::Get(kDescriptor, StdBits::MD_PROJ_LIGHT_CLIPPING), 0x5u);
    // Shadows are counted apart from lights. The shadow is admitted although the lights have
    // already reached their cap, and its flags start again at bit 0.
    EXPECT_EQ(StdBits::Get(kDescriptor, StdBits::MD_PROJ_SHADOW_COUNT), 1u);
    EXPECT_EQ(StdBits::Get(kDescriptor, StdBits::MD_PROJ_SHADOW_CLIPPING), 0x1u);

    NiRenderPassDescriptor akPasses[1];
    std::uint32_t uiCount = 0;
    ASSERT_EQ(m_spMaterial->PlanPasses(kDescriptor, akPasses, 1, uiCount), 0u);
    // A clipping plane needs the world position in both programs.
    EXPECT_TRUE(StdBits::IsSet(akPasses[0].m_kVertexDescriptor, StdBits::VP_WORLD_POSITION));
    EXPECT_TRUE(StdBits::IsSet(akPasses[0].m_kPixelDescriptor, StdBits::PP_WORLD_POSITION));
    EXPECT_EQ(StdBits::Get(akPasses[0].m_kVertexDescriptor, StdBits::VP_PROJ_LIGHT_COUNT), 3u);
    EXPECT_EQ(StdBits::Get(akPasses[0].m_kPixelDescriptor, StdBits::PP_PROJ_LIGHT_CLIPPING), 0x5u);
}

// The plain count field goes up to 7, and a separate bit stands for eight sets. Code that needs
// the number should call GetUVSetCount, which takes both into account, rather than read
// MD_UV_SET_COUNT directly.
TEST_F(NiStandardMaterialTest, EightTextureSetsDoNotWrapToZero)
{
    NiRefPtr<NiTriShape> spShape = StdMatShape(true, false, 8);
    StdMatScene kScene;
    Texturing(kScene)->SetBaseMap(StdMatMap(7));
    const NiMaterialDescriptor kDescriptor = Build(spShape, kScene);
    EXPECT_EQ(StdBits::GetUVSetCount(kDescriptor), 8u);
    // Set 7 is the last index of an eight-set mesh, so it is stored unchanged. If the count were
    // taken as 0 or less than 8, the map would be dropped or moved to a lower set.
    EXPECT_EQ(StdBits::Get(kDescriptor, StdBits::MDTextureSlotSet(0)), 7u);

    // Seven sets keep the plain form.
    NiRefPtr<NiTriShape> spSeven = StdMatShape(true, false, 7);
    const NiMaterialDescriptor kSeven = Build(spSeven, kScene);
    EXPECT_EQ(StdBits::Get(kSeven, StdBits::MD_UV_SET_COUNT), 7u);
    EXPECT_FALSE(StdBits::IsSet(kSeven, StdBits::MD_UV_SET_COUNT_EIGHT));
    EXPECT_NE(kSeven, kDescriptor);
}

// The identifier decides whether a descriptor is accepted. The first one has a valid base map bit
// and is still refused, as is a descriptor with no identifier set.
TEST_F(NiStandardMaterialTest, PlanPassesRefusesForeignDescriptors)
{
    NiRenderPassDescriptor akPasses[2];
    std::uint32_t uiCount = 5;
    NiMaterialDescriptor kForeign = StdMatDescriptor("SomeOtherDescriptor", {{StdBits::MD_BASE_MAP, 1}});
    // The return value 4 reports the refusal, and the count drops from 5 to 0, so a caller that
    // loops over the passes finds none to handle.
    EXPECT_EQ(m_spMaterial->PlanPasses(kForeign, akPasses, 2, uiCount), 4u);
    EXPECT_EQ(uiCount, 0u);
    EXPECT_EQ(m_spMaterial->PlanPasses(NiMaterialDescriptor(), akPasses, 2, uiCount), 4u);
}

// Checks the rule that assigns vertex outputs to texture slots. Untransformed slots that read the
// same set share an output, and these outputs come first in increasing set order. A transformed
// slot gets an output of its own after them, since its coordinates differ from the plain ones.
TEST_F(NiStandardMaterialTest, TextureCoordinateOutputsAreSharedOrOwn)
{
    struct Case
    {
        const char* pcName;
        std::vector<std::uint32_t> kSets;
        std::vector<bool> kTransforms;
        std::uint32_t uiOutputs;
        std::vector<std::uint32_t> kSlotOutputs;
        std::vector<std::pair<std::uint32_t, bool>> kOutputs; // source set, transform
    };
    // In the third row, slots read sets 2, 0 and 2, so output 0 carries set 0, output 1 carries
    // set 2, and the slots read outputs 1, 0 and 1. In the last row, slot 0 is transformed, so the
    // plain sets 0 and 1 take outputs 0 and 1 and slot 0 gets output 2.
    const Case akCases[] = {
        {"shared set 0", {0, 0}, {false, false}, 1, {0, 0}, {{0, false}}},
        {"detail transformed", {0, 0}, {false, true}, 2, {0, 1}, {{0, false}, {0, true}}},
        {"sets in increasing order", {2, 0, 2}, {false, false, false}, 2, {1, 0, 1}, {{0, false}, {2, false}}},
        {"transformed after shared",
         {1, 1, 0},
         {true, false, false},
         3,
         {2, 1, 0},
         {{0, false}, {1, false}, {1, true}}},
    };
    for (const Case& kCase : akCases)
    {
        // The function takes plain arrays, and a vector of bool has no array of bool behind it, so
        // the values are copied. Entries past the case's size stay zero and are not described by
        // the count that is passed along.
        std::uint32_t auiSets[12] = {};
        bool abTransforms[12] = {};
        for (std::size_t ui = 0; ui < kCase.kSets.size(); ++ui)
        {
            auiSets[ui] = kCase.kSets[ui];
            abTransforms[ui] = kCase.kTransforms[ui];
        }
        NiMaterialDescriptor V;
        NiMaterialDescriptor P;
        StdBits::Set(V, StdBits::VPOutputSet(5), 7); // stale assignment is cleared
        NiStandardMaterial::AssignTextureCoordinates(auiSets, abTransforms,
                                                     static_cast<std::uint32_t>(kCase.kSets.size()), V, P);
        EXPECT_EQ(StdBits::Get(V, StdBits::VP_OUTPUT_COUNT), kCase.uiOutputs) << kCase.pcName;
        // Checks the pixel side, from slot to output. The loop after it checks the vertex side,
        // from output to set and transform, and both must agree for a texture to get the right
        // coordinates.
        for (std::size_t ui = 0; ui < kCase.kSlotOutputs.size(); ++ui)
        {
            EXPECT_EQ(StdBits::Get(P, StdBits::PPTextureSlotOutput(static_cast<std::uint32_t>(ui))),
                      kCase.kSlotOutputs[ui])
                << kCase.pcName << " slot " << ui;
        }
        for (std::size_t ui = 0; ui < kCase.kOutputs.size(); ++ui)
        {
            const auto uiOutput = static_cast<std::uint32_t>(ui);
            EXPECT_EQ(StdBits::Get(V, StdBits::VPOutputSet(uiOutput)), kCase.kOutputs[ui].first) << kCase.pcName;
            EXPECT_EQ(StdBits::IsSet(V, StdBits::VPOutputTransform(uiOutput)), kCase.kOutputs[ui].second)
                << kCase.pcName;
        }
        // No case uses more than three outputs, so output 5 is out of reach of the assignment. It
        // can be 0 only if the old entries were cleared first.
        EXPECT_EQ(StdBits::Get(V, StdBits::VPOutputSet(5)), 0u);
    }

    // The same through BuildDescriptor and PlanPasses: base and detail on set 0.
    NiRefPtr<NiTriShape> spShape = StdMatShape(true, false, 1);
    StdMatScene kScene;
    NiTexturingProperty* pkTexturing = Texturing(kScene);
    pkTexturing->SetBaseMap(StdMatMap(0));
    // The second argument gives the map a transform. It reads the same set as the base map but
    // cannot share its output, hence the two outputs expected below.
    pkTexturing->SetDetailMap(StdMatMap(0, true));
    NiRenderPassDescriptor akPasses[1];
    std::uint32_t uiCount = 0;
    ASSERT_EQ(m_spMaterial->PlanPasses(Build(spShape, kScene), akPasses, 1, uiCount), 0u);
    EXPECT_EQ(StdBits::Get(akPasses[0].m_kVertexDescriptor, StdBits::VP_OUTPUT_COUNT), 2u);
    EXPECT_EQ(StdBits::Get(akPasses[0].m_kPixelDescriptor, StdBits::PPTextureSlotOutput(1)), 1u);
    EXPECT_TRUE(StdBits::IsSet(akPasses[0].m_kVertexDescriptor, StdBits::VPOutputTransform(1)));
}

// Uses a handmade descriptor to set many fields at once and follows each to the program that needs
// it. Values such as 2 for fog and 5 for the environment map show that whole numbers are carried
// over and not just whether something is on.
TEST_F(NiStandardMaterialTest, PlannerFillsTheProgramWords)
{
    // Per-vertex lighting is 0, which sends the lights and the specular term to the pixel program.
    // That choice explains most of the split checked below.
    const NiMaterialDescriptor kDescriptor =
        StdMatDescriptor("NiStandardMaterialDescriptor", {{StdBits::MD_SKINNING, 1},
                                                          {StdBits::MD_NORMALS, 2},
                                                          {StdBits::MD_SPECULAR, 1},
                                                          {StdBits::MD_VERTEX_COLORS, 1},
                                                          {StdBits::MD_VERTEX_COLOR_SOURCE, 2},
                                                          {StdBits::MD_LIGHTING_MODE, 1},
                                                          {StdBits::MD_LIGHTING, 1},
                                                          {StdBits::MD_FOG, 2},
                                                          {StdBits::MD_NORMAL_MAP, 1},
                                                          {StdBits::MD_ENVIRONMENT_MAP, 5},
                                                          {StdBits::MD_PER_VERTEX_LIGHTING, 0},
                                                          {StdBits::MD_POINT_LIGHTS, 2},
                                                          {StdBits::MD_SPOT_LIGHTS, 1},
                                                          {StdBits::MD_SHADOW_FLAGS, 0x4},
                                                          {StdBits::MD_SHADER_MAPS_0_3, 0x2}});
    NiRenderPassDescriptor akPasses[1];
    std::uint32_t uiCount = 0;
    ASSERT_EQ(m_spMaterial->PlanPasses(kDescriptor, akPasses, 1, uiCount), 0u);
    const NiMaterialDescriptor& V = akPasses[0].m_kVertexDescriptor;
    const NiMaterialDescriptor& P = akPasses[0].m_kPixelDescriptor;
    EXPECT_EQ(StdBits::Get(V, StdBits::VP_SKINNING), 1u);
    EXPECT_EQ(StdBits::Get(V, StdBits::VP_NORMALS), 2u);
    EXPECT_TRUE(StdBits::IsSet(V, StdBits::VP_WORLD_VIEW));      // per-pixel specular, and normal map + type 5
    EXPECT_EQ(StdBits::Get(V, StdBits::VP_ENVIRONMENT_MAP), 0u); // the pixel program computes it
    EXPECT_EQ(StdBits::Get(V, StdBits::VP_FOG), 2u);
    // Specular appears only in the pixel descriptor here, because that is where this descriptor
    // has its lighting done.
    EXPECT_FALSE(StdBits::IsSet(V, StdBits::VP_SPECULAR));
    EXPECT_EQ(StdBits::Get(V, StdBits::VP_VERTEX_COLOR_SOURCE), 2u);
    EXPECT_EQ(StdBits::Get(V, StdBits::VP_LIGHTING_MODE), 1u);
    EXPECT_TRUE(StdBits::IsSet(V, StdBits::VP_VERTEX_COLORS));
    // The fog type, 2, goes to the vertex program, while the pixel program only has a flag that
    // fog is present.
    EXPECT_TRUE(StdBits::IsSet(P, StdBits::PP_FOG));
    EXPECT_EQ(StdBits::Get(P, StdBits::PP_ENVIRONMENT_MAP), 5u);
    EXPECT_EQ(StdBits::Get(P, StdBits::PP_POINT_LIGHTS), 2u);
    EXPECT_EQ(StdBits::Get(P, StdBits::PP_SPOT_LIGHTS), 1u);
    EXPECT_EQ(StdBits::Get(P, StdBits::PP_SHADOW_FLAGS), 0x4u);
    EXPECT_EQ(StdBits::Get(P, StdBits::PP_SHADER_MAPS_0_3), 0x2u);
    EXPECT_TRUE(StdBits::IsSet(P, StdBits::PP_SPECULAR));
    EXPECT_EQ(StdBits::Get(P, StdBits::PP_LIGHTING_MODE), 1u);
    EXPECT_FALSE(StdBits::IsSet(P, StdBits::PP_PER_VERTEX_LIGHTING));
    // The fourth word of the vertex descriptor stays empty even with this many fields set, so
    // nothing has spilled into it.
    EXPECT_EQ(V.GetWord(3), 0u);
}

namespace
{
// Stands in for a real vertex declaration by keeping each entry in the order it was set. SetEntry
// reports success each time, so the material is never stopped partway and the complete list can be
// compared.
class StdMatRecordingDeclaration : public NiShaderDeclaration
{
public:
    bool SetEntry(std::uint32_t uiEntry, std::uint32_t uiStream, std::uint32_t uiKind, std::uint32_t uiType,
                  std::uint32_t uiMethod) override
    {
        m_kEntries.push_back({uiEntry, uiStream, uiKind, uiType, uiMethod});
        return true;
    }
    // SetEntry fills this by position in a braced list. The fields all have the same type, so a
    // change of their order here would still compile but mix up the recorded values.
    struct Entry
    {
        std::uint32_t uiEntry, uiStream, uiKind, uiType, uiMethod;
    };
    std::vector<Entry> m_kEntries;
};

// Gives the material a recording declaration and remembers the sizes it asked for. With m_bRefuse
// set it returns null instead, which lets a test see how the material copes with a shader that
// supplies no declaration.
class StdMatDeclaringShader : public NiShader
{
public:
    NiShaderDeclaration* CreateShaderDeclaration(std::uint32_t uiEntries, std::uint32_t uiStreams) override
    {
        m_uiEntries = uiEntries;
        m_uiStreams = uiStreams;
        if (m_bRefuse)
            return nullptr;
        // The shader keeps the owning reference and returns a plain pointer. The test can
        // therefore read the entries after the material is done, and any reference the material
        // failed to release would show in the count.
        m_spDeclaration = new StdMatRecordingDeclaration;
        return m_spDeclaration;
    }
    bool m_bRefuse = false;
    std::uint32_t m_uiEntries = 0;
    std::uint32_t m_uiStreams = 0;
    NiRefPtr<StdMatRecordingDeclaration> m_spDeclaration;
};
} // namespace

// Entries are written one after another for the parts that the descriptor names, so both their
// order and the absence of gaps matter. Each expected pair is the kind and the type of one entry.
TEST_F(NiStandardMaterialTest, VertexDeclarationOrder)
{
    struct Case
    {
        const char* pcName;
        StdMatFields kFields;
        std::vector<std::pair<std::uint32_t, std::uint32_t>> kExpected; // kind, type
    };
    // Kind 0 is the position and is present in each case. The second and third rows differ in
    // skinning value, 1 against 2, and kind 2, the indices, is missing from the third. Coordinate
    // sets start at kind 5, so eight sets run from 5 to 12. Kinds 14 and 13 follow the sets, in
    // that order.
    const Case akCases[] = {
        {"position only", {}, {{0, 2}}},
        {"skinned with indices, normals, colours, two sets",
         {{StdBits::MD_SKINNING, 1},
          {StdBits::MD_NORMALS, 1},
          {StdBits::MD_VERTEX_COLORS, 1},
          {StdBits::MD_UV_SET_COUNT, 2}},
         {{0, 2}, {1, 3}, {2, 5}, {3, 2}, {4, 4}, {5, 1}, {6, 1}}},
        {"skinned without indices, binormals and tangents last",
         {{StdBits::MD_SKINNING, 2}, {StdBits::MD_NORMALS, 2}, {StdBits::MD_UV_SET_COUNT, 1}},
         {{0, 2}, {1, 3}, {3, 2}, {5, 1}, {14, 2}, {13, 2}}},
        {"eight sets",
         {{StdBits::MD_UV_SET_COUNT_EIGHT, 1}},
         {{0, 2}, {5, 1}, {6, 1}, {7, 1}, {8, 1}, {9, 1}, {10, 1}, {11, 1}, {12, 1}}},
    };
    for (const Case& kCase : akCases)
    {
        NiRefPtr<StdMatDeclaringShader> spShader = new StdMatDeclaringShader;
        const NiMaterialDescriptor kDescriptor = StdMatDescriptor("NiStandardMaterialDescriptor", kCase.kFields);
        ASSERT_TRUE(m_spMaterial->SetupShaderDeclaration(spShader, kDescriptor, nullptr, 0)) << kCase.pcName;
        // The size asked for is 15 whatever the case, although the longest one here fills only
        // nine entries. Checking the recorded list rather than this size is what shows which parts
        // are really declared.
        EXPECT_EQ(spShader->m_uiEntries, 15u);
        EXPECT_EQ(spShader->m_uiStreams, 1u);
        const auto& kEntries = spShader->m_spDeclaration->m_kEntries;
        // Must stop on a mismatch, because the loop uses the recorded size to index the expected
        // list and would otherwise run past its end.
        ASSERT_EQ(kEntries.size(), kCase.kExpected.size()) << kCase.pcName;
        for (std::size_t ui = 0; ui < kEntries.size(); ++ui)
        {
            // Entry numbers follow the write order and leave no hole when a part is missing. In
            // the third case, kind 3 is therefore entry 2.
            EXPECT_EQ(kEntries[ui].uiEntry, ui) << kCase.pcName;
            EXPECT_EQ(kEntries[ui].uiStream, 0u);
            EXPECT_EQ(kEntries[ui].uiMethod, 0u);
            EXPECT_EQ(kEntries[ui].uiKind, kCase.kExpected[ui].first) << kCase.pcName << " entry " << ui;
            EXPECT_EQ(kEntries[ui].uiType, kCase.kExpected[ui].second) << kCase.pcName << " entry " << ui;
        }
        // The material released its reference: only the shader holds the declaration.
        EXPECT_EQ(spShader->m_spDeclaration->GetRefCount(), 1u);
    }

    NiRefPtr<StdMatDeclaringShader> spRefusing = new StdMatDeclaringShader;
    spRefusing->m_bRefuse = true;
    // The null returned by the shader becomes a plain failure. A null shader, tested next, gives
    // the same result.
    EXPECT_FALSE(m_spMaterial->SetupShaderDeclaration(spRefusing, NiMaterialDescriptor(), nullptr, 0));
    EXPECT_FALSE(m_spMaterial->SetupShaderDeclaration(nullptr, NiMaterialDescriptor(), nullptr, 0));
}

// A texture transform names an output of the vertex program, while the constant to bind belongs to
// a texture. The material searches the pixel descriptor for the slot that reads the output, then
// turns that slot's texture kind into a constant name.
TEST_F(NiStandardMaterialTest, BindResourceBindsTextureTransformsByOutput)
{
    // Base on output 0, detail (transformed) on output 1, decal 0 (transformed) on output 2, parallax first.
    NiMaterialDescriptor P =
        StdMatDescriptor("NiStandardPixelProgramDescriptor", {{StdBits::PP_PARALLAX_MAP, 1},
                                                              {StdBits::PP_BASE_MAP, 1},
                                                              {StdBits::PP_DETAIL_MAP, 1},
                                                              {StdBits::PP_DECAL_COUNT, 1},
                                                              {StdBits::PPTextureSlotOutput(0), 3},
                                                              {StdBits::PPTextureSlotOutput(1), 0},
                                                              {StdBits::PPTextureSlotOutput(2), 1},
                                                              {StdBits::PPTextureSlotOutput(3), 2}});
    // The vertex descriptor is left without fields, so the answers below must come from the slot
    // outputs in the pixel descriptor.
    const NiMaterialDescriptor V = StdMatDescriptor("NiStandardVertexProgramDescriptor", {});
    NiRefPtr<NiShader> spShader = new NiShader;
    NiRenderPassDescriptor::ObjectOffsets kOffsets;

    // Builds a predefined matrix uniform. For a texture transform the extra value is the output
    // number; the variable name is only the shader's own name for the constant.
    auto MakeUniform = [](const char* pcSemantic, std::uint32_t uiExtra, const char* pcVariable)
    {
        NiRefPtr<NiMaterialResource> spResource = new NiMaterialResource;
        spResource->SetType("float4x4");
        spResource->SetSemantic(pcSemantic);
        spResource->SetVariable(pcVariable);
        spResource->SetSource(NiMaterialResource::SOURCE_PREDEFINED);
        spResource->SetExtra(uiExtra);
        return spResource;
    };

    struct Case
    {
        std::uint32_t uiExtra;
        bool bBound;
        const char* pcLine;
    };
    // For output 2 the search finds slot 3, which holds decal 0 because parallax, base and detail
    // fill slots 0 to 2, and so the constant is TexTransformDecal. The variable name is the same
    // in each row, so the number inside it plays no part in the choice.
    const Case akCases[] = {
        {1, true, "Predefined(TexTransformDetail,0,0,UVSet1_TexTransform)"},
        {2, true, "Predefined(TexTransformDecal,0,0,UVSet1_TexTransform)"},
        {0, true, "Predefined(TexTransformBase,0,0,UVSet1_TexTransform)"},
        {3, true, "Predefined(TexTransformParallax,0,0,UVSet1_TexTransform)"},
        {9, false, nullptr}, // no texture reads output 9
    };
    for (const Case& kCase : akCases)
    {
        NiRefPtr<NiRecordingConstantMap> spMap = new NiRecordingConstantMap;
        // The mixed case is deliberate: the semantic must be recognised whatever its case, as the
        // later part of this test uses the usual spelling.
        NiRefPtr<NiMaterialResource> spUniform = MakeUniform("texTRANSFORM", kCase.uiExtra, "UVSet1_TexTransform");
        EXPECT_EQ(m_spMaterial->BindResource(spShader, spMap, spUniform, V, P, kOffsets, 0, 0), kCase.bBound)
            << kCase.uiExtra;
        // A null line marks the case that must not bind. The map has to stay empty then, because a
        // failed call should leave no half-made entry behind.
        if (kCase.pcLine)
        {
            ASSERT_EQ(spMap->GetEntries().size(), 1u);
            EXPECT_EQ(spMap->GetEntries()[0], kCase.pcLine);
        }
        else
        {
            EXPECT_TRUE(spMap->GetEntries().empty());
        }
    }

    // A refused entry, a foreign pixel descriptor, and another predefined uniform that goes to the base binding.
    NiRefPtr<NiRecordingConstantMap> spMap = new NiRecordingConstantMap;
    // The map now turns down the constant that output 0 leads to. BindResource has to pass this
    // failure on to its caller.
    spMap->RefuseKey("TexTransformBase");
    NiRefPtr<NiMaterialResource> spUniform = MakeUniform("TexTransform", 0, "UVSet0_TexTransform");
    EXPECT_FALSE(m_spMaterial->BindResource(spShader, spMap, spUniform, V, P, kOffsets, 0, 0));
    // A copy with the same fields and another identifier. Its slot outputs cannot be relied on, so
    // a texture transform is not bound from it.
    NiMaterialDescriptor kForeign = P;
    kForeign.SetIdentifier("OtherPixelDescriptor");
    EXPECT_FALSE(m_spMaterial->BindResource(spShader, spMap, spUniform, V, kForeign, kOffsets, 0, 0));
    NiRefPtr<NiMaterialResource> spWorld = MakeUniform("World", 0, "g_World");
    NiRefPtr<NiRecordingConstantMap> spWorldMap = new NiRecordingConstantMap;
    // The same foreign pixel descriptor does no harm here, because a world matrix does not depend
    // on texture slots. A new map is used so that the one entry checked below is known to come
    // from this call.
    EXPECT_TRUE(m_spMaterial->BindResource(spShader, spWorldMap, spWorld, V, kForeign, kOffsets, 0, 0));
    ASSERT_EQ(spWorldMap->GetEntries().size(), 1u);
    EXPECT_EQ(spWorldMap->GetEntries()[0], "Predefined(World,0,0,g_World)");
}

// Checks the numbering of texture kinds. Several maps of one sort share a name and are told apart
// by their instance, counted from 0, so a name alone does not identify a kind.
TEST_F(NiStandardMaterialTest, TextureKindTable)
{
    EXPECT_STREQ(NiStandardMaterial::GetTextureKindMapName(NiStandardMaterial::TEXTURE_PARALLAX), "Parallax");
    EXPECT_STREQ(NiStandardMaterial::GetTextureKindMapName(NiStandardMaterial::TEXTURE_GLOW), "Glow");
    EXPECT_STREQ(NiStandardMaterial::GetTextureKindMapName(11), "Shader");
    // Kind 11 is instance 3, the fourth shader map, which puts the first one at 11 - 3 = 8. In the
    // same way, decal kind 15 with instance 2 puts the first decal at 13.
    EXPECT_EQ(NiStandardMaterial::GetTextureKindInstance(11), 3u);
    EXPECT_STREQ(NiStandardMaterial::GetTextureKindMapName(15), "Decal");
    EXPECT_EQ(NiStandardMaterial::GetTextureKindInstance(15), 2u);
    // Kind 16 is just past the last decal, and a number outside the table gives null instead of a
    // name.
    EXPECT_EQ(NiStandardMaterial::GetTextureKindMapName(16), nullptr);
    const char* pcConstant = nullptr;
    std::uint32_t uiIndex = 0;
    // Kind 14 is the second decal. Decals share one constant name, so the index, 14 - 13 = 1, is
    // needed to pick the right transform.
    ASSERT_TRUE(NiStandardMaterial::GetTextureKindTransform(14, pcConstant, uiIndex));
    EXPECT_STREQ(pcConstant, "TexTransformDecal");
    EXPECT_EQ(uiIndex, 1u);
    EXPECT_FALSE(
        NiStandardMaterial::GetTextureKindTransform(NiStandardMaterial::TEXTURE_KIND_NONE, pcConstant, uiIndex));
}

// Every setting the descriptor reads advances the settings revision, so that a geometry's remembered shader
// check asks the material again.
TEST_F(NiStandardMaterialTest, SettingsThatChangeTheDescriptorAdvanceTheRevision)
{
    // A new option that BuildDescriptor reads needs a row here. Without an advance of the
    // revision, geometry could go on using a shader chosen under the old setting.
    const std::function<void(bool)> akSetters[] = {
        [&](bool b) { m_spMaterial->SetForcePerPixelLighting(b); },
        [&](bool b) { m_spMaterial->SetSaturateShading(b); },
        [&](bool b) { m_spMaterial->SetSaturateTextures(b); },
    };
    for (const auto& kSet : akSetters)
    {
        // The revision is read again for each setter, and only a difference is required, so the
        // size of the step is left open.
        const std::uint32_t uiBefore = m_spMaterial->GetSettingsRevision();
        kSet(true);
        EXPECT_NE(m_spMaterial->GetSettingsRevision(), uiBefore);
        // Puts the option back so that the next setter is tried with the others off, and its
        // change of revision is its own.
        kSet(false);
    }
}
