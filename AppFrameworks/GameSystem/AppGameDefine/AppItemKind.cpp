/*
 * Answers questions about item kinds from constant tables and switches, without any changing
 * state. A caller usually turns an item code into a kind with GetItemKindByCode and passes that
 * number to the other functions for its name, category, slot or class number. The kind number is
 * also the row index of the main table, so enum order and row order must agree. Weapon types are a
 * separate numbering, taken from the position of a letter in a short string.
 */
#include "AppItemKind.h"

namespace
{
struct ItemKindRow
{
    // Two letters plus the terminator, which lets GetItemKindPrefix hand the array out as a C
    // string.
    char m_acPrefix[3];
    const char* m_pcName;
    int32_t m_iCategory;
};

// Row i describes kind i, and nothing checks the match, so a new kind needs its row at the same
// position as its enum value. For example, "ms0001" matches row 28, which is item_tbl_material
// with category 4.
constexpr ItemKindRow s_akKinds[ITEM_TBL_CNT] = {{"ah", "Hat", 0},
                                                 {"ac", "Upper", 0},
                                                 {"ap", "Lower", 0},
                                                 {"ag", "Gauntlet", 0},
                                                 {"wk", "Knife", 0},
                                                 {"wg", "Gun", 0},
                                                 {"wm", "MagicBall", 0},
                                                 {"ad", "Shield", 0},
                                                 {"as", "Shoe", 0},
                                                 {"ar", "Cloak", 0},
                                                 {"sb", "ShipBody", 1},
                                                 {"sf", "ShipFront", 1},
                                                 {"sr", "ShipRear", 1},
                                                 {"sh", "ShipHeadMast", 1},
                                                 {"st", "ShipTailMast", 1},
                                                 {"sm", "ShipMainMast", 1},
                                                 {"sn", "ShipNWeapon", 1},
                                                 {"sc", "ShipCWeapon", 1},
                                                 {"ss", "ShipMagicStone", 1},
                                                 {"su", "ShipFigure", 1},
                                                 {"sa", "ShipAnchor", 1},
                                                 {"sg", "ShipFlag", 1},
                                                 {"ci", "Consume", 2},
                                                 {"bs", "Shell", 8},
                                                 {"bb", "Bullet", 8},
                                                 {"qs", "QuestScrooll", 3},
                                                 {"kb", "Skillbook", 3},
                                                 {"mu", "MTRUpgrade", 4},
                                                 {"ms", "Material", 4},
                                                 {"ai", "Accessory", 5},
                                                 {"oi", "Ornament", 6},
                                                 {"qi", "Quest", 7},
                                                 {"rb", "RandomBox", 9},
                                                 {"us", "UpgradeStone", 10},
                                                 {"um", "UpgradeMust", 10},
                                                 {"uh", "UpgradeHelp", 10},
                                                 {"fi", "Fishing", 0},
                                                 {"mf", "MTRFish", 4},
                                                 {"bf", "Bait", 8},
                                                 {"rc", "Recipe", 11},
                                                 {"hb", "SealHelp", 13},
                                                 {"cg", "Commerce", 14},
                                                 {"mn", "MagicNeedle", 4},
                                                 {"fb", "FuseHelp", 15},
                                                 {"pe", "Pet", 16},
                                                 {"pc", "PetCombine", 17},
                                                 {"ph", "PetCombineHelp", 17},
                                                 {"pk", "PetSkillStoneItem", 18}};

// The position of a letter is its weapon type, from 'D' = 0 to 'F' = 8, so reordering the string
// renumbers the types.
constexpr char s_acWeaponLetters[] = "DSTBPRACF";

// Guards each index into s_akKinds. ITEM_TBL_CNT fails the test, so the "no kind" result of
// GetItemKindByCode can be passed on directly and yields null or -1.
bool IsKind(int32_t iKind)
{
    return iKind >= 0 && iKind < ITEM_TBL_CNT;
}
} // namespace

int32_t GetItemKindByCode(const char* pcCode)
{
    if (!pcCode || pcCode[0] == '\0')
        return ITEM_TBL_CNT;
    // The second character is read only after the first has matched, so a one-letter code is never
    // read past its terminator.
    for (int32_t i = 0; i < ITEM_TBL_CNT; i++)
        if (s_akKinds[i].m_acPrefix[0] == pcCode[0] && s_akKinds[i].m_acPrefix[1] == pcCode[1])
            return i;
    return ITEM_TBL_CNT;
}

const char* GetItemKindPrefix(int32_t iKind)
{
    return IsKind(iKind) ? s_akKinds[iKind].m_acPrefix : nullptr;
}

const char* GetItemKindName(int32_t iKind)
{
    return IsKind(iKind) ? s_akKinds[iKind].m_pcName : nullptr;
}

