#include "NiDX9VertexBufferPacker.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <D3D9Backend.h>
#include <d3d9.h>

#include "NiColorA.h"
#include "NiD3DPassLimits.h"
#include "NiDX9ColorPacking.h"
#include "NiDX9GeometryGroupBase.h"
#include "NiDX9MeshStreamData.h"
#include "NiDX9VertexBufferPool.h"
#include "NiEngineAlloc.h"
#include "NiGeometryData.h"
#include "NiSkinInstance.h"
#include "NiVector2.h"
#include "NiVector3.h"

namespace
{
// Unlocks on every path of a pack that locked.
class PackLock
{
public:
    PackLock(NiDX9VertexBufferPacker& kPacker, NiDX9VertexBufferRange* pkRange, std::uint8_t* pcDest,
             bool bWritesWhole = false)
        : m_kPacker(kPacker), m_pkRange(pkRange), m_pcDest(pcDest)
    {
        if (!m_pcDest && m_pkRange)
        {
            m_pcDest = static_cast<std::uint8_t*>(m_kPacker.LockVertexBuffer(m_pkRange->pkVertexBuffer,
                                                                             m_pkRange->uiOffset, m_pkRange->uiSize,
                                                                             m_pkRange->uiLockFlags, bWritesWhole));
            m_bLocked = m_pcDest != nullptr;
        }
    }
    // The unlock's result: true when nothing was locked.
    bool Finish()
    {
        if (!m_bLocked)
            return true;
        m_bLocked = false;
        return m_kPacker.UnlockVertexBuffer(m_pkRange->pkVertexBuffer);
    }
    ~PackLock() { Finish(); }
    std::uint8_t* Dest() const { return m_pcDest; }

private:
    NiDX9VertexBufferPacker& m_kPacker;
    NiDX9VertexBufferRange* m_pkRange;
    std::uint8_t* m_pcDest;
    bool m_bLocked = false;
};

inline std::uint32_t PackRounded(const NiColorA& kColor)
{
    // NaN and values at or below 0 give 0, values at or above 1 give 255, each channel rounded to nearest.
#if defined(__SSE2__)
    // All four channels at once. maxps answers its second operand when the first is NaN, so NaN becomes 0 as in
    // the scalar form; the products and sums are the same single-precision operations, so the bytes match it.
    __m128 kValue = _mm_loadu_ps(&kColor.r);
    kValue = _mm_max_ps(kValue, _mm_setzero_ps());
    kValue = _mm_min_ps(kValue, _mm_set1_ps(1.0f));
    kValue = _mm_add_ps(_mm_mul_ps(kValue, _mm_set1_ps(255.0f)), _mm_set1_ps(0.5f));
    __m128i kChannels = _mm_cvttps_epi32(kValue);                      // r, g, b, a
    kChannels = _mm_shuffle_epi32(kChannels, _MM_SHUFFLE(3, 0, 1, 2)); // b, g, r, a: 0xAARRGGBB in memory order
    kChannels = _mm_packs_epi32(kChannels, kChannels);
    kChannels = _mm_packus_epi16(kChannels, kChannels);
    return static_cast<std::uint32_t>(_mm_cvtsi128_si32(kChannels));
#else
    auto Channel = [](float f) -> std::uint32_t
    {
        f = f > 0.0f ? f : 0.0f;
        f = f < 1.0f ? f : 1.0f;
        return static_cast<std::uint32_t>(f * 255.0f + 0.5f);
    };
    return (Channel(kColor.a) << 24) | (Channel(kColor.r) << 16) | (Channel(kColor.g) << 8) | Channel(kColor.b);
#endif
}

// The arrays a whole-vertex pack reads; texture sets are 8 bytes per vertex.
struct PackSources
{
    const std::uint8_t* pcPositions;
    const std::uint8_t* pcNormals;
    const NiColorA* pkColors;
    const std::uint8_t* const* apcSets;
};

// Writes every part of vertices [uiFirst, uiEnd) of the layout position, [normal], [colour], uiSets texture sets,
// all of which the sources have (uiTotal vertices), to pcDest (vertex uiFirst). The offsets and the stride are
// constants, so each vertex is a few straight copies. Positions and normals are copied as 16 bytes, the 4 bytes
// past each landing in the next part of the same vertex before that part is written; the last of the uiTotal
// vertices copies exact sizes so that no array is read past its end.
template <bool bNormals, bool bColors, std::uint32_t uiSets>
void PackWholeVertices(const PackSources& kSources, std::uint8_t* pcDest, std::uint32_t uiFirst, std::uint32_t uiEnd,
                       std::uint32_t uiTotal)
{
    constexpr std::size_t stNormalOffset = 12;
    constexpr std::size_t stColorOffset = stNormalOffset + (bNormals ? 12 : 0);
    constexpr std::size_t stTextureOffset = stColorOffset + (bColors ? 4 : 0);
    constexpr std::size_t stStride = stTextureOffset + 8 * uiSets;
    static_assert(uiSets >= 1, "the texture sets overwrite what the wide copies write past the earlier parts");

    // Local copies of the source pointers: the byte stores below could alias the structure, which would make the
    // compiler reload them for every vertex.
    const std::uint8_t* const pcPositions = kSources.pcPositions;
    const std::uint8_t* const pcNormals = kSources.pcNormals;
    const NiColorA* const pkColors = kSources.pkColors;
    std::array<const std::uint8_t*, uiSets> apcSets;
    for (std::uint32_t uiSet = 0; uiSet < uiSets; ++uiSet)
        apcSets[uiSet] = kSources.apcSets[uiSet];

    auto CopyTextures = [&apcSets](std::uint8_t* pcVertex, std::size_t stVertex)
    {
        std::uint32_t uiSet = 0;
#if defined(__SSE2__)
        for (; uiSet + 2 <= uiSets; uiSet += 2)
        {
            const __m128i kFirst = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(apcSets[uiSet] + stVertex * 8));
            const __m128i kSecond =
                _mm_loadl_epi64(reinterpret_cast<const __m128i*>(apcSets[uiSet + 1] + stVertex * 8));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(pcVertex + stTextureOffset + 8 * uiSet),
                             _mm_unpacklo_epi64(kFirst, kSecond));
        }
#endif
        for (; uiSet < uiSets; ++uiSet)
            std::memcpy(pcVertex + stTextureOffset + 8 * uiSet, apcSets[uiSet] + stVertex * 8, 8);
    };
    // One vertex; kVectorBytes is 16 (wide copies) or 12 (exact ones, for the last vertex of the arrays).
    auto CopyVertex = [&](std::uint8_t* pcVertex, std::size_t stVertex, auto kVectorBytes)
    {
        std::memcpy(pcVertex, pcPositions + stVertex * 12, kVectorBytes);
        if constexpr (bNormals)
            std::memcpy(pcVertex + stNormalOffset, pcNormals + stVertex * 12, kVectorBytes);
        if constexpr (bColors)
        {
            const std::uint32_t uiColor = PackRounded(pkColors[stVertex]);
            std::memcpy(pcVertex + stColorOffset, &uiColor, 4);
        }
        CopyTextures(pcVertex, stVertex);
    };

    const std::size_t stWideEnd = std::min<std::size_t>(uiEnd, uiTotal > 0 ? uiTotal - 1 : 0);
    std::uint8_t* pcVertex = pcDest;
    std::size_t st = uiFirst;
    for (; st < stWideEnd; ++st, pcVertex += stStride)
        CopyVertex(pcVertex, st, std::integral_constant<std::size_t, 16>());
    for (; st < uiEnd; ++st, pcVertex += stStride)
        CopyVertex(pcVertex, st, std::integral_constant<std::size_t, 12>());
}

