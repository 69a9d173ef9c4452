/*
 * Holds a view frustum and a viewport rectangle and maps between world points, the viewport and
 * picking rays. UpdateWorldTransform rebuilds the world-to-clip matrix from the world transform
 * and the frustum, and WorldPointToScreen reads that stored matrix. The ray methods instead read
 * the rotation and frustum directly, so after a frustum change an update is needed before both
 * directions agree again. Streaming reads and passes over old links and flags in order to keep its
 * place in the file.
 */
#include "NiCamera.h"

#include "NiCloningProcess.h"
#include "NiDebugLines.h"
#include "NiEngineAlloc.h"
#include "NiMath.h"
#include "NiObjectStream.h"
#include "NiRenderer.h"
#include "NiSafeFormat.h"
#include "NiTArray.h"

#include <cstring>

namespace
{
// A viewer line of a camera value: the label and the formatted rest, in a new block from NiEngineAlloc.
template <class... TArgs> char* CameraViewerLine(const char* pcLabel, const char* pcFormat, TArgs... args)
{
    // The 160 extra bytes hold the formatted numbers, the fixed text and the terminator. The label
    // is passed as the first argument, so the format has to begin with a %s for it. A failed
    // allocation returns null.
    const std::size_t uiSize = std::strlen(pcLabel) + 160;
    char* pcLine = static_cast<char*>(NiEngineAlloc(uiSize));
    if (pcLine)
        NiSafeFormat(pcLine, uiSize, pcFormat, pcLabel, args...);
    return pcLine;
}

bool ReadCameraFloats(NiObjectStream& kStream, float* pfValues, std::uint32_t uiCount)
{
    if (kStream.ReadArray(pfValues, uiCount))
        return true;
    // The callers pass arrays that have not been initialised and ignore the result, so a failed
    // read has to leave defined values.
    for (std::uint32_t i = 0; i < uiCount; i++)
        pfValues[i] = 0.0f;
    return false;
}

void WriteCameraFloats(NiObjectStream& kStream, const float* pfValues, std::uint32_t uiCount)
{
    // The buffer limits uiCount to 6. Snapping works on this copy, so writing does not alter the
    // camera.
    float afSnapped[6];
    for (std::uint32_t i = 0; i < uiCount; i++)
    {
        afSnapped[i] = pfValues[i];
        NiSnapToZero(afSnapped[i]);
    }
    kStream.WriteArray(afSnapped, uiCount);
}

// Writes one row: the coefficients of p and the constant that folds in the eye position.
void SetCameraRow(float (&afRow)[4], const NiVector3& kCoeff, const NiVector3& kEye, float fOffset)
{
    afRow[0] = kCoeff.x;
    afRow[1] = kCoeff.y;
    afRow[2] = kCoeff.z;
    // Equals coeff.(p - eye) + offset with the eye part worked out beforehand. Coefficients
    // (1,0,0), eye (10,0,0) and offset 0 give a constant of -10, so a point at x = 12 yields 2.
    afRow[3] = fOffset - NiVector3::Dot(kCoeff, kEye);
}

float ApplyCameraRow(const float (&afRow)[4], const NiVector3& kPoint)
{
    // Multiplies the row by the point taken as (x, y, z, 1).
    return afRow[0] * kPoint.x + afRow[1] * kPoint.y + afRow[2] * kPoint.z + afRow[3];
}

// Inclusive range test that fails for NaN (a degenerate frustum or viewport gives NaN, not a position).
bool InClosedRange(float fValue, float fLow, float fHigh)
{
    return fValue >= fLow && fValue <= fHigh;
}
} // namespace

NiCamera::NiCamera()
    : m_fMinNearPlaneDist(DEFAULT_MIN_NEAR_PLANE_DIST), m_fMaxFarNearRatio(DEFAULT_MAX_FAR_NEAR_RATIO),
      m_fLODAdjust(1.0f)
{
    std::memset(m_aafWorldToCam, 0, sizeof(m_aafWorldToCam));
    // During construction this virtual call runs NiCamera's own version, which gives a new camera
    // a matrix before its first update pass.
    UpdateWorldTransform();
    m_kWorldBound.m_kCenter = m_kWorld.m_kTranslate;
}

NiCamera::~NiCamera() = default;

