/*
 * Keeps additional vertex data as raw memory blocks, with stream records that say where in a block
 * each attribute lies, and loads, saves, compares and prints both. Records name their block by
 * index and offset only, so they can be set independently of the blocks and are checked when
 * GetDataStream resolves them. A saved block is not a plain byte dump: WriteDataBlock gathers the
 * block's streams into groups and writes component widths before the elements, and ReadDataBlock
 * uses those widths for byte-order handling. The vertex count must be loaded before the blocks,
 * because it sizes each group.
 */
#include "NiAdditionalGeometryData.h"

#include "NiDebugLines.h"
#include "NiEngineAlloc.h"
#include "NiObjectStream.h"
#include "NiTArray.h"

#include <cstring>
#include <new>

namespace
{
// The product is 16,776,960, which fits in 32 bits.
constexpr std::uint32_t AGD_BLOCK_SLACK = 65535u * 256u;

// Widths that the byte-order handling of the streams knows.
bool AGDIsComponentWidth(std::uint32_t uiWidth)
{
    return uiWidth == 1 || uiWidth == 2 || uiWidth == 4 || uiWidth == 8;
}

// uiCount components of uiWidth bytes at pucData, read or written with byte-order handling per component.
bool AGDReadComponents(NiObjectStream& kStream, std::uint8_t* pucData, std::uint32_t uiWidth, std::uint32_t uiCount)
{
    // The default case stands for 8 bytes, so a width has to pass AGDIsComponentWidth first; a
    // width of 3 would otherwise be read as 8-byte values and run past the data.
    switch (uiWidth)
    {
    case 1:
        return kStream.ReadArray(pucData, uiCount);
    case 2:
        return kStream.ReadArray(reinterpret_cast<std::uint16_t*>(pucData), uiCount);
    case 4:
        return kStream.ReadArray(reinterpret_cast<std::uint32_t*>(pucData), uiCount);
    default:
        return kStream.ReadArray(reinterpret_cast<std::uint64_t*>(pucData), uiCount);
    }
}

void AGDWriteComponents(NiObjectStream& kStream, const std::uint8_t* pucData, std::uint32_t uiWidth,
                        std::uint32_t uiCount)
{
    switch (uiWidth)
    {
    case 1:
        kStream.WriteArray(pucData, uiCount);
        break;
    case 2:
        kStream.WriteArray(reinterpret_cast<const std::uint16_t*>(pucData), uiCount);
        break;
    case 4:
        kStream.WriteArray(reinterpret_cast<const std::uint32_t*>(pucData), uiCount);
        break;
    default:
        kStream.WriteArray(reinterpret_cast<const std::uint64_t*>(pucData), uiCount);
        break;
    }
}

// Indexed directly by type value, so the order must follow the type constants. The closing
// AGD_NITYPE_COUNT entry is why GetTypeName can use an inclusive upper bound.
const char* const s_apcAGDTypeNames[] = {
    "AGD_NITYPE_INVALID", "AGD_NITYPE_FLOAT1", "AGD_NITYPE_FLOAT2",  "AGD_NITYPE_FLOAT3",  "AGD_NITYPE_FLOAT4",
    "AGD_NITYPE_LONG1",   "AGD_NITYPE_LONG2",  "AGD_NITYPE_LONG3",   "AGD_NITYPE_LONG4",   "AGD_NITYPE_ULONG1",
    "AGD_NITYPE_ULONG2",  "AGD_NITYPE_ULONG3", "AGD_NITYPE_ULONG4",  "AGD_NITYPE_SHORT1",  "AGD_NITYPE_SHORT2",
    "AGD_NITYPE_SHORT3",  "AGD_NITYPE_SHORT4", "AGD_NITYPE_USHORT1", "AGD_NITYPE_USHORT2", "AGD_NITYPE_USHORT3",
    "AGD_NITYPE_USHORT4", "AGD_NITYPE_BYTE1",  "AGD_NITYPE_BYTE2",   "AGD_NITYPE_BYTE3",   "AGD_NITYPE_BYTE4",
    "AGD_NITYPE_UBYTE1",  "AGD_NITYPE_UBYTE2", "AGD_NITYPE_UBYTE3",  "AGD_NITYPE_UBYTE4",  "AGD_NITYPE_BLEND1",
    "AGD_NITYPE_BLEND2",  "AGD_NITYPE_BLEND3", "AGD_NITYPE_BLEND4",  "AGD_NITYPE_COUNT"};
} // namespace

