// The developer tools' fixture texts, shared by their tests and the seed writer of their fuzz targets: cheat-data
// files (read and refused), text-group files, and the console's grammar lines.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace DevSeedTexts
{
// A cheat-data file with entries, groups in no order, and an entry without the "!".
inline const char* CheatFile()
{
    return R"(<cheatdata name="speed" code="!speedup" data="5"/>
<groupdata name="zeta"><cheatdata name="a" code="!hp" data="100"/><cheatdata name="b" code="!mp" data="50"/></groupdata>
<cheatdata name="listed" code="observer" data="1"/>
<groupdata name="alpha"><cheatdata name="c" code="!money" data="7"/></groupdata>
)";
}

// A text-group file: comments, a blank-after-comment line, and an empty line that ends the group.
inline const char* TextGroupFile()
{
    return "!hp 100\r\n//- a comment line\r\n!mp 50 //- trailing comment\r\n\r\n!never 1\r\n";
}

// Named seeds of the cheat-data fuzzer: a cheat-data file, NUL, a text-group file.
inline std::vector<std::pair<std::string, std::string>> CheatDataSeeds()
{
    const auto Seed = [](const std::string& kXml, const std::string& kText) { return kXml + '\0' + kText; };
    return {
        {"entries_and_groups", Seed(CheatFile(), TextGroupFile())},
        {"missing_attribute", Seed(R"(<cheatdata name="a" code="!x" data=""/><cheatdata name="b" code="!y"/>)", "")},
        {"group_named_like_entry",
         Seed(R"(<cheatdata name="warp" code="!x" data=""/><groupdata name="warp"/><groupdata name="last"/>)",
              "!a\n!b\n")},
        {"positions", Seed(R"(<cheatdata name="here" code="!transfer" data="town 1.5 -2"/>
<cheatdata name="blank" code="!transfer" data="my town 1 2"/>)",
                           "//- only comments\n")},
    };
}

// The console's grammar lines, one per line of the seed.
inline std::vector<std::string> ConsoleLines()
{
    return {"",
            "/cmd ",
            "/",
            "/cmd",
            "plain words",
            "/cmd avatarjump",
            "/cmd  AvatarJump",
            "say hi /cmd x",
            "/cmd cid_avatarjump 3 4",
            "/cmd  ",
            "/cmd hi!there",
            "!!goto name",
            "a,b!c",
            "!!!",
            "/cmd my_cid_name",
            "/cmd nosuchthing",
            "/cmd avatarjump %s%n"};
}
// The tool dialogs' data files (name, text): the dummy filters, the weapon types and a land and a sea skill list;
// profile files, so they are also seeds of the profile reader's fuzzer.
inline std::vector<std::pair<std::string, std::string>> ToolDataFiles()
{
    return {
        {"EffectDummy.ini", "[R_hand01]\r\nCNT=2\r\n1=sword\r\n2=trail\r\n[head]\r\nCNT=3\r\n1=hat\r\n3=halo\r\n"},
        {"SoundDummy.ini", "[R_foot]\r\nCNT=1\r\n1=step\r\n[head]\r\nCNT=-4\r\n"},
        {"SkillWeaponType.ini", "[SKILLWEAPONCOUNT]\r\nCount=2\r\n[SKILLWEAPONCODE]\r\nWEAPON_0=Sword(1000)\r\n"},
        {"hwSkill.ini", "[SKILLCOUNT]\r\nCount=2\r\n[SKILLINDEX]\r\nINDEX_0=ck001700\r\nINDEX_0_ACTTYPE=2\r\n"
                        "INDEX_1=ck001800\r\n"},
        {"seaskill.ini", "[SKILLCOUNT]\r\nCount=1\r\n[SKILLINDEX]\r\nINDEX_0=sk000100\r\nINDEX_0_ACTTYPE=11\r\n"},
    };
}
} // namespace DevSeedTexts
