/*
 * Ties shared skin data to the bones and root parent of one scene, and from their world transforms
 * computes the model bound and the deformed vertices. Bones and root parent are raw pointers:
 * SetBone and SetRootParent register them with NiLinkWatch, and ForgetLinkedObject nulls the slots
 * that name a given object. Bone slots can therefore be null, and their users test for it. Loading
 * goes through ReadFromStream, ResolveLinks and AfterResolveLinks in that order; the last takes
 * over the partition of older files and checks the bone indices.
 */
#include "NiSkinInstance.h"

#include "NiAVObject.h"
#include "NiBoundSphere.h"
#include "NiCloningProcess.h"
#include "NiDebugLines.h"
#include "NiEngineAlloc.h"
#include "NiObjectStream.h"
#include "NiRenderer.h"
#include "NiSafeFormat.h"
#include "NiSkinData.h"
#include "NiSkinPartition.h"
#include "NiSpatialTransform.h"
#include "NiTArray.h"
#include "NiVector3.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
// The stride is in bytes, not vectors, so the output may be interleaved with other data: index 3
// with stride 32 lies 96 bytes from the base.
inline NiVector3& SkinStrided(NiVector3* pkBase, std::uint32_t uiIndex, std::uint32_t uiStride)
{
    return *reinterpret_cast<NiVector3*>(reinterpret_cast<std::uint8_t*>(pkBase) + std::size_t(uiIndex) * uiStride);
}

void ClearSkinOutput(NiVector3* pkDest, std::uint32_t uiCount, std::uint32_t uiStride)
{
    // Packed vectors are one solid block and can be cleared at once. With a wider stride only the
    // vector in each step is zeroed, because the bytes between may belong to other vertex fields.
    if (uiStride == sizeof(NiVector3))
    {
        std::memset(static_cast<void*>(pkDest), 0, std::size_t(uiCount) * sizeof(NiVector3));
        return;
    }
    for (std::uint32_t i = 0; i < uiCount; i++)
        SkinStrided(pkDest, i, uiStride) = NiVector3::ZERO;
}
} // namespace

NiSkinInstance::NiSkinInstance()
    : m_uiRendererWord(0xFFFFFFFF), m_auiRendererCounts{0, 0}, m_uiRendererBufferSize(0), m_pvRendererBuffer(nullptr),
      m_pvRendererBuffer2(nullptr), m_pkRootParent(nullptr), m_ppkBones(nullptr), m_uiBoneCount(0)
{
}

NiSkinInstance::NiSkinInstance(NiSkinData* pkSkinData, NiAVObject* pkRootParent, NiAVObject* const* ppkBones,
                               std::uint32_t uiBones)
    : NiSkinInstance()
{
    m_spSkinData = pkSkinData;
    SetRootParent(pkRootParent);
    SetBones(ppkBones, uiBones);
}

NiSkinInstance::~NiSkinInstance()
{
    // Both kinds of watch end while the instance still exists; one left behind would refer to a
    // destroyed object.
    FreeBones();
    SetRootParent(nullptr);
    // The hook runs while the partition and skin data are still held, so it sees them intact.
    NiRenderer::PurgeSkinInstanceHook(this);
    m_spSkinPartition = nullptr;
    m_spSkinData = nullptr;
}

void NiSkinInstance::SetRootParent(NiAVObject* pkRootParent)
{
    // Rewatch needs the old pointer as well as the new one, so it has to come before the
    // assignment.
    NiLinkWatch::Rewatch(this, m_pkRootParent, pkRootParent);
    m_pkRootParent = pkRootParent;
}

// There is no range test: uiIndex must be below the bone count. The slot must already hold null or
// a watched bone, since its old value goes to Rewatch.
void NiSkinInstance::SetBone(std::uint32_t uiIndex, NiAVObject* pkBone)
{
    NiLinkWatch::Rewatch(this, m_ppkBones[uiIndex], pkBone);
    m_ppkBones[uiIndex] = pkBone;
}

