// NiD3DDefaultShader: the stage recipes and the building of an object's passes.
#include <algorithm>
#include <cstring>

#include <d3d9.h>

#include "NiActiveProperties.h"
#include "NiAlphaProperty.h"
#include "NiD3DDefaultShader.h"
#include "NiD3DPassLimits.h"
#include "NiD3DRenderStateSet.h"
#include "NiD3DStageStateSet.h"
#include "NiD3DTexStage.h"
#include "NiDX9DeviceStateCache.h"
#include "NiDX9MeshStreamData.h"
#include "NiDX9Renderer.h"
#include "NiFogProperty.h"
#include "NiGeometry.h"
#include "NiSourceTexture.h"
#include "NiTexTransform.h"
#include "NiTextureEffect.h"

namespace
{
// Transform flags of a stage whose matrix is used as it stands (source 0; any non-zero value switches it on).
constexpr std::uint32_t DIRECT_MATRIX = 1;

// Reinterprets a float as the 32-bit value that a texture stage state takes, so 1.0f becomes
// 0x3F800000 and not 1. The bump matrix and luminance states need this, as Direct3D reads their
// DWORDs as float bits.
std::uint32_t FloatBits(float f)
{
    std::uint32_t ui;
    // Copying the bytes keeps the exact bit pattern without breaking the aliasing rules, which a
    // pointer cast would do.
    std::memcpy(&ui, &f, sizeof(ui));
    return ui;
}

// Covers both ways a map can be absent: a null pointer and a map object without a texture.
bool MapHasTexture(const NiTexturingProperty::Map* pkMap)
{
    return pkMap && pkMap->GetTexture();
}

// A range test, so it relies on the order of the NiAlphaProperty constants: whatever lies between
// SRCALPHA and SRCALPHASAT counts as an alpha function, both ends included.
bool IsAlphaFunction(std::uint32_t uiFunction)
{
    return uiFunction >= NiAlphaProperty::ALPHA_SRCALPHA && uiFunction <= NiAlphaProperty::ALPHA_SRCALPHASAT;
}
} // namespace

// The scratch record of one RefreshPipeline call. RefreshPipeline fills it, then each builder
// reads it in turn; only the base builder writes back, through bLightingDone. The pointers are
// borrowed from the property state and are not kept after the call.
struct NiD3DDefaultShader::Build
{
    const NiActiveProperties* pkState = nullptr;
    const NiTexturingProperty* pkTexturing = nullptr;
    const NiAlphaProperty* pkAlpha = nullptr;
    const NiFogProperty* pkFog = nullptr;
    // The map pointers are set only for maps that have a texture, and only when the object has
    // texture coordinates, so a null test is all the builders need.
    const NiTexturingProperty::Map* pkBase = nullptr;
    const NiTexturingProperty::Map* pkDark = nullptr;
    const NiTexturingProperty::Map* pkDetail = nullptr;
    const NiTexturingProperty::Map* pkGloss = nullptr;
    const NiTexturingProperty::Map* pkGlow = nullptr;
    const NiTexturingProperty::BumpMap* pkBump = nullptr;
    std::vector<const NiTexturingProperty::Map*> kDecals;
    std::uint32_t uiApply = NiTexturingProperty::APPLY_MODULATE;
    bool bAlphaBlended = false;
    bool bAlphaTested = false;
    // Set when passes should keep one stage back, so that ClosePass can add the base map's alpha
    // to a pass that would otherwise lack it.
    bool bReserve = false;
    bool bFirstStageValue = false;
    // Needed and done together track whether the diffuse colour has entered the passes. It has to
    // go in once: a second multiplication would darken the object.
    bool bLightingNeeded = false;
    bool bLightingDone = false;
    // The object's source blend factor (ONE unless alpha-blended).
    std::uint32_t uiObjectSrc = D3DBLEND_ONE;
    // Index of the last texture coordinate set, used to clamp the sets the maps ask for.
    std::uint32_t uiHighestSet = 0;
};

// --- Stage recipes ---

