/*
 * Template objects sit in an array indexed by spawn generation, while the live objects sit in the
 * data's mesh node at the same index as their particle. SeedParticle fills a node slot and Step
 * later moves whatever it finds there, so the two share nothing but that index. Loading runs in
 * three stages: ReadFromStream keeps just a count, ResolveLinks turns it into references, and
 * AfterResolveLinks passes the templates to the data's pools.
 */
#include "NiPSysMeshUpdateModifier.h"

#include "NiCloningProcess.h"
#include "NiDebugLines.h"
#include "NiMeshPSysData.h"
#include "NiObjectStream.h"
#include "NiPSysHeldObjects.h"
#include "NiParticleSystem.h"
#include "NiTArray.h"
#include "NiTimeController.h"

#include <cmath>

NiPSysMeshUpdateModifier::NiPSysMeshUpdateModifier() = default;

NiPSysMeshUpdateModifier::NiPSysMeshUpdateModifier(const char* pcName, std::uint32_t uiOrder)
    : NiPSysModifier(pcName, uiOrder)
{
}

NiPSysMeshUpdateModifier::~NiPSysMeshUpdateModifier() = default;

NiAVObject* NiPSysMeshUpdateModifier::GetMeshAt(std::uint32_t uiIndex) const
{
    return uiIndex < m_kParticleMeshes.size() ? m_kParticleMeshes[uiIndex].Get() : nullptr;
}

void NiPSysMeshUpdateModifier::SetMeshAt(std::uint32_t uiIndex, NiAVObject* pkMesh)
{
    // Growing leaves null entries in the gap: setting index 3 on an empty array makes slots 0 to 2
    // null, and generations without a template are legal.
    if (uiIndex >= m_kParticleMeshes.size())
        m_kParticleMeshes.resize(uiIndex + 1);
    m_kParticleMeshes[uiIndex] = pkMesh;
}

void NiPSysMeshUpdateModifier::SeedParticle(NiPSysData* pkData, std::uint16_t usIndex)
{
    auto* pkMeshData = NiCastTo<NiMeshPSysData>(pkData);
    NiNode* pkNode = pkMeshData ? pkMeshData->GetParticleMeshes() : nullptr;
    // The bound is the vertex count, not the active count Step uses, so a particle can be seeded
    // before it becomes active. The empty test also keeps the size minus one below from wrapping.
    if (!pkNode || m_kParticleMeshes.empty() || !pkData->GetParticleInfo() || usIndex >= pkData->GetVertexCount())
        return;
    std::uint32_t uiGeneration = pkData->GetParticleInfo()[usIndex].m_usSpawnGen;
    // Generations past the end share the last template: with 3 templates, generation 5 uses index
    // 2. The clamped value picks both the pool and the template.
    if (uiGeneration >= m_kParticleMeshes.size())
        uiGeneration = static_cast<std::uint32_t>(m_kParticleMeshes.size() - 1);
    NiRefPtr<NiAVObject> spMesh = pkMeshData->TakeMesh(static_cast<std::uint16_t>(uiGeneration));
    if (!spMesh)
    {
        NiAVObject* pkTemplate = m_kParticleMeshes[uiGeneration];
        if (!pkTemplate)
            return;
        // spClone holds the new object until spMesh has its own reference; if the cast fails, the
        // clone is released on return.
        NiRefPtr<NiObject> spClone = pkTemplate->Clone();
        spMesh = NiCastTo<NiAVObject>(spClone.Get());
        if (!spMesh)
            return;
    }
    // Hidden until the particle is committed.
    spMesh->SetAppCulled(true);
    // Controllers start at 0 because Step updates the object with the particle's age, not with the
    // system's time.
    NiTimeController::StartControllersInTree(spMesh, 0.0f);
    pkNode->SetAt(usIndex, spMesh);
    if (m_pkSystem && m_pkSystem->GetPropertyState())
        spMesh->PushPropertiesDown(m_pkSystem->GetPropertyState());
    if (m_pkSystem && m_pkSystem->GetEffectState())
        spMesh->PushEffectsDown(m_pkSystem->GetEffectState());
}

