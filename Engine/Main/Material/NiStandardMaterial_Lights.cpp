// NiStandardMaterial: light admission, material colours, the light chain, shading coefficients and the
// fallbacks that split or simplify a pass whose programs cannot be made.
#include "NiStandardMaterial.h"

#include "NiDirectionalLight.h"
#include "NiMaterialFragmentNode.h"
#include "NiPointLight.h"
#include "NiShaderConstantLookup.h"
#include "NiSpotLight.h"

#include <cstdio>

namespace
{
// Builds the lighting part of a shader graph and rewrites render pass arrays when a pass fails.
// For the graph, material colours are fetched first, each light then adds a node fed by the
// accumulators of the one before, and the final node combines the accumulated light with the
// colours. The fallbacks edit the pass records in place: they either move lights or additive maps
// into a new pass directly after the failed one, or drop the parallax map. They return false when
// they do not apply. After textures change, the texture coordinates have to be assigned again.
typedef NiStandardMaterialDescriptorBits LightBits;

// The predefined constant of that name as a uniform of the program; null when it is unknown.
NiMaterialResource* LightPredefinedUniform(NiStandardMaterial& kMaterial, NiFragmentMaterial::ProgramContext& kContext,
                                           const char* pcName)
{
    // FindPredefinedByName fills both values, but the uniform is added by its ID alone. The lookup
    // must come first, since on failure there is no ID to add.
    std::uint32_t uiID = 0;
    std::uint32_t uiIndex = 0;
    if (!NiShaderConstantLookup::FindPredefinedByName(pcName, uiID, uiIndex))
        return nullptr;
    return kMaterial.AddPredefinedUniform(kContext.m_spUniforms, uiID, 0, 1, 0);
}

NiMaterialResource* LightStatic(NiFragmentMaterial::ProgramContext& kContext, const char* pcType, const char* pcValue)
{
    // The value is given as shader source text, for example "(1.0, 1.0, 1.0)" for a float3, so its
    // form must fit the type named beside it.
    return kContext.m_spStatics->AddStaticOutput(pcType, pcValue);
}

// Joins a value to the fragment input of that variable; a missing value or input leaves the input unlinked.
void LightConnect(NiFragmentMaterial::ProgramContext& kContext, NiMaterialResource* pkValue, NiMaterialNode* pkNode,
                  const char* pcInput)
{
    // Skipping null here lets callers pass optional resources straight through, such as the shadow
    // of an unshadowed light.
    if (pkValue)
        kContext.m_spGraph->ConnectToInput(pkValue, pcInput, pkNode);
}

// Object kind and name prefix of a light type inside the programs.
void LightKindOf(std::uint32_t uiLightType, std::uint32_t& uiKind, const char*& pcPrefix)
{
    // Both outputs are set on every path. Any type other than point or spot is treated as
    // directional, so an invalid type is not reported.
    switch (uiLightType)
    {
    case NiStandardMaterial::LIGHT_POINT:
        uiKind = NiShaderConstantLookup::OBJECT_POINT_LIGHT;
        pcPrefix = "Point";
        break;
    case NiStandardMaterial::LIGHT_SPOT:
        uiKind = NiShaderConstantLookup::OBJECT_SPOT_LIGHT;
        pcPrefix = "Spot";
        break;
    default:
        uiKind = NiShaderConstantLookup::OBJECT_DIRECTIONAL_LIGHT;
        pcPrefix = "Dir";
        break;
    }
}

// Copies every field of a pass record, including its object offsets.
void LightCopyPass(NiRenderPassDescriptor& kTo, const NiRenderPassDescriptor& kFrom)
{
    // A field added to the pass record must be added here too, or passes moved by LightMakeRoom
    // lose its value.
    kTo.m_kVertexDescriptor = kFrom.m_kVertexDescriptor;
    kTo.m_kPixelDescriptor = kFrom.m_kPixelDescriptor;
    kTo.m_bShaderFlag = kFrom.m_bShaderFlag;
    kTo.m_bBlendOverride = kFrom.m_bBlendOverride;
    kTo.m_bAlphaBlend = kFrom.m_bAlphaBlend;
    kTo.m_bFirstPassOfGroup = kFrom.m_bFirstPassOfGroup;
    kTo.m_bKeepSrcBlend = kFrom.m_bKeepSrcBlend;
    kTo.m_bKeepDestBlend = kFrom.m_bKeepDestBlend;
    kTo.m_eSrcBlend = kFrom.m_eSrcBlend;
    kTo.m_eDestBlend = kFrom.m_eDestBlend;
    // The target's offsets are emptied before the source's are read, so the two records must be
    // different objects: copying a pass onto itself would lose its offsets.
    while (kTo.m_kObjectOffsets.GetSize() > 0)
        kTo.m_kObjectOffsets.RemoveAt(kTo.m_kObjectOffsets.GetSize() - 1);
    for (std::uint32_t ui = 0; ui < kFrom.m_kObjectOffsets.GetSize(); ++ui)
        kTo.m_kObjectOffsets.Add(kFrom.m_kObjectOffsets.GetAt(ui));
}

// Makes room after pass i: pass i + 1 starts as a copy of pass i and becomes an additive pass on top of the
// passes before it. The caller has checked that the array holds one more pass.
void LightMakeRoom(NiRenderPassDescriptor* pkPasses, std::uint32_t uiPass, std::uint32_t* puiPassCount)
{
    // Works from the end so that no pass is overwritten before it has been moved. With 3 passes
    // and i = 0, pass 2 goes to 3 and pass 1 to 2; then pass 0 is copied into entry 1.
    for (std::uint32_t ui = *puiPassCount; ui > uiPass + 1; --ui)
        LightCopyPass(pkPasses[ui], pkPasses[ui - 1]);
    NiRenderPassDescriptor& kAdded = pkPasses[uiPass + 1];
    LightCopyPass(kAdded, pkPasses[uiPass]);
    // The copied offsets described the lights of pass i. The added pass starts without any, and
    // LightSplitLights enters new ones for the lights it moves.
    while (kAdded.m_kObjectOffsets.GetSize() > 0)
        kAdded.m_kObjectOffsets.RemoveAt(kAdded.m_kObjectOffsets.GetSize() - 1);
    // A destination factor of one keeps what earlier passes have drawn and adds this pass to it.
    // The source factor stays the one copied from pass i.
    kAdded.m_bFirstPassOfGroup = false;
    kAdded.m_bBlendOverride = true;
    kAdded.m_bAlphaBlend = true;
    kAdded.m_bKeepSrcBlend = true;
    kAdded.m_bKeepDestBlend = false;
    kAdded.m_eDestBlend = NiAlphaProperty::ALPHA_ONE;
    ++*puiPassCount;
}

// Whether a pass can be split at all: a valid failing pass and room for one more pass below the limit.
bool LightCanAddPass(std::uint32_t uiFailedPass, const NiRenderPassDescriptor* pkPasses, std::uint32_t uiMaxPasses,
                     const std::uint32_t* puiPassCount)
{
    // The pointers are tested first, as the later terms read through them. With a limit of 4, a
    // count of 2 is accepted and a count of 3 is refused, so the count stays below the limit after
    // the pass is added.
    return pkPasses && puiPassCount && uiFailedPass < *puiPassCount && *puiPassCount + 1 < uiMaxPasses;
}

// Assigns the texture coordinates of a pass again from the texture kinds its pixel program descriptor still
// has; each keeps the texture-coordinate set and transform flag of its slot in the material descriptor.
void LightReassignTextures(const NiMaterialDescriptor& kDescriptor, NiRenderPassDescriptor& kPass)
{
    // Entries not filled below keep set 0 and no transform.
    std::uint32_t auiSets[NiStandardMaterial::MAX_TEXTURE_SLOTS] = {};
    bool abTransforms[NiStandardMaterial::MAX_TEXTURE_SLOTS] = {};
    std::uint32_t uiSlots = 0;
    for (std::uint32_t uiKind = 0;
         uiKind < NiStandardMaterial::TEXTURE_KIND_COUNT && uiSlots < NiStandardMaterial::MAX_TEXTURE_SLOTS; ++uiKind)
    {
        // Kinds are visited in ascending order and absent ones take no entry, so uiSlots matches
        // the slot that GetPixelTextureSlot gives. If the material has base, dark and glow maps
        // and the pass only base and glow, glow gets entry 1 here but is read from material slot
        // 2.
        if (!LightBits::IsKindInPixelProgram(kPass.m_kPixelDescriptor, uiKind))
            continue;
        std::uint32_t uiSlot = 0;
        if (LightBits::GetMaterialTextureSlot(kDescriptor, uiKind, uiSlot) &&
            uiSlot < NiStandardMaterial::MAX_TEXTURE_SLOTS)
        {
            auiSets[uiSlots] = LightBits::Get(kDescriptor, LightBits::MDTextureSlotSet(uiSlot));
            abTransforms[uiSlots] = LightBits::IsSet(kDescriptor, LightBits::MDTextureSlotTransform(uiSlot));
        }
        // Advances even when the material lookup fails; otherwise the entries of all later kinds
        // would be shifted against their pixel slots.
        ++uiSlots;
    }
    // Writes both descriptors of the pass together, since the vertex program's outputs and the
    // pixel program's reads of them have to agree.
    NiStandardMaterial::AssignTextureCoordinates(auiSets, abTransforms, uiSlots, kPass.m_kVertexDescriptor,
                                                 kPass.m_kPixelDescriptor);
}

// Splits the lights of pass i into an added pass. bPixel selects the pixel program's light counts (program
// type 1) or the vertex program's (program type 0).
bool LightSplitLights(bool bPixel, std::uint32_t uiFailedPass, NiRenderPassDescriptor* pkPasses,
                      std::uint32_t uiMaxPasses, std::uint32_t* puiPassCount)
{
    typedef LightBits B;
    NiRenderPassDescriptor& kPass = pkPasses[uiFailedPass];
    // Only the descriptor chosen by bPixel has its light counts changed; the other one keeps the
    // counts it had in both passes.
    NiMaterialDescriptor& kFailed = bPixel ? kPass.m_kPixelDescriptor : kPass.m_kVertexDescriptor;
    const B::Field kPointField = bPixel ? B::PP_POINT_LIGHTS : B::VP_POINT_LIGHTS;
    const B::Field kSpotField = bPixel ? B::PP_SPOT_LIGHTS : B::VP_SPOT_LIGHTS;
    const B::Field kDirField = bPixel ? B::PP_DIRECTIONAL_LIGHTS : B::VP_DIRECTIONAL_LIGHTS;
    const std::uint32_t uiP = B::Get(kFailed, kPointField);
    const std::uint32_t uiS = B::Get(kFailed, kSpotField);
    const std::uint32_t uiD = B::Get(kFailed, kDirField);
    const std::uint32_t uiT = uiP + uiS + uiD;
    // Tested before room is made, so a refusal leaves the pass array as it was.
    if (uiT == 0)
        return false;
    // A pixel pass with one light and no PP_PIXEL_LIGHTING has nothing to divide: the split would
    // only move the same work into another pass. With that bit set, the light can move out while
    // pass i keeps the rest.
    if (bPixel && uiT == 1 && !B::IsSet(kPass.m_kPixelDescriptor, B::PP_PIXEL_LIGHTING))
        return false;

    // The counts were read before this call, and entry uiFailedPass itself is not altered by it,
    // so they still describe the pass being split.
    LightMakeRoom(pkPasses, uiFailedPass, puiPassCount);
    NiRenderPassDescriptor& kKept = pkPasses[uiFailedPass];
    NiRenderPassDescriptor& kAdded = pkPasses[uiFailedPass + 1];

    // Takes half of one kind, rounded up, but no more than the budget has left, and lowers the
    // budget for the next call. The order of the three calls therefore decides which kinds move
    // first.
    auto Share = [](std::uint32_t uiCount, std::uint32_t& uiBudget)
    {
        std::uint32_t uiShare = uiCount - uiCount / 2;
        if (uiShare > uiBudget)
            uiShare = uiBudget;
        uiBudget -= uiShare;
        return uiShare;
    };
    // The added pass gets half of all lights, rounded up. With 3 point, 1 spot and 2 directional
    // lights the budget is 3: the spot takes 1, the points take 2, and nothing is left for the
    // directionals. Pass i keeps 1 point and 2 directional lights. As each kind offers its own
    // rounded-up half, the budget is always used up.
    std::uint32_t uiBudget = uiT - uiT / 2;
    const std::uint32_t uiSpots = Share(uiS, uiBudget);
    const std::uint32_t uiPoints = Share(uiP, uiBudget);
    const std::uint32_t uiDirs = Share(uiD, uiBudget);

    NiMaterialDescriptor& kAddedDesc = bPixel ? kAdded.m_kPixelDescriptor : kAdded.m_kVertexDescriptor;
    NiMaterialDescriptor& kKeptDesc = bPixel ? kKept.m_kPixelDescriptor : kKept.m_kVertexDescriptor;
    // The two sets of counts must add up to the original ones, or a light would be drawn twice or
    // lost.
    B::Set(kAddedDesc, kSpotField, uiSpots);
    B::Set(kAddedDesc, kPointField, uiPoints);
    B::Set(kAddedDesc, kDirField, uiDirs);
    B::Set(kKeptDesc, kSpotField, uiS - uiSpots);
    B::Set(kKeptDesc, kPointField, uiP - uiPoints);
    B::Set(kKeptDesc, kDirField, uiD - uiDirs);
    // The ambient term is added once, by the pass that keeps it.
    if (bPixel)
        B::Set(kAdded.m_kPixelDescriptor, B::PP_PIXEL_LIGHTING, 0);

    // Where the added pass's lights of each kind start: after those of the same kind pass i keeps.
    const std::uint32_t uiProgramType = bPixel ? 1 : 0;
    // One row per light kind, so that the offset rule below is written only once.
    struct KindShare
    {
        std::uint32_t uiKind;
        std::uint32_t uiAdded;
        std::uint32_t uiKept;
    };
    const KindShare akShares[3] = {
        {NiShaderConstantLookup::OBJECT_DIRECTIONAL_LIGHT, uiDirs, uiD - uiDirs},
        {NiShaderConstantLookup::OBJECT_SPOT_LIGHT, uiSpots, uiS - uiSpots},
        {NiShaderConstantLookup::OBJECT_POINT_LIGHT, uiPoints, uiP - uiPoints},
    };
    for (const KindShare& kShare : akShares)
    {
        // A kind of which the added pass has no lights needs no starting index.
        if (kShare.uiAdded == 0)
            continue;
        // If GetMaximumFirstIndex answers 0 and pass i keeps 1 point light, the added pass starts
        // at point light 1. Leaving out uiKept would make it draw the kept lights again.
        const std::uint32_t uiFirst =
            NiFragmentMaterial::GetMaximumFirstIndex(kShare.uiKind, pkPasses, uiFailedPass + 1) + kShare.uiKept;
        kAdded.m_kObjectOffsets.Add(NiRenderPassDescriptor::ObjectOffset{uiProgramType, kShare.uiKind, uiFirst});
    }
    (void)uiMaxPasses;
    // The pass limit needs no test here because both callers run LightCanAddPass beforehand.
    return true;
}
} // namespace

