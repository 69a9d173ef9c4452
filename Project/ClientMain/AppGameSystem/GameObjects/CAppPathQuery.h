// CAppPathQuery: what a walker on land may reach, asked by the keyboard movement: the furthest point reachable
// along a direction, whether a walker may stand at a point, and the boundary edge (wall) at a point. The client
// installs one answer for the current map (Set); without one every query fails (the origin, false).
//
// Main thread only; the installed object is the installer's.
#pragma once

#include <cstdint>

#include "NiVector3.h"

class CAppPathQuery
{
public:
    virtual ~CAppPathQuery() = default;

    // The furthest point from kFrom along the unit direction kDirection (ground plane) within fDistance.
    virtual NiVector3 FindReachablePoint(const NiVector3& kFrom, const NiVector3& kDirection,
                                         float fDistance) const = 0;
    // Whether a walker may stand at the point.
    virtual bool IsPositionFree(const NiVector3& kPoint) const = 0;
    // The wall at the whole-number point (x, y): its start and end in the ground plane; false without one.
    virtual bool FindBoundaryEdge(std::int32_t iX, std::int32_t iY, NiVector3& kStart, NiVector3& kEnd) const = 0;

    static CAppPathQuery* Get() { return ms_pkInstance; }
    // Null removes the installed answer.
    static void Set(CAppPathQuery* pkQuery) { ms_pkInstance = pkQuery; }

private:
    static inline CAppPathQuery* ms_pkInstance = nullptr;
};