void NiPSysMeshUpdateModifier::Step(float, NiPSysData* pkData)
{
    auto* pkMeshData = NiCastTo<NiMeshPSysData>(pkData);
    NiNode* pkNode = pkMeshData ? pkMeshData->GetParticleMeshes() : nullptr;
    // pkData must not be null here, whatever the cast above gave.
    const NiPSysParticleRecord* pkRecords = pkData->GetParticleInfo();
    const NiVector3* pkPositions = pkData->GetVertices();
    if (!pkNode || !pkRecords || !pkPositions)
        return;
    const float* pfAngles = pkData->GetRotationAngles();
    const NiVector3* pkAxes = pkData->GetRotationAxes();
    const float* pfSizes = pkData->GetSizes();
    const float* pfRadii = pkData->GetRadii();
    const std::uint16_t usActive = pkData->GetActiveVertexCount();
    for (std::uint16_t i = 0; i < usActive; i++)
    {
        NiAVObject* pkMesh = pkNode->GetAt(i);
        if (!pkMesh)
            continue;
        pkMesh->SetTranslate(pkPositions[i]);
        // Without both arrays the object keeps the rotation it already has.
        if (pfAngles && pkAxes)
        {
            // Axis-angle rotation, which needs a unit-length axis. For axis (0, 0, 1) and a
            // quarter turn, fC is 0, fS and fD are 1, and the arguments come to (0, 1, 0), (-1, 0,
            // 0), (0, 0, 1).
            const float fX = pkAxes[i].x, fY = pkAxes[i].y, fZ = pkAxes[i].z;
            const float fC = std::cos(pfAngles[i]);
            const float fS = std::sin(pfAngles[i]);
            const float fD = 1.0f - fC;
            pkMesh->SetRotate(NiMatrix3x3(fC + fD * fX * fX, fD * fX * fY + fZ * fS, fD * fX * fZ - fY * fS,
                                          fD * fX * fY - fZ * fS, fC + fD * fY * fY, fD * fY * fZ + fX * fS,
                                          fD * fX * fZ + fY * fS, fD * fY * fZ - fX * fS, fC + fD * fZ * fZ));
        }
        // A missing array counts as 1, and the sign is dropped: size -0.5 with radius 4 gives
        // scale 2.
        pkMesh->SetScale(std::fabs((pfSizes ? pfSizes[i] : 1.0f) * (pfRadii ? pfRadii[i] : 1.0f)));
        // This comes last so that the update carries the transform just set down the object's
        // tree.
        pkMesh->PropagateUpdateDown(pkRecords[i].m_fAgeNow, true);
    }
}

NiObject* NiPSysMeshUpdateModifier::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiPSysMeshUpdateModifier;
    CopyMembers(pkClone, kCloning);
    // Null templates are copied as null, so each clone stays at its generation's index.
    for (NiAVObject* pkMesh : m_kParticleMeshes)
        pkClone->m_kParticleMeshes.emplace_back(pkMesh ? static_cast<NiAVObject*>(pkMesh->CloneOnce(kCloning))
                                                       : nullptr);
    return pkClone;
}

void NiPSysMeshUpdateModifier::ReadFromStream(NiObjectStream& kStream)
{
    NiPSysModifier::ReadFromStream(kStream);
    std::uint32_t uiCount = 0;
    kStream.ReadValue(uiCount);
    // Each link takes 4 bytes. The product is 64-bit, since a count of 0x40000000 would wrap to 0
    // in 32 bits and pass the check.
    if (!kStream.CheckInputHolds(std::uint64_t(uiCount) * 4))
        return;
    for (std::uint32_t i = 0; i < uiCount; i++)
        kStream.ReadLinkId();
    m_uiPendingLinks = uiCount;
    // Replaces whatever order the base class left.
    m_uiRunOrder = LOADED_ORDER;
}

