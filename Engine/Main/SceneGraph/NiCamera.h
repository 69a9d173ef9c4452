// NiCamera: the scene object a scene is viewed from.
//
// Its world transform places the eye: the first column of the world rotation is the view direction, the second
// is up and the third is right. It carries a view frustum, a viewport inside the render target (fractions with
// y upwards), limits on the near plane and a world-to-clip matrix that is rebuilt with every world-transform
// update. The culler, the accumulators, level-of-detail selection and the renderer read it; it also converts
// world points to viewport positions and pixels to picking rays.
// Main thread. Failures are results: projections and rays that cannot be made answer false.
#pragma once

#include "NiAVObject.h"
#include "NiVector3.h"
#include "NiViewFrustum.h"
#include "NiViewportRect.h"

class NiRenderTargetGroup;

class NiCamera : public NiAVObject
{
    NiDeclareTypeRecord(NiCamera, NiAVObject)

public:
    static constexpr float DEFAULT_MIN_NEAR_PLANE_DIST = 0.1f;
    static constexpr float DEFAULT_MAX_FAR_NEAR_RATIO = 10000.0f;
    // Clip w at or below this is "at or behind the eye" for WorldPointToScreen.
    static constexpr float DEFAULT_ZERO_TOLERANCE = 1e-5f;

    NiCamera();
    ~NiCamera() override;

    NiCamera(const NiCamera&) = delete;
    NiCamera& operator=(const NiCamera&) = delete;

    // --- Frustum, viewport and limits ---
    const NiViewFrustum& GetViewFrustum() const { return m_kViewFrustum; }
    // Stores the frustum with its near distance raised to at least far / max far-near ratio and then to at
    // least the minimum near distance. The matrix follows at the next world-transform update.
    void SetViewFrustum(const NiViewFrustum& kFrustum);
    const NiViewportRect& GetViewPort() const { return m_kPort; }
    void SetViewPort(const NiViewportRect& kPort) { m_kPort = kPort; }
    float GetMinNearPlaneDist() const { return m_fMinNearPlaneDist; }
    void SetMinNearPlaneDist(float fDist) { m_fMinNearPlaneDist = fDist; }
    float GetMaxFarNearRatio() const { return m_fMaxFarNearRatio; }
    void SetMaxFarNearRatio(float fRatio) { m_fMaxFarNearRatio = fRatio; }
    // Scale applied by level-of-detail selection.
    float GetLODAdjust() const { return m_fLODAdjust; }
    void SetLODAdjust(float fAdjust) { m_fLODAdjust = fAdjust; }

    // --- World axes (the columns of the world rotation) ---
    NiVector3 GetWorldDirection() const;
    NiVector3 GetWorldUpVector() const;
    NiVector3 GetWorldRightVector() const;

    // The world-to-clip matrix, 4 rows of (x, y, z, constant) coefficients, row-major.
    const float (&GetWorldToCameraMatrix() const)[4][4] { return m_aafWorldToCam; }

    // --- Projections and rays ---
    // Viewport fractions (y upwards) of a world point; false when the point is at or behind the eye (clip w at
    // or below the tolerance) or outside the view window.
    bool WorldPointToScreen(const NiVector3& kPoint, float& fX, float& fY,
                            float fZeroTolerance = DEFAULT_ZERO_TOLERANCE) const;
    // The ray through (u, v) given in frustum units (on the plane at distance 1, or in world units when
    // orthographic); the direction is normalised.
    void ViewPointToRay(float fU, float fV, NiVector3& kOrigin, NiVector3& kDir) const;
    // The picking ray through a pixel of the group (the renderer's default group when null); false without a
    // current renderer, for a target of zero size, or for a pixel outside the viewport.
    bool WindowPointToRay(int iX, int iY, NiVector3& kOrigin, NiVector3& kDir,
                          const NiRenderTargetGroup* pkTarget = nullptr) const;

    // --- NiAVObject passes ---
    void UpdateWorldTransform() override;
    // The centre follows the world translation; the radius is left as it is.
    void RecomputeWorldBound() override;

    // --- NiObject operations ---
    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void ReadFromStream(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;

    // File versions of the optional fields.
    static constexpr std::uint32_t VERSION_CAMERA_FLAGS = 0x0A000102;
    static constexpr std::uint32_t VERSION_ORTHO = 0x0A000105;
    static constexpr std::uint32_t VERSION_SECOND_LINK_LIST = 0x04010004;
    static constexpr std::uint32_t VERSION_THIRD_LINK_LIST_FIRST = 0x0A000107;
    static constexpr std::uint32_t VERSION_THIRD_LINK_LIST_END = 0x0A00010F;

protected:
    void CopyMembers(NiCamera* pkClone, NiCloningProcess& kCloning);
    // Rebuilds the world-to-clip matrix from the world transform and the frustum.
    void WorldToCameraMatrix();

    float m_aafWorldToCam[4][4];
    NiViewFrustum m_kViewFrustum;
    float m_fMinNearPlaneDist;
    float m_fMaxFarNearRatio;
    NiViewportRect m_kPort;
    float m_fLODAdjust;
};

typedef NiRefPtr<NiCamera> NiCameraPtr;