// Block index and offset take part, so two records that describe the same data in differently
// numbered blocks are unequal.
bool NiAdditionalGeometryData::NiAGDDataStream::operator==(const NiAGDDataStream& kB) const
{
    return m_ucFlags == kB.m_ucFlags && m_uiType == kB.m_uiType && m_uiUnitSize == kB.m_uiUnitSize &&
           m_uiTotalSize == kB.m_uiTotalSize && m_uiStride == kB.m_uiStride && m_uiBlockIndex == kB.m_uiBlockIndex &&
           m_uiBlockOffset == kB.m_uiBlockOffset;
}

NiAdditionalGeometryData::NiAdditionalGeometryData()
    : m_usVertexCount(0), m_uiDataStreamCount(0), m_pkDataStreams(nullptr), m_aDataBlocks(0, 1)
{
}

NiAdditionalGeometryData::~NiAdditionalGeometryData()
{
    for (std::uint32_t i = 0; i < m_aDataBlocks.GetSize(); i++)
        RemoveDataBlock(i, true);
    FreeStreams();
}

void NiAdditionalGeometryData::FreeStreams()
{
    // The records are released without running destructors, so NiAGDDataStream must not come to
    // own anything. The count is cleared with the pointer, which makes the index checks elsewhere
    // refuse every index.
    NiEngineFree(m_pkDataStreams);
    m_pkDataStreams = nullptr;
    m_uiDataStreamCount = 0;
}

bool NiAdditionalGeometryData::SetDataStreamCount(std::uint32_t uiCount)
{
    // The old records go even when the count is unchanged, and a failed allocation leaves the
    // object with no streams, not with the previous ones.
    FreeStreams();
    if (uiCount == 0)
        return true;
    m_pkDataStreams = static_cast<NiAGDDataStream*>(NiEngineAlloc(std::size_t(uiCount) * sizeof(NiAGDDataStream)));
    if (!m_pkDataStreams)
        return false;
    for (std::uint32_t i = 0; i < uiCount; i++)
        new (&m_pkDataStreams[i]) NiAGDDataStream;
    // Set only after all records are constructed, so the count never covers raw memory.
    m_uiDataStreamCount = uiCount;
    return true;
}

bool NiAdditionalGeometryData::SetDataStream(std::uint32_t uiIndex, std::uint32_t uiType, std::uint32_t uiUnitSize,
                                             std::uint32_t uiTotalSize, std::uint32_t uiStride,
                                             std::uint32_t uiBlockIndex, std::uint32_t uiBlockOffset,
                                             std::uint8_t ucFlags)
{
    // Only the index is checked here. Type, block index and offset are stored as given, which
    // allows a stream to be described before its block exists.
    if (uiIndex >= m_uiDataStreamCount)
        return false;
    NiAGDDataStream& kStream = m_pkDataStreams[uiIndex];
    kStream.m_ucFlags = ucFlags;
    kStream.m_uiType = uiType;
    kStream.m_uiUnitSize = uiUnitSize;
    kStream.m_uiTotalSize = uiTotalSize;
    kStream.m_uiStride = uiStride;
    kStream.m_uiBlockIndex = uiBlockIndex;
    kStream.m_uiBlockOffset = uiBlockOffset;
    return true;
}

const NiAdditionalGeometryData::NiAGDDataStream* NiAdditionalGeometryData::GetDataStreamRecord(
    std::uint32_t uiIndex) const
{
    return uiIndex < m_uiDataStreamCount ? &m_pkDataStreams[uiIndex] : nullptr;
}

bool NiAdditionalGeometryData::SetDataBlock(std::uint32_t uiIndex, std::uint32_t uiSize, const void* pvData)
{
    // Places are counted in 16 bits and the size is the index plus 1, so 0xFFFE is the last usable
    // index: it gives a size of 0xFFFF, while 0xFFFF would wrap to 0.
    if (uiIndex >= 0xFFFF)
        return false;
    // Passing false keeps the stream records that name this block, because the replacement takes
    // the same index. The old block is freed before the copy below, so pvData must not point into
    // it, and if an allocation then fails the place stays empty.
    if (uiIndex < m_aDataBlocks.GetSize())
        RemoveDataBlock(uiIndex, false);
    auto* pkBlock = new NiAGDDataBlock;
    pkBlock->m_pucDataBlock = static_cast<std::uint8_t*>(NiEngineAlloc(uiSize));
    if (!pkBlock->m_pucDataBlock)
    {
        delete pkBlock;
        return false;
    }
    pkBlock->m_uiDataBlockSize = uiSize;
    if (pvData)
        std::memcpy(pkBlock->m_pucDataBlock, pvData, uiSize);
    else
        std::memset(pkBlock->m_pucDataBlock, 0, uiSize);
    if (uiIndex >= m_aDataBlocks.GetAllocatedSize())
        m_aDataBlocks.SetSize(static_cast<std::uint16_t>(uiIndex + 1));
    // The capacity is read again to find out whether SetSize succeeded. The array does not hold
    // the new block yet, so on failure it has to be freed here.
    if (uiIndex >= m_aDataBlocks.GetAllocatedSize())
    {
        NiEngineFree(pkBlock->m_pucDataBlock);
        delete pkBlock;
        return false;
    }
    m_aDataBlocks.SetAt(static_cast<std::uint16_t>(uiIndex), pkBlock);
    return true;
}

