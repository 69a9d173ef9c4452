/*
 * Describes how a geometry is to be shaded as packed bit fields and turns that into vertex and
 * pixel program settings for one render pass. BuildDescriptor folds geometry, skin, properties and
 * effects into a material descriptor; PlanPasses then splits it into a vertex and a pixel
 * descriptor and has AssignTextureCoordinates route the coordinates. SetupShaderDeclaration reads
 * the same material fields to lay out the vertex inputs, while BindResource works backwards from
 * the pixel descriptor to find which texture a transform uniform belongs to. Texture kind order
 * ties the steps together: slots are numbered by it when the descriptor is built and are looked up
 * by kind when binding.
 */
#include "NiStandardMaterial.h"

#include "NiActiveProperties.h"
#include "NiDynamicEffect.h"
#include "NiEffectState.h"
#include "NiFogProperty.h"
#include "NiGeometry.h"
#include "NiGeometryData.h"
#include "NiRenderer.h"
#include "NiShader.h"
#include "NiShaderConstantLookup.h"
#include "NiShaderConstantMap.h"
#include "NiShaderDeclaration.h"
#include "NiSkinInstance.h"
#include "NiSkinPartition.h"
#include "NiSpecularProperty.h"
#include "NiTextureEffect.h"
#include "NiTexturingProperty.h"
#include "NiVertexColorProperty.h"

#include <win32crt.h>

namespace
{
typedef NiStandardMaterialDescriptorBits StandardBits;

// One row of the texture kind table. Rows that share a name, such as the shader and decal maps,
// are told apart by uiInstance, which also serves as the instance number of the transform
// constant.
struct StandardTextureKindInfo
{
    const char* pcMapName;
    std::uint32_t uiInstance;
    const char* pcTransform;
};

// Indexed directly by texture kind, so the row order must match the TEXTURE_ constants, and the
// shader and decal rows must stay consecutive because StandardRecordMaps computes their kinds as
// TEXTURE_SHADER_0 + n and TEXTURE_DECAL_0 + n. For example, row 11 is the shader map with
// instance 3 and row 14 the decal with instance 1.
const StandardTextureKindInfo g_akStandardTextureKinds[NiStandardMaterial::TEXTURE_KIND_COUNT] = {
    {"Parallax", 0, "TexTransformParallax"}, {"Base", 0, "TexTransformBase"},     {"Normal", 0, "TexTransformNormal"},
    {"Dark", 0, "TexTransformDark"},         {"Detail", 0, "TexTransformDetail"}, {"Bump", 0, "TexTransformBump"},
    {"Gloss", 0, "TexTransformGloss"},       {"Glow", 0, "TexTransformGlow"},     {"Shader", 0, "TexTransformShader"},
    {"Shader", 1, "TexTransformShader"},     {"Shader", 2, "TexTransformShader"}, {"Shader", 3, "TexTransformShader"},
    {"Shader", 4, "TexTransformShader"},     {"Decal", 0, "TexTransformDecal"},   {"Decal", 1, "TexTransformDecal"},
    {"Decal", 2, "TexTransformDecal"},
};

// The geometry has vertex data of the kind: from its model data, or else from its skin instance.
bool StandardHasVertexData(const NiGeometryData* pkData, const NiSkinInstance* pkSkin, std::uint32_t uiKind)
{
    if (pkData && pkData->HasVertexData(uiKind))
        return true;
    return pkSkin && pkSkin->SuppliesVertexData(uiKind);
}

// A texturing-property map that takes part: present and with a texture.
bool StandardMapCounts(const NiTexturingProperty::Map* pkMap)
{
    return pkMap && pkMap->GetTexture();
}

// Maps an environment effect to the code stored in MD_ENVIRONMENT_MAP. The result is 0 when the
// effect is not a texture effect, is switched off, has another texture type or uses a coordinate
// generation outside the five handled ones. PlanPasses compares these codes with literal 3 and 5,
// so renumbering them here means changing it there too.
std::uint32_t StandardEnvironmentType(const NiDynamicEffect* pkEffect)
{
    const NiTextureEffect* pkTexture = NiCastTo<NiTextureEffect>(pkEffect);
    if (!pkTexture || !pkTexture->GetSwitch() || pkTexture->GetTextureType() != NiTextureEffect::ENVIRONMENT_MAP)
        return 0;
    switch (pkTexture->GetTextureCoordGen())
    {
    case NiTextureEffect::WORLD_PARALLEL:
        return 1;
    case NiTextureEffect::WORLD_PERSPECTIVE:
        return 2;
    case NiTextureEffect::SPHERE_MAP:
        return 3;
    case NiTextureEffect::SPECULAR_CUBE_MAP:
        return 5;
    case NiTextureEffect::DIFFUSE_CUBE_MAP:
        return 4;
    default:
        return 0;
    }
}

// Walks a projected-map list and records up to three usable effects: count, perspective and clipping flags.
void StandardRecordProjectedMaps(const NiEffectState* pkEffects, bool bShadows, std::uint32_t& uiCount,
                                 std::uint32_t& uiPerspective, std::uint32_t& uiClipping)
{
    // The outputs are reset first, so a caller can reuse the same variables for the light and the
    // shadow list.
    uiCount = uiPerspective = uiClipping = 0;
    NiEffectState::ListIter kIter = bShadows ? pkEffects->GetProjShadowHeadPos() : pkEffects->GetProjLightHeadPos();
    const std::uint32_t uiType = bShadows ? NiTextureEffect::PROJECTED_SHADOW : NiTextureEffect::PROJECTED_LIGHT;
    while (kIter && uiCount < NiStandardMaterial::MAX_PROJECTED_MAPS)
    {
        // The iterator moves on before any test, so the continue statements below skip an effect
        // without stalling the loop.
        NiDynamicEffect* pkEffect = bShadows ? pkEffects->GetNextProjShadow(kIter) : pkEffects->GetNextProjLight(kIter);
        const NiTextureEffect* pkTexture = NiCastTo<NiTextureEffect>(pkEffect);
        if (!pkTexture || !pkTexture->GetSwitch() || pkTexture->GetTextureType() != uiType)
            continue;
        const std::uint32_t uiGen = pkTexture->GetTextureCoordGen();
        if (uiGen != NiTextureEffect::WORLD_PARALLEL && uiGen != NiTextureEffect::WORLD_PERSPECTIVE)
            continue;
        // Bits are numbered by accepted effect, not by list position. With a switched-off effect,
        // then a perspective one, then a parallel one with clipping, the count ends at 2,
        // perspective is binary 01 and clipping is binary 10.
        if (uiGen == NiTextureEffect::WORLD_PERSPECTIVE)
            uiPerspective |= 1u << uiCount;
        if (pkTexture->GetClippingPlaneEnable())
            uiClipping |= 1u << uiCount;
        ++uiCount;
    }
}
} // namespace