bool NiStandardMaterial::AdmitLight(const NiDynamicEffect* pkLight, NiMaterialDescriptor& kDescriptor)
{
    typedef LightBits B;
    if (!pkLight)
        return false;
    const std::uint32_t uiPoint = B::Get(kDescriptor, B::MD_POINT_LIGHTS);
    const std::uint32_t uiSpot = B::Get(kDescriptor, B::MD_SPOT_LIGHTS);
    const std::uint32_t uiDir = B::Get(kDescriptor, B::MD_DIRECTIONAL_LIGHTS);
    // The limit applies to the sum of all three kinds. Each count has only 4 bits, so a limit
    // above 15 would allow a count of 16, which Set cuts to 0.
    if (uiPoint + uiSpot + uiDir >= MAX_LIGHTS)
        return false;
    // A spot light is a kind of point light: test it first.
    if (NiIsKindOf(NiSpotLight::ms_kTypeRecord, pkLight))
        B::Set(kDescriptor, B::MD_SPOT_LIGHTS, uiSpot + 1);
    else if (NiIsKindOf(NiPointLight::ms_kTypeRecord, pkLight))
        B::Set(kDescriptor, B::MD_POINT_LIGHTS, uiPoint + 1);
    else if (NiIsKindOf(NiDirectionalLight::ms_kTypeRecord, pkLight))
        B::Set(kDescriptor, B::MD_DIRECTIONAL_LIGHTS, uiDir + 1);
    else
        return false;
    // True means exactly one count went up by one. On each false path, including null and unknown
    // effect types, the descriptor is unchanged.
    return true;
}

