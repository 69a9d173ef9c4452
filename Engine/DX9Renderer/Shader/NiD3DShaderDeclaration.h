// NiD3DShaderDeclaration: the Direct3D 9 form of a shader's vertex layout. Entries (input attribute, Direct3D
// declaration type, method, usage and usage index) sit in streams; BuildD3DDeclaration lays each used stream's
// entries out one after the other and creates the device's vertex declaration; PackStream fills one stream of a
// vertex buffer from a geometry (or one skin partition), converting each attribute through a table of packing
// functions indexed by output type and source kind, and skins on the CPU when it is given a skin without a
// partition.
//
// Created through CreateDeclaration by the shaders that need one and held by them (NiD3DShader::SetDeclaration).
// Holds one COM reference to the device, one to the Direct3D declaration once built, and one reference to the
// renderer's vertex-buffer packer. Main thread, and loader threads under the renderer's locks (precache).
// Failures answer false or null: indices out of range, a declaration Direct3D refuses (it is tried again on the
// next request), a stream that cannot be allocated or locked. Values that come from files (a type beyond the
// Direct3D types, more than 4 bones per vertex, an additional-data stream or kind that does not exist or is too
// short for the vertices) pack nothing rather than read outside their arrays.
#pragma once

#include <cstdint>
#include <vector>

#include <d3d9types.h>

#include "NiRefPtr.h"
#include "NiShaderDeclaration.h"
#include "NiSkinPartition.h"
#include "NiTypeRecord.h"

struct IDirect3DDevice9;
struct IDirect3DVertexDeclaration9;
struct NiDX9VertexBufferRange;
class NiDX9Renderer;
class NiDX9VertexBufferPacker;
class NiGeometryData;
class NiSkinInstance;

class NiD3DShaderDeclaration : public NiShaderDeclaration
{
    NiDeclareTypeRecord(NiD3DShaderDeclaration, NiShaderDeclaration)

public:
    // Inputs (vertex attributes) of an entry; an input with the top bit set (other than INPUT_FREE) names stream
    // (input & 0x7FFFFFFF) of the geometry's additional data.
    enum Input : std::uint32_t
    {
        INPUT_POSITION = 0,
        INPUT_BLENDWEIGHT = 1,
        INPUT_BLENDINDICES = 2,
        INPUT_NORMAL = 3,
        INPUT_COLOR = 4,
        INPUT_TEXCOORD0 = 5,
        INPUT_TEXCOORD7 = 12,
        INPUT_TANGENT = 13,
        INPUT_BINORMAL = 14,
        INPUT_EXTRA_DATA = 0x80000000u,
        INPUT_FREE = 0xFFFFFFFFu
    };
    static constexpr std::uint32_t TYPE_UNUSED = 17;
    static constexpr std::uint32_t MAX_ENTRIES_PER_STREAM = 64;
    // Rows and columns of the packing table: Direct3D output types 0..17, source kinds 0..37 (the additional
    // geometry data types, 1..32 in use).
    static constexpr std::uint32_t PACK_OUTPUT_TYPES = 18;
    static constexpr std::uint32_t PACK_SOURCE_KINDS = 38;

    struct Entry
    {
        std::uint32_t uiOffset = 0;
        std::uint32_t uiInput = INPUT_FREE;
        std::uint32_t uiType = TYPE_UNUSED;
        std::uint32_t uiMethod = 0;
        std::uint32_t uiUsage = 0;
        std::uint32_t uiUsageIndex = 0;
    };

    // One packing call: uiVertexCount elements of uiOutputSize bytes written uiOutputStride apart; vertex v read at
    // pvSource + index * uiSourceStride, index = pusIndices[v] when an index array is given, else v. A null source
    // writes zeros (opaque white for colours).
    struct PackArgs
    {
        std::uint32_t uiOutputType = 0;
        std::uint32_t uiSourceComponents = 0;
        const void* pvSource = nullptr;
        const std::uint16_t* pusIndices = nullptr;
        std::uint32_t uiSourceComponentSize = 0;
        std::uint32_t uiSourceStride = 0;
        std::uint32_t uiOutputSize = 0;
        std::uint32_t uiOutputStride = 0;
        std::uint8_t* pucOutput = nullptr;
        std::uint32_t uiVertexCount = 0;
    };
    // Answers the bytes written.
    typedef std::uint32_t (*PackFunction)(const PackArgs& kArgs);

    // Null when the stream count exceeds the renderer's streams or the entry count the Direct3D limit of 64.
    static NiD3DShaderDeclaration* CreateDeclaration(NiDX9Renderer* pkRenderer, std::uint32_t uiEntriesPerStream,
                                                     std::uint32_t uiStreamCount);
    // The same for a device and packer without a renderer (tools): uiMaxStreams stands for the renderer's limit.
    static NiD3DShaderDeclaration* CreateDeclaration(IDirect3DDevice9* pkDevice, NiDX9VertexBufferPacker* pkPacker,
                                                     std::uint32_t uiMaxStreams, std::uint32_t uiEntriesPerStream,
                                                     std::uint32_t uiStreamCount);
    ~NiD3DShaderDeclaration() override;
    NiD3DShaderDeclaration(const NiD3DShaderDeclaration&) = delete;
    NiD3DShaderDeclaration& operator=(const NiD3DShaderDeclaration&) = delete;

