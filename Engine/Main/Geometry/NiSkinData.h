// NiSkinData: what an artist bound in a skinned mesh: per bone the transform from the mesh's skin space into the
// bone's space, a bound in bone space and the (vertex, weight) influences, plus the overall skin transform.
//
// Owns the bone records (one array) and each bone's weight array (NiEngineAlloc). Shared by clones (no MakeCloneCopy
// of its own). Files up to 10.1.0.100 link the skin partition from here; the skin instance takes it over after
// loading. Main thread. Failure: a malformed scene file marks the load as failed (counts are checked against the
// input before anything is allocated). Vertex indices of the weights are checked by their users against the mesh
// they skin (NiSkinInstance::DeformVertices, NiSkinPartition::MakePartitions).
#pragma once

#include "NiBoundSphere.h"
#include "NiHeapObject.h"
#include "NiObject.h"
#include "NiRefPtr.h"
#include "NiSpatialTransform.h"

#include <cstdint>

class NiSkinPartition;

class NiSkinData : public NiObject
{
    NiDeclareTypeRecord(NiSkinData, NiObject)

public:
    struct BoneVertData
    {
        std::uint16_t m_usVert = 0;
        float m_fWeight = 0.0f;
    };

    struct BoneData : public NiHeapObject
    {
        NiSpatialTransform m_kSkinToBone;
        NiBoundSphere m_kBound;
        BoneVertData* m_pkBoneVertData = nullptr;
        std::uint16_t m_usVerts = 0;
    };

    NiSkinData();
    ~NiSkinData() override;

    const NiSpatialTransform& GetRootParentToSkin() const { return m_kRootParentToSkin; }
    void SetRootParentToSkin(const NiSpatialTransform& kTransform) { m_kRootParentToSkin = kTransform; }
    std::uint32_t GetBoneCount() const { return m_uiBones; }
    BoneData* GetBoneData() const { return m_pkBoneData; }
    // Replaces the bones by uiBones default records (identity transforms, no weights); false without memory.
    bool SetBoneCount(std::uint32_t uiBones);
    // Copies usVerts weight records into bone uiBone (an earlier array is freed); false for a bone not below the
    // bone count or without memory.
    bool SetBoneVertData(std::uint32_t uiBone, const BoneVertData* pkData, std::uint16_t usVerts);

    // The partition of files up to 10.1.0.100, until the skin instance takes it over.
    NiSkinPartition* GetSkinPartition() const;
    void SetSkinPartition(NiSkinPartition* pkPartition);

    // Frees every bone's weight array (counts unchanged); the renderer calls it once it has its own buffers.
    void FreeVertexWeights();

    void ReadFromStream(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;

private:
    void FreeBones();

    NiRefPtr<NiSkinPartition> m_spSkinPartition;
    NiSpatialTransform m_kRootParentToSkin;
    BoneData* m_pkBoneData;
    std::uint32_t m_uiBones;
};
