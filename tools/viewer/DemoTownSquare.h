// The entry town's raised square and the codes of its two areas: mapgen builds the square and writes the areas'
// map colour rows from these, and the demo server tells a walk's area by them. Plain values, no engine types, so
// that the demo server can include them.
#pragma once

namespace DemoTown
{
// The square's centre (x, y), height and half width.
constexpr float ENTRY_TOWN_SQUARE_X = -450.0f;
constexpr float ENTRY_TOWN_SQUARE_Y = -800.0f;
constexpr float ENTRY_TOWN_SQUARE_Z = 40.0f;
constexpr float ENTRY_TOWN_SQUARE_HALF = 150.0f;
// The codes of the street around the square and of the square.
constexpr const char* ENTRY_TOWN_STREET_AREA = "tn1_street";
constexpr const char* ENTRY_TOWN_SQUARE_AREA = "tn1_square";
} // namespace DemoTown
