// The pathfinding SDK's interface: a root that makes shapes and meshes, navigation meshes with collision
// contexts, agents placed on a mesh, paths and collision results. Every object the caller receives is
// released with its Release() (the first operation of each interface).
//
// Positions are integer world points (x, y) with the cell they lie on (-1: not on the mesh); z is up. A mesh
// answers queries only after both preprocess calls for a shape; until then, and for every bad argument, the
// failure value is returned (cell -1, null, false, 0), and a failed load or build leaves its reason in
// PFGetLastError(). No exceptions leave the layer. Main thread only; the objects hold no locks.
//
// Built on Recast and Detour: the ground mesh is rotated into Recast's y-up frame by (x, y, z) -> (x, z, -y),
// rasterised, eroded by the shape's clearance (so every mesh point is a free point for that shape) and turned
// into one Detour navigation mesh, tiled for large maps; the per-triangle value becomes the polygon's area. A
// cell is the polygon's index in its tile, above it the tile's index (0 for a mesh of one grid).
#pragma once

#include <cstdint>

struct PFPosition
{
    int32_t x = 0;
    int32_t y = 0;
    int32_t cell = -1;
};

class IPFShape
{
public:
    virtual void Release() = 0;
    // The horizontal extent of the shape from its centre along the axes (a of the octagon).
    virtual int32_t GetHorizontalRange() const = 0;
    // The radius the navigation mesh keeps clear for this shape (the octagon's circumradius).
    virtual float GetClearance() const = 0;

protected:
    virtual ~IPFShape() = default;
};

class IPFCollision
{
public:
    virtual void Release() = 0;
    // The last free position before the collision: x, y and the cell.
    virtual void GetCollidingLine(int32_t aiPoint[3]) const = 0;

protected:
    virtual ~IPFCollision() = default;
};

class IPFPath
{
public:
    virtual void Release() = 0;
    virtual int32_t GetSize() const = 0;
    // Point iIndex of the path; cell -1 for an index out of range.
    virtual PFPosition GetPosition(int32_t iIndex) const = 0;
    // Non-zero when the path reaches the goal's polygon.
    virtual int32_t IsComplete() const = 0;
    // The sum of the segments' lengths, rounded.
    virtual uint32_t GetLength() const = 0;

protected:
    virtual ~IPFPath() = default;
};

class IPFContext
{
public:
    virtual void Release() = 0;
    // Traverse cost of a surface type; contexts hold no obstacles and no costs, so this does nothing.
    virtual void SetSurfaceTypeTraverseCost(int32_t iType, float fCost) = 0;

protected:
    virtual ~IPFContext() = default;
};

class IPFMesh;

class IPFAgent
{
public:
    virtual void Release() = 0;
    virtual IPFMesh* GetMesh() const = 0;
    virtual IPFShape* GetShape() const = 0;
    virtual PFPosition GetPosition() const = 0;
    // Sets the position without a collision test.
    virtual void MoveTo(const PFPosition& kPosition) = 0;
    // The path from the agent's position to the goal; null without one.
    virtual IPFPath* FindShortestPathTo(IPFContext* pkContext, const PFPosition& kGoal) const = 0;
    // The line from the agent's position to (x, y): null when free, else the collision (owned by the caller).
    virtual IPFCollision* FirstCollisionTo(IPFContext* pkContext, int32_t iX, int32_t iY, int32_t iCell) const = 0;

protected:
    virtual ~IPFAgent() = default;
};

