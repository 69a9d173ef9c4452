// NiSkinPartition::MakePartitions: cutting a skinned triangle mesh into partitions within the bone limits.
#include "NiEngineAlloc.h"
#include "NiSkinData.h"
#include "NiSkinPartition.h"
#include "NiTMap.h"
#include "NiTriBasedGeomData.h"
#include "NiVector3.h"

#include <algorithm>
#include <cfloat>
#include <vector>

namespace
{
struct SkinInfluence
{
    std::uint32_t m_uiBone;
    float m_fWeight;
};

using SkinInfluenceList = std::vector<SkinInfluence>;
using SkinBoneSet = std::vector<std::uint32_t>;

// Weights scaled to sum 1 (one reciprocal per list, single precision). A list whose weights sum to 0 stays as it
// is rather than turning into NaNs.
void NormalizeInfluences(SkinInfluenceList& kList)
{
    float fSum = 0.0f;
    for (const SkinInfluence& kInfluence : kList)
        fSum += kInfluence.m_fWeight;
    if (kList.empty() || fSum == 0.0f)
        return;
    const float fScale = 1.0f / fSum;
    for (SkinInfluence& kInfluence : kList)
        kInfluence.m_fWeight *= fScale;
}

bool SameBones(const SkinInfluenceList& kA, const SkinInfluenceList& kB)
{
    if (kA.size() != kB.size())
        return false;
    for (std::size_t i = 0; i < kA.size(); i++)
    {
        if (kA[i].m_uiBone != kB[i].m_uiBone)
            return false;
    }
    return true;
}

// Every bone of the three vertices, each with its largest weight on the triangle.
void GatherTriangleBones(NiTMap<std::uint32_t, float>& kMap, const std::vector<SkinInfluenceList>& kLists,
                         const std::uint16_t ausTri[3])
{
    kMap.RemoveAll();
    for (std::uint32_t k = 0; k < 3; k++)
    {
        for (const SkinInfluence& kInfluence : kLists[ausTri[k]])
        {
            float fWeight = 0.0f;
            if (!kMap.GetAt(kInfluence.m_uiBone, fWeight) || kInfluence.m_fWeight > fWeight)
                kMap.SetAt(kInfluence.m_uiBone, kInfluence.m_fWeight);
        }
    }
}

// The sorted set of the bones of the three vertices.
SkinBoneSet TriangleBoneSet(const std::vector<SkinInfluenceList>& kLists, const std::uint16_t ausTri[3])
{
    SkinBoneSet kSet;
    for (std::uint32_t k = 0; k < 3; k++)
    {
        for (const SkinInfluence& kInfluence : kLists[ausTri[k]])
            kSet.push_back(kInfluence.m_uiBone);
    }
    std::sort(kSet.begin(), kSet.end());
    kSet.erase(std::unique(kSet.begin(), kSet.end()), kSet.end());
    return kSet;
}

// Both sets sorted ascending.
bool BoneSetContains(const SkinBoneSet& kOuter, const SkinBoneSet& kInner)
{
    return std::includes(kOuter.begin(), kOuter.end(), kInner.begin(), kInner.end());
}

// Removes set uiIndex: the last set moves into its place.
void RemoveBoneSet(std::vector<SkinBoneSet>& kSets, std::uint32_t uiIndex)
{
    if (uiIndex + 1 < kSets.size())
        kSets[uiIndex] = std::move(kSets.back());
    kSets.pop_back();
}

bool SkinPositionsEqual(const NiVector3* pkVertex, std::uint16_t usA, std::uint16_t usB)
{
    return pkVertex[usA] == pkVertex[usB];
}

// The mesh as the partitioning reads it: influences per vertex and the triangles, checked against the vertex count.
struct SkinMesh
{
    std::uint32_t m_uiVertices = 0;
    std::uint32_t m_uiTriangles = 0;
    const NiVector3* m_pkVertex = nullptr;
    std::vector<SkinInfluenceList> m_kLists;
    std::vector<std::uint16_t> m_kTris;
    std::vector<bool> m_kDegenerate;

