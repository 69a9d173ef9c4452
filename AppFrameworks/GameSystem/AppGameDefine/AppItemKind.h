// AppItemKind: the 48 item kinds of the game, named by the first two letters of an item's code, with their
// categories, equipment and ship-part slots, weapon-type letters and the item class numbers of icons.
//
// Fixed tables only: nothing here reads a data table or a text. Every function is re-entrant. Values outside the
// documented ranges (a kind of 48 or more, an unknown letter) give the "none" answer listed per function.
#pragma once

#include <cstdint>

enum CAppItemKind : int32_t
{
    item_tbl_hat = 0,
    item_tbl_upper,
    item_tbl_lower,
    item_tbl_gauntlet,
    item_tbl_knife,
    item_tbl_gun,
    item_tbl_magicball,
    item_tbl_shield,
    item_tbl_shoe,
    item_tbl_cloak,
    item_tbl_ship_body, // 10
    item_tbl_ship_front,
    item_tbl_ship_rear,
    item_tbl_ship_headmast,
    item_tbl_ship_tailmast,
    item_tbl_ship_mainmast,
    item_tbl_ship_nweapon,
    item_tbl_ship_cweapon,
    item_tbl_ship_magicstone,
    item_tbl_ship_figure,
    item_tbl_ship_anchor, // 20
    item_tbl_ship_flag,
    item_tbl_consume,
    item_tbl_shell,
    item_tbl_bullet,
    item_tbl_questscroll,
    item_tbl_skillbook,
    item_tbl_mtr_upgrade,
    item_tbl_material,
    item_tbl_accessory,
    item_tbl_ornament, // 30
    item_tbl_quest,
    item_tbl_randombox,
    item_tbl_upgrade_stone,
    item_tbl_upgrade_must,
    item_tbl_upgrade_help,
    item_tbl_fishing,
    item_tbl_mtr_fish,
    item_tbl_bait,
    item_tbl_recipe,
    item_tbl_sealhelp, // 40
    item_tbl_commerce,
    item_tbl_magicneedle,
    item_tbl_fusehelp,
    item_tbl_pet,
    item_tbl_pet_combine,
    item_tbl_pet_combine_help,
    item_tbl_pet_skillstone,
    ITEM_TBL_CNT // 48: no kind
};

// Item categories: the kinds of one category share one item column list (5 and 6 share one; 12 is unused).
enum CAppItemCategory : int32_t
{
    item_cat_equip = 0,
    item_cat_ship = 1,
    item_cat_consume = 2,
    item_cat_book = 3,
    item_cat_material = 4,
    item_cat_accessory = 5,
    item_cat_ornament = 6,
    item_cat_quest = 7,
    item_cat_ammo = 8,
    item_cat_randombox = 9,
    item_cat_upgrade = 10,
    item_cat_recipe = 11,
    item_cat_sealhelp = 13,
    item_cat_commerce = 14,
    item_cat_fusehelp = 15,
    item_cat_pet = 16,
    item_cat_pet_combine = 17,
    item_cat_pet_skillstone = 18
};

// Ship-part slots 0-12 (13 = none); they index the ship-part model folders.
enum CAppShipPartSlot : int32_t
{
    ship_slot_body = 0,
    ship_slot_front,
    ship_slot_rear,
    ship_slot_mainmast,
    ship_slot_mainmast2,
    ship_slot_headmast,
    ship_slot_tailmast,
    ship_slot_nweapon,
    ship_slot_cweapon,
    ship_slot_magicstone,
    ship_slot_figure,
    ship_slot_anchor,
    ship_slot_flag,
    SHIP_SLOT_CNT // 13: none
};

// The first kind, in kind order, whose two-letter prefix equals the code's first two characters; 48 when none
// does (a one-letter code compares its terminator as the second character). Null gives 48.
int32_t GetItemKindByCode(const char* pcCode);
// The kind's two-letter prefix and name ("Hat", ...), or null for a kind outside 0-47.
const char* GetItemKindPrefix(int32_t iKind);
const char* GetItemKindName(int32_t iKind);
// The kind's category, or -1 outside 0-47.
int32_t GetItemCategoryOfKind(int32_t iKind);

bool IsWeaponKind(int32_t iKind);    // 4, 5, 6, 36
bool IsArmorKind(int32_t iKind);     // 0-3, 7-9
bool IsEquipmentKind(int32_t iKind); // 0-9, 36
bool IsSocketKind(int32_t iKind);    // 0-6, 8, 29
// The equipment slot of a kind (0-3 themselves, 4-6 -> 4, 7 -> 5, 8 -> 10, 9 -> 11); 18 for any other kind.
int32_t GetEquipSlotOfKind(int32_t iKind);
// The ship-part slot of a kind (never 4, the second main mast); 13 for a kind that is no ship part.
int32_t GetShipPartSlot(int32_t iKind);
// The kind of a ship-part slot (3 and 4 both give the main mast, 15); 48 for anything else.
int32_t GetShipPartKind(int32_t iSlot);
// The place of a ship-part slot among the dock window's part icons; 13 outside 0-12.
int32_t GetDockSlotOfShipPart(int32_t iSlot);

// Weapon types 0-8 by letter: 'D', 'S', 'T', 'B', 'P', 'R', 'A', 'C', 'F'.
// The type of a weapon-type text by its first letter (all nine letters); -1 otherwise or for null.
int32_t GetWeaponTypeOfCode(const char* pcCode);
// The type of a letter for 'D', 'S', 'T', 'P', 'R', 'A', 'C'; -1 for 'B', 'F' and every other letter.
int32_t GetWeaponTypeOfLetter(char cLetter);
// The letter of a type: 0 'D', 1 'S', 2 'T', 4 'P', 5 'R', 6 'A', 7 'C', -1 'X'; ' ' for any other value.
char GetWeaponLetterOfType(int32_t iType);
// The weapon type of the player's attack code: 1000 -> 0, 2000 -> 1, 3000 -> 2, 4000 -> 7, 5000 -> 4,
// 6000 -> 5, 8000 -> 6; -1 otherwise.
int32_t GetWeaponTypeOfAttackCode(int32_t iAttackCode);

// The item class number an icon of this kind carries; for consumables by the record's type (iConsumeType);
// -1 for kinds and consumable types without a class number.
int32_t GetItemClassNumber(int32_t iKind, int32_t iConsumeType);