const NiAdditionalGeometryData::NiAGDDataBlock* NiAdditionalGeometryData::GetDataBlock(std::uint32_t uiIndex) const
{
    // Null stands both for an index past the end and for an empty place.
    return uiIndex < m_aDataBlocks.GetSize() ? m_aDataBlocks.GetAt(static_cast<std::uint16_t>(uiIndex)) : nullptr;
}

bool NiAdditionalGeometryData::GetDataStream(std::uint32_t uiStreamIndex, void*& pvData, std::uint32_t& uiType,
                                             std::uint16_t& usVertexCount, std::uint32_t& uiTotalSize,
                                             std::uint32_t& uiUnitSize, std::uint32_t& uiStride) const
{
    if (uiStreamIndex >= m_uiDataStreamCount)
        return false;
    const NiAGDDataStream& kStream = m_pkDataStreams[uiStreamIndex];
    // The type test is needed besides the index test: RemoveDataBlock resets a record to block
    // index 0, so without it a cleared stream would resolve to the start of block 0.
    if (kStream.m_uiType == AGD_NITYPE_INVALID || kStream.m_uiBlockIndex >= m_aDataBlocks.GetSize())
        return false;
    const NiAGDDataBlock* pkBlock = m_aDataBlocks.GetAt(static_cast<std::uint16_t>(kStream.m_uiBlockIndex));
    if (!pkBlock || kStream.m_uiBlockOffset > pkBlock->m_uiDataBlockSize)
        return false;
    // The outputs are written only once every check has passed, so on false the caller's variables
    // keep their values.
    pvData = pkBlock->m_pucDataBlock + kStream.m_uiBlockOffset;
    uiType = kStream.m_uiType;
    usVertexCount = m_usVertexCount;
    uiTotalSize = kStream.m_uiTotalSize;
    uiUnitSize = kStream.m_uiUnitSize;
    uiStride = kStream.m_uiStride;
    return true;
}

bool NiAdditionalGeometryData::RemoveDataBlock(std::uint32_t uiBlockIndex, bool bResetStreams)
{
    if (uiBlockIndex >= m_aDataBlocks.GetSize())
        return false;
    NiAGDDataBlock* pkBlock = m_aDataBlocks.GetAt(static_cast<std::uint16_t>(uiBlockIndex));
    // An empty place answers false before any stream record is looked at, even when bResetStreams
    // is set.
    if (!pkBlock)
        return false;
    NiEngineFree(pkBlock->m_pucDataBlock);
    delete pkBlock;
    // The place is set to null and not closed up, since stream records name blocks by index and
    // later blocks must keep theirs.
    m_aDataBlocks.SetAt(static_cast<std::uint16_t>(uiBlockIndex), nullptr);
    if (bResetStreams)
    {
        for (std::uint32_t i = 0; i < m_uiDataStreamCount; i++)
        {
            NiAGDDataStream& kStream = m_pkDataStreams[i];
            if (kStream.m_uiBlockIndex != uiBlockIndex)
                continue;
            // The record is cleared but stays in the list, so the indices of other streams do not
            // shift. Its m_ucFlags keeps its value.
            kStream.m_uiType = AGD_NITYPE_INVALID;
            kStream.m_uiUnitSize = 0;
            kStream.m_uiTotalSize = 0;
            kStream.m_uiStride = 0;
            kStream.m_uiBlockIndex = 0;
            kStream.m_uiBlockOffset = 0;
        }
    }
    return true;
}

std::uint32_t NiAdditionalGeometryData::GetComponentCount(std::uint32_t uiType)
{
    if (uiType == AGD_NITYPE_INVALID || uiType >= AGD_NITYPE_COUNT)
        return 0;
    // After the invalid type, types come in runs of four with one to four components. By the name
    // table FLOAT3 is 3, giving (3 - 1) % 4 + 1 = 3, and LONG1 is 5, giving 4 % 4 + 1 = 1.
    return (uiType - 1) % 4 + 1;
}

