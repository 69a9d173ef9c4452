/*
 * Checks the key-name table in both directions: from a text to its virtual-key code, and by index
 * through all the names. A text that is not a name yields its first character's value instead of
 * an error.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "AppKeyNameTable.h"

TEST(AppKeyNameTableTest, NamesGiveVirtualKeysAndOtherTextsTheirFirstCharacter)
{
    EXPECT_EQ(GetKeyNameCount(), 95u);
    struct Case
    {
        const char* pcName;
        std::uint16_t usCode;
    } const akCases[] = {
        {"A", 0x41},
        {"Z", 0x5A},
        {"0", 0x30},
        {"9", 0x39},
        {"+", 0xBB},
        {"-", 0xBD},
        {"`", 0xDE},
        {"'", 0xDE},
        {"\\", 0xDC},
        {"TAB", 0x09},
        {"SPACE", 0x20},
        {"ESCAPE", 0x1B},
        {"PAGE UP", 0x21},
        {"PAGE DOWN", 0x22},
        {"NUMPAD0", 0x60},
        {"NUMPAD9", 0x69},
        {"F1", 0x70},
        {"F12", 0x7B},
        {"HELP", 0x2F},
        {"SHIFT", 0x10},
        // Not names: the first character's value (case-sensitive, so "w" is 0x77).
        {"w", 0x77},
        {"DEFAULT", 0x44},
        {"Tab", 0x54},
        {"F13", 0x46},
        {"", 0x00},
    };
    for (const Case& kCase : akCases)
        EXPECT_EQ(KeyNameToVirtualKey(kCase.pcName), kCase.usCode) << kCase.pcName;
    // Null gives 0, the same as the empty text in the table above.
    EXPECT_EQ(KeyNameToVirtualKey(nullptr), 0);

    // A set drops repeats, so reaching 95 entries proves the names are distinct. Valid indices run
    // from 0 to 94, and index 95 returns null.
    std::set<std::string> kNames;
    for (std::uint32_t i = 0; i < GetKeyNameCount(); ++i)
    {
        std::uint16_t usCode = 0;
        kNames.insert(GetKeyNameAt(i, usCode));
    }
    EXPECT_EQ(kNames.size(), 95u);
    std::uint16_t usCode = 0;
    EXPECT_EQ(GetKeyNameAt(95, usCode), nullptr);
}