void NiSkinInstance::ForgetLinkedObject(const NiAVObject* pkObject)
{
    if (m_pkRootParent == pkObject)
        m_pkRootParent = nullptr;
    // The search does not stop at the first hit, because one object can be the root parent and
    // fill several slots too. The bone count stays, so the other slots keep their indices into the
    // skin data.
    for (std::uint32_t i = 0; i < m_uiBoneCount; i++)
    {
        if (m_ppkBones[i] == pkObject)
            m_ppkBones[i] = nullptr;
    }
}

void NiSkinInstance::FreeBones()
{
    // One Unwatch per slot mirrors the one Rewatch that SetBone makes per slot, also for a bone
    // that appears twice.
    for (std::uint32_t i = 0; i < m_uiBoneCount; i++)
        NiLinkWatch::Unwatch(this, m_ppkBones[i]);
    NiEngineFree(m_ppkBones);
    m_ppkBones = nullptr;
    m_uiBoneCount = 0;
}

NiSkinData* NiSkinInstance::GetSkinData() const
{
    return m_spSkinData;
}

void NiSkinInstance::SetSkinData(NiSkinData* pkSkinData)
{
    m_spSkinData = pkSkinData;
}

NiSkinPartition* NiSkinInstance::GetSkinPartition() const
{
    return m_spSkinPartition;
}

void NiSkinInstance::SetSkinPartition(NiSkinPartition* pkPartition)
{
    m_spSkinPartition = pkPartition;
}

void NiSkinInstance::SetBones(NiAVObject* const* ppkBones, std::uint32_t uiBones)
{
    // The old array is freed before ppkBones is read, so the caller must not pass this instance's
    // own array.
    FreeBones();
    if (uiBones == 0)
        return;
    m_ppkBones = static_cast<NiAVObject**>(NiEngineAlloc(std::size_t(uiBones) * sizeof(NiAVObject*)));
    // A failed allocation leaves the bone count at 0; ResolveLinks notices this by comparing the
    // counts.
    if (!m_ppkBones)
        return;
    // The memory is raw, and SetBone passes the old slot value to Rewatch, so the slots must be
    // null before the loop below.
    for (std::uint32_t i = 0; i < uiBones; i++)
        m_ppkBones[i] = nullptr;
    m_uiBoneCount = uiBones;
    // A null ppkBones gives uiBones empty slots, which ResolveLinks uses before it fills them one
    // by one.
    for (std::uint32_t i = 0; i < uiBones; i++)
        SetBone(i, ppkBones ? ppkBones[i] : nullptr);
}

// The result takes world-space points into the root parent's space and from there through the
// root-parent-to-skin transform. With the root parent at x = 100, no rotation or scale, and an
// identity skin transform, a world point at x = 103 comes out at x = 3.
void NiSkinInstance::GetSkinToModel(NiSpatialTransform& kTransform) const
{
    kTransform = m_spSkinData ? m_spSkinData->GetRootParentToSkin() : NiSpatialTransform();
    if (m_pkRootParent)
    {
        NiSpatialTransform kInverse;
        m_pkRootParent->GetWorldTransform().Invert(kInverse);
        // The right-hand transform acts first, so the inverse of the root parent's world transform
        // has to stand on the right.
        kTransform = kTransform * kInverse;
    }
}