// The identifier set here marks descriptors made by this material: BuildDescriptor stamps it on,
// and PlanPasses refuses a descriptor that carries a different one.
NiStandardMaterial::NiStandardMaterial(NiMaterialFragmentLibrary* pkLibrary, bool bAttachDefaultCaches)
    : NiFragmentMaterial(pkLibrary, "NiStandardMaterial", 12, 12, bAttachDefaultCaches),
      m_kDescriptorIdentifier("NiStandardMaterialDescriptor")
{
}

NiStandardMaterial::~NiStandardMaterial() = default;

// Gives null for a kind outside the table, so callers must check the result before using it as a
// string.
const char* NiStandardMaterial::GetTextureKindMapName(std::uint32_t uiKind)
{
    return uiKind < TEXTURE_KIND_COUNT ? g_akStandardTextureKinds[uiKind].pcMapName : nullptr;
}

// An out-of-range kind gives 0, which is also the instance of valid kinds, so the result alone
// does not tell whether the kind exists.
std::uint32_t NiStandardMaterial::GetTextureKindInstance(std::uint32_t uiKind)
{
    return uiKind < TEXTURE_KIND_COUNT ? g_akStandardTextureKinds[uiKind].uiInstance : 0;
}

// On an out-of-range kind it returns false and leaves both outputs as they were. BindResource
// depends on this check to reject TEXTURE_KIND_NONE when its search finds no texture, so that
// constant has to lie outside the table.
bool NiStandardMaterial::GetTextureKindTransform(std::uint32_t uiKind, const char*& pcConstant, std::uint32_t& uiIndex)
{
    if (uiKind >= TEXTURE_KIND_COUNT)
        return false;
    pcConstant = g_akStandardTextureKinds[uiKind].pcTransform;
    uiIndex = g_akStandardTextureKinds[uiKind].uiInstance;
    return true;
}

// Decides which coordinate outputs the vertex program writes and which of them each texture slot
// reads. Slots with sets 0, 1, 0, of which only the last is transformed, give output 0 from set 0,
// output 1 from set 1 and output 2 from set 0 with a transform; the slots then read outputs 0, 1
// and 2, and the output count is 3.
void NiStandardMaterial::AssignTextureCoordinates(const std::uint32_t* puiSets, const bool* pbTransforms,
                                                  std::uint32_t uiSlotCount, NiMaterialDescriptor& kVertexDescriptor,
                                                  NiMaterialDescriptor& kPixelDescriptor)
{
    // All routing fields are cleared before the null check, so missing arrays give a valid result
    // with no outputs, and nothing of an earlier assignment survives in either descriptor.
    StandardBits::Set(kVertexDescriptor, StandardBits::VP_OUTPUT_COUNT, 0);
    for (std::uint32_t ui = 0; ui < MAX_TEXCOORD_OUTPUTS; ++ui)
    {
        StandardBits::Set(kVertexDescriptor, StandardBits::VPOutputSet(ui), 0);
        StandardBits::Set(kVertexDescriptor, StandardBits::VPOutputTransform(ui), 0);
    }
    for (std::uint32_t ui = 0; ui < MAX_TEXTURE_SLOTS; ++ui)
        StandardBits::Set(kPixelDescriptor, StandardBits::PPTextureSlotOutput(ui), 0);
    if (!puiSets || !pbTransforms)
        return;
    if (uiSlotCount > MAX_TEXTURE_SLOTS)
        uiSlotCount = MAX_TEXTURE_SLOTS;

    // Untransformed slots share one output per distinct set, numbered in increasing set order.
    bool abSetUsed[MAX_TEXCOORD_SETS] = {};
    for (std::uint32_t ui = 0; ui < uiSlotCount; ++ui)
    {
        // The range test protects the arrays indexed by set. An untransformed slot with a larger
        // set number requests no output and keeps the 0 written by the clearing loop.
        if (!pbTransforms[ui] && puiSets[ui] < MAX_TEXCOORD_SETS)
            abSetUsed[puiSets[ui]] = true;
    }
    std::uint32_t auiSetOutput[MAX_TEXCOORD_SETS] = {};
    std::uint32_t uiOutputs = 0;
    for (std::uint32_t uiSet = 0; uiSet < MAX_TEXCOORD_SETS; ++uiSet)
    {
        if (!abSetUsed[uiSet])
            continue;
        // Remembers which output carries this set, because output numbers are packed: if only sets
        // 1 and 3 are used, they become outputs 0 and 1.
        auiSetOutput[uiSet] = uiOutputs;
        StandardBits::Set(kVertexDescriptor, StandardBits::VPOutputSet(uiOutputs), uiSet);
        ++uiOutputs;
    }
    for (std::uint32_t ui = 0; ui < uiSlotCount; ++ui)
    {
        if (!pbTransforms[ui] && puiSets[ui] < MAX_TEXCOORD_SETS)
            StandardBits::Set(kPixelDescriptor, StandardBits::PPTextureSlotOutput(ui), auiSetOutput[puiSets[ui]]);
    }
    // Transformed slots get outputs of their own, after the shared ones, in slot order.
    for (std::uint32_t ui = 0; ui < uiSlotCount && uiOutputs < MAX_TEXCOORD_OUTPUTS; ++ui)
    {
        if (!pbTransforms[ui])
            continue;
        // A transformed output cannot be shared even when two slots read the same set, since each
        // slot may have a different matrix. BindResource relies on this one-to-one link to get
        // from an output number back to a texture.
        StandardBits::Set(kVertexDescriptor, StandardBits::VPOutputSet(uiOutputs), puiSets[ui]);
        StandardBits::Set(kVertexDescriptor, StandardBits::VPOutputTransform(uiOutputs), 1);
        StandardBits::Set(kPixelDescriptor, StandardBits::PPTextureSlotOutput(ui), uiOutputs);
        ++uiOutputs;
    }
    StandardBits::Set(kVertexDescriptor, StandardBits::VP_OUTPUT_COUNT, uiOutputs);
}

