/*
 * Starts particles on the surface of source meshes, skinned or not. PlaceParticle picks a mesh,
 * has EmitSkinned or EmitUnskinned find a point and normal in the mesh's own space, then moves
 * both into the particle system's space and sets the velocity. The mesh list and the skin cache
 * list run in parallel and share one index, so they must be filled and cleared together. Choices
 * come from random draws, whose number and order shape the later sequence. Cloning and loading
 * both add meshes in their second pass, through AddSourceMesh.
 */
#include "NiPSysMeshEmitter.h"

#include "NiCloningProcess.h"
#include "NiDebugLines.h"
#include "NiGeometryData.h"
#include "NiLines.h"
#include "NiObjectStream.h"
#include "NiPSysHeldObjects.h"
#include "NiPSysRandom.h"
#include "NiParticleSystem.h"
#include "NiSkinData.h"
#include "NiSkinInstance.h"
#include "NiTArray.h"
#include "NiTriBasedGeom.h"
#include "NiTriBasedGeomData.h"

#include <bit>
#include <cmath>

namespace
{
const char* VelocityTypeName(std::uint32_t uiType)
{
    switch (uiType)
    {
    case NiPSysMeshEmitter::NI_VELOCITY_USE_NORMALS:
        return "NI_VELOCITY_USE_NORMALS";
    case NiPSysMeshEmitter::NI_VELOCITY_USE_RANDOM:
        return "NI_VELOCITY_USE_RANDOM";
    case NiPSysMeshEmitter::NI_VELOCITY_USE_DIRECTION:
        return "NI_VELOCITY_USE_DIRECTION";
    default:
        return "UNKNOWN!!!";
    }
}

const char* EmissionTypeName(std::uint32_t uiType)
{
    switch (uiType)
    {
    case NiPSysMeshEmitter::NI_EMIT_FROM_VERTICES:
        return "NI_EMIT_FROM_VERTICES";
    case NiPSysMeshEmitter::NI_EMIT_FROM_FACE_CENTER:
        return "NI_EMIT_FROM_FACE_CENTER";
    case NiPSysMeshEmitter::NI_EMIT_FROM_EDGE_CENTER:
        return "NI_EMIT_FROM_EDGE_CENTER";
    case NiPSysMeshEmitter::NI_EMIT_FROM_FACE_SURFACE:
        return "NI_EMIT_FROM_FACE_SURFACE";
    case NiPSysMeshEmitter::NI_EMIT_FROM_EDGE_SURFACE:
        return "NI_EMIT_FROM_EDGE_SURFACE";
    default:
        return "UNKNOWN!!!";
    }
}

// Groups the five emission types by the shape they use. Whether the centre or a random spot is
// wanted is decided later from m_eEmissionType itself.
enum class Emission
{
    VERTEX,
    FACE,
    EDGE
};

// An unknown type counts as vertex emission, so a bad value from a file still emits.
Emission EmissionKind(std::uint32_t uiType)
{
    if (uiType == NiPSysMeshEmitter::NI_EMIT_FROM_FACE_CENTER || uiType == NiPSysMeshEmitter::NI_EMIT_FROM_FACE_SURFACE)
        return Emission::FACE;
    if (uiType == NiPSysMeshEmitter::NI_EMIT_FROM_EDGE_CENTER || uiType == NiPSysMeshEmitter::NI_EMIT_FROM_EDGE_SURFACE)
        return Emission::EDGE;
    return Emission::VERTEX;
}

// trunc(rand x n / 32767), n - 1 when it reaches n (n > 0).
std::uint32_t PickIndex(std::uint32_t uiCount)
{
    // With a count of 4, a draw of 16384 gives just over 2 and picks 2, while the top draw of
    // 32767 comes to about 4 and is held at 3. A count of 0 would wrap to a huge index, so the
    // callers test for it first.
    std::uint32_t uiIndex = static_cast<std::uint32_t>(float(rand()) * float(uiCount) * 3.0518509e-05f);
    return uiIndex >= uiCount ? uiCount - 1 : uiIndex;
}

// The edge k of a triangle (k = rand mod 3): 1 (i1, i2), 2 (i0, i2), 0 (i0, i1).
void PickEdge(std::uint32_t uiI0, std::uint32_t uiI1, std::uint32_t uiI2, std::uint32_t& uiA, std::uint32_t& uiB)
{
    // Uses one draw of its own, made after the triangle has been chosen.
    const int iEdge = rand() % 3;
    uiA = iEdge == 1 ? uiI1 : uiI0;
    uiB = iEdge == 0 ? uiI1 : uiI2;
}
} // namespace