void NiStandardMaterial::AddDefaultFallbacks()
{
    // The first two exclude each other through PP_PER_VERTEX_LIGHTING, so at most one of them can
    // act on a given pass. The others apply to maps or combine the earlier steps.
    AddFallback(&NiStandardMaterial::SplitPerPixelLights);
    AddFallback(&NiStandardMaterial::SplitPerVertexLights);
    AddFallback(&NiStandardMaterial::SplitAdditivePass);
    AddFallback(&NiStandardMaterial::DropParallaxMap);
    AddFallback(&NiStandardMaterial::DropParallaxThenSplitLights);
}

bool NiStandardMaterial::SplitPerPixelLights(const NiMaterialDescriptor&, std::uint32_t uiResult,
                                             std::uint32_t uiFailedPass, NiRenderPassDescriptor* pkPasses,
                                             std::uint32_t uiMaxPasses, std::uint32_t* puiPassCount, std::uint32_t*)
{
    // Acts only when bit 0 of uiResult is set, the bit that is paired here with the pixel
    // program's lights.
    if ((uiResult & 1u) == 0 || !LightCanAddPass(uiFailedPass, pkPasses, uiMaxPasses, puiPassCount))
        return false;
    // With per-vertex lighting the lights are split through the vertex program's counts instead,
    // by SplitPerVertexLights.
    if (LightBits::IsSet(pkPasses[uiFailedPass].m_kPixelDescriptor, LightBits::PP_PER_VERTEX_LIGHTING))
        return false;
    return LightSplitLights(true, uiFailedPass, pkPasses, uiMaxPasses, puiPassCount);
}

