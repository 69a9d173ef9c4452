/*
 * Describes the layout of a vertex over several streams, turns it into a Direct3D vertex
 * declaration and fills vertex buffers to match. Changing an entry drops the built declaration;
 * the next call that needs it runs BuildD3DDeclaration, which also works out the offsets and
 * strides that packing relies on. PackStream finds or allocates the buffer range, locks it and
 * hands the selected entries to PackEntry, which picks a source array and a conversion function
 * for each. With a skin but no partition, float positions and normals are deformed on the CPU
 * straight into the buffer instead.
 */
#include "NiD3DShaderDeclaration.h"

#include <d3d9.h>

#include "NiAdditionalGeometryData.h"
#include "NiColor.h"
#include "NiDX9MeshStreamData.h"
#include "NiDX9Renderer.h"
#include "NiDX9VertexBufferPacker.h"
#include "NiDX9VertexBufferPool.h"
#include "NiGeometryData.h"
#include "NiSkinInstance.h"
#include "NiVector2.h"
#include "NiVector3.h"

namespace
{
// Bytes of each D3DDECLTYPE, indexed by its value from FLOAT1 (0) to FLOAT16_4 (16). Offsets and
// strides are summed from these.
constexpr std::uint32_t s_auiTypeSizes[17] = {4, 8, 12, 16, 4, 4, 4, 8, 4, 4, 8, 4, 8, 4, 4, 4, 8};

// The additional-geometry-data kinds the packers read.
constexpr std::uint32_t KIND_FLOAT1 = NiAdditionalGeometryData::AGD_NITYPE_FLOAT1;
// PackEntry reaches the float kinds by adding a component count less one to KIND_FLOAT1, so the
// four have to stay consecutive.
constexpr std::uint32_t KIND_FLOAT2 = NiAdditionalGeometryData::AGD_NITYPE_FLOAT2;
constexpr std::uint32_t KIND_FLOAT3 = NiAdditionalGeometryData::AGD_NITYPE_FLOAT3;
constexpr std::uint32_t KIND_FLOAT4 = NiAdditionalGeometryData::AGD_NITYPE_FLOAT4;
// The byte kinds are reached the same way: three bones give KIND_UBYTE1 + 2.
constexpr std::uint32_t KIND_UBYTE1 = NiAdditionalGeometryData::AGD_NITYPE_UBYTE1;

// Bytes of one component as the packers read it (blend values are floats).
std::uint32_t KindComponentSize(std::uint32_t uiKind)
{
    if (uiKind >= NiAdditionalGeometryData::AGD_NITYPE_BLEND1)
        return 4;
    return NiAdditionalGeometryData::GetComponentWidth(uiKind);
}

// Translates an input number into a Direct3D usage and usage index. The table is indexed by the
// input, so its order has to match the INPUT_ constants. Only texture coordinates get an index
// other than 0: INPUT_TEXCOORD0 + 3 becomes TEXCOORD with index 3. Past INPUT_BINORMAL it returns
// false and leaves both outputs alone; such inputs need the SetEntry overload that takes the usage
// directly.
bool InputUsage(std::uint32_t uiInput, std::uint32_t& uiUsage, std::uint32_t& uiIndex)
{
    static const std::uint8_t s_aucUsage[15] = {
        D3DDECLUSAGE_POSITION, D3DDECLUSAGE_BLENDWEIGHT, D3DDECLUSAGE_BLENDINDICES, D3DDECLUSAGE_NORMAL,
        D3DDECLUSAGE_COLOR,    D3DDECLUSAGE_TEXCOORD,    D3DDECLUSAGE_TEXCOORD,     D3DDECLUSAGE_TEXCOORD,
        D3DDECLUSAGE_TEXCOORD, D3DDECLUSAGE_TEXCOORD,    D3DDECLUSAGE_TEXCOORD,     D3DDECLUSAGE_TEXCOORD,
        D3DDECLUSAGE_TEXCOORD, D3DDECLUSAGE_TANGENT,     D3DDECLUSAGE_BINORMAL};
    if (uiInput > NiD3DShaderDeclaration::INPUT_BINORMAL)
        return false;
    uiUsage = s_aucUsage[uiInput];
    uiIndex = (uiInput >= NiD3DShaderDeclaration::INPUT_TEXCOORD0 && uiInput <= NiD3DShaderDeclaration::INPUT_TEXCOORD7)
                  ? uiInput - NiD3DShaderDeclaration::INPUT_TEXCOORD0
                  : 0;
    return true;
}
} // namespace

