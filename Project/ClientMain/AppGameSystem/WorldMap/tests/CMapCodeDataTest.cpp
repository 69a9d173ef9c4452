// The map code raster on generated files: the settings rectangle, the area table, the raster and the six errors.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "CMapCodeData.h"

namespace
{
// Each test gets its own temporary folder, writes the settings, area table and raster it needs
// there, and loads them through Create.
class CMapCodeDataTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp replaces the six X characters in place, so this has to be a writable array and
        // not a pointer to a literal.
        char acFolder[] = "/tmp/mapcodeXXXXXX";
        ASSERT_NE(mkdtemp(acFolder), nullptr);
        // File names are appended by plain string concatenation, so the folder must end in a
        // slash.
        m_kFolder = std::string(acFolder) + "/";
    }
    void TearDown() override
    {
        std::error_code kError;
        // The overload with an error code reports failure without throwing, so cleaning up can't
        // abort the test run.
        std::filesystem::remove_all(m_kFolder, kError);
    }
    void Write(const std::string& kName, const std::string& kText)
    {
        const std::filesystem::path kPath = m_kFolder + kName;
        // An output stream creates a file but not its folder, and names such as "m/mfp.raw" need
        // the subfolder first.
        std::filesystem::create_directories(kPath.parent_path());
        // The temporary stream closes at the end of the statement, so the file is complete before
        // Create reads it. Binary mode keeps the raster bytes unaltered.
        std::ofstream(kPath, std::ios::binary) << kText;
    }
    // Settings of map "m": LEFT 1000, TOP 5000, WIDTH 5120, HEIGHT 2560 unless replaced.
    void WriteSettings(const std::string& kKeys = "LEFT=1000\nTOP=5000\nWIDTH=5120\nHEIGHT=2560\n")
    {
        Write("Foot.ini", "[m]\n" + kKeys);
    }
    // A raster whose cell (c, r) holds (c + r) % 3, and its area table.
    void WriteRaster(std::size_t stSize = CMapCodeData::RASTER_SIZE)
    {
        std::string kCells(stSize, '\0');
        // Cells are stored row by row with 512 to a row: index 1025 is column 1, row 2, and holds
        // (1 + 2) % 3 = 0.
        for (std::size_t st = 0; st < stSize; ++st)
            kCells[st] = static_cast<char>((st % 512 + st / 512) % 3);
        Write("m/mfp.raw", kCells);
    }
    std::unique_ptr<CMapCodeData> Create(std::string& kError)
    {
        // The starting text shows up in the comparison if Create fails without writing a message.
        char acError[128] = "unchanged";
        std::unique_ptr<CMapCodeData> pkData(
            CMapCodeData::Create("m", acError, sizeof acError, m_kFolder.c_str(), "Foot.ini", "fp"));
        // The buffer is read only after a failure; success gives an empty string.
        kError = pkData ? "" : acError;
        return pkData;
    }
    std::string m_kFolder;
};

TEST_F(CMapCodeDataTest, PositionsMapToCellsAndCellsToCodes)
{
    WriteSettings();
    Write("m/mfp.ini", "[MAP_ATTIBUTE]\nAREA_COUNT=2\n[AREA_ATTIBUTE]\nINDEX_0=1\nINDEX_0_CODE=ROAD\n"
                       "INDEX_1=2\nINDEX_1_CODE=ABCDEFGHIJK\n");
    WriteRaster();
    std::string kError;
    auto pkData = Create(kError);
    ASSERT_TRUE(pkData) << kError;
    // The rectangle is divided by 512 cells each way: 5120 / 512 = 10 and 2560 / 512 = 5.
    EXPECT_FLOAT_EQ(pkData->GetCellWidth(), 10.0f);
    EXPECT_FLOAT_EQ(pkData->GetCellHeight(), 5.0f);
    struct Case
    {
        float fX, fY, fCX, fCY;
    } akCases[] = {
        {1000.0f, 5000.0f, 0.0f, 0.0f},     // the north-west corner
        {6120.0f, 2440.0f, 511.0f, 511.0f}, // the south-east corner
        {0.0f, 9000.0f, 0.0f, 0.0f},        // west and north of the rectangle
        {99999.0f, -99999.0f, 511.0f, 511.0f}, {1015.0f, 4990.0f, 1.5f, 2.0f},
    };
    // Columns grow eastwards from LEFT and rows grow southwards from TOP, so y is subtracted:
    // (1015, 4990) gives 15 / 10 = 1.5 and 10 / 5 = 2. The south-east corner works out at 512 and
    // is held at 511; positions beyond the other two edges are held at 0.
    for (const Case& kCase : akCases)
    {
        float fX = kCase.fX, fY = kCase.fY;
        // WorldToCell overwrites its arguments with the cell position, hence the copies of the
        // case's values.
        pkData->WorldToCell(fX, fY);
        EXPECT_FLOAT_EQ(fX, kCase.fCX) << kCase.fX << "," << kCase.fY;
        EXPECT_FLOAT_EQ(fY, kCase.fCY) << kCase.fX << "," << kCase.fY;
    }
    EXPECT_EQ(pkData->GetCellValue(1, 2), 0);
    EXPECT_EQ(pkData->GetCode(1000.0f, 5000.0f), nullptr); // value 0 has no code
    // 1010 falls in column 1 of row 0, which holds 1, the value INDEX_0 ties to ROAD.
    EXPECT_STREQ(pkData->GetCode(1010.0f, 5000.0f), "ROAD");
    // Column 2 holds 2. Its code has 11 characters, the longest accepted here, since the failure
    // test expects 12 to be refused.
    EXPECT_STREQ(pkData->GetCode(1020.0f, 5000.0f), "ABCDEFGHIJK");
}

