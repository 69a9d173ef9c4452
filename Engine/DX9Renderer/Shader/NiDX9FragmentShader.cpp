/*
 * Lets a caller assemble a shader pass by pass and then feeds it the textures of whatever object
 * is drawn. Passes are appended first, because the setters for blending, programs, constant maps
 * and samplers address them by index and fail for an index not yet appended. AssignPassSampler
 * records on a stage only a code for the map it wants. At draw time BeginPipeline turns these
 * codes into textures from the object's properties and effects before the base class runs, and
 * SetupTransforms handles skinned partitions.
 */
#include "NiDX9FragmentShader.h"

#include "NiD3DShaderDeclaration.h"

#include <d3d9types.h>
#include <win32crt.h>

#include "NiActiveProperties.h"
#include "NiD3DPixelShader.h"
#include "NiD3DRenderStateSet.h"
#include "NiD3DTexStage.h"
#include "NiD3DVertexShader.h"
#include "NiDX9DeviceStateCache.h"
#include "NiDX9Renderer.h"
#include "NiEffectState.h"
#include "NiTextureEffect.h"
#include "NiTexturingProperty.h"

namespace
{
// The Direct3D blend factor of each engine alpha function, as the device-state cache maps them.
constexpr std::uint32_t s_auiBlendFactor[11] = {
    D3DBLEND_ONE,       D3DBLEND_ZERO,         D3DBLEND_SRCCOLOR,  D3DBLEND_INVSRCCOLOR,
    D3DBLEND_DESTCOLOR, D3DBLEND_INVDESTCOLOR, D3DBLEND_SRCALPHA,  D3DBLEND_INVSRCALPHA,
    D3DBLEND_DESTALPHA, D3DBLEND_INVDESTALPHA, D3DBLEND_SRCALPHASAT};

std::uint32_t BlendFactor(NiAlphaProperty::AlphaFunction eFunction)
{
    // The unsigned conversion sends negative values out of range as well, and anything from 11 up
    // takes the last entry. Value 6 gives D3DBLEND_SRCALPHA, while 42 gives D3DBLEND_SRCALPHASAT.
    const std::uint32_t uiFunction = static_cast<std::uint32_t>(eFunction);
    return s_auiBlendFactor[uiFunction < 11 ? uiFunction : 10];
}

// The n-th switched-on effect of a list of the state.
NiDynamicEffect* NthSwitchedOn(const NiEffectState& kEffects, bool bShadows, std::uint32_t uiIndex)
{
    NiEffectState::ListIter kIter = bShadows ? kEffects.GetProjShadowHeadPos() : kEffects.GetProjLightHeadPos();
    while (kIter)
    {
        // GetNext moves the iterator on, so skipping an entry cannot loop forever. Switched-off
        // effects do not use up an index: in a list of off, on, on, index 1 is the third entry.
        // Null is the answer when too few are on.
        NiDynamicEffect* pkEffect = bShadows ? kEffects.GetNextProjShadow(kIter) : kEffects.GetNextProjLight(kIter);
        if (!pkEffect || !pkEffect->GetSwitch())
            continue;
        if (uiIndex == 0)
            return pkEffect;
        --uiIndex;
    }
    return nullptr;
}
} // namespace

NiDX9FragmentShader::NiDX9FragmentShader(const NiMaterialDescriptor* pkDescriptor)
{
    // The descriptor is copied, so the caller's need not outlive the constructor; null leaves the
    // default one.
    if (pkDescriptor)
        m_kDescriptor.m_kDescriptor = *pkDescriptor;
}

NiDX9FragmentShader::~NiDX9FragmentShader() = default;

NiD3DRenderPass* NiDX9FragmentShader::ConfigurablePass(std::uint32_t uiPass) const
{
    // The bound is the number of appended passes, and null tells the setters below to report
    // failure.
    return uiPass < m_uiPassCount ? GetPass(uiPass) : nullptr;
}

bool NiDX9FragmentShader::AppendRenderPass(std::uint32_t& uiPassIndex)
{
    NiD3DRenderPass* pkPass = NiD3DRenderPass::AcquirePass();
    if (!pkPass)
        return false;
    // The index is the count before the append, so the first pass gets 0. It is not written when
    // no pass could be acquired.
    uiPassIndex = m_uiPassCount;
    AppendPass(pkPass);
    return true;
}

