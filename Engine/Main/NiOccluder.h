// NiOccluder: a shape that hides whatever lies wholly behind it as seen from the camera, and NiPlanarOccluder,
// a rectangle taken from a geometry's first three vertices.
//
// Per camera an occluder is updated (Update, or UpdateIfInFront that first asks whether a point lies on its
// front side); afterwards IsOccluded answers whether a bound sphere is hidden. Occluders are reference-counted
// and owned by the culler that built them; they hold their source geometry. Main thread.
#pragma once

#include "NiObject.h"
#include "NiPlane3.h"
#include "NiRefCountedBase.h"
#include "NiRefPtr.h"
#include "NiVector3.h"

#include <cstdint>

class NiBoundSphere;
class NiCamera;
class NiGeometry;

class NiOccluder : public NiRefCountedBase
{
public:
    static constexpr NiTypeRecord ms_kTypeRecord{"NiOccluder", &NiObject::ms_kTypeRecord};
    virtual const NiTypeRecord* GetTypeRecord() const { return &ms_kTypeRecord; }

    ~NiOccluder() override;

    // Updates when the point lies on the occluder's front side; otherwise deactivates it -> false.
    virtual bool UpdateIfInFront(const NiCamera& kCamera, const NiVector3& kPoint) = 0;
    // Prepares the occluder for the camera -> whether it is active for that camera.
    virtual bool Update(const NiCamera& kCamera) = 0;
    // Whether the sphere lies wholly behind the occluder as seen from the camera of the last update.
    virtual bool IsOccluded(const NiCamera& kCamera, const NiBoundSphere& kBound) const = 0;
};

class NiPlanarOccluder : public NiOccluder
{
public:
    static constexpr NiTypeRecord ms_kTypeRecord{"NiPlanarOccluder", &NiOccluder::ms_kTypeRecord};
    const NiTypeRecord* GetTypeRecord() const override { return &ms_kTypeRecord; }

    // The cosine of 80 degrees: a camera looking closer than this to edge-on sees no occluder.
    static constexpr float EDGE_ON_LIMIT = 0.173648f;

    // Reads the first three vertices of the geometry's data in world space: corner A joins the edges A->B and
    // A->C. A geometry without data or with fewer than three vertices builds an occluder that is never active
    // (IsValid false).
    explicit NiPlanarOccluder(NiGeometry* pkGeometry);
    ~NiPlanarOccluder() override;

    bool UpdateIfInFront(const NiCamera& kCamera, const NiVector3& kPoint) override;
    bool Update(const NiCamera& kCamera) override;
    bool IsOccluded(const NiCamera& kCamera, const NiBoundSphere& kBound) const override;

    bool IsValid() const { return m_bValid; }
    const NiPlane3& GetPlane() const { return m_kPlane; }
    const NiPlane3& GetSidePlane(std::uint32_t uiIndex) const { return m_akSides[uiIndex & 3]; }
    std::uint32_t GetActiveFlag() const { return m_uiActive; }
    float GetHalfLength(std::uint32_t uiIndex) const { return uiIndex ? m_fHalf2 : m_fHalf1; }

private:
    NiRefPtr<NiGeometry> m_spGeometry;
    NiPlane3 m_kPlane;
    NiVector3 m_kEdge1{0.0f, 0.0f, 0.0f};
    NiVector3 m_kEdge2{0.0f, 0.0f, 0.0f};
    float m_fHalf1 = 0.0f;
    float m_fHalf2 = 0.0f;
    // Side of the camera in the last update: 0 on the plane, 1 in front, 2 behind; only 1 is active.
    std::uint32_t m_uiActive = 0;
    NiPlane3 m_akSides[4];
    bool m_bValid = false;
};