using PackWholeLoop = void (*)(const PackSources&, std::uint8_t*, std::uint32_t, std::uint32_t, std::uint32_t);
constexpr std::uint32_t uiMaxSpecialisedSets = 4;

template <bool bNormals, bool bColors> constexpr std::array<PackWholeLoop, uiMaxSpecialisedSets> WholeLoopsForSets()
{
    return {&PackWholeVertices<bNormals, bColors, 1>, &PackWholeVertices<bNormals, bColors, 2>,
            &PackWholeVertices<bNormals, bColors, 3>, &PackWholeVertices<bNormals, bColors, 4>};
}

// The specialised loop for a layout, indexed [normals][colours][sets - 1].
constexpr std::array<std::array<std::array<PackWholeLoop, uiMaxSpecialisedSets>, 2>, 2> aakWholeLoops = {{
    {{WholeLoopsForSets<false, false>(), WholeLoopsForSets<false, true>()}},
    {{WholeLoopsForSets<true, false>(), WholeLoopsForSets<true, true>()}},
}};
} // namespace

NiDX9VertexBufferPacker::NiDX9VertexBufferPacker(IDirect3DDevice9* pkDevice)
    : m_pkDevice(pkDevice), m_bDirectWrites(D3D9LockedMemoryIsOrdinary())
{
    if (m_pkDevice)
        m_pkDevice->AddRef();
}