void NiSkinInstance::ComputeModelBound(NiBoundSphere& kBound) const
{
    kBound = NiBoundSphere();
    // Bone 0 seeds the merged sphere, so without it the result stays the default bound set above.
    if (!m_spSkinData || m_spSkinData->GetBoneCount() == 0 || m_uiBoneCount == 0 || !m_ppkBones[0])
        return;
    const NiSkinData::BoneData* pkBones = m_spSkinData->GetBoneData();
    // The two counts can differ outside of loading, so only bones present in both arrays are used.
    const std::uint32_t uiBones = std::min(m_uiBoneCount, m_spSkinData->GetBoneCount());

    NiBoundSphere kMerged;
    kMerged.Update(pkBones[0].m_kBound, m_ppkBones[0]->GetWorldTransform());
    for (std::uint32_t i = 1; i < uiBones; i++)
    {
        const NiAVObject* pkBone = m_ppkBones[i];
        // Bones with none of these flags set add nothing to the bound. Bone 0 has already been
        // taken without this test.
        if (!pkBone || !(pkBone->GetFlags() & NiAVObject::SELECTIVE_UPDATE_MASK))
            continue;
        NiBoundSphere kBoneBound;
        kBoneBound.Update(pkBones[i].m_kBound, pkBone->GetWorldTransform());
        kMerged.Merge(kBoneBound);
    }
    NiSpatialTransform kSkinToModel;
    GetSkinToModel(kSkinToModel);
    // The spheres are merged in world space, so a single transform at the end brings the result
    // into model space.
    kBound.Update(kMerged, kSkinToModel);
}

bool NiSkinInstance::SuppliesVertexData(std::uint32_t uiKind) const
{
    const NiSkinPartition* pkPartition = m_spSkinPartition;
    if (uiKind == 1)
        return pkPartition != nullptr;
    // Decided by the first partition alone: 4 bones give false and 5 give true. The count is
    // tested first because an empty partition list has no element 0.
    if (uiKind == 2)
        return pkPartition && pkPartition->GetPartitionCount() > 0 && pkPartition->GetPartitions()[0].m_usBones > 4;
    if (pkPartition && pkPartition->GetPartitionCount() > 0 && pkPartition->GetPartitions()[0].m_pkBuffData)
        return pkPartition->GetPartitions()[0].m_pkBuffData->ContainsVertexData(uiKind);
    return false;
}