void NiCamera::SetViewFrustum(const NiViewFrustum& kFrustum)
{
    m_kViewFrustum = kFrustum;
    float fNear = kFrustum.m_fNear;
    // Raises the near distance until far / near is within the ratio limit, then applies the
    // absolute minimum; the far distance is left alone. With far 10000 and a ratio of 1000, a near
    // of 1 becomes 10. The matrix keeps the old frustum until the next UpdateWorldTransform.
    const float fRatioNear = kFrustum.m_fFar / m_fMaxFarNearRatio;
    if (fNear < fRatioNear)
        fNear = fRatioNear;
    if (fNear < m_fMinNearPlaneDist)
        fNear = m_fMinNearPlaneDist;
    m_kViewFrustum.m_fNear = fNear;
}

NiVector3 NiCamera::GetWorldDirection() const
{
    // The camera looks along its local x axis, with y as up and z as right; the matrix and the
    // rays depend on this column order.
    return m_kWorld.m_kRotate.GetColumn(0);
}

NiVector3 NiCamera::GetWorldUpVector() const
{
    return m_kWorld.m_kRotate.GetColumn(1);
}

NiVector3 NiCamera::GetWorldRightVector() const
{
    return m_kWorld.m_kRotate.GetColumn(2);
}

void NiCamera::WorldToCameraMatrix()
{
    const NiVector3 kDir = GetWorldDirection();
    const NiVector3 kUp = GetWorldUpVector();
    const NiVector3 kRight = GetWorldRightVector();
    const NiVector3& kEye = m_kWorld.m_kTranslate;
    const NiViewFrustum& kF = m_kViewFrustum;

    // The frustum needs different left and right, top and bottom, and near and far values; equal
    // ones divide by zero and spoil the matrix.
    const float fInvWidth = 1.0f / (kF.m_fRight - kF.m_fLeft);
    const float fInvHeight = 1.0f / (kF.m_fTop - kF.m_fBottom);
    const float fInvDepth = 1.0f / (kF.m_fFar - kF.m_fNear);

    if (kF.m_bOrtho)
    {
        // x_clip = (2x - (R + L)) / (R - L): frustum L lands on -1, R on 1, as the rays place them.
        SetCameraRow(m_aafWorldToCam[0], kRight * (2.0f * fInvWidth), kEye, -(kF.m_fRight + kF.m_fLeft) * fInvWidth);
        SetCameraRow(m_aafWorldToCam[1], kUp * (2.0f * fInvHeight), kEye, -(kF.m_fTop + kF.m_fBottom) * fInvHeight);
        // Depth runs from 0 at the near plane to 1 at the far plane: near 1, far 101 and a
        // distance of 51 give 0.5.
        SetCameraRow(m_aafWorldToCam[2], kDir * fInvDepth, kEye, -kF.m_fNear * fInvDepth);
        m_aafWorldToCam[3][0] = 0.0f;
        m_aafWorldToCam[3][1] = 0.0f;
        m_aafWorldToCam[3][2] = 0.0f;
        m_aafWorldToCam[3][3] = 1.0f;
    }
    else
    {
        // The frustum sides are measured at distance 1 from the eye, so they are scaled by the
        // depth here and the division by w takes the depth out again. With sides -0.5 and 0.5, a
        // point 10 ahead and 5 to the right gives x = 10 and w = 10, hence 1, the right edge.
        SetCameraRow(m_aafWorldToCam[0], (kRight * 2.0f - kDir * (kF.m_fRight + kF.m_fLeft)) * fInvWidth, kEye, 0.0f);
        SetCameraRow(m_aafWorldToCam[1], (kUp * 2.0f - kDir * (kF.m_fTop + kF.m_fBottom)) * fInvHeight, kEye, 0.0f);
        const float fDepthScale = kF.m_fFar * fInvDepth;
        // After the division by w this gives 0 at the near plane and 1 at the far plane.
        SetCameraRow(m_aafWorldToCam[2], kDir * fDepthScale, kEye, -kF.m_fNear * fDepthScale);
        // w is the distance along the view direction, which WorldPointToScreen tests to reject
        // points behind the eye.
        SetCameraRow(m_aafWorldToCam[3], kDir, kEye, 0.0f);
    }
}