bool NiDX9FragmentShader::SetPassAlphaBlend(std::uint32_t uiPass, bool bAlphaBlend, bool bKeepSrcBlend,
                                            NiAlphaProperty::AlphaFunction eSrcBlend, bool bKeepDestBlend,
                                            NiAlphaProperty::AlphaFunction eDestBlend)
{
    NiD3DRenderPass* pkPass = ConfigurablePass(uiPass);
    if (!pkPass)
        return false;
    // The state set is made on first use, so a pass whose blending is never configured does not
    // get one here.
    if (!pkPass->GetRenderStateSet())
        pkPass->SetRenderStateSet(NiD3DRenderStateSet::AcquireRenderStateSet());
    NiD3DRenderStateSet* pkStates = pkPass->GetRenderStateSet();
    if (!pkStates)
        return false;
    if (!bAlphaBlend)
    {
        // Source and destination factors already in the set stay there; Direct3D ignores them
        // while blending is off.
        pkStates->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE, false);
        return true;
    }
    pkStates->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE, false);
    // Keeping a factor means removing it from the set, so the pass no longer sends one and the
    // factor already in force applies. Removal also clears a value from an earlier call.
    if (bKeepSrcBlend)
        pkStates->RemoveRenderState(D3DRS_SRCBLEND);
    else
        pkStates->SetRenderState(D3DRS_SRCBLEND, BlendFactor(eSrcBlend), false);
    if (bKeepDestBlend)
        pkStates->RemoveRenderState(D3DRS_DESTBLEND);
    else
        pkStates->SetRenderState(D3DRS_DESTBLEND, BlendFactor(eDestBlend), false);
    return true;
}

bool NiDX9FragmentShader::SetPassProgram(std::uint32_t uiPass, NiGPUProgram* pkProgram, std::uint32_t& uiProgramType)
{
    NiD3DRenderPass* pkPass = ConfigurablePass(uiPass);
    if (!pkPass)
        return false;
    // Every program of this renderer is one of its shader programs.
    NiD3DShaderProgram* pkD3DProgram = static_cast<NiD3DShaderProgram*>(pkProgram);
    // The program's run-time type, not the caller, decides which slot it fills. The answered type
    // is written only for a vertex or a pixel program.
    if (NiD3DVertexShader* pkVertex = NiCastTo<NiD3DVertexShader>(pkD3DProgram))
    {
        pkPass->SetVertexShader(pkVertex);
        uiProgramType = NiGPUProgram::PROGRAM_VERTEX;
    }
    else if (NiD3DPixelShader* pkPixel = NiCastTo<NiD3DPixelShader>(pkD3DProgram))
    {
        pkPass->SetPixelShader(pkPixel);
        uiProgramType = NiGPUProgram::PROGRAM_PIXEL;
    }
    return true;
}

NiShaderConstantMap* NiDX9FragmentShader::GetPassConstantMap(std::uint32_t uiPass, std::uint32_t uiProgramType)
{
    NiD3DRenderPass* pkPass = ConfigurablePass(uiPass);
    // Type 0 is the vertex map and 1 the pixel map; other values have no map.
    if (!pkPass || uiProgramType > 1)
        return nullptr;
    NiD3DShaderConstantMap* pkMap =
        uiProgramType == 0 ? pkPass->GetVertexConstantMap() : pkPass->GetPixelConstantMap();
    if (!pkMap)
    {
        // The map is created on the first request and stored in the pass, so later requests for
        // the same pass and type get the same map with its entries.
        pkMap = new NiD3DShaderConstantMap(uiProgramType, m_pkD3DRenderer);
        if (uiProgramType == 0)
            pkPass->SetVertexConstantMap(pkMap);
        else
            pkPass->SetPixelConstantMap(pkMap);
    }
    return pkMap;
}

