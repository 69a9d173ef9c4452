/*
 * Draws geometry with the passes of one ID3DXEffect technique, fitted into the renderer's
 * per-geometry callbacks. Binding comes first: BindToEffect fetches the effect and the technique
 * handle through the technique's file, and BuildDeclaration derives a vertex layout from the
 * inputs of the pass shaders. At draw time BeginPipeline decides whether the geometry is skipped,
 * FirstPass opens the effect and stores the pass count, and the current pass number then steers
 * SetupTransforms, SetupPrograms and NextPass. Begin and BeginPass must be matched by End and
 * EndPass, so the order of these calls matters. Handle and declaration are dropped together with
 * the effect.
 */
#include "NiD3DXEffectShader.h"

#include "NiD3DPassLimits.h"
#include "NiD3DShaderDeclaration.h"
#include "NiD3DTimeSyncController.h"
#include "NiD3DXEffectFactory.h"
#include "NiD3DXEffectFile.h"
#include "NiD3DXEffectParameter.h"
#include "NiD3DXEffectStateManager.h"
#include "NiD3DXEffectTechnique.h"
#include "NiD3DXEffectTechniqueSet.h"
#include "NiDX9DeviceStateCache.h"
#include "NiDX9MeshStreamData.h"
#include "NiDX9Renderer.h"
#include "NiGeometry.h"
#include "NiNode.h"

#include <d3d9.h>

#include <algorithm>
#include <vector>

namespace
{
// The smaller of the device's stage limit and the size of the state cache, so loops over stages
// exceed neither.
std::uint32_t StageCount()
{
    return std::min<std::uint32_t>(NiD3DPassLimits::GetMaxTextureBlendStages(), NiD3DDeviceStateCache::STAGE_COUNT);
}

// The engine's vertex input and data type for a vertex shader input semantic; false for one it does not feed.
bool InputOf(const D3DXSEMANTIC& kSemantic, std::uint32_t& uiInput, std::uint32_t& uiType)
{
    // Usage indices are added to uiInput, so the engine's texture coordinate inputs must be
    // numbered consecutively from INPUT_TEXCOORD0.
    static const struct
    {
        std::uint32_t uiUsage, uiInput, uiType;
    } s_akInputs[] = {
        {D3DDECLUSAGE_POSITION, NiD3DShaderDeclaration::INPUT_POSITION, D3DDECLTYPE_FLOAT3},
        {D3DDECLUSAGE_BLENDWEIGHT, NiD3DShaderDeclaration::INPUT_BLENDWEIGHT, D3DDECLTYPE_FLOAT3},
        {D3DDECLUSAGE_BLENDINDICES, NiD3DShaderDeclaration::INPUT_BLENDINDICES, D3DDECLTYPE_UBYTE4},
        {D3DDECLUSAGE_NORMAL, NiD3DShaderDeclaration::INPUT_NORMAL, D3DDECLTYPE_FLOAT3},
        {D3DDECLUSAGE_COLOR, NiD3DShaderDeclaration::INPUT_COLOR, D3DDECLTYPE_D3DCOLOR},
        {D3DDECLUSAGE_TEXCOORD, NiD3DShaderDeclaration::INPUT_TEXCOORD0, D3DDECLTYPE_FLOAT2},
        {D3DDECLUSAGE_TANGENT, NiD3DShaderDeclaration::INPUT_TANGENT, D3DDECLTYPE_FLOAT3},
        {D3DDECLUSAGE_BINORMAL, NiD3DShaderDeclaration::INPUT_BINORMAL, D3DDECLTYPE_FLOAT3},
    };
    for (const auto& k : s_akInputs)
    {
        if (k.uiUsage != kSemantic.Usage)
            continue;
        // Eight texture coordinate sets; one of every other input.
        const bool bTexCoord = k.uiUsage == D3DDECLUSAGE_TEXCOORD;
        // TEXCOORD3 passes and becomes INPUT_TEXCOORD0 + 3 as FLOAT2; TEXCOORD8 and COLOR1 are
        // refused, and the outputs stay untouched.
        if (kSemantic.UsageIndex >= (bTexCoord ? 8u : 1u))
            return false;
        uiInput = k.uiInput + kSemantic.UsageIndex;
        uiType = k.uiType;
        return true;
    }
    return false;
}
} // namespace

