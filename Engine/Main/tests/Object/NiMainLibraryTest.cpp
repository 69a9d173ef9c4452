/*
 * Tests the start and stop of the main library on the engine that the test environment has already
 * started. The string table, the node pool and the lookup tables are shared by the whole process,
 * so a test that shuts the library down has to initialise it again before it ends.
 */
#include "NiMainLibrary.h"
#include "NiGlobalStringTable.h"
#include "NiLibraryRegistry.h"
#include "NiTNodePool.h"
#include "NiTPointerMap.h"

#include <gtest/gtest.h>

namespace
{
// The test environment has started the engine, and with it the main library.
TEST(NiMainLibraryTest, StartupRanTheMainLibrary)
{
    EXPECT_TRUE(NiLibraryRegistry::IsStarted());
    EXPECT_TRUE(NiMainLibrary::IsInitialized());
    EXPECT_NE(NiGlobalStringTable::Get(), nullptr);
}

TEST(NiMainLibraryTest, ASecondInitCreatesNothingTwice)
{
    NiGlobalStringTable* pkTable = NiGlobalStringTable::Get();
    // The handle is looked up again after the second Init. Finding the same one shows that the
    // table kept its contents; 17 is the length of the text.
    NiGlobalStringTable::GlobalStringHandle hName = NiGlobalStringTable::AddString("NiMainLibraryTest");
    NiMainLibrary::Init();
    EXPECT_EQ(NiGlobalStringTable::Get(), pkTable);
    EXPECT_EQ(NiGlobalStringTable::FindString("NiMainLibraryTest", 17), hName);
    // Gives back the reference taken by AddString.
    NiGlobalStringTable::DecRefCount(hName);
}

TEST(NiMainLibraryTest, ShutdownPurgesThePoolAndDestroysTheStringTableLast)
{
    {
        // The map is destroyed at the end of this scope, yet the pool keeps its blocks until
        // Shutdown purges them.
        NiTPointerMap<std::uint32_t, std::uint32_t> kMap;
        kMap.SetAt(1, 1);
    }
    EXPECT_GT(NiTNodePool::GetBlockCount(), 0u);

    NiMainLibrary::Shutdown();
    EXPECT_FALSE(NiMainLibrary::IsInitialized());
    EXPECT_EQ(NiGlobalStringTable::Get(), nullptr);
    EXPECT_EQ(NiTNodePool::GetBlockCount(), 0u);

    NiMainLibrary::Shutdown(); // without a prior init: nothing
    EXPECT_FALSE(NiMainLibrary::IsInitialized());

    NiMainLibrary::Init(); // back to the state the other tests expect
    EXPECT_TRUE(NiMainLibrary::IsInitialized());
    EXPECT_NE(NiGlobalStringTable::Get(), nullptr);
}

TEST(NiMainLibraryTest, LookupTablesAreFilled)
{
    ASSERT_TRUE(NiMainLibrary::IsIndexTableFilled());
    ASSERT_TRUE(NiMainLibrary::IsScaledTableFilled());
    for (std::uint32_t i = 0; i < NiMainLibrary::INDEX_TABLE_SIZE; i++)
    {
        EXPECT_EQ(NiMainLibrary::GetIndexTableU32()[i], i);
        EXPECT_EQ(NiMainLibrary::GetIndexTableU8()[i], i);
    }
    // Entry i holds i * 256, so the ninth and last is 8 * 256 = 2048. SCALED_TABLE_SIZE must not
    // exceed these nine entries.
    const std::uint16_t ausExpected[] = {0, 256, 512, 768, 1024, 1280, 1536, 1792, 2048};
    for (std::uint32_t i = 0; i < NiMainLibrary::SCALED_TABLE_SIZE; i++)
    {
        EXPECT_EQ(NiMainLibrary::GetScaledTableIndices()[i], i);
        EXPECT_EQ(NiMainLibrary::GetScaledTableValues()[i], ausExpected[i]);
    }
}
} // namespace