NiDX9VertexBufferPacker::~NiDX9VertexBufferPacker()
{
    NiEngineFree(m_pcStaging);
    if (m_pkDevice)
        m_pkDevice->Release();
}

NiDX9VertexBufferPacker::Layout NiDX9VertexBufferPacker::ComputeVertexLayout(
    const NiGeometryData* pkData, const NiSkinPartition::Partition* pkPartition)
{
    Layout kLayout;
    kLayout.uiFVF = D3DFVF_XYZ;
    kLayout.uiStride = 12;
    if (pkPartition && pkPartition->m_usBones > 0)
    {
        kLayout.bWeights = true;
        kLayout.uiFVF = D3DFVF_XYZB3;
        kLayout.uiStride += 12;
    }
    if (pkData && pkData->GetNormals())
    {
        kLayout.bNormals = true;
        kLayout.uiNormalOffset = kLayout.uiStride;
        kLayout.uiFVF |= D3DFVF_NORMAL;
        kLayout.uiStride += 12;
    }
    if (pkData && pkData->GetColors())
    {
        kLayout.bColors = true;
        kLayout.uiColorOffset = kLayout.uiStride;
        kLayout.uiFVF |= D3DFVF_DIFFUSE;
        kLayout.uiStride += 4;
    }
    const std::uint32_t uiDataSets = pkData ? pkData->GetTextureSets() : 0;
    // No texture sets still declares one (unwritten); the stage limit may leave none.
    std::uint32_t uiSets = uiDataSets ? uiDataSets : 1;
    uiSets = std::min<std::uint32_t>(uiSets, NiD3DPassLimits::GetMaxTextureBlendStages());
    uiSets = std::min<std::uint32_t>(uiSets, 8);
    kLayout.uiTextureSets = uiSets;
    kLayout.uiTextureOffset = kLayout.uiStride;
    kLayout.uiFVF |= uiSets << D3DFVF_TEXCOUNT_SHIFT;
    kLayout.uiStride += 8 * uiSets;
    return kLayout;
}

bool NiDX9VertexBufferPacker::AllocateStream(NiDX9MeshStreamData* pkStream, std::uint32_t uiStream)
{
    if (!pkStream || !pkStream->m_pkGroup)
        return false;
    pkStream->m_pkGroup->FreeRange(pkStream, uiStream);
    NiDX9VertexBufferRange* pkRange = pkStream->m_pkGroup->AllocateRange(pkStream, uiStream);
    if (!pkRange)
        return false;
    if (uiStream < pkStream->GetStreamCount())
        pkStream->SetRange(uiStream, pkRange);
    return true;
}

NiDX9VertexBufferRange* NiDX9VertexBufferPacker::PrepareRange(NiDX9MeshStreamData* pkStream, const Layout& kLayout,
                                                              std::uint32_t uiVertices, bool bVolatile,
                                                              NiDX9VertexBufferRange* pkRange, std::uint32_t& uiFlags)
{
    if (!pkStream)
        return nullptr;
    if (pkStream->GetStreamCount() == 0)
        pkStream->SetStreamCount(1);
    pkStream->SetFVF(kLayout.uiFVF);
    pkStream->SetStride(0, kLayout.uiStride);
    pkStream->m_uiVertexCount = uiVertices;

    bool bNew = !pkRange || !pkRange->pkVertexBuffer || bVolatile;
    if (!bNew)
    {
        D3DVERTEXBUFFER_DESC kDesc{};
        pkRange->pkVertexBuffer->GetDesc(&kDesc);
        bNew = kDesc.Format != D3DFMT_VERTEXDATA || kDesc.FVF != kLayout.uiFVF ||
               kDesc.Size < std::uint64_t(uiVertices) * kLayout.uiStride ||
               pkRange->uiSize < std::uint64_t(uiVertices) * kLayout.uiStride;
    }
    if (!bNew)
        return pkRange;
    if (!AllocateStream(pkStream, 0))
        return nullptr;
    uiFlags = PACK_ALL;
    return pkStream->GetRange(0);
}

