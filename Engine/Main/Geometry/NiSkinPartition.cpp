/*
 * Stores, loads, saves and compares the partitions of a skinned mesh. Loading reads the partition
 * count, allocates that many empty partitions and lets each read its own counts and arrays, the
 * counts first because they size what follows. Saving walks the same order, so the reader and the
 * writer of a partition must change together. A failed read returns at once and leaves the arrays
 * read so far in the partition, whose destructor frees them.
 */
#include "NiSkinPartition.h"

#include "NiEngineAlloc.h"
#include "NiObjectStream.h"
#include "NiRenderer.h"

#include <cstring>

namespace
{
// A new array of uiCount elements for the stream, after checking that the input holds them; null (the load marked
// as failed) otherwise.
template <class T> T* ReadPartitionArray(NiObjectStream& kStream, std::uint32_t uiCount)
{
    // The product is formed in 64 bits because 65535 x 65535 weights of four bytes exceed 32 bits.
    // Checking before allocating keeps a damaged count from requesting memory the input cannot
    // fill.
    if (!kStream.CheckInputHolds(std::uint64_t(uiCount) * sizeof(T)))
        return nullptr;
    T* pkArray = static_cast<T*>(NiEngineAlloc(std::size_t(uiCount) * sizeof(T)));
    if (!pkArray)
    {
        kStream.SetMalformed();
        return nullptr;
    }
    if (!kStream.ReadArray(pkArray, uiCount))
    {
        // The caller has not received the array yet, so it must be released here.
        NiEngineFree(pkArray);
        return nullptr;
    }
    return pkArray;
}

// A missing array equals only another missing one, even when the count is 0. Floats are compared
// by their bits, so 0.0 and -0.0 differ.
template <class T> bool PartitionArraysEqual(const T* pkA, const T* pkB, std::uint32_t uiCount)
{
    if (!pkA || !pkB)
        return pkA == pkB;
    return std::memcmp(pkA, pkB, std::size_t(uiCount) * sizeof(T)) == 0;
}
} // namespace

// Everything starts null or zero because a load can stop halfway, and the destructor then still
// visits every array pointer.
NiSkinPartition::Partition::Partition()
    : m_pusBones(nullptr), m_pfWeights(nullptr), m_pusVertexMap(nullptr), m_pucBonePalette(nullptr),
      m_pusTriList(nullptr), m_pusStripLengths(nullptr), m_usVertices(0), m_usTriangles(0), m_usBones(0), m_usStrips(0),
      m_usBonesPerVertex(0), m_pkBuffData(nullptr)
{
}

// Leaves m_pkBuffData alone: it belongs to the renderer, which has to release it before the
// partition goes.
NiSkinPartition::Partition::~Partition()
{
    NiEngineFree(m_pusBones);
    NiEngineFree(m_pfWeights);
    NiEngineFree(m_pusVertexMap);
    NiEngineFree(m_pucBonePalette);
    NiEngineFree(m_pusTriList);
    NiEngineFree(m_pusStripLengths);
}

// Without strips, 12 triangles give 36; strips of 5 and 4 indices give 9. Missing strip lengths
// count as 0.
std::uint32_t NiSkinPartition::Partition::GetIndexCount() const
{
    if (m_usStrips == 0)
        return 3u * m_usTriangles;
    std::uint32_t uiSum = 0;
    for (std::uint16_t i = 0; m_pusStripLengths && i < m_usStrips; i++)
        uiSum += m_pusStripLengths[i];
    return uiSum;
}

