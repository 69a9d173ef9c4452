// skillgen: writes the demo installation's skill tables, skill icons, the demo items' icons and the ship slots':
//
//   skillgen DATATABLE ICONS [SETTING]
//                               the character skill, spell and ship skill tables and their resource tables in the
//                               data-table folder (which the table skeleton wrote), the skeleton's pet items made
//                               combat pets, the icon sheets in ICONS; with SETTING also the demo classes' letters
//                               as their class records' names and those letters' skill lists of the tool dialogs
//                               ("hwSkill.ini", "hpSkill.ini", "heSkill.ini", "hnSkill.ini") in the setting folder
//
// Exit code 0 on success, 1 when a file cannot be written, 2 on usage.
#include "DemoSkillTables.h"
#include "ToolUsage.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

// The usage text: --help prints it; a wrong option or argument prints it on stderr (exit code 2).
constexpr const char* USAGE =
    "usage: skillgen DATATABLE ICONS [SETTING]\n"
    "Writes the demo installation's skill tables into DATATABLE and the skill icon sheets into ICONS.\n"
    "  SETTING  names the demo classes by their letters and writes their skill lists for the tool dialogs there\n"
    "No options.\n";

int main(int argc, char** argv)
{
    if (const int iExit = ToolUsage::Check(argc, argv, USAGE); iExit >= 0)
        return iExit;
    if (argc != 3 && argc != 4)
    {
        std::fputs(USAGE, stderr);
        return 2;
    }
    std::error_code kError;
    std::filesystem::create_directories(argv[2], kError);
    if (!DemoSkillTables::Write(argv[1]) || !DemoSkillTables::WriteIcons(argv[2]) ||
        !DemoSkillTables::WriteShipIcons(argv[2]) || !DemoSkillTables::MarkCombatPets(argv[1]))
    {
        std::fprintf(stderr, "skillgen: cannot write the skill tables below %s or the icons below %s\n", argv[1],
                     argv[2]);
        return 1;
    }
    if (argc == 4)
    {
        std::filesystem::create_directories(argv[3], kError);
        bool bWritten = DemoSkillTables::NameDemoClasses(argv[1]);
        for (int32_t iClass = 0; iClass < DemoSkillTables::DEMO_CLASS_COUNT; ++iClass)
        {
            const std::string kList = DemoSkillTables::ClassSkillList(iClass);
            std::ofstream kFile(std::filesystem::path(argv[3]) / DemoSkillTables::DEMO_CLASS_SKILL_LISTS[iClass],
                                std::ios::binary);
            kFile.write(kList.data(), std::streamsize(kList.size()));
            bWritten = bool(kFile.flush()) && bWritten;
        }
        if (!bWritten)
        {
            std::fprintf(stderr, "skillgen: cannot write the demo classes' names below %s or their skill lists in %s\n",
                         argv[1], argv[3]);
            return 1;
        }
    }
    return 0;
}
