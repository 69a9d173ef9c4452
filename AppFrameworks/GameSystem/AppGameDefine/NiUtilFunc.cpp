/*
 * Works on two kinds of input: engine scene-graph subtrees and plain vectors or text. The subtree
 * functions recurse from the object passed in; collecting geometries and setting a material share
 * one visiting template, while the two searches recurse on their own so that they can stop at the
 * first hit. The remaining functions compute directly from their arguments, and nothing is kept
 * between calls.
 */
#include "NiUtilFunc.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "NiCamera.h"
#include "NiFrustumPlaneSet.h"
#include "NiGeometry.h"
#include "NiLODNode.h"
#include "NiNode.h"
#include "NiTypeRecord.h"
#include "NiVector3.h"

namespace
{
constexpr float DEFAULT_FRUSTUM_FAR = 90000.0f;

// Recursion hands the same kVisit down as an lvalue, so state captured by the callable builds up
// over the whole walk. There is no early exit. Empty child slots need no test in the loop because
// the null check at the top absorbs them.
template <class Visit> void VisitGeometries(NiAVObject* pkObject, Visit&& kVisit)
{
    if (pkObject == nullptr)
        return;
    if (NiNode* pkNode = NiCastTo<NiNode>(pkObject))
    {
        for (unsigned int i = 0; i < pkNode->GetArrayCount(); i++)
            VisitGeometries(pkNode->GetAt(i), kVisit);
        return;
    }
    if (NiGeometry* pkGeometry = NiCastTo<NiGeometry>(pkObject))
        kVisit(pkGeometry);
}
} // namespace

NiGeometry* FindFirstGeometry(NiAVObject* pkObject)
{
    if (pkObject == nullptr)
        return nullptr;
    if (NiNode* pkNode = NiCastTo<NiNode>(pkObject))
    {
        // Returning on the first non-null result is what makes the order depth-first: a geometry
        // deep under child 0 wins over one directly in slot 1.
        for (unsigned int i = 0; i < pkNode->GetArrayCount(); i++)
        {
            if (NiGeometry* pkFound = FindFirstGeometry(pkNode->GetAt(i)))
                return pkFound;
        }
        return nullptr;
    }
    return NiCastTo<NiGeometry>(pkObject);
}

NiLODNode* FindFirstLODNode(NiAVObject* pkObject)
{
    if (pkObject == nullptr)
        return nullptr;
    // Testing the object before its children makes the outermost LOD node win over one nested
    // below it.
    if (NiLODNode* pkLOD = NiCastTo<NiLODNode>(pkObject))
        return pkLOD;
    if (NiNode* pkNode = NiCastTo<NiNode>(pkObject))
    {
        for (unsigned int i = 0; i < pkNode->GetArrayCount(); i++)
        {
            if (NiLODNode* pkFound = FindFirstLODNode(pkNode->GetAt(i)))
                return pkFound;
        }
    }
    return nullptr;
}

// The array is not emptied first, so calls on several subtrees accumulate. It holds raw pointers,
// which do not keep the geometries alive.
void CollectGeometries(NiTArray<NiAVObject*>& kGeometries, NiAVObject* pkObject)
{
    VisitGeometries(pkObject, [&kGeometries](NiGeometry* pkGeometry) { kGeometries.Add(pkGeometry); });
}

void SetActiveMaterialInTree(NiAVObject* pkObject, NiMaterial* pkMaterial)
{
    VisitGeometries(pkObject, [pkMaterial](NiGeometry* pkGeometry)
                    { pkGeometry->SetActiveMaterial(pkMaterial, NiGeometry::DEFAULT_EXTRA_DATA); });
}

void MakeCameraFrustum(NiFrustumPlaneSet& kPlanes, const NiCamera* pkCamera, float fFar)
{
    // Done before the null test so that both paths leave every plane active.
    kPlanes.EnableAllPlanes();
    if (pkCamera == nullptr)
    {
        for (uint32_t i = 0; i < NiFrustumPlaneSet::MAX_PLANES; i++)
            kPlanes.SetPlane(i, NiPlane3());
        return;
    }
    NiViewFrustum kFrustum = pkCamera->GetViewFrustum();
    // Only the local copy is changed; the camera keeps its own far distance. An fFar of 0 or -5
    // selects the default, 500 is used as given.
    kFrustum.m_fFar = fFar > 0.0f ? fFar : DEFAULT_FRUSTUM_FAR;
    kPlanes.Set(kFrustum, pkCamera->GetWorldTransform());
}

float AngleBetweenUnitVectors(const NiVector3& kA, const NiVector3& kB)
{
    // Rounding can push the dot product of two unit vectors slightly past 1, where acos returns
    // NaN; the clamp prevents that.
    return std::acos(std::clamp(NiVector3::Dot(kA, kB), -1.0f, 1.0f));
}

