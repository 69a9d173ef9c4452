#include "PatchProcess.h"

#include <cstdint>
#include <cstdio>
#include <utility>

#include <CommandLine.h>
#include <win32crt.h>
#include <windows.h>

CProcessHandle::~CProcessHandle()
{
    if (m_hProcess != nullptr)
        CloseHandle(m_hProcess);
}

CProcessHandle::CProcessHandle(CProcessHandle&& kOther) noexcept : m_hProcess(std::exchange(kOther.m_hProcess, nullptr))
{
}

CProcessHandle& CProcessHandle::operator=(CProcessHandle&& kOther) noexcept
{
    if (this != &kOther)
    {
        if (m_hProcess != nullptr)
            CloseHandle(m_hProcess);
        m_hProcess = std::exchange(kOther.m_hProcess, nullptr);
    }
    return *this;
}

CProcessHandle StartProcess(const std::vector<std::string>& kArgs, const std::string& kWorkFolder)
{
    if (kArgs.empty() || kArgs[0].empty())
        return CProcessHandle();
    // The command line quotes every argument so that the platform's splitting gives back exactly kArgs.
    std::string kCommandLine = MakeCommandLine(kArgs);
    STARTUPINFOA kStartup = {};
    kStartup.cb = sizeof(kStartup);
    PROCESS_INFORMATION kInfo = {};
    if (!CreateProcessA(kArgs[0].c_str(), kCommandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        kWorkFolder.empty() ? nullptr : kWorkFolder.c_str(), &kStartup, &kInfo))
        return CProcessHandle();
    if (kInfo.hThread != nullptr)
        CloseHandle(kInfo.hThread);
    return CProcessHandle(kInfo.hProcess);
}

bool MakeProgramRunnable(const std::string& kPath)
{
    // The platform starts any program file; here an unpacked or copied one needs the execute permission.
    return _chmod(kPath.c_str(), _S_IREAD | _S_IWRITE | _S_IEXEC) == 0;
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
