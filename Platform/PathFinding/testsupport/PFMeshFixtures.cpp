#include "PFMeshFixtures.h"

namespace
{

std::vector<PFFloorRect> Town()
{
    // 6000 x 6000 in 100-unit cells: blocks of 4 x 4 cells with houses of 2 x 2 cells in their middles and
    // streets between them; the square in the centre is open.
    std::vector<PFFloorRect> kRects;
    for (int32_t iY = 0; iY < 60; ++iY)
    {
        for (int32_t iX = 0; iX < 60; ++iX)
        {
            const bool bHouse = (iX % 6 == 2 || iX % 6 == 3) && (iY % 6 == 2 || iY % 6 == 3);
            const bool bSquare = iX >= 24 && iX < 36 && iY >= 24 && iY < 36;
            if (bHouse && !bSquare)
                continue;
            kRects.push_back({iX * 100, iY * 100, iX * 100 + 100, iY * 100 + 100, 0});
        }
    }
    return kRects;
}

} // namespace

std::string PFWriteMeshXml(const std::vector<PFFloorRect>& kRects)
{
    std::string kText = "<mesh>\n";
    for (const PFFloorRect& kRect : kRects)
    {
        for (int i = 0; i < 4; ++i)
        {
            const int32_t iX = (i == 1 || i == 2) ? kRect.x1 : kRect.x0;
            const int32_t iY = (i >= 2) ? kRect.y1 : kRect.y0;
            kText += "<v x=\"" + std::to_string(iX) + "\" y=\"" + std::to_string(iY) + "\" z=\"" +
                     std::to_string(kRect.z) + "\"/>\n";
        }
    }
    for (size_t i = 0; i < kRects.size(); ++i)
    {
        const size_t uiBase = i * 4;
        const std::string kValue =
            kRects[i].value >= 0 ? " value=\"" + std::to_string(kRects[i].value) + "\"" : std::string();
        kText += "<t a=\"" + std::to_string(uiBase) + "\" b=\"" + std::to_string(uiBase + 1) + "\" c=\"" +
                 std::to_string(uiBase + 2) + "\"" + kValue + "/>\n";
        kText += "<t a=\"" + std::to_string(uiBase) + "\" b=\"" + std::to_string(uiBase + 2) + "\" c=\"" +
                 std::to_string(uiBase + 3) + "\"" + kValue + "/>\n";
    }
    kText += "</mesh>\n";
    return kText;
}

const std::vector<PFFixture>& PFFixtures()
{
    static const std::vector<PFFixture> s_kFixtures = {
        {"square", {{0, 0, 2000, 2000, 0}}},
        // A wall 100 wide at x 950..1050 with one gap at y 1500..1800.
        {"walledroom", {{0, 0, 950, 2000, 0}, {1050, 0, 2000, 2000, 0}, {950, 1500, 1050, 1800, 0}}},
        // A corridor 400 wide along x, turning up along y at its far end.
        {"lcorridor", {{0, 0, 2000, 400, 0}, {1600, 400, 2000, 2000, 0}}},
        // Two rooms joined by a corridor 90 wide.
        {"narrowcorridor", {{0, 0, 800, 800, 0}, {1200, 0, 2000, 800, 0}, {800, 355, 1200, 445, 0}}},
        {"islands", {{0, 0, 800, 800, 0}, {1200, 0, 2000, 800, 0}}},
        {"floor500", {{0, 0, 2000, 2000, 500}}},
        // A bridge 300 above the floor, crossing it along x.
        {"bridge", {{0, 0, 2000, 2000, 0}, {0, 800, 2000, 1200, 300}}},
        // Four quarters with the values 0 to 3.
        {"values",
         {{0, 0, 1000, 1000, 0, 0},
          {1000, 0, 2000, 1000, 0, 1},
          {0, 1000, 1000, 2000, 0, 2},
          {1000, 1000, 2000, 2000, 0, 3}}},
        {"town", Town()},
        // The ground of an island in the sea around the origin.
        {"seaisland", {{-1000, -1000, 1000, 1000, 0}}},
        // A map wider than one navigation grid (built as tiles): three fields split by walls 100 wide at x 9950 and
        // x 29950 with one gap each (y 2400..2800 and y 200..600); the last 5000 along x have the value 5.
        {"widemap",
         {{0, 0, 9950, 3000, 0},
          {9950, 2400, 10050, 2800, 0},
          {10050, 0, 29950, 3000, 0},
          {29950, 200, 30050, 600, 0},
          {30050, 0, 35000, 3000, 0},
          {35000, 0, 40000, 3000, 0, 5}}},
    };
    return s_kFixtures;
}

std::string PFFixtureXml(const std::string& kName)
{
    for (const PFFixture& kFixture : PFFixtures())
    {
        if (kName == kFixture.pcName)
            return PFWriteMeshXml(kFixture.kRects);
    }
    return std::string();
}