std::uint32_t NiAdditionalGeometryData::GetComponentWidth(std::uint32_t uiType)
{
    if (uiType == AGD_NITYPE_INVALID || uiType >= AGD_NITYPE_COUNT)
        return 0;
    // The range tests depend on the order of the types: the float, long and ulong runs come first
    // with 4 bytes, then short and ushort with 2, then byte, ubyte and blend with 1. A type added
    // in the wrong run would get the wrong width.
    if (uiType <= AGD_NITYPE_ULONG4)
        return 4;
    if (uiType <= AGD_NITYPE_USHORT4)
        return 2;
    return 1;
}

const char* NiAdditionalGeometryData::GetTypeName(std::uint32_t uiType)
{
    return uiType <= AGD_NITYPE_COUNT ? s_apcAGDTypeNames[uiType] : "UNKNOWN!!!";
}

void NiAdditionalGeometryData::ReadFromStream(NiObjectStream& kStream)
{
    NiObject::ReadFromStream(kStream);
    // The streams need no reset, as FreeStreams discards all of them just below.
    for (std::uint32_t i = 0; i < m_aDataBlocks.GetSize(); i++)
        RemoveDataBlock(i, false);
    // Has to follow the loop, which reaches the blocks through this array in order to free them.
    m_aDataBlocks.RemoveAll();
    FreeStreams();

    kStream.ReadValue(m_usVertexCount);
    std::uint32_t uiStreamCount = 0;
    // The count is held against the remaining input before it is used for an allocation, so a
    // damaged file cannot ask for an enormous one. The product is taken in 64 bits because
    // 200,000,000 records would already need 5,000,000,000 bytes.
    kStream.ReadValue(uiStreamCount);
    // Seven fields, 25 bytes, per stream record.
    if (!kStream.CheckInputHolds(std::uint64_t(uiStreamCount) * 25))
        return;
    if (!SetDataStreamCount(uiStreamCount))
    {
        kStream.SetMalformed();
        return;
    }
    // The order of the reads is the file format and must match WriteToStream: six 4-byte values
    // and then the flag byte, 25 bytes in all.
    for (std::uint32_t i = 0; i < uiStreamCount; i++)
    {
        NiAGDDataStream& kRecord = m_pkDataStreams[i];
        kStream.ReadValue(kRecord.m_uiType);
        kStream.ReadValue(kRecord.m_uiUnitSize);
        kStream.ReadValue(kRecord.m_uiTotalSize);
        kStream.ReadValue(kRecord.m_uiStride);
        kStream.ReadValue(kRecord.m_uiBlockIndex);
        kStream.ReadValue(kRecord.m_uiBlockOffset);
        kStream.ReadValue(kRecord.m_ucFlags);
    }

    std::uint32_t uiBlockCount = 0;
    kStream.ReadValue(uiBlockCount);
    // One presence byte per place at least; the places are counted in 16 bits.
    if (uiBlockCount >= 0xFFFF)
    {
        kStream.SetMalformed();
        return;
    }
    if (!kStream.CheckInputHolds(uiBlockCount))
        return;
    m_aDataBlocks.SetSize(static_cast<std::uint16_t>(uiBlockCount));
    // Running total over all blocks of this object. ReadDataBlock receives it by reference and
    // adds each block's size; being 64 bits wide, it cannot wrap when a 32-bit size is added.
    std::uint64_t uiBlockBytes = 0;
    if (m_aDataBlocks.GetAllocatedSize() < uiBlockCount)
    {
        kStream.SetMalformed();
        return;
    }
    for (std::uint32_t i = 0; i < uiBlockCount; i++)
    {
        bool bPresent = false;
        if (!kStream.ReadBool(bPresent))
            return;
        if (!bPresent)
        {
            // An empty place still counts as a place.
            m_aDataBlocks.SetAt(static_cast<std::uint16_t>(i), nullptr);
            continue;
        }
        auto* pkBlock = new NiAGDDataBlock;
        // A block that failed to load is not in the array yet, so it is released here. Blocks
        // stored before it stay in the array and are freed by the destructor or the next load.
        if (!ReadDataBlock(kStream, *pkBlock, uiBlockBytes))
        {
            NiEngineFree(pkBlock->m_pucDataBlock);
            delete pkBlock;
            return;
        }
        m_aDataBlocks.SetAt(static_cast<std::uint16_t>(i), pkBlock);
    }
}