namespace
{
// Skinning, normals and vertex colours of the geometry.
void StandardDescribeGeometry(const NiGeometryData* pkData, const NiSkinInstance* pkSkin,
                              NiMaterialDescriptor& kDescriptor)
{
    // MD_SKINNING becomes 0 without a skin partition, 1 when the first partition has a bone
    // palette and 2 when it has none. SetupShaderDeclaration adds blend indices only for 1.
    typedef StandardBits B;
    std::uint32_t uiSkinning = 0;
    const NiSkinPartition* pkPartition = pkSkin ? pkSkin->GetSkinPartition() : nullptr;
    if (pkPartition)
    {
        // Only the first partition is examined and it stands for the whole skin. The count and
        // pointer tests guard the read of element 0; a partition object with no partitions ends up
        // as 2.
        const bool bPalette = pkPartition->GetPartitionCount() > 0 && pkPartition->GetPartitions() &&
                              pkPartition->GetPartitions()[0].m_pucBonePalette;
        uiSkinning = bPalette ? 1 : 2;
    }
    B::Set(kDescriptor, B::MD_SKINNING, uiSkinning);

    std::uint32_t uiNormals = 0;
    // Level 2 needs a nonzero tangent method and all three vectors; if any is missing, the normal
    // alone gives level 1. Without model data the result can still be 1, when the skin instance
    // supplies the normals.
    if (pkData && pkData->GetNormalBinormalTangentMethod() != 0 &&
        StandardHasVertexData(pkData, pkSkin, NiGeometryData::NORMAL) &&
        StandardHasVertexData(pkData, pkSkin, NiGeometryData::BINORMAL) &&
        StandardHasVertexData(pkData, pkSkin, NiGeometryData::TANGENT))
    {
        uiNormals = 2;
    }
    else if (StandardHasVertexData(pkData, pkSkin, NiGeometryData::NORMAL))
    {
        uiNormals = 1;
    }
    B::Set(kDescriptor, B::MD_NORMALS, uiNormals);
    // The set count starts at 0 and is only filled in by StandardDescribeTextures. Geometry that
    // has coordinates but no texturing property therefore declares none of them.
    B::SetUVSetCount(kDescriptor, 0);
    B::Set(kDescriptor, B::MD_VERTEX_COLORS, StandardHasVertexData(pkData, pkSkin, NiGeometryData::COLOR) ? 1 : 0);
}

// Vertex-colour source and lighting mode, specular and fog from the properties; answers whether specular is on.
bool StandardDescribeProperties(const NiActiveProperties& kState, NiMaterialDescriptor& kDescriptor)
{
    typedef StandardBits B;
    const NiSpecularProperty* pkSpecular = NiCastTo<NiSpecularProperty>(kState.GetProperty(NiProperty::SPECULAR));
    const NiVertexColorProperty* pkVertexColor =
        NiCastTo<NiVertexColorProperty>(kState.GetProperty(NiProperty::VERTEX_COLOR));
    const NiFogProperty* pkFog = NiCastTo<NiFogProperty>(kState.GetProperty(NiProperty::FOG));

    std::uint32_t uiSource = 0;
    // Reads the vertex colour flag that StandardDescribeGeometry wrote, so that function has to
    // run first. Without colours in the vertex data the source stays 0, whatever the property asks
    // for.
    if (pkVertexColor && B::IsSet(kDescriptor, B::MD_VERTEX_COLORS))
    {
        switch (pkVertexColor->GetSourceMode())
        {
        case NiVertexColorProperty::SOURCE_AMB_DIFF:
            uiSource = 2;
            break;
        case NiVertexColorProperty::SOURCE_EMISSIVE:
            uiSource = 1;
            break;
        default:
            uiSource = 0;
            break;
        }
    }
    B::Set(kDescriptor, B::MD_VERTEX_COLOR_SOURCE, uiSource);
    // Only the lowest bit of the mode is kept. Without a vertex colour property the field is not
    // written at all.
    if (pkVertexColor)
        B::Set(kDescriptor, B::MD_LIGHTING_MODE, pkVertexColor->GetLightingMode() & 1u);

    const bool bSpecular = pkSpecular && pkSpecular->GetSpecular();
    B::Set(kDescriptor, B::MD_SPECULAR, bSpecular ? 1 : 0);

    std::uint32_t uiFog = 0;
    // Enabled fog with a function other than these two leaves the field at 0, the same as no fog.
    if (pkFog && pkFog->GetFog())
    {
        if (pkFog->GetFogFunction() == NiFogProperty::FOG_Z_LINEAR)
            uiFog = 1;
        else if (pkFog->GetFogFunction() == NiFogProperty::FOG_RANGE_SQ)
            uiFog = 2;
    }
    B::Set(kDescriptor, B::MD_FOG, uiFog);
    return bSpecular;
}

// The maps of the texturing property that count, by texture kind, with their descriptor flags. The environment
// map decides whether bump and gloss maps take part.
void StandardRecordMaps(const NiTexturingProperty& kTexturing, bool bSpecular, std::uint32_t uiEnvironment,
                        const NiTexturingProperty::Map** apkRecorded, NiMaterialDescriptor& kDescriptor)
{
    typedef StandardBits B;
    typedef NiStandardMaterial M;
    // A map that does not count leaves both its array entry and its flag untouched. The entry
    // later earns the map a texture slot, so flag and entry have to be set together.
    auto Record = [&](std::uint32_t uiKind, const NiTexturingProperty::Map* pkMap, B::Field kField)
    {
        if (!StandardMapCounts(pkMap))
            return;
        apkRecorded[uiKind] = pkMap;
        B::Set(kDescriptor, kField, 1);
    };
    Record(M::TEXTURE_PARALLAX, kTexturing.GetMap(NiTexturingProperty::PARALLAX_INDEX), B::MD_PARALLAX_MAP);
    Record(M::TEXTURE_BASE, kTexturing.GetBaseMap(), B::MD_BASE_MAP);
    Record(M::TEXTURE_NORMAL, kTexturing.GetNormalMap(), B::MD_NORMAL_MAP);
    // A normal map raises the normal level to 2 regardless of what StandardDescribeGeometry found.
    // As a result the vertex declaration includes binormals and tangents, and BuildDescriptor does
    // not drop the lights for want of normals.
    if (apkRecorded[M::TEXTURE_NORMAL])
    {
        B::Set(kDescriptor, B::MD_NORMAL_MAP_TYPE, 0);
        B::Set(kDescriptor, B::MD_NORMALS, 2);
    }
    Record(M::TEXTURE_DARK, kTexturing.GetDarkMap(), B::MD_DARK_MAP);
    Record(M::TEXTURE_DETAIL, kTexturing.GetDetailMap(), B::MD_DETAIL_MAP);
    // A bump map is recorded only beside an environment map, while a gloss map is recorded when
    // there is either specular or an environment map.
    if (uiEnvironment != 0)
        Record(M::TEXTURE_BUMP, kTexturing.GetMap(NiTexturingProperty::BUMP_INDEX), B::MD_BUMP_MAP);
    if (bSpecular || uiEnvironment != 0)
        Record(M::TEXTURE_GLOSS, kTexturing.GetGlossMap(), B::MD_GLOSS_MAP);
    Record(M::TEXTURE_GLOW, kTexturing.GetGlowMap(), B::MD_GLOW_MAP);

    // The count is clamped because the decal kinds are consecutive table positions; a fourth decal
    // would index beyond the decal entries of apkRecorded.
    std::uint32_t uiDecals = kTexturing.GetDecalMapCount();
    if (uiDecals > M::MAX_DECALS)
        uiDecals = M::MAX_DECALS;
    for (std::uint32_t ui = 0; ui < uiDecals; ++ui)
    {
        const NiTexturingProperty::Map* pkDecal = kTexturing.GetDecalMap(ui);
        if (StandardMapCounts(pkDecal))
            apkRecorded[M::TEXTURE_DECAL_0 + ui] = pkDecal;
    }
    B::Set(kDescriptor, B::MD_DECAL_COUNT, uiDecals);

    const std::uint32_t uiShaderMaps = kTexturing.GetShaderMapCount();
    for (std::uint32_t ui = 0; ui < M::MAX_SHADER_MAPS && ui < uiShaderMaps; ++ui)
    {
        const NiTexturingProperty::Map* pkShaderMap = kTexturing.GetShaderMap(ui);
        if (!StandardMapCounts(pkShaderMap))
            continue;
        apkRecorded[M::TEXTURE_SHADER_0 + ui] = pkShaderMap;
        // The first four shader maps share one mask field and the fifth has a flag of its own.
        // With maps 0 and 2 present the mask grows from 0 to 1 and then to 5, which is why the old
        // value is read back and combined.
        if (ui < 4)
            B::Set(kDescriptor, B::MD_SHADER_MAPS_0_3, B::Get(kDescriptor, B::MD_SHADER_MAPS_0_3) | (1u << ui));
        else
            B::Set(kDescriptor, B::MD_SHADER_MAP_4, 1);
    }
}

// Lighting, the maps and their texture slots, and the texture-coordinate set count from the texturing property.
void StandardDescribeTextures(const NiTexturingProperty& kTexturing, const NiGeometryData* pkData,
                              const NiSkinInstance* pkSkin, bool bSpecular, std::uint32_t uiEnvironment,
                              NiMaterialDescriptor& kDescriptor)
{
    typedef StandardBits B;
    typedef NiStandardMaterial M;
    // Counts the coordinate sets that exist, in model data or skin, rather than taking the highest
    // set number.
    std::uint32_t uiSets = 0;
    for (std::uint32_t uiKind = NiGeometryData::TEXCOORD0; uiKind <= NiGeometryData::TEXCOORD7; ++uiKind)
        uiSets += StandardHasVertexData(pkData, pkSkin, uiKind) ? 1u : 0u;
    // Apply mode 0 turns lighting off and any other mode turns it on. This is set even when the
    // geometry has no texture coordinates, and BuildDescriptor looks at it afterwards to decide
    // whether to gather lights.
    B::Set(kDescriptor, B::MD_LIGHTING, kTexturing.GetApplyMode() != 0 ? 1 : 0);

    // Without coordinates no map is recorded, so no map flag is set and no slot is taken. The test
    // also keeps uiSets - 1 below from wrapping around.
    if (uiSets > 0)
    {
        const NiTexturingProperty::Map* apkRecorded[M::TEXTURE_KIND_COUNT] = {};
        StandardRecordMaps(kTexturing, bSpecular, uiEnvironment, apkRecorded, kDescriptor);

        // Texture slots in kind order; at most MAX_TEXTURE_SLOTS fit the descriptor.
        std::uint32_t uiSlot = 0;
        // Slots are packed: with only base, dark and glow maps recorded, they take slots 0, 1 and
        // 2. PlanPasses reads the slots from 0 upwards without knowing their kinds, so gaps or
        // another order would attach sets and transforms to the wrong textures.
        for (std::uint32_t uiKind = 0; uiKind < M::TEXTURE_KIND_COUNT && uiSlot < M::MAX_TEXTURE_SLOTS; ++uiKind)
        {
            const NiTexturingProperty::Map* pkMap = apkRecorded[uiKind];
            if (!pkMap)
                continue;
            // A map that asks for a set the geometry lacks falls back to the last one. With two
            // sets, index 5 becomes 1.
            std::uint32_t uiSet = pkMap->GetTextureIndex();
            if (uiSet >= uiSets)
                uiSet = uiSets - 1;
            B::Set(kDescriptor, B::MDTextureSlotSet(uiSlot), uiSet);
            B::Set(kDescriptor, B::MDTextureSlotTransform(uiSlot), pkMap->GetTextureTransform() ? 1 : 0);
            ++uiSlot;
        }
    }
    B::SetUVSetCount(kDescriptor, uiSets);
}

// The environment map and the projected lights and shadows of the effect state.
void StandardDescribeProjections(const NiEffectState& kEffects, std::uint32_t uiEnvironment,
                                 NiMaterialDescriptor& kDescriptor)
{
    typedef StandardBits B;
    B::Set(kDescriptor, B::MD_ENVIRONMENT_MAP, uiEnvironment);
    std::uint32_t uiCount = 0;
    std::uint32_t uiPerspective = 0;
    std::uint32_t uiClipping = 0;
    // The count and masks are written even when they are 0, so an effect state without projected
    // maps clears these fields. The second call resets the shared variables before counting
    // shadows.
    StandardRecordProjectedMaps(&kEffects, false, uiCount, uiPerspective, uiClipping);
    B::Set(kDescriptor, B::MD_PROJ_LIGHT_COUNT, uiCount);
    B::Set(kDescriptor, B::MD_PROJ_LIGHT_PERSPECTIVE, uiPerspective);
    B::Set(kDescriptor, B::MD_PROJ_LIGHT_CLIPPING, uiClipping);
    StandardRecordProjectedMaps(&kEffects, true, uiCount, uiPerspective, uiClipping);
    B::Set(kDescriptor, B::MD_PROJ_SHADOW_COUNT, uiCount);
    B::Set(kDescriptor, B::MD_PROJ_SHADOW_PERSPECTIVE, uiPerspective);
    B::Set(kDescriptor, B::MD_PROJ_SHADOW_CLIPPING, uiClipping);
}
} // namespace

