// NiGeometryData: the vertex data that one or more geometry objects draw.
//
// Vertex count, positions, normals (optionally followed by binormals and tangents in the same block), colours,
// texture-coordinate sets, the model bound, the flags telling the renderer how the data changes (consistency) and
// what it may discard after building its own buffers (keep flags), and an optional link to additional typed
// streams. The object owns its four arrays: they come from NiEngineAlloc (arrays handed to the constructor or to
// ReplaceArrays must too) and are freed with NiEngineFree, or, for data loaded with an object group, carved from
// the group's block and given back one use per array. The renderer owns the renderer data and frees it in its
// purge of the geometry data, which the destructor requests.
// Main thread, except construction, which takes a data id from a process-wide counter under its lock.
// Failure: a malformed scene file marks the load as failed (array sizes are checked against the input and against
// the object group before anything is carved or allocated).
#pragma once

#include "NiBoundSphere.h"
#include "NiObject.h"
#include "NiRefPtr.h"

#include <atomic>
#include <cstdint>

class NiAdditionalGeometryData;
class NiColorA;
class NiVector2;
class NiVector3;

class NiGeometryData : public NiObject
{
    NiDeclareTypeRecord(NiGeometryData, NiObject)

public:
    // Consistency, the top four bits of the dirty flags.
    enum Consistency : std::uint16_t
    {
        MUTABLE = 0x0000,
        STATIC = 0x4000,
        VOLATILE = 0x8000,
        CONSISTENCY_MASK = 0xF000
    };

    // Change marks, bits 0-11 of the dirty flags.
    enum DirtyFlags : std::uint16_t
    {
        VERTEX_MASK = 0x0001,
        NORMAL_MASK = 0x0002,
        TEXTURE_MASK = 0x0008,
        DIRTY_MASK = 0x0FFF
    };

    // Arrays the renderer keeps after building its own buffers from STATIC data.
    enum KeepFlags : std::uint8_t
    {
        KEEP_XYZ = 0x01,
        KEEP_NORM = 0x02,
        KEEP_COLOR = 0x04,
        KEEP_UV = 0x08,
        KEEP_INDICES = 0x10,
        KEEP_BONEDATA = 0x20
    };

    // Data flags: the texture-set count and the binormal-tangent method.
    static constexpr std::uint16_t TEXTURE_SET_MASK = 0x003F;
    static constexpr std::uint16_t NBT_METHOD_MASK = 0xF000;

    // Vertex data kinds; with the top bit set, stream (kind & 0x7FFFFFFF) of the additional geometry data.
    enum VertexDataKind : std::uint32_t
    {
        POSITION = 0,
        BLEND_WEIGHT = 1,
        BLEND_INDICES = 2,
        NORMAL = 3,
        COLOR = 4,
        TEXCOORD0 = 5,
        TEXCOORD7 = 12,
        TANGENT = 13,
        BINORMAL = 14,
        EXTRA_DATA_BIT = 0x80000000u
    };

    // What the renderer keeps for this data; asked first by HasVertexData. Owned by the renderer.
    class RendererData
    {
    public:
        virtual ~RendererData();
        virtual bool ContainsVertexData(std::uint32_t uiKind) const = 0;
    };

    NiGeometryData();
    // Adopts the arrays (NiEngineAlloc); usNBTBits are the binormal-tangent bits already in bits 12-15.
    NiGeometryData(std::uint16_t usVertices, NiVector3* pkVertex, NiVector3* pkNormal, NiColorA* pkColor,
                   NiVector2* pkTexture, std::uint8_t ucNumTextureSets, std::uint16_t usNBTBits);
    ~NiGeometryData() override;

    std::uint16_t GetVertexCount() const { return m_usVertices; }
    std::uint16_t GetID() const { return m_usID; }
    const NiBoundSphere& GetBound() const { return m_kBound; }
    void SetBound(const NiBoundSphere& kBound) { m_kBound = kBound; }
    NiVector3* GetVertices() const { return m_pkVertex; }
    NiVector3* GetNormals() const { return m_pkNormal; }
    NiColorA* GetColors() const { return m_pkColor; }
    NiVector2* GetTextures() const { return m_pkTexture; }
    std::uint16_t GetTextureSets() const { return m_usDataFlags & TEXTURE_SET_MASK; }
    std::uint16_t GetNormalBinormalTangentMethod() const { return m_usDataFlags & NBT_METHOD_MASK; }
    std::uint16_t GetDataFlags() const { return m_usDataFlags; }

    std::uint16_t GetDirtyFlags() const { return m_usDirtyFlags; }
    void SetDirtyFlags(std::uint16_t usFlags) { m_usDirtyFlags = usFlags; }
    void MarkAsChanged(std::uint16_t usChanges) { m_usDirtyFlags |= usChanges & DIRTY_MASK; }
    void ClearChanged() { m_usDirtyFlags &= CONSISTENCY_MASK; }
    std::uint16_t GetConsistency() const { return m_usDirtyFlags & CONSISTENCY_MASK; }
    void SetConsistency(std::uint16_t usConsistency)
    {
        m_usDirtyFlags = static_cast<std::uint16_t>((m_usDirtyFlags & DIRTY_MASK) | (usConsistency & CONSISTENCY_MASK));
    }
    std::uint8_t GetKeepFlags() const { return m_ucKeepFlags; }
    void SetKeepFlags(std::uint8_t ucFlags) { m_ucKeepFlags = ucFlags; }
    std::uint8_t GetCompressFlags() const { return m_ucCompressFlags; }
    void SetCompressFlags(std::uint8_t ucFlags) { m_ucCompressFlags = ucFlags; }

