// Building the navigation mesh: one Recast run per grid or per tile, and the tiled Detour mesh of large maps.
#include "PFRecastBuild.h"
#include "PFRecastObjects.h"

#include <DetourAlloc.h>
#include <DetourNavMeshBuilder.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>

namespace detail
{

namespace
{

// Triangles listed once per tile they reach: beyond this the map is refused rather than built.
constexpr size_t MAX_TILE_TRIANGLE_ENTRIES = size_t(1) << 24;
// Detour's 32-bit polygon references leave 22 bits to the tile and polygon indices together.
constexpr uint32_t MAX_TILE_AND_POLY_BITS = 22;

// The smallest number of bits that can index uiCount items: 5 items need 3 bits, 8 also need 3,
// and 0 or 1 need none.
uint32_t BitsFor(uint32_t uiCount)
{
    uint32_t uiBits = 0;
    while ((1u << uiBits) < uiCount)
        ++uiBits;
    return uiBits;
}

// Owns the intermediate Recast objects of one run, so each early return in PFBuildNavData releases
// whatever was allocated. The free functions accept null.
struct RecastBuild
{
    rcContext kContext{false};
    rcHeightfield* pkHeightfield = nullptr;
    rcCompactHeightfield* pkCompact = nullptr;
    rcContourSet* pkContours = nullptr;
    rcPolyMesh* pkPolyMesh = nullptr;
    rcPolyMeshDetail* pkDetail = nullptr;

