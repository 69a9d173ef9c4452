/*
 * Pins the item-kind lookups: code prefix to kind, kind to slot or category, and weapon letters
 * and class numbers. Where a lookup has a reverse, the tests run both directions, since some pairs
 * are exact inverses and others are not.
 */
#include "AppItemKind.h"

#include <gtest/gtest.h>

TEST(AppItemKindTest, KindsFollowTheFirstTwoLettersOfTheCode)
{
    struct Case
    {
        const char* m_pcCode;
        int32_t m_iKind;
    };
    // Two characters are enough ("pk") and one is too few ("a"). The match is case-sensitive, so
    // "AH0001" finds nothing although "ah0001" is a hat.
    const Case akCases[] = {{"ah0001", item_tbl_hat},
                            {"fi0001", item_tbl_fishing},
                            {"sx0001", ITEM_TBL_CNT},
                            {"a", ITEM_TBL_CNT},
                            {"", ITEM_TBL_CNT},
                            {nullptr, ITEM_TBL_CNT},
                            {"pk", item_tbl_pet_skillstone},
                            {"cg01", item_tbl_commerce},
                            {"AH0001", ITEM_TBL_CNT}};
    for (const Case& kCase : akCases)
        EXPECT_EQ(GetItemKindByCode(kCase.m_pcCode), kCase.m_iKind) << (kCase.m_pcCode ? kCase.m_pcCode : "null");
    // Every kind's prefix leads back to the kind.
    for (int32_t k = 0; k < ITEM_TBL_CNT; k++)
        EXPECT_EQ(GetItemKindByCode(GetItemKindPrefix(k)), k);
    EXPECT_STREQ(GetItemKindName(item_tbl_questscroll), "QuestScrooll");
    EXPECT_EQ(GetItemCategoryOfKind(item_tbl_fishing), item_cat_equip);
    EXPECT_EQ(GetItemCategoryOfKind(ITEM_TBL_CNT), -1);
    EXPECT_EQ(GetItemKindName(ITEM_TBL_CNT), nullptr);
}

TEST(AppItemKindTest, SlotsAndKindClasses)
{
    // Two mast slots share one kind, so slot to kind is many-to-one and the way back has to settle
    // on one slot.
    EXPECT_EQ(GetShipPartKind(ship_slot_mainmast), item_tbl_ship_mainmast);
    EXPECT_EQ(GetShipPartKind(ship_slot_mainmast2), item_tbl_ship_mainmast);
    EXPECT_EQ(GetShipPartKind(13), ITEM_TBL_CNT);
    EXPECT_EQ(GetShipPartKind(-1), ITEM_TBL_CNT);
    for (int32_t k = 0; k < ITEM_TBL_CNT; k++)
    {
        // The way back must never name the second mast slot. Kinds that are no ship part give
        // SHIP_SLOT_CNT and skip the round trip.
        EXPECT_NE(GetShipPartSlot(k), ship_slot_mainmast2) << k;
        if (GetShipPartSlot(k) != SHIP_SLOT_CNT)
        {
            EXPECT_EQ(GetShipPartKind(GetShipPartSlot(k)), k) << k;
        }
    }
    EXPECT_EQ(GetShipPartSlot(item_tbl_hat), SHIP_SLOT_CNT);
    // Dock slots are numbered differently from part slots: part 0 sits in dock slot 12, while 13
    // stays 13.
    EXPECT_EQ(GetDockSlotOfShipPart(0), 12);
    EXPECT_EQ(GetDockSlotOfShipPart(13), 13);
    EXPECT_EQ(GetEquipSlotOfKind(item_tbl_gun), 4);
    EXPECT_EQ(GetEquipSlotOfKind(item_tbl_cloak), 11);
    EXPECT_EQ(GetEquipSlotOfKind(item_tbl_fishing), 18);
    // The fishing kind counts as weapon and equipment at once and has an equip slot of its own,
    // 18.
    EXPECT_TRUE(IsWeaponKind(item_tbl_fishing));
    EXPECT_FALSE(IsArmorKind(item_tbl_knife));
    EXPECT_TRUE(IsEquipmentKind(item_tbl_fishing));
    EXPECT_TRUE(IsSocketKind(item_tbl_accessory));
    EXPECT_FALSE(IsSocketKind(item_tbl_shield));
}

TEST(AppItemKindTest, WeaponLettersAndClassNumbers)
{
    // The letter and the code lookups are not interchangeable: "B" and "F" have a type only when
    // passed as text, and the same letters as single characters give -1.
    EXPECT_EQ(GetWeaponTypeOfLetter('B'), -1);
    EXPECT_EQ(GetWeaponTypeOfCode("B"), 3);
    EXPECT_EQ(GetWeaponTypeOfCode("F"), 8);
    EXPECT_EQ(GetWeaponTypeOfLetter('F'), -1);
    EXPECT_EQ(GetWeaponTypeOfLetter('C'), 7);
    EXPECT_EQ(GetWeaponTypeOfCode("x"), -1);
    EXPECT_EQ(GetWeaponTypeOfCode(nullptr), -1);
    // Type to letter is no full inverse either. Type 3, reached from "B", gives a blank, whereas 7
    // and 'C' lead to each other. The type -1 has a letter of its own, 'X'.
    EXPECT_EQ(GetWeaponLetterOfType(-1), 'X');
    EXPECT_EQ(GetWeaponLetterOfType(3), ' ');
    EXPECT_EQ(GetWeaponLetterOfType(7), 'C');
    EXPECT_EQ(GetWeaponTypeOfAttackCode(4000), 7);
    EXPECT_EQ(GetWeaponTypeOfAttackCode(7000), -1);

    // For consumables the second argument selects the number, and some values have none: 26 gives
    // 37, but 37 passed in gives -1. The other kinds here are checked with 0 only.
    EXPECT_EQ(GetItemClassNumber(item_tbl_consume, 4), -1);
    EXPECT_EQ(GetItemClassNumber(item_tbl_consume, 26), 37);
    EXPECT_EQ(GetItemClassNumber(item_tbl_consume, 52), 75);
    EXPECT_EQ(GetItemClassNumber(item_tbl_consume, 37), -1);
    EXPECT_EQ(GetItemClassNumber(item_tbl_ship_magicstone, 0), 55);
    EXPECT_EQ(GetItemClassNumber(item_tbl_ship_figure, 0), 58);
    EXPECT_EQ(GetItemClassNumber(item_tbl_mtr_upgrade, 0), -1);
    EXPECT_EQ(GetItemClassNumber(item_tbl_pet_combine_help, 0), 13);
}