// Fills the descriptor in an order that matters: geometry before properties, which read the vertex
// colour flag; properties before textures, which need the specular answer; textures before lights,
// which need the lighting flag. It returns false, with the descriptor untouched, if there is no
// property state. A null geometry, skin or effect state is accepted and simply contributes
// nothing.
bool NiStandardMaterial::BuildDescriptor(NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
                                         const NiActiveProperties* pkState, const NiEffectState* pkEffects,
                                         NiMaterialDescriptor& kDescriptor)
{
    typedef StandardBits B;
    if (!pkState)
        return false;
    kDescriptor.SetIdentifier(m_kDescriptorIdentifier);

    const NiGeometryData* pkData = pkGeometry ? pkGeometry->GetModelData() : nullptr;
    StandardDescribeGeometry(pkData, pkSkin, kDescriptor);
    const bool bSpecular = StandardDescribeProperties(*pkState, kDescriptor);

    // Worked out ahead of the textures because it decides whether bump and gloss maps are
    // recorded, then written to the descriptor later by StandardDescribeProjections.
    const std::uint32_t uiEnvironment = pkEffects ? StandardEnvironmentType(pkEffects->GetEnvironmentMap()) : 0;
    const NiTexturingProperty* pkTexturing = NiCastTo<NiTexturingProperty>(pkState->GetProperty(NiProperty::TEXTURING));
    if (pkTexturing)
        StandardDescribeTextures(*pkTexturing, pkData, pkSkin, bSpecular, uiEnvironment, kDescriptor);

    if (pkEffects)
    {
        // MD_LIGHTING comes from the texturing property, so the light list is walked only after
        // that property has been described.
        if (B::IsSet(kDescriptor, B::MD_LIGHTING))
        {
            NiEffectState::ListIter kIter = pkEffects->GetLightHeadPos();
            while (kIter)
                AdmitLight(pkEffects->GetNextLight(kIter), kDescriptor);
        }
        StandardDescribeProjections(*pkEffects, uiEnvironment, kDescriptor);
    }

    // Per-vertex lighting is the default. One light with a normal or parallax map switches to
    // per-pixel; the same map without lights, or a light without such a map, stays per-vertex
    // unless per-pixel lighting is forced.
    const bool bLights = B::Get(kDescriptor, B::MD_LIGHT_COUNTS) != 0;
    const bool bPerPixelMaps = B::IsSet(kDescriptor, B::MD_PARALLAX_MAP) || B::IsSet(kDescriptor, B::MD_NORMAL_MAP);
    B::Set(kDescriptor, B::MD_PER_VERTEX_LIGHTING, (m_bForcePerPixelLighting || (bLights && bPerPixelMaps)) ? 0 : 1);

    // Lights are useless without normals, so their counts are dropped. This happens after the
    // choice above, which still goes by the lights that were admitted.
    if (B::Get(kDescriptor, B::MD_NORMALS) == 0)
        B::Set(kDescriptor, B::MD_LIGHT_COUNTS, 0);
    return true;
}