bool NiSkinPartition::Partition::ReadFromStream(NiObjectStream& kStream)
{
    // Older files have no presence bytes for the vertex map, the weights and the index list;
    // bPresent then stays true and the arrays are read unconditionally.
    const bool bPresenceBytes = kStream.GetFileVersion() >= 0x0A000112;
    kStream.ReadValue(m_usVertices);
    kStream.ReadValue(m_usTriangles);
    kStream.ReadValue(m_usBones);
    kStream.ReadValue(m_usStrips);
    kStream.ReadValue(m_usBonesPerVertex);
    if (m_usBones > 0 && !(m_pusBones = ReadPartitionArray<std::uint16_t>(kStream, m_usBones)))
        return false;

    // Widened before multiplying, since two 16-bit counts promote to int and 65535 x 65535
    // overflows it.
    const std::uint32_t uiWeights = std::uint32_t(m_usVertices) * m_usBonesPerVertex;
    bool bPresent = true;
    if (bPresenceBytes && !kStream.ReadBool(bPresent))
        return false;
    if (bPresent && !(m_pusVertexMap = ReadPartitionArray<std::uint16_t>(kStream, m_usVertices)))
        return false;
    bPresent = true;
    if (bPresenceBytes && !kStream.ReadBool(bPresent))
        return false;
    if (bPresent && !(m_pfWeights = ReadPartitionArray<float>(kStream, uiWeights)))
        return false;
    if (m_usStrips > 0 && !(m_pusStripLengths = ReadPartitionArray<std::uint16_t>(kStream, m_usStrips)))
        return false;
    bPresent = true;
    if (bPresenceBytes && !kStream.ReadBool(bPresent))
        return false;
    // Must follow the strip lengths, which determine this count when there are strips.
    const std::uint32_t uiIndices = GetIndexCount();
    if (bPresent)
    {
        if (!(m_pusTriList = ReadPartitionArray<std::uint16_t>(kStream, uiIndices)))
            return false;
        // Every index names a vertex of this partition.
        for (std::uint32_t i = 0; i < uiIndices; i++)
        {
            if (m_pusTriList[i] >= m_usVertices)
                return false;
        }
    }
    // The palette has its presence byte in every file version, so this read does not depend on
    // bPresenceBytes.
    bPresent = false;
    if (!kStream.ReadBool(bPresent))
        return false;
    if (bPresent)
    {
        if (!(m_pucBonePalette = ReadPartitionArray<std::uint8_t>(kStream, uiWeights)))
            return false;
        // Every palette entry names a place of the partition's bone list.
        for (std::uint32_t i = 0; i < uiWeights; i++)
        {
            if (m_pucBonePalette[i] >= m_usBones)
                return false;
        }
    }
    return true;
}

void NiSkinPartition::Partition::WriteToStream(NiObjectStream& kStream) const
{
    kStream.WriteValue(m_usVertices);
    kStream.WriteValue(m_usTriangles);
    kStream.WriteValue(m_usBones);
    kStream.WriteValue(m_usStrips);
    kStream.WriteValue(m_usBonesPerVertex);
    // An array that is missing although its count is not zero is written as zeros, so the counts still describe
    // the bytes that follow.
    auto WriteU16s = [&kStream](const std::uint16_t* pusValues, std::uint32_t uiCount)
    {
        for (std::uint32_t i = 0; i < uiCount; i++)
            kStream.WriteValue(pusValues ? pusValues[i] : std::uint16_t(0));
    };
    WriteU16s(m_pusBones, m_usBones);
    const std::uint32_t uiWeights = std::uint32_t(m_usVertices) * m_usBonesPerVertex;
    // The optional arrays get a presence byte instead of zero filling. The bone list and the strip
    // lengths have none, so their counts alone tell the reader how much follows.
    kStream.WriteBool(m_pusVertexMap != nullptr);
    if (m_pusVertexMap)
        kStream.WriteArray(m_pusVertexMap, m_usVertices);
    kStream.WriteBool(m_pfWeights != nullptr);
    if (m_pfWeights)
        kStream.WriteArray(m_pfWeights, uiWeights);
    if (m_usStrips > 0)
        WriteU16s(m_pusStripLengths, m_usStrips);
    kStream.WriteBool(m_pusTriList != nullptr);
    // If the strip lengths are missing, GetIndexCount gives 0 and no indices are written, which
    // agrees with the zero lengths written above.
    if (m_pusTriList)
        kStream.WriteArray(m_pusTriList, GetIndexCount());
    kStream.WriteBool(m_pucBonePalette != nullptr);
    if (m_pucBonePalette)
        kStream.WriteArray(m_pucBonePalette, uiWeights);
}