// Reads one block in the layout WriteDataBlock produces: block size, group count, one offset per
// group, then for each group its component count, the component widths and the elements vertex by
// vertex. On false the buffer may already be allocated, and the caller frees it.
bool NiAdditionalGeometryData::ReadDataBlock(NiObjectStream& kStream, NiAGDDataBlock& kBlock,
                                             std::uint64_t& uiBlockBytes)
{
    std::uint32_t uiSize = 0;
    // With 100 bytes of input left, a size of 16,777,000 exceeds the slack by 40 and passes the
    // first check, while an excess of more than 100 is refused.
    kStream.ReadValue(uiSize);
    // Only the groups' bytes come from the file, so a block may be larger than the rest of the input (padding
    // between interleaved streams, unwritten regions), but not by more than 65535 vertices of a 256-byte stride,
    // and all blocks of one object together stay below the stream's ceiling for one array.
    if (uiSize > AGD_BLOCK_SLACK && !kStream.CheckInputHolds(std::uint64_t(uiSize) - AGD_BLOCK_SLACK))
        return false;
    if (uiBlockBytes + uiSize > NiObjectStream::UNKNOWN_INPUT_LIMIT)
    {
        kStream.SetMalformed();
        return false;
    }
    uiBlockBytes += uiSize;
    kBlock.m_pucDataBlock = static_cast<std::uint8_t*>(NiEngineAlloc(uiSize));
    if (!kBlock.m_pucDataBlock)
    {
        kStream.SetMalformed();
        return false;
    }
    kBlock.m_uiDataBlockSize = uiSize;
    // Groups need not cover the whole block; the bytes between them stay zero, so they have a
    // defined value when EqualsObject compares blocks.
    std::memset(kBlock.m_pucDataBlock, 0, uiSize);

    std::uint32_t uiGroupCount = 0;
    kStream.ReadValue(uiGroupCount);
    if (!kStream.CheckInputHolds(std::uint64_t(uiGroupCount) * 4))
        return false;
    auto* puiOffsets = static_cast<std::uint32_t*>(NiEngineAlloc(std::size_t(uiGroupCount) * 4));
    if (!puiOffsets || !kStream.ReadArray(puiOffsets, uiGroupCount))
    {
        NiEngineFree(puiOffsets);
        kStream.SetMalformed();
        return false;
    }

    // From here on an error only clears bOk, so that the offsets are freed and the stream is
    // marked malformed in one place after the loop.
    bool bOk = true;
    for (std::uint32_t g = 0; g < uiGroupCount && bOk; g++)
    {
        std::uint32_t uiComponents = 0;
        kStream.ReadValue(uiComponents);
        if (!kStream.CheckInputHolds(std::uint64_t(uiComponents) * 4))
        {
            bOk = false;
            break;
        }
        auto* puiWidths = static_cast<std::uint32_t*>(NiEngineAlloc(std::size_t(uiComponents) * 4));
        if (!puiWidths || !kStream.ReadArray(puiWidths, uiComponents))
        {
            NiEngineFree(puiWidths);
            bOk = false;
            break;
        }
        // Becomes the bytes one vertex takes in this group. Widths 4, 4, 4, 1, 1, 1, 1 add up to
        // 16, so 100 vertices need 1600 bytes, and with an offset of 64 the block must hold at
        // least 1664.
        std::uint64_t uiElement = 0;
        bool bUniform = true;
        for (std::uint32_t c = 0; c < uiComponents && bOk; c++)
        {
            // The first unknown width ends the loop. The partial sum is harmless then, because
            // both uses of it below require bOk.
            bOk = AGDIsComponentWidth(puiWidths[c]);
            bUniform = bUniform && puiWidths[c] == puiWidths[0];
            uiElement += puiWidths[c];
        }
        // The group's elements must lie inside the block.
        const std::uint64_t uiBytes = uiElement * m_usVertexCount;
        if (bOk && std::uint64_t(puiOffsets[g]) + uiBytes > uiSize)
            bOk = false;
        // The test for bytes also covers a group without components, for which puiWidths[0] would
        // lie outside the array and the division below would have no valid divisor.
        if (bOk && uiBytes > 0)
        {
            std::uint8_t* pucDest = kBlock.m_pucDataBlock + puiOffsets[g];
            if (bUniform)
            {
                // Equal widths allow one call for the whole group: 100 vertices of three 4-byte
                // components are 1200 bytes, read as 300 components. The cast loses nothing, since
                // uiBytes was found to fit in the 32-bit block size.
                bOk = AGDReadComponents(kStream, pucDest, puiWidths[0],
                                        static_cast<std::uint32_t>(uiBytes / puiWidths[0]));
            }
            else
            {
                // Mixed widths need a read per component, because each width has its own
                // byte-order handling. The elements are packed, so the destination moves on by
                // exactly the width just read.
                for (std::uint32_t v = 0; v < m_usVertexCount && bOk; v++)
                {
                    for (std::uint32_t c = 0; c < uiComponents && bOk; c++)
                    {
                        bOk = AGDReadComponents(kStream, pucDest, puiWidths[c], 1);
                        pucDest += puiWidths[c];
                    }
                }
            }
        }
        NiEngineFree(puiWidths);
    }
    NiEngineFree(puiOffsets);
    if (!bOk)
        kStream.SetMalformed();
    return bOk;
}