NiDX9VertexBufferRange* NiDX9VertexBufferPacker::PackGeometry(NiGeometryData* pkData, const NiSkinInstance* pkDeformer,
                                                              std::uint32_t uiFlags, NiDX9VertexBufferRange* pkRange,
                                                              std::uint8_t* pcDest)
{
    if (!pkData || !pkData->GetVertices())
        return nullptr;
    const Layout kLayout = ComputeVertexLayout(pkData, nullptr);
    const std::uint32_t uiVertices = pkData->GetVertexCount();
    if (!pcDest)
    {
        auto* pkStream = static_cast<NiDX9MeshStreamData*>(pkData->GetRendererData());
        pkRange = PrepareRange(pkStream, kLayout, uiVertices, pkData->GetConsistency() == NiGeometryData::VOLATILE,
                               pkRange, uiFlags);
        if (!pkRange)
            return nullptr;
    }
    const std::uint32_t uiStride = kLayout.uiStride;
    const std::uint32_t uiSets =
        (uiFlags & PACK_TEXTURES) ? std::min<std::uint32_t>(kLayout.uiTextureSets, pkData->GetTextureSets()) : 0;
    // Whether every byte of the locked range gets written, so that a staged lock need not read the old bytes first.
    const bool bWritesWhole = !pkDeformer && (uiFlags & PACK_POSITIONS) &&
                              (!kLayout.bNormals || (uiFlags & PACK_NORMALS)) &&
                              (!kLayout.bColors || (uiFlags & PACK_COLORS)) && uiSets == kLayout.uiTextureSets &&
                              pkRange && std::uint64_t(pkRange->uiSize) == std::uint64_t(uiVertices) * uiStride;
    PackLock kLock(*this, pkRange, pcDest, bWritesWhole);
    std::uint8_t* pcBase = kLock.Dest();
    if (!pcBase)
        return nullptr;
    if ((uiFlags & PACK_POSITIONS) && pkDeformer)
    {
        // The deformer writes positions (and normals, which then count as written).
        auto* pkNormalsOut = kLayout.bNormals ? reinterpret_cast<NiVector3*>(pcBase + kLayout.uiNormalOffset) : nullptr;
        pkDeformer->DeformVertices(pkData->GetVertices(), kLayout.bNormals ? pkData->GetNormals() : nullptr, uiVertices,
                                   reinterpret_cast<NiVector3*>(pcBase), pkNormalsOut, nullptr, nullptr, uiStride);
        uiFlags &= ~PACK_POSITIONS;
        if (kLayout.bNormals)
            uiFlags &= ~PACK_NORMALS;
    }
    // One pass over the vertices, each written whole from every array it takes, so that the output is written
    // once in order rather than once per part.
    const auto* pcPositions =
        (uiFlags & PACK_POSITIONS) ? reinterpret_cast<const std::uint8_t*>(pkData->GetVertices()) : nullptr;
    const auto* pcNormals = ((uiFlags & PACK_NORMALS) && kLayout.bNormals)
                                ? reinterpret_cast<const std::uint8_t*>(pkData->GetNormals())
                                : nullptr;
    const NiColorA* pkColors = ((uiFlags & PACK_COLORS) && kLayout.bColors) ? pkData->GetColors() : nullptr;
    const std::uint8_t* apcSets[8] = {};
    bool bEverySet = true;
    for (std::uint32_t uiSet = 0; uiSet < uiSets; ++uiSet)
    {
        apcSets[uiSet] = reinterpret_cast<const std::uint8_t*>(pkData->GetTextureSet(uiSet));
        bEverySet &= apcSets[uiSet] != nullptr;
    }
    // Every part of a standard layout written: one specialised loop, chosen here, packs whole vertices.
    if (m_bSpecialisedLoops && pcPositions && (pcNormals != nullptr) == kLayout.bNormals &&
        (pkColors != nullptr) == kLayout.bColors && uiSets == kLayout.uiTextureSets && uiSets >= 1 &&
        uiSets <= uiMaxSpecialisedSets && bEverySet && kLayout.uiNormalOffset == (kLayout.bNormals ? 12u : 0u) &&
        kLayout.uiColorOffset == (kLayout.bColors ? (kLayout.bNormals ? 24u : 12u) : 0u) &&
        kLayout.uiTextureOffset == 12u + (kLayout.bNormals ? 12u : 0u) + (kLayout.bColors ? 4u : 0u) &&
        uiStride == kLayout.uiTextureOffset + 8 * uiSets)
    {
        const PackSources kSources{pcPositions, pcNormals, pkColors, apcSets};
        const PackWholeLoop pfnLoop = aakWholeLoops[kLayout.bNormals][kLayout.bColors][uiSets - 1];
        if (!pcDest && bWritesWhole && !m_bWritingDirectly && m_pvLocked && pcBase == m_pcStaging)
        {
            // A staged lock that gets every byte: the vertices go through the start of the staging buffer a
            // block at a time, each block copied on to the locked memory while it is still in the cache, instead
            // of the whole range being written to the staging buffer and copied again at the unlock. The locked
            // memory still sees only sequential whole-block writes.
            auto* pcLocked = static_cast<std::uint8_t*>(m_pvLocked);
            const std::uint32_t uiBlock = std::max<std::uint32_t>(1, STAGING_BLOCK_BYTES / uiStride);
            for (std::uint32_t uiFirst = 0; uiFirst < uiVertices; uiFirst += uiBlock)
            {
                const std::uint32_t uiEnd = std::min(uiVertices, uiFirst + uiBlock);
                pfnLoop(kSources, m_pcStaging, uiFirst, uiEnd, uiVertices);
                std::memcpy(pcLocked + std::size_t(uiFirst) * uiStride, m_pcStaging,
                            std::size_t(uiEnd - uiFirst) * uiStride);
            }
            m_bStagingCopied = true;
        }
        else
        {
            pfnLoop(kSources, pcBase, 0, uiVertices, uiVertices);
        }
        ++m_uiSpecialisedPacks;
        return kLock.Finish() ? pkRange : nullptr;
    }
    for (std::uint32_t ui = 0; ui < uiVertices; ++ui)
    {
        std::uint8_t* pcVertex = pcBase + std::size_t(ui) * uiStride;
        if (pcPositions)
            std::memcpy(pcVertex, pcPositions + std::size_t(ui) * 12, 12);
        if (pcNormals)
            std::memcpy(pcVertex + kLayout.uiNormalOffset, pcNormals + std::size_t(ui) * 12, 12);
        if (pkColors)
        {
            const std::uint32_t uiColor = PackRounded(pkColors[ui]);
            std::memcpy(pcVertex + kLayout.uiColorOffset, &uiColor, 4);
        }
        for (std::uint32_t uiSet = 0; uiSet < uiSets; ++uiSet)
        {
            if (apcSets[uiSet])
                std::memcpy(pcVertex + kLayout.uiTextureOffset + 8 * uiSet, apcSets[uiSet] + std::size_t(ui) * 8, 8);
        }
    }
    return kLock.Finish() ? pkRange : nullptr;
}