// Each output is a weighted sum over the bones. A vertex that one bone puts at x = 4 with weight
// 0.75 and another at x = 8 with weight 0.25 ends at 3 + 2 = 5. The weights are not normalised
// here, so they should add up to 1, and a vertex without weights stays at the origin.
void NiSkinInstance::DeformVertices(const NiVector3* pkSrcVerts, const NiVector3* pkSrcNorms, std::uint32_t uiVertices,
                                    NiVector3* pkDstVerts, NiVector3* pkDstNorms, NiVector3* pkDstBinorms,
                                    NiVector3* pkDstTangents, std::uint32_t uiStride) const
{
    if (!pkSrcVerts || !pkDstVerts)
        return;
    const bool bNormals = pkSrcNorms && pkDstNorms;
    const bool bFrames = bNormals && pkDstBinorms && pkDstTangents;
    // Source normals, binormals and tangents are three blocks in one array: with 100 vertices the
    // binormals start at element 100 and the tangents at 200. The caller must supply all three
    // blocks when it passes both frame outputs.
    const NiVector3* pkSrcBinorms = bFrames ? pkSrcNorms + uiVertices : nullptr;
    const NiVector3* pkSrcTangents = bFrames ? pkSrcNorms + 2 * std::size_t(uiVertices) : nullptr;

    // The loop below only adds, so the outputs have to start at zero. This also means that the
    // destinations must not overlap the sources, which would be wiped before they are read.
    ClearSkinOutput(pkDstVerts, uiVertices, uiStride);
    if (bNormals)
        ClearSkinOutput(pkDstNorms, uiVertices, uiStride);
    if (bFrames)
    {
        ClearSkinOutput(pkDstBinorms, uiVertices, uiStride);
        ClearSkinOutput(pkDstTangents, uiVertices, uiStride);
    }
    if (!m_spSkinData)
        return;

    NiSpatialTransform kSkinToModel;
    GetSkinToModel(kSkinToModel);
    const NiSkinData::BoneData* pkBones = m_spSkinData->GetBoneData();
    const std::uint32_t uiBones = std::min(m_uiBoneCount, m_spSkinData->GetBoneCount());
    for (std::uint32_t b = 0; b < uiBones; b++)
    {
        const NiAVObject* pkBone = m_ppkBones[b];
        const NiSkinData::BoneData& kBone = pkBones[b];
        if (!pkBone || !kBone.m_pkBoneVertData)
            continue;
        // Read from right to left: skin space to bone space, bone space to world with the bone's
        // current pose, then world to model space.
        const NiSpatialTransform kM = kSkinToModel * pkBone->GetWorldTransform() * kBone.m_kSkinToBone;
        // The scale is folded into the matrix once per bone for the positions. Normals and frames
        // use the plain rotation, as they are directions whose length is restored at the end.
        const NiMatrix3x3 kScaled = kM.m_kRotate * kM.m_fScale;
        for (std::uint16_t w = 0; w < kBone.m_usVerts; w++)
        {
            const std::uint32_t v = kBone.m_pkBoneVertData[w].m_usVert;
            // The index comes from the skin data, while the vertex count comes from the caller's
            // mesh. An influence beyond the mesh is dropped, as it would read and write outside
            // the arrays.
            if (v >= uiVertices)
                continue;
            const float fWeight = kBone.m_pkBoneVertData[w].m_fWeight;
            SkinStrided(pkDstVerts, v, uiStride) += fWeight * (kScaled * pkSrcVerts[v] + kM.m_kTranslate);
            if (!bNormals)
                continue;
            SkinStrided(pkDstNorms, v, uiStride) += fWeight * (kM.m_kRotate * pkSrcNorms[v]);
            if (!bFrames)
                continue;
            SkinStrided(pkDstBinorms, v, uiStride) += fWeight * (kM.m_kRotate * pkSrcBinorms[v]);
            SkinStrided(pkDstTangents, v, uiStride) += fWeight * (kM.m_kRotate * pkSrcTangents[v]);
        }
    }

    // Blending shortens directions: two perpendicular unit normals with weight 0.5 each add up to
    // a length of about 0.71. The sums are therefore brought back to unit length.
    if (bNormals)
        NiVector3::UnitizeArrayFast(pkDstNorms, uiVertices, uiStride);
    if (bFrames)
    {
        NiVector3::UnitizeArrayFast(pkDstBinorms, uiVertices, uiStride);
        NiVector3::UnitizeArrayFast(pkDstTangents, uiVertices, uiStride);
    }
}

NiObject* NiSkinInstance::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto& kMap = kCloning.GetCloneMap();
    NiObject* pkClone = nullptr;
    // Looks for the first linked object that already has a clone. Only objects entered in the map
    // before this call are found.
    bool bCloned = m_pkRootParent && kMap.GetAt(m_pkRootParent, pkClone);
    for (std::uint32_t i = 0; i < m_uiBoneCount && !bCloned; i++)
        bCloned = m_ppkBones[i] && kMap.GetAt(m_ppkBones[i], pkClone);
    // With no linked object cloned, a copy would follow the very same bones, so the clone shares
    // this instance.
    if (!bCloned)
        return this;

    auto* pkInstance = new NiSkinInstance;
    CopyMembers(pkInstance, kCloning);
    pkInstance->m_spSkinData = m_spSkinData;
    pkInstance->m_spSkinPartition = m_spSkinPartition;
    // The original root parent is the fallback, replaced on the next step only if it has a clone
    // of its own.
    pkInstance->SetRootParent(m_pkRootParent);
    if (m_pkRootParent && kMap.GetAt(m_pkRootParent, pkClone))
        pkInstance->SetRootParent(NiCastTo<NiAVObject>(pkClone));
    pkInstance->SetBones(m_ppkBones, m_uiBoneCount);
    // The new instance starts with the original bones, and those with a clone are exchanged here,
    // so a partly cloned skeleton yields a mix. Using the new instance's count means that no slot
    // is touched if its bone array could not be allocated.
    for (std::uint32_t i = 0; i < pkInstance->m_uiBoneCount; i++)
    {
        if (m_ppkBones[i] && kMap.GetAt(m_ppkBones[i], pkClone))
            pkInstance->SetBone(i, NiCastTo<NiAVObject>(pkClone));
    }
    return pkInstance;
}