bool NiSkinPartition::Partition::IsEqual(const Partition& kOther) const
{
    if (m_usVertices != kOther.m_usVertices || m_usTriangles != kOther.m_usTriangles || m_usBones != kOther.m_usBones ||
        m_usStrips != kOther.m_usStrips || m_usBonesPerVertex != kOther.m_usBonesPerVertex)
        return false;
    if (!PartitionArraysEqual(m_pusBones, kOther.m_pusBones, m_usBones) ||
        !PartitionArraysEqual(m_pusVertexMap, kOther.m_pusVertexMap, m_usVertices) ||
        !PartitionArraysEqual(m_pfWeights, kOther.m_pfWeights, std::uint32_t(m_usVertices) * m_usBonesPerVertex))
        return false;
    if (m_usStrips > 0 && !PartitionArraysEqual(m_pusStripLengths, kOther.m_pusStripLengths, m_usStrips))
        return false;
    // The strip lengths are known to be equal by now, so this partition's index count holds for
    // both lists.
    if (!PartitionArraysEqual(m_pusTriList, kOther.m_pusTriList, GetIndexCount()))
        return false;
    return PartitionArraysEqual(m_pucBonePalette, kOther.m_pucBonePalette, std::uint32_t(m_usVertices) * m_usBonesPerVertex);
}

NiSkinPartition::NiSkinPartition() : m_uiPartitions(0), m_pkPartitions(nullptr) {}

NiSkinPartition::~NiSkinPartition()
{
    // The purge comes first because the renderer data is reached through the partitions, which the
    // next call deletes.
    NiRenderer::PurgeSkinPartitionHook(this);
    FreePartitions();
}

void NiSkinPartition::FreePartitions()
{
    delete[] m_pkPartitions;
    m_pkPartitions = nullptr;
    m_uiPartitions = 0;
}

void NiSkinPartition::SetPartitionCount(std::uint32_t uiCount)
{
    FreePartitions();
    if (uiCount == 0)
        return;
    m_pkPartitions = new Partition[uiCount];
    // Set only once the array exists, so the count does not run ahead of it.
    m_uiPartitions = uiCount;
}

void NiSkinPartition::ReadFromStream(NiObjectStream& kStream)
{
    NiObject::ReadFromStream(kStream);
    std::uint32_t uiCount = 0;
    kStream.ReadValue(uiCount);
    // Five counts, ten bytes, per partition at least.
    if (!kStream.CheckInputHolds(std::uint64_t(uiCount) * 10))
        return;
    // The check above bounds this allocation: 1000 remaining bytes admit at most 100 partitions.
    SetPartitionCount(uiCount);
    for (std::uint32_t i = 0; i < uiCount; i++)
    {
        if (!m_pkPartitions[i].ReadFromStream(kStream))
        {
            // A bad index or palette entry only makes the partition return false, so the stream is
            // marked here. Reading stops because the position of the next partition is unknown.
            kStream.SetMalformed();
            return;
        }
    }
}

void NiSkinPartition::WriteToStream(NiObjectStream& kStream)
{
    NiObject::WriteToStream(kStream);
    kStream.WriteValue(m_uiPartitions);
    for (std::uint32_t i = 0; i < m_uiPartitions; i++)
        m_pkPartitions[i].WriteToStream(kStream);
}

bool NiSkinPartition::EqualsObject(const NiObject* pkObject) const
{
    if (!NiObject::EqualsObject(pkObject))
        return false;
    const auto* pkOther = static_cast<const NiSkinPartition*>(pkObject);
    if (m_uiPartitions != pkOther->m_uiPartitions)
        return false;
    // Partitions are compared by position, so the same ones in another order count as different.
    for (std::uint32_t i = 0; i < m_uiPartitions; i++)
    {
        if (!m_pkPartitions[i].IsEqual(pkOther->m_pkPartitions[i]))
            return false;
    }
    return true;
}
