// CAppWallPathQuery: the client's path query answered from the collision mesh's walls: a walk along a direction
// ends where it first meets a wall, a walker stands only where every wall is at least CLEARANCE away, and the
// boundary edge at a point is the nearest wall within EDGE_SEARCH of it; a point off the path engine's current
// navigation mesh is never free. Without walls or a mesh everything is reachable.
//
// Reads CAppCollisionMesh's walls at every query; main thread only.
#pragma once

#include "CAppPathQuery.h"

class CAppWallPathQuery : public CAppPathQuery
{
public:
    static constexpr float CLEARANCE = 40.0f;
    static constexpr float EDGE_SEARCH = 100.0f;

    NiVector3 FindReachablePoint(const NiVector3& kFrom, const NiVector3& kDirection, float fDistance) const override;
    bool IsPositionFree(const NiVector3& kPoint) const override;
    bool FindBoundaryEdge(std::int32_t iX, std::int32_t iY, NiVector3& kStart, NiVector3& kEnd) const override;

    // The client's instance, installed with the collision mesh.
    static CAppWallPathQuery& GetClientQuery();
};
