/*
 * Runs one geometry through a list of passes on the Direct3D 9 device. FirstPass and NextPass move
 * the current index and the current pass pointer together, and the setup methods between them read
 * that pair to decide what to bind and what can be kept from pass 0. Work that depends only on the
 * object, such as bone matrices, the unskinned world transform and the vertex declaration, is done
 * on pass 0, so the passes must run in order from FirstPass. PrepareGeometry works outside the
 * draw and attaches to a geometry the record of its own constant values. ReleaseDeviceObjects and
 * RecreateDeviceObjects clear and set the initialised flag that BeginPipeline tests.
 */
#include "NiD3DShader.h"

#include <d3d9.h>

#include "NiD3DRenderStateSet.h"
#include "NiDX9DeviceStateCache.h"
#include "NiDX9MeshStreamData.h"
#include "NiDX9Renderer.h"
#include "NiDX9VertexBufferPool.h"
#include "NiGeometry.h"
#include "NiSCMExtraData.h"
#include "NiShaderRegistry.h"

NiD3DShader::NiD3DShader() : m_kPasses(2, 2) {}

// Unregisters the shader first, while its name and implementation are still intact, then gives up
// the state set and the references it holds. The registry may already be gone, in which case only
// the second part runs.
NiD3DShader::~NiD3DShader()
{
    // The shader factory forgets this shader under its own implementation and, as a default, under "any".
    if (NiShaderRegistry* pkFactory = NiShaderRegistry::GetInstance(); pkFactory && m_kName.Exists())
    {
        // The entry is removed only if it still points at this object; another shader registered
        // under the same name and implementation must stay.
        if (pkFactory->FindShader(m_kName, m_uiImplementation) == this)
            pkFactory->RemoveShader(m_kName, m_uiImplementation);
        if (m_bDefaultImplementation && pkFactory->FindShader(m_kName, ANY_IMPLEMENTATION) == this)
            pkFactory->RemoveShader(m_kName, ANY_IMPLEMENTATION);
    }
    m_bInitialized = false;
    NiD3DRenderStateSet::ReleaseRenderStateSet(m_pkRenderStates);
    m_pkRenderStates = nullptr;
    m_uiCurrentPass = m_uiPassCount = 0;
    m_kPasses.RemoveAll();
    m_kPasses.SetSize(0);
    m_spCurrentPass = nullptr;
    m_spVertexConstantMap = nullptr;
    m_spPixelConstantMap = nullptr;
    m_spDeclaration = nullptr;
}

// Stores the pass in the next slot, where the array's smart pointer holds a reference. A null pass
// is ignored, and so is one past the limit: indices are cast to 16 bits, and with the count at
// most 0xFFFD here, the growth to count + 2 reaches at most 0xFFFF and cannot wrap.
void NiD3DShader::AppendPass(NiD3DRenderPass* pkPass)
{
    if (!pkPass || m_uiPassCount >= 0xFFFEu)
        return;
    // Grows two slots at a time: with 4 passes in 4 slots, the array becomes 6 and the new pass
    // goes to index 4.
    if (m_uiPassCount >= m_kPasses.GetAllocatedSize())
        m_kPasses.SetSize(static_cast<std::uint16_t>(m_uiPassCount + 2));
    m_kPasses.SetAt(static_cast<std::uint16_t>(m_uiPassCount), pkPass);
    ++m_uiPassCount;
}

// Bounded by the pass count and not by the array's size, since the array can have spare slots. An
// index out of range answers null, which is how a shader without passes ends up with no current
// pass. The caller gets a plain pointer and no reference.
NiD3DRenderPass* NiD3DShader::GetPass(std::uint32_t uiIndex) const
{
    return uiIndex < m_uiPassCount ? m_kPasses.GetAt(static_cast<std::uint16_t>(uiIndex)).Get() : nullptr;
}

void NiD3DShader::ClearPasses()
{
    for (std::uint32_t ui = 0; ui < m_uiPassCount; ++ui)
        m_kPasses.RemoveAt(static_cast<std::uint16_t>(ui));
    // The current pass is a counted reference of its own, so emptying the array alone would keep
    // that pass alive.
    m_spCurrentPass = nullptr;
    m_uiCurrentPass = m_uiPassCount = 0;
}

