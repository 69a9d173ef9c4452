// NiDX9Renderer: the geometry precache. PrecacheGeometry places a mesh (or its skin partitions) in the static
// group and reserves its vertex-buffer ranges at once; the packing waits in a queue keyed by vertex buffer until
// the next frame begins, when FlushPrecacheQueue writes every entry of one buffer under a single lock of the byte
// range they span, builds the index buffers and lets static data drop the arrays it does not keep.
#include "NiDX9Renderer.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include <d3d9.h>

#include "NiD3DShaderDeclaration.h"
#include "NiD3DShaderInterface.h"
#include "NiDX9GeometryGroupBase.h"
#include "NiDX9GeometryGroupRegistry.h"
#include "NiDX9IndexBufferManager.h"
#include "NiDX9MeshStreamData.h"
#include "NiDX9VertexBufferPacker.h"
#include "NiDX9VertexBufferPool.h"
#include "NiGeometry.h"
#include "NiSkinData.h"
#include "NiSkinInstance.h"
#include "NiTPointerMap.h"
#include "NiTriBasedGeom.h"
#include "NiTriShape.h"
#include "NiTriShapeData.h"
#include "NiTriStrips.h"
#include "NiTriStripsData.h"

namespace
{
constexpr std::uint32_t PRECACHE_ALL_CHANGES = 0xFFF;
constexpr std::uint32_t PRECACHE_QUEUE_BUCKETS = 37;
} // namespace

// One stream of a mesh or skin partition waiting to be packed. The declaration is held, so that a shader
// destroyed before the flush cannot leave the entry pointing at a freed declaration.
struct NiDX9PrecacheEntry
{
    NiGeometryData* pkData = nullptr;
    NiSkinInstance* pkSkin = nullptr;
    NiSkinPartition::Partition* pkPartition = nullptr;
    NiRefPtr<NiShaderDeclaration> spDeclaration;
    std::uint32_t uiBonesPerPartition = 0;
    std::uint32_t uiBonesPerVertex = 0;
    NiDX9MeshStreamData* pkStreams = nullptr;
    std::uint32_t uiStream = 0;
    NiDX9PrecacheEntry* pkNext = nullptr;
};

namespace
{
// The renderer and geometry locks for a scope.
class PrecacheLockScope
{
public:
    explicit PrecacheLockScope(NiDX9Renderer& kRenderer) : m_kRenderer(kRenderer)
    {
        m_kRenderer.LockRendererAndGeometry();
    }
    ~PrecacheLockScope() { m_kRenderer.UnlockRendererAndGeometry(); }
    PrecacheLockScope(const PrecacheLockScope&) = delete;
    PrecacheLockScope& operator=(const PrecacheLockScope&) = delete;

private:
    NiDX9Renderer& m_kRenderer;
};
} // namespace

struct NiDX9Renderer::PrecacheQueue
{
    // Vertex buffer (or none) -> its chain of entries, the newest first.
    NiTPointerMap<IDirect3DVertexBuffer9*, NiDX9PrecacheEntry*> kMap{PRECACHE_QUEUE_BUCKETS};
    std::uint32_t uiEntries = 0;
    std::uint32_t uiLocks = 0;

    ~PrecacheQueue() { Clear(); }
    void Clear()
    {
        auto kPos = kMap.GetFirstPos();
        while (kPos)
        {
            IDirect3DVertexBuffer9* pkKey = nullptr;
            NiDX9PrecacheEntry* pkEntry = nullptr;
            kMap.GetNext(kPos, pkKey, pkEntry);
            while (pkEntry)
                delete std::exchange(pkEntry, pkEntry->pkNext);
        }
        kMap.RemoveAll();
        uiEntries = 0;
    }
    void Add(NiDX9PrecacheEntry* pkEntry)
    {
        NiDX9VertexBufferRange* pkRange = pkEntry->pkStreams->GetRange(pkEntry->uiStream);
        IDirect3DVertexBuffer9* pkKey = pkRange ? pkRange->pkVertexBuffer : nullptr;
        NiDX9PrecacheEntry* pkHead = nullptr;
        kMap.GetAt(pkKey, pkHead);
        pkEntry->pkNext = pkHead;
        kMap.SetAt(pkKey, pkEntry);
        ++uiEntries;
    }
};