    // The engine's form (materials): the input's usage with method uiMethod and register uiEntry.
    bool SetEntry(std::uint32_t uiEntry, std::uint32_t uiStream, std::uint32_t uiKind, std::uint32_t uiType,
                  std::uint32_t uiMethod) override;
    // The usage and index of a fixed input (false above 14), method 0; the register is not stored.
    bool SetEntryForInput(std::uint32_t uiEntry, std::uint32_t uiRegister, std::uint32_t uiInput, std::uint32_t uiType,
                          std::uint32_t uiStream);
    // False for an entry, stream or type out of range. Blend weights are always FLOAT3.
    bool SetEntry(std::uint32_t uiStream, std::uint32_t uiEntry, std::uint32_t uiRegister, std::uint32_t uiInput,
                  std::uint32_t uiType, std::uint32_t uiUsage, std::uint32_t uiUsageIndex, std::uint32_t uiMethod);
    bool ClearEntry(std::uint32_t uiEntry, std::uint32_t uiStream);
    bool ClearStream(std::uint32_t uiStream);
    bool IsValid() const { return true; }
    // Builds the declaration when needed; 0 for a stream out of range.
    std::uint32_t GetStreamStride(std::uint32_t uiStream);
    void SetSoftwareVertexProcessing(bool bSoftware) { m_bSoftwareVertexProcessing = bSoftware; }
    bool GetSoftwareVertexProcessing() const { return m_bSoftwareVertexProcessing; }

    // Fills stream uiStream for the geometry data (or the partition of it) at pucDest, or, without a destination,
    // into the stream's range in the mesh stream data (a new range when there is none, it is too small or the
    // data is volatile; then every part is written). Parts: bit 0 positions, bit 1 normals, tangents and
    // binormals, bit 2 colours, bit 3 texture coordinates; other inputs always. A skin without a partition skins
    // positions, normals, tangents and binormals on the CPU. Answers the range written (pkRange itself with a
    // destination or no vertices), or null.
    NiDX9VertexBufferRange* PackStream(NiGeometryData* pkData, const NiSkinInstance* pkSkin,
                                       NiSkinPartition::Partition* pkPartition, std::uint32_t uiParts,
                                       NiDX9VertexBufferRange* pkRange, std::uint32_t uiStream,
                                       std::uint8_t* pucDest = nullptr);

    // Builds when needed; true when there is a declaration.
    bool GetD3DDeclaration(IDirect3DVertexDeclaration9*& pkDeclaration, std::uint32_t& uiStreamCount);
    // The Direct3D declaration (built when the entries changed), null without an entry in use or on refusal.
    IDirect3DVertexDeclaration9* BuildD3DDeclaration();

    // Read-back.
    std::uint32_t GetStreamCount() const { return m_uiStreamCount; }
    std::uint32_t GetEntriesPerStream() const { return m_uiEntriesPerStream; }
    const Entry* GetEntry(std::uint32_t uiStream, std::uint32_t uiEntry) const;
    const std::vector<D3DVERTEXELEMENT9>& GetElements() const { return m_kElements; }
    bool IsChanged() const { return m_bChanged; }

    // The packing function for an output type and source kind (null when the pair cannot be packed).
    static PackFunction GetPackFunction(std::uint32_t uiOutputType, std::uint32_t uiSourceKind);
    // Bytes of a Direct3D declaration type (0 for UNUSED and beyond).
    static std::uint32_t GetTypeSize(std::uint32_t uiType);

private:
    struct Stream
    {
        bool bUsed = false;
        std::uint32_t uiStride = 0;
        std::vector<Entry> kEntries;
    };

    NiD3DShaderDeclaration(IDirect3DDevice9* pkDevice, NiDX9VertexBufferPacker* pkPacker, bool bMixedVertexProcessing,
                           std::uint32_t uiEntriesPerStream, std::uint32_t uiStreamCount);
    void MarkChanged();
    // Packs one entry of vertices at pucOut; nothing when its source cannot be read safely.
    void PackEntry(const Entry& kEntry, NiGeometryData* pkData, const NiSkinPartition::Partition* pkPartition,
                   std::uint32_t uiVertices, std::uint32_t uiStride, std::uint8_t* pucOut) const;

    NiRefPtr<NiDX9VertexBufferPacker> m_spPacker;
    IDirect3DDevice9* m_pkDevice;
    bool m_bMixedVertexProcessing = false;
    std::uint32_t m_uiEntriesPerStream;
    std::uint32_t m_uiStreamCount;
    std::vector<Stream> m_kStreams;
    bool m_bChanged = true;
    std::vector<D3DVERTEXELEMENT9> m_kElements;
    IDirect3DVertexDeclaration9* m_pkD3DDeclaration = nullptr;
    bool m_bSoftwareVertexProcessing = false;
};

typedef NiRefPtr<NiD3DShaderDeclaration> NiD3DShaderDeclarationPtr;
