// The program entry's helpers: the service region from the command line and the crash report's texts.
#include <gtest/gtest.h>

#include <string>

#include "CAppServiceRegion.h"
#include "ClientEntry.h"

TEST(ClientEntryTest, RegionWordsAreSearchedInTheirOrderCaseSensitively)
{
    struct Case
    {
        const char* pcCommandLine;
        int32_t iRegion;
    };
    const Case akCases[] = {
        {"", 2},           {"ITALIAN GERMAN", 3}, // the search order decides, not the position
        {"german", 2},                            // lower case is no region word
        {"ITALIAN", 4},    {"xSPANISHx", 5},      // anywhere in the text
        {"PORTUGUESE", 6}, {"FRENCH TURKISH", 7}, {"TURKISH", 8}, {"KOREAN", 2},
    };
    for (const Case& kCase : akCases)
        EXPECT_EQ(GetServiceRegionOfCommandLine(kCase.pcCommandLine), kCase.iRegion) << kCase.pcCommandLine;
    EXPECT_EQ(GetServiceRegionOfCommandLine(nullptr), 2);
}

TEST(ClientEntryTest, RegionIsWrittenOnlyWhileUnset)
{
    CAppServiceRegion* pkRegion = CAppServiceRegion::GetInstance();
    const int32_t iSaved = pkRegion->GetRegion();
    pkRegion->SetRegion(CAppServiceRegion::REGION_UNSET);
    EXPECT_TRUE(ParseServiceRegion("launcher FRENCH"));
    EXPECT_EQ(pkRegion->GetRegion(), 7);
    EXPECT_TRUE(ParseServiceRegion("GERMAN"));
    EXPECT_EQ(pkRegion->GetRegion(), 7);
    pkRegion->SetRegion(iSaved);
}

TEST(ClientEntryTest, CrashReportTextsCarryTheStartTimeAndVersion)
{
    SYSTEMTIME kTime = {};
    kTime.wYear = 2026;
    kTime.wMonth = 3;
    kTime.wDay = 7;
    kTime.wHour = 9;
    kTime.wMinute = 5;
    std::string kStart;
    std::string kName;
    MakeCrashReportTexts(kTime, kStart, kName);
    EXPECT_EQ(kStart, "Start Time: 2026/03/07, Time 09:05\n* Taluvesta ver2.00.01");
    EXPECT_EQ(kName, "CrashLog\\crash[2026_03_07][Time 09 05].log");
}