void NiAdditionalGeometryData::WriteToStream(NiObjectStream& kStream)
{
    NiObject::WriteToStream(kStream);
    kStream.WriteValue(m_usVertexCount);
    kStream.WriteValue(m_uiDataStreamCount);
    for (std::uint32_t i = 0; i < m_uiDataStreamCount; i++)
    {
        const NiAGDDataStream& kRecord = m_pkDataStreams[i];
        kStream.WriteValue(kRecord.m_uiType);
        kStream.WriteValue(kRecord.m_uiUnitSize);
        kStream.WriteValue(kRecord.m_uiTotalSize);
        kStream.WriteValue(kRecord.m_uiStride);
        kStream.WriteValue(kRecord.m_uiBlockIndex);
        kStream.WriteValue(kRecord.m_uiBlockOffset);
        kStream.WriteValue(kRecord.m_ucFlags);
    }
    const std::uint32_t uiBlockCount = m_aDataBlocks.GetSize();
    kStream.WriteValue(uiBlockCount);
    for (std::uint32_t i = 0; i < uiBlockCount; i++)
    {
        const NiAGDDataBlock* pkBlock = m_aDataBlocks.GetAt(static_cast<std::uint16_t>(i));
        // Empty places are written as a flag alone, so after loading every block has its old index
        // and the stream records still name the right one.
        kStream.WriteBool(pkBlock != nullptr);
        if (pkBlock)
            WriteDataBlock(kStream, i, *pkBlock);
    }
}

