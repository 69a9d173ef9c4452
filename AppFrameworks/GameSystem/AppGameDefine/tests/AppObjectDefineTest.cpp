/*
 * Pins the fixed tables and rules for object types, character classes, camps and attachment-point
 * names. Most checks pair a valid input with one just outside the range or table, because callers
 * rely on the specific "none" answer, which is a count, an empty text or null depending on the
 * function.
 */
#include "AppObjectDefine.h"

#include <gtest/gtest.h>

TEST(AppObjectDefineTest, TypesByCodePrefix)
{
    EXPECT_EQ(GetObjTblTypeByCode("sk0001"), obj_tbl_object);
    EXPECT_EQ(GetObjTblTypeByCode("pk0001"), no_object_type);
    EXPECT_EQ(GetObjTblTypeByCode("me0001"), obj_tbl_merchant);
    EXPECT_EQ(GetObjTblTypeByCode(nullptr), no_object_type);
    // The whole range of answers is covered: a named type, the count for an unknown prefix, 0 for
    // an empty code, and 11, which is a valid type although it lies beyond ACT_TYPE_LAST_TABLE.
    EXPECT_EQ(GetActTypeByCode("ck0001"), act_type_skill);
    EXPECT_EQ(GetActTypeByCode("xx0001"), ACT_TYPE_CNT);
    EXPECT_EQ(GetActTypeByCode(""), act_type_ph);
    EXPECT_EQ(GetActTypeByCode("sl"), 11);
    EXPECT_EQ(GetActorCategoryCode(obj_tbl_monster), 2);
    EXPECT_EQ(GetActorCategoryCode(obj_tbl_pet), 0);
}

TEST(AppObjectDefineTest, ClassesAndTheirLine)
{
    // The walk goes from a class up to its parents and includes the class itself, so G satisfies W
    // but W does not satisfy G.
    EXPECT_TRUE(IsClassInLineage('G', 'W'));
    EXPECT_TRUE(IsClassInLineage('G', 'G'));
    EXPECT_FALSE(IsClassInLineage('0', 'W'));
    EXPECT_FALSE(IsClassInLineage('W', 'G'));
    // One matching letter is enough on either side: "BM" passes for "N" because at least one of B
    // and M descends from N, and fails for "WS" because neither descends from W or S.
    EXPECT_TRUE(HasClassInLineage('P', "NS"));
    EXPECT_TRUE(HasAnyClassInLineage("BM", "N"));
    EXPECT_FALSE(HasAnyClassInLineage("BM", "WS"));
    EXPECT_EQ(GetClassIndexByLetter('$'), 1);
    EXPECT_EQ(GetClassIndexByLetter('7'), 20);
    EXPECT_EQ(GetClassIndexByLetter('Z'), CLASS_CNT);
    EXPECT_STREQ(GetModelCode(16, 1), "hef"); // shadow hunter: explorer line
    // 21 equals CLASS_CNT, the first index past the table.
    EXPECT_STREQ(GetModelCode(21, 0), "");
    // Tier 2 and letter '0' (48) make 560; the low byte gives the letter back.
    EXPECT_EQ(g_akClassInfo[13].m_iCode, 2 * 256 + '0');
    // Type 3 has a blank name, not a missing one; null starts at 4.
    EXPECT_STREQ(GetSkillTypeName(3), " ");
    EXPECT_EQ(GetSkillTypeName(4), nullptr);
}

