// DemoTown: the generated demo town map, written as the client's map files: the scene file with its group
// nodes (flat heightfield terrain marked "height" with a generated grass texture, a house, trees as switch nodes
// with a green near and a dark far model, "grass" and "flower" tufts, a "big_sky" dome with an ambient light, a
// "coast" water plane), the navigation mesh file (magenta: it must never be seen), the settings file "town.ini"
// and the texture. mapgen writes it into the demo installation; the tests write it into their own folders.
//
// The positions the pictures are checked at are public below. Main thread; the engine must be started. Failure:
// WriteDemoTown answers false with a message.
#pragma once

#include "NiColor.h"
#include "NiVector3.h"

#include <string>

namespace DemoTown
{
// The map's folder below the "Map" folder, its file name and its resource name.
constexpr const char* FOLDER = "map_town";
constexpr const char* FILE_NAME = "town";
constexpr const char* RES_NAME = "map_town";

// Where the demo looks from, where it looks at, and where the player stands (the culling centre).
const NiVector3 CAMERA(3000.0f, -2000.0f, 700.0f);
const NiVector3 LOOK_AT(3000.0f, 4000.0f, 0.0f);
const NiVector3 PLAYER(3000.0f, -1500.0f, 0.0f);
// A tree within the switch distance of the player and one beyond it.
const NiVector3 NEAR_TREE(2200.0f, 600.0f, 0.0f);
const NiVector3 FAR_TREE(3000.0f, 6500.0f, 0.0f);
constexpr float TREE_HALF_WIDTH = 200.0f;
constexpr float TREE_HEIGHT = 900.0f;

const NiColor SKY_COLOR(0.45f, 0.65f, 0.95f);
const NiColor NEAR_TREE_COLOR(0.2f, 0.8f, 0.2f);
const NiColor FAR_TREE_COLOR(0.05f, 0.3f, 0.1f);
const NiColor HOUSE_COLOR(0.6f, 0.35f, 0.2f);
const NiColor WATER_COLOR(0.1f, 0.3f, 0.6f);
const NiColor NAVIGATION_COLOR(1.0f, 0.0f, 1.0f);
// The two texel colours of the terrain texture (a checker).
const NiColor GROUND_COLOR_A(0.35f, 0.55f, 0.2f);
const NiColor GROUND_COLOR_B(0.45f, 0.62f, 0.25f);

// Writes the map into pcMapFolder (the "Map" folder): <FOLDER>/town.nif, town.ini, town_navigation.nif and
// town_ground.png.
bool WriteDemoTown(const char* pcMapFolder, std::string& kError);

// The demo sea: "map_sea/sea.nif" with an "ocean" water node over a template grid of 17 x 17 vertices 50 apart,
// the port group "sea_portgroup" (a port and its arrow), the flat "pickobject", a sky with the ambient light "daynight"
// (the day-night light once a colour controller drives it), and "sea.ini" with its [OCEAN_RENDERING] settings.
constexpr const char* SEA_FOLDER = "map_sea";
constexpr const char* SEA_FILE_NAME = "sea";
constexpr const char* SEA_RES_NAME = "map_sea";
const NiVector3 SEA_PORT(6000.0f, 2000.0f, 0.0f);
bool WriteDemoSea(const char* pcMapFolder, std::string& kError);
} // namespace DemoTown