// The pass count comes from the effect in FirstPass, so the inherited pass list starts out
// cleared.
NiD3DXEffectShader::NiD3DXEffectShader()
{
    ClearPasses();
}

NiD3DXEffectShader::~NiD3DXEffectShader()
{
    // Null when the shader was never bound or has already let go of the effect. The technique
    // pointer is not counted and needs no release.
    if (m_pkEffect)
        m_pkEffect->Release();
    m_pkEffect = nullptr;
}

void NiD3DXEffectShader::ResetTextureStages(NiDX9DeviceStateCache* pkState)
{
    if (!pkState)
        return;
    // Stage 2, for example, reads coordinate set 2 with its texture transform disabled, whatever
    // an earlier draw left there.
    for (std::uint32_t ui = 0; ui < StageCount(); ++ui)
    {
        pkState->SetTextureStageState(ui, D3DTSS_TEXCOORDINDEX, ui, false);
        pkState->SetTextureStageState(ui, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE, false);
    }
}

void NiD3DXEffectShader::SetEffectImplementation(std::uint32_t uiImplementation)
{
    // The inherited number and this class's own copy are written together, so that both report the
    // same implementation.
    m_uiImplementation = uiImplementation;
    m_uiEffectImplementation = uiImplementation;
}

// The row count reaches CalculateBoneMatrices in SetupTransforms, so it has to be set before
// skinned geometry is drawn; until then it is 4.
void NiD3DXEffectShader::SetBoneLayout(std::uint32_t uiRowsPerBone, bool bWorldSpace)
{
    m_uiBoneRows = uiRowsPerBone;
    m_bWorldSpaceBones = bWorldSpace;
}

bool NiD3DXEffectShader::BindToEffect()
{
    NiD3DXEffectFile* pkFile = m_pkTechnique ? m_pkTechnique->GetFile() : nullptr;
    if (!pkFile)
        return false;
    // Only a missing effect is loaded again, and only with a renderer at hand; otherwise the null
    // test below ends the binding.
    if (!pkFile->GetEffect() && m_pkD3DRenderer)
        pkFile->Reload(m_pkD3DRenderer);
    ID3DXEffect* pkEffect = pkFile->GetEffect();
    if (!pkEffect)
        return false;
    // Binding again to the same effect leaves the count alone, so the shader holds exactly one
    // reference. The new effect gains its reference before the old one loses its own.
    if (pkEffect != m_pkEffect)
    {
        pkEffect->AddRef();
        if (m_pkEffect)
            m_pkEffect->Release();
        m_pkEffect = pkEffect;
    }
    // A handle is valid only for the effect it came from, so it is looked up again on each bind,
    // by shader name and implementation number. A failed lookup leaves it null.
    NiD3DXEffectTechniqueSet* pkSet = pkFile->FindTechniqueSet(m_kName.Exists() ? (const char*)m_kName : "");
    NiD3DXEffectTechnique* pkTechnique = pkSet ? pkSet->GetTechnique(m_pkTechnique->GetImplementation()) : nullptr;
    m_hTechnique = pkTechnique ? pkTechnique->GetHandle() : nullptr;
    // Has to follow the handle lookup, since BuildDeclaration returns at once without a handle. An
    // existing declaration is kept.
    if (!m_spDeclaration)
        BuildDeclaration();
    return m_hTechnique != nullptr;
}

