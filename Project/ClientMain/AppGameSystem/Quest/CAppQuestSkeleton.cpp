/*
 * Generates a small, repeatable set of quest data on disk. MakeQuest builds quest k purely from
 * its number, with hand-made cases for 0 to 4 and a pattern for the rest. Write saves one XML file
 * for each quest, collects the texts into one string table per region, and finishes with the two
 * index files. Codes come from MakeCode throughout, which keeps file names, index entries and
 * prerequisites in step.
 */
#include "CAppQuestSkeleton.h"

#include <cstdio>
#include <string>
#include <vector>

#include "CAppDataTableSkeleton.h"
#include "CAppPathManager.h"
#include "CAppQuestStringData.h"
#include "CQuest.h"
#include "NiEngineFile.h"
#include "NiEngineFileSystem.h"

namespace
{
std::string Code(const char* pcPrefix, std::uint32_t k)
{
    return CAppDataTableSkeleton::MakeCode(pcPrefix, k);
}

// Widens byte by byte, which is right only for ASCII; Korean text has to be given as a u""
// literal, as Write does.
std::u16string Wide(const std::string& kAscii)
{
    return std::u16string(kAscii.begin(), kAscii.end());
}

CQuestWorkDef Work(std::int32_t iType, const std::string& kValue, std::int32_t iValue, std::uint16_t usCount)
{
    CQuestWorkDef kWork;
    kWork.m_iType = iType;
    kWork.m_kValue = kValue;
    kWork.m_iValue = iValue;
    kWork.m_usCount = usCount;
    return kWork;
}

bool WriteText(const std::string& kPath, const std::string& kText)
{
    NiEngineFile* pkFile = NiEngineFile::Create(kPath.c_str(), NiEngineFile::WRITE_ONLY);
    // A short write or a failed flush counts as failure. The delete below runs on each path and
    // accepts null.
    const bool bWritten = pkFile && pkFile->IsOpen() &&
                          pkFile->Write(kText.data(), std::uint32_t(kText.size())) == kText.size() && pkFile->Flush();
    delete pkFile;
    return bWritten;
}

// The code serves as element name and attribute alike, so it must be a valid XML name. With no
// codes the result is an index with an empty root.
std::string IndexText(const std::string* pkCodes, std::size_t uiCount)
{
    std::string kText = "<?xml version=\"1.0\" encoding=\"euc-kr\" ?>\n<QuestIndex>\n"
                        "    <!-- one entry per quest, in the order of the store -->\n";
    for (std::size_t i = 0; i < uiCount; ++i)
        kText += "    <" + pkCodes[i] + " QuestCode=\"" + pkCodes[i] + "\" />\n";
    return kText + "</QuestIndex>\n";
}
} // namespace

std::string CAppQuestSkeleton::MakeCode(std::uint32_t k)
{
    char acCode[16];
    // Numbers start at 1: k = 0 gives qt0001. The modulo holds the number to four digits, so k =
    // 9999 gives qt0000 and k = 10000 gives qt0001 again; codes are distinct only for up to 10000
    // quests.
    std::snprintf(acCode, sizeof(acCode), "qt%04u", unsigned(k + 1) % 10000u);
    return acCode;
}