    NiAdditionalGeometryData* GetAdditionalGeometryData() const;
    void SetAdditionalData(NiAdditionalGeometryData* pkData);

    RendererData* GetRendererData() const { return m_pkBuffData; }
    void SetRendererData(RendererData* pkData)
    {
        m_pkBuffData = pkData;
        BumpLayoutStamp();
    }

    // Process-wide stamp of what a material reads of any data: which arrays exist, the data flags and the
    // renderer data. Every operation that changes those on a data object in use advances it, so that remembered
    // material checks need not read the data while it stands still. Atomic: loader threads read it while they
    // precache (the material check) as the main thread advances it.
    static std::uint32_t GetLayoutStamp() { return ms_uiLayoutStamp.load(std::memory_order_acquire); }

    // Gives back (group) or frees each current array that differs from the new one, adopts the new ones and
    // recomputes the bound from the first GetActiveVertexCount positions.
    void ReplaceArrays(std::uint16_t usVertices, NiVector3* pkVertex, NiVector3* pkNormal, NiColorA* pkColor,
                       NiVector2* pkTexture, std::uint8_t ucNumTextureSets, std::uint16_t usNBTBits);
    // Allocates a normal block when there is none (three vectors per vertex with binormal-tangent bits); with
    // bInitialize the whole block is set to zero. False without memory.
    bool CreateNormals(bool bInitialize);
    // Start of texture set i, or null.
    NiVector2* GetTextureSet(std::uint16_t usSet) const;
    // The number of vertex count x 3 vectors in the normal block (1, or 3 with binormals and tangents).
    std::uint32_t GetNormalBlockVectors() const { return GetNormalBinormalTangentMethod() ? 3u : 1u; }

    // -1, 0 or 1: vertex a against vertex b by the components the mask selects (0x1 position, 0x2 normal,
    // 0x4 colour, 0x8 texture coordinates), in that order.
    int CompareVertices(std::uint16_t usA, std::uint16_t usB, std::uint32_t uiMask) const;
    // The vertices sorted by CompareVertices: order (sorted vertex indices) and rank (rank[order[i]] = i), both new
    // arrays of one u16 per vertex from NiEngineAlloc (the caller frees them); both null without vertices or memory.
    void SortVertexOrder(std::uint16_t*& pusOrder, std::uint16_t*& pusRank, std::uint32_t uiMask) const;

    // Display name of a vertex data kind ("NiPosition", ..., "ExtraData", "UNKNOWN").
    static const char* GetVertexDataKindName(std::uint32_t uiKind);

    void ReadFromStream(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    bool RegisterWithStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;
    std::uint32_t GetBlockAllocSize() const override;
    NiObjectGroup* GetObjectGroup() const override { return m_pkGroup; }
    void SetObjectGroup(NiObjectGroup* pkGroup) override { m_pkGroup = pkGroup; }

    virtual void SetActiveVertexCount(std::uint16_t usActive);
    virtual std::uint16_t GetActiveVertexCount() const;
    virtual bool HasVertexData(std::uint32_t uiKind) const;
    virtual void ComputeNormals();

    // The data id of the next construction (read-back for tests).
    static std::uint16_t PeekNextID();

protected:
    static void BumpLayoutStamp() { ms_uiLayoutStamp.fetch_add(1, std::memory_order_acq_rel); }
    // Which arrays were carved from the object group (the others are the engine heap's).
    enum GroupArrays : std::uint8_t
    {
        ARRAY_VERTEX = 0x01,
        ARRAY_NORMAL = 0x02,
        ARRAY_COLOR = 0x04,
        ARRAY_TEXTURE = 0x08,
        ARRAY_INDICES = 0x10,
        ARRAY_STRIP_LENGTHS = 0x20
    };
    // One array given back to the group when it was carved from it, else freed.
    void ReleaseArray(void* pvArray, std::uint8_t ucArrayBit);
    // uiBytes for an array being read: from the object group when there is one, else allocated. Null (the load
    // marked as failed) when the input cannot hold them or the group has no room.
    void* TakeArray(NiObjectStream& kStream, std::uint64_t uiBytes, std::uint8_t ucArrayBit);

    NiObjectGroup* m_pkGroup;
    std::uint16_t m_usVertices;
    std::uint16_t m_usID;
    NiBoundSphere m_kBound;
    NiVector3* m_pkVertex;
    NiVector3* m_pkNormal;
    NiColorA* m_pkColor;
    NiVector2* m_pkTexture;
    std::uint16_t m_usDataFlags;
    std::uint16_t m_usDirtyFlags;
    std::uint8_t m_ucKeepFlags;
    std::uint8_t m_ucCompressFlags;
    NiRefPtr<NiAdditionalGeometryData> m_spAdditionalGeomData;
    RendererData* m_pkBuffData;
    std::uint8_t m_ucGroupArrays;

private:
    static std::atomic<std::uint32_t> ms_uiLayoutStamp;
    static std::uint16_t TakeNextID();
    void SortRange(std::uint16_t* pusOrder, std::int32_t iLow, std::int32_t iHigh, std::uint32_t uiMask) const;
};