bool NiCamera::WorldPointToScreen(const NiVector3& kPoint, float& fX, float& fY, float fZeroTolerance) const
{
    const float fW = ApplyCameraRow(m_aafWorldToCam[3], kPoint);
    // Written as a negated comparison so that NaN fails too. In an orthographic view w is 1, so
    // this test does not tell front from behind. The depth row is not consulted, so a point
    // outside the near and far planes can still succeed. On failure fX and fY stay untouched.
    if (!(fW > fZeroTolerance))
        return false;

    const float fInvW = 1.0f / fW;
    const float fClipX = ApplyCameraRow(m_aafWorldToCam[0], kPoint) * fInvW;
    const float fClipY = ApplyCameraRow(m_aafWorldToCam[1], kPoint) * fInvW;
    if (!InClosedRange(fClipX, -1.0f, 1.0f) || !InClosedRange(fClipY, -1.0f, 1.0f))
        return false;

    // Maps -1..1 onto the viewport rectangle. In a port from 0 to 1, clip x -1 gives 0, 0 gives
    // 0.5 and 1 gives 1.
    fX = fClipX * (m_kPort.m_fRight - m_kPort.m_fLeft) * 0.5f + (m_kPort.m_fLeft + m_kPort.m_fRight) * 0.5f;
    fY = fClipY * (m_kPort.m_fTop - m_kPort.m_fBottom) * 0.5f + (m_kPort.m_fBottom + m_kPort.m_fTop) * 0.5f;
    return true;
}

void NiCamera::ViewPointToRay(float fU, float fV, NiVector3& kOrigin, NiVector3& kDir) const
{
    const NiVector3 kWorldDir = GetWorldDirection();
    const NiVector3 kUp = GetWorldUpVector();
    const NiVector3 kRight = GetWorldRightVector();
    if (m_kViewFrustum.m_bOrtho)
    {
        // Parallel rays share a direction, so the view point shifts the origin within the camera
        // plane.
        kOrigin = m_kWorld.m_kTranslate + kRight * fU + kUp * fV;
        kDir = kWorldDir;
    }
    else
    {
        kOrigin = m_kWorld.m_kTranslate;
        // Rays fan out from the eye; fU and fV are offsets at distance 1, the same units as the
        // frustum sides.
        kDir = kWorldDir + kRight * fU + kUp * fV;
    }
    kDir.Unitize();
}

bool NiCamera::WindowPointToRay(int iX, int iY, NiVector3& kOrigin, NiVector3& kDir,
                                const NiRenderTargetGroup* pkTarget) const
{
    NiRenderer* pkRenderer = NiRenderer::GetRenderer();
    // A negative pixel lies left of or above every target.
    if (!pkRenderer || iX < 0 || iY < 0)
        return false;

    float fX = 0.0f;
    float fY = 0.0f;
    if (!pkRenderer->MapPixelToViewport(static_cast<std::uint32_t>(iX), static_cast<std::uint32_t>(iY), fX, fY,
                                        pkTarget))
        return false;

    // A pixel inside the target may still belong to another camera's viewport, and then there is
    // no ray.
    if (!InClosedRange(fX, m_kPort.m_fLeft, m_kPort.m_fRight) || !InClosedRange(fY, m_kPort.m_fBottom, m_kPort.m_fTop))
        return false;

    const float fPortWidth = m_kPort.m_fRight - m_kPort.m_fLeft;
    const float fPortHeight = m_kPort.m_fTop - m_kPort.m_fBottom;
    // A viewport of zero width or height has no interior to map from.
    if (!(fPortWidth > 0.0f) || !(fPortHeight > 0.0f))
        return false;

    const NiViewFrustum& kF = m_kViewFrustum;
    // Finds the fraction of the way across the port and applies it to the frustum. In a port from
    // 0 to 1, 0.75 with sides -0.5 and 0.5 gives fU = 0.25.
    const float fU = kF.m_fLeft + (fX - m_kPort.m_fLeft) / fPortWidth * (kF.m_fRight - kF.m_fLeft);
    const float fV = kF.m_fBottom + (fY - m_kPort.m_fBottom) / fPortHeight * (kF.m_fTop - kF.m_fBottom);
    ViewPointToRay(fU, fV, kOrigin, kDir);
    return true;
}

void NiCamera::UpdateWorldTransform()
{
    // The base call comes first, since the matrix is built from the world transform it sets.
    NiAVObject::UpdateWorldTransform();
    WorldToCameraMatrix();
}

void NiCamera::RecomputeWorldBound()
{
    // A camera has no extent of its own to merge: the centre follows the eye and the radius is
    // left as it was.
    m_kWorldBound.m_kCenter = m_kWorld.m_kTranslate;
}

