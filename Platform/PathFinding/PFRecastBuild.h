// The Recast side of building a navigation mesh (internal to Platform/PathFinding): the ground in Recast's frame,
// the fixed build settings, and one Recast run from triangles to Detour tile data.
#pragma once

#include <Recast.h>

#include <cstdint>
#include <vector>

namespace detail
{

// The ground in Recast's y-up frame: x y z per vertex, three indices and one area per triangle (RC_NULL_AREA for
// a triangle too steep to walk, else its value + 1).
struct PFRecastInput
{
    std::vector<float> kVertices;
    std::vector<int32_t> kIndices;
    std::vector<unsigned char> kAreas;
};

// Detour tile data from Detour's allocator, freed unless handed on (set pucData to null).
struct PFNavData
{
    PFNavData() = default;
    PFNavData(const PFNavData&) = delete;
    PFNavData& operator=(const PFNavData&) = delete;
    PFNavData(PFNavData&& kOther) noexcept : pucData(kOther.pucData), iSize(kOther.iSize), iPolyCount(kOther.iPolyCount)
    {
        kOther.pucData = nullptr;
    }
    ~PFNavData();

    unsigned char* pucData = nullptr;
    int iSize = 0;
    int iPolyCount = 0;
};

// The settings every build shares (cell size and height, slope, climb, agent height, the shape's clearance);
// the caller sets the bounds, the grid size and, for tiles, the border and tile size.
rcConfig PFBaseRecastConfig(float fClearance);

// Runs Recast over the listed triangles within kConfig's box (its border cells excluded from the result) and
// makes the polygon mesh into Detour data for tile (iTileX, iTileY). True with data, or true without data when
// nothing walkable lies in the box; false when a step fails.
bool PFBuildNavData(const PFRecastInput& kInput, const std::vector<int32_t>& kTriangles, const rcConfig& kConfig,
                    float fClearance, int iTileX, int iTileY, PFNavData& kOut);

} // namespace detail