NiDX9VertexBufferRange* NiDX9VertexBufferPacker::PackSkinPartition(NiGeometryData* pkData, const NiSkinInstance*,
                                                                   NiSkinPartition::Partition* pkPartition,
                                                                   std::uint32_t uiFlags,
                                                                   NiDX9VertexBufferRange* pkRange,
                                                                   std::uint8_t* pcDest)
{
    if (!pkData || !pkPartition || !pkData->GetVertices() || !pkPartition->m_pusVertexMap)
        return nullptr;
    const std::uint32_t uiVertices = pkPartition->m_usVertices;
    const std::uint32_t uiBonesPerVertex = pkPartition->m_usBonesPerVertex;
    // The XYZB3 slot holds three weights: more than four bones per vertex cannot be expressed.
    if (uiBonesPerVertex > 4 || (pkPartition->m_usBones > 0 && uiBonesPerVertex > 0 && !pkPartition->m_pfWeights))
        return nullptr;
    for (std::uint32_t ui = 0; ui < uiVertices; ++ui)
    {
        if (pkPartition->m_pusVertexMap[ui] >= pkData->GetVertexCount())
            return nullptr;
    }
    const Layout kLayout = ComputeVertexLayout(pkData, pkPartition);
    if (!pcDest)
    {
        auto* pkStream = static_cast<NiDX9MeshStreamData*>(pkPartition->m_pkBuffData);
        pkRange = PrepareRange(pkStream, kLayout, uiVertices, pkData->GetConsistency() == NiGeometryData::VOLATILE,
                               pkRange, uiFlags);
        if (!pkRange)
            return nullptr;
    }
    PackLock kLock(*this, pkRange, pcDest);
    std::uint8_t* pcBase = kLock.Dest();
    if (!pcBase)
        return nullptr;
    const std::uint32_t uiStride = kLayout.uiStride;
    const std::uint16_t* pusMap = pkPartition->m_pusVertexMap;
    for (std::uint32_t ui = 0; ui < uiVertices; ++ui)
    {
        std::uint8_t* pcVertex = pcBase + std::size_t(ui) * uiStride;
        const std::uint32_t uiSource = pusMap[ui];
        if (uiFlags & PACK_POSITIONS)
        {
            std::memcpy(pcVertex, &pkData->GetVertices()[uiSource], 12);
            if (kLayout.bWeights && uiBonesPerVertex > 0)
            {
                // b - 1 weights, and the b-th too when b is 1 or 3; at most the slot's three.
                const float* pfWeights = pkPartition->m_pfWeights + std::size_t(ui) * uiBonesPerVertex;
                std::uint32_t uiWritten = uiBonesPerVertex - 1;
                if (uiBonesPerVertex == 1 || uiBonesPerVertex == 3)
                    uiWritten = uiBonesPerVertex;
                uiWritten = std::min<std::uint32_t>(uiWritten, 3);
                std::memcpy(pcVertex + kLayout.uiWeightOffset, pfWeights, 4 * std::size_t(uiWritten));
            }
        }
        if ((uiFlags & PACK_NORMALS) && kLayout.bNormals)
            std::memcpy(pcVertex + kLayout.uiNormalOffset, &pkData->GetNormals()[uiSource], 12);
        if ((uiFlags & PACK_COLORS) && kLayout.bColors)
        {
            const std::uint32_t uiColor = PackRounded(pkData->GetColors()[uiSource]);
            std::memcpy(pcVertex + kLayout.uiColorOffset, &uiColor, 4);
        }
        if ((uiFlags & PACK_TEXTURES) && pkData->GetTextureSets())
        {
            const std::uint32_t uiSets = std::min<std::uint32_t>(kLayout.uiTextureSets, pkData->GetTextureSets());
            for (std::uint32_t uiSet = 0; uiSet < uiSets; ++uiSet)
                std::memcpy(pcVertex + kLayout.uiTextureOffset + 8 * uiSet, &pkData->GetTextureSet(uiSet)[uiSource], 8);
        }
    }
    return kLock.Finish() ? pkRange : nullptr;
}