NiPSysMeshEmitter::NiPSysMeshEmitter()
    : m_eInitVelocityType(NI_VELOCITY_USE_NORMALS), m_eEmissionType(NI_EMIT_FROM_VERTICES),
      m_kEmissionAxis(1.0f, 0.0f, 0.0f)
{
}

NiPSysMeshEmitter::NiPSysMeshEmitter(const char* pcName, std::uint32_t uiOrder) : NiPSysMeshEmitter()
{
    m_kTagName = pcName;
    m_uiRunOrder = uiOrder;
}

// Both lists hold counted references that release themselves, so no watch has to be ended as in
// the force modifiers.
NiPSysMeshEmitter::~NiPSysMeshEmitter() = default;

// Estimates the inverse square root from the bits of the float, refines it with one Newton step
// and multiplies by the value. Zero gives 0 and 1 gives about 0.998. The refined estimate does not
// overshoot apart from rounding, so inputs from 0 to 1 give results that keep surface points
// inside their triangle. The value must not be negative.
float NiPSysMeshEmitter::FastSqrt(float fValue)
{
    const float fY = std::bit_cast<float>(std::uint32_t(1597463007u - (std::bit_cast<std::uint32_t>(fValue) >> 1)));
    return fValue * fY * (1.5f - 0.5f * fValue * fY * fY);
}

// Null is ignored, so callers may pass links that failed to resolve. Every mesh gets a cache, even
// one without a skin, because PlaceParticle looks up both lists with the same index.
void NiPSysMeshEmitter::AddSourceMesh(NiGeometry* pkMesh)
{
    if (!pkMesh)
        return;
    NiSkinInstance* pkSkin = pkMesh->GetSkinInstance();
    NiRefPtr<NiPSysSkinCache> spCache = new NiPSysSkinCache(pkSkin ? pkSkin->GetSkinPartition() : nullptr);
    std::size_t uiSlot = 0;
    // Reuses the first empty slot before growing the list. The cache search below follows the same
    // rule, so both land on the same index as long as the lists have the same gaps.
    while (uiSlot < m_kSourceMeshes.size() && m_kSourceMeshes[uiSlot])
        uiSlot++;
    if (uiSlot == m_kSourceMeshes.size())
        m_kSourceMeshes.emplace_back(pkMesh);
    else
        m_kSourceMeshes[uiSlot] = pkMesh;
    uiSlot = 0;
    while (uiSlot < m_kSkinCaches.size() && m_kSkinCaches[uiSlot])
        uiSlot++;
    if (uiSlot == m_kSkinCaches.size())
        m_kSkinCaches.push_back(spCache);
    else
        m_kSkinCaches[uiSlot] = spCache;
    // The flags are combined with those already set, so nothing another user of the same data
    // asked to keep is lost.
    if (NiGeometryData* pkData = pkMesh->GetModelData())
        pkData->SetKeepFlags(static_cast<std::uint8_t>(pkData->GetKeepFlags() | 0x33));
}

// Null means either an index past the end or an empty slot; callers cannot tell the two apart.
NiGeometry* NiPSysMeshEmitter::GetSourceMesh(std::uint32_t uiIndex) const
{
    return uiIndex < m_kSourceMeshes.size() ? m_kSourceMeshes[uiIndex].Get() : nullptr;
}

NiPSysSkinCache* NiPSysMeshEmitter::GetSkinCache(std::uint32_t uiIndex) const
{
    return uiIndex < m_kSkinCaches.size() ? m_kSkinCaches[uiIndex].Get() : nullptr;
}

