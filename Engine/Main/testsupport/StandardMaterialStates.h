// The render states of the standard material's program tests: one descriptor per state, covering the fragment
// library's paths (lighting per vertex and per pixel, skinning with and without bone indices, texture slots,
// environment maps, projected lights and shadows, fog). The programs of every state must compile, link and draw;
// the material tests of this library and the renderer's tests on the GL device walk the same table.
#pragma once

#include "NiMaterialDescriptor.h"
#include "NiStandardMaterial.h"
#include "NiStandardMaterialDescriptorBits.h"

#include <algorithm>
#include <cstdint>
#include <tuple>
#include <vector>

// A material descriptor described by its render state; the builder fills the words the way the descriptor
// builder does (texture slots in kind order, a normal map forcing the full normal frame).
struct StdProgramState
{
    // The table below uses designated initializers, which must follow declaration order. Moving a
    // field here breaks entries that name it, and a field left out of an entry keeps the default
    // given here.
    const char* pcName = nullptr;
    std::uint32_t uiSkinning = 0;
    // A lower bound in effect when a normal map is listed, since the builder then replaces 0 or 1
    // with 2.
    std::uint32_t uiNormals = 1;
    bool bLighting = true;
    bool bSpecular = false;
    bool bVertexColors = false;
    // Reaches the descriptor only when bVertexColors is true.
    std::uint32_t uiColorSource = 0;
    std::uint32_t uiLightingMode = 1;
    std::uint32_t uiFog = 0;
    // Should cover the sets named in kMaps, which nothing here checks: entries that use set 1 give
    // 2 here, because sets count from 0.
    std::uint32_t uiSets = 1;
    // (texture kind, texture-coordinate set, has a transform)
    std::vector<std::tuple<std::uint32_t, std::uint32_t, bool>> kMaps = {};
    std::uint32_t uiEnvironment = 0;
    // On by default, so an entry that wants per-pixel lighting has to switch it off explicitly.
    bool bPerVertexLighting = true;
    // Light counts by type. The EightPixelLights entry reaches its total as 4 point + 2 spot + 2
    // directional.
    std::uint32_t uiPointLights = 0;
    std::uint32_t uiSpotLights = 0;
    std::uint32_t uiDirectionalLights = 0;
    // The projected light and shadow words are copied to the descriptor as given, with no check of
    // the perspective and clipping values against the counts.
    std::uint32_t uiProjLights = 0;
    std::uint32_t uiProjLightPerspective = 0;
    std::uint32_t uiProjLightClipping = 0;
    std::uint32_t uiProjShadows = 0;
    std::uint32_t uiProjShadowPerspective = 0;
    std::uint32_t uiProjShadowClipping = 0;
    // The pixel program exceeds shader model 2 and needs its lights split over passes there.
    bool bSplitsForShaderModel2 = false;
};

