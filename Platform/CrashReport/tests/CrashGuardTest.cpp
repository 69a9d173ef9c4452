// Guards turning faults and C++ exceptions into records, nesting, and the process report. Faults run in a forked
// child so a mistake cannot take the test runner down.
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include <csignal>
#include <pthread.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "CrashReport.h"
#include "TestFolder.h"

namespace
{

// Runs child() in a forked process and hands back the raw waitpid status, which still needs the
// WIF macros or ExitCodeOfChild to read. What child() returns becomes an exit code, so just its
// low 8 bits survive: 256 would arrive as 0 and pass for success.
template <class Child> int StatusOfChild(Child&& child)
{
    const pid_t iChild = fork();
    // _exit rather than exit: the child must not run the test runner's exit handlers or flush the
    // stdio buffers it copied at the fork, or buffered output would appear twice.
    if (iChild == 0)
        _exit(child());
    int iStatus = 0;
    waitpid(iChild, &iStatus, 0);
    return iStatus;
}

// Folds both ways of ending into one number: a child that exits with 10 gives 10, one killed by
// SIGSEGV gives -11 on Linux. A comparison with 0 therefore fails for either kind of trouble and
// the printed value says which.
int ExitCodeOfChild(int iStatus)
{
    return WIFEXITED(iStatus) ? WEXITSTATUS(iStatus) : -WTERMSIG(iStatus);
}

// noinline keeps the null pointer out of the optimiser's sight at the call, no_sanitize stops a
// sanitizer from reporting the store itself, and the volatile access keeps the store from being
// dropped.
__attribute__((noinline, no_sanitize("undefined"))) void WriteThroughNull(int* piTarget)
{
    *static_cast<volatile int*>(piTarget) = 7;
}

// Both the divisor and the quotient are volatile: an optimiser may drop a division whose result nobody reads,
// and with it the fault.
__attribute__((noinline, no_sanitize("undefined"))) int DivideBy(int iDivisor)
{
    volatile int iVolatileDivisor = iDivisor;
    volatile int iQuotient = 100 / iVolatileDivisor;
    return iQuotient;
}

// The values a filter copies out of the exception record, so the test can check them once the
// guard has returned. All start at zero, which leaves iCalls at 0 when the filter did not run.
struct Seen
{
    DWORD uiCode = 0;
    DWORD uiParameters = 0;
    ULONG_PTR auiWords[2] = {0, 0};
    int iCalls = 0;
};

LONG Remember(PEXCEPTION_POINTERS pkPointers, Seen& kSeen)
{
    ++kSeen.iCalls;
    kSeen.uiCode = pkPointers->ExceptionRecord->ExceptionCode;
    kSeen.uiParameters = pkPointers->ExceptionRecord->NumberParameters;
    // Both words are copied whatever NumberParameters says, so a test checks uiParameters before
    // it relies on them.
    kSeen.auiWords[0] = pkPointers->ExceptionRecord->ExceptionInformation[0];
    kSeen.auiWords[1] = pkPointers->ExceptionRecord->ExceptionInformation[1];
    // This answer accepts the exception: the guard abandons the body and CrashGuarded returns
    // false to its caller.
    return EXCEPTION_EXECUTE_HANDLER;
}

} // namespace

TEST(CrashGuardTest, BodyThatReturnsIsNotFiltered)
{
    Seen kSeen;
    int iRan = 0;
    EXPECT_TRUE(CrashGuarded([&] { ++iRan; }, [&](PEXCEPTION_POINTERS p) { return Remember(p, kSeen); }));
    EXPECT_EQ(iRan, 1);
    EXPECT_EQ(kSeen.iCalls, 0);
}

TEST(CrashGuardTest, CppExceptionIsRecordedAndTheCallerGoesOn)
{
    Seen kSeen;
    EXPECT_FALSE(CrashGuarded([] { throw std::runtime_error("owner callback failed"); },
                                      [&](PEXCEPTION_POINTERS p) { return Remember(p, kSeen); }));
    EXPECT_EQ(kSeen.iCalls, 1);
    EXPECT_EQ(kSeen.uiCode, kCppExceptionCode);
}

TEST(CrashGuardTest, FaultsBecomeRecordsWithThePlatformCodes)
{
    struct Case
    {
        const char* pcName;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*pfnFault)();
        DWORD uiCode;
        bool bWriteFlag;
    };
    const Case akCases[] = {
        {"null write", [] { WriteThroughNull(nullptr); }, EXCEPTION_ACCESS_VIOLATION, true},
        {"integer divide", [] { (void)DivideBy(0); }, EXCEPTION_INT_DIVIDE_BY_ZERO, false},
    };
    for (const Case& kCase : akCases)
    {
        SCOPED_TRACE(kCase.pcName);
        const int iStatus = StatusOfChild(
            [&]
            {
                // The exit code names the check that failed: 10 for the guard's result or the
                // number of filter calls, 11 for the exception code, 12 for the access violation's
                // words.
                Seen kSeen;
                const bool bReturned =
                    CrashGuarded(kCase.pfnFault, [&](PEXCEPTION_POINTERS p) { return Remember(p, kSeen); });
                // The caller goes on after the guard: a second guarded call on the same thread works as well.
                const bool bSecond =
                    CrashGuarded(kCase.pfnFault, [](PEXCEPTION_POINTERS) -> LONG { return 1; });
                if (bReturned || bSecond || kSeen.iCalls != 1)
                    return 10;
                if (kSeen.uiCode != kCase.uiCode)
                    return 11;
                // An access violation carries two words: the kind of access (1 for a write) and
                // the address. The null write must give 2 parameters, 1 and 0; the division has no
                // such words and skips this check.
                if (kCase.uiCode == EXCEPTION_ACCESS_VIOLATION &&
                    (kSeen.uiParameters != 2 || kSeen.auiWords[0] != (kCase.bWriteFlag ? 1u : 0u) ||
                     kSeen.auiWords[1] != 0))
                    return 12;
                return 0;
            });
        EXPECT_EQ(ExitCodeOfChild(iStatus), 0);
    }
}

