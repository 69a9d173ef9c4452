/*
 * Computes the bound of a particle system piecemeal, so that a large system need not measure every
 * particle in each step. Particles are split into interleaved subsets; each Step measures one,
 * stores its sphere in m_kPartialBounds and merges it with those kept from earlier steps. Point
 * particles put the result on the data, while mesh particles put it on the mesh node, where
 * NiMeshParticleSystem picks it up. SetUpdateSkip sizes the partial bounds and has to run before
 * Step indexes them.
 */
#include "NiPSysBoundUpdateModifier.h"

#include "NiCloningProcess.h"
#include "NiDebugLines.h"
#include "NiMeshPSysData.h"
#include "NiObjectStream.h"
#include "NiPSysData.h"
#include "NiParticleSystem.h"
#include "NiTArray.h"

#include <algorithm>

NiPSysBoundUpdateModifier::NiPSysBoundUpdateModifier() : m_sUpdateSkip(0), m_usSkipPos(0)
{
    // Creates the first partial bound, so Step has an entry to write even if no skip is ever set.
    SetUpdateSkip(0);
}

NiPSysBoundUpdateModifier::NiPSysBoundUpdateModifier(const char* pcName, std::uint32_t uiOrder)
    : NiPSysBoundUpdateModifier()
{
    m_kTagName = pcName;
    m_uiRunOrder = uiOrder;
}

NiPSysBoundUpdateModifier::~NiPSysBoundUpdateModifier()
{
    if (m_pkSystem)
        m_pkSystem->SetDynamicBounds(false);
}

void NiPSysBoundUpdateModifier::SetSystem(NiParticleSystem* pkSystem)
{
    // The old system is told first, because the base call replaces m_pkSystem. Passing null just
    // detaches.
    if (m_pkSystem)
        m_pkSystem->SetDynamicBounds(false);
    NiPSysModifier::SetSystem(pkSystem);
    if (m_pkSystem)
        m_pkSystem->SetDynamicBounds(true);
}

void NiPSysBoundUpdateModifier::SetUpdateSkip(std::int16_t sSkip)
{
    m_sUpdateSkip = sSkip;
    // Holds at least one entry, for 0 and for negative values too. Changing the skip discards the
    // collected spheres and starts again at subset 0.
    m_kPartialBounds.assign(std::size_t(std::max<int>(sSkip, 1)), NiBoundSphere());
    m_usSkipPos = 0;
}

void NiPSysBoundUpdateModifier::Step(float, NiPSysData* pkData)
{
    const std::uint16_t usActive = pkData->GetActiveVertexCount();
    const NiVector3* pkPositions = pkData->GetVertices();
    if (usActive == 0 || !pkPositions)
    {
        pkData->SetBound(NiBoundSphere());
        m_usSkipPos = 0;
        return;
    }
    auto* pkMeshData = NiCastTo<NiMeshPSysData>(pkData);
    // Mesh particles measure their objects' world bounds, in subsets of 20.
    const int iPerSubset = pkMeshData ? 20 : 50;
    // -1 asks for a count chosen from the slots, and the choice then replaces the -1. With 1000
    // slots that is 1000 / 50 + 1 = 21 for points or 1000 / 20 + 1 = 51 for meshes.
    if (m_sUpdateSkip == -1)
        SetUpdateSkip(static_cast<std::int16_t>(std::min<int>(pkData->GetVertexCount() / iPerSubset + 1, 0x7FFF)));
    // Few live particles need fewer subsets: skip 21 with 120 points gives min(21, 120 / 50 + 1) =
    // 3. Skip 0 gives 1, which measures everything in each step. The count never exceeds the size
    // of m_kPartialBounds, which keeps the indexing in range.
    const std::uint32_t uiSubsets = std::uint32_t(std::max(1, std::min<int>(m_sUpdateSkip, usActive / iPerSubset + 1)));
    // The subset count may have shrunk since the last step.
    if (m_usSkipPos >= uiSubsets)
        m_usSkipPos = 0;
    if (pkMeshData)
    {
        StepMeshBound(pkMeshData, usActive, uiSubsets);
        return;
    }

    const float* pfRadii = pkData->GetRadii();
    const float* pfSizes = pkData->GetSizes();
    // Particle 0 seeds the box in every subset, so its position is always covered.
    NiVector3 kMin = pkPositions[0];
    NiVector3 kMax = pkPositions[0];
    // The stride interleaves the subsets: with 3 of them and position 1, particles 1, 4, 7 and so
    // on are measured.
    for (std::uint32_t i = m_usSkipPos; i < usActive; i += uiSubsets)
    {
        // Missing radii count as 0 and missing sizes as 1.
        const float fExtent = (pfRadii ? pfRadii[i] : 0.0f) * (pfSizes ? pfSizes[i] : 1.0f);
        const NiVector3& kP = pkPositions[i];
        kMin.x = std::min(kMin.x, kP.x - fExtent);
        kMin.y = std::min(kMin.y, kP.y - fExtent);
        kMin.z = std::min(kMin.z, kP.z - fExtent);
        kMax.x = std::max(kMax.x, kP.x + fExtent);
        kMax.y = std::max(kMax.y, kP.y + fExtent);
        kMax.z = std::max(kMax.z, kP.z + fExtent);
    }
    // The sphere encloses the box: its radius is half the diagonal, so a 2 by 2 by 1 box gives
    // 1.5.
    m_kPartialBounds[m_usSkipPos] = NiBoundSphere((kMin + kMax) * 0.5f, (kMax - kMin).Length() * 0.5f);

    // The other subsets' spheres date from earlier steps, so with 3 subsets part of the bound can
    // be two steps old.
    pkData->SetBound(MergePartialBounds(pkData, uiSubsets));
    m_usSkipPos = static_cast<std::uint16_t>(std::uint32_t(m_usSkipPos) + 1 >= uiSubsets ? 0 : m_usSkipPos + 1);
}