// A type outside the table counts as 0 bytes, so it adds nothing to a stride.
std::uint32_t NiD3DShaderDeclaration::GetTypeSize(std::uint32_t uiType)
{
    return uiType < 17 ? s_auiTypeSizes[uiType] : 0;
}

NiD3DShaderDeclaration* NiD3DShaderDeclaration::CreateDeclaration(NiDX9Renderer* pkRenderer,
                                                                  std::uint32_t uiEntriesPerStream,
                                                                  std::uint32_t uiStreamCount)
{
    // Both limits are checked before anything is allocated, and null tells the caller that the
    // layout does not fit.
    if (!pkRenderer || uiStreamCount > pkRenderer->GetDeviceCaps().MaxStreams ||
        uiEntriesPerStream > MAX_ENTRIES_PER_STREAM)
        return nullptr;
    return new NiD3DShaderDeclaration(pkRenderer->GetD3DDevice(), pkRenderer->GetVertexBufferPacker(),
                                      pkRenderer->IsMixedVertexProcessing(), uiEntriesPerStream, uiStreamCount);
}

// For callers without a renderer object: the stream limit comes from the caller, and mixed vertex
// processing is off, so PackStream leaves the software flag of the stream data untouched.
NiD3DShaderDeclaration* NiD3DShaderDeclaration::CreateDeclaration(IDirect3DDevice9* pkDevice,
                                                                  NiDX9VertexBufferPacker* pkPacker,
                                                                  std::uint32_t uiMaxStreams,
                                                                  std::uint32_t uiEntriesPerStream,
                                                                  std::uint32_t uiStreamCount)
{
    if (uiStreamCount > uiMaxStreams || uiEntriesPerStream > MAX_ENTRIES_PER_STREAM)
        return nullptr;
    return new NiD3DShaderDeclaration(pkDevice, pkPacker, false, uiEntriesPerStream, uiStreamCount);
}

NiD3DShaderDeclaration::NiD3DShaderDeclaration(IDirect3DDevice9* pkDevice, NiDX9VertexBufferPacker* pkPacker,
                                               bool bMixedVertexProcessing, std::uint32_t uiEntriesPerStream,
                                               std::uint32_t uiStreamCount)
    : m_spPacker(pkPacker), m_pkDevice(pkDevice), m_bMixedVertexProcessing(bMixedVertexProcessing),
      m_uiEntriesPerStream(uiEntriesPerStream), m_uiStreamCount(uiStreamCount), m_kStreams(uiStreamCount)
{
    // Balanced by the Release in the destructor; a null device is accepted here, but
    // BuildD3DDeclaration then yields no declaration.
    if (m_pkDevice)
        m_pkDevice->AddRef();
    for (Stream& kStream : m_kStreams)
        kStream.kEntries.resize(uiEntriesPerStream);
}

NiD3DShaderDeclaration::~NiD3DShaderDeclaration()
{
    if (m_pkD3DDeclaration)
        m_pkD3DDeclaration->Release();
    if (m_pkDevice)
        m_pkDevice->Release();
}

// Every edit of an entry has to end here. The flag makes the next build recompute offsets and
// strides, and releasing the old object at once keeps a stale layout from being handed out.
void NiD3DShaderDeclaration::MarkChanged()
{
    m_bChanged = true;
    if (m_pkD3DDeclaration)
    {
        m_pkD3DDeclaration->Release();
        m_pkD3DDeclaration = nullptr;
    }
}

const NiD3DShaderDeclaration::Entry* NiD3DShaderDeclaration::GetEntry(std::uint32_t uiStream,
                                                                      std::uint32_t uiEntry) const
{
    if (uiStream >= m_uiStreamCount || uiEntry >= m_uiEntriesPerStream)
        return nullptr;
    return &m_kStreams[uiStream].kEntries[uiEntry];
}