// Translates a material descriptor into exactly one pass and returns 0. It returns 4 with a pass
// count of 0 if the descriptor does not carry this material's identifier or there is no room for a
// pass.
std::uint32_t NiStandardMaterial::PlanPasses(const NiMaterialDescriptor& kDescriptor, NiRenderPassDescriptor* pkPasses,
                                             std::uint32_t uiMaxPasses, std::uint32_t& uiPassCount)
{
    typedef StandardBits B;
    uiPassCount = 0;
    if (kDescriptor.GetIdentifier() != m_kDescriptorIdentifier || !pkPasses || uiMaxPasses == 0)
        return 4;

    const NiMaterialDescriptor& D = kDescriptor;
    const bool bLighting = B::IsSet(D, B::MD_LIGHTING);
    const bool bPerVertex = B::IsSet(D, B::MD_PER_VERTEX_LIGHTING);
    const bool bAnyLight = B::Get(D, B::MD_LIGHT_COUNTS) != 0;
    const bool bPixelLights = !bPerVertex && bAnyLight;
    const bool bSpecular = B::IsSet(D, B::MD_SPECULAR);
    const bool bNormalMap = B::IsSet(D, B::MD_NORMAL_MAP);
    const bool bParallax = B::IsSet(D, B::MD_PARALLAX_MAP);
    const bool bNormalFrame = bNormalMap || bParallax;
    const std::uint32_t uiEnvironment = B::Get(D, B::MD_ENVIRONMENT_MAP);
    const bool bClipping = B::Get(D, B::MD_PROJ_LIGHT_CLIPPING) != 0 || B::Get(D, B::MD_PROJ_SHADOW_CLIPPING) != 0;
    // The view vector is needed for specular computed per pixel, and for a normal-mapped sphere
    // map (3) or specular cube map (5), which depend on the view direction.
    const bool bView =
        (bLighting && !bPerVertex && bSpecular) || (bNormalMap && (uiEnvironment == 3 || uiEnvironment == 5));

    NiMaterialDescriptor V;
    V.SetIdentifier("NiStandardVertexProgramDescriptor");
    B::Set(V, B::VP_SKINNING, B::Get(D, B::MD_SKINNING));
    B::Set(V, B::VP_WORLD_POSITION, (bPixelLights || bClipping) ? 1 : 0);
    B::Set(V, B::VP_WORLD_NORMAL, (bPixelLights || bNormalFrame) ? 1 : 0);
    B::Set(V, B::VP_WORLD_VIEW, bView ? 1 : 0);
    B::Set(V, B::VP_TANGENT_VIEW, bParallax ? 1 : 0);
    // The vertex program writes binormals and tangents beside the world normal whenever it transforms them; a
    // pixel program that reads no normal frame gets the transformed normal alone.
    const std::uint32_t uiNormals = B::Get(D, B::MD_NORMALS);
    // Normal level 2 drops to 1 only when pixel lights are on and neither a normal nor a parallax
    // map is present; in other cases the level passes through unchanged.
    B::Set(V, B::VP_NORMALS, (uiNormals == 2 && bPixelLights && !bNormalFrame) ? 1 : uiNormals);
    B::Set(V, B::VP_SPECULAR, (bLighting && bPerVertex && bSpecular) ? 1 : 0);
    B::Set(V, B::VP_FOG, B::Get(D, B::MD_FOG));
    // With a normal map the vertex program is told of no environment map, while the pixel
    // descriptor below still receives the type, as the per-pixel normal is only known there.
    B::Set(V, B::VP_ENVIRONMENT_MAP, bNormalMap ? 0 : uiEnvironment);
    B::Set(V, B::VP_PROJ_LIGHT_COUNT, B::Get(D, B::MD_PROJ_LIGHT_COUNT));
    B::Set(V, B::VP_PROJ_SHADOW_COUNT, B::Get(D, B::MD_PROJ_SHADOW_COUNT));
    // Light counts go to either the vertex or the pixel descriptor, depending on where lighting is
    // evaluated. Filling both would apply the same lights twice.
    if (bLighting && bPerVertex)
    {
        B::Set(V, B::VP_POINT_LIGHTS, B::Get(D, B::MD_POINT_LIGHTS));
        B::Set(V, B::VP_SPOT_LIGHTS, B::Get(D, B::MD_SPOT_LIGHTS));
        B::Set(V, B::VP_DIRECTIONAL_LIGHTS, B::Get(D, B::MD_DIRECTIONAL_LIGHTS));
    }
    B::Set(V, B::VP_VERTEX_COLORS, B::Get(D, B::MD_VERTEX_COLORS));
    // Lighting evaluated per pixel is shaded by the pixel program, also without lights (emissive and ambient).
    B::Set(V, B::VP_VERTEX_SHADING, (bLighting && !bPerVertex) ? 0 : 1);
    B::Set(V, B::VP_VERTEX_COLOR_SOURCE, B::Get(D, B::MD_VERTEX_COLOR_SOURCE));
    B::Set(V, B::VP_LIGHTING_MODE, B::Get(D, B::MD_LIGHTING_MODE));
    B::Set(V, B::VP_LIGHTING, bLighting ? 1 : 0);

    NiMaterialDescriptor P;
    P.SetIdentifier("NiStandardPixelProgramDescriptor");
    B::Set(P, B::PP_LIGHTING, bLighting ? 1 : 0);
    B::Set(P, B::PP_WORLD_POSITION, (bPixelLights || bClipping) ? 1 : 0);
    // Narrower than VP_WORLD_NORMAL, which is also set for normal and parallax maps; the pixel
    // program learns of those through PP_WORLD_NBT.
    B::Set(P, B::PP_WORLD_NORMAL, bPixelLights ? 1 : 0);
    B::Set(P, B::PP_WORLD_NBT, bNormalFrame ? 1 : 0);
    B::Set(P, B::PP_WORLD_VIEW, bView ? 1 : 0);
    B::Set(P, B::PP_NORMAL_MAP_TYPE, B::Get(D, B::MD_NORMAL_MAP_TYPE));
    B::Set(P, B::PP_PARALLAX_MAP, bParallax ? 1 : 0);
    B::Set(P, B::PP_BASE_MAP, B::Get(D, B::MD_BASE_MAP));
    B::Set(P, B::PP_NORMAL_MAP, bNormalMap ? 1 : 0);
    B::Set(P, B::PP_DARK_MAP, B::Get(D, B::MD_DARK_MAP));
    B::Set(P, B::PP_DETAIL_MAP, B::Get(D, B::MD_DETAIL_MAP));
    B::Set(P, B::PP_BUMP_MAP, B::Get(D, B::MD_BUMP_MAP));
    B::Set(P, B::PP_GLOSS_MAP, B::Get(D, B::MD_GLOSS_MAP));
    B::Set(P, B::PP_GLOW_MAP, B::Get(D, B::MD_GLOW_MAP));
    B::Set(P, B::PP_SHADER_MAPS_0_3, B::Get(D, B::MD_SHADER_MAPS_0_3));
    B::Set(P, B::PP_SHADER_MAP_4, B::Get(D, B::MD_SHADER_MAP_4));
    B::Set(P, B::PP_DECAL_COUNT, B::Get(D, B::MD_DECAL_COUNT));
    // The pixel descriptor only records whether there is fog; which of the two functions applies
    // stays in VP_FOG.
    B::Set(P, B::PP_FOG, B::Get(D, B::MD_FOG) != 0 ? 1 : 0);
    B::Set(P, B::PP_ENVIRONMENT_MAP, uiEnvironment);
    B::Set(P, B::PP_PROJ_LIGHT_COUNT, B::Get(D, B::MD_PROJ_LIGHT_COUNT));
    B::Set(P, B::PP_PROJ_LIGHT_PERSPECTIVE, B::Get(D, B::MD_PROJ_LIGHT_PERSPECTIVE));
    B::Set(P, B::PP_PROJ_LIGHT_CLIPPING, B::Get(D, B::MD_PROJ_LIGHT_CLIPPING));
    B::Set(P, B::PP_PROJ_SHADOW_COUNT, B::Get(D, B::MD_PROJ_SHADOW_COUNT));
    B::Set(P, B::PP_PROJ_SHADOW_PERSPECTIVE, B::Get(D, B::MD_PROJ_SHADOW_PERSPECTIVE));
    B::Set(P, B::PP_PROJ_SHADOW_CLIPPING, B::Get(D, B::MD_PROJ_SHADOW_CLIPPING));
    B::Set(P, B::PP_PER_VERTEX_LIGHTING, bPerVertex ? 1 : 0);
    if (bLighting && !bPerVertex)
    {
        B::Set(P, B::PP_POINT_LIGHTS, B::Get(D, B::MD_POINT_LIGHTS));
        B::Set(P, B::PP_SPOT_LIGHTS, B::Get(D, B::MD_SPOT_LIGHTS));
        B::Set(P, B::PP_DIRECTIONAL_LIGHTS, B::Get(D, B::MD_DIRECTIONAL_LIGHTS));
        B::Set(P, B::PP_SHADOW_FLAGS, B::Get(D, B::MD_SHADOW_FLAGS));
    }
    B::Set(P, B::PP_SPECULAR, bSpecular ? 1 : 0);
    B::Set(P, B::PP_VERTEX_COLOR_SOURCE, B::Get(D, B::MD_VERTEX_COLOR_SOURCE));
    B::Set(P, B::PP_LIGHTING_MODE, B::Get(D, B::MD_LIGHTING_MODE));
    B::Set(P, B::PP_PIXEL_LIGHTING, (bLighting && !bPerVertex) ? 1 : 0);

    // Texture coordinates of the present texture slots.
    std::uint32_t auiSets[MAX_TEXTURE_SLOTS] = {};
    bool abTransforms[MAX_TEXTURE_SLOTS] = {};
    // The slot count is derived from the map flags, and slots were packed from 0 when the
    // descriptor was built, so the first uiSlots entries are the ones in use.
    std::uint32_t uiSlots = B::CountMaterialTextures(D);
    if (uiSlots > MAX_TEXTURE_SLOTS)
        uiSlots = MAX_TEXTURE_SLOTS;
    for (std::uint32_t ui = 0; ui < uiSlots; ++ui)
    {
        auiSets[ui] = B::Get(D, B::MDTextureSlotSet(ui));
        abTransforms[ui] = B::IsSet(D, B::MDTextureSlotTransform(ui));
    }
    // Writes into both V and P, so it has to come before they are copied into the pass.
    AssignTextureCoordinates(auiSets, abTransforms, uiSlots, V, P);

    NiRenderPassDescriptor& kPass = pkPasses[0];
    kPass.m_kVertexDescriptor = V;
    kPass.m_kPixelDescriptor = P;
    kPass.m_bShaderFlag = true;
    kPass.m_bFirstPassOfGroup = true;
    // The caller's pass may have been used before, so leftover object offsets are removed, from
    // the end until the list is empty.
    while (kPass.m_kObjectOffsets.GetSize() > 0)
        kPass.m_kObjectOffsets.RemoveAt(kPass.m_kObjectOffsets.GetSize() - 1);
    uiPassCount = 1;
    return 0;
}