bool NiStandardMaterial::SplitPerVertexLights(const NiMaterialDescriptor&, std::uint32_t uiResult,
                                              std::uint32_t uiFailedPass, NiRenderPassDescriptor* pkPasses,
                                              std::uint32_t uiMaxPasses, std::uint32_t* puiPassCount, std::uint32_t*)
{
    // The counterpart of SplitPerPixelLights: bit 1 of uiResult goes with the vertex program's
    // light counts.
    if ((uiResult & 2u) == 0 || !LightCanAddPass(uiFailedPass, pkPasses, uiMaxPasses, puiPassCount))
        return false;
    if (!LightBits::IsSet(pkPasses[uiFailedPass].m_kPixelDescriptor, LightBits::PP_PER_VERTEX_LIGHTING))
        return false;
    return LightSplitLights(false, uiFailedPass, pkPasses, uiMaxPasses, puiPassCount);
}

bool NiStandardMaterial::SplitAdditivePass(const NiMaterialDescriptor& kDescriptor, std::uint32_t uiResult,
                                           std::uint32_t uiFailedPass, NiRenderPassDescriptor* pkPasses,
                                           std::uint32_t uiMaxPasses, std::uint32_t* puiPassCount, std::uint32_t*)
{
    typedef LightBits B;
    // Either of the two low bits will do, because taking maps out of the pass changes both of its
    // programs.
    if ((uiResult & 3u) == 0 || !LightCanAddPass(uiFailedPass, pkPasses, uiMaxPasses, puiPassCount))
        return false;
    {
        // Without a glow or environment map there is no additive part to move out. Pass i loses
        // both below, so a second call for the same pass is refused here.
        const NiMaterialDescriptor& P = pkPasses[uiFailedPass].m_kPixelDescriptor;
        if (!B::IsSet(P, B::PP_GLOW_MAP) && B::Get(P, B::PP_ENVIRONMENT_MAP) == 0)
            return false;
    }
    LightMakeRoom(pkPasses, uiFailedPass, puiPassCount);
    NiRenderPassDescriptor& kPass = pkPasses[uiFailedPass];
    NiRenderPassDescriptor& kAdded = pkPasses[uiFailedPass + 1];

    // Pass i keeps everything but the bump, glow and environment contributions (and gloss without specular).
    {
        NiMaterialDescriptor& V = kPass.m_kVertexDescriptor;
        NiMaterialDescriptor& P = kPass.m_kPixelDescriptor;
        // Both flags are read before any field is cleared, as they decide which inputs pass i
        // still needs.
        const bool bSpecular = B::IsSet(P, B::PP_SPECULAR);
        const bool bPerVertex = B::IsSet(P, B::PP_PER_VERTEX_LIGHTING);
        B::Set(P, B::PP_BUMP_MAP, 0);
        B::Set(P, B::PP_GLOW_MAP, 0);
        B::Set(P, B::PP_ENVIRONMENT_MAP, 0);
        // The gloss map stays in pass i only for its specular term.
        if (!bSpecular)
            B::Set(P, B::PP_GLOSS_MAP, 0);
        B::Set(V, B::VP_ENVIRONMENT_MAP, 0);
        // With the environment map gone, only per-pixel specular still needs the view vector in
        // pass i. It is cleared in both descriptors so that the vertex program does not write a
        // value the pixel program no longer reads.
        if (!bSpecular || bPerVertex)
        {
            B::Set(V, B::VP_WORLD_VIEW, 0);
            B::Set(P, B::PP_WORLD_VIEW, 0);
        }
        // Must follow the map changes above, as it numbers the textures from the kinds that are
        // left.
        LightReassignTextures(kDescriptor, kPass);
    }

    // The added pass draws parallax, base (opacity only), normal, bump, gloss and glow with no lights and no
    // projected maps.
    {
        NiMaterialDescriptor& V = kAdded.m_kVertexDescriptor;
        NiMaterialDescriptor& P = kAdded.m_kPixelDescriptor;
        // The added pass began as a full copy, so whatever pass i already draws has to be cleared
        // here or it would be added to the image a second time.
        B::Set(P, B::PP_DARK_MAP, 0);
        B::Set(P, B::PP_DETAIL_MAP, 0);
        B::Set(P, B::PP_SHADER_MAPS_0_3, 0);
        B::Set(P, B::PP_SHADER_MAP_4, 0);
        B::Set(P, B::PP_DECAL_COUNT, 0);
        B::Set(P, B::PP_PROJ_LIGHT_COUNT, 0);
        B::Set(P, B::PP_PROJ_SHADOW_COUNT, 0);
        B::Set(P, B::PP_POINT_LIGHTS, 0);
        B::Set(P, B::PP_SPOT_LIGHTS, 0);
        B::Set(P, B::PP_DIRECTIONAL_LIGHTS, 0);
        B::Set(P, B::PP_PIXEL_LIGHTING, 0);
        // The base map keeps its texture slot but is marked as opacity only, so its colour is not
        // added again. A pass without a base map must not get the mark.
        if (B::IsSet(P, B::PP_BASE_MAP))
            B::Set(P, B::PP_BASE_OPACITY_ONLY, 1);
        B::Set(V, B::VP_PROJ_LIGHT_COUNT, 0);
        B::Set(V, B::VP_PROJ_SHADOW_COUNT, 0);
        // Pass i and the added pass now have different textures, so each gets its own assignment.
        LightReassignTextures(kDescriptor, kAdded);
    }

    // The world position is needed by pixel lights and by the clipping test of projected maps. Pass i keeps it
    // while it still has clipped projected maps; the added pass has neither lights nor projected maps.
    {
        NiMaterialDescriptor& V = kPass.m_kVertexDescriptor;
        NiMaterialDescriptor& P = kPass.m_kPixelDescriptor;
        const bool bPixelLights =
            B::Get(P, B::PP_POINT_LIGHTS) + B::Get(P, B::PP_SPOT_LIGHTS) + B::Get(P, B::PP_DIRECTIONAL_LIGHTS) != 0;
        // The clipping bits count only together with a nonzero map count; leftover bits without
        // any projected map do not keep the world position alive.
        const bool bClipped = (B::Get(P, B::PP_PROJ_LIGHT_COUNT) != 0 && B::Get(P, B::PP_PROJ_LIGHT_CLIPPING) != 0) ||
                              (B::Get(P, B::PP_PROJ_SHADOW_COUNT) != 0 && B::Get(P, B::PP_PROJ_SHADOW_CLIPPING) != 0);
        // All three conditions must hold. A pass without per-vertex lighting keeps its world
        // position even when its pixel light counts are zero.
        if (B::IsSet(P, B::PP_PER_VERTEX_LIGHTING) && !bPixelLights && !bClipped)
        {
            B::Set(V, B::VP_WORLD_POSITION, 0);
            B::Set(P, B::PP_WORLD_POSITION, 0);
        }
        B::Set(kAdded.m_kVertexDescriptor, B::VP_WORLD_POSITION, 0);
        B::Set(kAdded.m_kPixelDescriptor, B::PP_WORLD_POSITION, 0);
    }
    return true;
}

