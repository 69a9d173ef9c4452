/*
 * Drives the library registry together with engine start-up and shutdown, and checks the order of
 * library calls, the registration limit and who owns the allocator. Registered functions append a
 * line to a shared log, which the tests compare with the expected sequence. Libraries are
 * registered first, start-up then runs their init functions and shutdown their counterparts. The
 * registry and the engine are global state, so the fixture empties the registry around each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <typeinfo>
#include <vector>

#include "NiEngineAlloc.h"
#include "NiEngineInitSettings.h"
#include "NiEngineStartup.h"
#include "NiLibraryRegistry.h"
#include "NiMemoryManager.h"
#include "NiPoolAllocator.h"

namespace
{
// Log of init and shutdown calls in the order they ran. The tests share it, so SetUp has to clear
// it.
std::vector<std::string> s_kCalls;

// The letter is a template argument, so each instance is a plain function without state that can
// be registered; RecordInit<'A'> logs "init A".
template <char ID> void RecordInit()
{
    s_kCalls.push_back(std::string("init ") + ID);
}
template <char ID> void RecordShutdown()
{
    s_kCalls.push_back(std::string("shutdown ") + ID);
}

void MainInitNeedsMemory()
{
    // The main library's init already runs on engine memory.
    void* pvMemory = NiEngineAlloc(8);
    s_kCalls.push_back(pvMemory ? "init main" : "init main without memory");
    NiEngineFree(pvMemory);
}

// Counts its own life; lets the test see whether the engine deleted it.
class CountingAllocator : public NiPoolAllocator
{
public:
    // Holds a reference to the caller's counter, which must therefore outlive the allocator.
    explicit CountingAllocator(int& iAlive) : m_iAlive(iAlive) { m_iAlive++; }
    ~CountingAllocator() override { m_iAlive--; }

private:
    int& m_iAlive;
};
} // namespace

class NiLibraryRegistryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        NiLibraryRegistry::RemoveAll();
        s_kCalls.clear();
    }
    void TearDown() override
    {
        // Stops a run that a failed test left open before the registry is emptied. It also follows
        // tests that shut down themselves, so a repeated shutdown has to be harmless.
        NiEngineShutdown();
        NiLibraryRegistry::RemoveAll();
    }
};

TEST_F(NiLibraryRegistryTest, StartsAndStopsInRegistrationOrder)
{
    NiLibraryRegistry::SetMainLibrary(MainInitNeedsMemory, RecordShutdown<'M'>);
    NiLibraryRegistry::Register(RecordInit<'A'>, RecordShutdown<'A'>);
    NiLibraryRegistry::Register(RecordInit<'B'>, RecordShutdown<'B'>);
    EXPECT_TRUE(s_kCalls.empty());
    EXPECT_FALSE(NiLibraryRegistry::IsStarted());

    NiEngineStartup();
    EXPECT_TRUE(NiLibraryRegistry::IsStarted());
    // A library registered while the engine runs starts at once and stops in its place in the order.
    NiLibraryRegistry::Register(RecordInit<'C'>, RecordShutdown<'C'>);
    NiEngineShutdown();
    EXPECT_FALSE(NiLibraryRegistry::IsStarted());

    // The main library frames the others: first to start, last to stop. The others stop in the
    // order they started, not in reverse.
    const std::vector<std::string> kExpected = {"init main",  "init A",     "init B",     "init C",
                                                "shutdown A", "shutdown B", "shutdown C", "shutdown M"};
    EXPECT_EQ(s_kCalls, kExpected);
}

TEST_F(NiLibraryRegistryTest, RegisteringTwiceRegistersOnce)
{
    uint32_t uiCounter = 0;
    EXPECT_TRUE(NiLibraryRegistry::RegisterOnce(uiCounter, RecordInit<'A'>, RecordShutdown<'A'>));
    EXPECT_TRUE(NiLibraryRegistry::RegisterOnce(uiCounter, RecordInit<'A'>, RecordShutdown<'A'>));
    // The counter goes up with both calls, but only the first one adds a library, so the count
    // below stays at 1.
    EXPECT_EQ(uiCounter, 2u);
    EXPECT_EQ(NiLibraryRegistry::GetLibraryCount(), 1u);
    NiEngineStartup();
    NiEngineShutdown();
    EXPECT_EQ(s_kCalls, (std::vector<std::string>{"init A", "shutdown A"}));
}

TEST_F(NiLibraryRegistryTest, RefusesTheSeventeenthLibrary)
{
    for (uint32_t ui = 0; ui < NiLibraryRegistry::MAX_LIBRARIES; ui++)
        EXPECT_TRUE(NiLibraryRegistry::Register(RecordInit<'A'>, RecordShutdown<'A'>));
    // Register does not filter duplicates, so one pair of functions can fill all 16 places. The
    // refused 'Q' leaves no trace: 16 inits and 16 shutdowns make the 32 calls expected below.
    EXPECT_FALSE(NiLibraryRegistry::Register(RecordInit<'Q'>, RecordShutdown<'Q'>));
    EXPECT_EQ(NiLibraryRegistry::GetLibraryCount(), 16u);
    NiEngineStartup();
    NiEngineShutdown();
    EXPECT_EQ(s_kCalls.size(), 32u);
    EXPECT_EQ(std::count(s_kCalls.begin(), s_kCalls.end(), "init Q"), 0);
}

TEST_F(NiLibraryRegistryTest, DefaultStartupRunsOnThePoolAllocator)
{
    EXPECT_EQ(NiMemoryManager::Get(), nullptr);
    NiEngineStartup();
    ASSERT_NE(NiMemoryManager::Get(), nullptr);
    // typeid of the dereferenced pointer compares the dynamic type, so an allocator merely derived
    // from NiPoolAllocator would not pass.
    EXPECT_EQ(typeid(*NiMemoryManager::Get()->GetAllocator()), typeid(NiPoolAllocator));
    EXPECT_TRUE(NiEngineGetInitSettings()->m_bAllocatorOwnedByEngine);
    void* pvMemory = NiEngineAlloc(32);
    EXPECT_NE(pvMemory, nullptr);
    NiEngineFree(pvMemory);

    // A second start-up while running changes nothing.
    const NiEngineInitSettings* pkSettings = NiEngineGetInitSettings();
    NiEngineStartup();
    EXPECT_EQ(NiEngineGetInitSettings(), pkSettings);

    NiEngineShutdown();
    EXPECT_EQ(NiMemoryManager::Get(), nullptr);
    EXPECT_EQ(NiEngineGetInitSettings(), nullptr);

    // The engine can be started again after a shut-down.
    NiEngineStartup();
    EXPECT_NE(NiMemoryManager::Get(), nullptr);
    NiEngineShutdown();
}

TEST_F(NiLibraryRegistryTest, CallersSettingsStayWithTheCaller)
{
    int iAlive = 0;
    {
        CountingAllocator kAllocator(iAlive);
        NiEngineInitSettings kSettings;
        kSettings.m_pkAllocator = &kAllocator;
        kSettings.m_bAllocatorOwnedByEngine = true; // ignored: the engine did not create this record
        NiEngineStartup(&kSettings);
        EXPECT_EQ(NiMemoryManager::Get()->GetAllocator(), &kAllocator);
        NiEngineShutdown();
        // Still 1 after the shutdown: the engine did not delete the stack object, whose own scope
        // then brings the counter to 0.
        EXPECT_EQ(iAlive, 1);
    }
    EXPECT_EQ(iAlive, 0);
}
