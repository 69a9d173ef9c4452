/*
 * Makes the programs of a shader's passes, prepares geometry for them and picks textures and
 * transforms for each draw, leaving the rest to NiD3DShader. Initialize loads the programs once,
 * and SetupGeometry adds the alpha property and time controller that the states and constants call
 * for. At draw time RefreshPipeline selects stage textures for the passes and SetupTransforms
 * chooses between the program path and the base class. Selected textures and sampler modes are
 * written into the passes themselves, so they fit one geometry and must be chosen again for the
 * next.
 */
#include "NiBinaryShader.h"

#include "NiActiveProperties.h"
#include "NiAlphaProperty.h"
#include "NiD3DRenderPass.h"
#include "NiD3DRenderStateSet.h"
#include "NiD3DShaderDeclaration.h"
#include "NiD3DShaderProgramFactory.h"
#include "NiD3DStageStateSet.h"
#include "NiD3DTexStage.h"
#include "NiD3DTimeSyncController.h"
#include "NiDX9DeviceStateCache.h"
#include "NiDX9Renderer.h"
#include "NiEffectState.h"
#include "NiGeometry.h"
#include "NiNode.h"
#include "NiTextureEffect.h"
#include "NiTexturingProperty.h"

#include <d3d9types.h>

#include <cstdio>
#include <cstring>