    ~RecastBuild()
    {
        rcFreeHeightField(pkHeightfield);
        rcFreeCompactHeightfield(pkCompact);
        rcFreeContourSet(pkContours);
        rcFreePolyMesh(pkPolyMesh);
        rcFreePolyMeshDetail(pkDetail);
    }
};

} // namespace

// Frees tile data that no navigation mesh took over. Whoever hands pucData to Detour with
// DT_TILE_FREE_DATA must null it here, or it is freed twice.
PFNavData::~PFNavData()
{
    dtFree(pucData);
}

// Turns world measures into cell counts and leaves the bounds, grid size, tile size and border at
// zero for the callers to fill in.
rcConfig PFBaseRecastConfig(float fClearance)
{
    rcConfig kConfig{};
    kConfig.cs = PF_CELL_SIZE;
    kConfig.ch = PF_CELL_HEIGHT;
    kConfig.walkableSlopeAngle = PF_MAX_SLOPE;
    // Rounding goes to the strict side: height and radius up, climb down, so the mesh never admits
    // an agent where the exact measures would not. With cells of 10, a clearance of 25 becomes 3
    // cells.
    kConfig.walkableHeight = static_cast<int>(std::ceil(PF_AGENT_HEIGHT / kConfig.ch));
    kConfig.walkableClimb = static_cast<int>(std::floor(PF_MAX_CLIMB / kConfig.ch));
    kConfig.walkableRadius = static_cast<int>(std::ceil(fClearance / kConfig.cs));
    // Zero turns off the splitting of long border edges.
    kConfig.maxEdgeLen = 0;
    kConfig.maxSimplificationError = 1.3f;
    // Both areas count cells: isolated regions under 4 cells are dropped, and regions under 400
    // cells (20 x 20) are merged into neighbours where possible.
    kConfig.minRegionArea = 4;
    kConfig.mergeRegionArea = 400;
    // Six is also Detour's limit per polygon; dtCreateNavMeshData refuses more.
    kConfig.maxVertsPerPoly = 6;
    kConfig.detailSampleDist = kConfig.cs * 6.0f;
    kConfig.detailSampleMaxError = kConfig.ch;
    return kConfig;
}

// Runs the whole Recast chain over the listed triangles and packs the result for Detour. False
// means a step failed; true with a null pucData means nothing was walkable, which the single grid
// treats as failure and the tiled build skips.
bool PFBuildNavData(const PFRecastInput& kInput, const std::vector<int32_t>& kTriangles, const rcConfig& kConfig,
                    float fClearance, int iTileX, int iTileY, PFNavData& kOut)
{
    const int iVertexCount = static_cast<int>(kInput.kVertices.size() / 3);
    const int iTriangleCount = static_cast<int>(kTriangles.size());
    std::vector<int> kIndices;
    std::vector<unsigned char> kAreas;
    kIndices.reserve(kTriangles.size() * 3);
    kAreas.reserve(kTriangles.size());
    // Only the indices are gathered. They still point into the full vertex array, so nothing needs
    // renumbering, and kAreas must stay parallel to them.
    for (int32_t iTriangle : kTriangles)
    {
        kIndices.insert(kIndices.end(), kInput.kIndices.begin() + size_t(iTriangle) * 3,
                        kInput.kIndices.begin() + size_t(iTriangle) * 3 + 3);
        kAreas.push_back(kInput.kAreas[size_t(iTriangle)]);
    }

    RecastBuild kBuild;
    rcContext& kContext = kBuild.kContext;
    kBuild.pkHeightfield = rcAllocHeightfield();
    kBuild.pkCompact = rcAllocCompactHeightfield();
    kBuild.pkContours = rcAllocContourSet();
    kBuild.pkPolyMesh = rcAllocPolyMesh();
    kBuild.pkDetail = rcAllocPolyMeshDetail();
    if (!kBuild.pkHeightfield || !kBuild.pkCompact || !kBuild.pkContours || !kBuild.pkPolyMesh || !kBuild.pkDetail)
        return false;
    if (!rcCreateHeightfield(&kContext, *kBuild.pkHeightfield, kConfig.width, kConfig.height, kConfig.bmin,
                             kConfig.bmax, kConfig.cs, kConfig.ch) ||
        !rcRasterizeTriangles(&kContext, kInput.kVertices.data(), iVertexCount, kIndices.data(), kAreas.data(),
                              iTriangleCount, *kBuild.pkHeightfield, kConfig.walkableClimb))
        return false;
    // The first filter can make spans walkable again, while the next two only take walkability
    // away. Run later, it could restore ledges they had cleared.
    rcFilterLowHangingWalkableObstacles(&kContext, kConfig.walkableClimb, *kBuild.pkHeightfield);
    rcFilterLedgeSpans(&kContext, kConfig.walkableHeight, kConfig.walkableClimb, *kBuild.pkHeightfield);
    rcFilterWalkableLowHeightSpans(&kContext, kConfig.walkableHeight, *kBuild.pkHeightfield);
    // Each step reads what an earlier one produced, and the chain stops at the first failure.
    // Erosion precedes the regions so that polygons keep walkableRadius cells from walls; the
    // distance field must exist before rcBuildRegions. borderSize is 0 for a single grid.
    if (!rcBuildCompactHeightfield(&kContext, kConfig.walkableHeight, kConfig.walkableClimb, *kBuild.pkHeightfield,
                                   *kBuild.pkCompact) ||
        !rcErodeWalkableArea(&kContext, kConfig.walkableRadius, *kBuild.pkCompact) ||
        !rcBuildDistanceField(&kContext, *kBuild.pkCompact) ||
        !rcBuildRegions(&kContext, *kBuild.pkCompact, kConfig.borderSize, kConfig.minRegionArea,
                        kConfig.mergeRegionArea) ||
        !rcBuildContours(&kContext, *kBuild.pkCompact, kConfig.maxSimplificationError, kConfig.maxEdgeLen,
                         *kBuild.pkContours) ||
        !rcBuildPolyMesh(&kContext, *kBuild.pkContours, kConfig.maxVertsPerPoly, *kBuild.pkPolyMesh) ||
        !rcBuildPolyMeshDetail(&kContext, *kBuild.pkPolyMesh, *kBuild.pkCompact, kConfig.detailSampleDist,
                               kConfig.detailSampleMaxError, *kBuild.pkDetail))
        return false;
    rcPolyMesh& kPolyMesh = *kBuild.pkPolyMesh;
    if (kPolyMesh.npolys <= 0)
        return true;
    // A dtQueryFilter rejects polygons that share no flag with its include mask, so polygons left
    // at 0 would never be found.
    for (int i = 0; i < kPolyMesh.npolys; ++i)
        kPolyMesh.flags[i] = 1;

    dtNavMeshCreateParams kParams{};
    kParams.verts = kPolyMesh.verts;
    kParams.vertCount = kPolyMesh.nverts;
    kParams.polys = kPolyMesh.polys;
    // These carry the triangle's value plus one, as stored by GeneratePathfindPreprocessFor;
    // GetSurfaceType takes the one off again. A value of 3 travels as 4, leaving 0 for unwalkable
    // ground.
    kParams.polyAreas = kPolyMesh.areas;
    kParams.polyFlags = kPolyMesh.flags;
    kParams.polyCount = kPolyMesh.npolys;
    kParams.nvp = kPolyMesh.nvp;
    kParams.detailMeshes = kBuild.pkDetail->meshes;
    kParams.detailVerts = kBuild.pkDetail->verts;
    kParams.detailVertsCount = kBuild.pkDetail->nverts;
    kParams.detailTris = kBuild.pkDetail->tris;
    kParams.detailTriCount = kBuild.pkDetail->ntris;
    // Detour takes these three in world units, unlike the cell counts in kConfig.
    kParams.walkableHeight = PF_AGENT_HEIGHT;
    kParams.walkableRadius = fClearance;
    kParams.walkableClimb = PF_MAX_CLIMB;
    kParams.tileX = iTileX;
    kParams.tileY = iTileY;
    kParams.tileLayer = 0;
    // The polygon mesh's bounds already exclude the border, and its vertices are relative to them.
    // The bounds in kConfig would shift a tile by its border.
    rcVcopy(kParams.bmin, kPolyMesh.bmin);
    rcVcopy(kParams.bmax, kPolyMesh.bmax);
    kParams.cs = kConfig.cs;
    kParams.ch = kConfig.ch;
    kParams.buildBvTree = true;
    if (!dtCreateNavMeshData(&kParams, &kOut.pucData, &kOut.iSize))
        return false;
    kOut.iPolyCount = kPolyMesh.npolys;
    return true;
}

// Sorts the triangles into tiles, checks the limits, builds each tile, then joins them in one
// mesh. A failure may leave m_pkNavMesh allocated; GeneratePathfindPreprocessFor then releases it.
bool PFMesh::BuildTiledNavMesh(const PFRecastInput& kInput, const rcConfig& kMapConfig, float fClearance)
{
    // The tiles cover the map's box from its minimum corner; each is built with a border of cells around it so
    // that erosion and regions see across the tile's edges, and neighbouring tiles join at their portal edges.
    rcConfig kConfig = kMapConfig;
    kConfig.tileSize = PF_TILE_CELLS;
    // Erosion uses up walkableRadius cells and three more remain as padding. A radius of 2 gives a
    // border of 5, so the grid is 10 cells wider than the tile.
    kConfig.borderSize = kConfig.walkableRadius + 3;
    kConfig.width = kConfig.tileSize + kConfig.borderSize * 2;
    kConfig.height = kConfig.width;
    int iGridWidth = 0, iGridHeight = 0;
    rcCalcGridSize(kMapConfig.bmin, kMapConfig.bmax, kConfig.cs, &iGridWidth, &iGridHeight);
    // Rounds up so a partial tile covers the remainder: with tiles of 100 cells, a grid of 250
    // gives (250 + 99) / 100 = 3.
    const int iTilesX = (iGridWidth + PF_TILE_CELLS - 1) / PF_TILE_CELLS;
    const int iTilesY = (iGridHeight + PF_TILE_CELLS - 1) / PF_TILE_CELLS;
    const float fTileWorld = float(PF_TILE_CELLS) * kConfig.cs;
    const float fBorderWorld = float(kConfig.borderSize) * kConfig.cs;

    // Each triangle is listed in every tile its box (with the border) reaches.
    std::vector<std::vector<int32_t>> kTileTriangles(size_t(iTilesX) * size_t(iTilesY));
    size_t uiEntries = 0;
    const size_t uiTriangles = kInput.kAreas.size();
    for (size_t t = 0; t < uiTriangles; ++t)
    {
        float afMin[2] = {FLT_MAX, FLT_MAX}, afMax[2] = {-FLT_MAX, -FLT_MAX};
        for (int k = 0; k < 3; ++k)
        {
            // Tiles are columns over Recast's ground plane, so only x and z matter and the height
            // at index 1 is left out.
            const float* pfVertex = &kInput.kVertices[size_t(kInput.kIndices[t * 3 + size_t(k)]) * 3];
            afMin[0] = std::min(afMin[0], pfVertex[0]), afMax[0] = std::max(afMax[0], pfVertex[0]);
            afMin[1] = std::min(afMin[1], pfVertex[2]), afMax[1] = std::max(afMax[1], pfVertex[2]);
        }
        // Clamping is needed because a box widened by the border can reach past the outermost
        // tiles, giving -1 or iCount.
        const auto Tile = [&](float fValue, int iAxis, int iCount)
        {
            const int iTile = int(std::floor((fValue - kMapConfig.bmin[iAxis]) / fTileWorld));
            return std::clamp(iTile, 0, iCount - 1);
        };
        const int iX0 = Tile(afMin[0] - fBorderWorld, 0, iTilesX), iX1 = Tile(afMax[0] + fBorderWorld, 0, iTilesX);
        const int iY0 = Tile(afMin[1] - fBorderWorld, 2, iTilesY), iY1 = Tile(afMax[1] + fBorderWorld, 2, iTilesY);
        // Counted before the lists grow, so the limit also bounds their memory. Tiles 1 to 3 by 2
        // to 3 add 3 * 2 = 6 entries.
        uiEntries += size_t(iX1 - iX0 + 1) * size_t(iY1 - iY0 + 1);
        if (uiEntries > MAX_TILE_TRIANGLE_ENTRIES)
        {
            PFSetLastError("the triangles reach more than " + std::to_string(MAX_TILE_TRIANGLE_ENTRIES) +
                           " tiles in all");
            return false;
        }
        for (int iY = iY0; iY <= iY1; ++iY)
        {
            for (int iX = iX0; iX <= iX1; ++iX)
                kTileTriangles[size_t(iY) * size_t(iTilesX) + size_t(iX)].push_back(int32_t(t));
        }
    }

    // The build budget, before anything is built: every tile that holds a triangle is rasterised with its border.
    const uint64_t uiTileCells = uint64_t(kConfig.width) * uint64_t(kConfig.height);
    const auto uiUsedTiles = uint64_t(std::count_if(kTileTriangles.begin(), kTileTriangles.end(),
                                                    [](const std::vector<int32_t>& kList) { return !kList.empty(); }));
    if (uiUsedTiles * uiTileCells > PF_MAX_BUILD_CELLS)
    {
        PFSetLastError("the mesh needs " + std::to_string(uiUsedTiles * uiTileCells) + " cells in " +
                       std::to_string(uiUsedTiles) + " tiles, beyond the build budget of " +
                       std::to_string(PF_MAX_BUILD_CELLS));
        return false;
    }

    // Every tile is built before the mesh is set up, because its parameters depend on the largest
    // polygon count among them.
    std::vector<PFNavData> kTiles;
    int iMaxPolys = 0;
    for (int iY = 0; iY < iTilesY; ++iY)
    {
        for (int iX = 0; iX < iTilesX; ++iX)
        {
            const std::vector<int32_t>& kList = kTileTriangles[size_t(iY) * size_t(iTilesX) + size_t(iX)];
            if (kList.empty())
                continue;
            // Only x and z change per tile. The vertical bounds stay the map's, so all tiles
            // measure height cells from the same base.
            kConfig.bmin[0] = kMapConfig.bmin[0] + float(iX) * fTileWorld - fBorderWorld;
            kConfig.bmin[2] = kMapConfig.bmin[2] + float(iY) * fTileWorld - fBorderWorld;
            kConfig.bmax[0] = kMapConfig.bmin[0] + float(iX + 1) * fTileWorld + fBorderWorld;
            kConfig.bmax[2] = kMapConfig.bmin[2] + float(iY + 1) * fTileWorld + fBorderWorld;
            PFNavData kData;
            if (!PFBuildNavData(kInput, kList, kConfig, fClearance, iX, iY, kData))
            {
                PFSetLastError("Recast failed on tile " + std::to_string(iX) + ", " + std::to_string(iY));
                return false;
            }
            if (!kData.pucData)
                continue;
            iMaxPolys = std::max(iMaxPolys, kData.iPolyCount);
            kTiles.push_back(std::move(kData));
        }
    }
    // No error text is set here, so the caller reports that nothing was walkable.
    if (kTiles.empty())
        return false;
    // Bits are reserved for the whole grid, empty tiles included. With 100 tiles and at most 300
    // polygons in one, 7 + 9 = 16 bits fit within the 22.
    const uint32_t uiTileBits = BitsFor(uint32_t(iTilesX * iTilesY));
    const uint32_t uiPolyBits = BitsFor(uint32_t(iMaxPolys));
    if (uiTileBits + uiPolyBits > MAX_TILE_AND_POLY_BITS)
    {
        PFSetLastError("a tile holds " + std::to_string(iMaxPolys) + " polygons, more than " +
                       std::to_string(iTilesX * iTilesY) + " tiles leave room for in a cell number");
        return false;
    }

    dtNavMeshParams kParams{};
    // The origin is the map's corner without any border, the same one the tile coordinates were
    // counted from; Detour finds the tile under a point from it.
    rcVcopy(kParams.orig, kMapConfig.bmin);
    kParams.tileWidth = fTileWorld;
    kParams.tileHeight = fTileWorld;
    kParams.maxTiles = iTilesX * iTilesY;
    kParams.maxPolys = 1 << uiPolyBits;
    m_pkNavMesh = dtAllocNavMesh();
    if (!m_pkNavMesh || dtStatusFailed(m_pkNavMesh->init(&kParams)))
        return false;
    for (PFNavData& kData : kTiles)
    {
        // Adding a tile also links it to neighbours already present. If this fails, the data still
        // belongs to kTiles and is freed with it.
        if (dtStatusFailed(m_pkNavMesh->addTile(kData.pucData, kData.iSize, DT_TILE_FREE_DATA, 0, nullptr)))
            return false;
        kData.pucData = nullptr; // the navigation mesh owns it now
    }
    // RefOfCell and CellOfRef split and join cell numbers with this: at 9 bits, polygon 5 of tile
    // 3 is cell 3 * 512 + 5 = 1541.
    m_uiCellPolyBits = uiPolyBits;
    return true;
}

} // namespace detail