// Handles only predefined TexTransform uniforms and passes everything else to the base class. The
// uniform's extra value is a coordinate output number, which is traced back to a texture kind and
// from there to a constant name and instance.
bool NiStandardMaterial::BindResource(NiShader* pkShader, NiShaderConstantMap* pkMap, NiMaterialResource* pkResource,
                                      const NiMaterialDescriptor& kVertexDescriptor,
                                      const NiMaterialDescriptor& kPixelDescriptor,
                                      const NiRenderPassDescriptor::ObjectOffsets& kObjectOffsets, std::uint32_t uiPass,
                                      std::uint32_t uiProgramType)
{
    // The semantic string is checked for null before _stricmp, which does not accept null. The
    // comparison ignores case.
    const bool bTexTransform = pkResource && pkResource->GetSource() == NiMaterialResource::SOURCE_PREDEFINED &&
                               pkResource->GetSemantic().GetString() &&
                               _stricmp(pkResource->GetSemantic().GetString(), "TexTransform") == 0;
    if (!bTexTransform)
    {
        return NiFragmentMaterial::BindResource(pkShader, pkMap, pkResource, kVertexDescriptor, kPixelDescriptor,
                                                kObjectOffsets, uiPass, uiProgramType);
    }
    if (!pkMap || kPixelDescriptor.GetIdentifier() != "NiStandardPixelProgramDescriptor")
        return false;

    // The texture that reads the texture-coordinate output named by the uniform's extra value.
    std::uint32_t uiKind = TEXTURE_KIND_NONE;
    // Takes the first kind in table order whose slot reads the wanted output. If output 2 is read
    // by the second decal, the uniform is bound to TexTransformDecal with instance 1.
    for (std::uint32_t ui = 0; ui < TEXTURE_KIND_COUNT; ++ui)
    {
        std::uint32_t uiSlot = 0;
        if (!StandardBits::GetPixelTextureSlot(kPixelDescriptor, ui, uiSlot) || uiSlot >= MAX_TEXTURE_SLOTS)
            continue;
        if (StandardBits::Get(kPixelDescriptor, StandardBits::PPTextureSlotOutput(uiSlot)) == pkResource->GetExtra())
        {
            uiKind = ui;
            break;
        }
    }
    const char* pcConstant = nullptr;
    std::uint32_t uiInstance = 0;
    if (!GetTextureKindTransform(uiKind, pcConstant, uiInstance))
        return false;
    std::uint32_t uiID = 0;
    std::uint32_t uiIndex = 0;
    // The name is resolved to an ID and back, so the entry is added under the name registered for
    // that ID. The index returned here is not used; the instance comes from the kind table.
    if (!NiShaderConstantLookup::FindPredefinedByName(pcConstant, uiID, uiIndex))
        return false;
    NiInternedString kName;
    if (!NiShaderConstantLookup::GetPredefinedName(uiID, kName))
        return false;
    // AddPredefinedEntry reports success as 0, which is turned into true here.
    return pkMap->AddPredefinedEntry(kName.GetString(), uiInstance, 0, pkResource->GetVariable().GetString()) == 0;
}

