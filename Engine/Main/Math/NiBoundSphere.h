// NiBoundSphere: a bounding sphere (centre, radius), carried by every scene object in model and world space.
//
// Pure value type; any thread. Streamed form: centre x, y, z and radius as four 4-byte floats; Load/Save return
// false on a short transfer.
#pragma once

#include "NiVector3.h"

#include <cstdint>

class NiByteStream;
class NiSpatialTransform;

class NiBoundSphere
{
public:
    NiVector3 m_kCenter;
    float m_fRadius;

    NiBoundSphere() : m_kCenter(NiVector3::ZERO), m_fRadius(0.0f) {}
    NiBoundSphere(const NiVector3& kCenter, float fRadius) : m_kCenter(kCenter), m_fRadius(fRadius) {}

    // Centre of the points' axis-aligned box, radius to the farthest point: encloses every point, though not
    // necessarily the smallest such sphere. No points: centre (0, 0, 0), radius 0.
    void ComputeFromPoints(uint32_t uiCount, const NiVector3* pkPoints);
    // Grows this sphere to enclose kOther as well.
    void Merge(const NiBoundSphere& kOther);
    // This becomes kBound carried through kTransform (a model bound to a world bound).
    void Update(const NiBoundSphere& kBound, const NiSpatialTransform& kTransform);

    bool operator==(const NiBoundSphere& kB) const { return m_fRadius == kB.m_fRadius && m_kCenter == kB.m_kCenter; }
    bool operator!=(const NiBoundSphere& kB) const { return !(*this == kB); }

    // Whether spheres kA and kB, moving with constant velocities kVelA and kVelB, touch at some time in [0, fTime].
    static bool TestIntersect(float fTime, const NiBoundSphere& kA, const NiVector3& kVelA, const NiBoundSphere& kB,
                              const NiVector3& kVelB);

    bool LoadBinary(NiByteStream& kStream);
    bool SaveBinary(NiByteStream& kStream) const;
    // "%s = (%g, %g, %g) , %g"; a new line from NiEngineAlloc owned by the caller (null without memory).
    char* GetViewerString(const char* pcLabel) const;
};

#include "NiBoundSphere.inl"