namespace
{
constexpr std::size_t NAME_BUFFER = 260;

// Sampler positions (Direct3D sampler state - 1) that take the chosen map's clamp and filter modes.
constexpr std::uint32_t SAMPLER_ADDRESSU = D3DSAMP_ADDRESSU - 1;
constexpr std::uint32_t SAMPLER_ADDRESSV = D3DSAMP_ADDRESSV - 1;
// D3DSAMP_MAGFILTER is 5 and D3DSAMP_MINFILTER 6, so magnification sits at position 4, before
// minification at 5.
constexpr std::uint32_t SAMPLER_MAGFILTER = D3DSAMP_MAGFILTER - 1;
constexpr std::uint32_t SAMPLER_MINFILTER = D3DSAMP_MINFILTER - 1;
constexpr std::uint32_t SAMPLER_MIPFILTER = D3DSAMP_MIPFILTER - 1;

// The constants whose values come from the time extra datum a time controller keeps up to date.
bool ReadsTime(const NiD3DShaderConstantMap* pkMap)
{
    if (!pkMap)
        return false;
    for (const char* pcName : {"time", "sin_time", "cos_time", "tan_time", "time_sin_cos_tan"})
    {
        if (pkMap->GetEntry(pcName))
            return true;
    }
    return false;
}

// The state has to be present in the set with a value of exactly 1. A null set, an absent state or
// another non-zero value counts as off.
bool StateIsOne(const NiD3DRenderStateSet* pkSet, std::uint32_t uiState)
{
    std::uint32_t uiValue = 0;
    bool bSaved = false;
    return pkSet && pkSet->GetRenderState(uiState, uiValue, bSaved) && uiValue == 1;
}

// The program file ("Skin" -> "Skin.vsh", the folder dropped) and the program name ("Skin##main" with an entry
// point, else the stored file name). False when the file name is absent or a text would not fit its buffer.
bool ProgramNames(const char* pcStored, const char* pcEntry, const char* pcDefaultExtension,
                  char (&acFile)[NAME_BUFFER], char (&acName)[NAME_BUFFER])
{
    if (!pcStored || !*pcStored)
        return false;
    // With entry point "main" and default extension ".vsh", "Shaders\Skin" gives the file
    // "Skin.vsh" and the name "Shaders\Skin##main". The name keeps the folder, the file does not.
    const char* pcBase = pcStored;
    for (const char* pc = pcStored; *pc; ++pc)
    {
        if (*pc == '\\' || *pc == '/' || *pc == ':')
            pcBase = pc + 1;
    }
    // The dot is looked for after the folder has been cut off, so "v1.2\Skin" still gets the
    // default extension.
    const char* pcDot = std::strrchr(pcBase, '.');
    const int iFile = pcDot ? std::snprintf(acFile, sizeof(acFile), "%s", pcBase)
                            : std::snprintf(acFile, sizeof(acFile), "%s%s", pcBase, pcDefaultExtension);
    const int iName = (pcEntry && *pcEntry) ? std::snprintf(acName, sizeof(acName), "%s##%s", pcStored, pcEntry)
                                            : std::snprintf(acName, sizeof(acName), "%s", pcStored);
    // snprintf returns the length it wanted to write, so a result of 260 or more means the text
    // was cut. The longest text accepted is 259 characters.
    return iFile > 0 && std::size_t(iFile) < sizeof(acFile) && iName > 0 && std::size_t(iName) < sizeof(acName);
}

// The texture effect at a position of one of the state's effect lists.
NiTextureEffect* EffectAt(const NiEffectState& kEffects, NiEffectState::ListIter kIter, std::uint32_t uiIndex)
{
    // GetNextProjShadow moves kIter on as it returns each effect, which is what ends the loop. An
    // index past the end of the list gives null.
    for (std::uint32_t ui = 0; kIter; ++ui)
    {
        NiDynamicEffect* pkEffect = kEffects.GetNextProjShadow(kIter);
        if (ui == uiIndex)
            return NiCastTo<NiTextureEffect>(pkEffect);
    }
    return nullptr;
}

// The dynamic effect an object-texture value names: high byte 5 environment map, 6 projected shadow and 7
// projected light at the low byte's position, 8 fog map.
NiTextureEffect* FindObjectEffect(const NiEffectState* pkEffects, std::uint32_t uiObjectMap)
{
    if (!pkEffects)
        return nullptr;
    const std::uint32_t uiIndex = uiObjectMap & 0xFF;
    // 0x0602 names the projected shadow at position 2, the third in its list. The environment and
    // fog maps are single, so their low byte is ignored.
    switch (uiObjectMap >> 8)
    {
    case 5:
        return NiCastTo<NiTextureEffect>(pkEffects->GetEnvironmentMap());
    case 6:
        return EffectAt(*pkEffects, pkEffects->GetProjShadowHeadPos(), uiIndex);
    case 7:
        return EffectAt(*pkEffects, pkEffects->GetProjLightHeadPos(), uiIndex);
    case 8:
        return NiCastTo<NiTextureEffect>(pkEffects->GetFogMap());
    default:
        return nullptr;
    }
}

// The texturing property's map that stage texture flags name: bits 24-27 1 a decal and 2 a shader map (number in
// the low 16 bits), else bits 20-23 a fixed map (2 base .. 9 parallax).
NiTexturingProperty::Map* FindPropertyMap(const NiTexturingProperty* pkTexturing, std::uint32_t uiFlags)
{
    if (!pkTexturing)
        return nullptr;
    const std::uint32_t uiNumber = uiFlags & 0xFFFF;
    // The mask drops bit 28, which SelectStageTextures tests separately, so 0x02000003 and
    // 0x12000003 both name shader map 3.
    switch ((uiFlags >> 24) & 0xF)
    {
    case 1:
        return uiNumber < pkTexturing->GetDecalMapCount() ? pkTexturing->GetDecalMap(uiNumber) : nullptr;
    case 2:
        return uiNumber < pkTexturing->GetShaderMapCount() ? pkTexturing->GetShaderMap(uiNumber) : nullptr;
    default:
        break;
    }
    const std::uint32_t uiMap = (uiFlags >> 20) & 0xF;
    // 0x00200000 gives 2 and so the base map, 0x00900000 gives 9 and so the map seven places after
    // it. The values 0, 1 and 10 to 15 name no map.
    if (uiMap < 2 || uiMap > 9)
        return nullptr;
    return pkTexturing->GetMap(NiTexturingProperty::BASE_INDEX + (uiMap - 2));
}

void SetFromMap(NiD3DStageStateSet& kStates, std::uint32_t uiPosition, std::uint32_t uiValue)
{
    std::uint32_t uiOld = 0;
    bool bSaved = false;
    // Positions not marked as map-driven keep the value the shader gave them. The lookup also
    // fills bSaved, so the write below keeps the save flag, and its last argument keeps the
    // position marked for the next geometry's map.
    if (!kStates.IsSamplerValueFromMap(uiPosition) ||
        (kStates.GetSamplerState(uiPosition, uiOld, bSaved) && uiOld == uiValue))
        return;
    kStates.SetSamplerState(uiPosition, uiValue, bSaved, true);
}
} // namespace