NiD3DTexStage* NiD3DDefaultShader::AddMapStage(const NiTexturingProperty::Map* pkMap, std::uint32_t uiHighestSet)
{
    // Has to be read before AddStage, because adding the stage changes the answer.
    const bool bFirst = m_bFirstStage && IsFirstStageOfPass();
    NiTexture* pkTexture = pkMap ? pkMap->GetTexture() : nullptr;
    NiD3DTexStage* pkStage = AddStage(pkTexture);
    if (!pkStage)
        return nullptr;
    // One stage per pass takes the diffuse alpha as its starting value; later ones build on the
    // current alpha.
    m_bFirstStage = false;
    if (!pkTexture)
    {
        SetStageState(pkStage, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
        SetStageState(pkStage, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
        SetStageState(pkStage, D3DTSS_COLORARG2, D3DTA_CURRENT);
        // An untextured stage at the start of a pass supplies the diffuse alpha; further on it
        // keeps the alpha gathered so far.
        SetStageState(pkStage, D3DTSS_ALPHAOP, bFirst ? D3DTOP_SELECTARG1 : D3DTOP_SELECTARG2);
        SetStageState(pkStage, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
        SetStageState(pkStage, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
        return pkStage;
    }
    // A map may ask for a set the object lacks, so the index is clamped: with two sets
    // uiHighestSet is 1, and a map asking for set 3 reads set 1.
    SetStageState(pkStage, D3DTSS_TEXCOORDINDEX, std::min<std::uint32_t>(pkMap->GetTextureIndex(), uiHighestSet));
    pkStage->SetFilterMode(pkMap->GetFilterMode());
    pkStage->SetClampMode(pkMap->GetClampMode());
    SetStageState(pkStage, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    SetStageState(pkStage, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    SetStageState(pkStage, D3DTSS_COLORARG2, D3DTA_CURRENT);
    SetStageState(pkStage, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
    SetStageState(pkStage, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    SetStageState(pkStage, D3DTSS_ALPHAARG2, bFirst ? D3DTA_DIFFUSE : D3DTA_CURRENT);
    if (NiTexTransform* pkTransform = pkMap->GetTextureTransform())
    {
        m_bBuildReadVolatile = true; // a transform counts no changes
        // Two-dimensional coordinates (u, v, 1): the transform's two output rows become the first two columns.
        const NiMatrix3x3& kMatrix = pkTransform->GetMatrix();
        // Zero-initialised, as only six entries are written. Indices are swapped because Direct3D
        // multiplies a row vector by the matrix: entry (0, 2), the u translation, lands in
        // m[2][0], where it is multiplied by the 1 of (u, v, 1) and added to u.
        D3DMATRIX kD3D{};
        for (std::uint32_t r = 0; r < 3; ++r)
            for (std::uint32_t c = 0; c < 2; ++c)
                kD3D.m[r][c] = kMatrix.GetEntry(c, r);
        pkStage->SetTextureTransformation(kD3D);
        pkStage->SetTextureTransformFlags(DIRECT_MATRIX, nullptr);
        SetStageState(pkStage, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
    }
    else
    {
        // Switched off explicitly, so that a transform left on this stage by an earlier draw does
        // not apply to this map.
        SetStageState(pkStage, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
    }
    return pkStage;
}

// The counterpart of AddMapStage for texture effects: same default operations, but the coordinates
// come from the effect instead of the object's sets. The effect must not be null.
NiD3DTexStage* NiD3DDefaultShader::AddEffectStage(const NiTextureEffect* pkEffect)
{
    const bool bFirst = m_bFirstStage && IsFirstStageOfPass();
    NiD3DTexStage* pkStage = AddStage(pkEffect->GetEffectTexture());
    if (!pkStage)
        return nullptr;
    m_bFirstStage = false;
    pkStage->SetFilterMode(pkEffect->GetTextureFilter());
    pkStage->SetClampMode(pkEffect->GetTextureClamp());
    SetStageState(pkStage, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    SetStageState(pkStage, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    SetStageState(pkStage, D3DTSS_COLORARG2, D3DTA_CURRENT);
    SetStageState(pkStage, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
    SetStageState(pkStage, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    SetStageState(pkStage, D3DTSS_ALPHAARG2, bFirst ? D3DTA_DIFFUSE : D3DTA_CURRENT);

    // Without a renderer to ask for its projected-texture flags, plain two-component coordinates
    // are used.
    pkStage->SetEffectCoordinates(*pkEffect, m_pkD3DRenderer ? m_pkD3DRenderer->GetProjectedTextureFlags()
                                                             : std::uint32_t(D3DTTFF_COUNT2));
    return pkStage;
}

// Adds the mask that limits the preceding effect stage to one side of its clipping plane. It works
// on the current colour, so it has to follow directly after the effect it clips. The default
// multiplies by the mask, which suits lights; the shadow builder changes that to an addition.
NiD3DTexStage* NiD3DDefaultShader::AddClipPlaneStage(const NiTextureEffect* pkEffect)
{
    const bool bFirst = m_bFirstStage && IsFirstStageOfPass();
    NiD3DTexStage* pkStage = AddStage(m_pkD3DRenderer ? m_pkD3DRenderer->GetTwoByOneTexture() : nullptr);
    if (!pkStage)
        return nullptr;
    m_bFirstStage = false;
    pkStage->SetFilterMode(0);
    pkStage->SetClampMode(0);
    // The coordinates are generated from the vertex position in camera space, so the mask needs no
    // texture set of the object.
    SetStageState(pkStage, D3DTSS_TEXCOORDINDEX, D3DTSS_TCI_CAMERASPACEPOSITION);
    SetStageState(pkStage, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
    SetStageState(pkStage, D3DTSS_COLOROP, D3DTOP_MODULATE);
    SetStageState(pkStage, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    SetStageState(pkStage, D3DTSS_COLORARG2, D3DTA_CURRENT);
    SetStageState(pkStage, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
    SetStageState(pkStage, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    SetStageState(pkStage, D3DTSS_ALPHAARG2, bFirst ? D3DTA_DIFFUSE : D3DTA_CURRENT);

    // u = the signed distance of the point from the plane + 0.5: the 2x1 texture's black texel on one side, its
    // white one on the other.
    const NiPlane3& kPlane = pkEffect->GetWorldClippingPlane();
    // Shadows flip the plane, so black and white change sides. For a light, black removes the
    // light by multiplication; for a shadow, white removes the darkening by addition.
    const float fSign = pkEffect->GetTextureType() == NiTextureEffect::PROJECTED_SHADOW ? -1.0f : 1.0f;
    const float afNormal[3] = {fSign * kPlane.GetNormal().x, fSign * kPlane.GetNormal().y,
                               fSign * kPlane.GetNormal().z};
    const float fConstant = fSign * kPlane.GetConstant();
    // The generated position is in camera space and the plane in world space, so the matrix first
    // goes back through the inverse view and then takes the dot product with the normal.
    const D3DMATRIX kView = m_pkD3DRenderer ? m_pkD3DRenderer->GetInverseViewMatrix() : D3DMATRIX{};
    D3DMATRIX kMatrix{};
    for (std::uint32_t r = 0; r < 3; ++r)
        kMatrix.m[r][0] = kView.m[r][0] * afNormal[0] + kView.m[r][1] * afNormal[1] + kView.m[r][2] * afNormal[2];
    // The translation row carries the constant part. With normal (0, 0, 1) and constant 10, a
    // light's point at z = 12 gets u = 12 - 10 + 0.5 = 2.5, and one on the plane gets 0.5, the
    // border between the two texels. For a shadow the first point gets -1.5.
    kMatrix.m[3][0] =
        kView.m[3][0] * afNormal[0] + kView.m[3][1] * afNormal[1] + kView.m[3][2] * afNormal[2] + 0.5f - fConstant;
    pkStage->SetTextureTransformation(kMatrix);
    pkStage->SetTextureTransformFlags(DIRECT_MATRIX, nullptr);
    return pkStage;
}

// An ordinary map stage whose colour operation is replaced by the device's bump operation. That
// operation offsets the coordinates of the next stage, so the environment map has to be added
// right after it. pkMap is dereferenced and must not be null.
NiD3DTexStage* NiD3DDefaultShader::AddBumpStage(const NiTexturingProperty::BumpMap* pkMap, std::uint32_t uiHighestSet)
{
    NiD3DTexStage* pkStage = AddMapStage(pkMap, uiHighestSet);
    if (!pkStage)
        return nullptr;
    SetStageState(pkStage, D3DTSS_COLOROP, m_uiBumpOp);
    SetStageState(pkStage, D3DTSS_BUMPENVMAT00, FloatBits(pkMap->m_fBumpMat00));
    SetStageState(pkStage, D3DTSS_BUMPENVMAT01, FloatBits(pkMap->m_fBumpMat01));
    SetStageState(pkStage, D3DTSS_BUMPENVMAT10, FloatBits(pkMap->m_fBumpMat10));
    SetStageState(pkStage, D3DTSS_BUMPENVMAT11, FloatBits(pkMap->m_fBumpMat11));
    SetStageState(pkStage, D3DTSS_BUMPENVLSCALE, FloatBits(pkMap->m_fLumaScale));
    SetStageState(pkStage, D3DTSS_BUMPENVLOFFSET, FloatBits(pkMap->m_fLumaOffset));
    return pkStage;
}

// Ends the open pass, if there is one. When a stage was kept back and the caller passes its Build,
// the base map goes in last to supply alpha; passing null leaves that stage out. Afterwards no
// stage or texture budget remains until NewPass.
void NiD3DDefaultShader::ClosePass(const Build* pkBuild)
{
    if (!m_pkOpenPass)
        return;
    if (m_bReserveAlphaStage && pkBuild && pkBuild->pkBase)
    {
        // The stage kept back for the base map's alpha.
        ++m_iStagesLeft;
        ++m_iTexturesLeft;
        m_bFirstStage = false;
        if (NiD3DTexStage* pkStage = AddMapStage(pkBuild->pkBase, pkBuild->uiHighestSet))
        {
            // Colour passes through unchanged, while alpha becomes base alpha times diffuse alpha:
            // 0.5 and 0.5 give 0.25. Blending and alpha testing then work on the same alpha as in
            // a pass that draws the base map itself.
            SetStageState(pkStage, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
            SetStageState(pkStage, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
            SetStageState(pkStage, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
        }
    }
    m_pkOpenPass = nullptr;
    m_iStagesLeft = m_iTexturesLeft = 0;
    // The decal and fog map builders read this count: while it is zero, everything drawn so far is
    // still in the open pass and can be blended there.
    ++m_uiClosedPasses;
}

// --- Building the passes ---

std::uint32_t NiD3DDefaultShader::RefreshPipeline(NiGeometry* pkGeometry, const NiSkinInstance*,
                                                  NiGeometryData::RendererData* pkRendererData,
                                                  const NiActiveProperties* pkState, const NiEffectState* pkEffects,
                                                  const NiSpatialTransform&, const NiBoundSphere&)
{
    auto* pkStreams = static_cast<NiDX9MeshStreamData*>(pkRendererData);
    // A property state is required in every case. With geometry, renderer data must exist; without
    // it, the streams must also be valid, as they are then the only source for the texture set
    // count.
    if (!pkState || (!pkGeometry && (!pkStreams || !pkStreams->IsValid())) || (pkGeometry && !pkStreams))
    {
        ClearPasses();
        m_pkOpenPass = nullptr;
        m_uiClosedPasses = 0;
        m_kPassSrc.clear();
        m_kPassDest.clear();
        return 0xFFFFFFFFu;
    }

    // Runs before the reuse test below, which has to see this object's effect lists and not those
    // of the previous one.
    SortEffects(pkEffects);
    Build kBuild;
    kBuild.pkState = pkState;
    kBuild.pkTexturing = static_cast<const NiTexturingProperty*>(pkState->GetProperty(NiProperty::TEXTURING));
    kBuild.pkAlpha = static_cast<const NiAlphaProperty*>(pkState->GetProperty(NiProperty::ALPHA));
    kBuild.pkFog = static_cast<const NiFogProperty*>(pkState->GetProperty(NiProperty::FOG));

    const NiGeometryData* pkData = pkGeometry ? pkGeometry->GetModelData() : nullptr;
    std::uint32_t uiSets = 0;
    // Geometry that is not static gives its count from the model data, masked to the low six bits;
    // otherwise the count comes from the streams.
    if (pkData && pkData->GetConsistency() != NiGeometryData::STATIC)
        uiSets = pkData->GetTextureSets() & 0x3F;
    else
        uiSets = pkStreams->GetTextureSetCount();
    uiSets = std::min(uiSets, NiD3DPassLimits::GetMaxTextureBlendStages());

    // The passes are a function of what the build reads: when all of it is the same as for the last object, and
    // no property anywhere changed since (maps changed in place count as property changes), they stand as built.
    // Texture effects, texture transforms and the current fog colour are read from objects that count no changes,
    // so a build that reads them is not reused.
    BuildInputs kInputs;
    kInputs.pkTexturing = kBuild.pkTexturing;
    kInputs.pkAlpha = kBuild.pkAlpha;
    kInputs.pkFog = kBuild.pkFog;
    kInputs.uiSets = uiSets;
    kInputs.uiMaxStages = NiD3DPassLimits::GetMaxTextureBlendStages();
    kInputs.uiMaxTextures = NiD3DPassLimits::GetMaxSimultaneousTextures();
    kInputs.uiRevision = NiProperty::GetGlobalRevision();
    bool bNoEffects = true;
    for (const std::vector<NiTextureEffect*>& kList : m_akEffects)
        bNoEffects = bNoEffects && kList.empty();
    // The effect lists are not part of the compared inputs, so they are tested separately. On a
    // match the existing passes stay untouched and the build count does not rise.
    if (m_bReusable && bNoEffects && kInputs == m_kLastInputs)
        return 0;

    // Also clears m_bReusable, so the passes cannot be taken for reusable until this build has
    // reached its end.
    ClearPasses();
    m_pkOpenPass = nullptr;
    m_uiClosedPasses = 0;
    m_kPassSrc.clear();
    m_kPassDest.clear();
    m_bBuildReadVolatile = false;
    ++m_uiBuildCount;
    const NiTexturingProperty* pkTexturing = kBuild.pkTexturing;
    if (pkTexturing)
    {
        kBuild.uiApply = pkTexturing->GetApplyMode();
        // Without coordinate sets no map can be sampled, so all of them stay null; the test also
        // keeps uiSets - 1 from wrapping round. The apply mode is taken over in either case.
        if (uiSets > 0)
        {
            kBuild.uiHighestSet = uiSets - 1;
            auto Textured = [](const NiTexturingProperty::Map* pkMap)
            { return MapHasTexture(pkMap) ? pkMap : nullptr; };
            kBuild.pkBase = Textured(pkTexturing->GetBaseMap());
            kBuild.pkDark = Textured(pkTexturing->GetDarkMap());
            kBuild.pkDetail = Textured(pkTexturing->GetDetailMap());
            kBuild.pkGloss = Textured(pkTexturing->GetGlossMap());
            kBuild.pkGlow = Textured(pkTexturing->GetGlowMap());
            const NiTexturingProperty::BumpMap* pkBump = pkTexturing->GetBumpMap();
            kBuild.pkBump = MapHasTexture(pkBump) ? pkBump : nullptr;
            for (std::uint32_t ui = 0; ui < pkTexturing->GetDecalMapCount(); ++ui)
                if (const NiTexturingProperty::Map* pkDecal = Textured(pkTexturing->GetDecalMap(ui)))
                    kBuild.kDecals.push_back(pkDecal);
        }
    }
    m_uiHighestSet = kBuild.uiHighestSet;
    // Bump mapping needs a sphere-mapped environment.
    if (m_akEffects[ENV_MAPS].empty() || m_akEffects[ENV_MAPS][0]->GetTextureCoordGen() != NiTextureEffect::SPHERE_MAP)
        kBuild.pkBump = nullptr;

    if (const NiAlphaProperty* pkAlpha = kBuild.pkAlpha)
    {
        // Blending counts only if at least one factor is an alpha function. Other blends leave
        // uiObjectSrc at ONE, and alone they reserve no alpha stage.
        kBuild.bAlphaBlended = pkAlpha->GetAlphaBlending() && (IsAlphaFunction(pkAlpha->GetSrcBlendMode()) ||
                                                               IsAlphaFunction(pkAlpha->GetDestBlendMode()));
        kBuild.bAlphaTested = pkAlpha->GetAlphaTesting();
        if (kBuild.bAlphaBlended && m_pkD3DDeviceState)
            kBuild.uiObjectSrc = m_pkD3DDeviceState->GetBlendFactor(pkAlpha->GetSrcBlendMode());
    }
    const bool bAlpha = kBuild.bAlphaBlended || kBuild.bAlphaTested;
    // An alpha stage is kept back only if the result depends on alpha and there is a base map to
    // take it from.
    kBuild.bReserve = bAlpha && kBuild.pkBase && kBuild.uiApply != NiTexturingProperty::APPLY_DECAL;
    kBuild.bFirstStageValue = bAlpha && kBuild.uiApply != NiTexturingProperty::APPLY_REPLACE;
    // REPLACE shows the texture without the diffuse colour, so the base passes need no lighting
    // for it.
    kBuild.bLightingNeeded = kBuild.uiApply != NiTexturingProperty::APPLY_REPLACE;

    // The order of the builders is part of the picture: shadows multiply what is already drawn, so
    // environment and glow, which add light, come after them and are not darkened. Fog maps cover
    // everything before them.
    BuildBasePasses(kBuild);
    if (!kBuild.kDecals.empty())
        BuildDecalPasses(kBuild);
    if (!m_akEffects[PROJ_SHADOWS_PLANE].empty() || !m_akEffects[PROJ_SHADOWS].empty())
        BuildShadowPasses(kBuild);
    if (!m_akEffects[ENV_MAPS].empty())
        BuildEnvironmentPass(kBuild);
    if (kBuild.pkGlow)
        BuildGlowPass(kBuild);
    if (!m_akEffects[FOG_MAPS].empty())
        BuildFogMapPasses(kBuild);
    // The last builder may leave its pass open. It has to be closed before BuildFogPass, which
    // goes over the finished passes and uses m_pkOpenPass itself.
    ClosePass(&kBuild);
    BuildFogPass(kBuild);
    m_kLastInputs = kInputs;
    // Set last, once the builders have had their chance to report a transform or fog colour read.
    m_bReusable = bNoEffects && !m_bBuildReadVolatile;
    return 0;
}

// Clearing has to end reuse as well: otherwise the next matching object would be answered with 0
// and have no passes to draw.
void NiD3DDefaultShader::ClearPasses()
{
    m_bReusable = false;
    NiD3DShader::ClearPasses();
}

// Lays out light maps, base, detail and lighting. All go into one pass if they fit; otherwise
// passes first add up the light maps in the frame buffer, and a later pass multiplies that sum by
// base and detail. The finishing pass is left open for the next builder.
void NiD3DDefaultShader::BuildBasePasses(Build& k)
{
    const std::vector<NiTextureEffect*>& kPlaneLights = m_akEffects[PROJ_LIGHTS_PLANE];
    const std::vector<NiTextureEffect*>& kLights = m_akEffects[PROJ_LIGHTS];
    const std::uint32_t uiLightMaps =
        static_cast<std::uint32_t>(kLights.size() + kPlaneLights.size()) + (k.pkDark ? 1u : 0u);
    // Counts stages, where uiLightMaps counts maps: a light with a clipping plane takes two. A
    // dark map, one plane light and two plain lights make four maps but five stages.
    std::uint32_t uiLightMapStages =
        static_cast<std::uint32_t>(kLights.size() + 2 * kPlaneLights.size()) + (k.pkDark ? 1u : 0u);
    std::uint32_t uiBaseStages = (k.pkBase ? 1u : 0u) + (k.pkDetail ? 1u : 0u);
    std::size_t stPlane = 0, stLight = 0;
    bool bDarkDone = k.pkDark == nullptr;
    const std::uint32_t uiMaxTextures = NiD3DPassLimits::GetMaxSimultaneousTextures();

    while ((k.bLightingNeeded && !k.bLightingDone) || uiLightMapStages > 0 || uiBaseStages > 0)
    {
        const bool bLighting = k.bLightingNeeded && !k.bLightingDone;
        std::uint32_t uiBaseHere = uiBaseStages;
        // Lighting costs a stage of its own unless it can be folded into another one, which is
        // planned for when no plane light is left, at most one light map stage remains and there
        // is a base or detail map.
        if (bLighting && !(stPlane >= kPlaneLights.size() && uiLightMapStages < 2 && uiBaseStages != 0))
            ++uiBaseHere;
        // The first pass finishes only if everything fits; a later one only when the light maps
        // are done. With four textures, three light maps, base, detail and lighting need 3 + 3 =
        // 6, so the light maps get a pass first. The second then needs just base and detail, with
        // lighting folded in.
        const bool bFinishes = GetPassCount() == 0
                                   ? kPlaneLights.size() <= 1 && uiMaxTextures >= uiLightMapStages + uiBaseHere
                                   : uiLightMapStages == 0 && uiMaxTextures >= uiBaseHere;
        std::uint32_t uiSrc = D3DBLEND_ONE, uiDest = D3DBLEND_ONE;
        // With the light maps already in the frame buffer, ZERO and SRCCOLOR multiply them by this
        // pass. Otherwise the pass adds its light maps to the others.
        if (uiLightMapStages == 0)
        {
            uiSrc = D3DBLEND_ZERO;
            uiDest = D3DBLEND_SRCCOLOR;
        }
        else if (k.bAlphaBlended)
        {
            uiSrc = k.uiObjectSrc;
        }
        // A finishing pass draws the base map itself, so only the passes before it keep a stage
        // back for alpha.
        NewPass(uiSrc, uiDest, !bFinishes && k.bReserve, !bFinishes && k.bFirstStageValue);
        if (!m_pkOpenPass)
            return;
        const std::uint32_t uiStagesBefore = m_pkOpenPass->GetCurrentStage();
        std::uint32_t uiColorStages = 0;

        // At most one plane light per pass, and ahead of all other lights: its mask multiplies the
        // whole current colour and would cut off any light added before it.
        if (stPlane < kPlaneLights.size() && HasRoom(true))
        {
            const NiTextureEffect* pkLight = kPlaneLights[stPlane++];
            AddEffectStage(pkLight);
            ++uiColorStages;
            if (NiD3DTexStage* pkClip = HasRoom(true) ? AddClipPlaneStage(pkLight) : nullptr)
            {
                SetStageState(pkClip, D3DTSS_COLOROP, D3DTOP_MODULATE);
                SetStageState(pkClip, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
            }
            uiLightMapStages -= std::min(uiLightMapStages, 2u);
        }
        while (HasRoom(true) && (!bDarkDone || stLight < kLights.size()))
        {
            NiD3DTexStage* pkStage = nullptr;
            if (!bDarkDone)
            {
                pkStage = AddMapStage(k.pkDark, k.uiHighestSet);
                bDarkDone = true;
            }
            else
            {
                pkStage = AddEffectStage(kLights[stLight++]);
            }
            if (!pkStage)
                break;
            --uiLightMapStages;
            // Light maps add up: later ones go on top of the sum so far, while the first one
            // starts it.
            if (uiColorStages > 0)
            {
                SetStageState(pkStage, D3DTSS_COLOROP, D3DTOP_ADD);
            }
            else if (k.bLightingNeeded && !k.bLightingDone && uiLightMaps == 1)
            {
                SetStageState(pkStage, D3DTSS_COLOROP, D3DTOP_MODULATE);
                SetStageState(pkStage, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
                SetStageState(pkStage, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
                SetStageState(pkStage, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
                k.bLightingDone = true;
            }
            ++uiColorStages;
        }

        if (!bFinishes)
        {
            // Compared with the count taken when the pass was opened; a pass that gained no stage
            // would be followed by an identical one without end.
            const bool bProgress = m_pkOpenPass->GetCurrentStage() != uiStagesBefore;
            ClosePass(&k);
            if (!bProgress)
                return; // nothing fits a pass: give up rather than loop
            continue;
        }

        if (k.pkBase)
        {
            if (NiD3DTexStage* pkStage = AddMapStage(k.pkBase, k.uiHighestSet))
            {
                if (uiColorStages > 0)
                {
                    SetStageState(pkStage, D3DTSS_COLOROP, D3DTOP_MODULATE);
                    // If the diffuse alpha is already in the current value, it is multiplied in
                    // here. If not, the texture's alpha stands alone and the lighting stage
                    // further down can still apply the diffuse alpha.
                    SetStageState(pkStage, D3DTSS_ALPHAOP,
                                  k.bFirstStageValue && k.bLightingDone ? D3DTOP_MODULATE : D3DTOP_SELECTARG1);
                }
                else if (k.bLightingNeeded && !k.bLightingDone)
                {
                    SetStageState(pkStage, D3DTSS_COLOROP, D3DTOP_MODULATE);
                    SetStageState(pkStage, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
                    SetStageState(pkStage, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
                    SetStageState(pkStage, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
                    k.bLightingDone = true;
                }
                else
                {
                    SetStageState(pkStage, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
                    SetStageState(pkStage, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
                }
                ++uiColorStages;
            }
        }
        if (k.pkDetail)
        {
            if (NiD3DTexStage* pkStage = AddMapStage(k.pkDetail, k.uiHighestSet))
            {
                // Doubling makes mid-grey neutral: a detail texel of 0.5 leaves the colour as it
                // was, a brighter one lightens it and a darker one darkens it.
                SetStageState(pkStage, D3DTSS_COLOROP, D3DTOP_MODULATE2X);
                // Nothing precedes the detail map in this pass, so it is combined with the diffuse
                // colour and counts as the lighting too.
                if (uiColorStages == 0)
                {
                    SetStageState(pkStage, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
                    SetStageState(pkStage, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
                    SetStageState(pkStage, D3DTSS_ALPHAOP, D3DTOP_MODULATE2X);
                    k.bLightingDone = true;
                }
                ++uiColorStages;
            }
        }
        if (k.bLightingNeeded && !k.bLightingDone)
        {
            if (NiD3DTexStage* pkStage = AddMapStage(nullptr, k.uiHighestSet))
            {
                const bool bModulate = uiColorStages > 0 && k.uiApply == NiTexturingProperty::APPLY_MODULATE;
                SetStageState(pkStage, D3DTSS_COLOROP, bModulate ? D3DTOP_MODULATE : D3DTOP_SELECTARG1);
                SetStageState(pkStage, D3DTSS_ALPHAOP, bModulate ? D3DTOP_MODULATE : D3DTOP_SELECTARG1);
            }
            k.bLightingDone = true;
        }
        return; // the pass stays open
    }
}

// Draws the decals over the base in list order. Where texture-alpha blending is available and the
// object is neither lit nor alpha-dependent, they join the still single open pass; the rest are
// blended onto the frame buffer in passes of their own.
void NiD3DDefaultShader::BuildDecalPasses(Build& k)
{
    std::size_t stDecal = 0;
    const bool bSinglePass = m_bBlendTextureAlpha && m_bSinglePassDecals && m_uiClosedPasses == 0 && !k.bAlphaBlended &&
                             !k.bAlphaTested && k.uiApply == NiTexturingProperty::APPLY_REPLACE;
    if (bSinglePass)
    {
        while (stDecal < k.kDecals.size() && HasRoom(true))
        {
            NiD3DTexStage* pkStage = AddMapStage(k.kDecals[stDecal], k.uiHighestSet);
            if (!pkStage)
                break;
            // Each decal covers the colour so far by its own alpha: at 0.25 the result is a
            // quarter decal and three quarters what lay beneath.
            SetStageState(pkStage, D3DTSS_COLOROP, D3DTOP_BLENDTEXTUREALPHA);
            ++stDecal;
        }
        if (stDecal == k.kDecals.size())
            return;
        ClosePass(nullptr);
    }
    else
    {
        ClosePass(&k);
    }

    while (stDecal < k.kDecals.size())
    {
        NewPass(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, false, false);
        NiD3DTexStage* pkStage = AddMapStage(k.kDecals[stDecal], k.uiHighestSet);
        if (!pkStage)
        {
            ClosePass(nullptr);
            return;
        }
        ++stDecal;
        // A lit decal takes the diffuse colour and alpha in its own stage, so each one gets a
        // separate pass.
        if (k.uiApply != NiTexturingProperty::APPLY_REPLACE)
        {
            SetStageState(pkStage, D3DTSS_COLOROP, D3DTOP_MODULATE);
            SetStageState(pkStage, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
            SetStageState(pkStage, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
            SetStageState(pkStage, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
            ClosePass(nullptr);
        }
        else if (m_bBlendTextureAlpha && m_bSinglePassDecals)
        {
            SetStageState(pkStage, D3DTSS_COLOROP, D3DTOP_MODULATE);
            SetStageState(pkStage, D3DTSS_COLORARG2, D3DTA_TEXTURE | D3DTA_ALPHAREPLICATE);
            SetStageState(pkStage, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
            while (stDecal < k.kDecals.size() && HasRoom(true))
            {
                NiD3DTexStage* pkNext = AddMapStage(k.kDecals[stDecal], k.uiHighestSet);
                if (!pkNext)
                    break;
                SetStageState(pkNext, D3DTSS_COLOROP, D3DTOP_BLENDTEXTUREALPHA);
                // Alpha accumulates over the decals of the pass: 0.5 and 0.25 give 0.75, and the
                // sum saturates at 1.
                SetStageState(pkNext, D3DTSS_ALPHAOP, D3DTOP_ADD);
                ++stDecal;
            }
            // If all decals fitted, the pass stays open so that later builders can continue it.
            if (stDecal < k.kDecals.size())
                ClosePass(nullptr);
        }
        else
        {
            SetStageState(pkStage, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
            ClosePass(nullptr);
        }
    }
}

// Multiplies the picture by the shadow maps. An open pass is continued only if it already
// multiplies the frame buffer and no shadow has a clipping plane; otherwise a new one is begun.
void NiD3DDefaultShader::BuildShadowPasses(Build& k)
{
    const std::vector<NiTextureEffect*>& kPlane = m_akEffects[PROJ_SHADOWS_PLANE];
    const std::vector<NiTextureEffect*>& kPlain = m_akEffects[PROJ_SHADOWS];
    if (!(OpenPassBlends(D3DBLEND_ZERO, D3DBLEND_SRCCOLOR) && kPlane.empty()))
        ClosePass(&k);
    std::size_t stPlane = 0, stPlain = 0;
    while (stPlane < kPlane.size() || stPlain < kPlain.size())
    {
        // Read before NewPass, since a pass is open afterwards in both cases.
        const bool bNew = m_pkOpenPass == nullptr;
        NewPass(D3DBLEND_ZERO, D3DBLEND_SRCCOLOR, k.bReserve, k.bFirstStageValue);
        if (!m_pkOpenPass)
            return;
        const std::uint32_t uiBefore = m_pkOpenPass->GetCurrentStage();
        // A plane shadow has to start a fresh pass, so there is at most one in each: its mask is
        // added, and white would also wipe out shadows already in the pass.
        if (bNew && stPlane < kPlane.size())
        {
            const NiTextureEffect* pkShadow = kPlane[stPlane];
            if (AddEffectStage(pkShadow))
            {
                ++stPlane;
                if (NiD3DTexStage* pkClip = AddClipPlaneStage(pkShadow))
                    SetStageState(pkClip, D3DTSS_COLOROP, D3DTOP_ADD);
            }
        }
        while (stPlain < kPlain.size() && HasRoom(true))
        {
            // The first shadow of a new pass replaces the current colour; any other multiplies it,
            // so overlapping shadows darken further.
            const bool bFirstOfNew = bNew && m_pkOpenPass->GetCurrentStage() == 0;
            NiD3DTexStage* pkStage = AddEffectStage(kPlain[stPlain]);
            if (!pkStage)
                break;
            ++stPlain;
            if (!bFirstOfNew)
                SetStageState(pkStage, D3DTSS_COLOROP, D3DTOP_MODULATE);
        }
        if (stPlane < kPlane.size() || stPlain < kPlain.size())
        {
            const bool bProgress = m_pkOpenPass->GetCurrentStage() != uiBefore;
            ClosePass(&k);
            // A continued pass may simply have been full, so a fresh one is tried before giving
            // up.
            if (!bProgress && bNew)
                return; // nothing fits a pass
        }
    }
}

// Adds the first environment map, with bump before it and gloss after it where the device limits
// allow. Gloss is given up first, then bump.
void NiD3DDefaultShader::BuildEnvironmentPass(Build& k)
{
    const NiTextureEffect* pkEnvironment = m_akEffects[ENV_MAPS][0];
    bool bGloss = k.pkGloss != nullptr;
    bool bBump = k.pkBump != nullptr && m_uiBumpOp != D3DTOP_DISABLE;
    const std::uint32_t uiReserve = k.bReserve ? 1 : 0;
    std::uint32_t uiCount = uiReserve + 1 + (bGloss ? 1 : 0) + (bBump ? 1 : 0);
    const std::uint32_t uiMaxStages = NiD3DPassLimits::GetMaxTextureBlendStages();
    const std::uint32_t uiMaxTextures = NiD3DPassLimits::GetMaxSimultaneousTextures();
    // For example, an alpha base with gloss and bump counts four: with limits of three, gloss goes
    // and three remain; with limits of two, bump goes as well.
    if (uiCount > uiMaxStages)
    {
        while (uiCount > uiMaxTextures && (bGloss || bBump))
        {
            --uiCount;
            if (bGloss)
                bGloss = false;
            else
                bBump = false;
            if (uiCount <= uiMaxStages)
                break;
        }
    }
    // The reserved stage is left out, because the budget of an open pass already excludes it.
    const std::int32_t iNeeded = static_cast<std::int32_t>(uiCount - uiReserve);
    // Gloss forces a new pass, as it multiplies the whole current colour and would dim anything
    // drawn earlier in the same pass, not just the reflection.
    if (bGloss || !OpenPassBlends(D3DBLEND_ONE, D3DBLEND_ONE) || m_iStagesLeft < iNeeded || m_iTexturesLeft < iNeeded)
        ClosePass(&k);
    const bool bWasOpen = m_pkOpenPass != nullptr;
    if (!m_pkOpenPass)
        NewPass(k.uiObjectSrc, D3DBLEND_ONE, k.bReserve, k.bFirstStageValue);
    // Bump needs room for two stages, itself and the environment map whose coordinates it shifts.
    if (bBump && m_iStagesLeft > 1 && m_iTexturesLeft > 1)
        AddBumpStage(k.pkBump, k.uiHighestSet);
    if (NiD3DTexStage* pkStage = AddEffectStage(pkEnvironment))
        if (bWasOpen)
            SetStageState(pkStage, D3DTSS_COLOROP, D3DTOP_ADD);
    if (bGloss)
        if (NiD3DTexStage* pkStage = AddMapStage(k.pkGloss, k.uiHighestSet))
            SetStageState(pkStage, D3DTSS_COLOROP, D3DTOP_MODULATE);
}

// Adds the glow map unlit: as one more stage if the open pass already adds to the frame buffer and
// has room, otherwise as a pass of its own.
void NiD3DDefaultShader::BuildGlowPass(Build& k)
{
    if (!(OpenPassBlends(D3DBLEND_ONE, D3DBLEND_ONE) && HasRoom(true)))
        ClosePass(&k);
    if (m_pkOpenPass)
    {
        if (NiD3DTexStage* pkStage = AddMapStage(k.pkGlow, k.uiHighestSet))
            SetStageState(pkStage, D3DTSS_COLOROP, D3DTOP_ADD);
        return;
    }
    NewPass(k.uiObjectSrc, D3DBLEND_ONE, k.bReserve, k.bFirstStageValue);
    if (NiD3DTexStage* pkStage = AddMapStage(k.pkGlow, k.uiHighestSet))
        SetStageState(pkStage, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
}

// Blends each fog map over the picture by its texture alpha. While there is only one pass this
// happens in its stages; once passes have been closed, the frame buffer has to be blended instead,
// one fog map per pass.
void NiD3DDefaultShader::BuildFogMapPasses(Build& k)
{
    const std::vector<NiTextureEffect*>& kFogMaps = m_akEffects[FOG_MAPS];
    std::size_t stFog = 0;
    if (m_bBlendTextureAlpha && m_uiClosedPasses == 0)
    {
        while (stFog < kFogMaps.size() && HasRoom(true))
        {
            NiD3DTexStage* pkStage = AddEffectStage(kFogMaps[stFog]);
            if (!pkStage)
                break;
            SetStageState(pkStage, D3DTSS_COLOROP, D3DTOP_BLENDTEXTUREALPHA);
            ++stFog;
        }
        if (stFog == kFogMaps.size())
            return;
        ClosePass(nullptr);
    }
    else if (!OpenPassBlends(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA))
    {
        ClosePass(nullptr);
    }
    for (; stFog < kFogMaps.size(); ++stFog)
    {
        if (m_pkOpenPass && !HasRoom(true))
            ClosePass(nullptr);
        if (!m_pkOpenPass)
            NewPass(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, k.bReserve, k.bFirstStageValue);
        // The pass blends by source alpha, so the map's own alpha has to reach the output in place
        // of the current one.
        if (NiD3DTexStage* pkStage = AddEffectStage(kFogMaps[stFog]))
            SetStageState(pkStage, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
        ClosePass(nullptr);
    }
}

// Makes fog come out as in a single pass. Contributing passes fade to black, and a closing pass
// adds the fog colour once. With fog factor 0.25, a picture of 0.8 and fog of 0.4 this gives 0.2 +
// 0.3 = 0.5; fogging each pass with the real colour would add it several times.
void NiD3DDefaultShader::BuildFogPass(Build& k)
{
    const std::uint32_t uiPasses = GetPassCount();
    if (uiPasses < 2 || !k.pkFog || !k.pkFog->GetFog())
        return;
    const std::uint32_t uiFogColor = m_pkD3DDeviceState ? m_pkD3DDeviceState->GetRenderState(D3DRS_FOGCOLOR) : 0;
    m_bBuildReadVolatile = true; // the fog colour of the moment

    // One flag per pass, chosen so that the fog factor enters each contribution once. Additive and
    // source-alpha passes match no case below and stay fogged.
    std::vector<bool> kFogged(uiPasses, true);
    for (std::uint32_t ui = 1; ui < uiPasses; ++ui)
    {
        const std::uint32_t uiSrc = m_kPassSrc[ui], uiDest = m_kPassDest[ui];
        if (uiSrc == D3DBLEND_SRCCOLOR || uiSrc == D3DBLEND_INVSRCCOLOR || uiDest == D3DBLEND_INVSRCCOLOR ||
            uiDest == D3DBLEND_DESTCOLOR)
            kFogged[ui] = true;
        else if (uiSrc == D3DBLEND_ZERO || uiSrc == D3DBLEND_DESTCOLOR)
            kFogged[ui] = false;
        else if (uiDest == D3DBLEND_ZERO || uiDest == D3DBLEND_SRCCOLOR)
        {
            // This pass multiplies or overwrites all before it and brings in the factor itself, so
            // the earlier passes lose theirs.
            kFogged[ui] = true;
            for (std::uint32_t uj = 0; uj < ui; ++uj)
                kFogged[uj] = false;
        }
    }
    for (std::uint32_t ui = 0; ui < uiPasses; ++ui)
    {
        // SetPassState works on the open pass, so each finished pass is put in its place for the
        // moment; it is reset to null before NewPass.
        m_pkOpenPass = GetPass(ui);
        SetPassState(D3DRS_FOGENABLE, kFogged[ui] ? TRUE : FALSE, false);
        if (kFogged[ui])
            SetPassState(D3DRS_FOGCOLOR, 0xFF000000u, false);
    }
    m_pkOpenPass = nullptr;

    NewPass(k.uiObjectSrc, D3DBLEND_ONE, false, false);
    if (!m_pkOpenPass)
        return;
    const NiAlphaProperty* pkAlpha = k.pkAlpha;
    // Tests the property's own flags and not bAlphaBlended, so blending without an alpha function
    // counts here too.
    const bool bAlphaBits = pkAlpha && (pkAlpha->GetAlphaBlending() || pkAlpha->GetAlphaTesting());
    const bool bBaseStage = bAlphaBits && k.pkBase && k.uiApply != NiTexturingProperty::APPLY_DECAL;
    NiD3DTexStage* pkStage = AddMapStage(bBaseStage ? k.pkBase : nullptr, k.uiHighestSet);
    SetPassState(D3DRS_TEXTUREFACTOR, 0xFF000000u, false);
    SetPassState(D3DRS_FOGENABLE, TRUE, false);
    SetPassState(D3DRS_FOGCOLOR, uiFogColor, false);
    if (pkStage)
    {
        // The colour is constant black, so what the fog unit puts out is the fog colour's share
        // alone. The texture stage serves only for alpha, which keeps the fog to the pixels the
        // object covers.
        SetStageState(pkStage, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
        SetStageState(pkStage, D3DTSS_COLORARG1, D3DTA_TFACTOR);
        if (bAlphaBits && k.uiApply != NiTexturingProperty::APPLY_REPLACE)
        {
            SetStageState(pkStage, D3DTSS_ALPHAOP, bBaseStage ? D3DTOP_MODULATE : D3DTOP_SELECTARG2);
            SetStageState(pkStage, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
        }
        else
        {
            SetStageState(pkStage, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
        }
    }
    // Null, as the base map's alpha is already in this pass where it is needed.
    ClosePass(nullptr);
}