void NiDX9Renderer::PrecacheQueueDeleter::operator()(PrecacheQueue* pkQueue) const
{
    delete pkQueue;
}

void NiDX9FlushPrecacheQueue(NiDX9Renderer& kRenderer)
{
    kRenderer.FlushPrecacheQueue();
}

std::uint32_t NiDX9Renderer::GetPrecacheEntryCount() const
{
    return m_spPrecache ? m_spPrecache->uiEntries : 0;
}

std::uint32_t NiDX9Renderer::GetPrecacheLockCount() const
{
    return m_spPrecache ? m_spPrecache->uiLocks : 0;
}

namespace
{
// Sets the stream layout of the stream data (the declaration's streams and strides, or the fixed-function format)
// and places every stream in a vertex buffer of its group. A failing stream gives back the ones placed before it.
bool ReserveStreams(NiDX9Renderer& kRenderer, NiDX9MeshStreamData& kStreams, NiGeometryData* pkData,
                    const NiSkinPartition::Partition* pkPartition, NiShaderDeclaration* pkDeclaration)
{
    NiDX9VertexBufferPacker* pkPacker = kRenderer.GetVertexBufferPacker();
    if (!pkPacker || !kStreams.m_pkGroup)
        return false;
    auto* pkD3DDeclaration = NiCastTo<NiD3DShaderDeclaration>(pkDeclaration);
    std::uint32_t uiStreams = 1;
    if (pkD3DDeclaration)
    {
        uiStreams = pkD3DDeclaration->GetStreamCount();
        if (uiStreams == 0)
            return false;
        kStreams.SetStreamCount(uiStreams);
        kStreams.SetFVF(0);
        for (std::uint32_t ui = 0; ui < uiStreams; ++ui)
            kStreams.SetStride(ui, pkD3DDeclaration->GetStreamStride(ui));
    }
    else
    {
        // The fixed-function path blends at most four world matrices.
        if (pkPartition && pkPartition->m_usBones > 4)
            return false;
        const NiDX9VertexBufferPacker::Layout kLayout =
            NiDX9VertexBufferPacker::ComputeVertexLayout(pkData, pkPartition);
        kStreams.SetStreamCount(1);
        kStreams.SetFVF(kLayout.uiFVF);
        kStreams.SetStride(0, kLayout.uiStride);
    }
    kStreams.m_uiVertexFlags = NiDX9GeometryGroupBase::ComputeVertexFlags(pkData);
    const bool bHardwareOnly = !kRenderer.IsSoftwareVertexProcessing() && !kRenderer.IsMixedVertexProcessing();
    if (!bHardwareOnly)
        kStreams.m_bSoftwareVP = pkD3DDeclaration && pkD3DDeclaration->GetSoftwareVertexProcessing();
    for (std::uint32_t ui = 0; ui < uiStreams; ++ui)
    {
        if (!pkPacker->AllocateStream(&kStreams, ui))
        {
            for (std::uint32_t uj = 0; uj < ui; ++uj)
                kStreams.m_pkGroup->FreeRange(&kStreams, uj);
            return false;
        }
    }
    return true;
}

// The index count of the stream data's index source: the strips' lengths, else the list or the single strip.
std::uint32_t IndexCountOf(const NiDX9MeshStreamData& kStreams)
{
    if (kStreams.m_pusStripLengths)
    {
        std::uint32_t uiCount = 0;
        for (std::uint32_t ui = 0; ui < kStreams.m_uiStripCount; ++ui)
            uiCount += kStreams.m_pusStripLengths[ui];
        return uiCount;
    }
    if (kStreams.m_uiPrimitiveType == NiDX9MeshStreamData::PRIMITIVE_TRIANGLE_STRIP)
        return kStreams.m_uiTriangleCount + 2;
    return 3 * kStreams.m_uiTriangleCount;
}

bool BuildIndexBuffer(NiDX9Renderer& kRenderer, NiDX9MeshStreamData& kStreams)
{
    NiDX9IndexBufferManager* pkManager = kRenderer.GetIndexBufferManager();
    const std::uint32_t uiCount = IndexCountOf(kStreams);
    if (!pkManager || !kStreams.m_pusIndices || uiCount == 0)
        return false;
    IDirect3DIndexBuffer9* pkOld = kStreams.GetIndexBuffer();
    std::uint32_t uiSize = kStreams.GetIndexBufferSize();
    const DWORD uiUsage = kStreams.m_bSoftwareVP ? D3DUSAGE_SOFTWAREPROCESSING : 0;
    IDirect3DIndexBuffer9* pkBuffer =
        pkManager->PackBuffer(kStreams.m_pusIndices, uiCount, uiCount, pkOld, uiSize, D3DPOOL_MANAGED, uiUsage);
    if (!pkBuffer)
        return false;
    if (pkBuffer != pkOld)
        kStreams.SetIndexBuffer(pkBuffer, uiSize);
    kStreams.m_uiIndexCount = uiCount;
    return true;
}

// Writes one entry's vertices at pucDest: through its declaration when it has one and that succeeds, else in the
// fixed-function layout when that fits the reserved range.
bool PackEntryAt(NiDX9Renderer& kRenderer, const NiDX9PrecacheEntry& kEntry, NiDX9VertexBufferRange* pkRange,
                 std::uint8_t* pucDest)
{
    if (auto* pkDeclaration = NiCastTo<NiD3DShaderDeclaration>(kEntry.spDeclaration.Get()))
    {
        if (pkDeclaration->PackStream(kEntry.pkData, kEntry.pkSkin, kEntry.pkPartition, PRECACHE_ALL_CHANGES, pkRange,
                                      kEntry.uiStream, pucDest))
            return true;
    }
    const NiDX9VertexBufferPacker::Layout kLayout =
        NiDX9VertexBufferPacker::ComputeVertexLayout(kEntry.pkData, kEntry.pkPartition);
    const std::uint32_t uiVertices =
        kEntry.pkPartition ? kEntry.pkPartition->m_usVertices : kEntry.pkData->GetVertexCount();
    // The data may have changed since the reservation: never write past the range.
    if (std::uint64_t(kLayout.uiStride) * uiVertices > pkRange->uiSize || kEntry.uiStream != 0)
        return false;
    NiDX9VertexBufferPacker* pkPacker = kRenderer.GetVertexBufferPacker();
    if (kEntry.pkPartition)
        return pkPacker->PackSkinPartition(kEntry.pkData, kEntry.pkSkin, kEntry.pkPartition, PRECACHE_ALL_CHANGES,
                                           pkRange, pucDest) != nullptr;
    return pkPacker->PackGeometry(kEntry.pkData, kEntry.pkSkin, PRECACHE_ALL_CHANGES, pkRange, pucDest) != nullptr;
}

// Static data packed by the precache keeps exactly the arrays its keep bits name.
void ReleaseUnkeptArrays(const NiDX9PrecacheEntry& kEntry)
{
    NiGeometryData* pkData = kEntry.pkData;
    const std::uint8_t ucKeep = pkData->GetKeepFlags();
    const bool bUV = (ucKeep & NiGeometryData::KEEP_UV) != 0;
    const bool bNormals = (ucKeep & NiGeometryData::KEEP_NORM) != 0;
    pkData->ReplaceArrays(
        pkData->GetVertexCount(), (ucKeep & NiGeometryData::KEEP_XYZ) ? pkData->GetVertices() : nullptr,
        bNormals ? pkData->GetNormals() : nullptr,
        (ucKeep & NiGeometryData::KEEP_COLOR) ? pkData->GetColors() : nullptr, bUV ? pkData->GetTextureSet(0) : nullptr,
        bUV ? std::uint8_t(pkData->GetTextureSets()) : std::uint8_t(0),
        bNormals ? pkData->GetNormalBinormalTangentMethod() : std::uint16_t(0));
    if (kEntry.pkSkin && !(ucKeep & NiGeometryData::KEEP_BONEDATA))
    {
        if (NiSkinData* pkSkinData = kEntry.pkSkin->GetSkinData())
            pkSkinData->FreeVertexWeights();
    }
    if (kEntry.pkPartition || (ucKeep & NiGeometryData::KEEP_INDICES))
        return;
    if (auto* pkShape = NiCastTo<NiTriShapeData>(pkData))
    {
        pkShape->SetTriangles(pkShape->GetTriangleCount(), nullptr);
        kEntry.pkStreams->m_pusIndices = nullptr;
    }
    else if (auto* pkStrips = NiCastTo<NiTriStripsData>(pkData))
    {
        // The strip lengths stay: the draw walks them strip by strip.
        pkStrips->ReplaceStrips(pkStrips->GetStripCount(), pkStrips->GetStripLengths(), nullptr);
        kEntry.pkStreams->m_pusIndices = nullptr;
    }
}
} // namespace