// Finds a point in the mesh's own space and returns false when the mesh cannot supply the wanted
// shape. kNormal is meaningful only when bHasNormal comes back true.
bool NiPSysMeshEmitter::EmitUnskinned(NiGeometry* pkMesh, NiVector3& kPoint, NiVector3& kNormal, bool& bHasNormal)
{
    NiGeometryData* pkData = pkMesh->GetModelData();
    const NiVector3* pkVertices = pkData ? pkData->GetVertices() : nullptr;
    const NiVector3* pkNormals = pkData ? pkData->GetNormals() : nullptr;
    const std::uint32_t uiVertices = pkData ? pkData->GetVertexCount() : 0;
    const Emission eKind = EmissionKind(m_eEmissionType);
    auto* pkTriData = NiCastTo<NiTriBasedGeomData>(pkData);
    const bool bLines = NiIsKindOf(NiLines::ms_kTypeRecord, pkMesh);

    if (eKind == Emission::VERTEX)
    {
        if (!pkVertices || uiVertices == 0)
            return false;
        // Scaling by the count less one keeps a draw of 1 in range: with 5 vertices, 0.5 gives
        // index 2 and 1.0 gives index 4.
        const std::uint32_t uiIndex = static_cast<std::uint32_t>(NiPSysUnitRand() * float(uiVertices - 1));
        if (uiIndex >= uiVertices)
            return false;
        kPoint = pkVertices[uiIndex];
        bHasNormal = pkNormals != nullptr;
        if (bHasNormal)
            kNormal = pkNormals[uiIndex];
        return true;
    }

    std::uint32_t uiA = 0, uiB = 0, uiC = 0;
    // Line meshes have no triangles, so an edge is taken as two neighbouring vertices in the
    // array. Face emission on lines goes to the triangle branch instead and needs triangle data
    // there.
    if (bLines && eKind == Emission::EDGE)
    {
        if (!pkVertices || uiVertices < 2)
            return false;
        uiA = static_cast<std::uint32_t>(NiPSysUnitRand() * float(uiVertices - 1));
        // u = 1 lands on the last vertex: its edge is the last one.
        if (uiA >= uiVertices - 1)
            uiA = uiVertices - 2;
        uiB = uiA + 1;
    }
    else
    {
        if (!pkTriData || pkTriData->GetTriangleCount() == 0 || !pkVertices)
            return false;
        const std::uint32_t uiTriangles = pkTriData->GetTriangleCount();
        std::uint32_t uiTriangle = PickIndex(uiTriangles);
        std::uint16_t usI0 = 0, usI1 = 0, usI2 = 0;
        // Looks for a triangle with three different corners, trying the picked one and up to five
        // after it, wrapping from the last to the first. If all six are degenerate, the sixth is
        // used as it stands.
        for (int iAttempt = 0; iAttempt < 6; iAttempt++)
        {
            pkTriData->GetTriangleIndices(static_cast<std::uint16_t>(uiTriangle), usI0, usI1, usI2);
            if (usI0 != usI1 && usI1 != usI2 && usI0 != usI2)
                break;
            if (iAttempt < 5)
                uiTriangle = uiTriangle + 1 >= uiTriangles ? 0 : uiTriangle + 1;
        }
        if (eKind == Emission::FACE)
        {
            uiA = usI0;
            uiB = usI1;
            uiC = usI2;
        }
        else
        {
            PickEdge(usI0, usI1, usI2, uiA, uiB);
        }
    }
    // Indices come from the mesh data and are checked against the vertex count before any array is
    // read.
    if (uiA >= uiVertices || uiB >= uiVertices || (eKind == Emission::FACE && uiC >= uiVertices))
        return false;

    bHasNormal = pkNormals != nullptr;
    if (eKind == Emission::FACE)
    {
        const NiVector3& kP0 = pkVertices[uiA];
        const NiVector3 kE1 = pkVertices[uiB] - kP0;
        const NiVector3 kE2 = pkVertices[uiC] - kP0;
        kPoint = (kP0 + pkVertices[uiB] + pkVertices[uiC]) * 0.33333334f;
        if (bHasNormal)
        {
            // The averaged normal serves the whole face, so a random surface point gets the same
            // normal as the centre.
            kNormal = (pkNormals[uiA] + pkNormals[uiB] + pkNormals[uiC]) * 0.33333334f;
            kNormal.UnitizeFast();
        }
        if (m_eEmissionType == NI_EMIT_FROM_FACE_SURFACE)
        {
            const float fA = FastSqrt(NiPSysUnitRand());
            const float fB = NiPSysUnitRand();
            // With a = sqrt(u), the corners weigh a(1 - b), 1 - a and ab. The root spreads points
            // evenly over the area instead of crowding them near the second corner. For u = 0.25
            // and b = 0.5, a is about 0.5 and the weights are 0.25, 0.5 and 0.25.
            kPoint = kP0 + kE1 + (kE2 * fB - kE1) * fA;
        }
        return true;
    }
    kPoint = (pkVertices[uiA] + pkVertices[uiB]) * 0.5f;
    if (bHasNormal)
    {
        kNormal = (pkNormals[uiA] + pkNormals[uiB]) * 0.5f;
        kNormal.UnitizeFast();
    }
    // Replaces the midpoint with a random spot between the two ends: a draw of 0.25 lies a quarter
    // of the way from the first to the second.
    if (m_eEmissionType == NI_EMIT_FROM_EDGE_SURFACE)
        kPoint = pkVertices[uiA] + (pkVertices[uiB] - pkVertices[uiA]) * NiPSysUnitRand();
    return true;
}