// Copies the plain fields first, then derives the texture fields from kMaps. pcName and
// bSplitsForShaderModel2 do not enter the descriptor; they are for the tests that walk the table.
inline NiMaterialDescriptor StdMaterialDescriptor(const StdProgramState& kState)
{
    using B = NiStandardMaterialDescriptorBits;
    NiMaterialDescriptor kDescriptor;
    kDescriptor.SetIdentifier("NiStandardMaterialDescriptor");
    B::Set(kDescriptor, B::MD_SKINNING, kState.uiSkinning);
    // May be overwritten in the map loop, so this has to come before it.
    B::Set(kDescriptor, B::MD_NORMALS, kState.uiNormals);
    B::Set(kDescriptor, B::MD_SPECULAR, kState.bSpecular);
    B::Set(kDescriptor, B::MD_VERTEX_COLORS, kState.bVertexColors);
    // Without vertex colors the source is forced to 0, so a leftover source cannot make two
    // otherwise equal states produce different descriptors.
    B::Set(kDescriptor, B::MD_VERTEX_COLOR_SOURCE, kState.bVertexColors ? kState.uiColorSource : 0);
    B::Set(kDescriptor, B::MD_LIGHTING_MODE, kState.uiLightingMode);
    B::Set(kDescriptor, B::MD_LIGHTING, kState.bLighting);
    B::Set(kDescriptor, B::MD_FOG, kState.uiFog);
    B::SetUVSetCount(kDescriptor, kState.uiSets);
    B::Set(kDescriptor, B::MD_ENVIRONMENT_MAP, kState.uiEnvironment);
    B::Set(kDescriptor, B::MD_PER_VERTEX_LIGHTING, kState.bPerVertexLighting);
    B::Set(kDescriptor, B::MD_POINT_LIGHTS, kState.uiPointLights);
    B::Set(kDescriptor, B::MD_SPOT_LIGHTS, kState.uiSpotLights);
    B::Set(kDescriptor, B::MD_DIRECTIONAL_LIGHTS, kState.uiDirectionalLights);
    B::Set(kDescriptor, B::MD_PROJ_LIGHT_COUNT, kState.uiProjLights);
    B::Set(kDescriptor, B::MD_PROJ_LIGHT_PERSPECTIVE, kState.uiProjLightPerspective);
    B::Set(kDescriptor, B::MD_PROJ_LIGHT_CLIPPING, kState.uiProjLightClipping);
    B::Set(kDescriptor, B::MD_PROJ_SHADOW_COUNT, kState.uiProjShadows);
    B::Set(kDescriptor, B::MD_PROJ_SHADOW_PERSPECTIVE, kState.uiProjShadowPerspective);
    B::Set(kDescriptor, B::MD_PROJ_SHADOW_CLIPPING, kState.uiProjShadowClipping);

    // A copy, because the state is const and the sort reorders the list.
    auto kMaps = kState.kMaps;
    // Tuples compare by kind, then set, then transform flag, so entries may list their maps in any
    // order. Kinds 5 and 1 listed in that order become kind 1 in slot 0 and kind 5 in slot 1.
    std::sort(kMaps.begin(), kMaps.end());
    // Holds the highest decal position seen, not the number of decal entries. Kinds 13 and 14 give
    // 1 and then 2; kind 14 alone also gives 2.
    std::uint32_t uiDecals = 0;
    // The slot is the position in the sorted list, not the kind, so slots have no gaps: five maps
    // fill slots 0 to 4 whatever their kinds.
    for (std::uint32_t uiSlot = 0; uiSlot < kMaps.size(); ++uiSlot)
    {
        const std::uint32_t uiKind = std::get<0>(kMaps[uiSlot]);
        // Indexed by texture kind, 0 to 7. The order must match the kind values, or a map would
        // set the presence bit of another one.
        static const B::Field s_akPresence[] = {B::MD_PARALLAX_MAP, B::MD_BASE_MAP, B::MD_NORMAL_MAP, B::MD_DARK_MAP,
                                                B::MD_DETAIL_MAP,   B::MD_BUMP_MAP, B::MD_GLOSS_MAP,  B::MD_GLOW_MAP};
        // Kinds fall into four ranges: 0 to 7 have a presence field each, 8 to 11 share one mask,
        // 12 has its own field, and 13 upwards are decals. The mask is read back and combined so
        // that earlier shader maps survive: kind 8 gives 1, and kind 11 after it gives 1 | 8 = 9.
        if (uiKind < 8)
            B::Set(kDescriptor, s_akPresence[uiKind], 1);
        else if (uiKind < 12)
            B::Set(kDescriptor, B::MD_SHADER_MAPS_0_3,
                   B::Get(kDescriptor, B::MD_SHADER_MAPS_0_3) | (1u << (uiKind - 8)));
        else if (uiKind == 12)
            B::Set(kDescriptor, B::MD_SHADER_MAP_4, 1);
        else
            uiDecals = std::max(uiDecals, uiKind - 12);
        // PixelLightsWithNormalMap, for example, leaves uiNormals at 1 and ends with 2. An entry
        // without a normal map can still ask for 2 itself, as ForcedPixelLightsWithoutNormalMap
        // does.
        if (uiKind == NiStandardMaterial::TEXTURE_NORMAL)
            B::Set(kDescriptor, B::MD_NORMALS, 2);
        // The texture-coordinate set and transform flag are stored by slot, while the presence
        // fields above are stored by kind. Both describe the same map only as long as slots follow
        // the sorted order.
        B::Set(kDescriptor, B::MDTextureSlotSet(uiSlot), std::get<1>(kMaps[uiSlot]));
        B::Set(kDescriptor, B::MDTextureSlotTransform(uiSlot), std::get<2>(kMaps[uiSlot]));
    }
    // Written once after the loop, when the maximum is final; it is 0 for a state without decals.
    B::Set(kDescriptor, B::MD_DECAL_COUNT, uiDecals);
    return kDescriptor;
}

