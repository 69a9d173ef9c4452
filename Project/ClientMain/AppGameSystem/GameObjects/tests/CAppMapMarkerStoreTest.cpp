/*
 * Feeds generated marker records to CAppMapMarkerStore and reads them back. The store files a
 * record under the current map of CAppMapInfoTable, and lookups go by that map's resource name, so
 * a test switches maps by changing the current ID. The static readers work on the raw record bytes
 * and need no store. A last test compares seed files on disk with the writer's output.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "CAppMapInfo.h"
#include "CAppMapInfoTable.h"
#include "CAppObjectNpcServices.h"
#include "CAppObjectServices.h"
#include "MarkerRecordWriter.h"
#include "TestPaths.h"

namespace
{
// Counts the quest mark refreshes the store asks for; the other services come from the base class.
class CountingServices : public CAppObjectNpcServicesAbsent
{
public:
    void RefreshNpcMarks() override { ++m_iRefreshes; }
    int m_iRefreshes = 0;
};

class MapMarkerStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CAppObjectNpcServices::Set(&m_kServices);
        CAppMapInfoTable* pkMaps = CAppMapInfoTable::GetInstance();
        CAppMapInfo* pkTown = new CAppMapInfo(3, 0, "T01");
        pkTown->SetResName("Town");
        pkMaps->AddRecord(pkTown);
        CAppMapInfo* pkSea = new CAppMapInfo(4, 2, "S01");
        pkSea->SetResName("Sea");
        pkMaps->AddRecord(pkSea);
        // Records are stored for the current map, so the tests begin on "Town".
        pkMaps->SetCurrentMapID(3);
    }
    void TearDown() override
    {
        // The store keeps the first record per map, so one left alive would refuse the next test's
        // records.
        CAppMapMarkerStore::DestroyInstance();
        CAppMapInfoTable::DestroyInstance();
        // The services object is a member of this fixture, so the global pointer must be cleared
        // before it dies.
        CAppObjectNpcServices::Set(nullptr);
    }
    CountingServices m_kServices;
};

TEST_F(MapMarkerStoreTest, FirstRecordPerMapWinsAndOnlyANewNpcListRefreshesQuestMarks)
{
    CAppMapMarkerStore& kStore = *CAppMapMarkerStore::GetInstance();
    const std::vector<uint8_t> kFirst = WriteMarkerRecord(2, 2, 100);
    const std::vector<uint8_t> kSecond = WriteMarkerRecord(3, 3, 500);
    EXPECT_TRUE(kStore.StoreNpcList(kFirst.data(), kFirst.size()));
    EXPECT_FALSE(kStore.StoreNpcList(kSecond.data(), kSecond.size()));
    // The refused second record must not count: one refresh for one accepted list.
    EXPECT_EQ(m_kServices.m_iRefreshes, 1);
    // The bytes just refused as an NPC list are accepted here, because each list keeps its own
    // first record.
    EXPECT_TRUE(kStore.StoreList2(kSecond.data(), kSecond.size()));
    EXPECT_TRUE(kStore.StoreList3(kSecond.data(), kSecond.size()));
    EXPECT_EQ(m_kServices.m_iRefreshes, 1);

    const uint8_t* pucTown = kStore.GetNpcList("Town");
    ASSERT_NE(pucTown, nullptr);
    EXPECT_EQ(CAppMapMarkerStore::GetEntryCount(pucTown), 2u);
    CAppMapMarkerEntry kEntry{};
    ASSERT_TRUE(CAppMapMarkerStore::GetEntry(pucTown, 1, kEntry));
    // Entries are 10 apart from the start value: 100 + 1 x 10. The refused record would have given
    // 510.
    EXPECT_EQ(kEntry.m_iX, 110);
    EXPECT_EQ(kStore.GetNpcList("Sea"), nullptr);
    EXPECT_NE(kStore.GetList2("Town"), nullptr);

    // Another map keeps its own first record.
    CAppMapInfoTable::GetInstance()->SetCurrentMapID(4);
    EXPECT_TRUE(kStore.StoreNpcList(kSecond.data(), kSecond.size()));
    EXPECT_EQ(CAppMapMarkerStore::GetEntryCount(kStore.GetNpcList("Sea")), 3u);
    EXPECT_EQ(m_kServices.m_iRefreshes, 2);

    // The current map is 4 here, yet the list of "Town" goes too: clearing is not limited to the
    // current map.
    kStore.Clear(CAppMapMarkerStore::LIST_NPC);
    EXPECT_EQ(kStore.GetNpcList("Town"), nullptr);
}

TEST_F(MapMarkerStoreTest, ShortRecordsAreRefusedAndReadersClampTheCount)
{
    CAppMapMarkerStore& kStore = *CAppMapMarkerStore::GetInstance();
    const std::vector<uint8_t> kFull = WriteMarkerRecord(64, 200);
    // One byte short is enough to be refused. Nothing is kept, so the full record below still
    // counts as the first.
    EXPECT_FALSE(kStore.StoreNpcList(kFull.data(), kFull.size() - 1));
    EXPECT_EQ(kStore.GetNpcList("Town"), nullptr);
    EXPECT_TRUE(kStore.StoreNpcList(kFull.data(), kFull.size()));
    const uint8_t* pucRecord = kStore.GetNpcList("Town");
    // The record is written with 64 and 200, and the reader answers 64. Index 63 is therefore the
    // last valid one and 64 is refused.
    EXPECT_EQ(CAppMapMarkerStore::GetEntryCount(pucRecord), 64u);
    CAppMapMarkerEntry kEntry{};
    EXPECT_TRUE(CAppMapMarkerStore::GetEntry(pucRecord, 63, kEntry));
    EXPECT_FALSE(CAppMapMarkerStore::GetEntry(pucRecord, 64, kEntry));

    // No map has ID 99, so there is no name to file the record under and even a full record is
    // refused.
    CAppMapInfoTable::GetInstance()->SetCurrentMapID(99);
    EXPECT_FALSE(kStore.StoreList2(kFull.data(), kFull.size()));
}

TEST_F(MapMarkerStoreTest, NpcCodesAreFoundIgnoringCase)
{
    const std::vector<uint8_t> kRecord = WriteMarkerRecord(5, 5);
    CAppMapMarkerEntry kEntry{};
    ASSERT_TRUE(CAppMapMarkerStore::FindNpc(kRecord.data(), "N3", kEntry));
    // Entry 3 of the five lies at 3 x 10; "n7" is past the last one.
    EXPECT_EQ(kEntry.m_iX, 30);
    EXPECT_FALSE(CAppMapMarkerStore::FindNpc(kRecord.data(), "n7", kEntry));
}

// The committed seeds of fuzz_markerstore are the writer's output (0, 1 and 64 entries).
TEST(MapMarkerSeeds, CorpusMatchesTheRecordWriter)
{
    const std::string kDirPath = TestPath("TALUVESTA_MARKER_SEEDS", "source:fuzz/corpus/fuzz_markerstore");
    const char* pcDir = kDirPath.c_str();
    const struct
    {
        const char* m_pcName;
        uint8_t m_ucList;
        uint32_t m_uiEntries;
    } akSeeds[] = {{"empty.bin", 0, 0}, {"one.bin", 1, 1}, {"full.bin", 2, 64}};
    for (const auto& kSeed : akSeeds)
    {
        std::ifstream kFile(std::string(pcDir) + "/" + kSeed.m_pcName, std::ios::binary);
        // Stream buffer iterators copy the bytes without skipping whitespace. A file that cannot
        // be opened reads as empty, and the failure message names the seed.
        const std::vector<uint8_t> kRead{std::istreambuf_iterator<char>(kFile), std::istreambuf_iterator<char>()};
        EXPECT_EQ(kRead, WriteMarkerSeed(kSeed.m_ucList, kSeed.m_uiEntries)) << kSeed.m_pcName;
    }
}
} // namespace