bool NiDX9FragmentShader::AssignPassSampler(std::uint32_t uiPass, std::uint32_t& uiStage, const char* pcSemantic,
                                            const char*, std::uint32_t uiIndex)
{
    NiD3DRenderPass* pkPass = ConfigurablePass(uiPass);
    if (!pkPass)
        return false;
    NiD3DTexStage* pkStage = NiD3DTexStage::AcquireTexStage();
    if (!pkStage)
        return false;
    if (pkPass->SetStage(pkPass->GetCurrentStage(), pkStage) != 0)
    {
        pkStage->Release();
        return false;
    }
    // The answered index is that of the pass's last stage: with three stages it is 2.
    uiStage = pkPass->GetStageCount() - 1;

    static const char* const s_apcMaps[] = {"Base", "Dark", "Detail", "Gloss", "Glow", "Bump", "Normal", "Parallax"};
    const char* pcName = pcSemantic ? pcSemantic : "";
    for (std::uint32_t ui = 0; ui < 8; ++ui)
    {
        if (_stricmp(pcName, s_apcMaps[ui]) == 0)
        {
            // The code is the table position in steps of 0x100000 above MAP_BASE, so "Glow" at
            // position 4 becomes MAP_BASE + 0x400000. BindStageTextures divides this back into the
            // index for GetMap, so the order of the names must match the property's map order.
            pkStage->SetTextureMap(MAP_BASE + ui * 0x100000);
            return true;
        }
    }
    // Decal and shader codes keep the index in the low 16 bits. Object codes are 16 bits wide,
    // with the kind in the high byte and the index in the low byte, so projected light 2 is
    // (OBJECT_PROJECTED_LIGHT << 8) | 2. Larger indices are cut by the masks.
    if (_stricmp(pcName, "Decal") == 0)
        pkStage->SetTextureMap(MAP_DECAL | (uiIndex & 0xFFFF));
    else if (_stricmp(pcName, "Shader") == 0)
        pkStage->SetTextureMap(MAP_SHADER | (uiIndex & 0xFFFF));
    else if (_stricmp(pcName, "ProjectedLight") == 0)
        pkStage->SetObjectTextureMap(std::uint16_t((OBJECT_PROJECTED_LIGHT << 8) | (uiIndex & 0xFF)));
    else if (_stricmp(pcName, "ProjectedShadow") == 0)
        pkStage->SetObjectTextureMap(std::uint16_t((OBJECT_PROJECTED_SHADOW << 8) | (uiIndex & 0xFF)));
    else if (_stricmp(pcName, "EnvironmentMap") == 0)
        pkStage->SetObjectTextureMap(std::uint16_t((OBJECT_ENVIRONMENT << 8) | (uiIndex & 0xFF)));
    else if (_stricmp(pcName, "FogMap") == 0)
        pkStage->SetObjectTextureMap(std::uint16_t((OBJECT_FOG << 8) | (uiIndex & 0xFF)));
    // A semantic that matches no name leaves the stage without a code, and the sampler is still
    // accepted.
    return true;
}

void NiDX9FragmentShader::BindStageTextures(const NiActiveProperties* pkState, const NiEffectState* pkEffects)
{
    // Without a state or a texturing property, the stages that name a property map end up with no
    // texture.
    const NiTexturingProperty* pkTexturing =
        pkState ? static_cast<const NiTexturingProperty*>(pkState->GetProperty(NiProperty::TEXTURING)) : nullptr;
    for (std::uint32_t uiPass = 0; uiPass < m_uiPassCount; ++uiPass)
    {
        NiD3DRenderPass* pkPass = GetPass(uiPass);
        for (std::uint32_t uiStage = 0; pkPass && uiStage < pkPass->GetStageCount(); ++uiStage)
        {
            NiD3DTexStage* pkStage = pkPass->GetStage(uiStage);
            if (!pkStage)
                continue;
            NiTexture* pkTexture = nullptr;
            std::uint32_t uiClamp = 0;
            std::uint32_t uiFilter = 0;
            const std::uint16_t usObject = pkStage->GetObjectTextureMap();
            const std::uint32_t uiKind = usObject >> 8;
            // An object code takes precedence over a texture map code. The range test relies on
            // the projected light and shadow kinds lying between OBJECT_ENVIRONMENT and
            // OBJECT_FOG.
            if (uiKind >= OBJECT_ENVIRONMENT && uiKind <= OBJECT_FOG)
            {
                NiDynamicEffect* pkEffect = nullptr;
                if (pkEffects)
                {
                    if (uiKind == OBJECT_ENVIRONMENT || uiKind == OBJECT_FOG)
                    {
                        pkEffect = uiKind == OBJECT_ENVIRONMENT ? pkEffects->GetEnvironmentMap()
                                                                : pkEffects->GetFogMap();
                        // A switched-off environment or fog map counts as absent, in line with the
                        // projected effects, where NthSwitchedOn skips such entries.
                        if (pkEffect && !pkEffect->GetSwitch())
                            pkEffect = nullptr;
                    }
                    else
                        pkEffect = NthSwitchedOn(*pkEffects, uiKind == OBJECT_PROJECTED_SHADOW, usObject & 0xFF);
                }
                // Only texture effects carry a texture; when the effect is missing or of another
                // type, the null texture and zero modes set above remain.
                if (NiTextureEffect* pkTexEffect = NiCastTo<NiTextureEffect>(pkEffect))
                {
                    pkTexture = pkTexEffect->GetEffectTexture();
                    uiClamp = pkTexEffect->GetTextureClamp();
                    uiFilter = pkTexEffect->GetTextureFilter();
                }
            }
            else if (const std::uint32_t uiMap = pkStage->GetTextureMap(); uiMap && pkTexturing)
            {
                NiTexturingProperty::Map* pkMap = nullptr;
                // The shader and decal bits are tested first, because the division below works
                // only for the codes made from the name table: MAP_BASE + 0x400000 gives map 4.
                if (uiMap & MAP_SHADER)
                    pkMap = pkTexturing->GetShaderMap(uiMap & 0xFFFF);
                else if (uiMap & MAP_DECAL)
                    pkMap = pkTexturing->GetDecalMap(uiMap & 0xFFFF);
                else
                    pkMap = pkTexturing->GetMap((uiMap - MAP_BASE) / 0x100000);
                if (pkMap)
                {
                    pkTexture = pkMap->GetTexture();
                    uiClamp = pkMap->GetClampMode();
                    uiFilter = pkMap->GetFilterMode();
                }
            }
            // These are written even when nothing was found. Stages are reused from object to
            // object, so skipping this would leave the last object's texture bound for the next
            // one.
            pkStage->SetTexture(pkTexture);
            pkStage->SetClampMode(uiClamp);
            pkStage->SetFilterMode(uiFilter);
        }
    }
}