NiDX9VertexBufferRange* NiDX9VertexBufferPacker::PackScreenSpace(NiDX9MeshStreamData* pkStream,
                                                                 std::uint32_t uiVertices, const NiVector2* pkPositions,
                                                                 const NiColorA* pkColors, const NiVector2* pkTextures,
                                                                 std::uint32_t uiFlags, NiDX9VertexBufferRange* pkRange,
                                                                 std::uint8_t* pcDest)
{
    if (uiVertices == 0 || !pkPositions)
        return pkRange;
    Layout kLayout;
    kLayout.uiFVF = D3DFVF_XYZRHW;
    kLayout.uiStride = 16;
    if (pkColors)
    {
        kLayout.bColors = true;
        kLayout.uiColorOffset = kLayout.uiStride;
        kLayout.uiFVF |= D3DFVF_DIFFUSE;
        kLayout.uiStride += 4;
    }
    if (pkTextures)
    {
        kLayout.uiTextureSets = 1;
        kLayout.uiTextureOffset = kLayout.uiStride;
        kLayout.uiFVF |= D3DFVF_TEX1;
        kLayout.uiStride += 8;
    }
    if (!pcDest)
    {
        pkRange = PrepareRange(pkStream, kLayout, uiVertices, false, pkRange, uiFlags);
        if (!pkRange)
            return nullptr;
    }
    PackLock kLock(*this, pkRange, pcDest);
    std::uint8_t* pcBase = kLock.Dest();
    if (!pcBase)
        return nullptr;
    for (std::uint32_t ui = 0; ui < uiVertices; ++ui)
    {
        std::uint8_t* pcVertex = pcBase + std::size_t(ui) * kLayout.uiStride;
        if (uiFlags & PACK_POSITIONS)
        {
            const float afPosition[4] = {pkPositions[ui].u, pkPositions[ui].v, 0.0f, 1.0f};
            std::memcpy(pcVertex, afPosition, 16);
        }
        if ((uiFlags & PACK_COLORS) && pkColors)
        {
            const std::uint32_t uiColor = PackRounded(pkColors[ui]);
            std::memcpy(pcVertex + kLayout.uiColorOffset, &uiColor, 4);
        }
        if ((uiFlags & PACK_NORMALS) && pkTextures)
            std::memcpy(pcVertex + kLayout.uiTextureOffset, &pkTextures[ui], 8);
    }
    return kLock.Finish() ? pkRange : nullptr;
}