// Gives every caller the same table. It is built on the first call and lives until the program
// ends, so references to its entries and pcName pointers stay valid between tests.
inline const std::vector<StdProgramState>& StdProgramStates()
{
    using M = NiStandardMaterial;
    // Each entry names just what differs from the defaults. BaseMapWithoutLights therefore still
    // has lighting on, per vertex, with all light counts at 0. A new state needs its own name and,
    // if its pixel program is too large for shader model 2, the split flag, which EightPixelLights
    // alone sets here.
    static const std::vector<StdProgramState> s_kStates = {
        {.pcName = "UnlitWithoutTextures", .uiNormals = 0, .bLighting = false, .uiSets = 0},
        {.pcName = "UnlitVertexColorsWithFog",
         .uiNormals = 0,
         .bLighting = false,
         .bVertexColors = true,
         .uiColorSource = 1,
         .uiFog = 1,
         .kMaps = {{M::TEXTURE_BASE, 0, false}}},
        {.pcName = "BaseMapWithoutLights", .kMaps = {{M::TEXTURE_BASE, 0, false}}},
        {.pcName = "BaseDarkDetailAndDecals",
         .uiSets = 2,
         .kMaps = {{M::TEXTURE_BASE, 0, false},
                   {M::TEXTURE_DARK, 1, false},
                   {M::TEXTURE_DETAIL, 0, true},
                   {M::TEXTURE_DECAL_0, 1, false},
                   {M::TEXTURE_DECAL_0 + 1, 0, true}}},
        {.pcName = "VertexLightsSpecularAndFog",
         .bSpecular = true,
         .uiFog = 1,
         .kMaps = {{M::TEXTURE_BASE, 0, false}},
         .uiPointLights = 2,
         .uiSpotLights = 1,
         .uiDirectionalLights = 1},
        {.pcName = "PixelLightsWithNormalMap",
         .bSpecular = true,
         .kMaps = {{M::TEXTURE_BASE, 0, false}, {M::TEXTURE_NORMAL, 0, false}},
         .bPerVertexLighting = false,
         .uiPointLights = 2,
         .uiSpotLights = 1},
        {.pcName = "ParallaxNormalAndBase",
         .bSpecular = true,
         .kMaps = {{M::TEXTURE_PARALLAX, 0, false}, {M::TEXTURE_BASE, 0, false}, {M::TEXTURE_NORMAL, 0, false}},
         .bPerVertexLighting = false,
         .uiDirectionalLights = 1},
        {.pcName = "SkinnedWithBoneIndices",
         .uiSkinning = 1,
         .kMaps = {{M::TEXTURE_BASE, 0, false}},
         .uiPointLights = 1},
        {.pcName = "SkinnedWithoutBoneIndices", .uiSkinning = 2, .kMaps = {{M::TEXTURE_BASE, 0, false}}},
        {.pcName = "SphereMapWithGloss",
         .bSpecular = true,
         .kMaps = {{M::TEXTURE_BASE, 0, false}, {M::TEXTURE_GLOSS, 0, false}},
         .uiEnvironment = 3,
         .uiPointLights = 1},
        {.pcName = "SpecularCubeWithNormalMap",
         .kMaps = {{M::TEXTURE_BASE, 0, false}, {M::TEXTURE_NORMAL, 0, false}},
         .uiEnvironment = 5,
         .bPerVertexLighting = false,
         .uiDirectionalLights = 1},
        {.pcName = "DiffuseCubeWithBump",
         .kMaps = {{M::TEXTURE_BASE, 0, false}, {M::TEXTURE_BUMP, 0, false}},
         .uiEnvironment = 4},
        {.pcName = "GlowAndBase", .kMaps = {{M::TEXTURE_BASE, 0, false}, {M::TEXTURE_GLOW, 0, false}}},
        {.pcName = "ProjectedLightsAndShadow",
         .kMaps = {{M::TEXTURE_BASE, 0, false}, {M::TEXTURE_DARK, 0, false}},
         .uiProjLights = 2,
         .uiProjLightPerspective = 1,
         .uiProjLightClipping = 2,
         .uiProjShadows = 1,
         .uiProjShadowClipping = 1},
        {.pcName = "RangeFogAmbientDiffuseColors",
         .bVertexColors = true,
         .uiColorSource = 2,
         .uiFog = 2,
         .kMaps = {{M::TEXTURE_BASE, 0, false}},
         .uiPointLights = 1},
        {.pcName = "EmissiveOnlyLightingMode",
         .bVertexColors = true,
         .uiColorSource = 1,
         .uiLightingMode = 0,
         .kMaps = {{M::TEXTURE_BASE, 0, false}},
         .uiPointLights = 2},
        {.pcName = "EightPixelLights",
         .bSpecular = true,
         .kMaps = {{M::TEXTURE_BASE, 0, false}, {M::TEXTURE_NORMAL, 0, false}},
         .bPerVertexLighting = false,
         .uiPointLights = 4,
         .uiSpotLights = 2,
         .uiDirectionalLights = 2,
         .bSplitsForShaderModel2 = true},
        {.pcName = "ShaderMapsAreNotSampled",
         .uiSets = 2,
         .kMaps = {{M::TEXTURE_BASE, 0, false},
                   {M::TEXTURE_SHADER_0, 1, false},
                   {M::TEXTURE_SHADER_0 + 4, 1, true},
                   {M::TEXTURE_DECAL_0, 1, false}}},
        // The material's force-per-pixel option: lights on a mesh with binormals and tangents but no map that
        // reads the normal frame, and lighting with no lights at all.
        {.pcName = "ForcedPixelLightsWithoutNormalMap",
         .uiNormals = 2,
         .bSpecular = true,
         .kMaps = {{M::TEXTURE_BASE, 0, false}},
         .bPerVertexLighting = false,
         .uiPointLights = 1,
         .uiDirectionalLights = 1},
        {.pcName = "ForcedPixelLightingWithoutLights",
         .bVertexColors = true,
         .uiColorSource = 2,
         .kMaps = {{M::TEXTURE_BASE, 0, false}},
         .bPerVertexLighting = false},
    };
    return s_kStates;
}