TEST(CrashGuardTest, ContinueSearchPassesToTheOuterGuard)
{
    const int iStatus = StatusOfChild(
        []
        {
            int iInner = 0;
            Seen kOuter;
            // Starts as true so that an inner guard that returned false would overwrite it and
            // show up as exit code 2.
            bool bInnerReturned = true;
            const bool bOuter = CrashGuarded(
                [&]
                {
                    // The inner filter declines the fault, so control leaves for the outer guard
                    // before this assignment is made.
                    bInnerReturned = CrashGuarded([] { WriteThroughNull(nullptr); },
                                                          [&](PEXCEPTION_POINTERS) -> LONG
                                                          {
                                                              ++iInner;
                                                              return EXCEPTION_CONTINUE_SEARCH;
                                                          });
                },
                [&](PEXCEPTION_POINTERS p) { return Remember(p, kOuter); });
            if (bOuter || iInner != 1 || kOuter.iCalls != 1 || kOuter.uiCode != EXCEPTION_ACCESS_VIOLATION)
                return 1;
            return bInnerReturned ? 0 : 2; // the inner call never returned: the outer guard took over
        });
    EXPECT_EQ(ExitCodeOfChild(iStatus), 0);
}

// A caught fault leaves its signal unblocked: the same fault caught again, three times over, and the whole signal
// mask after the guard is the one before it.
TEST(CrashGuardTest, RepeatedFaultsAreEachCaughtAndTheMaskIsKept)
{
    const int iStatus = StatusOfChild(
        []
        {
            sigset_t kBefore;
            // With a null new set the call changes nothing and just reads the current mask; the
            // first argument is then ignored.
            pthread_sigmask(SIG_SETMASK, nullptr, &kBefore);
            for (int i = 0; i < 3; ++i)
            {
                Seen kSeen;
                // The exit code tells the round that failed: 1 for the first fault, 2 or 3 when
                // the first was caught but a later one was not.
                if (CrashGuarded([] { WriteThroughNull(nullptr); },
                                         [&](PEXCEPTION_POINTERS p) { return Remember(p, kSeen); }) ||
                    kSeen.uiCode != EXCEPTION_ACCESS_VIOLATION)
                    return 1 + i;
            }
            sigset_t kAfter;
            pthread_sigmask(SIG_SETMASK, nullptr, &kAfter);
            // Every signal, not only the faults': a handler may run with more of them blocked than its own.
            for (int iSignal = 1; iSignal < NSIG; ++iSignal)
                if (sigismember(&kBefore, iSignal) != sigismember(&kAfter, iSignal))
                    return 10;
            return 0;
        });
    EXPECT_EQ(ExitCodeOfChild(iStatus), 0);
}

TEST(CrashGuardTest, FaultOutsideGuardsWritesTheReportAndEndsTheProcess)
{
    TestFolder kFolder;
    const std::string kReport = kFolder.Path("crash.log");
    // The child ends by signal or _exit, neither of which runs the destructor of its copy of
    // kFolder, so the report is still there for the parent to read.
    const int iStatus = StatusOfChild(
        [&]
        {
            // Exit codes 3 and 4 tell a failed installation from a write that did not fault; both
            // then fail the WIFSIGNALED check below.
            if (!CrashReportInstall(kReport.c_str(), "start of the report"))
                return 3;
            EHSetIdName("player01");
            WriteThroughNull(nullptr);
            return 4;
        });
    // ASSERT rather than EXPECT, because WTERMSIG has a meaning only for a child that a signal
    // ended.
    ASSERT_TRUE(WIFSIGNALED(iStatus));
    EXPECT_EQ(WTERMSIG(iStatus), SIGSEGV);
    std::ifstream kIn(kReport);
    std::stringstream kText;
    kText << kIn.rdbuf();
    // rfind with start position 0 can match nowhere but at the beginning, so the result is 0 for a
    // report with this prefix and npos otherwise. The code is the access violation's 0xc0000005
    // padded to 16 digits.
    EXPECT_EQ(
        kText.str().rfind("start of the report\nID : player01\nSignal : SIGSEGV\nExceptCode : 0x00000000c0000005", 0),
        0u)
        << kText.str();
    // Just the heading is checked, since the frames below it depend on the build.
    EXPECT_NE(kText.str().find("Backtrace :\n"), std::string::npos);
}

TEST(CrashGuardTest, SignalSafeAppendTakesProgramPaths)
{
    TestFolder kFolder;
    std::string kProgramPath = kFolder.Path("log.txt");
    // Turns the separators into backslashes, the form of path the program passes; the file is read
    // back below through the path with slashes.
    for (char& c : kProgramPath)
        if (c == '/')
            c = '\\';
    EXPECT_TRUE(AppendToFileSignalSafe(kProgramPath.c_str(), "ab", 2));
    // The second call must extend the file that the first one made: truncating would leave "c"
    // instead of "abc".
    EXPECT_TRUE(AppendToFileSignalSafe(kProgramPath.c_str(), "c", 1));
    std::ifstream kIn(kFolder.Path("log.txt"));
    std::string kText;
    std::getline(kIn, kText);
    EXPECT_EQ(kText, "abc");
    EXPECT_FALSE(AppendToFileSignalSafe(nullptr, "x", 1));
    EXPECT_FALSE(AppendToFileSignalSafe(kFolder.Path("missing/dir/x").c_str(), "x", 1));
}