// Beware of the argument order: this overload takes the entry before the stream, the long one
// takes the stream first. All are plain integers, so the compiler does not notice a swap.
bool NiD3DShaderDeclaration::SetEntry(std::uint32_t uiEntry, std::uint32_t uiStream, std::uint32_t uiKind,
                                      std::uint32_t uiType, std::uint32_t uiMethod)
{
    std::uint32_t uiUsage = 0, uiIndex = 0;
    if (!InputUsage(uiKind, uiUsage, uiIndex))
        return false;
    return SetEntry(uiStream, uiEntry, uiEntry, uiKind, uiType, uiUsage, uiIndex, uiMethod);
}

bool NiD3DShaderDeclaration::SetEntryForInput(std::uint32_t uiEntry, std::uint32_t uiRegister, std::uint32_t uiInput,
                                              std::uint32_t uiType, std::uint32_t uiStream)
{
    std::uint32_t uiUsage = 0, uiIndex = 0;
    if (!InputUsage(uiInput, uiUsage, uiIndex))
        return false;
    return SetEntry(uiStream, uiEntry, uiRegister, uiInput, uiType, uiUsage, uiIndex, 0);
}

// The other setters end up here. The unnamed third argument, the register number, is accepted but
// has no effect on the entry.
bool NiD3DShaderDeclaration::SetEntry(std::uint32_t uiStream, std::uint32_t uiEntry, std::uint32_t,
                                      std::uint32_t uiInput, std::uint32_t uiType, std::uint32_t uiUsage,
                                      std::uint32_t uiUsageIndex, std::uint32_t uiMethod)
{
    if (uiStream >= m_uiStreamCount || uiEntry >= m_uiEntriesPerStream || uiType > TYPE_UNUSED)
        return false;
    // Blend weights are stored as three floats whatever type was asked for, matching PackEntry,
    // which reads at most three weights per vertex. Done before the comparison below, so that
    // repeating a call with another type does not count as a change.
    if (uiInput == INPUT_BLENDWEIGHT)
        uiType = D3DDECLTYPE_FLOAT3;
    Entry& kEntry = m_kStreams[uiStream].kEntries[uiEntry];
    // Setting an entry to what it already holds keeps the built declaration, which spares a new
    // CreateVertexDeclaration.
    if (kEntry.uiInput == uiInput && kEntry.uiType == uiType && kEntry.uiUsage == uiUsage &&
        kEntry.uiUsageIndex == uiUsageIndex && kEntry.uiMethod == uiMethod)
        return true;
    kEntry.uiInput = uiInput;
    kEntry.uiType = uiType;
    kEntry.uiUsage = uiUsage;
    kEntry.uiUsageIndex = uiUsageIndex;
    kEntry.uiMethod = uiMethod;
    MarkChanged();
    return true;
}

// Unlike SetEntry this does not compare first: clearing an entry that is already clear still
// forces a rebuild.
bool NiD3DShaderDeclaration::ClearEntry(std::uint32_t uiEntry, std::uint32_t uiStream)
{
    if (uiStream >= m_uiStreamCount || uiEntry >= m_uiEntriesPerStream)
        return false;
    m_kStreams[uiStream].kEntries[uiEntry] = Entry{};
    MarkChanged();
    return true;
}

bool NiD3DShaderDeclaration::ClearStream(std::uint32_t uiStream)
{
    if (uiStream >= m_uiStreamCount)
        return false;
    for (Entry& kEntry : m_kStreams[uiStream].kEntries)
        kEntry = Entry{};
    MarkChanged();
    return true;
}

// The stride is worked out by the build, so a pending change is built first. The result holds even
// if the device refuses the declaration, because the strides are stored before that call.
std::uint32_t NiD3DShaderDeclaration::GetStreamStride(std::uint32_t uiStream)
{
    if (uiStream >= m_uiStreamCount)
        return 0;
    if (m_bChanged)
        BuildD3DDeclaration();
    return m_kStreams[uiStream].uiStride;
}

