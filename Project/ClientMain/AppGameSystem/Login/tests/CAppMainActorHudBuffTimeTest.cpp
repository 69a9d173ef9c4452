// The buff rows' remaining-time texts: the units and their edges, the warning colour, permanent entries taking no
// slot, and texts written only when they change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CAppDataRegistry.h"
#include "CAppMainActorHud.h"
#include "CAppScalarData.h"
#include "CAppStringTable.h"

class CAppMainActorHudBuffTimeTest : public ::testing::Test
{
protected:
    // The unit letters come from the string table, so it is loaded before any text is made. The
    // image is a local buffer that ends with SetUp, so the table can't depend on it afterwards.
    void SetUp() override
    {
        std::vector<std::uint8_t> kImage;
        ASSERT_TRUE(CAppStringTable::BuildFileImage("1\tNORMAL\tSECOND\ts\r\n1\tNORMAL\tMINUTE\tm\r\n"
                                                    "1\tNORMAL\tHOUR\th\r\n1\tNORMAL\tDAY\td\r\n__END\r\n",
                                                    kImage));
        ASSERT_TRUE(
            CAppStringTable::GetInstance()->LoadFromMemory(kImage.data(), static_cast<std::uint32_t>(kImage.size())));
        CreateDataRegistries();
        // The HUD's texts are static and outlive a test. Left over, they could make a new text
        // look unchanged and keep it from being written.
        CAppMainActorHud::ClearBuffTimeTexts();
    }
    void TearDown() override
    {
        DestroyDataRegistries();
        CAppStringTable::DestroyInstance();
    }
    // Slots count from 1, as in "DID_AVATAR_LEFTBUFTIME1". The cast is unchecked, so the name must
    // belong to a text item.
    static CAppStringData* Item(const char* pcRow, int iSlot)
    {
        const std::string kName = std::string(pcRow) + std::to_string(iSlot);
        return static_cast<CAppStringData*>(CAppDataRegistry::GetInstance()->Find(kName.c_str()));
    }
};

TEST_F(CAppMainActorHudBuffTimeTest, RemainingTimeTakesTheLargestWholeUnit)
{
    // Fractions are cut, not rounded: 3599 / 60 is 59.98 and shows "59m", 200000 / 86400 is 2.31
    // and shows "2d". Anything below one second, negatives included, shows nothing.
    const struct
    {
        float m_fSeconds;
        const char* m_pcText;
    } akCases[] = {{0.5f, ""},       {-1.0f, ""},     {1.0f, "1s"},      {59.9f, "59s"},   {60.0f, "1m"},
                   {3599.0f, "59m"}, {3600.0f, "1h"}, {86399.0f, "23h"}, {86400.0f, "1d"}, {200000.0f, "2d"}};
    for (const auto& kCase : akCases)
        EXPECT_EQ(CAppMainActorHud::FormatRemainingTime(kCase.m_fSeconds), kCase.m_pcText) << kCase.m_fSeconds;
}

TEST_F(CAppMainActorHudBuffTimeTest, TimedEntriesFillTheSlotsInOrderWithTheWarningColour)
{
    // 11 and 10 stand on either side of the warning edge: 11 seconds is still white, 10 is already
    // red.
    const float afBuffs[] = {11.0f, -1.0f, 10.0f, 0.5f};
    const float afDebuffs[] = {125.0f};
    CAppMainActorHud::UpdateBuffTimeTexts(afBuffs, 4, afDebuffs, 1);
    // The permanent entry takes no slot; half a second shows nothing.
    EXPECT_STREQ(Item("DID_AVATAR_LEFTBUFTIME", 1)->GetText(), "11s");
    EXPECT_STREQ(Item("DID_AVATAR_LEFTBUFTIME", 2)->GetText(), "10s");
    EXPECT_STREQ(Item("DID_AVATAR_LEFTBUFTIME", 3)->GetText(), "");
    EXPECT_STREQ(Item("DID_AVATAR_LEFTBUFTIME", 4)->GetText(), "");
    // Debuffs number their slots from 1 on their own. 125 seconds are two whole minutes.
    EXPECT_STREQ(Item("DID_AVATAR_LEFTDEBUFTIME", 1)->GetText(), "2m");
    const NiColorA kWhite = Item("DID_AVATAR_LEFTBUFTIME", 1)->m_kColor;
    const NiColorA kRed = Item("DID_AVATAR_LEFTBUFTIME", 2)->m_kColor;
    EXPECT_EQ(std::vector<float>({kWhite.r, kWhite.g, kWhite.b, kWhite.a}), std::vector<float>({1, 1, 1, 1}));
    EXPECT_EQ(std::vector<float>({kRed.r, kRed.g, kRed.b, kRed.a}), std::vector<float>({1, 0, 0, 1}));

    // The next frame in the same whole seconds writes nothing (the marker stays); a buff that went empties its slot.
    Item("DID_AVATAR_LEFTBUFTIME", 1)->m_kText = "marker";
    // 11.5 still gives "11s". The marker survives because the new text is compared with the one
    // last made, not with what the item holds.
    const float afLater[] = {11.5f};
    CAppMainActorHud::UpdateBuffTimeTexts(afLater, 1, afDebuffs, 1);
    EXPECT_STREQ(Item("DID_AVATAR_LEFTBUFTIME", 1)->GetText(), "marker");
    EXPECT_STREQ(Item("DID_AVATAR_LEFTBUFTIME", 2)->GetText(), "");
    const float afEnd[] = {10.0f};
    // Crossing to 10 seconds changes text and colour together, which replaces the marker. A null
    // array is accepted with a count of 0 and empties the debuff slot.
    CAppMainActorHud::UpdateBuffTimeTexts(afEnd, 1, nullptr, 0);
    EXPECT_STREQ(Item("DID_AVATAR_LEFTBUFTIME", 1)->GetText(), "10s");
    EXPECT_EQ(Item("DID_AVATAR_LEFTBUFTIME", 1)->m_kColor.g, 0.0f);
    EXPECT_STREQ(Item("DID_AVATAR_LEFTDEBUFTIME", 1)->GetText(), "");
}
