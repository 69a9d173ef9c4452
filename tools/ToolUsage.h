// The usage text every program of tools/ answers with: "usage: NAME ..." lines, one sentence on what the program
// does, then its options and commands. "--help" (or "-h") prints it on stdout and the program exits 0; an option the
// program does not know prints it on stderr and the program exits 2, before anything is read or written. A word
// that starts with '-' followed by a digit or '.' is a value (a negative coordinate), not an option.
#pragma once

#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace ToolUsage
{
// Prints the usage on stderr; returns the exit code of a usage error.
inline int Error(const char* pcUsage)
{
    std::fputs(pcUsage, stderr);
    return 2;
}

// Looks at the arguments before the program parses them: returns 0 after printing the usage for "--help", 2 after
// printing it on stderr for an option not in kOptions, and -1 when the program goes on.
inline int Check(int iArgc, char** ppcArgv, const char* pcUsage, std::initializer_list<const char*> kOptions = {})
{
    for (int i = 1; i < iArgc; ++i)
    {
        if (std::strcmp(ppcArgv[i], "--help") == 0 || std::strcmp(ppcArgv[i], "-h") == 0)
        {
            std::fputs(pcUsage, stdout);
            return 0;
        }
    }
    for (int i = 1; i < iArgc; ++i)
    {
        const char* pcWord = ppcArgv[i];
        if (pcWord[0] != '-' || pcWord[1] == '\0' || pcWord[1] == '.' || (pcWord[1] >= '0' && pcWord[1] <= '9'))
            continue;
        bool bKnown = false;
        for (const char* pcOption : kOptions)
            bKnown = bKnown || std::strcmp(pcWord, pcOption) == 0;
        if (!bKnown)
        {
            std::fprintf(stderr, "%s: unknown option %s\n", ppcArgv[0], pcWord);
            return Error(pcUsage);
        }
    }
    return -1;
}
} // namespace ToolUsage