void NiPSysMeshUpdateModifier::ResolveLinks(NiObjectStream& kStream)
{
    NiPSysModifier::ResolveLinks(kStream);
    // Links must be taken in the order they were read, base class first. A null link still fills a
    // slot, which keeps later generations in place.
    const std::uint32_t uiCount = m_uiPendingLinks;
    m_uiPendingLinks = 0;
    m_kParticleMeshes.clear();
    for (std::uint32_t i = 0; i < uiCount; i++)
        m_kParticleMeshes.emplace_back(kStream.GetNextLinkedObjectAs<NiAVObject>());
}

void NiPSysMeshUpdateModifier::AfterResolveLinks(NiObjectStream& kStream)
{
    NiPSysModifier::AfterResolveLinks(kStream);
    auto* pkData = m_pkSystem ? NiCastTo<NiMeshPSysData>(m_pkSystem->GetModelData()) : nullptr;
    if (!pkData)
        return;
    // Files up to this version just get their pool count set; the pools are not filled here.
    if (kStream.GetFileVersion() <= LAST_SINGLE_POOL_VERSION)
    {
        pkData->SetPoolCount(GetMeshCount());
        return;
    }
    if (!pkData->GetFillPoolsOnLoad())
        return;
    // Stops at the shorter of the two: 4 pools and 3 templates fill pools 0 to 2.
    for (std::uint32_t i = 0; i < pkData->GetPoolCount() && i < GetMeshCount(); i++)
    {
        if (m_kParticleMeshes[i])
            pkData->FillPool(i, m_kParticleMeshes[i]);
    }
}

bool NiPSysMeshUpdateModifier::RegisterWithStream(NiObjectStream& kStream)
{
    if (!NiPSysModifier::RegisterWithStream(kStream))
        return false;
    NiPSysRegisterEach(kStream, m_kParticleMeshes);
    return true;
}

void NiPSysMeshUpdateModifier::WriteToStream(NiObjectStream& kStream)
{
    NiPSysModifier::WriteToStream(kStream);
    // The count includes null entries, and each writes a link too, matching what ReadFromStream
    // consumes.
    kStream.WriteValue(GetMeshCount());
    for (NiAVObject* pkMesh : m_kParticleMeshes)
        kStream.WriteLinkId(pkMesh);
}

bool NiPSysMeshUpdateModifier::EqualsObject(const NiObject* pkObject) const
{
    if (!NiPSysModifier::EqualsObject(pkObject))
        return false;
    // The cast relies on the base comparison having rejected objects of another type.
    const auto* pkOther = static_cast<const NiPSysMeshUpdateModifier*>(pkObject);
    if (m_kParticleMeshes.size() != pkOther->m_kParticleMeshes.size())
        return false;
    for (std::size_t i = 0; i < m_kParticleMeshes.size(); i++)
    {
        const NiAVObject* pkA = m_kParticleMeshes[i];
        const NiAVObject* pkB = pkOther->m_kParticleMeshes[i];
        // The negations differ when exactly one side is null. Two nulls match, and two objects are
        // compared by content, not by address.
        if (!pkA != !pkB || (pkA && !pkA->EqualsObject(pkB)))
            return false;
    }
    return true;
}

void NiPSysMeshUpdateModifier::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiPSysModifier::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiPSysMeshUpdateModifier"));
    pkStrings->Add(NiDebugUIntLine("Meshes", GetMeshCount()));
}

void NiPSysMeshUpdateModifier::VisitHeldLinks(NiHeldLinkVisitor& kVisitor) const
{
    NiPSysModifier::VisitHeldLinks(kVisitor);
    NiPSysVisitEach(kVisitor, m_kParticleMeshes);
}

void NiPSysMeshUpdateModifier::DropHeldLinks()
{
    NiPSysModifier::DropHeldLinks();
    // With the array empty, SeedParticle returns early; objects already in the mesh node are not
    // touched.
    m_kParticleMeshes.clear();
}
