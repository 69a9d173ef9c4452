/*
 * Checks the waitable objects, the critical section, the interlocked functions and the clocks.
 * Waits with a zero or short timeout serve as probes of an object's state, but a successful one
 * may also change that state, so the order of calls within a test matters. Where ownership or
 * blocking is at stake a second thread makes the call, and it is joined before its results are
 * read.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "windows.h"

TEST(SyncTest, AutoAndManualResetEvents)
{
    // The second argument selects manual reset, the third the initial state: this event resets
    // itself and starts set, the next one is manual and starts unset.
    HANDLE autoEvent = CreateEventA(nullptr, FALSE, TRUE, nullptr);
    HANDLE manualEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    ASSERT_NE(autoEvent, nullptr);
    ASSERT_NE(manualEvent, nullptr);

    EXPECT_EQ(WaitForSingleObject(autoEvent, 0), WAIT_OBJECT_0); // initially set, consumed by the wait
    EXPECT_EQ(WaitForSingleObject(autoEvent, 10), static_cast<DWORD>(WAIT_TIMEOUT));

    EXPECT_EQ(WaitForSingleObject(manualEvent, 10), static_cast<DWORD>(WAIT_TIMEOUT));
    SetEvent(manualEvent);
    EXPECT_EQ(WaitForSingleObject(manualEvent, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(manualEvent, 0), WAIT_OBJECT_0); // stays set
    ResetEvent(manualEvent);
    EXPECT_EQ(WaitForSingleObject(manualEvent, 0), static_cast<DWORD>(WAIT_TIMEOUT));

    // A waiting thread wakes on SetEvent from another thread.
    std::thread setter(
        [&]
        {
            // The pause gives the main thread time to be waiting already. Should the set come
            // first, the event stays set until the wait takes it, so the result is the same.
            Sleep(20);
            SetEvent(autoEvent);
        });
    const DWORD start = GetTickCount();
    EXPECT_EQ(WaitForSingleObject(autoEvent, 5000), WAIT_OBJECT_0);
    // Unsigned subtraction stays right even if the tick count wraps between the two readings.
    EXPECT_LT(GetTickCount() - start, 4000u);
    // A std::thread must be joined before it is destroyed, and the setter must be done with
    // autoEvent before the handle is closed.
    setter.join();

    // The timeout is honoured.
    const DWORD before = timeGetTime();
    EXPECT_EQ(WaitForSingleObject(autoEvent, 60), static_cast<DWORD>(WAIT_TIMEOUT));
    // Allows 5 ms less than the 60 asked for, as the clock counts whole milliseconds.
    EXPECT_GE(timeGetTime() - before, 55u);

    CloseHandle(autoEvent);
    CloseHandle(manualEvent);
    // A closed handle makes the wait fail at once and set the last error, rather than time out.
    EXPECT_EQ(WaitForSingleObject(autoEvent, 0), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(SetEvent(autoEvent));
}

TEST(SyncTest, SemaphoreCountsAndLimits)
{
    // An initial count of 3 exceeds the maximum of 2, so no semaphore is made.
    EXPECT_EQ(CreateSemaphoreA(nullptr, 3, 2, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    HANDLE semaphore = CreateSemaphoreA(nullptr, 1, 3, nullptr);
    ASSERT_NE(semaphore, nullptr);
    EXPECT_EQ(WaitForSingleObject(semaphore, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(semaphore, 10), static_cast<DWORD>(WAIT_TIMEOUT));
    LONG previous = -1;
    // The count goes from 0 to 2; previous receives the value before the release.
    EXPECT_TRUE(ReleaseSemaphore(semaphore, 2, &previous));
    EXPECT_EQ(previous, 0);
    // 2 + 2 would pass the maximum of 3. The release is refused as a whole, which the waits below
    // confirm: two succeed and the third times out.
    EXPECT_FALSE(ReleaseSemaphore(semaphore, 2, &previous));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_TOO_MANY_POSTS));
    EXPECT_EQ(WaitForSingleObject(semaphore, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(semaphore, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(semaphore, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    CloseHandle(semaphore);
}

TEST(SyncTest, MutexIsRecursiveAndOwnedByOneThread)
{
    // TRUE makes this thread the owner from the start, so the wait below is its second entry and
    // two releases are due.
    HANDLE mutex = CreateMutexA(nullptr, TRUE, nullptr);
    ASSERT_NE(mutex, nullptr);
    EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0); // the owner enters again
    DWORD otherResult = 0;
    // Starts as the opposite of the expected result, so the check can't pass unless the thread has
    // stored its own.
    BOOL otherRelease = TRUE;
    std::thread(
        [&]
        {
            // Needs another thread, since the owner would simply enter again. The release then
            // fails because this thread never got the mutex.
            otherResult = WaitForSingleObject(mutex, 20);
            otherRelease = ReleaseMutex(mutex);
        })
        .join();
    EXPECT_EQ(otherResult, static_cast<DWORD>(WAIT_TIMEOUT));
    EXPECT_FALSE(otherRelease);

    EXPECT_TRUE(ReleaseMutex(mutex));
    EXPECT_TRUE(ReleaseMutex(mutex));
    // Both entries are given back by now, so a third release finds no owner.
    EXPECT_FALSE(ReleaseMutex(mutex));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_OWNER));
    std::thread(
        [&]
        {
            otherResult = WaitForSingleObject(mutex, 1000);
            // Ownership belongs to a thread, so the one that acquired the mutex must also release
            // it.
            ReleaseMutex(mutex);
        })
        .join();
    EXPECT_EQ(otherResult, WAIT_OBJECT_0);
    CloseHandle(mutex);
}

TEST(SyncTest, WaitForMultipleAnyAndAll)
{
    HANDLE events[2] = {CreateEventA(nullptr, FALSE, FALSE, nullptr), CreateEventA(nullptr, FALSE, FALSE, nullptr)};
    EXPECT_EQ(WaitForMultipleObjects(2, events, FALSE, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    SetEvent(events[1]);
    // The result carries the index of the event that ended the wait. That wait also resets the
    // event, hence the second SetEvent below.
    EXPECT_EQ(WaitForMultipleObjects(2, events, FALSE, 0), WAIT_OBJECT_0 + 1);
    SetEvent(events[1]);
    EXPECT_EQ(WaitForMultipleObjects(2, events, TRUE, 10), static_cast<DWORD>(WAIT_TIMEOUT));
    EXPECT_EQ(WaitForSingleObject(events[1], 0), WAIT_OBJECT_0); // a failed wait-all consumed nothing
    SetEvent(events[0]);
    SetEvent(events[1]);
    // Wait-all succeeds only with both set and then takes both, as the next wait shows.
    EXPECT_EQ(WaitForMultipleObjects(2, events, TRUE, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForMultipleObjects(2, events, FALSE, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    EXPECT_EQ(WaitForMultipleObjects(0, events, FALSE, 0), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    CloseHandle(events[0]);
    CloseHandle(events[1]);
}

TEST(SyncTest, CriticalSectionIsRecursiveAndExcludesOthers)
{
    CRITICAL_SECTION cs;
    InitializeCriticalSection(&cs);
    EnterCriticalSection(&cs);
    EXPECT_TRUE(TryEnterCriticalSection(&cs));
    EXPECT_EQ(cs.RecursionCount, 2);
    BOOL otherEntered = TRUE;
    // The try call returns at once instead of blocking, so the join can't hang while this thread
    // holds the section.
    std::thread([&] { otherEntered = TryEnterCriticalSection(&cs); }).join();
    EXPECT_FALSE(otherEntered);
    LeaveCriticalSection(&cs);
    LeaveCriticalSection(&cs);

    // counter relies on the interlocked call alone, plain on the critical section alone. Four
    // threads of 10000 rounds must give 40000 in each; a lost update would lower the sum.
    LONG counter = 0;
    LONG plain = 0;
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t)
    {
        workers.emplace_back(
            [&]
            {
                for (int i = 0; i < 10000; ++i)
                {
                    InterlockedIncrement(&counter);
                    EnterCriticalSection(&cs);
                    ++plain;
                    LeaveCriticalSection(&cs);
                }
            });
    }
    for (std::thread& worker : workers)
        worker.join();
    EXPECT_EQ(counter, 40000);
    EXPECT_EQ(plain, 40000);
    DeleteCriticalSection(&cs);
}

TEST(SyncTest, InterlockedReturnValues)
{
    LONG value = 5;
    // Increment and decrement return the new value, the exchange calls the old one. value runs 5,
    // 6, 5, 9, 12.
    EXPECT_EQ(InterlockedIncrement(&value), 6);
    EXPECT_EQ(InterlockedDecrement(&value), 5);
    EXPECT_EQ(InterlockedExchange(&value, 9), 5);
    EXPECT_EQ(InterlockedExchangeAdd(&value, 3), 9);
    EXPECT_EQ(value, 12);
    EXPECT_EQ(InterlockedCompareExchange(&value, 1, 99), 12); // no match: unchanged
    EXPECT_EQ(value, 12);
    // The comparand comes last: 12 matches, so 1 is stored and the old 12 returned.
    EXPECT_EQ(InterlockedCompareExchange(&value, 1, 12), 12);
    EXPECT_EQ(value, 1);
}

TEST(SyncTest, ClocksAdvance)
{
    LARGE_INTEGER frequency;
    LARGE_INTEGER first;
    LARGE_INTEGER second;
    ASSERT_TRUE(QueryPerformanceFrequency(&frequency));
    EXPECT_EQ(frequency.QuadPart, 10000000);
    QueryPerformanceCounter(&first);
    const DWORD tick = GetTickCount();
    Sleep(15);
    QueryPerformanceCounter(&second);
    // At 10000000 counts a second, 15 ms are 150000 counts; the bound leaves 1 ms of slack.
    EXPECT_GE(second.QuadPart - first.QuadPart, 140000);
    EXPECT_GE(GetTickCount() - tick, 14u);
    SYSTEMTIME now;
    GetLocalTime(&now);
    EXPECT_GE(now.wYear, 2024);
    EXPECT_GE(now.wMonth, 1);
    EXPECT_LE(now.wMonth, 12);
}