void NiBinaryShader::SetPassUserData(std::uint32_t uiPass, NSBUserDefinedDataSet* pkSet)
{
    // Bounds the growth below: the highest pass accepted is 0xFFFE, which makes the list 65535
    // long.
    if (uiPass >= 0xFFFF)
        return;
    // Setting pass 3 on an empty list makes it four long with null sets for passes 0 to 2.
    // GetPassUserData also returns null beyond the end, so callers see no difference.
    if (m_kPassUserData.size() <= uiPass)
        m_kPassUserData.resize(std::size_t(uiPass) + 1);
    m_kPassUserData[uiPass] = pkSet;
}

NSBUserDefinedDataSet* NiBinaryShader::GetPassUserData(std::uint32_t uiPass) const
{
    return uiPass < m_kPassUserData.size() ? m_kPassUserData[uiPass] : nullptr;
}

void NiBinaryShader::InsertPass(NiD3DRenderPass* pkPass)
{
    AppendPass(pkPass);
    // The list only grows here, so data set beforehand for a pass that is not yet inserted stays
    // at its index.
    if (m_kPassUserData.size() < GetPassCount())
        m_kPassUserData.resize(GetPassCount());
}

bool NiBinaryShader::Initialize()
{
    if (m_bInitialized)
        return true;
    // With a renderer present a base failure is real: the flag stays clear and a later call tries
    // again. Without one the shader counts as initialized with no programs loaded, and later calls
    // return at the top.
    if (!NiD3DShaderInterface::Initialize())
    {
        if (NiRenderer::GetRenderer())
            return false;
        m_bInitialized = true;
        return true;
    }
    for (std::uint32_t ui = 0; ui < GetPassCount(); ++ui)
    {
        if (NiD3DRenderPass* pkPass = GetPass(ui))
        {
            // A program that cannot be made leaves the pass without it; the shader still draws.
            LoadVertexShaderProgram(*pkPass);
            LoadPixelShaderProgram(*pkPass);
        }
    }
    m_bInitialized = true;
    return true;
}

bool NiBinaryShader::LoadVertexShaderProgram(NiD3DRenderPass& kPass)
{
    const char* pcStored = kPass.GetVertexProgramFile();
    // A pass that names no vertex program is valid, so this is success and not a failure to load.
    if (!pcStored || !*pcStored)
        return true;
    char acFile[NAME_BUFFER];
    char acName[NAME_BUFFER];
    if (!ProgramNames(pcStored, kPass.GetVertexEntryPoint(), ".vsh", acFile, acName))
        return false;
    IDirect3DVertexDeclaration9* pkDeclaration = nullptr;
    if (auto* pkDecl = static_cast<NiD3DShaderDeclaration*>(m_spDeclaration.Get()))
    {
        // The passes share one declaration, so this pass's software setting has to be in place
        // before the Direct3D form is built. SetupGeometry later sets it again for the shader as a
        // whole.
        pkDecl->SetSoftwareVertexProcessing(kPass.GetSoftwareVertexProcessing());
        pkDeclaration = pkDecl->BuildD3DDeclaration();
    }
    NiD3DVertexShader* pkProgram = NiD3DShaderProgramFactory::CreateVertexShaderFromFile(
        acFile, acName, kPass.GetVertexEntryPoint(), kPass.GetVertexTarget(), pkDeclaration, 0,
        kPass.GetSoftwareVertexProcessing(), 0);
    if (!pkProgram)
        return false;
    kPass.SetVertexShader(pkProgram);
    return true;
}