// Collects the vertex shader inputs of all passes into one declaration, because the vertex format
// is set in the first pass and has to serve the later ones too. On failure the declaration stays
// as it was, and SetupGeometry tries again if there is none.
void NiD3DXEffectShader::BuildDeclaration()
{
    if (!m_pkEffect || !m_hTechnique || !m_pkD3DRenderer)
        return;
    D3DXTECHNIQUE_DESC kTechnique{};
    if (m_pkEffect->GetTechniqueDesc(m_hTechnique, &kTechnique) != D3D_OK)
        return;
    std::vector<D3DXSEMANTIC> kSemantics;
    for (UINT uiPass = 0; uiPass < kTechnique.Passes; ++uiPass)
    {
        D3DXPASS_DESC kPass{};
        // A pass without a vertex shader has no input semantics to contribute; the other passes
        // still count.
        if (m_pkEffect->GetPassDesc(m_pkEffect->GetPass(m_hTechnique, uiPass), &kPass) != D3D_OK ||
            !kPass.pVertexShaderFunction)
            continue;
        D3DXSEMANTIC akInputs[MAXD3DDECLLENGTH];
        UINT uiCount = 0;
        if (D3DXGetShaderInputSemantics(kPass.pVertexShaderFunction, akInputs, &uiCount) != D3D_OK)
            continue;
        for (UINT ui = 0; ui < std::min<UINT>(uiCount, MAXD3DDECLLENGTH); ++ui)
        {
            const bool bSeen =
                std::any_of(kSemantics.begin(), kSemantics.end(),
                            [&](const D3DXSEMANTIC& k)
                            { return k.Usage == akInputs[ui].Usage && k.UsageIndex == akInputs[ui].UsageIndex; });
            // Usage and index together identify an input. If pass 0 reads POSITION0 and TEXCOORD0
            // and pass 1 reads POSITION0 and NORMAL0, the list ends as POSITION0, TEXCOORD0,
            // NORMAL0.
            if (!bSeen)
                kSemantics.push_back(akInputs[ui]);
        }
    }
    if (kSemantics.empty())
        return;
    NiRefPtr<NiD3DShaderDeclaration> spDeclaration =
        NiD3DShaderDeclaration::CreateDeclaration(m_pkD3DRenderer, std::uint32_t(kSemantics.size()), 1);
    if (!spDeclaration)
        return;
    std::uint32_t uiEntry = 0;
    for (const D3DXSEMANTIC& kSemantic : kSemantics)
    {
        std::uint32_t uiInput = 0, uiType = 0;
        // The entry number advances only after a successful SetEntry, which keeps the entries
        // contiguous: with POSITION0, COLOR1, TEXCOORD0 the refused COLOR1 leaves no gap, and
        // TEXCOORD0 becomes entry 1.
        if (InputOf(kSemantic, uiInput, uiType) &&
            spDeclaration->SetEntry(0, uiEntry, uiEntry, uiInput, uiType, kSemantic.Usage, kSemantic.UsageIndex, 0))
            ++uiEntry;
    }
    spDeclaration->SetSoftwareVertexProcessing(m_bSoftwareVP);
    SetDeclaration(spDeclaration);
}

void NiD3DXEffectShader::ReleaseEffectResources()
{
    if (m_pkTechnique && m_pkTechnique->GetFile())
        m_pkTechnique->GetFile()->ReleaseEffect();
    if (m_pkEffect)
        m_pkEffect->Release();
    // The handle dies with the effect, and the declaration was derived from its shaders, so all
    // three are cleared. Clearing the initialized flag lets Initialize bind again instead of
    // returning early.
    m_pkEffect = nullptr;
    m_hTechnique = nullptr;
    m_spDeclaration = nullptr;
    m_bInitialized = false;
}

bool NiD3DXEffectShader::Initialize()
{
    if (m_bInitialized)
        return true;
    if (!NiD3DShaderInterface::Initialize())
        return false;
    // Without a name there is no technique set to look up, so the flag is returned as the base
    // class left it.
    if (!m_kName.Exists() || !*(const char*)m_kName)
        return m_bInitialized;
    BindToEffect();
    // The flag is set only when both effect and handle are there, so a failed bind is tried again
    // on the next call.
    m_bInitialized = m_pkEffect && m_hTechnique;
    return m_bInitialized;
}

