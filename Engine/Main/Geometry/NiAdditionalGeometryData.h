// NiAdditionalGeometryData: extra per-vertex streams of a geometry data, beyond its fixed arrays.
//
// Each stream has an element type (AGD_NITYPE_*) and lives at an offset inside one of the object's raw data blocks;
// several streams may be interleaved in one block. The object owns its stream records and its blocks (engine
// allocator). A geometry data links to at most one of these; the renderer's vertex packer fetches a stream by index
// through GetDataStream. Filled by the scene stream or by the code that builds the streams, then read by the
// renderer on the main thread. Clones share the object (no MakeCloneCopy of its own).
// Failure: GetDataStream and RemoveDataBlock answer false; a malformed scene file marks the load as failed (every
// block, group and stream size read from the file is checked against the block it addresses).
#pragma once

#include "NiHeapObject.h"
#include "NiObject.h"
#include "NiTArray.h"

#include <cstdint>

class NiAdditionalGeometryData : public NiObject
{
    NiDeclareTypeRecord(NiAdditionalGeometryData, NiObject)

public:
    // Element types of a stream. Within each group of four the last digit is the component count.
    enum Types : std::uint32_t
    {
        AGD_NITYPE_INVALID = 0,
        AGD_NITYPE_FLOAT1,
        AGD_NITYPE_FLOAT2,
        AGD_NITYPE_FLOAT3,
        AGD_NITYPE_FLOAT4,
        AGD_NITYPE_LONG1,
        AGD_NITYPE_LONG2,
        AGD_NITYPE_LONG3,
        AGD_NITYPE_LONG4,
        AGD_NITYPE_ULONG1,
        AGD_NITYPE_ULONG2,
        AGD_NITYPE_ULONG3,
        AGD_NITYPE_ULONG4,
        AGD_NITYPE_SHORT1,
        AGD_NITYPE_SHORT2,
        AGD_NITYPE_SHORT3,
        AGD_NITYPE_SHORT4,
        AGD_NITYPE_USHORT1,
        AGD_NITYPE_USHORT2,
        AGD_NITYPE_USHORT3,
        AGD_NITYPE_USHORT4,
        AGD_NITYPE_BYTE1,
        AGD_NITYPE_BYTE2,
        AGD_NITYPE_BYTE3,
        AGD_NITYPE_BYTE4,
        AGD_NITYPE_UBYTE1,
        AGD_NITYPE_UBYTE2,
        AGD_NITYPE_UBYTE3,
        AGD_NITYPE_UBYTE4,
        AGD_NITYPE_BLEND1,
        AGD_NITYPE_BLEND2,
        AGD_NITYPE_BLEND3,
        AGD_NITYPE_BLEND4,
        AGD_NITYPE_COUNT
    };

    // Stream flags: bit 0 keep; bits 1-2 the consistency.
    static constexpr std::uint8_t AGD_KEEP = 0x01;
    static constexpr std::uint8_t AGD_CONSISTENCY_MASK = 0x06;
    static constexpr std::uint8_t AGD_MUTABLE = 0x02;
    static constexpr std::uint8_t AGD_VOLATILE = 0x04;
    static constexpr std::uint8_t AGD_STATIC = 0x00;

    struct NiAGDDataStream
    {
        std::uint8_t m_ucFlags = AGD_MUTABLE;
        std::uint32_t m_uiType = AGD_NITYPE_INVALID;
        std::uint32_t m_uiUnitSize = 0;
        std::uint32_t m_uiTotalSize = 0;
        std::uint32_t m_uiStride = 0;
        std::uint32_t m_uiBlockIndex = 0;
        std::uint32_t m_uiBlockOffset = 0;

        bool operator==(const NiAGDDataStream& kB) const;
    };

    struct NiAGDDataBlock : public NiHeapObject
    {
        std::uint32_t m_uiDataBlockSize = 0;
        std::uint8_t* m_pucDataBlock = nullptr;
    };

    NiAdditionalGeometryData();
    ~NiAdditionalGeometryData() override;

    std::uint16_t GetVertexCount() const { return m_usVertexCount; }
    void SetVertexCount(std::uint16_t usVertexCount) { m_usVertexCount = usVertexCount; }
    std::uint32_t GetDataStreamCount() const { return m_uiDataStreamCount; }
    // Replaces the stream records by uiCount default records (type invalid, not kept, mutable); false without memory.
    bool SetDataStreamCount(std::uint32_t uiCount);
    // Sets one stream record; false for an index not below the stream count.
    bool SetDataStream(std::uint32_t uiIndex, std::uint32_t uiType, std::uint32_t uiUnitSize, std::uint32_t uiTotalSize,
                       std::uint32_t uiStride, std::uint32_t uiBlockIndex, std::uint32_t uiBlockOffset,
                       std::uint8_t ucFlags);
    const NiAGDDataStream* GetDataStreamRecord(std::uint32_t uiIndex) const;
    // A block place of uiSize bytes (copied from pvData when given, else zeroed); an existing block there is freed
    // first. False for an index above the 16-bit place count or without memory.
    bool SetDataBlock(std::uint32_t uiIndex, std::uint32_t uiSize, const void* pvData);
    std::uint32_t GetDataBlockCount() const { return m_aDataBlocks.GetSize(); }
    const NiAGDDataBlock* GetDataBlock(std::uint32_t uiIndex) const;

    // The stream's first element and its description; false for an index not below the stream count, a stream of
    // type 0, a block index not below the block count, an empty block place, or an offset beyond the block size.
    bool GetDataStream(std::uint32_t uiStreamIndex, void*& pvData, std::uint32_t& uiType, std::uint16_t& usVertexCount,
                       std::uint32_t& uiTotalSize, std::uint32_t& uiUnitSize, std::uint32_t& uiStride) const;
    // Frees a block and empties its place; with bResetStreams every stream in it becomes type 0 with zero sizes
    // (flags kept). False when the index is not below the block count or the place is empty.
    bool RemoveDataBlock(std::uint32_t uiBlockIndex, bool bResetStreams);

    // Components of a type and the byte width of each (0 components for invalid, COUNT and unknown values).
    static std::uint32_t GetComponentCount(std::uint32_t uiType);
    static std::uint32_t GetComponentWidth(std::uint32_t uiType);
    // The enumerator text, or "UNKNOWN!!!".
    static const char* GetTypeName(std::uint32_t uiType);

    void ReadFromStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;

private:
    void FreeStreams();
    bool ReadDataBlock(NiObjectStream& kStream, NiAGDDataBlock& kBlock, std::uint64_t& uiBlockBytes);
    void WriteDataBlock(NiObjectStream& kStream, std::uint32_t uiBlockIndex, const NiAGDDataBlock& kBlock);

    std::uint16_t m_usVertexCount;
    std::uint32_t m_uiDataStreamCount;
    NiAGDDataStream* m_pkDataStreams;
    NiTArray<NiAGDDataBlock*> m_aDataBlocks;
};