bool NiBinaryShader::LoadPixelShaderProgram(NiD3DRenderPass& kPass)
{
    const char* pcStored = kPass.GetPixelProgramFile();
    if (!pcStored || !*pcStored)
        return true;
    char acFile[NAME_BUFFER];
    char acName[NAME_BUFFER];
    if (!ProgramNames(pcStored, kPass.GetPixelEntryPoint(), ".psh", acFile, acName))
        return false;
    NiD3DPixelShader* pkProgram = NiD3DShaderProgramFactory::CreatePixelShaderFromFile(
        acFile, acName, kPass.GetPixelEntryPoint(), kPass.GetPixelTarget(), 0);
    // As on the vertex side, a failure returns before the pass is touched, so it keeps the program
    // it had.
    if (!pkProgram)
        return false;
    kPass.SetPixelShader(pkProgram);
    return true;
}

bool NiBinaryShader::SetupGeometry(NiGeometry* pkGeometry)
{
    if (!pkGeometry)
        return false;

    // Alpha: blending (state 27) and alpha testing (state 15) switched on by the shader's own states or its first
    // pass's give the geometry an alpha property that does the same, unless its own already blends or tests.
    const NiD3DRenderPass* pkFirst = GetPass(0);
    const NiD3DRenderStateSet* pkPassStates = pkFirst ? pkFirst->GetRenderStateSet() : nullptr;
    const bool bBlend =
        StateIsOne(m_pkRenderStates, D3DRS_ALPHABLENDENABLE) || StateIsOne(pkPassStates, D3DRS_ALPHABLENDENABLE);
    const bool bTest =
        StateIsOne(m_pkRenderStates, D3DRS_ALPHATESTENABLE) || StateIsOne(pkPassStates, D3DRS_ALPHATESTENABLE);
    if (bBlend || bTest)
    {
        NiRefPtr<NiAlphaProperty> spAlpha = new NiAlphaProperty;
        spAlpha->SetAlphaBlending(bBlend);
        spAlpha->SetAlphaTesting(bTest);
        auto* pkOwn = static_cast<NiAlphaProperty*>(pkGeometry->FindProperty(NiProperty::ALPHA));
        if (!pkOwn)
        {
            pkGeometry->AddRenderProperty(spAlpha);
        }
        else if (!pkOwn->GetAlphaBlending() && !pkOwn->GetAlphaTesting())
        {
            // The geometry's own property is replaced only when it neither blends nor tests. If it
            // does just one of the two, it stays as it is, even where the shader's states ask for
            // the other.
            pkGeometry->RemoveRenderProperty(pkOwn);
            pkGeometry->AddRenderProperty(spAlpha);
        }
    }

    // Time: a constant that reads the time needs a controller that keeps the geometry's time datum current, and
    // the selective update must reach the geometry for it to run.
    bool bTime = ReadsTime(m_spPixelConstantMap) || ReadsTime(m_spVertexConstantMap);
    for (std::uint32_t ui = 0; ui < GetPassCount() && !bTime; ++ui)
    {
        if (const NiD3DRenderPass* pkPass = GetPass(ui))
            bTime = ReadsTime(pkPass->GetPixelConstantMap()) || ReadsTime(pkPass->GetVertexConstantMap());
    }
    if (bTime)
    {
        // Looking for an existing controller keeps a second SetupGeometry on the same geometry
        // from adding another.
        bool bHasController = false;
        for (NiTimeController* pkController = pkGeometry->GetControllers(); pkController && !bHasController;
             pkController = pkController->GetNext())
            bHasController = NiIsKindOf(NiD3DTimeSyncController::ms_kTypeRecord, pkController);
        if (!bHasController)
        {
            NiRefPtr<NiD3DTimeSyncController> spController = new NiD3DTimeSyncController;
            spController->SetTarget(pkGeometry);
        }
        // The walk starts at the geometry and goes up to the root, because one ancestor without
        // the flag would stop the update above the controller.
        for (NiAVObject* pkObject = pkGeometry; pkObject; pkObject = pkObject->GetParent())
            pkObject->SetSelectiveUpdate(true);
    }

    if (auto* pkDecl = static_cast<NiD3DShaderDeclaration*>(m_spDeclaration.Get()))
    {
        // One pass with software vertex processing switches the shared declaration to software for
        // all of them.
        bool bSoftware = false;
        for (std::uint32_t ui = 0; ui < GetPassCount() && !bSoftware; ++ui)
            bSoftware = GetPass(ui) && GetPass(ui)->GetSoftwareVertexProcessing();
        pkDecl->SetSoftwareVertexProcessing(bSoftware);
    }
    return NiD3DShader::SetupGeometry(pkGeometry);
}

