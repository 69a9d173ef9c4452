#include "PatchProcess.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>

extern char** environ;

int StartProcess(const std::vector<std::string>& kArgs, const std::string& kWorkFolder)
{
    if (kArgs.empty() || kArgs[0].empty())
        return -1;
    std::vector<char*> kArgv;
    kArgv.reserve(kArgs.size() + 1);
    for (const std::string& kArg : kArgs)
        kArgv.push_back(const_cast<char*>(kArg.c_str()));
    kArgv.push_back(nullptr);

    posix_spawn_file_actions_t kActions;
    if (posix_spawn_file_actions_init(&kActions) != 0)
        return -1;
    if (!kWorkFolder.empty() && posix_spawn_file_actions_addchdir_np(&kActions, kWorkFolder.c_str()) != 0)
    {
        posix_spawn_file_actions_destroy(&kActions);
        return -1;
    }
    pid_t iPid = -1;
    const int iResult = posix_spawn(&iPid, kArgs[0].c_str(), &kActions, nullptr, kArgv.data(), environ);
    posix_spawn_file_actions_destroy(&kActions);
    return iResult == 0 ? int(iPid) : -1;
}

bool MakeProgramRunnable(const std::string& kPath)
{
    struct stat kStat = {};
    if (stat(kPath.c_str(), &kStat) != 0)
        return false;
    return chmod(kPath.c_str(), (kStat.st_mode & 07777) | S_IXUSR | S_IXGRP | S_IXOTH) == 0;
}

std::string JoinCommandLine(const std::vector<std::string>& kArgs)
{
    std::string kLine;
    for (const std::string& kArg : kArgs)
    {
        if (!kLine.empty())
            kLine += ' ';
        kLine += kArg;
    }
    return kLine;
}

std::string MakeInstanceLockName(const std::string& kBaseName, const std::string& kGameFolder)
{
    // FNV-1a over the folder text; the folder is compared as the programs build it (with "/" and a trailing "/").
    uint64_t ulHash = 14695981039346656037ull;
    for (const char c : kGameFolder)
    {
        ulHash ^= static_cast<unsigned char>(c == '\\' ? '/' : c);
        ulHash *= 1099511628211ull;
    }
    char acHash[17];
    std::snprintf(acHash, sizeof(acHash), "%016llx", static_cast<unsigned long long>(ulHash));
    return kBaseName + "_" + acHash;
}