// Computes where one skinned vertex currently is, as a weighted sum over its bones. uiVertex
// counts within the partition, and the vertex map turns it into an index into the mesh's own
// arrays. The result is in the mesh's space, so PlaceParticle can treat it like an unskinned
// point.
bool NiPSysMeshEmitter::DeformPartitionVertex(NiGeometry* pkMesh, const NiSkinPartition::Partition& kPartition,
                                              std::uint32_t uiVertex, NiVector3& kPoint, NiVector3& kNormal)
{
    NiSkinInstance* pkSkin = pkMesh->GetSkinInstance();
    NiSkinData* pkSkinData = pkSkin ? pkSkin->GetSkinData() : nullptr;
    NiGeometryData* pkData = pkMesh->GetModelData();
    if (!pkSkinData || !pkData || !pkData->GetVertices() || !pkSkin->GetRootParent() || !kPartition.m_pusVertexMap ||
        !kPartition.m_pusBones || !kPartition.m_pfWeights || uiVertex >= kPartition.m_usVertices)
    {
        return false;
    }
    const std::uint32_t uiRest = kPartition.m_pusVertexMap[uiVertex];
    if (uiRest >= pkData->GetVertexCount())
        return false;
    const NiVector3& kRestPoint = pkData->GetVertices()[uiRest];
    const NiVector3 kRestNormal = pkData->GetNormals() ? pkData->GetNormals()[uiRest] : NiVector3(1.0f, 0.0f, 0.0f);
    NiSpatialTransform kRootInverse;
    pkSkin->GetRootParent()->GetWorldTransform().Invert(kRootInverse);
    // Takes world space back through the skin's root parent into the mesh's space. It is the same
    // for all bones, so it is built once before the loop.
    const NiSpatialTransform kToModel = pkSkinData->GetRootParentToSkin() * kRootInverse;
    kPoint = NiVector3::ZERO;
    kNormal = NiVector3::ZERO;
    const std::uint32_t uiPerVertex = kPartition.m_usBonesPerVertex;
    for (std::uint32_t k = 0; k < uiPerVertex; k++)
    {
        const std::uint32_t uiInfluence = uiVertex * uiPerVertex + k;
        // Without a palette, influence k simply uses the partition's bone k.
        const std::uint32_t uiLocal = kPartition.m_pucBonePalette ? kPartition.m_pucBonePalette[uiInfluence] : k;
        if (uiLocal >= kPartition.m_usBones)
            continue;
        const std::uint32_t uiBone = kPartition.m_pusBones[uiLocal];
        // An influence whose bone cannot be found adds nothing, and the remaining weights are not
        // scaled up to make good for it.
        if (uiBone >= pkSkin->GetBoneCount() || uiBone >= pkSkinData->GetBoneCount() || !pkSkin->GetBones()[uiBone])
            continue;
        // Read from right to left: skin to bone at rest, bone to world as it stands now, then
        // world back to the mesh.
        const NiSpatialTransform kSkinning = kToModel * (pkSkin->GetBones()[uiBone]->GetWorldTransform() *
                                                         pkSkinData->GetBoneData()[uiBone].m_kSkinToBone);
        const float fWeight = kPartition.m_pfWeights[uiInfluence];
        kPoint += (kSkinning.m_kTranslate + kSkinning.m_kRotate * (kRestPoint * kSkinning.m_fScale)) * fWeight;
        // Normals are directions, so they are rotated but neither moved nor scaled.
        kNormal += (kSkinning.m_kRotate * kRestNormal) * fWeight;
    }
    // Opposing influences can cancel out. A near-zero sum has no usable direction, so it becomes
    // exactly zero rather than being blown up to unit length.
    if (kNormal.Length() > 1e-6f)
        kNormal.Unitize();
    else
        kNormal = NiVector3::ZERO;
    return true;
}