bool NiDX9Renderer::PrecacheGeometry(NiGeometry* pkGeometry, std::uint32_t uiBonesPerPartition,
                                     std::uint32_t uiBonesPerVertex)
{
    if (!NiCastTo<NiTriBasedGeom>(pkGeometry))
        return false;
    NiGeometryData* pkData = pkGeometry->GetModelData();
    if (!pkData)
        return false;
    NiShader* pkShader = FindGeometryShader(pkGeometry);
    if (!pkShader)
    {
        char acText[512];
        const char* pcName = pkGeometry->GetName();
        std::snprintf(acText, sizeof(acText), "PrecacheGeometry> No shader found for object %s!\n",
                      pcName ? pcName : "");
        DebugText(acText);
        return false;
    }
    NiSkinInstance* pkSkin = pkGeometry->GetSkinInstance();
    const bool bPartitions = UsesPartitionPath(pkGeometry, pkShader);
    // A mesh skinned on the CPU is rewritten every frame.
    if (pkSkin && !bPartitions)
        pkData->SetConsistency(NiGeometryData::VOLATILE);
    if (pkData->GetConsistency() == NiGeometryData::VOLATILE)
        return true;

    PrecacheLockScope kLock(*this);
    if (!m_spPrecache)
        m_spPrecache.reset(new PrecacheQueue);
    NiShaderDeclaration* pkDeclaration = NiCastTo<NiD3DShaderInterface>(pkShader)->GetDeclaration();
    if (m_pkGroupRegistry)
        m_pkGroupRegistry->AddGeometry(m_pkStaticGroup, pkData, pkSkin, bPartitions);

    auto Enqueue = [&](NiDX9MeshStreamData& kStreams, NiSkinPartition::Partition* pkPartition)
    {
        for (std::uint32_t ui = 0; ui < kStreams.GetStreamCount(); ++ui)
        {
            auto* pkEntry = new NiDX9PrecacheEntry;
            pkEntry->pkData = pkData;
            pkEntry->pkSkin = pkPartition ? pkSkin : nullptr;
            pkEntry->pkPartition = pkPartition;
            pkEntry->spDeclaration = pkDeclaration;
            pkEntry->uiBonesPerPartition = uiBonesPerPartition;
            pkEntry->uiBonesPerVertex = uiBonesPerVertex;
            pkEntry->pkStreams = &kStreams;
            pkEntry->uiStream = ui;
            m_spPrecache->Add(pkEntry);
            m_uiPrecacheQueued.store(m_spPrecache->uiEntries, std::memory_order_release);
        }
    };

    if (bPartitions)
    {
        NiSkinPartition* pkSkinPartition = pkSkin->GetSkinPartition();
        bool bResult = true;
        for (std::uint32_t ui = 0; ui < pkSkinPartition->GetPartitionCount(); ++ui)
        {
            NiSkinPartition::Partition& kPartition = pkSkinPartition->GetPartitions()[ui];
            auto* pkStreams = static_cast<NiDX9MeshStreamData*>(kPartition.m_pkBuffData);
            if (!pkStreams)
            {
                bResult = false;
                continue;
            }
            if (pkStreams->IsValid())
                continue;
            pkStreams->m_uiVertexCount = pkStreams->m_uiActiveVertexCount = kPartition.m_usVertices;
            pkStreams->m_uiTriangleCount = pkStreams->m_uiActiveTriangleCount = kPartition.m_usTriangles;
            pkStreams->m_uiStripCount = std::max<std::uint32_t>(kPartition.m_usStrips, 1);
            pkStreams->m_pusStripLengths = kPartition.m_usStrips ? kPartition.m_pusStripLengths : nullptr;
            pkStreams->m_pusIndices = kPartition.m_pusTriList;
            if (!ReserveStreams(*this, *pkStreams, pkData, &kPartition, pkDeclaration))
            {
                bResult = false;
                continue;
            }
            Enqueue(*pkStreams, &kPartition);
        }
        return bResult;
    }

    auto* pkStreams = static_cast<NiDX9MeshStreamData*>(pkData->GetRendererData());
    if (!pkStreams)
        return false;
    if (pkStreams->IsValid())
        return true;
    pkStreams->m_uiVertexCount = pkData->GetVertexCount();
    pkStreams->m_uiActiveVertexCount = pkData->GetActiveVertexCount();
    if (auto* pkShape = NiCastTo<NiTriShapeData>(pkData))
    {
        // Never more triangles than the list holds.
        pkStreams->m_uiTriangleCount = pkStreams->m_uiActiveTriangleCount =
            std::min<std::uint32_t>(pkShape->GetActiveTriangleCount(), pkShape->GetTriListLength() / 3);
        pkStreams->m_uiStripCount = 1;
        pkStreams->m_pusStripLengths = nullptr;
        pkStreams->m_pusIndices = pkShape->GetTriList();
    }
    else if (auto* pkStrips = NiCastTo<NiTriStripsData>(pkData))
    {
        pkStreams->m_uiTriangleCount = pkStreams->m_uiActiveTriangleCount = pkStrips->GetActiveTriangleCount();
        pkStreams->m_uiStripCount = pkStrips->GetStripCount();
        pkStreams->m_pusStripLengths = pkStrips->GetStripLengths();
        pkStreams->m_pusIndices = pkStrips->GetStripLists();
    }
    else
    {
        return false;
    }
    if (!ReserveStreams(*this, *pkStreams, pkData, nullptr, pkDeclaration))
        return false;
    Enqueue(*pkStreams, nullptr);
    return true;
}