void NiSkinInstance::ReadFromStream(NiObjectStream& kStream)
{
    NiObject::ReadFromStream(kStream);
    kStream.ReadLinkId();
    // Older files link the partition from the skin data. This bound is one above the upper limit
    // NiSkinData tests, so the two ranges leave no gap between them.
    if (kStream.GetFileVersion() >= 0x0A010065)
        kStream.ReadLinkId();
    kStream.ReadLinkId();
    kStream.ReadLinkIdList();
}

void NiSkinInstance::ResolveLinks(NiObjectStream& kStream)
{
    NiObject::ResolveLinks(kStream);
    // Links are fetched in the order ReadFromStream read them: skin data, partition, root parent,
    // bones. A changed order would put objects into the wrong members.
    m_spSkinData = kStream.GetNextLinkedObjectAs<NiSkinData>();
    if (kStream.GetFileVersion() >= 0x0A010065)
        m_spSkinPartition = kStream.GetNextLinkedObjectAs<NiSkinPartition>();
    SetRootParent(kStream.GetNextLinkedObjectAs<NiAVObject>());
    const std::uint32_t uiBones = kStream.GetNextLinkCount();
    SetBones(nullptr, uiBones);
    if (m_uiBoneCount != uiBones)
    {
        kStream.SetMalformed();
        return;
    }
    for (std::uint32_t i = 0; i < uiBones; i++)
        SetBone(i, kStream.GetNextLinkedObjectAs<NiAVObject>());
}

void NiSkinInstance::AfterResolveLinks(NiObjectStream& kStream)
{
    NiObject::AfterResolveLinks(kStream);
    // The skin data gets its partition in its own ResolveLinks, which may run after this object's,
    // so the takeover waits for this later step.
    if (kStream.GetFileVersion() <= 0x0A010064 && m_spSkinData && m_spSkinData->GetSkinPartition())
    {
        // The reference is taken before the skin data lets go of its own; the other way round, the
        // last reference could vanish and free the partition.
        m_spSkinPartition = m_spSkinData->GetSkinPartition();
        m_spSkinData->SetSkinPartition(nullptr);
    }

    // The bone array must match the skin data, and the partition may name only bones the skin has.
    const std::uint32_t uiBones = m_spSkinData ? m_spSkinData->GetBoneCount() : m_uiBoneCount;
    if (m_spSkinData && uiBones != m_uiBoneCount)
    {
        kStream.SetMalformed();
        return;
    }
    if (const NiSkinPartition* pkPartition = m_spSkinPartition)
    {
        for (std::uint32_t p = 0; p < pkPartition->GetPartitionCount(); p++)
        {
            const NiSkinPartition::Partition& kPartition = pkPartition->GetPartitions()[p];
            for (std::uint16_t b = 0; b < kPartition.m_usBones; b++)
            {
                // With 20 bones, index 19 passes and index 20 fails the load.
                if (kPartition.m_pusBones[b] >= uiBones)
                {
                    kStream.SetMalformed();
                    return;
                }
            }
        }
    }
}

bool NiSkinInstance::RegisterWithStream(NiObjectStream& kStream)
{
    if (!NiObject::RegisterWithStream(kStream))
        return false;
    if (m_spSkinData)
        m_spSkinData->RegisterWithStream(kStream);
    if (m_spSkinPartition)
        m_spSkinPartition->RegisterWithStream(kStream);
    if (m_pkRootParent)
        m_pkRootParent->RegisterWithStream(kStream);
    // These are the objects WriteToStream later names by link; empty slots have nothing to
    // register.
    for (std::uint32_t i = 0; i < m_uiBoneCount; i++)
    {
        if (m_ppkBones[i])
            m_ppkBones[i]->RegisterWithStream(kStream);
    }
    return true;
}