bool NiStandardMaterial::DropParallaxMap(const NiMaterialDescriptor& kDescriptor, std::uint32_t uiResult,
                                         std::uint32_t uiFailedPass, NiRenderPassDescriptor* pkPasses, std::uint32_t,
                                         std::uint32_t* puiPassCount, std::uint32_t*)
{
    typedef LightBits B;
    // This fallback edits the pass in place, so it needs a valid pass but no room in the array and
    // does not look at the pass limit.
    if ((uiResult & 3u) == 0 || !pkPasses || !puiPassCount || uiFailedPass >= *puiPassCount)
        return false;
    NiRenderPassDescriptor& kPass = pkPasses[uiFailedPass];
    NiMaterialDescriptor& V = kPass.m_kVertexDescriptor;
    NiMaterialDescriptor& P = kPass.m_kPixelDescriptor;
    // Once the map has been dropped, another call for the same pass ends here, so the fallback
    // cannot report success repeatedly without changing anything.
    if (!B::IsSet(P, B::PP_PARALLAX_MAP))
        return false;

    B::Set(P, B::PP_PARALLAX_MAP, 0);
    B::Set(V, B::VP_TANGENT_VIEW, 0);
    // The pixel light counts matter only while the pass is lit per pixel; with
    // PP_PER_VERTEX_LIGHTING set they are ignored.
    const bool bPixelLights =
        !B::IsSet(P, B::PP_PER_VERTEX_LIGHTING) &&
        B::Get(P, B::PP_POINT_LIGHTS) + B::Get(P, B::PP_SPOT_LIGHTS) + B::Get(P, B::PP_DIRECTIONAL_LIGHTS) != 0;
    // The world normal and the tangent frame bits stay while a normal map or a pixel light still
    // uses them.
    if (!B::IsSet(P, B::PP_NORMAL_MAP) && !bPixelLights)
    {
        B::Set(V, B::VP_WORLD_NORMAL, 0);
        B::Set(V, B::VP_TANGENT_VIEW, 0);
        B::Set(P, B::PP_WORLD_NORMAL, 0);
        B::Set(P, B::PP_WORLD_NBT, 0);
    }
    // Parallax is kind 0, so dropping it moves every remaining texture down by one slot.
    LightReassignTextures(kDescriptor, kPass);
    return true;
}

