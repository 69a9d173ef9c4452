/*
 * Checks the life of a reference-counted object: it starts with a count of zero, gains and loses
 * references by hand, and is deleted when Release takes the count back to zero. A small counted
 * class reports its destruction through an int owned by the test, which lets the tests see the
 * deletion without touching the dead object. Copies, use from several threads and deletion through
 * a base pointer are covered as well.
 */
#include "NiRefCountedBase.h"
#include "NiMainTestObjects.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace
{
class CountedThing : public NiRefCountedBase
{
public:
    // Keeps the address of the caller's int, which therefore has to outlive the object.
    explicit CountedThing(int& iDestroyed) : m_piDestroyed(&iDestroyed) {}
    ~CountedThing() override { (*m_piDestroyed)++; }

private:
    int* m_piDestroyed;
};

TEST(NiRefCountedBaseTest, StartsAtZeroAndDiesWithTheLastRelease)
{
    int iDestroyed = 0;
    CountedThing* pkThing = new CountedThing(iDestroyed);
    EXPECT_EQ(pkThing->GetRefCount(), 0u);
    pkThing->AddRef();
    pkThing->AddRef();
    EXPECT_EQ(pkThing->GetRefCount(), 2u);
    pkThing->Release();
    EXPECT_EQ(iDestroyed, 0);
    EXPECT_EQ(pkThing->GetRefCount(), 1u);
    pkThing->Release();
    EXPECT_EQ(iDestroyed, 1);
}

TEST(NiRefCountedBaseTest, AnUnreferencedObjectIsNotDeletedByAnything)
{
    int iDestroyed = 0;
    {
        CountedThing kOnStack(iDestroyed);
        EXPECT_EQ(kOnStack.GetRefCount(), 0u);
    }
    EXPECT_EQ(iDestroyed, 1); // only its own scope ended it
}

TEST(NiRefCountedBaseTest, ACopyHasItsOwnCount)
{
    int iDestroyed = 0;
    CountedThing kOriginal(iDestroyed);
    // This reference is deliberately left in place: a Release to zero would delete an object that
    // lives on the stack.
    kOriginal.AddRef();
    CountedThing kCopy(kOriginal);
    EXPECT_EQ(kCopy.GetRefCount(), 0u);
    kCopy.AddRef();
    kCopy = kOriginal;
    EXPECT_EQ(kCopy.GetRefCount(), 1u);
    EXPECT_EQ(kOriginal.GetRefCount(), 1u);
}

TEST(NiRefCountedBaseTest, CountsChangeAtomicallyAcrossThreads)
{
    int iDestroyed = 0;
    CountedThing* pkThing = new CountedThing(iDestroyed);
    // Keeps the count from reaching zero between the threads' pairs; without it one thread's
    // Release could delete the object while others still use it.
    pkThing->AddRef(); // the test's own reference

    constexpr int iThreads = 8;
    constexpr int iRounds = 20000;
    std::vector<std::thread> kThreads;
    for (int t = 0; t < iThreads; t++)
    {
        kThreads.emplace_back(
            [pkThing]
            {
                // Eight threads make 160000 balanced pairs in all; a single lost update would
                // leave the final count at something other than 1.
                for (int i = 0; i < iRounds; i++)
                {
                    pkThing->AddRef();
                    pkThing->Release();
                }
            });
    }
    // The count is read only after all threads have ended, and a std::thread destroyed while still
    // joinable would terminate the program.
    for (std::thread& kThread : kThreads)
        kThread.join();

    EXPECT_EQ(pkThing->GetRefCount(), 1u);
    EXPECT_EQ(iDestroyed, 0);
    pkThing->Release();
    EXPECT_EQ(iDestroyed, 1);
}

TEST(NiRefCountedBaseTest, DestroySelfRunsTheWholeDestructorChain)
{
    TestAVObject::ms_iDestroyed = 0;
    // Held through the root type, so the deletion has to reach the derived destructors virtually;
    // the counter belongs to TestAVObject.
    NiObject* pkNode = new TestNode;
    pkNode->AddRef();
    pkNode->Release();
    EXPECT_EQ(TestAVObject::ms_iDestroyed, 1);
}
} // namespace
