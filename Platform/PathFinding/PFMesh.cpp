// The navigation mesh: built from the ground triangles with Recast, queried with Detour.
#include "PFRecastBuild.h"
#include "PFRecastObjects.h"

#include <Recast.h>

#include <cfloat>
#include <cmath>
#include <string>

namespace detail
{

namespace
{

constexpr int32_t MAX_PATH_POLYS = 4096;
constexpr int32_t MAX_PATH_POINTS = 1024;
constexpr int32_t MAX_HEIGHT_CELLS = 8000;
// How far path corners are kept from the border vertices they turn around.
constexpr float PATH_CORNER_MARGIN = 5.0f;
// The vertical range of the full look-up that answers h = 0 look-ups with smaller ranges.
constexpr int32_t FULL_VERTICAL_RANGE = 9900;
// Cells of a one-tile mesh are its polygon indices (Detour's 32-bit references hold at most 22 polygon bits).
constexpr uint32_t SINGLE_GRID_POLY_BITS = 22;

// Game z-up to Recast y-up: (x, y, z) -> (x, z, -y).
void ToRecast(float fX, float fY, float fZ, float afOut[3])
{
    afOut[0] = fX;
    afOut[1] = fZ;
    afOut[2] = -fY;
}

int32_t Truncate(float fValue)
{
    if (!(fValue > -2.0e9f && fValue < 2.0e9f))
        return 0;
    return static_cast<int32_t>(fValue);
}

} // namespace

PFMesh::PFMesh(std::vector<float> kVertices, std::vector<PFTriangle> kTriangles)
    : m_kVertices(std::move(kVertices)), m_kTriangles(std::move(kTriangles))
{
}

PFMesh::~PFMesh()
{
    ReleaseNavMesh();
}

void PFMesh::Release()
{
    if (DropRef())
        delete this;
}

void PFMesh::ReleaseNavMesh()
{
    dtFreeNavMeshQuery(m_pkQuery);
    dtFreeNavMesh(m_pkNavMesh);
    m_pkQuery = nullptr;
    m_pkNavMesh = nullptr;
    m_kNearCache.bValid = false;
}

bool PFMesh::GenerateCollisionPreprocessFor(IPFShape* pkShape, const char* const*)
{
    if (!pkShape)
        return false;
    m_fClearance = pkShape->GetClearance();
    return true;
}

bool PFMesh::GeneratePathfindPreprocessFor(IPFShape* pkShape, const char* const*)
{
    if (!pkShape)
        return false;
    ReleaseNavMesh();
    PFSetLastError(std::string());
    const float fClearance = pkShape->GetClearance();

    PFRecastInput kInput;
    kInput.kVertices.resize(m_kVertices.size());
    const int32_t iVertexCount = static_cast<int32_t>(m_kVertices.size() / 3);
    // Recast marks a surface by the top of the height cell above it (at least one cell above the cell's floor), so
    // the ground goes in one cell lower: a surface a whole number of cells above the lowest vertex then reads its
    // own height, and no surface reads higher than it lies.
    for (int32_t i = 0; i < iVertexCount; ++i)
        ToRecast(m_kVertices[size_t(i) * 3], m_kVertices[size_t(i) * 3 + 1],
                 m_kVertices[size_t(i) * 3 + 2] - PF_CELL_HEIGHT, &kInput.kVertices[size_t(i) * 3]);
    kInput.kIndices.reserve(m_kTriangles.size() * 3);
    for (const PFTriangle& kTriangle : m_kTriangles)
        kInput.kIndices.insert(kInput.kIndices.end(), {kTriangle.a, kTriangle.b, kTriangle.c});
    const int32_t iTriangleCount = static_cast<int32_t>(m_kTriangles.size());

    rcConfig kConfig = PFBaseRecastConfig(fClearance);
    rcCalcBounds(kInput.kVertices.data(), iVertexCount, kConfig.bmin, kConfig.bmax);
    // One cell of margin keeps the outer edges from touching the grid's border.
    for (int i : {0, 2})
    {
        kConfig.bmin[i] -= kConfig.cs;
        kConfig.bmax[i] += kConfig.cs;
    }
    kConfig.bmax[1] += PF_AGENT_HEIGHT;
    const double dWidth = (double(kConfig.bmax[0]) - kConfig.bmin[0]) / kConfig.cs;
    const double dHeight = (double(kConfig.bmax[2]) - kConfig.bmin[2]) / kConfig.cs;
    const double dLayers = (double(kConfig.bmax[1]) - kConfig.bmin[1]) / kConfig.ch;
    if (dWidth > PF_MAX_TILED_GRID_CELLS || dHeight > PF_MAX_TILED_GRID_CELLS || dLayers > MAX_HEIGHT_CELLS)
    {
        PFSetLastError("the mesh spans " + std::to_string(int64_t(dWidth)) + " x " + std::to_string(int64_t(dHeight)) +
                       " cells and " + std::to_string(int64_t(dLayers)) + " height cells, beyond " +
                       std::to_string(PF_MAX_TILED_GRID_CELLS) + " x " + std::to_string(PF_MAX_TILED_GRID_CELLS) +
                       " and " + std::to_string(MAX_HEIGHT_CELLS));
        return false;
    }

    rcContext kContext(false);
    kInput.kAreas.assign(size_t(iTriangleCount), 0);
    rcMarkWalkableTriangles(&kContext, kConfig.walkableSlopeAngle, kInput.kVertices.data(), iVertexCount,
                            kInput.kIndices.data(), iTriangleCount, kInput.kAreas.data());
    for (int32_t i = 0; i < iTriangleCount; ++i)
    {
        if (kInput.kAreas[size_t(i)] != RC_NULL_AREA)
            kInput.kAreas[size_t(i)] = static_cast<unsigned char>(m_kTriangles[size_t(i)].value + 1);
    }
    // Larger maps are built as tiles of PF_TILE_CELLS cells.
    const bool bBuilt = dWidth > PF_MAX_GRID_CELLS || dHeight > PF_MAX_GRID_CELLS
                            ? BuildTiledNavMesh(kInput, kConfig, fClearance)
                            : BuildSingleNavMesh(kInput, kConfig, fClearance);
    m_pkQuery = bBuilt ? dtAllocNavMeshQuery() : nullptr;
    if (!m_pkQuery || dtStatusFailed(m_pkQuery->init(m_pkNavMesh, MAX_PATH_POLYS)))
    {
        if (!*PFGetLastError())
            PFSetLastError("no navigation mesh could be built from the ground (nothing walkable)");
        ReleaseNavMesh();
        return false;
    }
    m_fClearance = fClearance;
    return true;
}

bool PFMesh::BuildSingleNavMesh(const PFRecastInput& kInput, rcConfig kConfig, float fClearance)
{
    // One grid is at most PF_MAX_GRID_CELLS square, within the build budget.
    static_assert(uint64_t(PF_MAX_GRID_CELLS) * PF_MAX_GRID_CELLS <= PF_MAX_BUILD_CELLS);
    rcCalcGridSize(kConfig.bmin, kConfig.bmax, kConfig.cs, &kConfig.width, &kConfig.height);
    std::vector<int32_t> kAll(kInput.kAreas.size());
    for (size_t i = 0; i < kAll.size(); ++i)
        kAll[i] = int32_t(i);
    PFNavData kData;
    if (!PFBuildNavData(kInput, kAll, kConfig, fClearance, 0, 0, kData) || !kData.pucData)
        return false;
    m_pkNavMesh = dtAllocNavMesh();
    if (!m_pkNavMesh || dtStatusFailed(m_pkNavMesh->init(kData.pucData, kData.iSize, DT_TILE_FREE_DATA)))
        return false;
    kData.pucData = nullptr; // the navigation mesh owns it now
    m_uiCellPolyBits = SINGLE_GRID_POLY_BITS;
    return true;
}

dtPolyRef PFMesh::RefOfCell(int32_t iCell) const
{
    if (!m_pkNavMesh || iCell < 0)
        return 0;
    // A cell is the tile's index above the polygon's index (one tile: the polygon's index alone).
    const uint32_t uiTile = uint32_t(iCell) >> m_uiCellPolyBits;
    const uint32_t uiPoly = uint32_t(iCell) & ((1u << m_uiCellPolyBits) - 1u);
    const dtNavMesh* pkNavMesh = m_pkNavMesh;
    if (uiTile >= uint32_t(pkNavMesh->getMaxTiles()))
        return 0;
    const dtMeshTile* pkTile = pkNavMesh->getTile(int(uiTile));
    if (!pkTile || !pkTile->header || uiPoly >= uint32_t(pkTile->header->polyCount))
        return 0;
    return m_pkNavMesh->getPolyRefBase(pkTile) | static_cast<dtPolyRef>(uiPoly);
}

int32_t PFMesh::CellOfRef(dtPolyRef uiRef) const
{
    if (!m_pkNavMesh || !uiRef)
        return -1;
    unsigned int uiSalt = 0, uiTile = 0, uiPoly = 0;
    m_pkNavMesh->decodePolyId(uiRef, uiSalt, uiTile, uiPoly);
    return static_cast<int32_t>((uiTile << m_uiCellPolyBits) | uiPoly);
}

bool PFMesh::ToDetour(const PFPosition& kPosition, float afOut[3], dtPolyRef& uiRef) const
{
    uiRef = RefOfCell(kPosition.cell);
    if (!uiRef)
        return false;
    ToRecast(float(kPosition.x), float(kPosition.y), 0.0f, afOut);
    float fHeight = 0.0f;
    if (dtStatusSucceed(m_pkQuery->getPolyHeight(uiRef, afOut, &fHeight)))
    {
        afOut[1] = fHeight;
        return true;
    }
    // A truncated point may lie just beside its polygon: the polygon's nearest point gives the height.
    float afClosest[3];
    if (dtStatusFailed(m_pkQuery->closestPointOnPoly(uiRef, afOut, afClosest, nullptr)))
        return false;
    afOut[1] = afClosest[1];
    return true;
}

PFPosition PFMesh::Nearest(const int32_t aiPoint[3], int32_t iHorizontal, int32_t iVertical) const
{
    PFPosition kResult;
    if (!m_pkQuery || iHorizontal < 0 || iVertical < 0)
        return kResult;
    float afCentre[3];
    ToRecast(float(aiPoint[0]), float(aiPoint[1]), float(aiPoint[2]), afCentre);
    const float afExtents[3] = {float(iHorizontal), float(iVertical), float(iHorizontal)};
    dtPolyRef uiRef = 0;
    float afNearest[3] = {};
    bool bOver = false;
    if (dtStatusFailed(m_pkQuery->findNearestPoly(afCentre, afExtents, &m_kFilter, &uiRef, afNearest, &bOver)) ||
        !uiRef)
        return kResult;
    // Without a horizontal search only a polygon under the point counts; a point on an edge between two
    // polygons may be reported beside both, so within half a unit counts as under.
    const float fDX = afNearest[0] - afCentre[0];
    const float fDZ = afNearest[2] - afCentre[2];
    if (iHorizontal == 0 && !bOver && fDX * fDX + fDZ * fDZ > 0.25f)
        return kResult;
    // Detour clamps the query box into a tile's bounds, so a polygon beyond the vertical range can be found.
    if (std::fabs(afNearest[1] - afCentre[1]) > float(iVertical) + PF_CELL_HEIGHT)
        return kResult;
    kResult.x = Truncate(afNearest[0]);
    kResult.y = Truncate(-afNearest[2]);
    kResult.cell = CellOfRef(uiRef);
    return kResult;
}

PFPosition PFMesh::PositionNear(const int32_t aiPoint[3], int32_t iHorizontal, int32_t iVertical) const
{
    if (!aiPoint || !m_pkQuery)
        return PFPosition{};
    if (iHorizontal != 0 || iVertical > FULL_VERTICAL_RANGE)
        return Nearest(aiPoint, iHorizontal, iVertical);
    // Callers widen the vertical range step by step at one point: one look-up over the full range answers
    // them all. Without a horizontal search the nearest polygon is the one at the smallest height difference,
    // so it is the answer for every range that reaches it, and nothing is for the ranges that do not.
    NearCache& kCache = m_kNearCache;
    if (!kCache.bValid || kCache.aiPoint[0] != aiPoint[0] || kCache.aiPoint[1] != aiPoint[1] ||
        kCache.aiPoint[2] != aiPoint[2])
    {
        kCache.bValid = true;
        std::copy(aiPoint, aiPoint + 3, kCache.aiPoint);
        kCache.kResult = Nearest(aiPoint, 0, FULL_VERTICAL_RANGE);
        kCache.fHeightDifference = 0.0f;
        float afPoint[3];
        dtPolyRef uiRef = 0;
        if (kCache.kResult.cell != -1 && ToDetour(kCache.kResult, afPoint, uiRef))
            kCache.fHeightDifference = std::fabs(afPoint[1] - float(aiPoint[2]));
    }
    if (kCache.kResult.cell == -1)
        return kCache.kResult;
    if (kCache.fHeightDifference <= float(iVertical) + PF_CELL_HEIGHT)
        return kCache.kResult;
    return PFPosition{};
}

PFPosition PFMesh::PositionFor3DPoint(const int32_t aiPoint[3]) const
{
    return PositionNear(aiPoint, 0, 300);
}

float PFMesh::HeightAtPosition(const PFPosition& kPosition) const
{
    float afPoint[3];
    dtPolyRef uiRef = 0;
    if (!m_pkQuery || !ToDetour(kPosition, afPoint, uiRef))
        return 0.0f;
    return afPoint[1];
}

int32_t PFMesh::GetSurfaceType(const PFPosition& kPosition) const
{
    const dtPolyRef uiRef = RefOfCell(kPosition.cell);
    const dtMeshTile* pkTile = nullptr;
    const dtPoly* pkPoly = nullptr;
    if (!uiRef || dtStatusFailed(m_pkNavMesh->getTileAndPolyByRef(uiRef, &pkTile, &pkPoly)))
        return 0;
    return pkPoly->getArea() > 0 ? pkPoly->getArea() - 1 : 0;
}

IPFAgent* PFMesh::PlaceAgent(IPFShape* pkShape, const PFPosition& kPosition)
{
    if (!pkShape || !RefOfCell(kPosition.cell))
        return nullptr;
    return new PFAgent(this, static_cast<PFShape*>(pkShape), kPosition);
}

bool PFMesh::Raycast(const PFPosition& kFrom, int32_t iX, int32_t iY, float& fT, dtPolyRef& uiLast, float afStart[3],
                     float afEnd[3]) const
{
    dtPolyRef uiStart = 0;
    if (!m_pkQuery || !ToDetour(kFrom, afStart, uiStart))
        return false;
    ToRecast(float(iX), float(iY), 0.0f, afEnd);
    afEnd[1] = afStart[1];
    dtPolyRef auiVisited[MAX_PATH_POLYS];
    dtRaycastHit kHit{};
    kHit.path = auiVisited;
    kHit.maxPath = MAX_PATH_POLYS;
    if (dtStatusFailed(m_pkQuery->raycast(uiStart, afStart, afEnd, &m_kFilter, 0, &kHit)))
        return false;
    fT = kHit.t >= 1.0f ? 1.0f : kHit.t;
    uiLast = kHit.pathCount > 0 ? auiVisited[kHit.pathCount - 1] : uiStart;
    return true;
}

bool PFMesh::TestLineCollision(IPFShape*, IPFContext*, const PFPosition& kFrom, int32_t iX, int32_t iY,
                               int32_t& iCell) const
{
    float fT = 1.0f;
    dtPolyRef uiLast = 0;
    float afStart[3], afEnd[3];
    if (!Raycast(kFrom, iX, iY, fT, uiLast, afStart, afEnd))
    {
        iCell = -1;
        return true;
    }
    iCell = CellOfRef(uiLast);
    return fT < 1.0f;
}

IPFCollision* PFMesh::FirstCollision(IPFShape*, IPFContext*, const PFPosition& kFrom, int32_t iX, int32_t iY) const
{
    float fT = 1.0f;
    dtPolyRef uiLast = 0;
    float afStart[3], afEnd[3];
    if (!Raycast(kFrom, iX, iY, fT, uiLast, afStart, afEnd))
        return new PFCollision(PFPosition{kFrom.x, kFrom.y, kFrom.cell});
    if (fT >= 1.0f)
        return nullptr;
    // The last free point: one unit short of the wall, on the last polygon reached.
    const float fDX = afEnd[0] - afStart[0];
    const float fDZ = afEnd[2] - afStart[2];
    const float fLength = std::sqrt(fDX * fDX + fDZ * fDZ);
    const float fBack = fLength > 0.0f ? std::max(0.0f, fT - 1.0f / fLength) : 0.0f;
    PFPosition kPoint;
    kPoint.x = Truncate(afStart[0] + fDX * fBack);
    kPoint.y = Truncate(-(afStart[2] + fDZ * fBack));
    kPoint.cell = CellOfRef(uiLast);
    return new PFCollision(kPoint);
}

PFPosition PFMesh::FindClosestUnobstructedPosition(IPFShape*, IPFContext*, const PFPosition& kCentre,
                                                   int32_t iDistance) const
{
    float afCentre[3];
    dtPolyRef uiRef = 0;
    if (!m_pkQuery || iDistance < 0 || !ToDetour(kCentre, afCentre, uiRef))
        return PFPosition{};
    const float fDistance = float(iDistance);
    const float afExtents[3] = {fDistance, fDistance + PF_MAX_CLIMB, fDistance};
    dtPolyRef uiNearest = 0;
    float afNearest[3] = {};
    if (dtStatusFailed(m_pkQuery->findNearestPoly(afCentre, afExtents, &m_kFilter, &uiNearest, afNearest)) ||
        !uiNearest)
        return PFPosition{};
    const float fDX = afNearest[0] - afCentre[0];
    const float fDZ = afNearest[2] - afCentre[2];
    if (fDX * fDX + fDZ * fDZ > fDistance * fDistance)
        return PFPosition{};
    return PFPosition{Truncate(afNearest[0]), Truncate(-afNearest[2]), CellOfRef(uiNearest)};
}

PFPosition PFMesh::Inward(const float afPrevious[3], const float afCorner[3], const float afNext[3],
                          dtPolyRef uiRef) const
{
    // A corner of the path is a vertex of the mesh's border on the inner side of the turn: a few units away from
    // that side, along the bisector of the turn, keep the integer point and both segments inside the mesh.
    float afIn[2] = {afPrevious[0] - afCorner[0], afPrevious[2] - afCorner[2]};
    float afOut[2] = {afNext[0] - afCorner[0], afNext[2] - afCorner[2]};
    float fX = afCorner[0], fZ = afCorner[2];
    const float fIn = std::sqrt(afIn[0] * afIn[0] + afIn[1] * afIn[1]);
    const float fOut = std::sqrt(afOut[0] * afOut[0] + afOut[1] * afOut[1]);
    if (fIn > 0.0f && fOut > 0.0f)
    {
        const float fBX = afIn[0] / fIn + afOut[0] / fOut;
        const float fBZ = afIn[1] / fIn + afOut[1] / fOut;
        const float fB = std::sqrt(fBX * fBX + fBZ * fBZ);
        if (fB > 1.0e-4f)
        {
            fX -= fBX * PATH_CORNER_MARGIN / fB;
            fZ -= fBZ * PATH_CORNER_MARGIN / fB;
        }
    }
    return PFPosition{Truncate(fX), Truncate(-fZ), CellOfRef(uiRef)};
}

PFPosition PFMesh::OnMesh(const PFPosition& kPoint, float fHeight) const
{
    // Path corners lie on polygon edges, where truncation can step off the mesh: the nearest integer point
    // within 2 that lies over a polygon is taken instead.
    static const int8_t s_aacOffsets[][2] = {{0, 0},  {1, 0},   {-1, 0}, {0, 1},  {0, -1}, {1, 1}, {1, -1},
                                             {-1, 1}, {-1, -1}, {2, 0},  {-2, 0}, {0, 2},  {0, -2}};
    for (const auto& acOffset : s_aacOffsets)
    {
        const int32_t aiPoint[3] = {kPoint.x + acOffset[0], kPoint.y + acOffset[1], Truncate(fHeight)};
        const PFPosition kFound = Nearest(aiPoint, 0, int32_t(PF_MAX_CLIMB));
        if (kFound.cell != -1)
            return kFound;
    }
    return kPoint;
}

IPFPath* PFMesh::FindShortestPath(IPFShape*, IPFContext*, const PFPosition& kFrom, const PFPosition& kTo) const
{
    float afStart[3], afEnd[3];
    dtPolyRef uiStart = 0, uiEnd = 0;
    if (!m_pkQuery || !ToDetour(kFrom, afStart, uiStart) || !ToDetour(kTo, afEnd, uiEnd))
        return nullptr;
    std::vector<dtPolyRef> kPolys(MAX_PATH_POLYS);
    int iPolyCount = 0;
    const dtStatus uiStatus =
        m_pkQuery->findPath(uiStart, uiEnd, afStart, afEnd, &m_kFilter, kPolys.data(), &iPolyCount, MAX_PATH_POLYS);
    if (dtStatusFailed(uiStatus) || iPolyCount <= 0)
        return nullptr;
    const bool bComplete = !dtStatusDetail(uiStatus, DT_PARTIAL_RESULT) && kPolys[size_t(iPolyCount - 1)] == uiEnd;
    std::vector<float> kPoints(size_t(MAX_PATH_POINTS) * 3);
    std::vector<dtPolyRef> kRefs(MAX_PATH_POINTS);
    int iPointCount = 0;
    if (dtStatusFailed(m_pkQuery->findStraightPath(afStart, afEnd, kPolys.data(), iPolyCount, kPoints.data(), nullptr,
                                                   kRefs.data(), &iPointCount, MAX_PATH_POINTS)))
        return nullptr;
    std::vector<PFPosition> kPath;
    kPath.reserve(size_t(iPointCount));
    for (int i = 0; i < iPointCount; ++i)
    {
        PFPosition kPoint{Truncate(kPoints[size_t(i) * 3]), Truncate(-kPoints[size_t(i) * 3 + 2]),
                          CellOfRef(kRefs[size_t(i)])};
        // The path starts exactly at the start position; the last point of a complete path is the goal.
        if (i == 0)
            kPoint = kFrom;
        else if (i == iPointCount - 1 && bComplete)
            kPoint = kTo;
        else if (i == iPointCount - 1)
            kPoint = OnMesh(kPoint, kPoints[size_t(i) * 3 + 1]);
        else
            kPoint = OnMesh(Inward(&kPoints[size_t(i - 1) * 3], &kPoints[size_t(i) * 3], &kPoints[size_t(i + 1) * 3],
                                   kRefs[size_t(i)]),
                            kPoints[size_t(i) * 3 + 1]);
        if (kPoint.cell == -1)
            kPoint.cell = CellOfRef(kPolys[size_t(iPolyCount - 1)]);
        kPath.push_back(kPoint);
    }
    return new PFPath(std::move(kPath), bComplete);
}

} // namespace detail
