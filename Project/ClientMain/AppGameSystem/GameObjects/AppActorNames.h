// AppActorNames: the names that tie animation moments, attachment nodes and animations in data files to numbers
// in code: the text-key names of animations, the 59 dummy (attach point) names of actor models, the display
// texts of the quick-slot actions, and the rule that turns an animation sequence name into an animation id
// (a weapon type 0..8000 plus an action, emote, fishing, casting or skill number).
//
// Constant tables; any thread. GetActionText reads the string table (main thread).
#pragma once

#include <cstdint>

constexpr int32_t TEXT_KEY_NAME_COUNT = 51;
constexpr int32_t DUMMY_NAME_COUNT = 59;
// Longest part of a sequence name that ParseAnimationId takes; a longer part fails the name.
constexpr int32_t ANIMATION_NAME_PART_MAX = 31;

// Dummy indexes the actors use by number.
enum : int32_t
{
    DUMMY_HEAD = 0,
    DUMMY_CAMERA = 1,
    DUMMY_DAMAGE = 2,
    DUMMY_BUFF = 3,
    DUMMY_CENTER = 4
};

// Index 0..50; null outside the table.
const char* GetTextKeyName(int32_t iIndex);
// Index 0..58; null outside the table (-1 included).
const char* GetDummyName(int32_t iIndex);
// The first entry equal to the name (exact comparison), -1 when none: "fire1" gives 8.
int32_t FindDummyIndex(const char* pcName);
// The string table's text of the action type's key (the key itself when missing); "NO ACTION" outside 0..22.
const char* GetActionText(int32_t iActionType);
// Parses "weapon_action_NN", "action_NN" or "skill_N_weapon" (any case); false, with the id unwritten, for any
// other shape.
bool ParseAnimationId(const char* pcName, int32_t& iId);