class IPFMesh
{
public:
    virtual void Release() = 0;
    // The position for a 3D point: the polygon under it within the vertical range (iHorizontal 0), or the
    // nearest mesh point within (iHorizontal, iVertical, iHorizontal). Mesh heights are exact to one height
    // cell (PF_CELL_HEIGHT), which the vertical range allows beyond its value: a surface lying a whole number of
    // height cells above the mesh's lowest vertex reads its own height, any other up to one cell lower.
    virtual PFPosition PositionNear(const int32_t aiPoint[3], int32_t iHorizontal, int32_t iVertical) const = 0;
    // The position for a point as given: PositionNear with no horizontal search and a vertical range of 300.
    virtual PFPosition PositionFor3DPoint(const int32_t aiPoint[3]) const = 0;
    virtual float HeightAtPosition(const PFPosition& kPosition) const = 0;
    // The value of the ground triangle under the position; 0 off the mesh.
    virtual int32_t GetSurfaceType(const PFPosition& kPosition) const = 0;
    // The two preprocess steps for a shape: the first records the shape, the second builds the navigation mesh
    // with its clearance. False when the mesh cannot be built (too large, beyond the build budget, nothing
    // walkable), with the reason in PFGetLastError().
    virtual bool GenerateCollisionPreprocessFor(IPFShape* pkShape, const char* const* ppcOptions) = 0;
    virtual bool GeneratePathfindPreprocessFor(IPFShape* pkShape, const char* const* ppcOptions) = 0;
    virtual IPFAgent* PlaceAgent(IPFShape* pkShape, const PFPosition& kPosition) = 0;
    virtual IPFContext* NewContext() = 0;
    // True when the line from kFrom to (x, y) leaves the mesh; aiCell receives the cell reached.
    virtual bool TestLineCollision(IPFShape* pkShape, IPFContext* pkContext, const PFPosition& kFrom, int32_t iX,
                                   int32_t iY, int32_t& iCell) const = 0;
    // The nearest free position within iDistance of kCentre (cell -1 when none).
    virtual PFPosition FindClosestUnobstructedPosition(IPFShape* pkShape, IPFContext* pkContext,
                                                       const PFPosition& kCentre, int32_t iDistance) const = 0;
    virtual IPFPath* FindShortestPath(IPFShape* pkShape, IPFContext* pkContext, const PFPosition& kFrom,
                                      const PFPosition& kTo) const = 0;
    // The line from kFrom to (x, y): null when free, else the collision (owned by the caller).
    virtual IPFCollision* FirstCollision(IPFShape* pkShape, IPFContext* pkContext, const PFPosition& kFrom, int32_t iX,
                                         int32_t iY) const = 0;

protected:
    virtual ~IPFMesh() = default;
};

class IPFRoot
{
public:
    // A convex shape from iCount (x, y) pairs; null for fewer than 3 vertices.
    virtual IPFShape* NewShape(int32_t iCount, const int32_t* piCoordinates) = 0;
    // A ground mesh from a buffer in the named format ("xml"); null when the bytes are not a valid mesh (the reason
    // in PFGetLastError()). A document nesting elements deeper than the format's two levels is refused before it
    // is parsed.
    virtual IPFMesh* LoadMeshFromBuffer(const char* pcFormat, const char* pcData, uint32_t uiSize,
                                        const char* const* ppcOptions) = 0;
    // Releases what the root keeps; the root itself stays usable.
    virtual void DeleteAllObjects() = 0;

protected:
    virtual ~IPFRoot() = default;
};

// The one root of the linked-in library.
IPFRoot* PFGetRoot();

// Why the last mesh load or navigation build failed, in English; empty after one that succeeded.
const char* PFGetLastError();

// Limits of a ground mesh the layer accepts (more fails to load).
constexpr uint32_t PF_MAX_VERTICES = 1u << 20;
constexpr uint32_t PF_MAX_TRIANGLES = 1u << 20;
// Coordinates are kept within +-PF_MAX_COORDINATE. A mesh up to PF_MAX_GRID_CELLS cells along x and along y
// (cell size PF_CELL_SIZE) is built as one navigation grid; a larger one, up to PF_MAX_TILED_GRID_CELLS, as tiles
// of PF_TILE_CELLS x PF_TILE_CELLS cells, and fails to build when a tile holds more polygons than the tile count
// leaves room for in a cell number (tile index and polygon index share 22 bits). Larger meshes fail to build.
// The build budget: the cells that Recast rasterises (the grid, or every tile that holds a triangle with its
// border) are counted before anything is built, and a mesh needing more than PF_MAX_BUILD_CELLS fails at once, so
// that a small file cannot ask for minutes of work (a field of 4096 x 4096 cells, the most the budget allows,
// builds in a few seconds optimised).
constexpr int32_t PF_MAX_COORDINATE = 1 << 24;
constexpr int32_t PF_MAX_GRID_CELLS = 2048;
constexpr int32_t PF_MAX_TILED_GRID_CELLS = 8192;
constexpr int32_t PF_TILE_CELLS = 256;
constexpr uint64_t PF_MAX_BUILD_CELLS = uint64_t(1) << 24;
constexpr float PF_CELL_SIZE = 10.0f;
constexpr float PF_CELL_HEIGHT = 5.0f;
// Steps up to this height are walked; slopes up to this angle in degrees are walkable.
constexpr float PF_MAX_CLIMB = 40.0f;
constexpr float PF_MAX_SLOPE = 50.0f;
// The head room an agent needs.
constexpr float PF_AGENT_HEIGHT = 150.0f;
// Per-triangle values 0..PF_MAX_SURFACE_TYPE.
constexpr int32_t PF_MAX_SURFACE_TYPE = 62;