int32_t GetItemCategoryOfKind(int32_t iKind)
{
    return IsKind(iKind) ? s_akKinds[iKind].m_iCategory : -1;
}

bool IsWeaponKind(int32_t iKind)
{
    // The range tests here and in the next three functions rely on the enum order; a kind inserted
    // between the bounds would silently be included.
    return (iKind >= item_tbl_knife && iKind <= item_tbl_magicball) || iKind == item_tbl_fishing;
}

bool IsArmorKind(int32_t iKind)
{
    return (iKind >= item_tbl_hat && iKind <= item_tbl_gauntlet) ||
           (iKind >= item_tbl_shield && iKind <= item_tbl_cloak);
}

bool IsEquipmentKind(int32_t iKind)
{
    // Exactly the kinds accepted by IsWeaponKind or IsArmorKind together, so a change to either
    // belongs here too.
    return (iKind >= item_tbl_hat && iKind <= item_tbl_cloak) || iKind == item_tbl_fishing;
}

bool IsSocketKind(int32_t iKind)
{
    // Narrower than IsEquipmentKind: shield, cloak and fishing are left out, while accessory is
    // added.
    return (iKind >= item_tbl_hat && iKind <= item_tbl_magicball) || iKind == item_tbl_shoe ||
           iKind == item_tbl_accessory;
}

int32_t GetEquipSlotOfKind(int32_t iKind)
{
    switch (iKind)
    {
    case item_tbl_hat:
    case item_tbl_upper:
    case item_tbl_lower:
    case item_tbl_gauntlet:
        // Works because these four kinds have the values 0 to 3, the same as their slots.
        return iKind;
    case item_tbl_knife:
    case item_tbl_gun:
    case item_tbl_magicball:
        return 4;
    case item_tbl_shield:
        return 5;
    case item_tbl_shoe:
        return 10;
    case item_tbl_cloak:
        return 11;
    default:
        // The fishing kind ends here as well, although IsEquipmentKind accepts it, so callers must
        // be ready for 18 even with equipment.
        return 18;
    }
}

int32_t GetShipPartSlot(int32_t iKind)
{
    // A plain subtraction would not do: kinds run head, tail, main mast (13, 14, 15), while slots
    // run main, second main, head, tail (3, 4, 5, 6).
    switch (iKind)
    {
    case item_tbl_ship_body:
        return ship_slot_body;
    case item_tbl_ship_front:
        return ship_slot_front;
    case item_tbl_ship_rear:
        return ship_slot_rear;
    case item_tbl_ship_mainmast:
        return ship_slot_mainmast;
    case item_tbl_ship_headmast:
        return ship_slot_headmast;
    case item_tbl_ship_tailmast:
        return ship_slot_tailmast;
    case item_tbl_ship_nweapon:
        return ship_slot_nweapon;
    case item_tbl_ship_cweapon:
        return ship_slot_cweapon;
    case item_tbl_ship_magicstone:
        return ship_slot_magicstone;
    case item_tbl_ship_figure:
        return ship_slot_figure;
    case item_tbl_ship_anchor:
        return ship_slot_anchor;
    case item_tbl_ship_flag:
        return ship_slot_flag;
    default:
        return SHIP_SLOT_CNT;
    }
}

int32_t GetShipPartKind(int32_t iSlot)
{
    // Indexed by slot and the reverse of GetShipPartSlot, except that slot 4 doesn't survive the
    // round trip: it gives kind 15, which maps back to slot 3.
    static constexpr int32_t s_aiKinds[SHIP_SLOT_CNT] = {10, 11, 12, 15, 15, 13, 14, 16, 17, 18, 19, 20, 21};
    return iSlot >= 0 && iSlot < SHIP_SLOT_CNT ? s_aiKinds[iSlot] : ITEM_TBL_CNT;
}

int32_t GetDockSlotOfShipPart(int32_t iSlot)
{
    // A permutation of 0 to 12, so no two slots share a place; the body (slot 0) goes to place 12
    // and the front (slot 1) to place 0.
    static constexpr int32_t s_aiDock[SHIP_SLOT_CNT] = {12, 0, 6, 2, 8, 1, 7, 5, 11, 4, 3, 10, 9};
    return iSlot >= 0 && iSlot < SHIP_SLOT_CNT ? s_aiDock[iSlot] : SHIP_SLOT_CNT;
}

int32_t GetWeaponTypeOfCode(const char* pcCode)
{
    if (!pcCode || pcCode[0] == '\0')
        return -1;
    // Only the first character counts, so any text starting with 'S' gives 1. The loop stops at
    // the string's terminator.
    for (int32_t i = 0; s_acWeaponLetters[i]; i++)
        if (s_acWeaponLetters[i] == pcCode[0])
            return i;
    return -1;
}