int ClassifyByCosine(const NiVector3& kA, const NiVector3& kB, float fX)
{
    // Both comparisons are strict, so a dot product equal to the limit falls in the middle band:
    // with fX = 0.5, -0.7 gives 1, 0.7 gives 0 and 0.5 gives 2.
    const float fDot = NiVector3::Dot(kA, kB);
    if (fDot < -fX)
        return 1;
    if (fDot > fX)
        return 0;
    return 2;
}

float GetAngleFullCircle(int iMode, const NiVector3& kA, const NiVector3& kB, const NiVector3& kDir)
{
    constexpr float TWO_PI = 2.0f * std::numbers::pi_v<float>;
    // acos covers only 0 to pi, so the sign of fSide picks the half-circle. With a = (1,0,0), b =
    // (0,1,0) and d = (0,-1,0), fAngle is pi/2 and fSide is -1: mode 0 returns 3 pi/2, mode 1
    // returns pi/2.
    const float fAngle = std::acos(std::clamp(NiVector3::Dot(kA, kDir), -1.0f, 1.0f));
    const float fSide = NiVector3::Dot(kB, kDir);
    switch (iMode)
    {
    case 0:
        return fSide >= 0.0f ? fAngle : TWO_PI - fAngle;
    case 1:
        return fSide < 0.0f ? fAngle : TWO_PI - fAngle;
    default:
        return 0.0f;
    }
}

int IsPastSegmentEnd(const NiVector3& kPoint, const NiVector3& kStart, const NiVector3& kEnd)
{
    NiVector3 kDir = kEnd - kStart;
    // The length must be read before Unitize overwrites the vector. For a segment from the origin
    // to (10,0,0), the point (12,5,0) projects to 12 and gives 0; (4,5,0) projects to 4 and gives
    // 2, as does a point behind the start.
    const float fLength = kDir.Length();
    kDir.Unitize();
    return NiVector3::Dot(kPoint - kStart, kDir) >= fLength ? 0 : 2;
}

int SegmentSphereMarch(const NiVector3& kA, const NiVector3& kB, const NiVector3& kCentre, float fRadius,
                       NiVector3& kResult, int iStepLimit)
{
    const float fLength = std::max(NiVector3::Distance(kA, kB), 1.0f);
    const float fDistA = NiVector3::Distance(kA, kCentre);
    const float fDistB = NiVector3::Distance(kB, kCentre);
    if (fDistA <= fRadius && fDistB <= fRadius)
        return SEGMENT_SPHERE_BOTH_ENDS_IN;

    if (fDistA > fRadius && fDistB > fRadius)
    {
        NiVector3 kDir = kA - kB;
        kDir.UnitizeFast();
        const NiVector3 kOff = kCentre - kDir * NiVector3::Dot(kCentre - kA, kDir);
        if (kOff.Length() > fRadius)
            return SEGMENT_SPHERE_MISS;
    }

    // At least one step, whatever limit the caller passes.
    const float fSteps = std::max(std::min(fLength, static_cast<float>(iStepLimit)), 1.0f);
    // The step count may be fractional, so a step is one unit long unless the limit or the minimum
    // length of 1 applies. A length of 10.5 gives iLast = 10 and a last sample at 10 units, short
    // of kB; this is how all samples can lie inside while kB does not.
    const float fDt = 1.0f / fSteps;
    const NiVector3 kSpan = kB - kA;
    const int iLast = static_cast<int>(fSteps);
    for (int i = 0; i <= iLast; i++)
    {
        // Sample 0 is kA itself, so a start outside the sphere returns on the first pass. From the
        // centre to (10,0,0) with radius 3.5 and 10 steps, sample 4 is the first outside and
        // kResult is about (3,0,0).
        const float fT = static_cast<float>(i) * fDt;
        if (NiVector3::Distance(kA + kSpan * fT, kCentre) >= fRadius)
        {
            kResult = kA + kSpan * (fT - fDt);
            return fDistA > fRadius ? SEGMENT_SPHERE_ENTERS : SEGMENT_SPHERE_LEAVES;
        }
    }
    return SEGMENT_SPHERE_ALL_INSIDE;
}

std::uint32_t HashString(const char* pcText)
{
    // Null hashes like an empty text, to the start value 5381.
    std::uint32_t uiHash = 5381;
    if (pcText == nullptr)
        return uiHash;
    for (const char* pc = pcText; *pc != '\0'; pc++)
    {
        // The cast fixes the sign whatever the platform's plain char is. "a" gives 5381 * 33 + 97
        // = 177670, while a byte of 0xFF counts as -1 and lowers the sum by one.
        const std::int32_t iByte = static_cast<signed char>(*pc);
        uiHash = uiHash * 33u + static_cast<std::uint32_t>(iByte);
    }
    return uiHash;
}