void NiD3DShader::SetRenderStateSet(NiD3DRenderStateSet* pkSet)
{
    // Setting the set already held must do nothing: releasing it first would leave the shader
    // holding a set that had gone back to the pool.
    if (pkSet == m_pkRenderStates)
        return;
    NiD3DRenderStateSet::ReleaseRenderStateSet(m_pkRenderStates);
    m_pkRenderStates = pkSet;
}

void NiD3DShader::SetDeclaration(NiShaderDeclaration* pkDeclaration)
{
    if (m_spDeclaration != pkDeclaration)
        m_spDeclaration = pkDeclaration;
}

bool NiD3DShader::SetPipelineSwitch(bool bSwitch)
{
    m_bApplyPropertyStates = bSwitch;
    return true;
}

// Refuses before touching any state when the shader is not initialised. Otherwise the object's
// property states go first and the shader's own set second, so that the set is applied on top of
// them.
std::uint32_t NiD3DShader::BeginPipeline(NiGeometry*, const NiSkinInstance*, NiGeometryData::RendererData*,
                                         const NiActiveProperties* pkState, const NiEffectState*,
                                         const NiSpatialTransform&, const NiBoundSphere&)
{
    if (!m_bInitialized)
        return 0xFFFFFFFFu;
    if (m_bApplyPropertyStates && m_pkD3DDeviceState)
        m_pkD3DDeviceState->UpdateRenderState(pkState);
    if (m_pkRenderStates)
        m_pkRenderStates->Apply();
    return 0;
}

std::uint32_t NiD3DShader::EndPipeline(NiGeometry*, const NiSkinInstance*, NiGeometryData::RendererData*,
                                       const NiActiveProperties*, const NiEffectState*, const NiSpatialTransform&,
                                       const NiBoundSphere&)
{
    if (m_pkRenderStates)
        m_pkRenderStates->Restore();
    return 0;
}

// The answer is the number of passes to draw, so 0 means there is nothing to loop over and the
// current pass is null.
std::uint32_t NiD3DShader::FirstPass()
{
    m_uiCurrentPass = 0;
    m_spCurrentPass = GetPass(0);
    return m_uiPassCount;
}

// Counts down the passes left: with 3 passes, FirstPass answers 3 and the calls to this answer 2,
// 1 and 0.
std::uint32_t NiD3DShader::NextPass()
{
    // Must come before the index moves on, because the pass restoring its states is given its own
    // index.
    if (m_spCurrentPass)
        m_spCurrentPass->RestoreSavedStates(m_uiCurrentPass);
    ++m_uiCurrentPass;
    if (m_uiCurrentPass >= m_uiPassCount)
    {
        // Holds the index at the pass count, so a further call answers 0 again instead of a
        // wrapped unsigned difference.
        m_uiCurrentPass = m_uiPassCount;
        return 0;
    }
    m_spCurrentPass = GetPass(m_uiCurrentPass);
    return m_uiPassCount - m_uiCurrentPass;
}

std::uint32_t NiD3DShader::SetupPass(NiGeometry*, const NiSkinInstance*, NiGeometryData::RendererData*,
                                     const NiActiveProperties*, const NiEffectState*, const NiSpatialTransform&,
                                     const NiBoundSphere&)
{
    if (m_spCurrentPass)
        m_spCurrentPass->ApplyStatesAndStages();
    return 0;
}

// Loads the transforms for the current pass. A partition selects the skinned path, which sets
// blending and matrices every time; without one, the world transform set on pass 0 serves the
// later passes. Does nothing until both the renderer and the state cache are known.
std::uint32_t NiD3DShader::SetupTransforms(NiGeometry*, const NiSkinInstance* pkSkin,
                                           const NiSkinPartition::Partition* pkPartition, NiGeometryData::RendererData*,
                                           const NiActiveProperties*, const NiEffectState*,
                                           const NiSpatialTransform& kWorld, const NiBoundSphere&)
{
    if (!m_pkD3DRenderer || !m_pkD3DDeviceState)
        return 0;
    const NiDX9RendererFactories& kHooks = NiDX9Renderer::GetFactories();
    if (pkPartition)
    {
        if (m_uiCurrentPass == 0)
        {
            m_uiBoneMatrixCount = 0;
            // The pointer and count are kept in members for the later passes, so the matrices must
            // stay valid until the object's last pass. This class does not free them.
            m_pkBoneMatrices =
                kHooks.kCalculateBoneMatrices
                    ? kHooks.kCalculateBoneMatrices(*m_pkD3DRenderer, pkSkin, kWorld, m_uiBoneMatrixCount)
                    : nullptr;
            // Keeps the pair consistent: no matrices always means a count of 0, whatever the hook
            // wrote.
            if (!m_pkBoneMatrices)
                m_uiBoneMatrixCount = 0;
        }
        m_pkD3DDeviceState->SetVertexBlend(pkPartition->m_usBonesPerVertex);
        m_pkD3DRenderer->SetSkinnedModelTransforms(*pkPartition, m_pkBoneMatrices, m_uiBoneMatrixCount, kWorld);
    }
    else if (m_uiCurrentPass == 0)
    {
        // Turns off blending that a skinned object drawn earlier may have left on.
        m_pkD3DDeviceState->SetVertexBlend(0);
        m_pkD3DRenderer->SetModelTransform(kWorld, true);
    }
    return 0;
}

