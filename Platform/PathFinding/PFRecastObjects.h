// Objects of the Recast and Detour backend of the pathfinding layer (internal to Platform/PathFinding).
#pragma once

#include "PathFinding.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <memory>
#include <string>
#include <vector>

struct rcConfig;

namespace detail
{

struct PFRecastInput;

// Objects that agents keep alive beyond the caller's Release: the caller's reference plus one per holder.
class PFRefCounted
{
public:
    void AddRef() { ++m_iRefs; }
    bool DropRef() { return --m_iRefs == 0; }

private:
    int32_t m_iRefs = 1;
};

class PFShape final : public IPFShape, public PFRefCounted
{
public:
    PFShape(std::vector<int32_t> kCoordinates);
    void Release() override;
    int32_t GetHorizontalRange() const override { return m_iRange; }
    float GetClearance() const override { return m_fClearance; }

private:
    std::vector<int32_t> m_kCoordinates;
    int32_t m_iRange = 0;
    float m_fClearance = 0.0f;
};

class PFPath final : public IPFPath
{
public:
    PFPath(std::vector<PFPosition> kPoints, bool bComplete);
    void Release() override { delete this; }
    int32_t GetSize() const override { return static_cast<int32_t>(m_kPoints.size()); }
    PFPosition GetPosition(int32_t iIndex) const override;
    int32_t IsComplete() const override { return m_bComplete ? 1 : 0; }
    uint32_t GetLength() const override { return m_uiLength; }

private:
    std::vector<PFPosition> m_kPoints;
    bool m_bComplete;
    uint32_t m_uiLength = 0;
};

class PFCollision final : public IPFCollision
{
public:
    explicit PFCollision(const PFPosition& kPoint) : m_kPoint(kPoint) {}
    void Release() override { delete this; }
    void GetCollidingLine(int32_t aiPoint[3]) const override;

private:
    PFPosition m_kPoint;
};

class PFContext final : public IPFContext
{
public:
    void Release() override { delete this; }
    void SetSurfaceTypeTraverseCost(int32_t, float) override {}
};

struct PFTriangle
{
    int32_t a, b, c, value;
};

class PFMesh final : public IPFMesh, public PFRefCounted
{
public:
    PFMesh(std::vector<float> kVertices, std::vector<PFTriangle> kTriangles);
    ~PFMesh() override;

    void Release() override;
    void AddMeshRef() { AddRef(); }

    PFPosition PositionNear(const int32_t aiPoint[3], int32_t iHorizontal, int32_t iVertical) const override;
    PFPosition PositionFor3DPoint(const int32_t aiPoint[3]) const override;
    float HeightAtPosition(const PFPosition& kPosition) const override;
    int32_t GetSurfaceType(const PFPosition& kPosition) const override;
    bool GenerateCollisionPreprocessFor(IPFShape* pkShape, const char* const* ppcOptions) override;
    bool GeneratePathfindPreprocessFor(IPFShape* pkShape, const char* const* ppcOptions) override;
    IPFAgent* PlaceAgent(IPFShape* pkShape, const PFPosition& kPosition) override;
    IPFContext* NewContext() override { return new PFContext; }
    bool TestLineCollision(IPFShape* pkShape, IPFContext* pkContext, const PFPosition& kFrom, int32_t iX, int32_t iY,
                           int32_t& iCell) const override;
    PFPosition FindClosestUnobstructedPosition(IPFShape* pkShape, IPFContext* pkContext, const PFPosition& kCentre,
                                               int32_t iDistance) const override;
    IPFPath* FindShortestPath(IPFShape* pkShape, IPFContext* pkContext, const PFPosition& kFrom,
                              const PFPosition& kTo) const override;
    IPFCollision* FirstCollision(IPFShape* pkShape, IPFContext* pkContext, const PFPosition& kFrom, int32_t iX,
                                 int32_t iY) const override;

    // Detour side, for the agents and the benchmarks.
    const dtNavMeshQuery* GetQuery() const { return m_pkQuery; }
    const dtQueryFilter& GetFilter() const { return m_kFilter; }
    dtPolyRef RefOfCell(int32_t iCell) const;
    int32_t CellOfRef(dtPolyRef uiRef) const;
    // The Detour point of a position: its x and y with the polygon's height (false off the mesh).
    bool ToDetour(const PFPosition& kPosition, float afOut[3], dtPolyRef& uiRef) const;

private:
    // The nearest polygon to a point within the extents; answers from the cached full-range look-up where exact.
    PFPosition Nearest(const int32_t aiPoint[3], int32_t iHorizontal, int32_t iVertical) const;
    // The line from kFrom toward (x, y): the hit parameter (1 when free) and the last polygon reached.
    bool Raycast(const PFPosition& kFrom, int32_t iX, int32_t iY, float& fT, dtPolyRef& uiLast, float afStart[3],
                 float afEnd[3]) const;
    PFPosition Inward(const float afPrevious[3], const float afCorner[3], const float afNext[3], dtPolyRef uiRef) const;
    PFPosition OnMesh(const PFPosition& kPoint, float fHeight) const;
    void ReleaseNavMesh();
    // Fill m_pkNavMesh and m_uiCellPolyBits from the whole map as one tile, or as tiles of PF_TILE_CELLS cells
    // (PFMesh_Tiles.cpp); false when nothing walkable is built or a limit is passed.
    bool BuildSingleNavMesh(const PFRecastInput& kInput, rcConfig kConfig, float fClearance);
    bool BuildTiledNavMesh(const PFRecastInput& kInput, const rcConfig& kConfig, float fClearance);

    std::vector<float> m_kVertices; // game frame, x y z per vertex
    std::vector<PFTriangle> m_kTriangles;
    float m_fClearance = -1.0f;
    dtNavMesh* m_pkNavMesh = nullptr;
    dtNavMeshQuery* m_pkQuery = nullptr;
    // A cell is (tile index << m_uiCellPolyBits) | polygon index.
    uint32_t m_uiCellPolyBits = 0;
    dtQueryFilter m_kFilter;

    // The last h = 0 look-up over the full vertical range: the point, the answer and the height difference.
    struct NearCache
    {
        bool bValid = false;
        int32_t aiPoint[3] = {};
        PFPosition kResult;
        float fHeightDifference = 0.0f;
    };
    mutable NearCache m_kNearCache;
};

class PFAgent final : public IPFAgent
{
public:
    PFAgent(PFMesh* pkMesh, PFShape* pkShape, const PFPosition& kPosition);
    ~PFAgent() override;
    void Release() override { delete this; }
    IPFMesh* GetMesh() const override { return m_pkMesh; }
    IPFShape* GetShape() const override { return m_pkShape; }
    PFPosition GetPosition() const override { return m_kPosition; }
    void MoveTo(const PFPosition& kPosition) override { m_kPosition = kPosition; }
    IPFPath* FindShortestPathTo(IPFContext* pkContext, const PFPosition& kGoal) const override;
    IPFCollision* FirstCollisionTo(IPFContext* pkContext, int32_t iX, int32_t iY, int32_t iCell) const override;

private:
    PFMesh* m_pkMesh;
    PFShape* m_pkShape;
    PFPosition m_kPosition;
};

// The mesh XML format: <mesh><v x= y= z=/>... <t a= b= c= value=/>...</mesh>, two levels of elements. Null when
// invalid, with the reason left for PFGetLastError().
constexpr uint32_t PF_MESH_XML_DEPTH = 2;
PFMesh* ParseMeshXml(const char* pcData, uint32_t uiSize);

// Sets what PFGetLastError() answers.
void PFSetLastError(const std::string& kReason);

} // namespace detail