void NiBinaryShader::SelectStageTextures(NiD3DRenderPass& kPass, const NiActiveProperties* pkState,
                                         const NiEffectState* pkEffects)
{
    const auto* pkTexturing =
        pkState ? static_cast<const NiTexturingProperty*>(pkState->GetProperty(NiProperty::TEXTURING)) : nullptr;
    for (std::uint32_t uiStage = 0; uiStage < kPass.GetStageArraySize(); ++uiStage)
    {
        NiD3DTexStage* pkStage = kPass.GetStage(uiStage);
        if (!pkStage || !pkStage->GetStageStateSet())
            continue;
        NiD3DStageStateSet& kStates = *pkStage->GetStageStateSet();
        const std::uint32_t uiFlags = pkStage->GetTextureMap();
        const std::uint32_t uiObject = pkStage->GetObjectTextureMap();
        const bool bUseMapIndex = (uiFlags & 0x10000000u) != 0;
        // A stage that names neither an object texture nor a map is left alone and keeps the
        // texture it already has.
        if (uiObject == 0 && uiFlags == 0)
            continue;

        NiTexture* pkTexture = nullptr;
        // Tells a map that was found with clamp and filter modes of 0 from no map at all; in the
        // second case the sampler states stay unchanged.
        bool bModes = false;
        std::uint32_t uiClamp = 0, uiFilter = 0;
        const std::uint32_t uiKind = uiObject >> 8;
        // Object kinds 5 to 8 take precedence over the texture flags. If the effect they name is
        // missing, the stage ends up with no texture and does not fall back to a property map.
        if (uiObject != 0 && uiKind >= 5 && uiKind <= 8)
        {
            if (NiTextureEffect* pkEffect = FindObjectEffect(pkEffects, uiObject))
            {
                pkTexture = pkEffect->GetEffectTexture();
                uiClamp = pkEffect->GetTextureClamp();
                uiFilter = pkEffect->GetTextureFilter();
                bModes = true;
                // Without a renderer to ask, two-component projected coordinates are assumed.
                if (bUseMapIndex)
                    pkStage->SetEffectCoordinates(*pkEffect, m_pkD3DRenderer
                                                                 ? m_pkD3DRenderer->GetProjectedTextureFlags()
                                                                 : std::uint32_t(D3DTTFF_COUNT2));
            }
        }
        else if (uiFlags != 0)
        {
            if (NiTexturingProperty::Map* pkMap = FindPropertyMap(pkTexturing, uiFlags))
            {
                pkTexture = pkMap->GetTexture();
                uiClamp = pkMap->GetClampMode();
                uiFilter = pkMap->GetFilterMode();
                bModes = true;
                if (bUseMapIndex)
                {
                    std::uint32_t uiIndex = 0;
                    bool bSaved = false;
                    kStates.GetStageState(D3DTSS_TEXCOORDINDEX, uiIndex, bSaved);
                    // The low word of this state is the coordinate set and the high word the way
                    // coordinates are generated, so only the low word is replaced: 0x00020000 with
                    // map index 1 becomes 0x00020001.
                    kStates.SetStageState(D3DTSS_TEXCOORDINDEX, pkMap->GetTextureIndex() | (uiIndex & 0xFFFF0000u),
                                          bSaved);
                }
            }
        }
        // Runs with a null pkTexture too, so a stage whose map or effect was not found does not
        // keep the previous geometry's texture.
        if (pkStage->GetTexture() != pkTexture)
            pkStage->SetTexture(pkTexture);
        // A stage without map-driven samplers needs no conversion of the modes. SetFromMap then
        // checks the positions one by one, so a stage can take its clamp from the map and its
        // filter from the shader.
        if (bModes && kStates.GetSamplerValueFromMapCount() != 0)
        {
            SetFromMap(kStates, SAMPLER_ADDRESSU, NiDX9Renderer::GetTextureAddress(uiClamp, 0));
            SetFromMap(kStates, SAMPLER_ADDRESSV, NiDX9Renderer::GetTextureAddress(uiClamp, 1));
            SetFromMap(kStates, SAMPLER_MINFILTER, NiDX9Renderer::GetTextureFilter(uiFilter, 0));
            SetFromMap(kStates, SAMPLER_MAGFILTER, NiDX9Renderer::GetTextureFilter(uiFilter, 1));
            SetFromMap(kStates, SAMPLER_MIPFILTER, NiDX9Renderer::GetTextureFilter(uiFilter, 2));
        }
    }
}

