/*
 * Turns two built-in record lists into tutorial tables and writes them to disk for each region.
 * Write calls MakeTable once for the full table and once for the basic one; MakeTable takes the
 * label-and-value text from MakeText and widens it to UTF-16 bytes. The same two byte arrays then
 * go out under every region's file name. Nothing is kept between calls, and the first folder or
 * file failure ends the run with false.
 */
#include "CAppTutorialSkeleton.h"

#include <cstdio>

#include "CAppPathManager.h"
#include "NiEngineFileSystem.h"

namespace
{
// One row for both tables. The basic rows leave title, tab, tree and text empty, and
// MakeText(true) never reads those four.
struct TutorialSkeletonRecord
{
    const char* pcCode;
    const char* pcTitle;
    const char* pcTab;
    const char* pcTree;
    const char* pcLand;
    const char* pcSea;
    const char* pcMain;
    // Some classes carry an extra value after a comma, as in "OPEN,UID_CHARINVENVIEW" or "L,2".
    const char* pcSub;
    const char* pcArea;
    const char* pcImage;
    // May span several lines, joined by \r\n inside the string.
    const char* pcText;
};

// Documents (codes up to 100) in both tabs, and pages (tab "NONE", a land window that level 99 misses).
const TutorialSkeletonRecord s_akTutorialRecords[] = {
    {"1", "TUTORIAL_DOC_DEATH", "SYSTEM", "TUTORIAL_TREE_BASICS", "0~0", "0~0", "BATTLE", "DIE", "NULL", "NULL",
     "When you fall, choose where to rise again.\r\n <GREEN>A town revives you at once.\r\nA field waits a moment."},
    {"2", "TUTORIAL_DOC_PARTY", "INTERFACE", "TUTORIAL_TREE_WINDOWS", "0~0", "0~0", "COMMUNITY", "JOINPARTY", "NULL",
     "NULL", "Party members share experience.\r\nThe party window lists them."},
    {"3", "TUTORIAL_DOC_QUEST", "SYSTEM", "TUTORIAL_TREE_BASICS", "0~0", "0~0", "QUEST", "COMPLETE", "NULL", "NULL",
     "A finished quest is reported to its giver.\r\nOpen the quest window to follow your quests."},
    {"4", "TUTORIAL_DOC_TOWN", "SYSTEM", "TUTORIAL_TREE_BASICS", "1~30", "0~0", "AREA", "LAND", "LAND",
     "tutorial_help.png", "Towns hold shops, the bank and quest givers.\r\nTalk to anyone with a mark above."},
    {"5", "TUTORIAL_DOC_BAG", "INTERFACE", "TUTORIAL_TREE_WINDOWS", "0~0", "0~0", "UI", "OPEN,UID_CHARINVENVIEW",
     "NULL", "NULL", "Your bag holds what you carry.\r\nDrag an item to a quick slot to use it fast."},
    {"6", "TUTORIAL_DOC_SKILLBOOK", "INTERFACE", "TUTORIAL_TREE_WINDOWS", "0~0", "0~0", "ITEM", "IN,SKILLBOOK", "NULL",
     "NULL", "A skill book teaches a skill.\r\nUse it from the bag."},
    {"7", "TUTORIAL_DOC_LEVEL", "SYSTEM", "TUTORIAL_TREE_BASICS", "0~0", "0~0", "LEVEL", "L,2", "NULL", "NULL",
     "Each level brings status points.\r\nSpend them in the character window."},
    {"101", "TUTORIAL_DOC_TOWN", "NONE", "NONE", "1~1", "0~0", "AREA", "LAND", "TOWN", "NULL", "first page"},
    {"102", "TUTORIAL_DOC_QUEST", "NONE", "NONE", "1~5", "0~0", "TARGETING", "NPC", "NULL", "tutorial_page02.png",
     "second page"},
    {"103", "TUTORIAL_DOC_QUEST", "NONE", "NONE", "1~5", "0~0", "QUEST", "ACCSLOT", "NULL", "tutorial_page03.png",
     "third page"},
};

// The basic table: six pairs after the code.
const TutorialSkeletonRecord s_akBasicTutorialRecords[] = {
    {"8", "", "", "", "0~0", "0~0", "SKILL", "POINTGET", "NULL", "NULL", ""},
    {"104", "", "", "", "1~3", "0~0", "BATTLE", "KILLMONSTER", "FIELD", "tutorial_page04.png", ""},
};

// Puts a zero high byte after each char, so "A" becomes 41 00 and n chars give 2 + 2n bytes. This
// is right only while the records stay plain ASCII: the bytes of a multi-byte character would each
// become a separate UTF-16 unit.
std::vector<std::uint8_t> TutorialUtf16Bytes(const std::string& kText)
{
    std::vector<std::uint8_t> kBytes = {0xFF, 0xFE};
    for (const char c : kText)
    {
        kBytes.push_back(std::uint8_t(c));
        kBytes.push_back(0);
    }
    return kBytes;
}

// Replaces an existing file. Binary mode matters, because text mode on Windows would put an extra
// byte before each 0A and break the two-byte units.
bool WriteTutorialBytes(const std::string& kPath, const std::vector<std::uint8_t>& kBytes)
{
    FILE* pkOut = std::fopen(kPath.c_str(), "wb");
    if (!pkOut)
        return false;
    const bool bWritten = std::fwrite(kBytes.data(), 1, kBytes.size(), pkOut) == kBytes.size();
    // fclose stands first so that the file is closed even after a short write. Its result counts
    // too, since buffered bytes may fail only when they are flushed.
    return std::fclose(pkOut) == 0 && bWritten;
}
} // namespace