// Works on lists of stream indices and leaves m_pkDataStreams in its order: it sorts the block's
// streams by offset, cuts the sorted list into groups, then writes the header and the elements of
// each group.
void NiAdditionalGeometryData::WriteDataBlock(NiObjectStream& kStream, std::uint32_t uiBlockIndex,
                                              const NiAGDDataBlock& kBlock)
{
    // The block's streams in stream order, then sorted by offset (insertion sort: equal offsets keep their order).
    std::uint32_t* puiStreams =
        static_cast<std::uint32_t*>(NiEngineAlloc(std::size_t(m_uiDataStreamCount ? m_uiDataStreamCount : 1) * 4));
    // Each list has room for every stream, as in the extreme case each stream opens a group of its
    // own. At least one entry is requested so that an object without streams does not ask for zero
    // bytes.
    std::uint32_t* puiGroupOpeners =
        static_cast<std::uint32_t*>(NiEngineAlloc(std::size_t(m_uiDataStreamCount ? m_uiDataStreamCount : 1) * 4));
    std::uint32_t* puiGroupEnds =
        static_cast<std::uint32_t*>(NiEngineAlloc(std::size_t(m_uiDataStreamCount ? m_uiDataStreamCount : 1) * 4));
    std::uint32_t uiCount = 0;
    // If a list could not be allocated, uiCount stays 0 and the loops below never touch a null
    // list. The block is then written with no groups, which the reader can still parse.
    if (puiStreams && puiGroupOpeners && puiGroupEnds)
    {
        for (std::uint32_t i = 0; i < m_uiDataStreamCount; i++)
        {
            if (m_pkDataStreams[i].m_uiBlockIndex != uiBlockIndex)
                continue;
            // Streams 0, 1 and 2 at offsets 12, 0 and 12 end up as 1, 0, 2: stream 1 moves ahead
            // of stream 0, and stream 2 stays behind it because only a greater offset is shifted.
            std::uint32_t uiPos = uiCount++;
            while (uiPos > 0 &&
                   m_pkDataStreams[puiStreams[uiPos - 1]].m_uiBlockOffset > m_pkDataStreams[i].m_uiBlockOffset)
            {
                puiStreams[uiPos] = puiStreams[uiPos - 1];
                uiPos--;
            }
            puiStreams[uiPos] = i;
        }
    }

    // Groups: a stream beyond the end of the region of the stream that opened the current group opens a new one.
    // puiGroupOpeners holds each group's first position in puiStreams, puiGroupEnds one past its last.
    std::uint32_t uiGroups = 0;
    // The test is against the opener's region, not that of the latest member. With an opener at
    // offset 0 and a total size of 1600, streams at 12 and at 1600 both join, and one at 1700
    // opens the next group. Since the list is sorted, a group is always an unbroken run of
    // positions.
    for (std::uint32_t k = 0; k < uiCount; k++)
    {
        const NiAGDDataStream& kRecord = m_pkDataStreams[puiStreams[k]];
        if (uiGroups > 0)
        {
            const NiAGDDataStream& kOpener = m_pkDataStreams[puiStreams[puiGroupOpeners[uiGroups - 1]]];
            if (std::uint64_t(kRecord.m_uiBlockOffset) <=
                std::uint64_t(kOpener.m_uiBlockOffset) + kOpener.m_uiTotalSize)
            {
                puiGroupEnds[uiGroups - 1] = k + 1;
                continue;
            }
        }
        puiGroupOpeners[uiGroups] = k;
        puiGroupEnds[uiGroups] = k + 1;
        uiGroups++;
    }

    kStream.WriteValue(kBlock.m_uiDataBlockSize);
    kStream.WriteValue(uiGroups);
    for (std::uint32_t g = 0; g < uiGroups; g++)
        kStream.WriteValue(m_pkDataStreams[puiStreams[puiGroupOpeners[g]]].m_uiBlockOffset);

    for (std::uint32_t g = 0; g < uiGroups; g++)
    {
        std::uint32_t uiComponents = 0;
        for (std::uint32_t k = puiGroupOpeners[g]; k < puiGroupEnds[g]; k++)
            uiComponents += GetComponentCount(m_pkDataStreams[puiStreams[k]].m_uiType);
        kStream.WriteValue(uiComponents);
        // One width per component, not per stream: a FLOAT3 followed by a UBYTE4 writes 4, 4, 4,
        // 1, 1, 1, 1. A record with the invalid type has no components and adds nothing here or to
        // the elements.
        for (std::uint32_t k = puiGroupOpeners[g]; k < puiGroupEnds[g]; k++)
        {
            const std::uint32_t uiType = m_pkDataStreams[puiStreams[k]].m_uiType;
            for (std::uint32_t c = 0; c < GetComponentCount(uiType); c++)
                kStream.WriteValue(GetComponentWidth(uiType));
        }

        // The elements; a region that would run past the block (a stream record that does not fit its block) is
        // written as zeros there, so the record keeps its size and nothing outside the block is read.
        const std::uint32_t uiOffset = m_pkDataStreams[puiStreams[puiGroupOpeners[g]]].m_uiBlockOffset;
        // Moves on by component widths alone, just as ReadDataBlock fills the block, so bytes
        // return to the place they came from. With an offset of 32 and a 16-byte element, vertex 0
        // covers bytes 32 to 47 and vertex 1 starts at 48.
        std::uint64_t uiPos = uiOffset;
        for (std::uint32_t v = 0; v < m_usVertexCount; v++)
        {
            for (std::uint32_t k = puiGroupOpeners[g]; k < puiGroupEnds[g]; k++)
            {
                const std::uint32_t uiType = m_pkDataStreams[puiStreams[k]].m_uiType;
                const std::uint32_t uiWidth = GetComponentWidth(uiType);
                for (std::uint32_t c = 0; c < GetComponentCount(uiType); c++)
                {
                    if (uiPos + uiWidth <= kBlock.m_uiDataBlockSize)
                    {
                        AGDWriteComponents(kStream, kBlock.m_pucDataBlock + uiPos, uiWidth, 1);
                    }
                    else
                    {
                        // Four zero bytes are enough, because GetComponentWidth answers at most 4.
                        const std::uint32_t uiZero = 0;
                        AGDWriteComponents(kStream, reinterpret_cast<const std::uint8_t*>(&uiZero), uiWidth, 1);
                    }
                    uiPos += uiWidth;
                }
            }
        }
    }

    NiEngineFree(puiStreams);
    NiEngineFree(puiGroupOpeners);
    NiEngineFree(puiGroupEnds);
}

