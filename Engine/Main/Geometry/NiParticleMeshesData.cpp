/*
 * Places the scene nodes of mesh particles and keeps the container's children in step with the
 * per-particle arrays of the base class. Child i belongs to particle i, so code that drops or
 * moves a particle has to detach or move the child at the same index. SetActiveVertexCount and
 * RemoveParticle therefore change the children first and let the base class change the active
 * count afterwards. In a stream the container is a link that follows the base data.
 */
#include "NiParticleMeshesData.h"

#include "NiDebugLines.h"
#include "NiMatrix3x3.h"
#include "NiNode.h"
#include "NiObjectStream.h"
#include "NiQuat.h"
#include "NiTArray.h"
#include "NiVector3.h"

#include <cmath>

namespace
{
// The rotation matrix of a unit quaternion (the inverse of NiQuat::FromRotation).
NiMatrix3x3 ParticleMeshRotation(const NiQuat& kQ)
{
    // The formula needs a unit quaternion. For w = z = 0.7071, a quarter turn about z, fZZ and fWZ
    // are 0.5 and the nine values come to 0, -1, 0, 1, 0, 0, 0, 0, 1.
    const float fXX = kQ.x * kQ.x, fYY = kQ.y * kQ.y, fZZ = kQ.z * kQ.z;
    const float fXY = kQ.x * kQ.y, fXZ = kQ.x * kQ.z, fYZ = kQ.y * kQ.z;
    const float fWX = kQ.w * kQ.x, fWY = kQ.w * kQ.y, fWZ = kQ.w * kQ.z;
    return NiMatrix3x3(1.0f - 2.0f * (fYY + fZZ), 2.0f * (fXY - fWZ), 2.0f * (fXZ + fWY), 2.0f * (fXY + fWZ),
                       1.0f - 2.0f * (fXX + fZZ), 2.0f * (fYZ - fWX), 2.0f * (fXZ - fWY), 2.0f * (fYZ + fWX),
                       1.0f - 2.0f * (fXX + fYY));
}
} // namespace

NiParticleMeshesData::NiParticleMeshesData()
    : NiParticlesData(true), m_spContainer(new NiNode(0)), m_bNeedsStateUpdate(false)
{
}

NiParticleMeshesData::~NiParticleMeshesData() = default;

NiNode* NiParticleMeshesData::GetContainerNode() const
{
    return m_spContainer;
}

void NiParticleMeshesData::UpdateMeshes()
{
    for (std::uint16_t i = 0; i < m_usActive; i++)
    {
        NiAVObject* pkMesh = m_spContainer->GetAt(i);
        // A particle may have no mesh yet; its slot is skipped and the later ones are still
        // placed.
        if (!pkMesh)
            continue;
        if (m_pkVertex)
            pkMesh->SetTranslate(m_pkVertex[i]);
        if (m_pkRotations)
            pkMesh->SetRotate(ParticleMeshRotation(m_pkRotations[i]));
        const float fSize = m_pfSizes ? m_pfSizes[i] : 1.0f;
        const float fRadius = m_pfRadii ? m_pfRadii[i] : 1.0f;
        // The sign is dropped, so size -2 with radius 0.5 gives scale 1. A missing array counts as
        // 1.
        pkMesh->SetScale(std::fabs(fSize * fRadius));
    }
}

void NiParticleMeshesData::SetActiveVertexCount(std::uint16_t usActive)
{
    // Runs before the base call because it needs the old m_usActive as its upper end. Raising the
    // count makes the loop empty.
    for (std::uint32_t i = usActive; i < m_usActive; i++)
        m_spContainer->RemoveChildNodeAt(i);
    NiParticlesData::SetActiveVertexCount(usActive);
}

void NiParticleMeshesData::RemoveParticle(std::uint16_t usIndex)
{
    if (usIndex >= m_usActive)
        return;
    const std::uint16_t usLast = static_cast<std::uint16_t>(m_usActive - 1);
    // The smart pointer keeps the last mesh alive between leaving its old slot and entering the
    // new one.
    NiRefPtr<NiAVObject> spLast = m_spContainer->RemoveChildNodeAt(usLast);
    if (usIndex != usLast)
    {
        m_spContainer->RemoveChildNodeAt(usIndex);
        m_spContainer->SetAt(usIndex, spLast);
    }
    // Comes last: the base call lowers m_usActive, from which usLast was computed above.
    NiParticlesData::RemoveParticle(usIndex);
}

void NiParticleMeshesData::ReadFromStream(NiObjectStream& kStream)
{
    NiParticlesData::ReadFromStream(kStream);
    kStream.ReadLinkId();
}

void NiParticleMeshesData::ResolveLinks(NiObjectStream& kStream)
{
    NiParticlesData::ResolveLinks(kStream);
    // A file without a container keeps the empty one from construction.
    if (NiNode* pkNode = kStream.GetNextLinkedObjectAs<NiNode>())
        m_spContainer = pkNode;
}

void NiParticleMeshesData::VisitHeldLinks(NiHeldLinkVisitor& kVisitor) const
{
    NiParticlesData::VisitHeldLinks(kVisitor);
    kVisitor.Visit(m_spContainer);
}

bool NiParticleMeshesData::RegisterWithStream(NiObjectStream& kStream)
{
    if (!NiParticlesData::RegisterWithStream(kStream))
        return false;
    m_spContainer->RegisterWithStream(kStream);
    return true;
}

void NiParticleMeshesData::WriteToStream(NiObjectStream& kStream)
{
    NiParticlesData::WriteToStream(kStream);
    kStream.WriteLinkId(m_spContainer);
}

bool NiParticleMeshesData::EqualsObject(const NiObject* pkObject) const
{
    if (!NiParticlesData::EqualsObject(pkObject))
        return false;
    const NiParticleMeshesData* pkOther = NiCastTo<NiParticleMeshesData>(pkObject);
    return pkOther && m_spContainer->EqualsObject(pkOther->m_spContainer);
}

void NiParticleMeshesData::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiParticlesData::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiParticleMeshesData"));
}
