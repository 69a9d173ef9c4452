// Runs one test of the running test program in a child process, for tests that need a process of their own (the
// window backend is chosen once per process). The child gets the parent's environment with the given entries
// ("NAME=value") ahead of the inherited ones; it does not look for leaks, because display libraries keep allocations
// for the life of the process. TALUVESTA_HEADLESS, DISPLAY and SDL_VIDEODRIVER are never inherited.
#pragma once

#include <string>
#include <vector>

// The child's exit status, or -1 when it could not be started or waited for.
int RunTestInChildProcess(const char* pcTestName, const std::vector<std::string>& kEnvironment);
