// Effect models and files for the effect manager's tests, its benchmark and fuzz seeds and the demo installation
// (tools/effectgen): small coloured quads with a controller of a known end key time, the font dummies and glyph
// models, the three effect tables, "Damage.xml" and a ground-effect file. The caller registers the main and
// animation libraries and starts the engine before making models.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "NiColor.h"
#include "NiRefPtr.h"

class NiCamera;
class NiNode;
class NiObject;

namespace EffectFixtures
{
// A node holding a two-sided quad of the colour (emissive, so it shows without lights) in the plane x = 0,
// 2 x fHalfSize wide, facing -x, and an empty child "anim" driven by a transform controller whose keys end at
// fAnimLength (no controller for a negative length).
NiRefPtr<NiNode> MakeEffectModel(float fAnimLength, const NiColor& kColor, float fHalfSize = 2.0f);
// A ground marker: the effect model's quad laid flat in the plane z = 0 (2 x fHalfSize wide), with a controller
// ending at 1 s (none when bAnimated is false).
NiRefPtr<NiNode> MakeMarkerModel(const NiColor& kColor, float fHalfSize, bool bAnimated = true);
// The loot drop model "Mon_itemdrop00.nif": two crossed upright gold quads (2 x DROP_MODEL_HALF_SIZE wide, their
// bottom on z = 0) and the ground quad under the node "Plane", which the looting system culls.
constexpr float DROP_MODEL_HALF_SIZE = 6.0f;
const NiColor DROP_MODEL_COLOR(1.0f, 0.8f, 0.1f);
NiRefPtr<NiNode> MakeDropModel();
// The blob-shadow model "CircleShadow.nif": a node whose first child is a flat disc (CIRCLE_SHADOW_RADIUS, a fan of
// CIRCLE_SHADOW_SIDES triangles) of vertex colours, black at CIRCLE_SHADOW_ALPHA in the middle fading to clear at the
// rim, blended and not writing depth. The scene draws it at each character's "center" dummy scaled by the dummy's
// world scale; the demo figure's centre is CIRCLE_SHADOW_DROP above its feet, so the disc lies that far below the
// model's origin, just above the ground.
constexpr float CIRCLE_SHADOW_RADIUS = 6.0f;
constexpr float CIRCLE_SHADOW_DROP = 11.8f;
constexpr float CIRCLE_SHADOW_ALPHA = 0.6f;
constexpr std::uint16_t CIRCLE_SHADOW_SIDES = 16;
NiRefPtr<NiNode> MakeCircleShadowModel();
// A glyph model: a quad of the colour 2 x fHalfSize wide in the plane y = 0 (facing the camera once the glyph is
// turned a quarter about x under a billboard node).
NiRefPtr<NiNode> MakeGlyphModel(const NiColor& kColor, float fHalfSize);
// A font dummy: a node with a glyph node of the name (a billboard node, or a plain node when bBillboard is
// false) and a controller ending at fAnimLength.
NiRefPtr<NiNode> MakeFontDummy(const char* pcGlyphNode, bool bBillboard, float fAnimLength);
// The wake prototype of "SailSpray.nif": a node holding the shape "Plane01", a grid of 3 x iRows vertices at
// x = -1000, 0, +1000 and y = 100 i (z = 0), texture coordinates (column / 2, row / (rows - 1)) and the colour
// (alpha 1), with alpha blending (source alpha, inverse source alpha), the vertex colours as emissive, drawn from both
// sides.
NiRefPtr<NiNode> MakeSailSprayModel(int32_t iRows, const NiColor& kColor);
// Saves a top-level object with the engine's writer into a scene file (its folders made); false on failure.
bool WriteModel(const std::string& kPath, NiObject* pkTop);
bool WriteBytes(const std::string& kPath, const std::vector<std::uint8_t>& kBytes);
bool WriteText(const std::string& kPath, const std::string& kText);

// The demo effects: name and the length of their animation.
struct DemoEffect
{
    const char* m_pcName;
    float m_fAnimLength;
    NiColor m_kColor;
};
const std::vector<DemoEffect>& GetDemoEffects();
// The half size of the level-up glow's quad (the other demo effects' quads are 2).
constexpr float LEVEL_UP_HALF_SIZE = 60.0f;
// The ground markers (the length is their half size) and the sea hit, sea-skill projectile, naval shot and the
// player's gun shot (flight, muzzle and hit) models.
const std::vector<DemoEffect>& GetMarkerEffects();
const std::vector<DemoEffect>& GetShotEffects();
// The fishing splashes of the cast and the end.
const std::vector<DemoEffect>& GetFishingEffects();

// The guild war's field models, still ground markers whose length field is their half size: the capture point of no
// side (yellow), of the offence (red) and of the defence (blue), the start area's wall (green) and the ground
// effects of a resurrection and of a point's change, destruction and stand-by; their quads lie
// GUILD_WAR_MARKER_LIFT above the models' origin.
constexpr float GUILD_WAR_POINT_HALF_SIZE = 40.0f;
constexpr float GUILD_WAR_MARKER_LIFT = 2.0f;
constexpr float GUILD_WAR_WALL_HALF_SIZE = 120.0f;
const std::vector<DemoEffect>& GetGuildWarEffects();

// The fishing models of the item folder ("item_not/..."): file, colour and half size (the length field).
const std::vector<DemoEffect>& GetFishingModels();
// A fishing model: a still node holding a two-sided quad laid flat (2 x fHalfSize wide) and the hook dummy
// "Dummy01" fHalfSize below it, where a hauled line ends.
NiRefPtr<NiNode> MakeFishingModel(const NiColor& kColor, float fHalfSize);
// Writes the fishing models below an item folder ("<item>/item_not/"); false when a file cannot be written.
bool WriteFishingModels(const std::string& kItemFolder);

// The texts of the tables and of the ground-effect file.
std::string EffectDataTableXml();
std::string LandSkillEffectXml();
std::string SeaSkillEffectXml();
std::string DamageXml();
std::string GroundEffectText();

// Writes the effect folder below a data folder ("<data>/Effect/" with the demo effects, the 81-row white wake
// prototype "SailSpray.nif", the tables, the ground-
// effect file "GroundEffect.txt" and "Font/" with the 43 font models), "<data>/Actor/Damage.xml" and the fishing
// models of the item folder "<data>/Actor/User/Item/". False when a file cannot be written.
bool WriteEffectFolder(const std::string& kDataFolder);
// The demo skills' skill visual files (code, text): every element and attribute; each parses.
std::vector<std::pair<std::string, std::string>> SkillVisualFiles();
// A skill visual file that does not parse ("ck001700", cut short): for the tests and the fuzzer's seeds, never
// written into the demo installation (whose every file loads).
std::pair<std::string, std::string> BrokenSkillVisualFile();
// Writes the demo skills' files into DATA/DataTable/SkillTableClient/.
bool WriteSkillVisualFolder(const std::string& kDataFolder);

// A camera at (0, 0, fHeight) looking down -z with +y up, orthographic over +-fHalfSize, updated.
NiRefPtr<NiCamera> MakeTopDownCamera(float fHeight, float fHalfSize);
// A node holding the blade nodes the sword tracers sample: "fire1" (base) and "fire2" (tip).
NiRefPtr<NiNode> MakeBladeNode(NiRefPtr<NiNode>& spBase, NiRefPtr<NiNode>& spTip);
// The font files alone into a folder (4 dummies, 6 captions, 33 digits; each digit's root is named after its
// file, "Font_SelfDNum7", each caption's after its file name); a dummy named in pcBrokenDummy gets a
// plain glyph node.
bool WriteFontFolder(const std::string& kFontFolder, const char* pcBrokenDummy = nullptr);
} // namespace EffectFixtures
