// DemoTown: the generated demo town map, written as the client's map files: the scene file with its group
// nodes (flat heightfield terrain marked "height" with a generated grass texture, a house, trees as switch nodes
// with a green near and a dark far model, "grass" and "flower" tufts, a "big_sky" dome with an ambient light, a
// "coast" water plane, a lit "marker" box under the actor group for the target camera to orbit, a plain scene
// camera and one under an animated node), the navigation mesh file (magenta: it must never be seen), the settings
// file "town.ini" (camera, fog, sky fog, background, light, culling and grass sections) and the texture. mapgen writes
// it into the demo installation; the tests write it into their own folders.
//
// The positions the pictures are checked at are public below. Main thread; the engine must be started. Failure:
// WriteDemoTown answers false with a message.
#pragma once

#include "DemoTownSquare.h"
#include "NiColor.h"
#include "NiVector3.h"

#include <cstdint>
#include <string>

class NiNode;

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
// The fog of the settings file: its colour is the map's background colour, so the far terrain melts into it;
// it starts beyond the far tree and closes at FOG_FAR.
const NiColor FOG_COLOR(0.8f, 0.6f, 0.4f);
constexpr float FOG_NEAR = 9000.0f;
constexpr float FOG_FAR = 12000.0f;
// A terrain point beyond the fog's far distance as seen from CAMERA.
const NiVector3 FOGGED_GROUND(6000.0f, 14000.0f, 0.0f);
// The lit box the target camera orbits (under the actor group, which the world light lights), its half width,
// height and material colour.
const NiVector3 MARKER(3000.0f, -800.0f, 0.0f);
constexpr float MARKER_HALF_WIDTH = 120.0f;
constexpr float MARKER_HEIGHT = 300.0f;
const NiColor MARKER_COLOR(0.9f, 0.9f, 0.9f);
// The scene's cameras: a plain one and one under the animated node "FlyPath".
constexpr const char* GATE_CAMERA = "GateCamera";
constexpr const char* FLY_CAMERA = "FlyCamera";
// The two texel colours of the terrain texture (a checker).
const NiColor GROUND_COLOR_A(0.35f, 0.55f, 0.2f);
const NiColor GROUND_COLOR_B(0.45f, 0.62f, 0.25f);

// The login and barracks maps: their folders below the "Map" folder are named as their resource names.
constexpr const char* LOGIN_RES_NAME = "map_login";
constexpr const char* BARRACK_RES_NAME = "map_barrack";
// The town the demo characters enter from the character selection, loaded by the client's map loader.
constexpr const char* ENTRY_TOWN_RES_NAME = "map_tn1";
// The entry town's floor: a texture file beside the scene, a checker of two sands.
constexpr const char* ENTRY_TOWN_GROUND_TEXTURE = "map_tn1_ground.png";
const NiColor ENTRY_TOWN_GROUND_COLOR(0.55f, 0.45f, 0.3f);
const NiColor ENTRY_TOWN_GROUND_COLOR_B(0.5f, 0.41f, 0.27f);
const NiColor ENTRY_TOWN_HOUSE_COLOR(0.7f, 0.3f, 0.2f);
// The entry town's fog (its settings' [FOG] and both area rows) and its two areas: the street and the raised
// square, codes of the map colour table's rows (DemoTownSquare.h), each with its fog colour (0 to 255).
constexpr float ENTRY_TOWN_FOG_NEAR = 4000.0f;
constexpr float ENTRY_TOWN_FOG_FAR = 12000.0f;
constexpr float ENTRY_TOWN_STREET_FOG[3] = {200.0f, 170.0f, 120.0f};
constexpr float ENTRY_TOWN_SQUARE_FOG[3] = {140.0f, 160.0f, 200.0f};
// The entry town's start point, its settings' "START_POS".
const NiVector3 ENTRY_TOWN_START(0.0f, -600.0f, 0.0f);
// The entry town's raised square: its centre (x, y) and height (z), half width and colour; its footstep raster
// cells are of ground type 1.
const NiVector3 ENTRY_TOWN_SQUARE(ENTRY_TOWN_SQUARE_X, ENTRY_TOWN_SQUARE_Y, ENTRY_TOWN_SQUARE_Z);
// The spark fountain in the entry town's object group, ahead of the start point: the demo fountain at
// ENTRY_TOWN_FOUNTAIN_SCALE (about 150 high), beside the raised square, with room for ENTRY_TOWN_FOUNTAIN_SLOTS
// particles.
const NiVector3 ENTRY_TOWN_FOUNTAIN(-230.0f, -850.0f, 0.0f);
constexpr float ENTRY_TOWN_FOUNTAIN_SCALE = 60.0f;
constexpr std::uint16_t ENTRY_TOWN_FOUNTAIN_SLOTS = 160;
// The entry town's fishing pond, a cast's reach (1500) east of the start point, behind the camera that follows a
// character facing west from there: a plain water sheet in the water group, a little above the ground so that a
// cast's ray meets it first. Its centre and height, half size and colour.
const NiVector3 ENTRY_TOWN_POND(1500.0f, -600.0f, 3.0f);
constexpr float ENTRY_TOWN_POND_HALF = 200.0f;
const NiColor ENTRY_TOWN_POND_COLOR(0.1f, 0.3f, 0.6f);
const NiColor ENTRY_TOWN_SQUARE_COLOR(0.75f, 0.66f, 0.5f);
// The login map's camera and the barracks' selection camera with the points they look at.
const NiVector3 LOGIN_CAMERA(0.0f, -1500.0f, 400.0f);
const NiVector3 LOGIN_LOOK_AT(0.0f, 1000.0f, 200.0f);
const NiVector3 BARRACK_CAMERA(0.0f, -900.0f, 300.0f);
const NiVector3 BARRACK_LOOK_AT(0.0f, 0.0f, 100.0f);
const NiColor LOGIN_SHIP_COLOR(0.55f, 0.3f, 0.15f);
const NiColor BARRACK_SLOT_COLOR(0.7f, 0.6f, 0.3f);
// How far the slot pads' tops stand above the barracks floor.
constexpr float BARRACK_PAD_RISE = 2.0f;
const NiColor BARRACK_FLOOR_COLOR(0.35f, 0.25f, 0.2f);