bool NiD3DShaderDeclaration::GetD3DDeclaration(IDirect3DVertexDeclaration9*& pkDeclaration,
                                               std::uint32_t& uiStreamCount)
{
    if (m_bChanged)
        BuildD3DDeclaration();
    // Handed out without an extra reference: the next change of an entry releases it, so a caller
    // who keeps it longer has to add its own.
    pkDeclaration = m_pkD3DDeclaration;
    uiStreamCount = m_uiStreamCount;
    return m_pkD3DDeclaration != nullptr;
}

// Returns the cached declaration while nothing has changed; otherwise walks the entries in order,
// lays them end to end in each stream and creates the Direct3D object. Null means no entry is in
// use, there is no device, or creation failed. In these cases m_bChanged stays set, so the next
// call tries again.
IDirect3DVertexDeclaration9* NiD3DShaderDeclaration::BuildD3DDeclaration()
{
    if (!m_bChanged)
        return m_pkD3DDeclaration;
    if (m_pkD3DDeclaration)
    {
        m_pkD3DDeclaration->Release();
        m_pkD3DDeclaration = nullptr;
    }

    // Offsets and strides first, so that an empty stream reports 0 even when nothing is built.
    m_kElements.clear();
    for (std::uint32_t uiStream = 0; uiStream < m_uiStreamCount; ++uiStream)
    {
        Stream& kStream = m_kStreams[uiStream];
        kStream.bUsed = false;
        std::uint32_t uiOffset = 0;
        for (Entry& kEntry : kStream.kEntries)
        {
            // Free and unused entries take no bytes, so the entries after them move up.
            if (kEntry.uiInput == INPUT_FREE || kEntry.uiType == TYPE_UNUSED)
                continue;
            kStream.bUsed = true;
            // Position as FLOAT3, normal as FLOAT3 and one FLOAT2 texture set get offsets 0, 12
            // and 24, and the stream a stride of 32.
            kEntry.uiOffset = uiOffset;
            m_kElements.push_back(
                D3DVERTEXELEMENT9{static_cast<WORD>(uiStream), static_cast<WORD>(uiOffset),
                                  static_cast<BYTE>(kEntry.uiType), static_cast<BYTE>(kEntry.uiMethod),
                                  static_cast<BYTE>(kEntry.uiUsage), static_cast<BYTE>(kEntry.uiUsageIndex)});
            uiOffset += GetTypeSize(kEntry.uiType);
        }
        kStream.uiStride = uiOffset;
    }
    if (m_kElements.empty())
        return nullptr;
    // The end marker that Direct3D requires (the values of D3DDECL_END); without it
    // CreateVertexDeclaration would read past the array.
    m_kElements.push_back(D3DVERTEXELEMENT9{0xFF, 0, D3DDECLTYPE_UNUSED, 0, 0, 0});

    if (!m_pkDevice || FAILED(m_pkDevice->CreateVertexDeclaration(m_kElements.data(), &m_pkD3DDeclaration)))
    {
        m_pkD3DDeclaration = nullptr;
        return nullptr;
    }
    m_bChanged = false;
    return m_pkD3DDeclaration;
}