void* NiDX9VertexBufferPacker::LockVertexBuffer(IDirect3DVertexBuffer9* pkBuffer, std::uint32_t uiOffset,
                                                std::uint32_t uiSize, std::uint32_t uiFlags, bool bWritesWhole)
{
    if (!pkBuffer)
        return nullptr;
    // The packer's lock is held from before the buffer's lock until after its unlock, so threads sharing the
    // packer also take turns on the buffer itself.
    m_kLock.lock();
    void* pvLocked = nullptr;
    if (FAILED(pkBuffer->Lock(uiOffset, uiSize, &pvLocked, uiFlags)) || !pvLocked)
    {
        m_kLock.unlock();
        return nullptr;
    }
    m_pvLocked = pvLocked;
    m_uiLockedSize = uiSize;
    m_bWritingDirectly = m_bDirectWrites;
    if (m_bWritingDirectly)
        return pvLocked;
    if (m_uiStagingSize < uiSize)
    {
        NiEngineFree(m_pcStaging);
        m_pcStaging = static_cast<std::uint8_t*>(NiEngineAlloc(uiSize));
        m_uiStagingSize = m_pcStaging ? uiSize : 0;
        if (!m_pcStaging)
        {
            m_pvLocked = nullptr;
            m_uiLockedSize = 0;
            pkBuffer->Unlock();
            m_kLock.unlock();
            return nullptr;
        }
    }
    // Old contents matter only when the lock keeps them and the caller does not overwrite them all.
    if (!bWritesWhole && !(uiFlags & (D3DLOCK_DISCARD | D3DLOCK_NOOVERWRITE)))
        std::memcpy(m_pcStaging, pvLocked, uiSize);
    return m_pcStaging;
}

bool NiDX9VertexBufferPacker::UnlockVertexBuffer(IDirect3DVertexBuffer9* pkBuffer)
{
    if (!m_bWritingDirectly && !m_bStagingCopied && m_pvLocked && m_pcStaging)
        std::memcpy(m_pvLocked, m_pcStaging, m_uiLockedSize);
    m_bStagingCopied = false;
    m_pvLocked = nullptr;
    m_uiLockedSize = 0;
    m_bWritingDirectly = false;
    const bool bUnlocked = pkBuffer && SUCCEEDED(pkBuffer->Unlock());
    m_kLock.unlock();
    return bUnlocked;
}

void NiDX9VertexBufferPacker::CopyStrided(void* pvDest, const void* pvSource, std::uint32_t uiDestStride,
                                          std::uint32_t uiSize, std::uint32_t uiCount)
{
    if (!pvDest || !pvSource)
        return;
    auto* pcDest = static_cast<std::uint8_t*>(pvDest);
    const auto* pcSource = static_cast<const std::uint8_t*>(pvSource);
    for (std::uint32_t ui = 0; ui < uiCount; ++ui)
        std::memcpy(pcDest + std::size_t(ui) * uiDestStride, pcSource + std::size_t(ui) * uiSize, uiSize);
}
