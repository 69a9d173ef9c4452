/*
 * Answers movement questions in the ground plane by scanning all wall segments of the collision
 * mesh, each given as four floats: start x, y and end x, y. Reachability intersects the walk with
 * each wall, while the free-position and boundary tests share SegmentDistance. Nothing is cached
 * between calls, so each query costs one pass over the walls and follows the mesh as it is at that
 * moment.
 */
#include "CAppWallPathQuery.h"

#include <algorithm>
#include <cmath>

#include "CAppCollisionMesh.h"
#include "CAppPathEngine.h"

namespace
{
// Distance in the ground plane from (x, y) to the segment.
float SegmentDistance(float fX, float fY, const float* pfSegment)
{
    const float fDX = pfSegment[2] - pfSegment[0];
    const float fDY = pfSegment[3] - pfSegment[1];
    const float fLength2 = fDX * fDX + fDY * fDY;
    float fT = 0.0f;
    // Projects the point on the segment and clamps to its ends. For the segment (0,0)-(10,0) and
    // the point (13,4), 130 / 100 = 1.3 becomes 1, the nearest point is (10,0) and the distance 5.
    // A segment of zero length keeps 0 and is measured as a point, avoiding the division.
    if (fLength2 > 0.0f)
        fT = std::clamp(((fX - pfSegment[0]) * fDX + (fY - pfSegment[1]) * fDY) / fLength2, 0.0f, 1.0f);
    const float fPX = pfSegment[0] + fDX * fT - fX;
    const float fPY = pfSegment[1] + fDY * fT - fY;
    return std::sqrt(fPX * fPX + fPY * fPY);
}
} // namespace

NiVector3 CAppWallPathQuery::FindReachablePoint(const NiVector3& kFrom, const NiVector3& kDirection,
                                                float fDistance) const
{
    // Written as a negated comparison so that NaN is refused along with zero and negative
    // distances.
    if (!(fDistance > 0.0f) || !std::isfinite(fDistance))
        return kFrom;
    // The direction is not normalised, so its length scales the walk: length 2 with distance 50
    // covers 100 units. Its z is ignored.
    const float fEndX = kDirection.x * fDistance;
    const float fEndY = kDirection.y * fDistance;
    float fNearest = 1.0f;
    const CAppCollisionMesh* pkMesh = CAppCollisionMesh::GetInstance();
    for (int32_t i = 0; i < pkMesh->GetSegmentCount(); ++i)
    {
        const float* pfSegment = pkMesh->GetSegment(i);
        const float fSX = pfSegment[2] - pfSegment[0];
        const float fSY = pfSegment[3] - pfSegment[1];
        // Cross product of walk and wall; near zero they are parallel, and a walk along a wall is
        // not stopped by it. Example: a walk of (100,0) from the origin against the wall
        // (30,-10)-(30,10) gives 2000, then fT = 600 / 2000 = 0.3 and fU = 1000 / 2000 = 0.5, so
        // the walk ends at x = 30.
        const float fDenominator = fEndX * fSY - fEndY * fSX;
        if (std::fabs(fDenominator) < 1e-6f)
            continue;
        const float fQX = pfSegment[0] - kFrom.x;
        const float fQY = pfSegment[1] - kFrom.y;
        const float fT = (fQX * fSY - fQY * fSX) / fDenominator;
        const float fU = (fQX * fEndY - fQY * fEndX) / fDenominator;
        if (fT >= 0.0f && fT < fNearest && fU >= 0.0f && fU <= 1.0f)
            fNearest = fT;
    }
    return NiVector3(kFrom.x + fEndX * fNearest, kFrom.y + fEndY * fNearest, kFrom.z);
}

bool CAppWallPathQuery::IsPositionFree(const NiVector3& kPoint) const
{
    // Off the current navigation mesh nobody stands.
    const CAppPathEngine* pkEngine = CAppPathEngine::GetInstance();
    // The mesh test applies only when an engine with a mesh exists; otherwise the walls alone
    // decide.
    if (pkEngine && pkEngine->GetMesh() && pkEngine->PositionNear(kPoint, 0).cell == -1)
        return false;
    const CAppCollisionMesh* pkMesh = CAppCollisionMesh::GetInstance();
    for (int32_t i = 0; i < pkMesh->GetSegmentCount(); ++i)
        if (SegmentDistance(kPoint.x, kPoint.y, pkMesh->GetSegment(i)) < CLEARANCE)
            return false;
    return true;
}

bool CAppWallPathQuery::FindBoundaryEdge(std::int32_t iX, std::int32_t iY, NiVector3& kStart, NiVector3& kEnd) const
{
    const CAppCollisionMesh* pkMesh = CAppCollisionMesh::GetInstance();
    float fBest = EDGE_SEARCH;
    const float* pfBest = nullptr;
    for (int32_t i = 0; i < pkMesh->GetSegmentCount(); ++i)
    {
        const float fDistance = SegmentDistance(float(iX), float(iY), pkMesh->GetSegment(i));
        // The limit is inclusive, so a wall exactly EDGE_SEARCH away is found, and of two equally
        // near walls the later one wins. On failure kStart and kEnd are left untouched.
        if (fDistance <= fBest)
        {
            fBest = fDistance;
            pfBest = pkMesh->GetSegment(i);
        }
    }
    if (!pfBest)
        return false;
    kStart = NiVector3(pfBest[0], pfBest[1], 0.0f);
    kEnd = NiVector3(pfBest[2], pfBest[3], 0.0f);
    return true;
}

CAppWallPathQuery& CAppWallPathQuery::GetClientQuery()
{
    static CAppWallPathQuery s_kQuery;
    return s_kQuery;
}