std::uint32_t NiDX9FragmentShader::BeginPipeline(NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
                                                 NiGeometryData::RendererData* pkRendererData,
                                                 const NiActiveProperties* pkState, const NiEffectState* pkEffects,
                                                 const NiSpatialTransform& kWorld, const NiBoundSphere& kWorldBound)
{
    // Binding comes first so that the stages already hold this object's textures when the base
    // class starts the pipeline.
    BindStageTextures(pkState, pkEffects);
    return NiD3DShader::BeginPipeline(pkGeometry, pkSkin, pkRendererData, pkState, pkEffects, kWorld, kWorldBound);
}

std::uint32_t NiDX9FragmentShader::FinishPass(NiGeometry*, const NiSkinInstance*, const NiSkinPartition::Partition*,
                                              NiGeometryData::RendererData*,
                                              const NiActiveProperties*, const NiEffectState*,
                                              const NiSpatialTransform&, const NiBoundSphere&)
{
    // There is nothing to undo after a pass, and the base class version is not called.
    return 0;
}

bool NiDX9FragmentShader::InitializeIfNeeded()
{
    // Initialize runs only while the shader is not yet initialised, so repeated calls are cheap
    // and a failed attempt is tried again.
    return IsInitialized() || Initialize();
}

NiShaderDeclaration* NiDX9FragmentShader::CreateShaderDeclaration(std::uint32_t uiEntryCount,
                                                                  std::uint32_t uiStreamCount)
{
    NiD3DShaderDeclaration* pkDeclaration =
        NiD3DShaderDeclaration::CreateDeclaration(m_pkD3DRenderer, uiEntryCount, uiStreamCount);
    // On failure the answer is null and the declaration set earlier stays in place.
    if (pkDeclaration)
        SetDeclaration(pkDeclaration);
    return pkDeclaration;
}

std::uint32_t NiDX9FragmentShader::SetupTransforms(NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
                                                   const NiSkinPartition::Partition* pkPartition,
                                                   NiGeometryData::RendererData* pkRendererData,
                                                   const NiActiveProperties* pkState, const NiEffectState* pkEffects,
                                                   const NiSpatialTransform& kWorld, const NiBoundSphere& kWorldBound)
{
    // Only a skinned partition needs the bone path; everything else, or a shader without renderer
    // or device state, takes the base class's transforms.
    if (!pkPartition || !m_pkD3DRenderer || !m_pkD3DDeviceState)
        return NiD3DShader::SetupTransforms(pkGeometry, pkSkin, pkPartition, pkRendererData, pkState, pkEffects, kWorld,
                                            kWorldBound);
    // The bone matrices are computed on the first pass and reused by the later ones, so the passes
    // of an object must start at 0. The cast is needed because the renderer takes a non-const
    // skin.
    if (m_uiCurrentPass == 0)
        m_pkD3DRenderer->CalculateBoneMatrices(const_cast<NiSkinInstance*>(pkSkin), kWorld, true, 3, true);
    // The blend count comes from the partition, as partitions of one skin can differ in bones per
    // vertex, so it is set on every call and not just on the first pass.
    m_pkD3DDeviceState->SetVertexBlend(pkPartition->m_usBonesPerVertex);
    m_pkD3DRenderer->SetModelTransform(kWorld, false);
    return 0;
}