// Returns null when there is no renderer yet; otherwise the renderer builds the shader from the
// descriptor.
NiShader* NiStandardMaterial::CreateShader(const NiMaterialDescriptor& kDescriptor)
{
    NiRenderer* pkRenderer = NiRenderer::GetRenderer();
    return pkRenderer ? pkRenderer->CreateShaderInstanceDescriptor(&kDescriptor) : nullptr;
}

// Builds the vertex layout from the material descriptor rather than from the geometry, so it has
// to agree with the levels BuildDescriptor stored. It returns false without a shader or if no
// declaration can be created.
bool NiStandardMaterial::SetupShaderDeclaration(NiShader* pkShader, const NiMaterialDescriptor& kDescriptor,
                                                const NiRenderPassDescriptor*, std::uint32_t)
{
    typedef StandardBits B;
    if (!pkShader)
        return false;
    NiShaderDeclarationPtr spDeclaration = pkShader->CreateShaderDeclaration(DECLARATION_ENTRIES, 1);
    if (!spDeclaration)
        return false;

    std::uint32_t uiEntry = 0;
    // Entries are numbered in the order they are added, so an absent input leaves no gap. With
    // palette skinning, normal level 2, no colours and two coordinate sets, position takes entry
    // 0, weights 1, indices 2, normal 3, coordinates 4 and 5, binormal 6 and tangent 7.
    auto Add = [&](std::uint32_t uiKind, std::uint32_t uiType)
    { spDeclaration->SetEntry(uiEntry++, 0, uiKind, uiType, 0); };
    Add(NiGeometryData::POSITION, NiShaderDeclaration::TYPE_FLOAT3);
    const std::uint32_t uiSkinning = B::Get(kDescriptor, B::MD_SKINNING);
    // Both skinning modes need weights; only mode 1, with a bone palette, also reads indices.
    if (uiSkinning == 1 || uiSkinning == 2)
        Add(NiGeometryData::BLEND_WEIGHT, NiShaderDeclaration::TYPE_FLOAT4);
    if (uiSkinning == 1)
        Add(NiGeometryData::BLEND_INDICES, NiShaderDeclaration::TYPE_UBYTE4);
    const std::uint32_t uiNormals = B::Get(kDescriptor, B::MD_NORMALS);
    if (uiNormals != 0)
        Add(NiGeometryData::NORMAL, NiShaderDeclaration::TYPE_FLOAT3);
    if (B::IsSet(kDescriptor, B::MD_VERTEX_COLORS))
        Add(NiGeometryData::COLOR, NiShaderDeclaration::TYPE_COLOR);
    const std::uint32_t uiSets = B::GetUVSetCount(kDescriptor);
    for (std::uint32_t ui = 0; ui < uiSets && ui < MAX_TEXCOORD_SETS; ++ui)
        Add(NiGeometryData::TEXCOORD0 + ui, NiShaderDeclaration::TYPE_FLOAT2);
    // Binormal and tangent come after the coordinates, so the entry numbers of the earlier inputs
    // are the same for normal levels 1 and 2.
    if (uiNormals == 2)
    {
        Add(NiGeometryData::BINORMAL, NiShaderDeclaration::TYPE_FLOAT3);
        Add(NiGeometryData::TANGENT, NiShaderDeclaration::TYPE_FLOAT3);
    }
    return true;
}