// Sets common values first, lets the switch override them for each case, and adds the texts last,
// since they depend on the final code and works.
CQuest CAppQuestSkeleton::MakeQuest(std::uint32_t k)
{
    CQuest kQuest;
    kQuest.m_kCode = MakeCode(k);
    kQuest.m_ulETSerial = 1000 + k;
    kQuest.m_kSourceArea = "harbour";
    kQuest.m_kOccur.m_iLvType = 0;
    // Levels run from 1 to 50 and start over: k = 49 gives 50, k = 50 gives 1. Cases 3 and 4 set
    // their own.
    kQuest.m_kOccur.m_usLv = std::uint16_t(1 + k % 50);
    kQuest.m_kOccur.m_iLvLimType = 2;
    kQuest.m_kOccur.m_iLvOptimizeType = 2;
    for (int i = 0; i < 5; ++i)
        kQuest.m_kOccur.m_aucClass[i] = 1;
    kQuest.m_kSupplier = Code("me", 0);
    kQuest.m_iExp = std::int32_t(100 + 10 * k);
    kQuest.m_iMoney = 50;
    CQuestItem kGiven;
    kGiven.m_iKind = 22;
    kGiven.m_kCode = Code("ci", 0);
    kGiven.m_usAmount = 2;
    CQuestItem kReward;
    kReward.m_iKind = 0;
    kReward.m_kCode = Code("ah", 0);
    kReward.m_usAmount = 1;
    switch (k)
    {
    case 0: // hunt, then bring what the monsters drop; offered and rewarded by the second merchant, whom the demo
            // town holds
        kQuest.m_kSourceObject = Code("me", 1);
        kQuest.m_kSupplier = Code("me", 1);
        kQuest.m_kGiveItems.Add(kGiven);
        kQuest.m_kSelectItems.Add(kReward);
        kQuest.m_ucSelectableCount = 1;
        // The loot and the second work must name the same item code, or the monsters would never
        // drop what the quest asks for.
        kQuest.m_kLoots.Add({Code("mt", 0), 500, Code("qi", 0)});
        kQuest.m_kWorks.Add(Work(2, Code("mt", 0), 0, 3));
        kQuest.m_kWorks.Add(Work(3, Code("qi", 0), 0, 3));
        break;
    case 1: // follows the first: meet the second merchant
        kQuest.m_kSourceObject = Code("me", 0);
        // Cases 1 and 2 form a chain through the prerequisite: qt0002 needs qt0001, and qt0003
        // needs qt0002.
        kQuest.m_kOccur.m_kBeforeQuest = MakeCode(0);
        kQuest.m_kWorks.Add(Work(1, Code("me", 1), 0, 1));
        break;
    case 2: // follows the second: meet the guard, then escort it
        kQuest.m_kSourceObject = Code("me", 1);
        kQuest.m_kOccur.m_kBeforeQuest = MakeCode(1);
        kQuest.m_kOccur.m_aucClass[1] = 0;
        kQuest.m_kWorks.Add(Work(1, Code("gu", 0), 0, 1));
        kQuest.m_kWorks.Add(Work(4, Code("gu", 0), 0, 1));
        // The position belongs to the second work, so both Add calls must come before it.
        kQuest.m_kWorks[1].m_kPosMap = "harbour";
        kQuest.m_kWorks[1].m_fPosX = 120.5f;
        kQuest.m_kWorks[1].m_fPosY = -42.25f;
        break;
    case 3: // a quest scroll's sea quest
        kQuest.m_iSourceType = 1;
        kQuest.m_kSourceObject = Code("qs", 0);
        kQuest.m_kOccur.m_iLvType = 1;
        kQuest.m_kOccur.m_usLv = 5;
        kQuest.m_kOccur.m_iLvLimType = 1;
        kQuest.m_kOccur.m_usLvLim = 20;
        kQuest.m_kOccur.m_iCoolTimeMin = 30;
        kQuest.m_iRewardLvType = 1;
        kQuest.m_iRepeatableCount = 3;
        kQuest.m_kWorks.Add(Work(18, "", 2, 1));
        break;
    case 4: // a tutorial quest offered by a guard
        kQuest.m_kSourceObject = Code("gu", 0);
        kQuest.m_ucTutorial = 1;
        kQuest.m_kOccur.m_usLv = 10;
        kQuest.m_kWorks.Add(Work(9, "", 1, 1));
        break;
    default:
        // Even and odd numbers alternate between two NPCs and two monsters, and the count runs
        // from 1 to 9: k = 5 uses index 1 for both and asks for 6, k = 9 asks for 1.
        kQuest.m_kSourceObject = Code("me", k % 2);
        kQuest.m_kGiveItems.Add(kGiven);
        kQuest.m_kSelectItems.Add(kReward);
        kQuest.m_ucSelectableCount = 1;
        kQuest.m_kWorks.Add(Work(2, Code("mt", k % 2), 0, std::uint16_t(1 + k % 9)));
        break;
    }
    kQuest.m_kTitle = Wide(kQuest.m_kCode + " title");
    kQuest.m_kDesc = Wide("What " + kQuest.m_kCode + " asks of the player.");
    // Runs after the switch, when the number of works is known; the texts count from 1.
    for (std::size_t i = 0; i < kQuest.m_kWorks.Size(); ++i)
        kQuest.m_kWorks[i].m_kText = Wide("Mission " + std::to_string(i + 1) + " of " + kQuest.m_kCode);
    kQuest.m_kPreDlg = Wide("Have you a moment? (" + kQuest.m_kCode + ")");
    kQuest.m_kStartDlg = Wide("Then go. (" + kQuest.m_kCode + ")");
    kQuest.m_kRunDlg = Wide("Not done yet? (" + kQuest.m_kCode + ")");
    kQuest.m_kFinishDlg = Wide("Well done. (" + kQuest.m_kCode + ")");
    return kQuest;
}