void NiSkinInstance::WriteToStream(NiObjectStream& kStream)
{
    NiObject::WriteToStream(kStream);
    kStream.WriteLinkId(m_spSkinData);
    kStream.WriteLinkId(m_spSkinPartition);
    kStream.WriteLinkId(m_pkRootParent);
    // The skin data's bone count, one link per bone; without skin data the instance's own count. Places beyond the
    // instance's own bones are written as missing links, so the count always matches the links that follow.
    const std::uint32_t uiBones = m_spSkinData ? m_spSkinData->GetBoneCount() : m_uiBoneCount;
    kStream.WriteValue(uiBones);
    // If the skin data has 5 bones and the instance 3, the count 5 is followed by three bone links
    // and two missing ones. Bones beyond the skin data's count are not written.
    for (std::uint32_t i = 0; i < uiBones; i++)
        kStream.WriteLinkId(i < m_uiBoneCount ? m_ppkBones[i] : nullptr);
}

// Root parent and bones are not compared, so two instances that bind equal skins to different
// skeletons count as equal.
bool NiSkinInstance::EqualsObject(const NiObject* pkObject) const
{
    if (!NiObject::EqualsObject(pkObject))
        return false;
    const auto* pkOther = static_cast<const NiSkinInstance*>(pkObject);
    const NiSkinData* pkDataA = m_spSkinData;
    const NiSkinData* pkDataB = pkOther->m_spSkinData;
    if (!pkDataA || !pkDataB)
    {
        if (pkDataA != pkDataB)
            return false;
    }
    else if (!pkDataA->EqualsObject(pkDataB))
    {
        return false;
    }
    const NiSkinPartition* pkPartA = m_spSkinPartition;
    const NiSkinPartition* pkPartB = pkOther->m_spSkinPartition;
    // With at least one partition absent, the instances are equal only if both are.
    if (!pkPartA || !pkPartB)
        return pkPartA == pkPartB;
    return pkPartA->EqualsObject(pkPartB);
}

void NiSkinInstance::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiObject::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiSkinInstance"));
    if (m_pkRootParent)
        pkStrings->Add(NiDebugTextLine("Root Parent", m_pkRootParent->GetName().GetString()));
    if (!m_spSkinData)
        return;
    pkStrings->Add(
        NiDebugUIntLine("Hardware partitions", m_spSkinPartition ? m_spSkinPartition->GetPartitionCount() : 0));
    pkStrings->Add(NiDebugUIntLine("Bone Count", m_uiBoneCount));
    // Bone names in byte order; a bone without a name shows (and sorts) as "<noname>".
    std::vector<const char*> kNames;
    for (std::uint32_t i = 0; i < m_uiBoneCount; i++)
    {
        const char* pcName = m_ppkBones[i] ? m_ppkBones[i]->GetName().GetString() : nullptr;
        // A null slot and a bone with no name string both get the placeholder, so the sort below
        // never hands strcmp a null pointer.
        kNames.push_back(pcName ? pcName : "<noname>");
    }
    std::sort(kNames.begin(), kNames.end(), [](const char* pcA, const char* pcB) { return std::strcmp(pcA, pcB) < 0; });
    for (std::uint32_t i = 0; i < kNames.size(); i++)
    {
        char acLabel[16];
        // The number is the position in the sorted list, not the bone's index in the skin. Even
        // ten digits take only 12 characters plus the terminator, which fits the 16 bytes.
        NiSafeFormat(acLabel, sizeof(acLabel), "  %3d", i);
        pkStrings->Add(NiDebugTextLine(acLabel, kNames[i]));
    }
}