void NiDX9Renderer::FlushPrecacheQueue()
{
    // Entries are added under the locks taken by the flush; one added after this test waits for the next frame,
    // as it would have had it come a moment later. Every frame begin asks, so the empty queue costs one load.
    if (m_uiPrecacheQueued.load(std::memory_order_acquire) != 0)
        FlushQueuedPrecache();
}

void NiDX9Renderer::FlushQueuedPrecache()
{
    PrecacheLockScope kLock(*this);
    if (!m_spPrecache || m_spPrecache->uiEntries == 0 || !m_spPacker)
        return;
    std::vector<NiDX9PrecacheEntry*> kPacked;
    auto kPos = m_spPrecache->kMap.GetFirstPos();
    while (kPos)
    {
        IDirect3DVertexBuffer9* pkBuffer = nullptr;
        NiDX9PrecacheEntry* pkHead = nullptr;
        m_spPrecache->kMap.GetNext(kPos, pkBuffer, pkHead);
        // One lock over the span of every entry placed in this buffer.
        std::uint32_t uiStart = 0xFFFFFFFFu;
        std::uint32_t uiEnd = 0;
        for (NiDX9PrecacheEntry* pkEntry = pkHead; pkEntry && pkBuffer; pkEntry = pkEntry->pkNext)
        {
            const NiDX9VertexBufferRange* pkRange = pkEntry->pkStreams->GetRange(pkEntry->uiStream);
            uiStart = std::min(uiStart, pkRange->uiOffset);
            uiEnd = std::max(uiEnd, pkRange->uiOffset + pkRange->uiSize);
        }
        auto* pucBase = pkBuffer ? static_cast<std::uint8_t*>(
                                       m_spPacker->LockVertexBuffer(pkBuffer, uiStart, uiEnd - uiStart, 0))
                                 : nullptr;
        // Without a buffer, or when its lock fails, each mesh packs on its own.
        if (!pucBase)
        {
            for (NiDX9PrecacheEntry* pkEntry = pkHead; pkEntry; pkEntry = pkEntry->pkNext)
            {
                if (pkEntry->uiStream != 0)
                    continue;
                const bool bPacked =
                    pkEntry->pkPartition
                        ? PackPartitionData(pkEntry->pkData, pkEntry->pkSkin, pkEntry->pkPartition,
                                            pkEntry->spDeclaration, true)
                        : PackShapeData(pkEntry->pkData, pkEntry->pkSkin, pkEntry->spDeclaration, true);
                if (bPacked)
                    kPacked.push_back(pkEntry);
            }
            continue;
        }
        ++m_spPrecache->uiLocks;
        for (NiDX9PrecacheEntry* pkEntry = pkHead; pkEntry; pkEntry = pkEntry->pkNext)
        {
            NiDX9VertexBufferRange* pkRange = pkEntry->pkStreams->GetRange(pkEntry->uiStream);
            bool bPacked = PackEntryAt(*this, *pkEntry, pkRange, pucBase + (pkRange->uiOffset - uiStart));
            if (pkEntry->uiStream == 0 && bPacked)
            {
                NiDX9MeshStreamData& kStreams = *pkEntry->pkStreams;
                if (kStreams.m_pusIndices)
                    bPacked = BuildIndexBuffer(*this, kStreams);
                if (bPacked)
                    kPacked.push_back(pkEntry);
            }
        }
        m_spPacker->UnlockVertexBuffer(pkBuffer);
    }
    // Only after every buffer is written: the partitions of one mesh share its arrays.
    for (NiDX9PrecacheEntry* pkEntry : kPacked)
    {
        if (pkEntry->pkData->GetConsistency() != NiGeometryData::STATIC)
            continue;
        pkEntry->pkData->ClearChanged();
        ReleaseUnkeptArrays(*pkEntry);
    }
    m_spPrecache->Clear();
    m_uiPrecacheQueued.store(0, std::memory_order_release);
}

