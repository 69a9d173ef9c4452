// Ground meshes in the layer's XML format for tests, benchmarks, fuzz seeds and the demo installation
// (navmeshgen writes them all). Each is made of axis-aligned floor rectangles; the clearance-aware shortest
// lengths the tests compare against are worked out beside each fixture.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct PFFloorRect
{
    int32_t x0, y0, x1, y1, z;
    int32_t value = -1; // -1 writes no value attribute
};

// The mesh XML of the rectangles (two triangles each, wound counter-clockwise seen from above).
std::string PFWriteMeshXml(const std::vector<PFFloorRect>& kRects);

struct PFFixture
{
    const char* pcName;
    std::vector<PFFloorRect> kRects;
};

// Every fixture by name: "square", "walledroom", "lcorridor", "narrowcorridor", "islands", "floor500",
// "bridge", "values", "town", "seaisland", "widemap".
const std::vector<PFFixture>& PFFixtures();
// The XML of one fixture (empty for an unknown name).
std::string PFFixtureXml(const std::string& kName);