bool NiD3DXEffectShader::SetupGeometry(NiGeometry* pkGeometry)
{
    if (!pkGeometry)
        return false;
    // Effects that use time need a time controller on the geometry. The search of the controller
    // list keeps a repeated setup from adding a second one.
    if (m_pkTechnique && m_pkTechnique->UsesTime())
    {
        bool bHasController = false;
        for (NiTimeController* pk = pkGeometry->GetControllers(); pk && !bHasController; pk = pk->GetNext())
            bHasController = NiIsKindOf(NiD3DTimeSyncController::ms_kTypeRecord, pk);
        if (!bHasController)
        {
            NiRefPtr<NiD3DTimeSyncController> spController = new NiD3DTimeSyncController;
            spController->SetTarget(pkGeometry);
        }
        // The flag goes to the geometry and to each ancestor up to the root, not to the geometry
        // alone.
        for (NiAVObject* pkObject = pkGeometry; pkObject; pkObject = pkObject->GetParent())
            pkObject->SetSelectiveUpdate(true);
    }
    if (!m_spDeclaration)
        BuildDeclaration();
    NiD3DShader::SetupGeometry(pkGeometry);
    return true;
}

std::uint32_t NiD3DXEffectShader::BeginPipeline(NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
                                                NiGeometryData::RendererData* pkRendererData,
                                                const NiActiveProperties* pkState, const NiEffectState* pkEffects,
                                                const NiSpatialTransform& kWorld, const NiBoundSphere& kWorldBound)
{
    // Initialize returns at once while the flag is set, so it is cleared first to force a new
    // bind. An unbound shader repeats this attempt for each geometry it is given.
    if (!m_pkEffect || !m_hTechnique)
    {
        m_bInitialized = false;
        Initialize();
    }
    const std::uint32_t uiResult =
        NiD3DShader::BeginPipeline(pkGeometry, pkSkin, pkRendererData, pkState, pkEffects, kWorld, kWorldBound);
    // An effect that cannot be bound skips the geometry.
    m_bSkipGeometry = !m_pkEffect || !m_hTechnique;
    // Worked out anew for each geometry, so a skip ends as soon as a bind succeeds. FirstPass
    // reads the same flag and reports zero passes.
    if (m_bSkipGeometry)
        return 0xFFFFFFFFu;
    // Begin works on the effect's current technique, so this must come before FirstPass.
    m_pkEffect->SetTechnique(m_hTechnique);
    return uiResult;
}

std::uint32_t NiD3DXEffectShader::FirstPass()
{
    // Both counters are reset before the early returns, so after a skip or a failed Begin the
    // count is 0 and NextPass does not call End.
    m_uiCurrentPass = 0;
    m_uiPassCount = 0;
    if (m_bSkipGeometry || !m_pkEffect)
        return 0;
    UINT uiPasses = 0;
    if (FAILED(m_pkEffect->Begin(&uiPasses,
                                 D3DXFX_DONOTSAVESTATE | D3DXFX_DONOTSAVESHADERSTATE | D3DXFX_DONOTSAVESAMPLERSTATE)))
        return 0;
    m_uiPassCount = uiPasses;
    // Begin succeeded but there is no pass to draw. NextPass calls End only for a count above 0,
    // so the effect is closed here.
    if (uiPasses == 0)
        m_pkEffect->End();
    return uiPasses;
}

std::uint32_t NiD3DXEffectShader::SetupPass(NiGeometry*, const NiSkinInstance*, NiGeometryData::RendererData*,
                                            const NiActiveProperties*, const NiEffectState*, const NiSpatialTransform&,
                                            const NiBoundSphere&)
{
    return 0; // the effect sets the pass's states in BeginPass
}