std::string CAppTutorialSkeleton::MakeText(bool bBasic)
{
    std::string kText;
    // Basic records have no TITLE, TAB, TREE or TEXT, and no end line: each value fits on one
    // line. The first record starts CODE, 8, LANDLEVEL, 0~0, each on its own line.
    if (bBasic)
    {
        for (const TutorialSkeletonRecord& k : s_akBasicTutorialRecords)
            kText += std::string("CODE\r\n") + k.pcCode + "\r\nLANDLEVEL\r\n" + k.pcLand + "\r\nSEALEVEL\r\n" +
                     k.pcSea + "\r\nMAINEVENT\r\n" + k.pcMain + "\r\nSUBEVENT\r\n" + k.pcSub + "\r\nAREA\r\n" +
                     k.pcArea + "\r\nIMAGE\r\n" + k.pcImage + "\r\n";
        return kText;
    }
    // TEXT comes last and is closed by __END, because its value can itself contain line breaks and
    // so has no fixed number of lines.
    for (const TutorialSkeletonRecord& k : s_akTutorialRecords)
        kText += std::string("CODE\r\n") + k.pcCode + "\r\nTITLE\r\n" + k.pcTitle + "\r\nTAB\r\n" + k.pcTab +
                 "\r\nTREE\r\n" + k.pcTree + "\r\nLANDLEVEL\r\n" + k.pcLand + "\r\nSEALEVEL\r\n" + k.pcSea +
                 "\r\nMAINEVENT\r\n" + k.pcMain + "\r\nSUBEVENT\r\n" + k.pcSub + "\r\nAREA\r\n" + k.pcArea +
                 "\r\nIMAGE\r\n" + k.pcImage + "\r\nTEXT\r\n" + k.pcText + "\r\n__END\r\n";
    return kText;
}

std::vector<std::uint8_t> CAppTutorialSkeleton::MakeTable(bool bBasic)
{
    return TutorialUtf16Bytes(MakeText(bBasic));
}

// A null or empty folder is refused before anything is created. On a later failure the files
// already written stay on disk.
bool CAppTutorialSkeleton::Write(const char* pcFolder)
{
    std::string kFolder = pcFolder ? pcFolder : "";
    if (kFolder.empty())
        return false;
    kFolder += "/Tutorial";
    if (!NiCreateDirectoryRecursive(kFolder.c_str()))
        return false;
    // Both tables are built before the loop because their content does not depend on the region;
    // only the file name does.
    const std::vector<std::uint8_t> kFull = MakeTable(false);
    const std::vector<std::uint8_t> kBasic = MakeTable(true);
    for (std::int32_t iRegion = 0; iRegion < CAppPathManager::REGION_COUNT; ++iRegion)
    {
        const std::string kRegion = CAppPathManager::GetRegionCode(iRegion);
        if (!WriteTutorialBytes(kFolder + "/Tutorial_" + kRegion + ".dat", kFull) ||
            !WriteTutorialBytes(kFolder + "/BasicTutorial_" + kRegion + ".dat", kBasic))
            return false;
    }
    return true;
}