// Works on the partition's own vertices and triangles, deforming just the corners it needs and not
// the whole mesh. False means that no point was found and the particle should stay where it was.
bool NiPSysMeshEmitter::EmitSkinned(NiGeometry* pkMesh, NiSkinPartition* pkPartition, NiVector3& kPoint,
                                    NiVector3& kNormal, bool& bHasNormal)
{
    const std::uint32_t uiPartitions = pkPartition->GetPartitionCount();
    if (uiPartitions == 0 || !pkPartition->GetPartitions())
        return false;
    bHasNormal = pkMesh->GetModelData() && pkMesh->GetModelData()->GetNormals();
    // Vertex emission: a partition, then one of its vertices (two draws).
    const auto EmitVertex = [&]()
    {
        const NiSkinPartition::Partition& kPart = pkPartition->GetPartitions()[PickIndex(uiPartitions)];
        // Drawn before the test for an empty partition, so a failed pick uses as many random
        // numbers as a successful one.
        const float fVertex = NiPSysUnitRand();
        if (kPart.m_usVertices == 0)
            return false;
        const std::uint32_t uiVertex = static_cast<std::uint32_t>(fVertex * float(kPart.m_usVertices - 1));
        return DeformPartitionVertex(pkMesh, kPart, uiVertex, kPoint, kNormal);
    };
    const Emission eKind = EmissionKind(m_eEmissionType);
    if (eKind == Emission::VERTEX)
        return EmitVertex();
    const NiSkinPartition::Partition& kPart = pkPartition->GetPartitions()[PickIndex(uiPartitions)];
    // A partition without triangles falls back to vertex emission, with draws of its own.
    if (kPart.m_usTriangles == 0)
        return EmitVertex();
    std::uint32_t uiTriangle = static_cast<std::uint32_t>(NiPSysUnitRand() * float(kPart.m_usTriangles));
    if (uiTriangle >= kPart.m_usTriangles)
        uiTriangle = kPart.m_usTriangles - 1u;
    // In a strip each triangle starts one index after the previous one, in a list three: triangle
    // 4 uses indices 4, 5, 6 of a strip but 12, 13, 14 of a list.
    const std::uint32_t uiFirst = kPart.m_usStrips ? uiTriangle : 3u * uiTriangle;
    // Strip or list positions past the partition's index list name no triangle.
    if (!kPart.m_pusTriList || uiFirst + 2 >= kPart.GetIndexCount())
        return false;
    const std::uint32_t uiI0 = kPart.m_pusTriList[uiFirst];
    const std::uint32_t uiI1 = kPart.m_pusTriList[uiFirst + 1];
    const std::uint32_t uiI2 = kPart.m_pusTriList[uiFirst + 2];
    NiVector3 akPoint[3];
    NiVector3 akNormal[3];
    if (eKind == Emission::FACE)
    {
        const std::uint32_t auiIndex[3] = {uiI0, uiI1, uiI2};
        for (int i = 0; i < 3; i++)
        {
            // The corners are deformed before they are averaged, so the point lies on the triangle
            // in its current pose. One corner that cannot be deformed fails the whole emission.
            if (!DeformPartitionVertex(pkMesh, kPart, auiIndex[i], akPoint[i], akNormal[i]))
                return false;
        }
        kPoint = (akPoint[0] + akPoint[1] + akPoint[2]) * 0.33333334f;
        kNormal = (akNormal[0] + akNormal[1] + akNormal[2]) * 0.33333334f;
        kNormal.UnitizeFast();
        if (m_eEmissionType == NI_EMIT_FROM_FACE_SURFACE)
        {
            const NiVector3 kE1 = akPoint[1] - akPoint[0];
            const NiVector3 kE2 = akPoint[2] - akPoint[0];
            const float fA = FastSqrt(NiPSysUnitRand());
            const float fB = NiPSysUnitRand();
            // The same even spread over the area as in EmitUnskinned, with the root drawn before
            // the second number.
            kPoint = akPoint[0] + kE1 + (kE2 * fB - kE1) * fA;
        }
        return true;
    }
    std::uint32_t uiA = 0, uiB = 0;
    PickEdge(uiI0, uiI1, uiI2, uiA, uiB);
    // Only the two ends of the chosen edge are deformed; the third corner is not needed.
    if (!DeformPartitionVertex(pkMesh, kPart, uiA, akPoint[0], akNormal[0]) ||
        !DeformPartitionVertex(pkMesh, kPart, uiB, akPoint[1], akNormal[1]))
    {
        return false;
    }
    kPoint = (akPoint[0] + akPoint[1]) * 0.5f;
    kNormal = (akNormal[0] + akNormal[1]) * 0.5f;
    kNormal.UnitizeFast();
    if (m_eEmissionType == NI_EMIT_FROM_EDGE_SURFACE)
        kPoint = akPoint[0] + (akPoint[1] - akPoint[0]) * NiPSysUnitRand();
    return true;
}