bool NiAdditionalGeometryData::EqualsObject(const NiObject* pkObject) const
{
    if (!NiObject::EqualsObject(pkObject))
        return false;
    // The cast relies on the base comparison having turned away objects of another class.
    const auto* pkOther = static_cast<const NiAdditionalGeometryData*>(pkObject);
    if (m_usVertexCount != pkOther->m_usVertexCount || m_uiDataStreamCount != pkOther->m_uiDataStreamCount)
        return false;
    for (std::uint32_t i = 0; i < m_uiDataStreamCount; i++)
    {
        if (!(m_pkDataStreams[i] == pkOther->m_pkDataStreams[i]))
            return false;
    }
    if (m_aDataBlocks.GetSize() != pkOther->m_aDataBlocks.GetSize())
        return false;
    // The 16-bit index cannot wrap, because SetDataBlock and ReadFromStream keep the number of
    // places at or below 0xFFFF.
    for (std::uint16_t i = 0; i < m_aDataBlocks.GetSize(); i++)
    {
        const NiAGDDataBlock* pkA = m_aDataBlocks.GetAt(i);
        const NiAGDDataBlock* pkB = pkOther->m_aDataBlocks.GetAt(i);
        if (!pkA || !pkB)
        {
            // At least one of the two is null here, so the pointers are equal only when both
            // places are empty.
            if (pkA != pkB)
                return false;
            continue;
        }
        // The sizes are compared first so that memcmp never reads beyond the smaller block. Bytes
        // that no stream covers count as well.
        if (pkA->m_uiDataBlockSize != pkB->m_uiDataBlockSize ||
            std::memcmp(pkA->m_pucDataBlock, pkB->m_pucDataBlock, pkA->m_uiDataBlockSize) != 0)
            return false;
    }
    return true;
}

void NiAdditionalGeometryData::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiObject::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiAdditionalGeometryData"));
    pkStrings->Add(NiDebugUShortLine("m_usVertexCount", m_usVertexCount));
    pkStrings->Add(NiDebugUIntLine("m_uiDataStreamCount", m_uiDataStreamCount));
    for (std::uint32_t i = 0; i < m_uiDataStreamCount; i++)
    {
        const NiAGDDataStream& kRecord = m_pkDataStreams[i];
        pkStrings->Add(NiDebugUIntLine("    DataStream Index", i));
        pkStrings->Add(NiDebugTextLine("        m_uiType", GetTypeName(kRecord.m_uiType)));
        pkStrings->Add(NiDebugUIntLine("        m_uiUnitSize", kRecord.m_uiUnitSize));
        pkStrings->Add(NiDebugUIntLine("        m_uiTotalSize", kRecord.m_uiTotalSize));
        pkStrings->Add(NiDebugUIntLine("        m_uiStride", kRecord.m_uiStride));
        pkStrings->Add(NiDebugUIntLine("        m_uiBlockIndex", kRecord.m_uiBlockIndex));
        pkStrings->Add(NiDebugUIntLine("        m_uiBlockOffset", kRecord.m_uiBlockOffset));
        pkStrings->Add(NiDebugBoolLine("        Keep", (kRecord.m_ucFlags & AGD_KEEP) != 0));
        // The consistency value shares its byte with the keep flag, so it is masked out before the
        // comparison. Any value other than mutable or volatile is printed as static.
        const std::uint8_t ucConsistency = kRecord.m_ucFlags & AGD_CONSISTENCY_MASK;
        pkStrings->Add(NiDebugTextLine("        Consistency", ucConsistency == AGD_MUTABLE    ? "MUTABLE"
                                                              : ucConsistency == AGD_VOLATILE ? "VOLATILE"
                                                                                              : "STATIC"));
    }
    pkStrings->Add(NiDebugUIntLine("m_aDataBlocks.GetSize()", m_aDataBlocks.GetSize()));
    for (std::uint16_t i = 0; i < m_aDataBlocks.GetSize(); i++)
    {
        const NiAGDDataBlock* pkBlock = m_aDataBlocks.GetAt(i);
        pkStrings->Add(NiDebugUIntLine("    DataBlock Index", i));
        // An empty place still gets its lines, with size 0, so the printed indices match the
        // m_uiBlockIndex values listed above.
        pkStrings->Add(NiDebugUIntLine("        m_uiDataBlockSize", pkBlock ? pkBlock->m_uiDataBlockSize : 0));
        if (pkBlock)
            pkStrings->Add(NiDebugPointerLine("        m_pucDataBlock", pkBlock->m_pucDataBlock));
        else
            pkStrings->Add(NiDebugTextLine("        m_pucDataBlock", nullptr));
    }
}
