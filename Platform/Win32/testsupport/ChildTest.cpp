/*
 * Starts the running executable again through /proc/self/exe with a gtest filter for one test,
 * blocks until it ends and returns its exit status.
 */
#include "ChildTest.h"

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

int RunTestInChildProcess(const char* pcTestName, const std::vector<std::string>& kEnvironment)
{
    std::vector<std::string> kEntries = kEnvironment;
    kEntries.push_back("ASAN_OPTIONS=detect_leaks=0");
    for (char** ppc = environ; *ppc != nullptr; ++ppc)
    {
        const std::string kEntry = *ppc;
        // rfind at position 0 is a prefix test; the "=" keeps longer names that start alike.
        if (kEntry.rfind("TALUVESTA_HEADLESS=", 0) == 0 || kEntry.rfind("DISPLAY=", 0) == 0 ||
            kEntry.rfind("SDL_VIDEODRIVER=", 0) == 0 || kEntry.rfind("ASAN_OPTIONS=", 0) == 0)
            continue;
        kEntries.push_back(kEntry); // after the given entries, which the child's look-ups find first
    }
    std::vector<char*> kEnv;
    // kEnv points into the strings of kEntries, so kEntries must not change from here until the
    // spawn.
    for (std::string& kEntry : kEntries)
        kEnv.push_back(kEntry.data());
    kEnv.push_back(nullptr);
    std::string kProgram = "/proc/self/exe";
    std::string kFilter = std::string("--gtest_filter=") + pcTestName;
    char* apcArgs[] = {kProgram.data(), kFilter.data(), nullptr};
    pid_t iChild = 0;
    if (posix_spawn(&iChild, kProgram.c_str(), nullptr, nullptr, apcArgs, kEnv.data()) != 0)
        return -1;
    int iStatus = 0;
    if (waitpid(iChild, &iStatus, 0) != iChild)
        return -1;
    // A child killed by a signal has no exit status and gives -1, so a crash never looks like
    // success.
    return WIFEXITED(iStatus) ? WEXITSTATUS(iStatus) : -1;
}
