/*
 * Starts threads through the Win32 and CRT entry points and checks suspension, exit codes, ids,
 * priorities, affinity masks and handle lifetime. The small entry functions report through their
 * return value, a counter or memory the test passes in, so a test waits for the thread to end
 * before it reads such a result.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "windows.h"

namespace
{
std::atomic<int> g_runs{0};

DWORD WINAPI CountAndReturn(LPVOID parameter)
{
    g_runs.fetch_add(1);
    // The parameter is a number carried in the pointer, never an address to follow; it becomes the
    // exit code.
    return static_cast<DWORD>(reinterpret_cast<uintptr_t>(parameter));
}

DWORD WINAPI WaitForEvent(LPVOID parameter)
{
    // 7 means the event ended the wait, 8 any other outcome, so the exit code tells them apart.
    return WaitForSingleObject(static_cast<HANDLE>(parameter), INFINITE) == WAIT_OBJECT_0 ? 7 : 8;
}

// Writes into the caller's variable, which must stay alive until the thread has ended.
DWORD WINAPI ReportOwnId(LPVOID parameter)
{
    *static_cast<DWORD*>(parameter) = GetCurrentThreadId();
    return 0;
}
} // namespace

TEST(ThreadTest, SuspendedThreadStartsOnResumeAndReportsExitCode)
{
    // The counter is shared by the whole program, so it starts from zero here.
    g_runs = 0;
    DWORD id = 0;
    HANDLE thread =
        CreateThread(nullptr, 0, CountAndReturn, reinterpret_cast<LPVOID>(uintptr_t{42}), CREATE_SUSPENDED, &id);
    ASSERT_NE(thread, nullptr);
    EXPECT_NE(id, 0u);
    EXPECT_EQ(GetThreadId(thread), id);
    // The timeout and the zero count together show that the thread hasn't begun.
    EXPECT_EQ(WaitForSingleObject(thread, 50), static_cast<DWORD>(WAIT_TIMEOUT));
    EXPECT_EQ(g_runs.load(), 0);
    DWORD code = 0;
    ASSERT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, STILL_ACTIVE);

    // Suspend and resume return the count before the call. Created at 1, it goes to 2, then back
    // to 1, where the thread still rests, and runs only when the second resume brings it to 0.
    EXPECT_EQ(SuspendThread(thread), 1u); // counts only: now 2
    EXPECT_EQ(ResumeThread(thread), 2u);
    EXPECT_EQ(WaitForSingleObject(thread, 30), static_cast<DWORD>(WAIT_TIMEOUT));
    EXPECT_EQ(ResumeThread(thread), 1u);
    EXPECT_EQ(WaitForSingleObject(thread, 5000), WAIT_OBJECT_0);
    EXPECT_EQ(g_runs.load(), 1);
    ASSERT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, 42u);
    // A finished thread has no suspension left to undo.
    EXPECT_EQ(ResumeThread(thread), 0u);
    EXPECT_TRUE(CloseHandle(thread));
}

TEST(ThreadTest, ThreadIdMatchesTheThreadsOwnAndPrioritiesAreRecorded)
{
    DWORD seen = 0;
    DWORD id = 0;
    HANDLE thread = CreateThread(nullptr, 64 * 1024, ReportOwnId, &seen, 0, &id);
    ASSERT_NE(thread, nullptr);
    ASSERT_EQ(WaitForSingleObject(thread, 5000), WAIT_OBJECT_0);
    EXPECT_EQ(seen, id);
    EXPECT_NE(id, GetCurrentThreadId());

    EXPECT_TRUE(SetThreadPriority(thread, THREAD_PRIORITY_ABOVE_NORMAL));
    EXPECT_EQ(GetThreadPriority(thread), THREAD_PRIORITY_ABOVE_NORMAL);
    EXPECT_FALSE(SetThreadPriority(thread, 9));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_TRUE(SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_LOWEST));
    EXPECT_EQ(GetThreadPriority(GetCurrentThread()), THREAD_PRIORITY_LOWEST);
    // Later tests run on this same thread, so its normal priority is restored.
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_NORMAL);

    // Affinity masks are recorded: the first answer is every processor, later ones the mask set before.
    const DWORD_PTR all = SetThreadAffinityMask(thread, 1);
    EXPECT_NE(all & 1, 0u);
    EXPECT_EQ(SetThreadAffinityMask(thread, 1), DWORD_PTR(1));
    // An empty mask is refused, and 0 is the failure result.
    EXPECT_EQ(SetThreadAffinityMask(thread, 0), DWORD_PTR(0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    CloseHandle(thread);
    EXPECT_EQ(GetThreadPriority(thread), THREAD_PRIORITY_ERROR_RETURN);
}

TEST(ThreadTest, WaitOnSeveralThreadsAndCloseWhileRunning)
{
    // Manual reset, because a single SetEvent has to let all three threads through; an automatic
    // one would release just one.
    HANDLE go = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE threads[3];
    for (HANDLE& thread : threads)
    {
        thread = CreateThread(nullptr, 0, WaitForEvent, go, 0, nullptr);
        ASSERT_NE(thread, nullptr);
    }
    EXPECT_EQ(WaitForMultipleObjects(3, threads, FALSE, 20), static_cast<DWORD>(WAIT_TIMEOUT));
    HANDLE last = threads[2];
    // Duplicated before the original is closed, or no handle would be left to wait on or to read
    // the exit code from.
    ASSERT_TRUE(
        DuplicateHandle(GetCurrentProcess(), threads[2], GetCurrentProcess(), &last, 0, FALSE, DUPLICATE_SAME_ACCESS));
    EXPECT_TRUE(CloseHandle(threads[2])); // the thread keeps running; the duplicate still names it
    threads[2] = last;
    EXPECT_TRUE(SetEvent(go));
    EXPECT_EQ(WaitForMultipleObjects(3, threads, TRUE, 5000), WAIT_OBJECT_0);
    for (HANDLE thread : threads)
    {
        DWORD code = 0;
        EXPECT_TRUE(GetExitCodeThread(thread, &code));
        EXPECT_EQ(code, 7u);
        CloseHandle(thread);
    }
    // Closed last, when no thread waits on it any more.
    CloseHandle(go);
}

TEST(ThreadTest, CrtThreadStart)
{
    struct Local
    {
        // A static member of a local struct has no hidden object argument, so it fits the plain
        // function pointer the call expects.
        static unsigned WINAPI Run(void* p) { return *static_cast<unsigned*>(p) * 2; }
    };
    unsigned input = 21;
    unsigned id = 0;
    const uintptr_t handle = _beginthreadex(nullptr, 0, Local::Run, &input, 0, &id);
    ASSERT_NE(handle, 0u);
    EXPECT_NE(id, 0u);
    // _beginthreadex returns the handle as an integer; cast back, it works with the ordinary wait
    // and close calls.
    HANDLE thread = reinterpret_cast<HANDLE>(handle);
    ASSERT_EQ(WaitForSingleObject(thread, 5000), WAIT_OBJECT_0);
    DWORD code = 0;
    GetExitCodeThread(thread, &code);
    // 21 doubled by Run.
    EXPECT_EQ(code, 42u);
    CloseHandle(thread);
}