TEST_F(CMapCodeDataTest, OneCodeMapsNeedNoRaster)
{
    WriteSettings();
    // An area count of 0 selects the default code for the whole map. No raster is written, so
    // loading succeeds only if none is asked for.
    Write("m/mfp.ini", "[MAP_ATTIBUTE]\nAREA_COUNT=0\n[AREA_ATTIBUTE]\nDEFAULT_INDEX=4\nDEFAULT_CODE=SAND\n");
    std::string kError;
    auto pkData = Create(kError);
    ASSERT_TRUE(pkData) << kError;
    EXPECT_TRUE(pkData->IsSingleCode());
    // A position far outside the rectangle still gets the code, as no cell decides it.
    EXPECT_STREQ(pkData->GetCode(-1e9f, 1e9f), "SAND");
    EXPECT_STREQ(pkData->GetCode(2000.0f, 3000.0f), "SAND");
}

TEST_F(CMapCodeDataTest, EveryFailureNamesItsStep)
{
    const std::string kGood = "LEFT=1000\nTOP=5000\nWIDTH=5120\nHEIGHT=2560\n";
    // A valid table with one area, so the cases that use it fail only for their settings or
    // raster.
    const std::string kTable = "[MAP_ATTIBUTE]\nAREA_COUNT=1\n[AREA_ATTIBUTE]\nINDEX_0=1\nINDEX_0_CODE=ROAD\n";
    struct Case
    {
        const char* pcName;
        std::string kSettings;
        std::string kArea;
        std::size_t stRaster; // 0: no raster file
        const char* pcError;
    } akCases[] = {
        {"no left", "TOP=1\nWIDTH=1\nHEIGHT=1\n", kTable, CMapCodeData::RASTER_SIZE,
         "CMapCodeData::Load() ERROR >> LEFT"},
        {"no top", "LEFT=1\nWIDTH=1\nHEIGHT=1\n", kTable, CMapCodeData::RASTER_SIZE,
         "CMapCodeData::Load() ERROR >> TOP"},
        {"width text", "LEFT=1\nTOP=1\nWIDTH=STRINGX\nHEIGHT=1\n", kTable, CMapCodeData::RASTER_SIZE,
         "CMapCodeData::Load() ERROR >> WIDTH"},
        {"no height", "LEFT=1\nTOP=1\nWIDTH=1\n", kTable, CMapCodeData::RASTER_SIZE,
         "CMapCodeData::Load() ERROR >> HEIGHT"},
        {"12-character code", kGood,
         "[MAP_ATTIBUTE]\nAREA_COUNT=1\n[AREA_ATTIBUTE]\nINDEX_0=1\nINDEX_0_CODE=ABCDEFGHIJKL\n",
         CMapCodeData::RASTER_SIZE, "CMapCodeData::LoadMapDataInfo(m)"},
        {"missing entry", kGood, "[MAP_ATTIBUTE]\nAREA_COUNT=2\n[AREA_ATTIBUTE]\nINDEX_0=1\nINDEX_0_CODE=ROAD\n",
         CMapCodeData::RASTER_SIZE, "CMapCodeData::LoadMapDataInfo(m)"},
        {"no count", kGood, "[AREA_ATTIBUTE]\nINDEX_0=1\nINDEX_0_CODE=ROAD\n", CMapCodeData::RASTER_SIZE,
         "CMapCodeData::LoadMapDataInfo(m)"},
        {"long default", kGood, "[MAP_ATTIBUTE]\nAREA_COUNT=0\n[AREA_ATTIBUTE]\nDEFAULT_CODE=ABCDEFGHIJKL\n", 0,
         "CMapCodeData::LoadMapDataInfo(m)"},
        {"short raster", kGood, kTable, CMapCodeData::RASTER_SIZE - 1, "CMapCodeData::LoadMapRawDta(m)"},
        {"no raster", kGood, kTable, 0, "CMapCodeData::LoadMapRawDta(m)"},
    };
    // Each case breaks one input and leaves the rest good enough to reach that step. A WIDTH that
    // isn't a number is reported like a missing key, and a raster one byte short like an absent
    // one.
    for (const Case& kCase : akCases)
    {
        // Files of the previous case must go, or the "no raster" case would find the short raster
        // written just before it. Write creates the folder again.
        std::filesystem::remove_all(m_kFolder);
        WriteSettings(kCase.kSettings);
        Write("m/mfp.ini", kCase.kArea);
        if (kCase.stRaster)
            WriteRaster(kCase.stRaster);
        std::string kError;
        EXPECT_FALSE(Create(kError)) << kCase.pcName;
        // Comparing the whole message checks that loading stopped at the expected step, not merely
        // that it failed.
        EXPECT_EQ(kError, kCase.pcError) << kCase.pcName;
    }
}
} // namespace