bool NiStandardMaterial::DropParallaxThenSplitLights(const NiMaterialDescriptor& kDescriptor, std::uint32_t uiResult,
                                                     std::uint32_t uiFailedPass, NiRenderPassDescriptor* pkPasses,
                                                     std::uint32_t uiMaxPasses, std::uint32_t* puiPassCount,
                                                     std::uint32_t* puiScratch)
{
    // The scratch value records that the first step has been tried. It is set before the call, so
    // even a failed drop is not repeated: the next call with the same scratch goes on to the light
    // split. A null scratch goes straight to the split.
    if (puiScratch && *puiScratch == 0)
    {
        *puiScratch = 1;
        return DropParallaxMap(kDescriptor, uiResult, uiFailedPass, pkPasses, uiMaxPasses, puiPassCount, puiScratch);
    }
    return SplitPerPixelLights(kDescriptor, uiResult, uiFailedPass, pkPasses, uiMaxPasses, puiPassCount, puiScratch);
}

bool NiStandardMaterial::AppendMaterialColors(ProgramContext& kContext, bool bSpecular,
                                              std::uint32_t uiVertexColorSource, std::uint32_t uiLightingMode,
                                              NiMaterialResource*& pkEmissive, NiMaterialResource*& pkDiffuse,
                                              NiMaterialResource*& pkAmbient, NiMaterialResource*& pkSpecular,
                                              NiMaterialResource*& pkSpecularPower, NiMaterialResource*& pkOpacity)
{
    // The six outputs are written only at the end, so on any false return the caller's pointers
    // keep their values.
    if (!kContext.m_spGraph || !kContext.m_spInputs || !kContext.m_spUniforms)
        return false;
    NiMaterialResource* pkNewSpecular = nullptr;
    NiMaterialResource* pkNewPower = nullptr;
    if (bSpecular)
    {
        pkNewSpecular = LightPredefinedUniform(*this, kContext, "MaterialSpecular");
        pkNewPower = LightPredefinedUniform(*this, kContext, "MaterialPower");
    }

    NiMaterialResource* pkVertexColors = nullptr;
    // Source 1 uses the vertex colours as emissive. Source 2 uses them as diffuse and ambient,
    // which exist only in lighting mode 1, so in other modes it asks for no vertex input.
    if (uiVertexColorSource == 1 || (uiVertexColorSource == 2 && uiLightingMode == 1))
    {
        // An input added earlier under this name is reused, so the vertex colours are not declared
        // twice.
        pkVertexColors = kContext.m_spInputs->FindOutput("VertexColors");
        if (!pkVertexColors)
            pkVertexColors = kContext.m_spInputs->AddOutputResource("float4", "Color", "", "VertexColors");
    }

    NiMaterialResource* pkNewEmissive = nullptr;
    NiMaterialResource* pkNewDiffuse = nullptr;
    NiMaterialResource* pkNewAmbient = nullptr;
    if (uiVertexColorSource == 1)
        pkNewEmissive = pkVertexColors;
    else
        pkNewEmissive = LightPredefinedUniform(*this, kContext, "MaterialEmissive");
    // In any other lighting mode diffuse and ambient stay null, and the emissive colour is the one
    // split below.
    if (uiLightingMode == 1)
    {
        if (uiVertexColorSource == 2)
        {
            pkNewDiffuse = pkVertexColors;
            pkNewAmbient = pkVertexColors;
        }
        else
        {
            pkNewDiffuse = LightPredefinedUniform(*this, kContext, "MaterialDiffuse");
            pkNewAmbient = LightPredefinedUniform(*this, kContext, "MaterialAmbient");
        }
    }

    // The diffuse colour (or else the emissive one) carries the opacity.
    NiMaterialResource* pkColor = nullptr;
    NiMaterialResource* pkNewOpacity = nullptr;
    // A reference to the chosen pointer, not a copy: the assignment after the split replaces that
    // colour itself. With source 2 and mode 1, diffuse becomes the split colour while ambient
    // still points to the whole vertex colour.
    NiMaterialResource*& pkSplit = pkNewDiffuse ? pkNewDiffuse : pkNewEmissive;
    if (!AppendSplitColorAndOpacity(kContext, pkSplit, pkColor, pkNewOpacity))
        return false;
    pkSplit = pkColor;

    pkEmissive = pkNewEmissive;
    pkDiffuse = pkNewDiffuse;
    pkAmbient = pkNewAmbient;
    pkSpecular = pkNewSpecular;
    pkSpecularPower = pkNewPower;
    pkOpacity = pkNewOpacity;
    return true;
}