// Packs the mesh when needed, then binds its streams and indices. The answer can differ from the
// renderer data passed in, since packing switches to the partition's or the model's own data; on
// passes that skip packing, the caller's pointer is used as it came.
NiGeometryData::RendererData* NiD3DShader::PrepareGeometryData(NiGeometry* pkGeometry,
                                                               const NiSkinPartition::Partition* pkPartition,
                                                               NiGeometryData::RendererData* pkRendererData,
                                                               const NiActiveProperties*)
{
    NiGeometryData* pkData = pkGeometry ? pkGeometry->GetModelData() : nullptr;
    const bool bVolatile = pkData && pkData->GetConsistency() == NiGeometryData::VOLATILE;
    // Pass 0 packs everything. Later passes pack again only for volatile data drawn through a
    // partition.
    if (pkData && m_pkD3DRenderer && (m_uiCurrentPass == 0 || (bVolatile && pkPartition)))
    {
        const NiDX9RendererFactories& kHooks = NiDX9Renderer::GetFactories();
        const NiSkinInstance* pkSkin = pkGeometry->GetSkinInstance();
        if (pkPartition)
        {
            if (kHooks.kPackPartitionData)
                kHooks.kPackPartitionData(*m_pkD3DRenderer, pkData, pkSkin, pkPartition, m_spDeclaration, false);
            // Read after the hook has run, so that buffers it attaches are seen. Without a hook,
            // whatever is already attached is used.
            pkRendererData = pkPartition->m_pkBuffData;
        }
        else
        {
            if (kHooks.kPackShapeData)
                kHooks.kPackShapeData(*m_pkD3DRenderer, pkData, pkSkin, m_spDeclaration, false);
            pkRendererData = pkData->GetRendererData();
        }
    }

    // The cast is unchecked: renderer data that reaches this point has to be a NiDX9MeshStreamData
    // or null.
    NiDX9MeshStreamData* pkStreams = static_cast<NiDX9MeshStreamData*>(pkRendererData);
    if (pkStreams && m_pkD3DDevice)
    {
        for (std::uint32_t ui = 0; ui < pkStreams->GetStreamCount(); ++ui)
        {
            const NiDX9VertexBufferRange* pkRange = pkStreams->GetRange(ui);
            // A stream without a range is bound to null, so the buffer of an earlier mesh does not
            // stay on that slot. Slots past this mesh's stream count are left alone.
            m_pkD3DDevice->SetStreamSource(ui, pkRange ? pkRange->pkVertexBuffer : nullptr, 0,
                                           pkStreams->GetStride(ui));
        }
        m_pkD3DDevice->SetIndices(pkStreams->GetIndexBuffer());
    }
    return pkRendererData;
}

namespace
{
// Attribute entries are the ones whose value is looked up on the geometry by key. A null entry is
// accepted and does not count.
bool IsPerObjectEntry(const NiD3DConstantMapEntry* pkEntry)
{
    return pkEntry && pkEntry->GetKind() == NiD3DConstantMapEntry::KIND_ATTRIBUTE;
}

std::uint32_t CountPerObjectEntries(const NiD3DShaderConstantMap* pkMap)
{
    std::uint32_t uiCount = 0;
    if (pkMap)
    {
        for (std::uint32_t ui = 0; ui < pkMap->GetEntryCount(); ++ui)
            uiCount += IsPerObjectEntry(pkMap->GetEntryAt(ui)) ? 1 : 0;
    }
    return uiCount;
}

// Appends the map's per-object entries found among the geometry's extra data to the record's uiKind list.
void RecordPerObjectEntries(NiSCMExtraData& kRecord, NiGeometry& kGeometry, const NiD3DShaderConstantMap* pkMap,
                            std::uint32_t uiKind, bool bShaderWide)
{
    if (!pkMap)
        return;
    for (std::uint32_t ui = 0; ui < pkMap->GetEntryCount(); ++ui)
    {
        const NiD3DConstantMapEntry* pkEntry = pkMap->GetEntryAt(ui);
        if (!IsPerObjectEntry(pkEntry))
            continue;
        // An attribute the geometry does not carry is skipped, so the record can end up with fewer
        // entries than were counted for it. Kind 1 is the pixel list and 0 the vertex list.
        if (NiExtraData* pkExtra = kGeometry.FindExtraData(pkEntry->GetKey()))
            kRecord.AddEntry(static_cast<std::uint32_t>(pkEntry->GetShaderRegister()), 0, uiKind, pkExtra, bShaderWide);
    }
}
} // namespace