std::uint32_t NiD3DXEffectShader::SetupTransforms(NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
                                                  const NiSkinPartition::Partition* pkPartition,
                                                  NiGeometryData::RendererData* pkRendererData,
                                                  const NiActiveProperties* pkState, const NiEffectState* pkEffects,
                                                  const NiSpatialTransform& kWorld, const NiBoundSphere& kWorldBound)
{
    if (m_pkD3DDeviceState)
        m_pkD3DDeviceState->SetSoftwareVertexProcessing(m_bSoftwareVP);
    // A pass with a vertex shader takes its transforms through effect parameters and needs only
    // the bone matrices, blend count and model transform; other passes use the base class's setup.
    const bool bVertexShader = m_pkTechnique && m_pkTechnique->PassHasVertexShader(m_uiCurrentPass);
    std::uint32_t uiResult = 0;
    if (bVertexShader && m_pkD3DRenderer && m_pkD3DDeviceState)
    {
        // Bone matrices are computed in the first pass only; later passes work with the same
        // results.
        if (pkPartition && pkSkin && m_uiCurrentPass == 0)
            m_pkD3DRenderer->CalculateBoneMatrices(const_cast<NiSkinInstance*>(pkSkin), kWorld, true, m_uiBoneRows,
                                                   false);
        // Unskinned geometry passes 0, which clears a blend count left by an earlier skinned draw.
        m_pkD3DDeviceState->SetVertexBlend(pkPartition ? pkPartition->m_usBones : 0);
        m_pkD3DRenderer->SetModelTransform(kWorld, true);
    }
    else
        uiResult = NiD3DShader::SetupTransforms(pkGeometry, pkSkin, pkPartition, pkRendererData, pkState, pkEffects,
                                                kWorld, kWorldBound);
    if (m_pkTechnique && m_pkEffect)
    {
        // Gathered after the transforms above, so parameters that read them from the renderer see
        // this geometry's values. The world transform and bound are passed by address and serve
        // only during the loop.
        NiD3DXEffectParameter::DrawArgs kArgs;
        kArgs.pkRenderer = m_pkD3DRenderer;
        kArgs.pkGeometry = pkGeometry;
        kArgs.pkSkin = pkSkin;
        kArgs.pkPartition = pkPartition;
        kArgs.pkState = pkState;
        kArgs.pkEffects = pkEffects;
        kArgs.pkWorld = &kWorld;
        kArgs.pkWorldBound = &kWorldBound;
        kArgs.uiPass = m_uiCurrentPass;
        kArgs.bVertexShaderPass = bVertexShader;
        // A parameter that cannot be set keeps its previous value in the effect.
        for (NiD3DXEffectParameter* pkParameter : m_pkTechnique->GetParameters())
            pkParameter->SetParameter(m_pkEffect, kArgs);
    }
    return uiResult;
}