bool NiStandardMaterial::AppendShadingCoefficients(ProgramContext& kContext, NiMaterialResource* pkEmissive,
                                                   NiMaterialResource* pkDiffuse, NiMaterialResource* pkAmbient,
                                                   NiMaterialResource* pkSpecular, NiMaterialResource* pkSpecularAccum,
                                                   NiMaterialResource* pkDiffuseAccum,
                                                   NiMaterialResource* pkAmbientAccum,
                                                   NiMaterialResource*& pkDiffuseColor,
                                                   NiMaterialResource*& pkSpecularColor)
{
    if (!kContext.m_spGraph || !kContext.m_spStatics)
        return false;
    // The fragment is looked up before the graph is touched, so a missing one returns false
    // without leaving a node behind.
    NiRefPtr<NiMaterialFragmentNode> spNode = FindFragment("ComputeShadingCoefficients");
    if (!spNode)
        return false;
    kContext.m_spGraph->AddNode(spNode);
    // Missing diffuse, specular and ambient colours become white and a missing emissive colour
    // becomes black, the values that leave a product or a sum unchanged.
    LightConnect(kContext, pkDiffuse ? pkDiffuse : LightStatic(kContext, "float3", "(1.0, 1.0, 1.0)"), spNode,
                 "MatDiffuse");
    LightConnect(kContext, pkSpecular ? pkSpecular : LightStatic(kContext, "float3", "(1.0, 1.0, 1.0)"), spNode,
                 "MatSpecular");
    LightConnect(kContext, pkAmbient ? pkAmbient : LightStatic(kContext, "float3", "(1.0, 1.0, 1.0)"), spNode,
                 "MatAmbient");
    LightConnect(kContext, pkEmissive ? pkEmissive : LightStatic(kContext, "float3", "(0.0, 0.0, 0.0)"), spNode,
                 "MatEmissive");
    // The accumulators get no default: a null one, as after a chain without lights or without
    // specular, leaves its input unlinked.
    LightConnect(kContext, pkDiffuseAccum, spNode, "LightDiffuseAccum");
    LightConnect(kContext, pkSpecularAccum, spNode, "LightSpecularAccum");
    LightConnect(kContext, pkAmbientAccum, spNode, "LightAmbientAccum");
    LightConnect(kContext, LightStatic(kContext, "bool", m_bSaturateShading ? "(true)" : "(false)"), spNode,
                 "Saturate");
    // Set only on success; the caller must not read them after a false return.
    pkDiffuseColor = spNode->FindOutput("Diffuse");
    pkSpecularColor = spNode->FindOutput("Specular");
    return true;
}

bool NiStandardMaterial::AppendLights(ProgramContext& kContext, bool bSpecular, std::uint32_t uiPointLights,
                                      std::uint32_t uiDirectionalLights, std::uint32_t uiSpotLights,
                                      std::uint32_t uiShadowFlags, NiMaterialResource* pkWorldPosition,
                                      NiMaterialResource* pkWorldNormal, NiMaterialResource* pkViewVector,
                                      NiMaterialResource* pkSpecularPower, NiMaterialResource*& pkAmbientAccum,
                                      NiMaterialResource*& pkDiffuseAccum, NiMaterialResource*& pkSpecularAccum)
{
    struct LightGroup
    {
        std::uint32_t uiType;
        std::uint32_t uiCount;
    };
    // This order fixes the light numbers used by the shadow flags: all point lights, then
    // directional, then spot. With 2 point, 1 directional and 1 spot light, the directional one is
    // number 2 and is shadowed by flag value 4.
    const LightGroup akGroups[3] = {
        {LIGHT_POINT, uiPointLights}, {LIGHT_DIRECTIONAL, uiDirectionalLights}, {LIGHT_SPOT, uiSpotLights}};
    std::uint32_t uiNumber = 0;
    for (const LightGroup& kGroup : akGroups)
    {
        // uiIndex restarts for each type and picks the light's uniforms, while uiNumber runs on
        // across the types and picks its shadow flag.
        for (std::uint32_t uiIndex = 0; uiIndex < kGroup.uiCount; ++uiIndex, ++uiNumber)
        {
            NiMaterialResource* pkShadow = nullptr;
            // The test against 32 must come first, because shifting a 32-bit value by 32 or more
            // is undefined. Lights beyond that are drawn without a shadow.
            if (uiNumber < 32 && ((uiShadowFlags >> uiNumber) & 1u) != 0 &&
                !ShadowHook(kContext, uiNumber, kGroup.uiType, uiIndex, pkWorldPosition, pkWorldNormal, pkShadow))
            {
                return false;
            }
            // The accumulators are passed by reference and come back as this light's outputs,
            // which chains the lights. A failure part way leaves the nodes added so far in the
            // graph.
            if (!AppendLight(kContext, kGroup.uiType, uiIndex, pkWorldPosition, pkWorldNormal, pkViewVector,
                             pkSpecularPower, pkAmbientAccum, pkDiffuseAccum, pkSpecularAccum, bSpecular, pkShadow))
            {
                return false;
            }
        }
    }
    return true;
}