// Works in two rounds: count the attribute entries to size the record, then fill it pass by pass.
// The two rounds must cover the same maps, or the sizes no longer match what is added.
bool NiD3DShader::PrepareGeometry(NiGeometry* pkGeometry)
{
    const NiInternedString& kRecordName = NiSCMExtraData::GetRecordName();
    if (!pkGeometry || !kRecordName.Exists())
        return true;
    // Done before the early return below, so a geometry that comes from another shader does not
    // keep a record made for that shader's maps.
    pkGeometry->RemoveExtraData(kRecordName);

    // Shader-wide entries are recorded once per pass, hence the product. With 2 passes, 3 such
    // vertex entries and 1 more in each pass's own map, the count is 3 * 2 + 1 + 1 = 8.
    std::uint32_t uiVertexCount = CountPerObjectEntries(m_spVertexConstantMap) * m_uiPassCount;
    std::uint32_t uiPixelCount = CountPerObjectEntries(m_spPixelConstantMap) * m_uiPassCount;
    for (std::uint32_t ui = 0; ui < m_uiPassCount; ++ui)
    {
        if (const NiD3DRenderPass* pkPass = GetPass(ui))
        {
            uiVertexCount += CountPerObjectEntries(pkPass->GetVertexConstantMap());
            uiPixelCount += CountPerObjectEntries(pkPass->GetPixelConstantMap());
        }
    }
    if (uiVertexCount == 0 && uiPixelCount == 0)
        return true;

    NiRefPtr<NiSCMExtraData> spRecord = new NiSCMExtraData(kRecordName, uiVertexCount, uiPixelCount);
    for (std::uint32_t ui = 0; ui < m_uiPassCount; ++ui)
    {
        const NiD3DRenderPass* pkPass = GetPass(ui);
        // Outside the null check on the pass, because the counts above include the shader-wide
        // entries for an empty slot too.
        RecordPerObjectEntries(*spRecord, *pkGeometry, m_spPixelConstantMap, 1, true);
        RecordPerObjectEntries(*spRecord, *pkGeometry, m_spVertexConstantMap, 0, true);
        if (pkPass)
        {
            RecordPerObjectEntries(*spRecord, *pkGeometry, pkPass->GetPixelConstantMap(), 1, false);
            RecordPerObjectEntries(*spRecord, *pkGeometry, pkPass->GetVertexConstantMap(), 0, false);
        }
    }
    spRecord->Reset();
    pkGeometry->AddExtraData(spRecord);
    return true;
}

