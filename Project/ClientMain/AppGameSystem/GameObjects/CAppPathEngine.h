// CAppPathEngine: the client's gateway to the pathfinding layer. Keeps the navigation mesh of the current land
// map with its two collision contexts and the agent shape, and turns float world points into integer mesh
// positions (x, y and z truncated toward zero) for every query.
//
// One instance, created by the client at start-up and reached through GetInstance(); main thread only. Every
// query without a mesh, agent or shape answers its failure value (false, null, 0, cell -1 or the origin).
// Paths and agents handed out belong to the caller and are released with their Release().
#pragma once

#include <cstdint>

#include "PathFinding.h"

class NiVector3;

class CAppPathEngine
{
public:
    // The layer is linked in: the root is the layer's own.
    CAppPathEngine();
    // Over another root (tests decorate the layer's root).
    explicit CAppPathEngine(IPFRoot* pkRoot);
    ~CAppPathEngine();

    CAppPathEngine(const CAppPathEngine&) = delete;
    CAppPathEngine& operator=(const CAppPathEngine&) = delete;

    static CAppPathEngine* GetInstance() { return ms_pkInstance; }

    // Where mesh files are read from: the pack archives when set, else loose files.
    void SetPackMode(bool bPackMode) { m_bPackMode = bPackMode; }
    bool GetPackMode() const { return m_bPackMode; }

    // Replaces the mesh with the one in the file; false (and no mesh) when it cannot be read, parsed or built.
    bool LoadMesh(const char* pcFileName);
    void ReleaseMesh();
    IPFMesh* GetMesh() const { return m_pkMesh; }
    IPFContext* GetFirstContext() const { return m_pkFirstContext; }
    IPFContext* GetSecondContext() const { return m_pkSecondContext; }
    IPFShape* GetShape() const { return m_pkShape; }
    IPFRoot* GetRoot() const { return m_pkRoot; }

    // Point queries: the vertical range widens from 300 by 100 up to 9900 until a position is found.
    PFPosition PositionNear(const NiVector3& kPoint, int32_t iHorizontalRange) const;
    float GetHeight(const NiVector3& kPoint) const;
    int32_t GetMeshValue(const NiVector3& kPoint) const;
    bool FindClosestFree(NiVector3& kPoint, IPFShape* pkShape, int32_t iSearchDistance) const;

    // Agents: placed with the shape of the size's class (every size uses the size-90 shape); the horizontal
    // range widens from 300 to 10000 when the point is off the mesh.
    IPFAgent* PlaceAgent(const NiVector3& kPoint, int32_t iSize) const;
    bool MoveAgent(IPFAgent* pkAgent, const NiVector3& kPoint) const;
    // Complete paths of at least two points; null otherwise. iContext 1 picks the first context.
    IPFPath* FindPath(IPFAgent* pkAgent, const NiVector3& kPoint, int32_t iContext) const;
    IPFPath* FindPathBetween(IPFAgent* pkAgent, const NiVector3& kFrom, const NiVector3& kTo, int32_t iContext) const;
    bool IsLineFree(IPFAgent* pkAgent, const NiVector3& kPoint) const;
    bool FindBlockingPoint(IPFAgent* pkAgent, const NiVector3& kPoint, NiVector3& kBlocking) const;
    bool IsOnAgentMesh(IPFAgent* pkAgent, const NiVector3& kPoint) const;
    // The farthest point along the direction, halving the distance while the line collides (below 100 the
    // target is taken as it is).
    NiVector3 FindFreePointAlong(IPFAgent* pkAgent, const NiVector3& kOrigin, float fDirX, float fDirY, float fDistance,
                                 int32_t iContext) const;
    // The farthest point along the direction that has a mesh position, shortening by an eighth; the origin
    // after 64 shortenings or below a distance of 1.
    NiVector3 FindValidPointAlong(IPFAgent* pkAgent, const NiVector3& kOrigin, float fDirX, float fDirY,
                                  float fDistance) const;

    // The octagon of a size: (b, a), (a, b), (a, -b), (b, -a), (-b, -a), (-a, -b), (-a, b), (-b, a) with
    // a = round(s / 2), b = round(0.4 s / 2).
    IPFShape* CreateShape(int32_t iSize) const;
    IPFShape* GetShapeForSize(int32_t iSize) const;

private:
    IPFRoot* LoadPathEngine(const char* pcLibrary);
    void Construct();
    IPFContext* ContextFor(int32_t iContext) const { return iContext == 1 ? m_pkFirstContext : m_pkSecondContext; }
    IPFPath* KeepPath(IPFPath* pkPath) const;

    static CAppPathEngine* ms_pkInstance;

    IPFRoot* m_pkRoot = nullptr;
    IPFMesh* m_pkMesh = nullptr;
    IPFContext* m_pkFirstContext = nullptr;
    IPFContext* m_pkSecondContext = nullptr;
    IPFShape* m_pkShape = nullptr;
    bool m_bPackMode = false;
    bool m_bReady = false;
};