int32_t GetWeaponTypeOfLetter(char cLetter)
{
    // These two letters have types 3 and 8 in GetWeaponTypeOfCode, so the two functions are not
    // interchangeable.
    if (cLetter == 'B' || cLetter == 'F')
        return -1;
    char acLetter[2] = {cLetter, '\0'};
    return GetWeaponTypeOfCode(acLetter);
}

char GetWeaponLetterOfType(int32_t iType)
{
    // Reverses GetWeaponTypeOfLetter: 'T' gives 2 and 2 gives 'T'. Types 3 and 8 exist in the
    // letter string but fall to the blank, matching the letters refused there.
    switch (iType)
    {
    case 0:
    case 1:
    case 2:
    case 4:
    case 5:
    case 6:
    case 7:
        return s_acWeaponLetters[iType];
    case -1:
        return 'X';
    default:
        return ' ';
    }
}

int32_t GetWeaponTypeOfAttackCode(int32_t iAttackCode)
{
    // Only exact values match, and the result can't be computed from the thousands: 4000 gives 7
    // but 5000 gives 4, and 7000 gives -1.
    switch (iAttackCode)
    {
    case 1000:
        return 0;
    case 2000:
        return 1;
    case 3000:
        return 2;
    case 4000:
        return 7;
    case 5000:
        return 4;
    case 6000:
        return 5;
    case 8000:
        return 6;
    default:
        return -1;
    }
}

namespace
{
int32_t ConsumableClassNumber(int32_t iType)
{
    // Types 0-28, then 38-52; -1 marks a type without a class number.
    static constexpr int32_t s_aiLow[29] = {15, 5,  6,  28, -1, 23, 24, 25, 18, 19, 22, 29, 16, 17, 21,
                                            20, 26, 30, 31, 32, 33, 34, 35, 36, 37, 38, 37, 39, 40};
    // Indexed by type minus 38, so type 40 reads entry 2 and gives 69. Types 29 to 37 lie in
    // neither table and give -1. Class numbers repeat (types 51 and 52 both give 75), so a number
    // can't be turned back into a type.
    static constexpr int32_t s_aiHigh[15] = {67, 68, 69, 70, 71, 72, 73, 76, 77, 78, 79, 80, 81, 75, 75};
    if (iType >= 0 && iType < 29)
        return s_aiLow[iType];
    if (iType >= 38 && iType <= 52)
        return s_aiHigh[iType - 38];
    return -1;
}
} // namespace

// iConsumeType matters only for item_tbl_consume; for other kinds its value is ignored.
int32_t GetItemClassNumber(int32_t iKind, int32_t iConsumeType)
{
    switch (iKind)
    {
    case item_tbl_hat:
    case item_tbl_upper:
    case item_tbl_lower:
    case item_tbl_gauntlet:
    case item_tbl_shield:
    case item_tbl_shoe:
    case item_tbl_cloak:
        return 3;
    case item_tbl_knife:
        return 0;
    case item_tbl_gun:
        return 1;
    case item_tbl_magicball:
        return 2;
    case item_tbl_ship_figure:
        return 58;
    case item_tbl_ship_anchor:
        return 59;
    case item_tbl_ship_flag:
        return 60;
    case item_tbl_consume:
        return ConsumableClassNumber(iConsumeType);
    case item_tbl_shell:
        return 56;
    case item_tbl_bullet:
        return 7;
    case item_tbl_questscroll:
        return 10;
    case item_tbl_skillbook:
        return 11;
    case item_tbl_accessory:
        return 4;
    case item_tbl_quest:
        return 12;
    case item_tbl_randombox:
        return 27;
    case item_tbl_fishing:
        return 42;
    case item_tbl_bait:
        return 41;
    case item_tbl_recipe:
        return 43;
    case item_tbl_commerce:
        return 64;
    case item_tbl_pet:
        return 66;
    case item_tbl_material:
    case item_tbl_upgrade_stone:
    case item_tbl_upgrade_must:
    case item_tbl_upgrade_help:
    case item_tbl_sealhelp:
    case item_tbl_magicneedle:
    case item_tbl_fusehelp:
    case item_tbl_pet_combine:
    case item_tbl_pet_combine_help:
        return 13;
    default:
        // The nine kinds from body to magic stone have consecutive numbers 47 to 55: the main
        // mast, kind 15, gives 47 + 5 = 52. Figure, anchor and flag have their own cases above.
        // The kinds mtr_upgrade, ornament, mtr_fish and pet_skillstone reach the -1.
        if (iKind >= item_tbl_ship_body && iKind <= item_tbl_ship_magicstone)
            return 47 + (iKind - item_tbl_ship_body);
        return -1;
    }
}