// On entry kVelocity carries the speed to use with normals. Whenever no point is found, both
// arguments stay as the caller set them.
void NiPSysMeshEmitter::PlaceParticle(NiVector3& kPosition, NiVector3& kVelocity)
{
    const std::uint32_t uiMeshes = static_cast<std::uint32_t>(m_kSourceMeshes.size());
    if (uiMeshes == 0)
        return;
    const std::uint32_t uiMesh = PickIndex(uiMeshes);
    NiGeometry* pkMesh = m_kSourceMeshes[uiMesh];
    if (!pkMesh)
        return;
    NiSkinInstance* pkSkin = pkMesh->GetSkinInstance();
    NiPSysSkinCache* pkCache = GetSkinCache(uiMesh);
    // Fills the cache on first use, preferring the skin's own partition and building one only if
    // there is none. A failed build leaves the cache empty, so the next particle that picks this
    // mesh tries again.
    if (pkSkin && pkCache && !pkCache->GetPartition())
    {
        auto* pkTriData = NiCastTo<NiTriBasedGeomData>(pkMesh->GetModelData());
        if (pkTriData && pkSkin->GetSkinPartition())
        {
            pkCache->SetPartition(pkSkin->GetSkinPartition());
        }
        else if (pkTriData && pkSkin->GetSkinData())
        {
            NiRefPtr<NiSkinPartition> spBuilt = new NiSkinPartition;
            const std::uint32_t uiBones = pkSkin->GetSkinData()->GetBoneCount();
            // The bone limit is held between 4 and 255 so that it fits the byte: 2 bones give 4,
            // 60 give 60 and 300 give 255.
            const std::uint8_t ucPerPartition =
                static_cast<std::uint8_t>(uiBones < 4 ? 4 : (uiBones > 255 ? 255 : uiBones));
            if (spBuilt->MakePartitions(pkTriData, pkSkin->GetSkinData(), ucPerPartition, 4, false))
                pkCache->SetPartition(spBuilt);
        }
    }

    NiVector3 kPoint;
    NiVector3 kNormal;
    bool bHasNormal = false;
    bool bFound = false;
    if (pkSkin)
    {
        NiSkinPartition* pkPartition = pkCache ? pkCache->GetPartition() : nullptr;
        // A skinned mesh without a partition emits nothing; it does not fall back to its
        // undeformed vertices.
        if (pkPartition && NiIsKindOf(NiTriBasedGeom::ms_kTypeRecord, pkMesh))
            bFound = EmitSkinned(pkMesh, pkPartition, kPoint, kNormal, bHasNormal);
    }
    else
    {
        bFound = EmitUnskinned(pkMesh, kPoint, kNormal, bHasNormal);
    }
    if (!bFound)
        return;

    const NiSpatialTransform kToSystem = ObjectFrameInSystem(pkMesh);
    // Scale, then rotation, then translation. The velocities below use the rotation only, so
    // scaling a mesh does not change the speed of its particles.
    kPosition = kToSystem.m_kTranslate + kToSystem.m_kRotate * (kPoint * kToSystem.m_fScale);
    switch (m_eInitVelocityType)
    {
    case NI_VELOCITY_USE_NORMALS:
        // The normal gives the direction and the incoming velocity only its length. Unskinned
        // vertex normals are used as stored, so they need unit length to keep that speed. Without
        // normals, the incoming velocity is turned along with the mesh.
        if (bHasNormal)
            kVelocity = kToSystem.m_kRotate * (kNormal * kVelocity.Length());
        else
            kVelocity = kToSystem.m_kRotate * kVelocity;
        break;
    case NI_VELOCITY_USE_RANDOM:
    {
        // Three draws for the direction come before the one for speed. The direction is not
        // rotated by the mesh, and the incoming velocity is dropped in favour of the launch speed
        // and its spread.
        NiVector3 kDirection;
        kDirection.x = NiPSysSymmetricRand();
        kDirection.y = NiPSysSymmetricRand();
        kDirection.z = NiPSysSymmetricRand();
        kDirection.Unitize();
        kVelocity = kDirection * (m_fLaunchSpeed + NiPSysCentredRand() * m_fLaunchSpeedSpread);
        break;
    }
    case NI_VELOCITY_USE_DIRECTION:
    {
        // The axis is stored in the mesh's space and turns with it, so a rotating mesh sweeps its
        // particles around.
        NiVector3 kDirection = kToSystem.m_kRotate * m_kEmissionAxis;
        const float fSpeed = m_fLaunchSpeed + NiPSysCentredRand() * m_fLaunchSpeedSpread;
        kDirection.Unitize();
        kVelocity = kDirection * fSpeed;
        break;
    }
    // An unknown velocity type still places the particle and leaves its velocity as passed in.
    default:
        break;
    }
}