TEST(AppObjectDefineTest, CampRules)
{
    // The fields follow the parameter order of IsHostile, followed by the expected answer.
    struct Case
    {
        int32_t m_iCodeA, m_iIdA, m_iCodeB, m_iIdB, m_iArea, m_iPvp;
        bool m_bParty, m_bPet, m_bExtra;
        bool m_bHostile;
    };
    // The first nine rows use area 3. There 500 and 700 are hostile but equal codes are not, a
    // code of 0 prevents hostility, and neutral 2 against 700 is hostile both ways round. Above
    // 10000 the ids matter: 5 against -5 is hostile, 5 against 7 is not. In area 8, equal ids
    // spare B only on the same side, so 500 against 20002 stays hostile with id 4 on both. Area 11
    // is hostile unless B is in the party. m_bExtra is false in every row.
    const Case akCases[] = {{500, 0, 700, 0, 3, 0, false, false, false, true},
                            {500, 0, 500, 0, 3, 0, false, false, false, false},
                            {20001, 5, 20002, -5, 3, 0, false, false, false, true},
                            {20001, 5, 20002, 7, 3, 0, false, false, false, false},
                            {500, 0, 20001, 0, 3, 0, false, false, false, false}, // different sides
                            {0, 0, 700, 0, 3, 0, false, false, false, false},
                            {2, 0, 700, 0, 3, 0, false, false, false, true},
                            {2, 0, 2, 0, 3, 0, false, false, false, false},
                            {700, 0, 2, 0, 3, 0, false, false, false, true},
                            // Area 9, PvP state 9: the same non-zero camp id spares, an id of 0 does not.
                            {20001, 4, 20002, 4, 9, 9, false, false, false, false},
                            {20001, 0, 20002, 0, 9, 9, false, false, false, true},
                            {20001, 4, 20002, 5, 9, 9, true, false, false, false},
                            {20001, 4, 20002, 5, 9, -1, false, false, false, false},
                            // Area 8, PvP state 8.
                            {20001, 4, 20002, 4, 8, 8, false, false, false, false},
                            {20001, 4, 20002, 5, 8, 8, false, false, false, true},
                            {500, 4, 20002, 4, 8, 8, false, false, false, true},
                            {500, 4, 20002, 4, 8, 8, false, true, false, false},
                            {500, 4, 700, 4, 8, 10, false, false, false, false},
                            {500, 0, 700, 0, 10, 0, false, false, false, false},
                            {500, 1, 700, 2, 11, 0, false, false, false, true},
                            {500, 1, 700, 2, 11, 0, true, false, false, false},
                            {500, 1, 700, 2, 12, 0, false, false, false, false}};
    // The failure text leaves out the three flags, so the two area 11 rows, which differ only in
    // the party flag, print the same.
    for (const Case& k : akCases)
        EXPECT_EQ(IsHostile(k.m_iCodeA, k.m_iIdA, k.m_iCodeB, k.m_iIdB, k.m_iArea, k.m_iPvp, k.m_bParty, k.m_bPet,
                            k.m_bExtra),
                  k.m_bHostile)
            << k.m_iCodeA << "/" << k.m_iIdA << " vs " << k.m_iCodeB << "/" << k.m_iIdB << " area " << k.m_iArea
            << " pvp " << k.m_iPvp;

    // Code 0 fails before any side is compared, and 2 matches either side. The last check puts
    // both codes above the limit, starting with the lowest such code, 10001.
    EXPECT_FALSE(IsSameCampSide(0, 0, 500));
    EXPECT_TRUE(IsSameCampSide(500, 0, 700));
    EXPECT_TRUE(IsSameCampSide(2, 0, 20001));
    EXPECT_FALSE(IsSameCampSide(500, 0, 20001));
    EXPECT_TRUE(IsSameCampSide(10001, 0, 20001));
}

TEST(AppObjectDefineTest, DummyNameLists)
{
    // Each list is checked at its last valid index and at its count, which must give null, so
    // adding or removing a name also means changing the count constant.
    EXPECT_STREQ(GetActorDummyName(0), "head");
    EXPECT_STREQ(GetActorDummyName(10), "R_hand01");
    EXPECT_STREQ(GetActorDummyName(ACTOR_DUMMY_CNT - 1), "L_fire");
    EXPECT_EQ(GetActorDummyName(ACTOR_DUMMY_CNT), nullptr);
    EXPECT_STREQ(GetShipDummyName(15), "fcannon00");
    EXPECT_STREQ(GetShipDummyName(SHIP_DUMMY_CNT - 1), "temp");
    EXPECT_EQ(GetShipDummyName(SHIP_DUMMY_CNT), nullptr);
}