    const std::uint16_t* Triangle(std::uint32_t t) const { return &m_kTris[std::size_t(t) * 3]; }
};

// 1. Influences per vertex, in bone order, normalised; the triangles. False when the skin data or a triangle
// names a vertex beyond the vertex count, or a bone has lost its weights.
bool ReadSkinMesh(const NiTriBasedGeomData& kTriData, const NiSkinData& kSkinData, SkinMesh& kMesh)
{
    kMesh.m_uiVertices = kTriData.GetVertexCount();
    kMesh.m_uiTriangles = kTriData.GetTriangleCount();
    kMesh.m_pkVertex = kTriData.GetVertices();
    if (!kMesh.m_pkVertex && kMesh.m_uiVertices > 0)
        return false;

    kMesh.m_kLists.assign(kMesh.m_uiVertices, {});
    const NiSkinData::BoneData* pkBones = kSkinData.GetBoneData();
    for (std::uint32_t b = 0; b < kSkinData.GetBoneCount(); b++)
    {
        if (pkBones[b].m_usVerts > 0 && !pkBones[b].m_pkBoneVertData)
            return false;
        for (std::uint16_t w = 0; w < pkBones[b].m_usVerts; w++)
        {
            const NiSkinData::BoneVertData& kVert = pkBones[b].m_pkBoneVertData[w];
            if (kVert.m_usVert >= kMesh.m_uiVertices)
                return false;
            kMesh.m_kLists[kVert.m_usVert].push_back({b, kVert.m_fWeight});
        }
    }
    for (SkinInfluenceList& kList : kMesh.m_kLists)
        NormalizeInfluences(kList);

    kMesh.m_kTris.assign(std::size_t(kMesh.m_uiTriangles) * 3, 0);
    kMesh.m_kDegenerate.assign(kMesh.m_uiTriangles, false);
    for (std::uint32_t t = 0; t < kMesh.m_uiTriangles; t++)
    {
        std::uint16_t* pusTri = &kMesh.m_kTris[std::size_t(t) * 3];
        kTriData.GetTriangleIndices(static_cast<std::uint16_t>(t), pusTri[0], pusTri[1], pusTri[2]);
        if (pusTri[0] >= kMesh.m_uiVertices || pusTri[1] >= kMesh.m_uiVertices || pusTri[2] >= kMesh.m_uiVertices)
            return false;
        kMesh.m_kDegenerate[t] = pusTri[0] == pusTri[1] || pusTri[1] == pusTri[2] || pusTri[0] == pusTri[2];
    }
    return true;
}

// The bone of smallest weight in a gathered map (the first of equal ones).
std::uint32_t SmallestBone(const NiTMap<std::uint32_t, float>& kMap)
{
    std::uint32_t uiSmallest = 0;
    float fSmallest = FLT_MAX;
    bool bFirst = true;
    for (auto kPos = kMap.GetFirstPos(); kPos;)
    {
        std::uint32_t uiBone = 0;
        float fWeight = 0.0f;
        kMap.GetNext(kPos, uiBone, fWeight);
        if (bFirst || fWeight < fSmallest)
        {
            uiSmallest = uiBone;
            fSmallest = fWeight;
            bFirst = false;
        }
    }
    return uiSmallest;
}

// The vertex and its twins: the vertices at the same position (neighbours in the sorted order) with the same bones.
void CollectTwins(const SkinMesh& kMesh, const std::uint16_t* pusOrder, const std::uint16_t* pusRank,
                  std::uint16_t usVertex, std::vector<std::uint16_t>& kCollected)
{
    kCollected.assign(1, usVertex);
    const std::uint32_t uiRank = pusRank[usVertex];
    for (std::uint32_t s = uiRank; s-- > 0;)
    {
        const std::uint16_t usTwin = pusOrder[s];
        if (!SkinPositionsEqual(kMesh.m_pkVertex, usTwin, usVertex))
            break;
        if (SameBones(kMesh.m_kLists[usTwin], kMesh.m_kLists[usVertex]))
            kCollected.push_back(usTwin);
    }
    for (std::uint32_t s = uiRank + 1; s < kMesh.m_uiVertices; s++)
    {
        const std::uint16_t usTwin = pusOrder[s];
        if (!SkinPositionsEqual(kMesh.m_pkVertex, usTwin, usVertex))
            break;
        if (SameBones(kMesh.m_kLists[usTwin], kMesh.m_kLists[usVertex]))
            kCollected.push_back(usTwin);
    }
}

// Drops a bone from a list and normalises the rest; false when the list is left empty.
bool DropBone(SkinInfluenceList& kList, std::uint32_t uiBone)
{
    for (std::size_t i = 0; i < kList.size(); i++)
    {
        if (kList[i].m_uiBone == uiBone)
        {
            kList.erase(kList.begin() + static_cast<std::ptrdiff_t>(i));
            if (kList.empty())
                return false;
            NormalizeInfluences(kList);
            return true;
        }
    }
    return true;
}

// 2. and 3. At most P bones per triangle: drop the bone of smallest weight from the triangle's vertices and from
// their twins (same position, same bone list), so that seams stay closed. False when a vertex loses its last bone.
bool LimitTriangleBones(const NiTriBasedGeomData& kTriData, SkinMesh& kMesh, std::uint32_t uiP)
{
    // Vertices sorted by position, for finding the vertices that share a position.
    std::uint16_t* pusOrder = nullptr;
    std::uint16_t* pusRank = nullptr;
    kTriData.SortVertexOrder(pusOrder, pusRank, 0x1);
    if (kMesh.m_uiVertices > 0 && !pusOrder)
        return false;

    bool bOk = true;
    NiTMap<std::uint32_t, float> kMap;
    std::vector<std::uint16_t> kCollected;
    for (std::uint32_t t = 0; t < kMesh.m_uiTriangles && bOk; t++)
    {
        if (kMesh.m_kDegenerate[t])
            continue;
        const std::uint16_t* pusTri = kMesh.Triangle(t);
        GatherTriangleBones(kMap, kMesh.m_kLists, pusTri);
        const std::uint32_t uiGathered = kMap.GetCount();
        for (std::uint32_t r = uiP; r < uiGathered && bOk; r++)
        {
            const std::uint32_t uiSmallest = SmallestBone(kMap);
            for (std::uint32_t k = 0; k < 3 && bOk; k++)
            {
                CollectTwins(kMesh, pusOrder, pusRank, pusTri[k], kCollected);
                for (std::uint16_t usCollected : kCollected)
                    bOk = DropBone(kMesh.m_kLists[usCollected], uiSmallest) && bOk;
            }
            GatherTriangleBones(kMap, kMesh.m_kLists, pusTri);
        }
    }
    NiEngineFree(pusOrder);
    NiEngineFree(pusRank);
    return bOk;
}

// 4. At most V weights per vertex: the largest ones, normalised again.
void LimitVertexWeights(SkinMesh& kMesh, std::uint32_t uiV)
{
    for (SkinInfluenceList& kList : kMesh.m_kLists)
    {
        if (kList.size() <= uiV)
            continue;
        std::sort(kList.begin(), kList.end(),
                  [](const SkinInfluence& kA, const SkinInfluence& kB) { return kA.m_fWeight > kB.m_fWeight; });
        kList.resize(uiV);
        NormalizeInfluences(kList);
    }
}

// 5. The bone sets of the triangles, keeping only sets that no other set contains.
std::vector<SkinBoneSet> TriangleBoneSets(const SkinMesh& kMesh)
{
    std::vector<SkinBoneSet> kSets;
    for (std::uint32_t t = 0; t < kMesh.m_uiTriangles; t++)
    {
        if (kMesh.m_kDegenerate[t])
            continue;
        SkinBoneSet kNew = TriangleBoneSet(kMesh.m_kLists, kMesh.Triangle(t));
        bool bDropped = false;
        for (std::uint32_t i = 0; i < kSets.size();)
        {
            if (BoneSetContains(kSets[i], kNew))
            {
                bDropped = true;
                break;
            }
            if (BoneSetContains(kNew, kSets[i]))
            {
                RemoveBoneSet(kSets, i);
                continue;
            }
            i++;
        }
        if (!bDropped)
            kSets.push_back(std::move(kNew));
    }
    return kSets;
}

// 6. Merging: the pair with the largest overlap whose union stays within P bones, until none is left.
void MergeBoneSets(std::vector<SkinBoneSet>& kSets, std::uint32_t uiP)
{
    for (;;)
    {
        std::int64_t iBestOverlap = -1;
        std::uint32_t uiBestI = 0;
        std::uint32_t uiBestJ = 0;
        SkinBoneSet kUnion;
        SkinBoneSet kBestUnion;
        for (std::uint32_t i = 0; i < kSets.size(); i++)
        {
            for (std::uint32_t j = i + 1; j < kSets.size(); j++)
            {
                kUnion.clear();
                std::set_union(kSets[i].begin(), kSets[i].end(), kSets[j].begin(), kSets[j].end(),
                               std::back_inserter(kUnion));
                if (kUnion.size() > uiP)
                    continue;
                const std::int64_t iOverlap =
                    std::int64_t(kSets[i].size() + kSets[j].size()) - std::int64_t(kUnion.size());
                if (iOverlap > iBestOverlap)
                {
                    iBestOverlap = iOverlap;
                    uiBestI = i;
                    uiBestJ = j;
                    kBestUnion = kUnion;
                }
            }
        }
        if (iBestOverlap < 0)
            return;
        std::uint32_t uiMerged = uiBestI;
        kSets[uiMerged] = std::move(kBestUnion);
        RemoveBoneSet(kSets, uiBestJ);
        for (std::uint32_t k = 0; k < kSets.size();)
        {
            if (k != uiMerged && BoneSetContains(kSets[uiMerged], kSets[k]))
            {
                // The last set moves into place k; when that is the merged set, it is at k from now on.
                if (uiMerged + 1 == kSets.size())
                    uiMerged = k;
                RemoveBoneSet(kSets, k);
                continue;
            }
            k++;
        }
    }
}

// 7. Each triangle goes to the first set in use that holds its bones, else the first unused one that does; -1 for
// degenerate triangles. 8. Sets without triangles are dropped; the last set (with its mark and its triangles) takes
// the place.
std::vector<std::int32_t> AssignTriangles(const SkinMesh& kMesh, std::vector<SkinBoneSet>& kSets)
{
    std::vector<std::int32_t> kAssigned(kMesh.m_uiTriangles, -1);
    std::vector<bool> kInUse(kSets.size(), false);
    for (std::uint32_t t = 0; t < kMesh.m_uiTriangles; t++)
    {
        if (kMesh.m_kDegenerate[t])
            continue;
        const SkinBoneSet kBones = TriangleBoneSet(kMesh.m_kLists, kMesh.Triangle(t));
        std::int32_t iFound = -1;
        for (std::uint32_t i = 0; i < kSets.size() && iFound < 0; i++)
        {
            if (kInUse[i] && BoneSetContains(kSets[i], kBones))
                iFound = static_cast<std::int32_t>(i);
        }
        for (std::uint32_t i = 0; i < kSets.size() && iFound < 0; i++)
        {
            if (!kInUse[i] && BoneSetContains(kSets[i], kBones))
            {
                iFound = static_cast<std::int32_t>(i);
                kInUse[i] = true;
            }
        }
        kAssigned[t] = iFound;
    }

    for (std::uint32_t i = 0; i < kSets.size();)
    {
        if (kInUse[i])
        {
            i++;
            continue;
        }
        const std::uint32_t uiLast = static_cast<std::uint32_t>(kSets.size() - 1);
        if (i != uiLast)
        {
            kSets[i] = std::move(kSets[uiLast]);
            kInUse[i] = kInUse[uiLast];
            for (std::int32_t& iAssigned : kAssigned)
            {
                if (iAssigned == static_cast<std::int32_t>(uiLast))
                    iAssigned = static_cast<std::int32_t>(i);
            }
        }
        kSets.pop_back();
        kInUse.pop_back();
    }
    return kAssigned;
}

using Partition = NiSkinPartition::Partition;

// The partition's vertices (first use order) and its triangles in their local numbering. kLocal is all -1 on entry
// and on return.
bool FillPartitionTriangles(Partition& kPartition, const SkinMesh& kMesh, const std::vector<std::int32_t>& kAssigned,
                            std::int32_t iPartition, std::vector<std::int32_t>& kLocal,
                            std::vector<std::uint16_t>& kMapped)
{
    std::vector<std::uint16_t> kLocalTris;
    kMapped.clear();
    for (std::uint32_t t = 0; t < kMesh.m_uiTriangles; t++)
    {
        if (kAssigned[t] != iPartition)
            continue;
        for (std::uint32_t k = 0; k < 3; k++)
        {
            const std::uint16_t usVertex = kMesh.Triangle(t)[k];
            if (kLocal[usVertex] < 0)
            {
                kLocal[usVertex] = static_cast<std::int32_t>(kMapped.size());
                kMapped.push_back(usVertex);
            }
            kLocalTris.push_back(static_cast<std::uint16_t>(kLocal[usVertex]));
        }
    }
    for (std::uint16_t usVertex : kMapped)
        kLocal[usVertex] = -1;

    kPartition.m_usVertices = static_cast<std::uint16_t>(kMapped.size());
    kPartition.m_usTriangles = static_cast<std::uint16_t>(kLocalTris.size() / 3);
    kPartition.m_usStrips = 0;
    kPartition.m_pusVertexMap = static_cast<std::uint16_t*>(NiEngineAlloc(kMapped.size() * sizeof(std::uint16_t)));
    kPartition.m_pusTriList = static_cast<std::uint16_t*>(NiEngineAlloc(kLocalTris.size() * sizeof(std::uint16_t)));
    if (!kPartition.m_pusVertexMap || !kPartition.m_pusTriList)
        return false;
    std::copy(kMapped.begin(), kMapped.end(), kPartition.m_pusVertexMap);
    std::copy(kLocalTris.begin(), kLocalTris.end(), kPartition.m_pusTriList);
    return true;
}

// With fewer weights per vertex than bones per partition: V weights per vertex, largest first (the earliest entry
// wins a tie), each with its bone's place in the partition.
bool FillPaletteWeights(Partition& kPartition, const SkinMesh& kMesh, const SkinBoneSet& kSet,
                        const std::vector<std::uint16_t>& kMapped, std::uint32_t uiV)
{
    kPartition.m_usBonesPerVertex = static_cast<std::uint16_t>(uiV);
    const std::size_t uiEntries = kMapped.size() * uiV;
    kPartition.m_pfWeights = static_cast<float*>(NiEngineAlloc(uiEntries * sizeof(float)));
    kPartition.m_pucBonePalette = static_cast<std::uint8_t*>(NiEngineAlloc(uiEntries));
    if (!kPartition.m_pfWeights || !kPartition.m_pucBonePalette)
        return false;
    std::vector<float> kWeights(uiV);
    std::vector<std::uint8_t> kPlaces(uiV);
    for (std::size_t v = 0; v < kMapped.size(); v++)
    {
        const SkinInfluenceList& kList = kMesh.m_kLists[kMapped[v]];
        for (std::uint32_t e = 0; e < uiV; e++)
        {
            kWeights[e] = 0.0f;
            kPlaces[e] = 0;
            if (e < kList.size())
            {
                kWeights[e] = kList[e].m_fWeight;
                const auto kFound = std::lower_bound(kSet.begin(), kSet.end(), kList[e].m_uiBone);
                if (kFound != kSet.end() && *kFound == kList[e].m_uiBone)
                    kPlaces[e] = static_cast<std::uint8_t>(kFound - kSet.begin());
            }
        }
        for (std::uint32_t e = 0; e < uiV; e++)
        {
            std::uint32_t uiTake = 0;
            for (std::uint32_t c = 1; c < uiV; c++)
            {
                if (kWeights[c] > kWeights[uiTake])
                    uiTake = c;
            }
            kPartition.m_pfWeights[v * uiV + e] = kWeights[uiTake];
            kPartition.m_pucBonePalette[v * uiV + e] = kPlaces[uiTake];
            kWeights[uiTake] = -FLT_MAX;
        }
    }
    return true;
}

// With as many weights per vertex as bones per partition: one weight per bone of the partition, in its order, and
// the identity palette when asked.
bool FillFullWeights(Partition& kPartition, const SkinMesh& kMesh, const SkinBoneSet& kSet,
                     const std::vector<std::uint16_t>& kMapped, bool bNeedPalette)
{
    const std::uint32_t uiPerVertex = kPartition.m_usBones;
    kPartition.m_usBonesPerVertex = static_cast<std::uint16_t>(uiPerVertex);
    const std::size_t uiEntries = kMapped.size() * uiPerVertex;
    kPartition.m_pfWeights = static_cast<float*>(NiEngineAlloc(uiEntries * sizeof(float)));
    if (!kPartition.m_pfWeights)
        return false;
    for (std::size_t v = 0; v < kMapped.size(); v++)
    {
        const SkinInfluenceList& kList = kMesh.m_kLists[kMapped[v]];
        for (std::uint32_t j = 0; j < uiPerVertex; j++)
        {
            float fWeight = 0.0f;
            for (std::size_t e = 0; j < kSet.size() && e < kList.size(); e++)
            {
                if (kList[e].m_uiBone == kSet[j])
                {
                    fWeight = kList[e].m_fWeight;
                    break;
                }
            }
            kPartition.m_pfWeights[v * uiPerVertex + j] = fWeight;
        }
    }
    if (!bNeedPalette)
        return true;
    kPartition.m_pucBonePalette = static_cast<std::uint8_t*>(NiEngineAlloc(uiEntries));
    if (!kPartition.m_pucBonePalette)
        return false;
    for (std::size_t v = 0; v < kMapped.size(); v++)
    {
        for (std::uint32_t j = 0; j < uiPerVertex; j++)
            kPartition.m_pucBonePalette[v * uiPerVertex + j] = static_cast<std::uint8_t>(j);
    }
    return true;
}
} // namespace