// Binds the current pass's programs and constants, then adds the shader-wide constants and, on
// pass 0, the vertex declaration. The answer is the pass's own result; without a current pass it
// is 0 and nothing is bound.
std::uint32_t NiD3DShader::SetupPrograms(NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
                                         const NiSkinPartition::Partition* pkPartition,
                                         NiGeometryData::RendererData* pkRendererData,
                                         const NiActiveProperties* pkState, const NiEffectState* pkEffects,
                                         const NiSpatialTransform& kWorld, const NiBoundSphere& kWorldBound)
{
    NiD3DRenderPass* pkPass = m_spCurrentPass;
    if (!pkPass)
        return 0;
    if (pkGeometry && NiSCMExtraData::GetRecordName().Exists())
    {
        if (auto* pkRecord = NiCastTo<NiSCMExtraData>(pkGeometry->FindExtraData(NiSCMExtraData::GetRecordName())))
            pkRecord->Reset();
    }
    const std::uint32_t uiResult = pkPass->BindProgramsAndConstants(
        pkGeometry, pkSkin, pkPartition, pkRendererData, pkState, pkEffects, kWorld, kWorldBound, m_uiCurrentPass);
    // Shader-wide constants follow the pass's own and need the program of this pass, so a pass
    // without a pixel program skips the pixel map. The vertex map below works the same way.
    if (m_spPixelConstantMap && pkPass->GetPixelShader())
        m_spPixelConstantMap->SetShaderConstants(pkPass->GetPixelShader(), pkGeometry, pkSkin, pkPartition,
                                                 pkRendererData, pkState, pkEffects, kWorld, kWorldBound,
                                                 m_uiCurrentPass, true);
    if (m_spVertexConstantMap && pkPass->GetVertexShader())
        m_spVertexConstantMap->SetShaderConstants(pkPass->GetVertexShader(), pkGeometry, pkSkin, pkPartition,
                                                  pkRendererData, pkState, pkEffects, kWorld, kWorldBound,
                                                  m_uiCurrentPass, true);
    // Comes after the pass has bound its programs, so on pass 0 this declaration replaces any
    // vertex layout the pass set. When the hook gives none, the pass's layout stays.
    if (m_uiCurrentPass == 0 && m_spDeclaration && m_pkD3DRenderer && m_pkD3DDeviceState)
    {
        const NiDX9RendererFactories& kHooks = NiDX9Renderer::GetFactories();
        if (kHooks.kBuildDeclaration)
        {
            if (IDirect3DVertexDeclaration9* pkDecl = kHooks.kBuildDeclaration(*m_pkD3DRenderer, m_spDeclaration))
                m_pkD3DDeviceState->SetVertexDeclaration(pkDecl, false);
        }
    }
    return uiResult;
}

// Drops only the programs' device data; the passes, maps and state set stay, so
// RecreateDeviceObjects can rebuild from them. A program shared by several passes gets the call
// once for each.
void NiD3DShader::ReleaseDeviceObjects()
{
    for (std::uint32_t ui = 0; ui < m_uiPassCount; ++ui)
    {
        NiD3DRenderPass* pkPass = GetPass(ui);
        if (!pkPass)
            continue;
        if (pkPass->GetPixelShader())
            pkPass->GetPixelShader()->DestroyRendererData();
        if (pkPass->GetVertexShader())
            pkPass->GetVertexShader()->DestroyRendererData();
    }
    // From here BeginPipeline refuses to draw until RecreateDeviceObjects has run.
    m_bInitialized = false;
}

void NiD3DShader::RecreateDeviceObjects()
{
    // Without a renderer the flag is left as it is, so a released shader stays undrawable.
    if (!m_pkD3DRenderer)
        return;
    for (std::uint32_t ui = 0; ui < m_uiPassCount; ++ui)
    {
        NiD3DRenderPass* pkPass = GetPass(ui);
        if (!pkPass)
            continue;
        if (pkPass->GetPixelShader())
            pkPass->GetPixelShader()->RecreateRendererData();
        if (pkPass->GetVertexShader())
            pkPass->GetVertexShader()->RecreateRendererData();
    }
    m_bInitialized = true;
}

// An empty slot counts as a pass without a program. With no passes at all the answer is true,
// while AnyPassHasVertexShader answers false, so the pass count has to be checked separately where
// that matters.
bool NiD3DShader::AllPassesHaveVertexShaders()
{
    for (std::uint32_t ui = 0; ui < m_uiPassCount; ++ui)
        if (!GetPass(ui) || !GetPass(ui)->GetVertexShader())
            return false;
    return true;
}

bool NiD3DShader::AnyPassHasVertexShader()
{
    for (std::uint32_t ui = 0; ui < m_uiPassCount; ++ui)
        if (GetPass(ui) && GetPass(ui)->GetVertexShader())
            return true;
    return false;
}

// Same rules as the vertex version: an empty slot makes it false, and a shader without passes
// answers true.
bool NiD3DShader::AllPassesHavePixelShaders()
{
    for (std::uint32_t ui = 0; ui < m_uiPassCount; ++ui)
        if (!GetPass(ui) || !GetPass(ui)->GetPixelShader())
            return false;
    return true;
}

bool NiD3DShader::AnyPassHasPixelShader()
{
    for (std::uint32_t ui = 0; ui < m_uiPassCount; ++ui)
        if (GetPass(ui) && GetPass(ui)->GetPixelShader())
            return true;
    return false;
}