bool NiStandardMaterial::ShadowHook(ProgramContext&, std::uint32_t, std::uint32_t, std::uint32_t, NiMaterialResource*,
                                    NiMaterialResource*, NiMaterialResource*&)
{
    // Supplies no shadow and reports failure, so where this version is the one called, a set
    // shadow flag makes AppendLights stop with false at that light.
    return false;
}

bool NiStandardMaterial::AppendLight(ProgramContext& kContext, std::uint32_t uiLightType, std::uint32_t uiIndex,
                                     NiMaterialResource* pkWorldPosition, NiMaterialResource* pkWorldNormal,
                                     NiMaterialResource* pkViewVector, NiMaterialResource* pkSpecularPower,
                                     NiMaterialResource*& pkAmbientAccum, NiMaterialResource*& pkDiffuseAccum,
                                     NiMaterialResource*& pkSpecularAccum, bool bSpecular, NiMaterialResource* pkShadow)
{
    if (!kContext.m_spGraph || !kContext.m_spStatics || !kContext.m_spUniforms)
        return false;
    // One fragment serves all light types; the type is passed in below as a constant.
    NiRefPtr<NiMaterialFragmentNode> spNode = FindFragment("Light");
    if (!spNode)
        return false;
    kContext.m_spGraph->AddNode(spNode);

    LightConnect(kContext, pkWorldPosition, spNode, "WorldPos");
    LightConnect(kContext, pkWorldNormal, spNode, "WorldNrm");
    // These are the previous light's outputs. For the first light they may be null, and the inputs
    // then stay unlinked.
    LightConnect(kContext, pkAmbientAccum, spNode, "AmbientAccum");
    LightConnect(kContext, pkDiffuseAccum, spNode, "DiffuseAccum");
    if (bSpecular)
        LightConnect(kContext, pkSpecularAccum, spNode, "SpecularAccum");
    LightConnect(kContext, LightStatic(kContext, "bool", bSpecular ? "(true)" : "(false)"), spNode, "SpecularEnable");
    LightConnect(kContext, pkShadow, spNode, "Shadow");
    char acType[16];
    // Sixteen characters are enough: the largest 32-bit number has 10 digits, which with two
    // brackets and the terminator makes 13.
    std::snprintf(acType, sizeof(acType), "(%u)", uiLightType);
    LightConnect(kContext, LightStatic(kContext, "int", acType), spNode, "LightType");

    std::uint32_t uiKind = 0;
    const char* pcPrefix = nullptr;
    LightKindOf(uiLightType, uiKind, pcPrefix);
    // Links one property of this light to a fragment input. An unknown property name is skipped
    // without an error, and its input stays unlinked.
    auto Object = [&](const char* pcName, const char* pcInput)
    {
        std::uint32_t uiID = 0;
        if (!NiShaderConstantLookup::FindObjectByName(pcName, uiID))
            return;
        LightConnect(kContext, AddObjectUniform(kContext.m_spUniforms, uiID, uiKind, uiIndex, pcPrefix, 1), spNode,
                     pcInput);
    };
    Object("Ambient", "LightAmbient");
    Object("Diffuse", "LightDiffuse");
    Object("Specular", "LightSpecular");
    Object("WorldPosition", "LightPos");
    // Only the properties a type has are linked: a point light gets attenuation, a directional
    // light a direction, and a spot light both as well as its cone attenuation.
    if (uiLightType == LIGHT_POINT || uiLightType == LIGHT_SPOT)
        Object("Attenuation", "LightAttenuation");
    if (uiLightType == LIGHT_DIRECTIONAL || uiLightType == LIGHT_SPOT)
        Object("WorldDirection", "LightDirection");
    if (uiLightType == LIGHT_SPOT)
        Object("SpotAttenuation", "LightSpotAttenuation");
    // The view vector and specular power are used only for specular, so callers without it may
    // pass null for both.
    if (bSpecular)
    {
        LightConnect(kContext, pkViewVector, spNode, "WorldViewVector");
        LightConnect(kContext, pkSpecularPower, spNode, "SpecularPower");
    }

    // Replaced only after the old values were linked above; doing it earlier would feed the node
    // its own outputs.
    pkAmbientAccum = spNode->FindOutput("AmbientAccumOut");
    pkDiffuseAccum = spNode->FindOutput("DiffuseAccumOut");
    // Without specular the caller's pointer is left alone, so it passes unchanged along the whole
    // chain.
    if (bSpecular)
        pkSpecularAccum = spNode->FindOutput("SpecularAccumOut");
    return true;
}
