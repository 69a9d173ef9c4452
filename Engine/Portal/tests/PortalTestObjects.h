// Helpers shared by the portal library's tests:
//   PortalTestGeometry  a geometry with a world bound set by hand that appends itself when culled
//   PortalTestProbe     a scene object that records, each time it is culled, the culler's frustum and whether
//                       a watched portal was open
//   PortalQuad          a portal with four corners, wound so that it faces the given side
//   CountInVisibleSet   how often a geometry was appended to a visible set
//   WriteOldSceneObjectPart  the NiAVObject part of a body of a file older than 5.0.0.19
#pragma once

#include "NiFrustumCuller.h"
#include "NiGeometry.h"
#include "NiObjectNETTestFiles.h"
#include "NiPortal.h"
#include "NiViewFrustum.h"
#include "NiVisibleArray.h"

#include <cstdint>
#include <vector>

class PortalTestGeometry : public NiGeometry
{
    NiDeclareTypeRecord(PortalTestGeometry, NiGeometry)

public:
    PortalTestGeometry(const NiVector3& kCenter, float fRadius)
    {
        SetTranslate(kCenter);
        m_kBound = NiBoundSphere(kCenter, fRadius);
        SetWorldBound(m_kBound);
    }

    void UpdateWorldTransform() override {}
    void RecomputeWorldBound() override { SetWorldBound(m_kBound); }
    // Appends itself as visible geometry does: through the culler's hook when it uses one, else to its set.
    void CullContents(NiFrustumCuller& kCuller) override
    {
        if (kCuller.GetUseAppendVisible())
            kCuller.AppendVisible(*this);
        else if (kCuller.GetVisibleSet())
            kCuller.GetVisibleSet()->Add(this);
    }

    NiBoundSphere m_kBound;
};

class PortalTestProbe : public NiAVObject
{
    NiDeclareTypeRecord(PortalTestProbe, NiAVObject)

public:
    PortalTestProbe(const NiVector3& kCenter, float fRadius, const NiPortal* pkWatched = nullptr)
        : m_kBound(kCenter, fRadius), m_pkWatched(pkWatched)
    {
        SetTranslate(kCenter);
        SetWorldBound(m_kBound);
    }

    void UpdateWorldTransform() override {}
    void RecomputeWorldBound() override { SetWorldBound(m_kBound); }
    void CullContents(NiFrustumCuller& kCuller) override
    {
        m_kFrustums.push_back(kCuller.GetFrustum());
        if (m_pkWatched)
            m_kWatchedOpen.push_back(m_pkWatched->GetOpen());
    }

    NiBoundSphere m_kBound;
    const NiPortal* m_pkWatched;
    std::vector<NiViewFrustum> m_kFrustums;
    std::vector<bool> m_kWatchedOpen;
};

// An open portal: the rectangle of corners kA, kB, kC, kD in this order (the side it is seen from is the one
// (kB - kA) x (kC - kA) points to).
inline NiRefPtr<NiPortal> PortalQuad(const NiVector3& kA, const NiVector3& kB, const NiVector3& kC, const NiVector3& kD,
                                     NiAVObject* pkDestination)
{
    const NiVector3 akCorners[4] = {kA, kB, kC, kD};
    NiRefPtr<NiPortal> spPortal = new NiPortal;
    spPortal->SetVertices(4, akCorners);
    spPortal->SetOpen(true);
    spPortal->SetDestination(pkDestination);
    return spPortal;
}

inline int CountInVisibleSet(const NiVisibleArray& kSet, const NiGeometry* pkGeometry)
{
    int iCount = 0;
    for (std::uint32_t i = 0; i < kSet.GetCount(); i++)
        iCount += kSet.GetAt(i) == pkGeometry ? 1 : 0;
    return iCount;
}
