// Helpers shared by the camera, culling, accumulator and cull-and-draw tests:
//   CullTestLeaf      a scene object with a world bound set by hand; records each CullContents with the culler's
//                     active planes at that moment
//   CullTestGeometry  a geometry with a world bound set by hand whose DrawNow appends it to a shared draw log
//   AlphaState        a property state holding one alpha property
#pragma once

#include "NiAVObject.h"
#include "NiActiveProperties.h"
#include "NiAlphaProperty.h"
#include "NiFrustumCuller.h"
#include "NiGeometry.h"
#include "NiRefPtr.h"

#include <cstdint>
#include <vector>

class CullTestLeaf : public NiAVObject
{
    NiDeclareTypeRecord(CullTestLeaf, NiAVObject)

public:
    CullTestLeaf(const NiVector3& kCenter, float fRadius) { SetWorldBound(NiBoundSphere(kCenter, fRadius)); }

    void CullContents(NiFrustumCuller& kCuller) override
    {
        m_kSeenPlanes.push_back(kCuller.GetFrustumPlanes().GetActivePlanes());
    }

    std::vector<std::uint32_t> m_kSeenPlanes;
};

class CullTestGeometry : public NiGeometry
{
    NiDeclareTypeRecord(CullTestGeometry, NiGeometry)

public:
    CullTestGeometry(std::vector<const NiGeometry*>* pkDrawLog, const NiVector3& kCenter, float fRadius = 1.0f)
        : m_pkDrawLog(pkDrawLog)
    {
        SetWorldBound(NiBoundSphere(kCenter, fRadius));
    }

    // The bound is the one set by the test.
    void RecomputeWorldBound() override {}

    void DrawNow(NiRenderer* pkRenderer) override
    {
        NiGeometry::DrawNow(pkRenderer);
        if (m_pkDrawLog)
            m_pkDrawLog->push_back(this);
    }

    std::vector<const NiGeometry*>* m_pkDrawLog;
};

// A property state whose alpha property has blending and the no-sort flag as given.
inline NiRefPtr<NiActiveProperties> AlphaState(bool bBlending, bool bNoSorter = false)
{
    NiRefPtr<NiAlphaProperty> spAlpha = new NiAlphaProperty;
    spAlpha->SetAlphaBlending(bBlending);
    spAlpha->SetNoSorter(bNoSorter);
    NiRefPtr<NiActiveProperties> spState = new NiActiveProperties;
    spState->SetProperty(spAlpha);
    return spState;
}