// --- Cloning and streaming ---------------------------------------------------------------------------------------

NiObject* NiPSysMeshEmitter::MakeCloneCopy(NiCloningProcess& kCloning)
{
    // The source meshes are left out on purpose of the two passes: FinishClone adds them once it
    // can look up their clones.
    auto* pkClone = new NiPSysMeshEmitter;
    CopyMembers(pkClone, kCloning);
    pkClone->m_eInitVelocityType = m_eInitVelocityType;
    pkClone->m_eEmissionType = m_eEmissionType;
    pkClone->m_kEmissionAxis = m_kEmissionAxis;
    return pkClone;
}

void NiPSysMeshEmitter::FinishClone(NiCloningProcess& kCloning)
{
    NiPSysEmitter::FinishClone(kCloning);
    NiObject* pkClone = nullptr;
    if (!kCloning.GetCloneMap().GetAt(this, pkClone) || !pkClone || pkClone == this)
        return;
    auto* pkCopy = static_cast<NiPSysMeshEmitter*>(pkClone);
    // A copy that already has meshes is left alone, so running this twice does not add them again.
    if (!pkCopy->m_kSourceMeshes.empty())
        return;
    for (NiGeometry* pkMesh : m_kSourceMeshes)
    {
        NiObject* pkMeshClone = nullptr;
        // Meshes cloned in the same process are replaced by their clones, while others are shared
        // with the original. AddSourceMesh also gives the copy skin caches of its own, and empty
        // slots vanish because it ignores null.
        if (pkMesh && kCloning.GetCloneMap().GetAt(pkMesh, pkMeshClone))
            pkCopy->AddSourceMesh(NiCastTo<NiGeometry>(pkMeshClone));
        else
            pkCopy->AddSourceMesh(pkMesh);
    }
}

void NiPSysMeshEmitter::ReadFromStream(NiObjectStream& kStream)
{
    NiPSysEmitter::ReadFromStream(kStream);
    std::uint32_t uiCount = 0;
    kStream.ReadValue(uiCount);
    // Checks that four bytes per link are really there before looping over a count taken from the
    // file. The product is 64 bits wide because a count of 0x40000000 would wrap to 0 in 32 bits.
    if (!kStream.CheckInputHolds(std::uint64_t(uiCount) * 4))
        return;
    for (std::uint32_t i = 0; i < uiCount; i++)
        kStream.ReadLinkId();
    // ResolveLinks needs this count to take exactly as many links as were read here.
    m_uiPendingLinks = uiCount;
    kStream.ReadValue(m_eInitVelocityType);
    kStream.ReadValue(m_eEmissionType);
    kStream.ReadArray(&m_kEmissionAxis.x, 3);
}

