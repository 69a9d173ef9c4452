// NiDX9VertexBufferPacker: packs geometry for the fixed-function path into vertex-buffer ranges in an FVF layout
// derived from the arrays the data has (position, blend weights of skin partitions, normal, colour, texture
// sets), and wraps every vertex-buffer lock so that packing writes go to a staging buffer that reaches the locked
// memory in one copy. It also counts frames.
//
// Holds one reference to the device. Thread use: the packer lock (re-entrant) is held from each lock to its
// unlock, so loader threads and the main thread pack one range at a time; the frame counter belongs to the main
// thread. Failures answer null (a failed lock or unlock, no new range); nothing is thrown.
#pragma once

#include <cstdint>
#include <mutex>
#include <thread>

#include "NiRefCountedBase.h"
#include "NiSkinPartition.h"

struct IDirect3DDevice9;
struct IDirect3DVertexBuffer9;
struct NiDX9VertexBufferRange;
class NiColorA;
class NiDX9MeshStreamData;
class NiGeometryData;
class NiSkinInstance;
class NiVector2;

class NiDX9VertexBufferPacker : public NiRefCountedBase
{
public:
    // Part flags of the pack operations; 255 writes everything. For screen space, 2 selects texture coordinates.
    static constexpr std::uint32_t PACK_POSITIONS = 1;
    static constexpr std::uint32_t PACK_NORMALS = 2;
    static constexpr std::uint32_t PACK_COLORS = 4;
    static constexpr std::uint32_t PACK_TEXTURES = 8;
    static constexpr std::uint32_t PACK_ALL = 255;

    struct Layout
    {
        std::uint32_t uiFVF = 0;
        std::uint32_t uiStride = 0;
        std::uint32_t uiPositionOffset = 0;
        std::uint32_t uiWeightOffset = 12;
        std::uint32_t uiNormalOffset = 0;
        std::uint32_t uiColorOffset = 0;
        std::uint32_t uiTextureOffset = 0;
        std::uint32_t uiTextureSets = 0; // declared sets
        bool bWeights = false;
        bool bNormals = false;
        bool bColors = false;
    };

    explicit NiDX9VertexBufferPacker(IDirect3DDevice9* pkDevice);
    ~NiDX9VertexBufferPacker() override;

    static Layout ComputeVertexLayout(const NiGeometryData* pkData, const NiSkinPartition::Partition* pkPartition);

    // Each packs into the given range when it still fits (only the flagged parts), else into a new range of the
    // stream data's group (everything); with pcDest the data go there and nothing is locked. The range that holds
    // the data, or null.
    NiDX9VertexBufferRange* PackGeometry(NiGeometryData* pkData, const NiSkinInstance* pkDeformer,
                                         std::uint32_t uiFlags, NiDX9VertexBufferRange* pkRange,
                                         std::uint8_t* pcDest = nullptr);
    // Refused (null) for a partition with more than 4 bones per vertex or a vertex map entry at or above the
    // data's vertex count.
    NiDX9VertexBufferRange* PackSkinPartition(NiGeometryData* pkData, const NiSkinInstance* pkDeformer,
                                              NiSkinPartition::Partition* pkPartition, std::uint32_t uiFlags,
                                              NiDX9VertexBufferRange* pkRange, std::uint8_t* pcDest = nullptr);
    // Transformed points (XYZRHW): x and y from pkPositions, z 0, rhw 1, then colours and one texture set.
    NiDX9VertexBufferRange* PackScreenSpace(NiDX9MeshStreamData* pkStream, std::uint32_t uiVertices,
                                            const NiVector2* pkPositions, const NiColorA* pkColors,
                                            const NiVector2* pkTextures, std::uint32_t uiFlags,
                                            NiDX9VertexBufferRange* pkRange, std::uint8_t* pcDest = nullptr);

    // Frees the stream's range through its group and stores a new one; false when none is given.
    bool AllocateStream(NiDX9MeshStreamData* pkStream, std::uint32_t uiStream);
    // A writable pointer for the locked part of the buffer (the staging buffer, or the locked memory itself when
    // the device locks ordinary memory and direct writes are on); null when the lock fails. The packer lock is
    // held until UnlockVertexBuffer. With bWritesWhole the caller writes every byte of the part, so the staging
    // buffer does not start with a copy of the old bytes.
    void* LockVertexBuffer(IDirect3DVertexBuffer9* pkBuffer, std::uint32_t uiOffset, std::uint32_t uiSize,
                           std::uint32_t uiFlags, bool bWritesWhole = false);
    bool UnlockVertexBuffer(IDirect3DVertexBuffer9* pkBuffer);
    static void CopyStrided(void* pvDest, const void* pvSource, std::uint32_t uiDestStride, std::uint32_t uiSize,
                            std::uint32_t uiCount);

    void AdvanceFrame() { ++m_uiFrameCount; }
    std::uint32_t GetFrameCount() const { return m_uiFrameCount; }

    // Writing straight into locked memory skips the staging copy; it is only taken when the device says its
    // locks give ordinary memory.
    void SetDirectWrites(bool bDirect) { m_bDirectWrites = bDirect; }
    bool GetDirectWrites() const { return m_bDirectWrites; }
    // Whole-vertex packs of the common layouts go through loops specialised per layout; off, every pack takes the
    // general loop (the same bytes). A switch for comparing and bisecting.
    void SetSpecialisedLoops(bool bSpecialised) { m_bSpecialisedLoops = bSpecialised; }
    // Debug read-back: how many packs took a specialised loop.
    std::uint32_t GetSpecialisedPackCount() const { return m_uiSpecialisedPacks; }
    // Whether the current lock (if any) writes straight into the locked memory.
    bool IsWritingDirectly() const { return m_bWritingDirectly; }

private:
    // A usable range for uiBytes of layout kLayout (reused or new); bVolatile forces a new one.
    NiDX9VertexBufferRange* PrepareRange(NiDX9MeshStreamData* pkStream, const Layout& kLayout, std::uint32_t uiVertices,
                                         bool bVolatile, NiDX9VertexBufferRange* pkRange, std::uint32_t& uiFlags);

    // The share of the staging buffer that whole-vertex packs write and copy on at a time: small enough to stay in
    // the first-level cache.
    static constexpr std::uint32_t STAGING_BLOCK_BYTES = 8192;

    IDirect3DDevice9* m_pkDevice;
    std::uint32_t m_uiFrameCount = 0;
    std::uint8_t* m_pcStaging = nullptr;
    std::uint32_t m_uiStagingSize = 0;
    void* m_pvLocked = nullptr;
    std::uint32_t m_uiLockedSize = 0;
    bool m_bDirectWrites = true;
    bool m_bWritingDirectly = false;
    bool m_bStagingCopied = false; // the pack already copied the staging buffer on to the locked memory
    bool m_bSpecialisedLoops = true;
    std::uint32_t m_uiSpecialisedPacks = 0;
    std::recursive_mutex m_kLock;
};