std::uint32_t NiBinaryShader::RefreshPipeline(NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
                                              NiGeometryData::RendererData* pkRendererData,
                                              const NiActiveProperties* pkState, const NiEffectState* pkEffects,
                                              const NiSpatialTransform& kWorld, const NiBoundSphere& kWorldBound)
{
    // Stages are filled for all passes before the base class continues, so it finds this
    // geometry's textures in them.
    for (std::uint32_t ui = 0; ui < GetPassCount(); ++ui)
    {
        if (NiD3DRenderPass* pkPass = GetPass(ui))
            SelectStageTextures(*pkPass, pkState, pkEffects);
    }
    return NiD3DShader::RefreshPipeline(pkGeometry, pkSkin, pkRendererData, pkState, pkEffects, kWorld, kWorldBound);
}

void NiBinaryShader::SkinOnProgram(const NiSkinInstance* pkSkin, const NiSkinPartition::Partition* pkPartition,
                                   const NiSpatialTransform& kWorld)
{
    // The matrices depend on the skin and the world transform, not on the pass, so they are
    // calculated at pass 0 and later passes rely on them.
    if (pkPartition && m_uiCurrentPass == 0)
    {
        // Bone matrices (kind 1) include the skin's root; skin bone matrices (kind 0) keep it apart.
        m_pkD3DRenderer->CalculateBoneMatrices(const_cast<NiSkinInstance*>(pkSkin), kWorld, true,
                                               m_uiBoneMatrixRegisters, m_uiBoneCalcMethod == 0);
    }
    // The fixed-function blend count has rows for up to four bones; above that the program alone blends.
    const std::uint32_t uiBones = pkPartition ? pkPartition->m_usBones : 0;
    // A partition with 3 bones sets 3, one with 20 sets 0, and geometry without a partition also
    // sets 0, which clears a count left by an earlier skinned draw.
    m_pkD3DDeviceState->SetVertexBlend(uiBones <= 4 ? uiBones : 0);
    m_pkD3DRenderer->SetModelTransform(kWorld, false);
}

std::uint32_t NiBinaryShader::SetupTransforms(NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
                                              const NiSkinPartition::Partition* pkPartition,
                                              NiGeometryData::RendererData* pkRendererData,
                                              const NiActiveProperties* pkState, const NiEffectState* pkEffects,
                                              const NiSpatialTransform& kWorld, const NiBoundSphere& kWorldBound)
{
    if (m_pkD3DRenderer && m_pkD3DDeviceState)
    {
        // Partitions built for more than four bones take the program path even if the current pass
        // has no vertex shader. A pass with a vertex shader takes it for unskinned geometry as
        // well, where SkinOnProgram just clears blending and sets the world transform. Everything
        // else, including a shader without renderer or device state, goes to the base class.
        const bool bWide = m_uiBonesPerPartition > 4 && pkPartition;
        if (bWide || (m_spCurrentPass && m_spCurrentPass->GetVertexShader()))
        {
            SkinOnProgram(pkSkin, pkPartition, kWorld);
            return 0;
        }
    }
    return NiD3DShader::SetupTransforms(pkGeometry, pkSkin, pkPartition, pkRendererData, pkState, pkEffects, kWorld,
                                        kWorldBound);
}