// The demo's characters on the town's streets (on the ground mesh "town"): another player, and the local avatar
// with the point its scripted walk goes to; each drawn as a box of its colour with a "head" dummy on top.
const NiVector3 OTHER_PLAYER(3650.0f, 850.0f, 0.0f);
const NiVector3 AVATAR_START(2650.0f, 600.0f, 0.0f);
const NiVector3 AVATAR_TARGET(3350.0f, 600.0f, 0.0f);
constexpr float CHARACTER_HALF_WIDTH = 60.0f;
constexpr float CHARACTER_HEIGHT = 220.0f;
const NiColor OTHER_PLAYER_COLOR(0.15f, 0.2f, 0.9f);
const NiColor AVATAR_COLOR(0.9f, 0.15f, 0.1f);

// A character model: its root holds the box (base at the origin) and the "head" dummy node at its top.
NiNode* MakeCharacterModel(const NiColor& kColor);

// Writes the map into pcMapFolder (the "Map" folder): <FOLDER>/town.nif, town.ini, town_navigation.nif and
// town_ground.png.
bool WriteDemoTown(const char* pcMapFolder, std::string& kError);
// Writes the login map (sea, sky and a ship before the "main Camera") and the barracks (a floor with the slot
// points "cha_sub01" to "cha_sub05", "cha_main", the camera "cha_main-Camera" and the creation points
// "cha_create01" to "cha_create05" with their cameras) as map_<name>/map_<name>.nif, .ini, .xml (navigation
// mesh), _portal.ini and the footstep raster's files (FootPrintSettingFile.ini, <map>fpSoundtype.ini/.raw), and
// the radar's common mini-map picture MiniMap/common/Default_MiniMap.png; and the entry town map_tn1 (a square of
// houses around the start point (0, -600), the raised square west of it, paved in the footstep raster, and its
// "main Camera") in the same form.
bool WriteDemoLoginMaps(const char* pcMapFolder, std::string& kError);

// The demo dungeon: map_dungeon/dungeon.nif (a floor and walls in the room group), dungeon.ini (point-light radius
// 800) and dungeon_omnilight.nif (a hall group with a red lamp and a "black_" light, and a group of spot lights
// only, which the dungeon drops).
bool WriteDemoDungeon(const char* pcMapFolder, std::string& kError);

// The demo sea: "map_sea/sea.nif" with an "ocean" water node over a template grid of 17 x 17 vertices 50 apart,
// the port group "sea_portgroup" (a port and its arrow), the flat "pickobject", a sky with the ambient light "daynight"
// driven by its colour controller (the day-night light), and "sea.ini" with its [OCEAN_RENDERING] settings; the same
// sea as the client's maps "map_sea1" and "map_as1" (the sea tutorial's).
constexpr const char* SEA_FOLDER = "map_sea";
constexpr const char* SEA_MAP_RES_NAME = "map_sea1";
constexpr const char* TUTORIAL_SEA_RES_NAME = "map_as1";
constexpr const char* SEA_FILE_NAME = "sea";
constexpr const char* SEA_RES_NAME = "map_sea";
const NiVector3 SEA_PORT(6000.0f, 2000.0f, 0.0f);
bool WriteDemoSea(const char* pcMapFolder, std::string& kError);

// The harbour and the dock, in the form of the login maps: map_xc0_dk (water, a pier, the player's ship on its
// place "main ship", the empty moorings "sub ship-01" to "sub ship-05" and the harbour's "main Camera") and map_dock (a slipway floor, the ship on its place
// "ship_dummy", "main Camera" and the orbit camera "dock_Camera" looking along HARBOUR_DOCK_VIEW).
constexpr const char* HARBOUR_RES_NAME = "map_xc0_dk";
constexpr const char* DOCK_RES_NAME = "map_dock";
const NiVector3 HARBOUR_SHIP(0.0f, 1200.0f, 0.0f);
const NiVector3 DOCK_SHIP(0.0f, 0.0f, 0.0f);
const NiColor DOCK_FLOOR_COLOR(0.45f, 0.4f, 0.32f);
bool WriteDemoHarbours(const char* pcMapFolder, std::string& kError);

// The port-war field map_pw1 in the same form: an olive field with a grey keep and two towers west of the demo
// server's start point (300, -200), ahead of the target camera behind the avatar, and its "main Camera" (the demo's
// map table makes it a map of kind 6).
constexpr const char* PORTWAR_RES_NAME = "map_pw1";
const NiColor PORTWAR_FIELD_COLOR(0.3f, 0.42f, 0.18f);
const NiColor PORTWAR_KEEP_COLOR(0.5f, 0.5f, 0.55f);
const NiVector3 PORTWAR_KEEP(-2000.0f, -200.0f, 0.0f);
bool WriteDemoPortWarField(const char* pcMapFolder, std::string& kError);
} // namespace DemoTown