std::uint32_t NiD3DXEffectShader::SetupPrograms(NiGeometry*, const NiSkinInstance*, const NiSkinPartition::Partition*,
                                                NiGeometryData::RendererData* pkRendererData, const NiActiveProperties*,
                                                const NiEffectState*, const NiSpatialTransform&, const NiBoundSphere&)
{
    if (!m_pkEffect)
        return 0;
    // Comes before BeginPass, so the stage settings the effect makes itself replace these
    // defaults.
    if (m_uiCurrentPass == 0)
        ResetTextureStages(m_pkD3DDeviceState);
    NiD3DXEffectStateManager* pkManager = NiD3DXEffectStateManager::GetExisting();
    // Must precede BeginPass, during which the effect's state calls raise the mark; otherwise the
    // stages of an earlier pass would still count.
    if (pkManager)
        pkManager->ResetHighestStage();
    m_pkEffect->BeginPass(m_uiCurrentPass);
    m_pkEffect->CommitChanges();
    // Stages above the highest the effect set in this pass get no texture.
    if (pkManager && m_pkD3DDeviceState)
        for (std::uint32_t ui = std::uint32_t(pkManager->GetHighestStage() + 1); ui < StageCount(); ++ui)
            m_pkD3DDeviceState->SetTexture(ui, nullptr);
    // The vertex format is set once and stays for the later passes. The mesh's own FVF code comes
    // first, then its own declaration; the one built from the shader inputs is the last resort.
    if (m_uiCurrentPass == 0 && m_pkD3DDeviceState)
    {
        auto* pkStreams = static_cast<NiDX9MeshStreamData*>(pkRendererData);
        if (pkStreams && pkStreams->GetFVF())
            m_pkD3DDeviceState->SetFVF(pkStreams->GetFVF(), false);
        else if (pkStreams && pkStreams->GetVertexDeclaration())
            m_pkD3DDeviceState->SetVertexDeclaration(pkStreams->GetVertexDeclaration(), false);
        else if (m_spDeclaration && m_pkD3DRenderer)
        {
            const NiDX9RendererFactories& kHooks = NiDX9Renderer::GetFactories();
            // The hook may be unset or return null; the current vertex declaration then stays in
            // place.
            if (kHooks.kBuildDeclaration)
                if (IDirect3DVertexDeclaration9* pkDecl = kHooks.kBuildDeclaration(*m_pkD3DRenderer, m_spDeclaration))
                    m_pkD3DDeviceState->SetVertexDeclaration(pkDecl, false);
        }
    }
    return 0;
}

std::uint32_t NiD3DXEffectShader::FinishPass(NiGeometry*, const NiSkinInstance*, const NiSkinPartition::Partition*,
                                             NiGeometryData::RendererData*, const NiActiveProperties*,
                                             const NiEffectState*, const NiSpatialTransform&, const NiBoundSphere&)
{
    // Tests the same pointer as SetupPrograms, so EndPass pairs with the BeginPass made there.
    if (m_pkEffect)
        m_pkEffect->EndPass();
    return 0;
}

// Returns the number of passes left, counting the one about to start. With three passes, FirstPass
// returns 3 and the following calls return 2, 1 and 0; the call that returns 0 also ends the
// effect.
std::uint32_t NiD3DXEffectShader::NextPass()
{
    ++m_uiCurrentPass;
    if (m_uiCurrentPass >= m_uiPassCount)
    {
        if (m_pkEffect && m_uiPassCount > 0)
            m_pkEffect->End();
        m_uiCurrentPass = m_uiPassCount;
        return 0;
    }
    return m_uiPassCount - m_uiCurrentPass;
}

// The factory does the work; the shader only hands on the renderer's reset count, or 0 without a
// renderer.
void NiD3DXEffectShader::HandleDeviceLost()
{
    NiD3DXEffectFactory::HandleLostDevice(m_pkD3DRenderer ? m_pkD3DRenderer->GetResetCount() : 0);
}

void NiD3DXEffectShader::HandleDeviceReset()
{
    NiD3DXEffectFactory::HandleResetDevice(m_pkD3DRenderer ? m_pkD3DRenderer->GetResetCount() : 0);
}

// Without a technique the answer is false, here and in the three queries below, so "all" does not
// hold for an empty case.
bool NiD3DXEffectShader::AllPassesHaveVertexShaders()
{
    return m_pkTechnique && m_pkTechnique->AllPassesHaveVertexShaders();
}

bool NiD3DXEffectShader::AnyPassHasVertexShader()
{
    return m_pkTechnique && m_pkTechnique->AnyPassHasVertexShader();
}

bool NiD3DXEffectShader::AllPassesHavePixelShaders()
{
    return m_pkTechnique && m_pkTechnique->AllPassesHavePixelShaders();
}

bool NiD3DXEffectShader::AnyPassHasPixelShader()
{
    return m_pkTechnique && m_pkTechnique->AnyPassHasPixelShader();
}