bool NiSkinPartition::MakePartitions(const NiTriBasedGeomData* pkTriData, const NiSkinData* pkSkinData,
                                     std::uint8_t ucBonesPerPartition, std::uint8_t ucBonesPerVertex, bool bNeedPalette)
{
    FreePartitions();
    if (!pkTriData || !pkSkinData || pkSkinData->GetBoneCount() > 0xFFFF)
        return false;
    const std::uint32_t uiP = ucBonesPerPartition;
    const std::uint32_t uiV = ucBonesPerVertex;
    SkinMesh kMesh;
    if (!ReadSkinMesh(*pkTriData, *pkSkinData, kMesh) || !LimitTriangleBones(*pkTriData, kMesh, uiP))
        return false;
    LimitVertexWeights(kMesh, uiV);
    std::vector<SkinBoneSet> kSets = TriangleBoneSets(kMesh);
    MergeBoneSets(kSets, uiP);
    const std::vector<std::int32_t> kAssigned = AssignTriangles(kMesh, kSets);

    // 9. The partitions.
    SetPartitionCount(static_cast<std::uint32_t>(kSets.size()));
    std::vector<std::int32_t> kLocal(kMesh.m_uiVertices, -1);
    std::vector<std::uint16_t> kMapped;
    for (std::uint32_t p = 0; p < m_uiPartitions; p++)
    {
        Partition& kPartition = m_pkPartitions[p];
        const SkinBoneSet& kSet = kSets[p];
        kPartition.m_usBones = static_cast<std::uint16_t>(std::max<std::size_t>(kSet.size(), uiV));
        kPartition.m_pusBones =
            static_cast<std::uint16_t*>(NiEngineAlloc(std::size_t(kPartition.m_usBones) * sizeof(std::uint16_t)));
        bool bOk = kPartition.m_pusBones != nullptr;
        for (std::uint16_t b = 0; bOk && b < kPartition.m_usBones; b++)
            kPartition.m_pusBones[b] = b < kSet.size() ? static_cast<std::uint16_t>(kSet[b]) : 0;
        bOk =
            bOk && FillPartitionTriangles(kPartition, kMesh, kAssigned, static_cast<std::int32_t>(p), kLocal, kMapped);
        bOk = bOk && (uiP != uiV ? FillPaletteWeights(kPartition, kMesh, kSet, kMapped, uiV)
                                 : FillFullWeights(kPartition, kMesh, kSet, kMapped, bNeedPalette));
        if (!bOk)
        {
            FreePartitions();
            return false;
        }
    }
    return true;
}