void NiDX9Renderer::RemovePrecacheEntries(const NiGeometryData::RendererData* pkStreams)
{
    if (!pkStreams)
        return;
    PrecacheLockScope kLock(*this);
    if (!m_spPrecache || m_spPrecache->uiEntries == 0)
        return;
    std::vector<std::pair<IDirect3DVertexBuffer9*, NiDX9PrecacheEntry*>> kChains;
    auto kPos = m_spPrecache->kMap.GetFirstPos();
    while (kPos)
    {
        IDirect3DVertexBuffer9* pkBuffer = nullptr;
        NiDX9PrecacheEntry* pkHead = nullptr;
        m_spPrecache->kMap.GetNext(kPos, pkBuffer, pkHead);
        kChains.emplace_back(pkBuffer, pkHead);
    }
    for (auto& [pkBuffer, pkHead] : kChains)
    {
        NiDX9PrecacheEntry** ppkLink = &pkHead;
        bool bChanged = false;
        while (*ppkLink)
        {
            NiDX9PrecacheEntry* pkEntry = *ppkLink;
            if (pkEntry->pkStreams != pkStreams)
            {
                ppkLink = &pkEntry->pkNext;
                continue;
            }
            *ppkLink = pkEntry->pkNext;
            delete pkEntry;
            --m_spPrecache->uiEntries;
            m_uiPrecacheQueued.store(m_spPrecache->uiEntries, std::memory_order_release);
            bChanged = true;
        }
        if (!bChanged)
            continue;
        if (pkHead)
            m_spPrecache->kMap.SetAt(pkBuffer, pkHead);
        else
            m_spPrecache->kMap.RemoveAt(pkBuffer);
    }
}
