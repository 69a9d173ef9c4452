// The library's guarded steps: a fault or an exception is written to the client's dated exception log, the step
// returns false and the ring locks it held are free again.
#include "NetGuard.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include "NetTestSupport.h"

namespace
{
// Fixes the date, so the log's name is known in advance: Except_20261212.txt.
void December12(SYSTEMTIME* time)
{
    *time = SYSTEMTIME{};
    time->wYear = 2026;
    time->wMonth = 12;
    time->wDay = 12;
}

// The attributes and the volatile store keep the null write a real memory fault instead of
// something the compiler drops or a sanitizer reports first.
__attribute__((noinline, no_sanitize("undefined"))) void WriteThroughNull(int* target)
{
    *static_cast<volatile int*>(target) = 1;
}

// A critical section lets its owner enter again, so a try from the holding thread would prove
// nothing. The join comes before the result is read.
bool FreeForAnotherThread(CRITICAL_SECTION* section)
{
    bool free = false;
    std::thread other(
        [&]
        {
            free = TryEnterCriticalSection(section) != FALSE;
            if (free)
                LeaveCriticalSection(section);
        });
    other.join();
    return free;
}

TEST(NetGuardTest, FaultsAndExceptionsAreLoggedAndTheirLocksReleased)
{
    nettest::ScratchFolder folder("guard");
    // The working directory, the log's time source and the fault stay in the child process; the
    // parent only reads the exit status and the log.
    const pid_t child = fork();
    if (child == 0)
    {
        if (chdir(folder.str().c_str()) != 0)
            _exit(2);
        SetExceptLogTimeSource(December12);
        CRITICAL_SECTION outer;
        CRITICAL_SECTION inner;
        InitializeCriticalSection(&outer);
        InitializeCriticalSection(&inner);
        int failures = 0;
        {
            CNetLock held(&outer); // taken before the step: stays taken
            failures += NetGuarded("CNetProcess::RecvThread()\n", kNetProcessSource,
                                   [&]
                                   {
                                       // Second entry by the same thread: the count goes from 1 to
                                       // 3 with both locks, and the guard must bring it back to
                                       // exactly 1.
                                       CNetLock a(&outer);
                                       CNetLock b(&inner);
                                       WriteThroughNull(nullptr);
                                   })
                            ? 1
                            : 0;
            failures += CNetLock::HeldCount() == 1 ? 0 : 1;
            failures += FreeForAnotherThread(&inner) ? 0 : 1;
            // Counted the other way round: the outer lock was taken before the step, so another
            // thread must not get it yet.
            failures += FreeForAnotherThread(&outer) ? 1 : 0;
        }
        failures += FreeForAnotherThread(&outer) ? 0 : 1;
        failures += NetGuarded("CNetWork::OnLoop()\n", kNetWorkSource,
                               [&]
                               {
                                   CNetLock a(&inner);
                                   throw 7;
                               })
                        ? 1
                        : 0;
        failures += CNetLock::HeldCount() == 0 && FreeForAnotherThread(&inner) ? 0 : 1;
        // A step that ends normally returns true, and the parent checks that its name is not in
        // the log.
        failures += NetGuarded("quiet", kNetWorkSource, [] {}) ? 0 : 1;
        // Hands the number of failed checks to the parent and leaves without running the test
        // framework's exit code a second time.
        _exit(failures);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Fails if a signal ended the child, which is what an unguarded fault would do.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const std::string log = nettest::ReadAll(folder.path / "Except_20261212.txt");
    EXPECT_NE(log.find("\tCNetProcess::RecvThread()\n\n\tFile : Project/ClientMain/Network/NetworkLib/netprocess("),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("[ EXCEPTION_ACCESS_VIOLATION ]"), std::string::npos) << log;
    EXPECT_NE(log.find("\tCNetWork::OnLoop()\n\n\tFile : Project/ClientMain/Network/NetworkLib/network("),
              std::string::npos)
        << log;
    EXPECT_EQ(log.find("quiet"), std::string::npos) << log;
}
} // namespace
