// NiSkinPartition: a skinned triangle mesh cut into partitions that the renderer draws one at a time, each with at
// most a fixed number of bone matrices.
//
// A partition lists the skin-data bones it uses, the mesh vertices it touches (vertex map), per vertex a fixed
// number of weights and, when needed, the positions of their bones in its bone list (bone palette), and its
// triangles (or strips) in its own vertex numbering. Partitions come from the scene file or from MakePartitions.
// The object owns its partition array and every array of it (NiEngineAlloc); the renderer owns each partition's
// renderer data and frees it in its purge of the skin partition, which the destructor requests. Immutable once
// built or loaded; shared by clones. Main thread.
// Failure: MakePartitions answers false and leaves no partitions; a malformed scene file marks the load as failed
// (sizes are checked against the input, triangle and strip indices against the partition's vertex count and
// palette entries against its bone count; the owning skin instance checks the bone indices against its skin data).
#pragma once

#include "NiGeometryData.h"
#include "NiHeapObject.h"
#include "NiObject.h"

#include <cstdint>

class NiSkinData;
class NiTriBasedGeomData;

class NiSkinPartition : public NiObject
{
    NiDeclareTypeRecord(NiSkinPartition, NiObject)

public:
    class Partition : public NiHeapObject
    {
    public:
        Partition();
        ~Partition();
        Partition(const Partition&) = delete;
        Partition& operator=(const Partition&) = delete;

        // Number of indices in the triangle or strip list: the sum of the strip lengths, or 3 x triangle count.
        std::uint32_t GetIndexCount() const;

        std::uint16_t* m_pusBones;
        float* m_pfWeights;
        std::uint16_t* m_pusVertexMap;
        std::uint8_t* m_pucBonePalette;
        std::uint16_t* m_pusTriList;
        std::uint16_t* m_pusStripLengths;
        std::uint16_t m_usVertices;
        std::uint16_t m_usTriangles;
        std::uint16_t m_usBones;
        std::uint16_t m_usStrips;
        std::uint16_t m_usBonesPerVertex;
        NiGeometryData::RendererData* m_pkBuffData;

        bool ReadFromStream(NiObjectStream& kStream);
        void WriteToStream(NiObjectStream& kStream) const;
        bool IsEqual(const Partition& kOther) const;
    };

    NiSkinPartition();
    ~NiSkinPartition() override;

    std::uint32_t GetPartitionCount() const { return m_uiPartitions; }
    Partition* GetPartitions() const { return m_pkPartitions; }
    // Replaces the partitions by uiCount empty ones.
    void SetPartitionCount(std::uint32_t uiCount);

    // Builds the partitions from a triangle mesh and its skin data: at most ucBonesPerPartition bones per
    // partition and ucBonesPerVertex weights per vertex; with both equal, a palette only when bNeedPalette. False,
    // with no partitions, when limiting the bones would leave a vertex without influence, or when the skin data
    // does not fit the mesh (a weight or triangle naming a vertex beyond the vertex count, released weights, more
    // bones than 16 bits count).
    bool MakePartitions(const NiTriBasedGeomData* pkTriData, const NiSkinData* pkSkinData,
                        std::uint8_t ucBonesPerPartition, std::uint8_t ucBonesPerVertex, bool bNeedPalette);

    void ReadFromStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;

private:
    void FreePartitions();

    std::uint32_t m_uiPartitions;
    Partition* m_pkPartitions;
};