// Stops at the first failure and returns false, leaving the files written so far in place. A null
// or empty folder fails before anything is created.
bool CAppQuestSkeleton::Write(const char* pcFolder, std::uint32_t uiQuests)
{
    std::string kFolder = pcFolder ? pcFolder : "";
    if (kFolder.empty() || !NiCreateDirectoryRecursive(kFolder.c_str()))
        return false;
    if (kFolder.back() != '/' && kFolder.back() != '\\')
        kFolder += '/';

    std::vector<std::string> kCodes;
    // One table per region, indexed by region number. Each gathers the texts of all quests, so the
    // tables can be saved only after the quest loop.
    std::vector<CAppQuestStringData> kTexts(CAppPathManager::REGION_COUNT);
    for (std::uint32_t k = 0; k < uiQuests; ++k)
    {
        const CQuest kQuest = MakeQuest(k);
        kCodes.push_back(kQuest.m_kCode);
        // The quest file alone; the texts of every region follow below.
        if (!kQuest.WriteQuestFile((kFolder + kQuest.m_kCode + ".xml").c_str()))
            return false;
        for (std::int32_t iRegion = 0; iRegion < CAppPathManager::REGION_COUNT; ++iRegion)
        {
            CAppQuestStringData& kTable = kTexts[std::size_t(iRegion)];
            const std::string kRegion = CAppPathManager::GetRegionCode(iRegion);
            const char* pcCode = kQuest.m_kCode.c_str();
            // The Korean texts in Korean, so the code-page conversion is exercised.
            const std::u16string kTitle =
                iRegion == 0 ? u"첫 임무 " + Wide(kQuest.m_kCode) : kQuest.m_kTitle + Wide(" (" + kRegion + ")");
            kTable.Set(pcCode, "Title", kTitle);
            // Room for three mission keys: a quest with a fourth work would read past this array,
            // so extend it before MakeQuest adds more. The quests made here have at most two.
            static const char* const s_apcMissions[3] = {"Mission1", "Mission2", "Mission3"};
            for (std::size_t i = 0; i < kQuest.m_kWorks.Size(); ++i)
                kTable.Set(pcCode, s_apcMissions[i], kQuest.m_kWorks[i].m_kText);
            kTable.Set(pcCode, "desc", kQuest.m_kDesc);
            kTable.Set(pcCode, "preDlg", kQuest.m_kPreDlg);
            kTable.Set(pcCode, "startDlg", kQuest.m_kStartDlg);
            kTable.Set(pcCode, "runDlg", kQuest.m_kRunDlg);
            kTable.Set(pcCode, "finishDlg", kQuest.m_kFinishDlg);
        }
    }
    for (std::int32_t iRegion = 0; iRegion < CAppPathManager::REGION_COUNT; ++iRegion)
    {
        const std::string kPath = kFolder + "StringData_" + CAppPathManager::GetRegionCode(iRegion) + ".in_";
        if (!kTexts[std::size_t(iRegion)].Save(kPath.c_str()))
            return false;
    }
    std::vector<std::string> kList;
    // The list names the third and first quests, so it is filled only when at least three were
    // written; otherwise its index is written without entries.
    if (uiQuests > 2)
        kList = {MakeCode(2), MakeCode(0)};
    // The indexes come last, so they are written only once each quest file and string table they
    // rely on has been saved.
    return WriteText(kFolder + "QuestIndex.xml", IndexText(kCodes.data(), kCodes.size())) &&
           WriteText(kFolder + "QuestListIndex.xml", IndexText(kList.data(), kList.size()));
}
