// NiSkinInstance: the placement of a skinned mesh: which scene objects are its bones (in the skin data's bone
// order), the root parent whose world transform anchors the skin space, the optional skin partition for drawing
// with a limited number of bone matrices, and storage the renderer keeps its bone matrices in.
//
// Holds the skin data and the partition by reference; the root parent and the bones are plain pointers (the
// scene graph keeps them alive, and references would close cycles through the skinned mesh): the instance watches
// them (NiLinkWatch), and a bone or root that is destroyed becomes null. The bone array is the instance's own and has
// its own count. A clone shares the instance unless the root parent or a bone was cloned in the same operation. The
// renderer fills and frees the renderer storage (its purge, which the destructor requests). Main thread. Failure: a
// scene file whose bone count disagrees with its skin data, or whose partition names bones the skin data lacks, fails
// its load as malformed.
#pragma once

#include "NiLinkWatch.h"
#include "NiObject.h"
#include "NiRefPtr.h"

#include <cstdint>

class NiAVObject;
class NiBoundSphere;
class NiSkinData;
class NiSkinPartition;
class NiSpatialTransform;
class NiVector3;

class NiSkinInstance : public NiObject, private NiLinkWatcher
{
    NiDeclareTypeRecord(NiSkinInstance, NiObject)

public:
    NiSkinInstance();
    // Shares the skin data and takes a copy of the root parent and bone pointers (uiBones of them).
    NiSkinInstance(NiSkinData* pkSkinData, NiAVObject* pkRootParent, NiAVObject* const* ppkBones,
                   std::uint32_t uiBones);
    ~NiSkinInstance() override;

    NiSkinData* GetSkinData() const;
    void SetSkinData(NiSkinData* pkSkinData);
    NiSkinPartition* GetSkinPartition() const;
    void SetSkinPartition(NiSkinPartition* pkPartition);
    NiAVObject* GetRootParent() const { return m_pkRootParent; }
    void SetRootParent(NiAVObject* pkRootParent);
    std::uint32_t GetBoneCount() const { return m_uiBoneCount; }
    NiAVObject* const* GetBones() const { return m_ppkBones; }
    // Replaces the bone array by a copy of uiBones pointers.
    void SetBones(NiAVObject* const* ppkBones, std::uint32_t uiBones);

    // The skinned mesh's bound in the geometry's model space.
    void ComputeModelBound(NiBoundSphere& kBound) const;
    // Whether the instance supplies a vertex data kind of NiGeometryData (blend weights and indices through the
    // partition, others through the first partition's renderer data).
    bool SuppliesVertexData(std::uint32_t uiKind) const;
    // Software skinning of the whole mesh into caller arrays uiStride bytes apart: positions always, normals when
    // source and output normals are given, binormals and tangents (after the normals in the source block) when
    // their outputs are given too. Weights naming a vertex at or beyond uiVertices are skipped, as are bones that
    // are missing.
    void DeformVertices(const NiVector3* pkSrcVerts, const NiVector3* pkSrcNorms, std::uint32_t uiVertices,
                        NiVector3* pkDstVerts, NiVector3* pkDstNorms, NiVector3* pkDstBinorms, NiVector3* pkDstTangents,
                        std::uint32_t uiStride) const;
    // T: the skin transform after the inverse of the root parent's world transform (identity for a missing root).
    void GetSkinToModel(NiSpatialTransform& kTransform) const;

    // Renderer storage (initialised here, filled and freed by the renderer).
    std::uint32_t m_uiRendererWord;
    std::uint32_t m_auiRendererCounts[2];
    std::uint32_t m_uiRendererBufferSize;
    void* m_pvRendererBuffer;
    void* m_pvRendererBuffer2;

    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void ReadFromStream(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    bool RegisterWithStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;
    void AfterResolveLinks(NiObjectStream& kStream) override;

private:
    void FreeBones();
    void SetBone(std::uint32_t uiIndex, NiAVObject* pkBone);
    void ForgetLinkedObject(const NiAVObject* pkObject) override;

    NiRefPtr<NiSkinData> m_spSkinData;
    NiRefPtr<NiSkinPartition> m_spSkinPartition;
    NiAVObject* m_pkRootParent;
    NiAVObject** m_ppkBones;
    std::uint32_t m_uiBoneCount;
};