// Fills one entry's field in uiVertices vertices. It chooses the source array, its kind and its
// stride from the entry's input, then looks up a function that converts that kind to the output
// type. pucOut already points at the field in the first vertex. A missing source array is passed
// on as null rather than skipped, so pack functions have to cope with it; a pair of types without
// a function writes nothing.
void NiD3DShaderDeclaration::PackEntry(const Entry& kEntry, NiGeometryData* pkData,
                                       const NiSkinPartition::Partition* pkPartition, std::uint32_t uiVertices,
                                       std::uint32_t uiStride, std::uint8_t* pucOut) const
{
    if (kEntry.uiType == TYPE_UNUSED || kEntry.uiInput == INPUT_FREE)
        return;
    std::uint32_t uiOutputType = kEntry.uiType;
    // Bone indices declared as D3DCOLOR are written as four plain bytes. Both types take 4 bytes,
    // so offset and stride still hold; the declaration itself keeps D3DCOLOR.
    if (uiOutputType == D3DDECLTYPE_D3DCOLOR && kEntry.uiInput == INPUT_BLENDINDICES)
        uiOutputType = D3DDECLTYPE_UBYTE4;

    PackArgs kArgs;
    kArgs.uiOutputType = uiOutputType;
    kArgs.uiOutputSize = GetTypeSize(uiOutputType);
    kArgs.uiOutputStride = uiStride;
    kArgs.pucOutput = pucOut;
    kArgs.uiVertexCount = uiVertices;
    // With a partition, vertices are picked from the data's arrays through this map; without one
    // they are taken in order.
    kArgs.pusIndices = pkPartition ? pkPartition->m_pusVertexMap : nullptr;
    std::uint32_t uiKind = 0;
    const std::uint32_t uiDataVertices = pkData->GetVertexCount();

    switch (kEntry.uiInput)
    {
    case INPUT_POSITION:
        uiKind = KIND_FLOAT3;
        kArgs.pvSource = pkData->GetVertices();
        break;
    case INPUT_NORMAL:
        uiKind = KIND_FLOAT3;
        kArgs.pvSource = pkData->GetNormals();
        break;
    case INPUT_COLOR:
        uiKind = KIND_FLOAT4;
        kArgs.pvSource = pkData->GetColors();
        break;
    case INPUT_TANGENT:
    case INPUT_BINORMAL:
        uiKind = KIND_FLOAT3;
        // The normals array holds three runs of the data's full vertex count: normals, binormals,
        // tangents. With 100 vertices the binormals start at 100 and the tangents at 200. The
        // partition's smaller count must not be used here. Method 0 means the extra runs are not
        // there to point at.
        if (pkData->GetNormals() && pkData->GetNormalBinormalTangentMethod() != 0)
            kArgs.pvSource =
                pkData->GetNormals() + std::size_t(uiDataVertices) * (kEntry.uiInput == INPUT_BINORMAL ? 1u : 2u);
        break;
    case INPUT_BLENDWEIGHT:
    case INPUT_BLENDINDICES:
    {
        // Both belong to the partition already: no vertex map. More than four bones per vertex packs nothing.
        kArgs.pusIndices = nullptr;
        const std::uint32_t uiBones = pkPartition ? pkPartition->m_usBonesPerVertex : 0;
        if (uiBones > 4)
            return;
        if (kEntry.uiInput == INPUT_BLENDWEIGHT)
        {
            // Two bones read as FLOAT2 with a stride of 8. Four bones read as FLOAT3 with a stride
            // of 16: three weights are taken and the fourth is stepped over. Without bones the
            // source is null.
            uiKind = uiBones == 0 ? KIND_FLOAT3 : KIND_FLOAT1 + (uiBones < 4 ? uiBones : 3) - 1;
            kArgs.pvSource = uiBones ? pkPartition->m_pfWeights : nullptr;
            kArgs.uiSourceStride = uiBones == 4 ? 16 : 4 * uiBones;
            kArgs.uiSourceComponents = uiBones < 4 ? uiBones : 3;
        }
        else
        {
            // Indices are one byte per bone with no padding: three bones give the three-byte kind
            // and a stride of 3. Without bones the four-byte kind is used with a null source.
            uiKind = uiBones == 0 ? KIND_UBYTE1 + 3 : KIND_UBYTE1 + uiBones - 1;
            kArgs.pvSource = uiBones ? pkPartition->m_pucBonePalette : nullptr;
            kArgs.uiSourceStride = uiBones;
            kArgs.uiSourceComponents = uiBones;
        }
        kArgs.uiSourceComponentSize = KindComponentSize(uiKind);
        if (const PackFunction pfnPack = GetPackFunction(uiOutputType, uiKind))
            pfnPack(kArgs);
        // Leaves here because the common tail would overwrite the stride and component size set
        // above.
        return;
    }
    default:
        if (kEntry.uiInput >= INPUT_TEXCOORD0 && kEntry.uiInput <= INPUT_TEXCOORD7)
        {
            uiKind = KIND_FLOAT2;
            const std::uint32_t uiSet = kEntry.uiInput - INPUT_TEXCOORD0;
            // A set the geometry does not have gives a null source instead of reading beyond the
            // last set.
            kArgs.pvSource = uiSet < pkData->GetTextureSets() ? pkData->GetTextureSet(uiSet) : nullptr;
            break;
        }
        if (kEntry.uiInput & INPUT_EXTRA_DATA)
        {
            // A stream of the additional data: its kind and layout come from a file, so the stream must exist, be
            // of a known kind and hold every vertex the data has inside its block.
            const NiAdditionalGeometryData* pkExtra = pkData->GetAdditionalGeometryData();
            void* pvSource = nullptr;
            std::uint32_t uiType = 0, uiTotal = 0, uiUnit = 0, uiSourceStride = 0;
            std::uint16_t usCount = 0;
            // With the flag bit removed, the input number is the index of the additional data
            // stream.
            const std::uint32_t uiIndex = kEntry.uiInput & ~INPUT_EXTRA_DATA;
            if (!pkExtra ||
                !pkExtra->GetDataStream(uiIndex, pvSource, uiType, usCount, uiTotal, uiUnit, uiSourceStride) ||
                uiType == 0 || uiType >= NiAdditionalGeometryData::AGD_NITYPE_COUNT || !pvSource)
                return;
            const NiAdditionalGeometryData::NiAGDDataStream* pkRecord = pkExtra->GetDataStreamRecord(uiIndex);
            const NiAdditionalGeometryData::NiAGDDataBlock* pkBlock =
                pkRecord ? pkExtra->GetDataBlock(pkRecord->m_uiBlockIndex) : nullptr;
            // Kinds come in groups of four, with one to four components: kind 3 has 3, kind 5
            // starts the next group with 1.
            const std::uint32_t uiComponents = (uiType - 1) % 4 + 1;
            const std::uint64_t ulElement = std::uint64_t(uiComponents) * KindComponentSize(uiType);
            // Zero vertices has to leave here, or the subtraction below would wrap.
            if (!pkBlock || uiDataVertices == 0)
                return;
            // The last vertex needs only its element, not a whole stride: offset 12, stride 20,
            // 100 vertices and an 8-byte element need 12 + 1980 + 8 = 2000 bytes. Computed in 64
            // bits so that large values from a file cannot wrap. The data's count is used, not
            // uiVertices, since a vertex map may name any vertex.
            const std::uint64_t ulNeeded = std::uint64_t(pkRecord->m_uiBlockOffset) +
                                           std::uint64_t(uiSourceStride) * (uiDataVertices - 1) + ulElement;
            if (ulNeeded > pkBlock->m_uiDataBlockSize)
                return;
            uiKind = uiType;
            kArgs.pvSource = pvSource;
            kArgs.uiSourceStride = uiSourceStride;
            kArgs.uiSourceComponents = uiComponents;
            kArgs.uiSourceComponentSize = KindComponentSize(uiType);
            if (const PackFunction pfnPack = GetPackFunction(uiOutputType, uiKind))
                pfnPack(kArgs);
        }
        return;
    }

    // Only the plain float arrays get here, and they are tightly packed: FLOAT3 gives 3 components
    // and a stride of 12.
    kArgs.uiSourceComponents = (uiKind - 1) % 4 + 1;
    kArgs.uiSourceComponentSize = 4;
    kArgs.uiSourceStride = kArgs.uiSourceComponents * 4;
    if (const PackFunction pfnPack = GetPackFunction(uiOutputType, uiKind))
        pfnPack(kArgs);
}