NiBoundSphere NiPSysBoundUpdateModifier::MergePartialBounds(const NiPSysData* pkData, std::uint32_t uiSubsets)
{
    // Entries past the current count are cleared so that old spheres don't return when the count
    // grows again.
    for (std::size_t i = uiSubsets; i < m_kPartialBounds.size(); i++)
        m_kPartialBounds[i] = NiBoundSphere();
    NiBoundSphere kResult = m_kPartialBounds[0];
    for (std::uint32_t i = 1; i < uiSubsets; i++)
    {
        if (m_kPartialBounds[i].m_fRadius != 0.0f)
            kResult.Merge(m_kPartialBounds[i]);
    }
    // Happens when the measured spheres have no extent, as with one particle of zero size. Slot 0
    // can be read because Step returns early when nothing is live.
    if (kResult.m_fRadius == 0.0f)
    {
        const float* pfRadii = pkData->GetRadii();
        const float* pfSizes = pkData->GetSizes();
        kResult.m_fRadius = (pfRadii ? pfRadii[0] : 0.0f) * (pfSizes ? pfSizes[0] : 1.0f);
    }
    return kResult;
}

void NiPSysBoundUpdateModifier::StepMeshBound(NiMeshPSysData* pkData, std::uint16_t usActive, std::uint32_t uiSubsets)
{
    NiNode* pkNode = pkData->GetParticleMeshes();
    if (!pkNode)
        return;
    // Slots without an object are skipped.
    NiBoundSphere kRunning;
    bool bStarted = false;
    // Mesh 0 plays the part particle 0 plays for points, but with its whole world bound.
    if (NiAVObject* pkFirst = pkNode->GetAt(0))
    {
        kRunning = pkFirst->GetWorldBound();
        bStarted = true;
    }
    for (std::uint32_t i = m_usSkipPos; i < usActive; i += uiSubsets)
    {
        NiAVObject* pkMesh = pkNode->GetAt(i);
        if (!pkMesh)
            continue;
        if (bStarted)
            kRunning.Merge(pkMesh->GetWorldBound());
        else
            kRunning = pkMesh->GetWorldBound();
        bStarted = true;
    }
    // If no mesh was found this stores an empty sphere, which the merge skips for subsets after
    // the first.
    m_kPartialBounds[m_usSkipPos] = kRunning;
    pkNode->SetWorldBound(MergePartialBounds(pkData, uiSubsets));
    m_usSkipPos = static_cast<std::uint16_t>(std::uint32_t(m_usSkipPos) + 1 >= uiSubsets ? 0 : m_usSkipPos + 1);
}

NiObject* NiPSysBoundUpdateModifier::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiPSysBoundUpdateModifier;
    CopyMembers(pkClone, kCloning);
    // Going through the setter also sizes the clone's partial bounds, and the clone collects its
    // own from subset 0.
    pkClone->SetUpdateSkip(m_sUpdateSkip);
    return pkClone;
}

void NiPSysBoundUpdateModifier::ReadFromStream(NiObjectStream& kStream)
{
    NiPSysModifier::ReadFromStream(kStream);
    std::uint16_t usSkip = 0;
    kStream.ReadValue(usSkip);
    // The stored 16 bits are reinterpreted as signed, so 0xFFFF comes back as -1, the automatic
    // setting.
    SetUpdateSkip(static_cast<std::int16_t>(usSkip));
}

void NiPSysBoundUpdateModifier::WriteToStream(NiObjectStream& kStream)
{
    NiPSysModifier::WriteToStream(kStream);
    kStream.WriteValue(static_cast<std::uint16_t>(m_sUpdateSkip));
}

bool NiPSysBoundUpdateModifier::EqualsObject(const NiObject* pkObject) const
{
    return NiPSysModifier::EqualsObject(pkObject) &&
           m_sUpdateSkip == static_cast<const NiPSysBoundUpdateModifier*>(pkObject)->m_sUpdateSkip;
}

void NiPSysBoundUpdateModifier::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiPSysModifier::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiPSysBoundUpdateModifier"));
    pkStrings->Add(NiDebugShortLine("Update Skip", m_sUpdateSkip));
}