// --- Cloning ---------------------------------------------------------------------------------------------------------

NiObject* NiCamera::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiCamera;
    CopyMembers(pkClone, kCloning);
    return pkClone;
}

void NiCamera::CopyMembers(NiCamera* pkClone, NiCloningProcess& kCloning)
{
    NiAVObject::CopyMembers(pkClone, kCloning);
    // The derived matrix is copied as it stands, so the clone can project points before its first
    // update rebuilds it.
    std::memcpy(pkClone->m_aafWorldToCam, m_aafWorldToCam, sizeof(m_aafWorldToCam));
    pkClone->m_kWorld.m_kTranslate = m_kWorld.m_kTranslate;
    // Assigned directly rather than through SetViewFrustum, so the near distance is not limited a
    // second time.
    pkClone->m_kViewFrustum = m_kViewFrustum;
    pkClone->m_kPort = m_kPort;
    pkClone->m_fLODAdjust = m_fLODAdjust;
    pkClone->m_fMinNearPlaneDist = m_fMinNearPlaneDist;
    pkClone->m_fMaxFarNearRatio = m_fMaxFarNearRatio;
}

// --- Streaming -------------------------------------------------------------------------------------------------------

void NiCamera::ReadFromStream(NiObjectStream& kStream)
{
    NiAVObject::ReadFromStream(kStream);
    const std::uint32_t uiVersion = kStream.GetFileVersion();

    // The camera flags carry nothing any more (older files left them in the scene object's legacy word).
    if (uiVersion >= VERSION_CAMERA_FLAGS)
    {
        // The value is dropped, but it has to be read or the frustum would start two bytes early.
        std::uint16_t usCameraFlags = 0;
        kStream.ReadValue(usCameraFlags);
    }

    float afFrustum[6];
    ReadCameraFloats(kStream, afFrustum, 6);
    // The order left, right, top, bottom, near, far is the one WriteToStream uses. The matrix is
    // not rebuilt here; that waits for the next UpdateWorldTransform.
    m_kViewFrustum.m_fLeft = afFrustum[0];
    m_kViewFrustum.m_fRight = afFrustum[1];
    m_kViewFrustum.m_fTop = afFrustum[2];
    m_kViewFrustum.m_fBottom = afFrustum[3];
    // The near plane is kept as the file has it: the limits apply only through SetViewFrustum.
    m_kViewFrustum.m_fNear = afFrustum[4];
    m_kViewFrustum.m_fFar = afFrustum[5];
    // Files from before VERSION_ORTHO have no such flag and load as perspective.
    m_kViewFrustum.m_bOrtho = false;
    if (uiVersion >= VERSION_ORTHO)
        kStream.ReadBool(m_kViewFrustum.m_bOrtho);

    float afPort[4];
    ReadCameraFloats(kStream, afPort, 4);
    m_kPort = NiViewportRect(afPort[0], afPort[1], afPort[2], afPort[3]);

    kStream.ReadValue(m_fLODAdjust);

    // Links to objects this camera no longer uses: read so that they resolve, then let go.
    kStream.ReadLinkId();
    // The number of lists read under these version tests has to match the number ResolveLinks
    // passes over.
    kStream.ReadLinkIdList();
    if (uiVersion >= VERSION_SECOND_LINK_LIST)
        kStream.ReadLinkIdList();
    if (uiVersion >= VERSION_THIRD_LINK_LIST_FIRST && uiVersion < VERSION_THIRD_LINK_LIST_END)
        kStream.ReadLinkIdList();
}

void NiCamera::ResolveLinks(NiObjectStream& kStream)
{
    NiAVObject::ResolveLinks(kStream);
    const std::uint32_t uiVersion = kStream.GetFileVersion();

    // The linked objects are passed over; nothing is kept (the stream holds them while it loads).
    kStream.GetNextLinkedObject();
    // Counts the lists by the same version tests as ReadFromStream. If the two differed, the links
    // left over or taken too many would shift those of whatever is resolved next.
    std::uint32_t uiLists = 1;
    if (uiVersion >= VERSION_SECOND_LINK_LIST)
        uiLists++;
    if (uiVersion >= VERSION_THIRD_LINK_LIST_FIRST && uiVersion < VERSION_THIRD_LINK_LIST_END)
        uiLists++;
    for (std::uint32_t uiList = 0; uiList < uiLists; uiList++)
    {
        // An empty list still uses up its count, though no object follows it.
        const std::uint32_t uiCount = kStream.GetNextLinkCount();
        for (std::uint32_t i = 0; i < uiCount; i++)
            kStream.GetNextLinkedObject();
    }
}