// Packs one stream, either into memory given by pucDest or into a vertex buffer range that it
// locks itself. Returns the range used, which may be a new one in place of pkRange, so the caller
// has to take the result. Failure returns null, but a caller who gives pucDest and no range gets
// null on success too. With no vertices pkRange comes back as it was.
NiDX9VertexBufferRange* NiD3DShaderDeclaration::PackStream(NiGeometryData* pkData, const NiSkinInstance* pkSkin,
                                                           NiSkinPartition::Partition* pkPartition,
                                                           std::uint32_t uiParts, NiDX9VertexBufferRange* pkRange,
                                                           std::uint32_t uiStream, std::uint8_t* pucDest)
{
    if (!pkData || uiStream >= m_uiStreamCount)
        return nullptr;
    const std::uint32_t uiVertices = pkPartition ? pkPartition->m_usVertices : pkData->GetVertexCount();
    if (uiVertices == 0)
        return pkRange;
    // Has to come before any stride or offset is read, since the build is what sets them.
    IDirect3DVertexDeclaration9* pkDeclaration = BuildD3DDeclaration();
    if (!pkDeclaration)
        return nullptr;
    // A partition's vertex map names vertices of the data: one beyond them packs nothing.
    if (pkPartition)
    {
        if (!pkPartition->m_pusVertexMap)
            return nullptr;
        for (std::uint32_t v = 0; v < uiVertices; ++v)
            if (pkPartition->m_pusVertexMap[v] >= pkData->GetVertexCount())
                return nullptr;
    }

    const Stream& kStream = m_kStreams[uiStream];
    const std::uint32_t uiStride = kStream.uiStride;
    // A partition carries its own buffers; without one they belong to the geometry as a whole.
    NiDX9MeshStreamData* pkStreams =
        static_cast<NiDX9MeshStreamData*>(pkPartition ? pkPartition->m_pkBuffData : pkData->GetRendererData());
    // Stream data may be missing when the caller supplies the memory. The stride is recorded
    // before AllocateStream, which is not handed one.
    if (pkStreams)
    {
        pkStreams->SetVertexDeclaration(pkDeclaration);
        if (uiStream < pkStreams->GetStreamCount())
            pkStreams->SetStride(uiStream, uiStride);
        if (m_bMixedVertexProcessing)
            pkStreams->m_bSoftwareVP = m_bSoftwareVertexProcessing;
    }

    bool bLocked = false;
    if (!pucDest)
    {
        if (!pkStreams || !m_spPacker)
            return nullptr;
        // The old range is kept only if it has a buffer, the geometry is not volatile and the
        // vertices fit: 1000 vertices of 32 bytes need 32000.
        if (!pkRange || !pkRange->pkVertexBuffer || pkData->GetConsistency() == NiGeometryData::VOLATILE ||
            pkRange->uiSize < std::uint64_t(uiStride) * uiVertices)
        {
            if (!m_spPacker->AllocateStream(pkStreams, uiStream))
                return nullptr;
            pkRange = pkStreams->GetRange(uiStream);
            // A new range holds nothing useful yet, so all parts are packed, not just those the
            // caller reported as changed.
            uiParts = NiDX9VertexBufferPacker::PACK_ALL;
        }
        // Checked again because the range may have just been replaced by the one from
        // AllocateStream.
        if (!pkRange || !pkRange->pkVertexBuffer || pkRange->uiSize < std::uint64_t(uiStride) * uiVertices)
            return nullptr;
        pucDest = static_cast<std::uint8_t*>(m_spPacker->LockVertexBuffer(pkRange->pkVertexBuffer, pkRange->uiOffset,
                                                                          pkRange->uiSize, pkRange->uiLockFlags));
        if (!pucDest)
            return nullptr;
        // From here every path has to reach the unlock at the end; an early return added below
        // would leave the buffer locked.
        bLocked = true;
    }

    // With a partition the blend weights and indices are packed as they are, and nothing is
    // deformed here.
    const bool bSkinOnCPU = pkSkin && !pkPartition;
    const Entry* apkSkinned[4] = {}; // position, normal, binormal, tangent
    for (const Entry& kEntry : kStream.kEntries)
    {
        std::uint32_t uiPart = 0;
        switch (kEntry.uiInput)
        {
        case INPUT_POSITION:
            uiPart = NiDX9VertexBufferPacker::PACK_POSITIONS;
            break;
        case INPUT_NORMAL:
        case INPUT_TANGENT:
        case INPUT_BINORMAL:
            uiPart = NiDX9VertexBufferPacker::PACK_NORMALS;
            break;
        case INPUT_COLOR:
            uiPart = NiDX9VertexBufferPacker::PACK_COLORS;
            break;
        default:
            if (kEntry.uiInput >= INPUT_TEXCOORD0 && kEntry.uiInput <= INPUT_TEXCOORD7)
                uiPart = NiDX9VertexBufferPacker::PACK_TEXTURES;
            break;
        }
        // A part of 0 means no flag covers the entry, as with blend data and additional data, so
        // it is packed whatever uiParts says.
        if (uiPart && !(uiParts & uiPart))
            continue;
        // Skinning writes three floats: only an entry of three or four floats can take them (a fourth float is
        // packed as usual first).
        const bool bSkinnable = kEntry.uiType == D3DDECLTYPE_FLOAT3 || kEntry.uiType == D3DDECLTYPE_FLOAT4;
        if (bSkinOnCPU && bSkinnable &&
            (uiPart == NiDX9VertexBufferPacker::PACK_POSITIONS || uiPart == NiDX9VertexBufferPacker::PACK_NORMALS))
        {
            const int iSlot = kEntry.uiInput == INPUT_POSITION   ? 0
                              : kEntry.uiInput == INPUT_NORMAL   ? 1
                              : kEntry.uiInput == INPUT_BINORMAL ? 2
                                                                 : 3;
            apkSkinned[iSlot] = &kEntry;
            // Three floats are held back, as skinning will write all of them. A FLOAT4 goes on to
            // PackEntry for its fourth float, and skinning then overwrites the first three.
            if (kEntry.uiType == D3DDECLTYPE_FLOAT3)
                continue;
        }
        PackEntry(kEntry, pkData, pkPartition, uiVertices, uiStride, pucDest + kEntry.uiOffset);
    }

    if (bSkinOnCPU && apkSkinned[0] && pkData->GetVertices())
    {
        // Points at the field in the first vertex; DeformVertices gets the stride to step from
        // there to the next vertex.
        auto Destination = [&](int iSlot)
        { return apkSkinned[iSlot] ? reinterpret_cast<NiVector3*>(pucDest + apkSkinned[iSlot]->uiOffset) : nullptr; };
        const NiVector3* pkNormals = pkData->GetNormals();
        const bool bNormals = pkNormals && apkSkinned[1];
        // Binormals and tangents are deformed only as a pair and together with normals. If just
        // one of them is declared, it falls to the loop below.
        const bool bFrames =
            bNormals && pkData->GetNormalBinormalTangentMethod() != 0 && apkSkinned[2] && apkSkinned[3];
        pkSkin->DeformVertices(pkData->GetVertices(), pkNormals, uiVertices, Destination(0),
                               bNormals ? Destination(1) : nullptr, bFrames ? Destination(2) : nullptr,
                               bFrames ? Destination(3) : nullptr, uiStride);
        // What skinning did not write is packed as it stands.
        const bool abDeformed[4] = {true, bNormals, bFrames, bFrames};
        // Starts at 1 because positions were deformed. FLOAT4 entries are left out, having been
        // packed in the main loop.
        for (int i = 1; i < 4; ++i)
            if (apkSkinned[i] && !abDeformed[i] && apkSkinned[i]->uiType == D3DDECLTYPE_FLOAT3)
                PackEntry(*apkSkinned[i], pkData, pkPartition, uiVertices, uiStride, pucDest + apkSkinned[i]->uiOffset);
    }
    else if (bSkinOnCPU)
    {
        // No selected position entry or no source positions means nothing is deformed, so the
        // FLOAT3 entries held back above are packed unchanged.
        for (const Entry* pkEntry : apkSkinned)
            if (pkEntry && pkEntry->uiType == D3DDECLTYPE_FLOAT3)
                PackEntry(*pkEntry, pkData, pkPartition, uiVertices, uiStride, pucDest + pkEntry->uiOffset);
    }

    // Only a lock taken here is released; memory passed in as pucDest stays the caller's business.
    if (bLocked && !m_spPacker->UnlockVertexBuffer(pkRange->pkVertexBuffer))
        return nullptr;
    return pkRange;
}