void NiPSysMeshEmitter::ResolveLinks(NiObjectStream& kStream)
{
    NiPSysEmitter::ResolveLinks(kStream);
    const std::uint32_t uiCount = m_uiPendingLinks;
    // Reset before use, so a second call adds nothing. Each link is taken from the stream even if
    // it turns out null, which keeps later readers in step.
    m_uiPendingLinks = 0;
    for (std::uint32_t i = 0; i < uiCount; i++)
        AddSourceMesh(kStream.GetNextLinkedObjectAs<NiGeometry>());
}

bool NiPSysMeshEmitter::RegisterWithStream(NiObjectStream& kStream)
{
    // The meshes are registered only if the base class accepts this emitter, and its refusal is
    // passed on to the caller.
    if (!NiPSysEmitter::RegisterWithStream(kStream))
        return false;
    NiPSysRegisterEach(kStream, m_kSourceMeshes);
    return true;
}

void NiPSysMeshEmitter::WriteToStream(NiObjectStream& kStream)
{
    NiPSysEmitter::WriteToStream(kStream);
    // The count includes empty slots, and each of them writes a link id too, so the number of ids
    // always matches what ReadFromStream expects.
    kStream.WriteValue(static_cast<std::uint32_t>(m_kSourceMeshes.size()));
    for (NiGeometry* pkMesh : m_kSourceMeshes)
        kStream.WriteLinkId(pkMesh);
    kStream.WriteValue(m_eInitVelocityType);
    kStream.WriteValue(m_eEmissionType);
    kStream.WriteArray(&m_kEmissionAxis.x, 3);
}

bool NiPSysMeshEmitter::EqualsObject(const NiObject* pkObject) const
{
    if (!NiPSysEmitter::EqualsObject(pkObject))
        return false;
    const auto* pkOther = static_cast<const NiPSysMeshEmitter*>(pkObject);
    if (m_kSourceMeshes.size() != pkOther->m_kSourceMeshes.size() ||
        m_eInitVelocityType != pkOther->m_eInitVelocityType || m_eEmissionType != pkOther->m_eEmissionType ||
        m_kEmissionAxis != pkOther->m_kEmissionAxis)
    {
        return false;
    }
    // Meshes are compared slot by slot, so the same meshes in another order count as different.
    // The skin caches are left out, being derived from the meshes.
    for (std::size_t i = 0; i < m_kSourceMeshes.size(); i++)
    {
        const NiGeometry* pkA = m_kSourceMeshes[i];
        const NiGeometry* pkB = pkOther->m_kSourceMeshes[i];
        // Meshes compare by name: a mesh's own subtree may hold this emitter's system.
        if (!pkA != !pkB || (pkA && !(pkA->GetName() == pkB->GetName())))
            return false;
    }
    return true;
}

void NiPSysMeshEmitter::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiPSysEmitter::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiPSysMeshEmitter"));
    for (NiGeometry* pkMesh : m_kSourceMeshes)
        pkStrings->Add(ObjectNameLine("Emitter Object", pkMesh));
    pkStrings->Add(NiDebugTextLine("m_eEmissionType", EmissionTypeName(m_eEmissionType)));
    pkStrings->Add(NiDebugTextLine("m_eInitVelocityType", VelocityTypeName(m_eInitVelocityType)));
    pkStrings->Add(NiDebugFloatLine("m_kEmissionAxis.x", m_kEmissionAxis.x));
    pkStrings->Add(NiDebugFloatLine("m_kEmissionAxis.y", m_kEmissionAxis.y));
    pkStrings->Add(NiDebugFloatLine("m_kEmissionAxis.z", m_kEmissionAxis.z));
}

// Reports the meshes only; the skin caches are not passed to the visitor.
void NiPSysMeshEmitter::VisitHeldLinks(NiHeldLinkVisitor& kVisitor) const
{
    NiPSysEmitter::VisitHeldLinks(kVisitor);
    NiPSysVisitEach(kVisitor, m_kSourceMeshes);
}

void NiPSysMeshEmitter::DropHeldLinks()
{
    NiPSysEmitter::DropHeldLinks();
    // Both lists go together to keep their indices matched. With no meshes left, PlaceParticle
    // returns at once.
    m_kSourceMeshes.clear();
    m_kSkinCaches.clear();
}