void NiCamera::WriteToStream(NiObjectStream& kStream)
{
    NiAVObject::WriteToStream(kStream);
    // Stands in the place of the camera flags, which ReadFromStream reads and drops.
    kStream.WriteValue(static_cast<std::uint16_t>(0));
    const float afFrustum[6] = {m_kViewFrustum.m_fLeft,   m_kViewFrustum.m_fRight, m_kViewFrustum.m_fTop,
                                m_kViewFrustum.m_fBottom, m_kViewFrustum.m_fNear,  m_kViewFrustum.m_fFar};
    WriteCameraFloats(kStream, afFrustum, 6);
    kStream.WriteBool(m_kViewFrustum.m_bOrtho);
    const float afPort[4] = {m_kPort.m_fLeft, m_kPort.m_fRight, m_kPort.m_fTop, m_kPort.m_fBottom};
    WriteCameraFloats(kStream, afPort, 4);
    float fLODAdjust = m_fLODAdjust;
    NiSnapToZero(fLODAdjust);
    kStream.WriteValue(fLODAdjust);
    // A null link and two empty lists keep the layout that ReadFromStream expects of files with
    // the second list but not the third.
    kStream.WriteLinkId(nullptr);
    kStream.WriteValue(static_cast<std::uint32_t>(0));
    kStream.WriteValue(static_cast<std::uint32_t>(0));
}

// --- Equality and viewer strings -------------------------------------------------------------------------------------

bool NiCamera::EqualsObject(const NiObject* pkObject) const
{
    if (!NiAVObject::EqualsObject(pkObject))
        return false;
    // The floats are compared exactly, so a NaN in the frustum makes a camera unequal even to
    // itself. The near distance and ratio limits are not compared.
    const NiCamera* pkOther = NiCastTo<NiCamera>(pkObject);
    if (!pkOther)
        return false;
    const NiViewFrustum& kA = m_kViewFrustum;
    const NiViewFrustum& kB = pkOther->m_kViewFrustum;
    // The orthographic flag is not part of the comparison.
    return kA.m_fLeft == kB.m_fLeft && kA.m_fRight == kB.m_fRight && kA.m_fTop == kB.m_fTop &&
           kA.m_fBottom == kB.m_fBottom && kA.m_fNear == kB.m_fNear && kA.m_fFar == kB.m_fFar &&
           m_kPort == pkOther->m_kPort && m_fLODAdjust == pkOther->m_fLODAdjust;
}

void NiCamera::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiAVObject::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiCamera"));
    const NiViewFrustum& kF = m_kViewFrustum;
    // The arguments follow the format's order, near and far first, which differs from the order in
    // the stream.
    pkStrings->Add(CameraViewerLine("m_kViewFrustum", "%s = (N=%g,F=%g,L=%g,R=%g,T=%g,B=%g,O=%u)",
                                    static_cast<double>(kF.m_fNear), static_cast<double>(kF.m_fFar),
                                    static_cast<double>(kF.m_fLeft), static_cast<double>(kF.m_fRight),
                                    static_cast<double>(kF.m_fTop), static_cast<double>(kF.m_fBottom),
                                    static_cast<unsigned int>(kF.m_bOrtho ? 1 : 0)));
    pkStrings->Add(CameraViewerLine("m_kPort", "%s = (L=%g,R=%g,T=%g,B=%g)", static_cast<double>(m_kPort.m_fLeft),
                                    static_cast<double>(m_kPort.m_fRight), static_cast<double>(m_kPort.m_fTop),
                                    static_cast<double>(m_kPort.m_fBottom)));
    // The three vectors are taken from the world rotation at the time of the call, not from stored
    // members.
    pkStrings->Add(GetWorldDirection().GetViewerString("m_kWorldDir"));
    pkStrings->Add(GetWorldUpVector().GetViewerString("m_kWorldUp"));
    pkStrings->Add(GetWorldRightVector().GetViewerString("m_kWorldRight"));
    pkStrings->Add(NiDebugFloatLine("m_fMinNearPlaneDist", m_fMinNearPlaneDist));
    pkStrings->Add(NiDebugFloatLine("m_fMaxFarNearRatio", m_fMaxFarNearRatio));
}
