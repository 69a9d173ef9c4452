// Guards: signal handlers that turn a fault into an exception record and jump back to the innermost guard of the
// faulting thread, and the process report for faults outside every guard.
#include <algorithm>
#include <atomic>
#include <csetjmp>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include <execinfo.h>
#include <fcntl.h>
#include <ucontext.h>
#include <unistd.h>

#include "CrashReport.h"
#include "Win32Detail.h"

namespace
{

struct GuardFrame
{
    sigjmp_buf kJump;
    GuardFrame* pkOuter;
    int iSignal;
    EXCEPTION_RECORD kRecord;
};

thread_local GuardFrame* t_pkInnermost = nullptr;

// Each thread that guards gets an alternate signal stack (unless one is already set, by a sanitizer run time for
// example), so a fault from a stack overflow can still be handled. Freed when the thread ends.
struct AltStack
{
    void* pvMemory = nullptr;
    ~AltStack()
    {
        if (!pvMemory)
            return;
        stack_t kOff{};
        kOff.ss_flags = SS_DISABLE;
        sigaltstack(&kOff, nullptr);
        free(pvMemory);
    }
};
thread_local AltStack t_kAltStack;
constexpr size_t kAltStackSize = 64 * 1024;

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL};
struct sigaction s_akPrevious[4];
std::once_flag s_kInstallOnce;
// Set once the handlers are in: a guarded call (several per frame) then checks one flag instead of the once flag.
std::atomic<bool> s_bInstalled{false};

// The process report, set up in normal context and only read by the handler.
char s_szReportPath[4096];
char s_szReportText[2048];
// The account the report names (EHSetIdName); written whole before the length is published.
char s_szIdName[64];
volatile sig_atomic_t s_iIdNameLength = 0;
volatile sig_atomic_t s_bReportInstalled = 0;

// The last words of a process ended by a fault (CrashReportSetLastWords).
std::atomic<void (*)(void*)> s_pfnLastWords{nullptr};
std::atomic<void*> s_pvLastWordsContext{nullptr};

void SayLastWords()
{
    // Once: a fault inside the last words must not run them again.
    void (*pfnLastWords)(void*) = s_pfnLastWords.exchange(nullptr);
    if (pfnLastWords)
        pfnLastWords(s_pvLastWordsContext.load());
}

int SignalSlot(int iSignal)
{
    for (int i = 0; i < 4; ++i)
        if (kSignals[i] == iSignal)
            return i;
    return -1;
}

DWORD CodeFor(int iSignal, const siginfo_t* pkInfo)
{
    const int iCode = pkInfo ? pkInfo->si_code : 0;
    switch (iSignal)
    {
    case SIGSEGV:
        return EXCEPTION_ACCESS_VIOLATION;
    case SIGBUS:
        return EXCEPTION_DATATYPE_MISALIGNMENT;
    case SIGFPE:
        switch (iCode)
        {
        case FPE_INTDIV:
            return EXCEPTION_INT_DIVIDE_BY_ZERO;
        case FPE_INTOVF:
            return EXCEPTION_INT_OVERFLOW;
        case FPE_FLTDIV:
            return EXCEPTION_FLT_DIVIDE_BY_ZERO;
        case FPE_FLTOVF:
            return EXCEPTION_FLT_OVERFLOW;
        case FPE_FLTUND:
            return EXCEPTION_FLT_UNDERFLOW;
        case FPE_FLTRES:
            return EXCEPTION_FLT_INEXACT_RESULT;
        case FPE_FLTSUB:
            return EXCEPTION_ARRAY_BOUNDS_EXCEEDED;
        default:
            return EXCEPTION_FLT_INVALID_OPERATION;
        }
    case SIGILL:
        return iCode == ILL_PRVOPC ? EXCEPTION_PRIV_INSTRUCTION : EXCEPTION_ILLEGAL_INSTRUCTION;
    default:
        return EXCEPTION_NONCONTINUABLE_EXCEPTION;
    }
}

void FillRecord(EXCEPTION_RECORD& kRecord, int iSignal, const siginfo_t* pkInfo, void* pvContext)
{
    memset(&kRecord, 0, sizeof(kRecord));
    kRecord.ExceptionCode = CodeFor(iSignal, pkInfo);
    void* pvFault = pkInfo ? pkInfo->si_addr : nullptr;
    kRecord.ExceptionAddress = pvFault;
#if defined(__x86_64__)
    if (pvContext)
    {
        const ucontext_t* pkContext = static_cast<const ucontext_t*>(pvContext);
        kRecord.ExceptionAddress = reinterpret_cast<void*>(pkContext->uc_mcontext.gregs[REG_RIP]);
        if (iSignal == SIGSEGV)
        {
            // Page-fault error code: bit 1 set for a write.
            kRecord.ExceptionInformation[0] = (pkContext->uc_mcontext.gregs[REG_ERR] & 2) ? 1 : 0;
        }
    }
#endif
    if (iSignal == SIGSEGV || iSignal == SIGBUS)
    {
        kRecord.NumberParameters = 2;
        kRecord.ExceptionInformation[1] = reinterpret_cast<ULONG_PTR>(pvFault);
    }
}

void WriteAll(int iFile, const char* pcText, size_t stSize)
{
    while (stSize > 0)
    {
        const ssize_t iDone = write(iFile, pcText, stSize);
        if (iDone <= 0)
            return;
        pcText += iDone;
        stSize -= static_cast<size_t>(iDone);
    }
}

void WriteText(int iFile, const char* pcText)
{
    WriteAll(iFile, pcText, strlen(pcText));
}

void WriteHex(int iFile, uint64_t uiValue)
{
    char acDigits[19] = "0x";
    for (int i = 0; i < 16; ++i)
        acDigits[2 + i] = "0123456789abcdef"[(uiValue >> (60 - 4 * i)) & 0xF];
    WriteAll(iFile, acDigits, 18);
}

const char* SignalName(int iSignal)
{
    switch (iSignal)
    {
    case SIGSEGV:
        return "SIGSEGV";
    case SIGBUS:
        return "SIGBUS";
    case SIGFPE:
        return "SIGFPE";
    case SIGILL:
        return "SIGILL";
    default:
        return "signal";
    }
}

// Writes the report (when installed) and ends the process with the signal. Async-signal-safe.
[[noreturn]] void ReportAndEnd(int iSignal, const EXCEPTION_RECORD& kRecord)
{
    if (s_bReportInstalled)
    {
        const int iFile = open(s_szReportPath, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (iFile >= 0)
        {
            WriteText(iFile, s_szReportText);
            if (s_iIdNameLength > 0)
            {
                WriteText(iFile, "\nID : ");
                WriteText(iFile, s_szIdName);
            }
            WriteText(iFile, "\nSignal : ");
            WriteText(iFile, SignalName(iSignal));
            WriteText(iFile, "\nExceptCode : ");
            WriteHex(iFile, kRecord.ExceptionCode);
            WriteText(iFile, "\nAddress : ");
            WriteHex(iFile, reinterpret_cast<uintptr_t>(kRecord.ExceptionAddress));
            WriteText(iFile, "\nFault address : ");
            WriteHex(iFile, kRecord.ExceptionInformation[1]);
            WriteText(iFile, "\nBacktrace :\n");
            void* apvFrames[64];
            const int iFrames = backtrace(apvFrames, 64);
            backtrace_symbols_fd(apvFrames, iFrames, iFile);
            close(iFile);
        }
    }
    struct sigaction kDefault
    {
    };
    kDefault.sa_handler = SIG_DFL;
    sigemptyset(&kDefault.sa_mask);
    sigaction(iSignal, &kDefault, nullptr);
    sigset_t kUnblock;
    sigemptyset(&kUnblock);
    sigaddset(&kUnblock, iSignal);
    pthread_sigmask(SIG_UNBLOCK, &kUnblock, nullptr);
    raise(iSignal);
    _exit(128 + iSignal);
}

void OnFault(int iSignal, siginfo_t* pkInfo, void* pvContext)
{
    GuardFrame* pkFrame = t_pkInnermost;
    if (pkFrame)
    {
        FillRecord(pkFrame->kRecord, iSignal, pkInfo, pvContext);
        pkFrame->iSignal = iSignal;
        // The guard saves no signal mask (that would cost a system call on every guarded call). The mask the
        // fault interrupted is in the context: it goes back before the jump, since the handler may run with more
        // than the fault's own signal blocked (a sanitizer run time that forwards signals blocks them all), and
        // a thread left with its signals blocked passes that mask on to every thread and process it starts.
        if (pvContext)
        {
            pthread_sigmask(SIG_SETMASK, &static_cast<const ucontext_t*>(pvContext)->uc_sigmask, nullptr);
        }
        else
        {
            sigset_t kUnblock;
            sigemptyset(&kUnblock);
            sigaddset(&kUnblock, iSignal);
            pthread_sigmask(SIG_UNBLOCK, &kUnblock, nullptr);
        }
        siglongjmp(pkFrame->kJump, 1);
    }
    EXCEPTION_RECORD kRecord;
    FillRecord(kRecord, iSignal, pkInfo, pvContext);
    SayLastWords();
    if (!s_bReportInstalled)
    {
        // No report: hand the fault to whoever handled it before us (a sanitizer run time), else the default.
        const int iSlot = SignalSlot(iSignal);
        const struct sigaction& kPrevious = s_akPrevious[iSlot < 0 ? 0 : iSlot];
        if (iSlot >= 0 && (kPrevious.sa_flags & SA_SIGINFO) && kPrevious.sa_sigaction)
        {
            kPrevious.sa_sigaction(iSignal, pkInfo, pvContext);
            return;
        }
        if (iSlot >= 0 && !(kPrevious.sa_flags & SA_SIGINFO) && kPrevious.sa_handler != SIG_DFL &&
            kPrevious.sa_handler != SIG_IGN)
        {
            kPrevious.sa_handler(iSignal);
            return;
        }
    }
    ReportAndEnd(iSignal, kRecord);
}

void InstallHandlers()
{
    // Loads the unwinder now, so that backtrace() in the handler does not need to.
    void* apvPrime[2];
    backtrace(apvPrime, 2);
    for (int i = 0; i < 4; ++i)
    {
        struct sigaction kAction
        {
        };
        kAction.sa_sigaction = OnFault;
        kAction.sa_flags = SA_SIGINFO | SA_ONSTACK;
        sigemptyset(&kAction.sa_mask);
        sigaction(kSignals[i], &kAction, &s_akPrevious[i]);
    }
}

void EnsureHandlers()
{
    if (s_bInstalled.load(std::memory_order_acquire))
        return;
    std::call_once(s_kInstallOnce, InstallHandlers);
    s_bInstalled.store(true, std::memory_order_release);
}

void EnsureAltStack()
{
    if (t_kAltStack.pvMemory)
        return;
    stack_t kCurrent{};
    if (sigaltstack(nullptr, &kCurrent) == 0 && !(kCurrent.ss_flags & SS_DISABLE))
        return;
    void* pvMemory = malloc(kAltStackSize);
    if (!pvMemory)
        return;
    stack_t kStack{};
    kStack.ss_sp = pvMemory;
    kStack.ss_size = kAltStackSize;
    if (sigaltstack(&kStack, nullptr) != 0)
    {
        free(pvMemory);
        return;
    }
    t_kAltStack.pvMemory = pvMemory;
}

// A fault the guard's filter passed on: to the next guard out, else the process report.
[[noreturn]] void PassOnFault(int iSignal, const EXCEPTION_RECORD& kRecord)
{
    GuardFrame* pkOuter = t_pkInnermost;
    if (pkOuter)
    {
        pkOuter->kRecord = kRecord;
        pkOuter->iSignal = iSignal;
        siglongjmp(pkOuter->kJump, 1);
    }
    SayLastWords();
    ReportAndEnd(iSignal, kRecord);
}

} // namespace

BOOL CrashGuardCall(void (*body)(void* argument), void* argument, CrashGuardFilter filter, void* filterContext)
{
    EnsureHandlers();
    EnsureAltStack();

    GuardFrame kFrame;
    kFrame.pkOuter = t_pkInnermost;
    kFrame.iSignal = 0;
    if (sigsetjmp(kFrame.kJump, 0) == 0)
    {
        t_pkInnermost = &kFrame;
        try
        {
            body(argument);
        }
        catch (...)
        {
            t_pkInnermost = kFrame.pkOuter;
            EXCEPTION_RECORD kRecord{};
            kRecord.ExceptionCode = kCppExceptionCode;
            EXCEPTION_POINTERS kPointers{&kRecord, nullptr};
            if (!filter || filter(&kPointers, filterContext) == EXCEPTION_EXECUTE_HANDLER)
                return FALSE;
            throw;
        }
        t_pkInnermost = kFrame.pkOuter;
        return TRUE;
    }

    // A fault jumped back here; the signal mask is restored.
    t_pkInnermost = kFrame.pkOuter;
    EXCEPTION_POINTERS kPointers{&kFrame.kRecord, nullptr};
    if (!filter || filter(&kPointers, filterContext) == EXCEPTION_EXECUTE_HANDLER)
        return FALSE;
    PassOnFault(kFrame.iSignal, kFrame.kRecord);
}

BOOL CrashReportInstall(const char* reportPath, const char* startText)
{
    EnsureHandlers();
    std::string kNative;
    if (!reportPath || !detail::ResolvePath(reportPath, kNative) || kNative.size() >= sizeof(s_szReportPath))
        return FALSE;
    s_bReportInstalled = 0;
    memcpy(s_szReportPath, kNative.c_str(), kNative.size() + 1);
    const char* pcText = startText ? startText : "";
    const size_t stText = std::min(strlen(pcText), sizeof(s_szReportText) - 1);
    memcpy(s_szReportText, pcText, stText);
    s_szReportText[stText] = '\0';
    s_bReportInstalled = 1;
    return TRUE;
}

void CrashReportUninstall()
{
    s_bReportInstalled = 0;
}

void CrashReportSetLastWords(void (*lastWords)(void* context), void* context)
{
    EnsureHandlers();
    s_pfnLastWords.store(nullptr);
    s_pvLastWordsContext.store(context);
    s_pfnLastWords.store(lastWords);
}

BOOL AppendToFileSignalSafe(const char* programPath, const void* data, size_t size)
{
    if (!programPath)
        return FALSE;
    char szNative[4096];
    const char* pcPath = programPath;
    if (((pcPath[0] >= 'A' && pcPath[0] <= 'Z') || (pcPath[0] >= 'a' && pcPath[0] <= 'z')) && pcPath[1] == ':')
        pcPath += 2;
    size_t stLength = 0;
    for (; pcPath[stLength]; ++stLength)
    {
        if (stLength + 1 >= sizeof(szNative))
            return FALSE;
        szNative[stLength] = pcPath[stLength] == '\\' ? '/' : pcPath[stLength];
    }
    szNative[stLength] = '\0';
    if (stLength == 0)
        return FALSE;
    const int iFile = open(szNative, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (iFile < 0)
        return FALSE;
    const char* pcData = static_cast<const char*>(data);
    size_t stLeft = size;
    bool bOk = true;
    while (stLeft > 0)
    {
        const ssize_t iDone = write(iFile, pcData, stLeft);
        if (iDone <= 0)
        {
            bOk = false;
            break;
        }
        pcData += iDone;
        stLeft -= static_cast<size_t>(iDone);
    }
    close(iFile);
    return bOk ? TRUE : FALSE;
}

void EHSetIdName(const char* idName)
{
    s_iIdNameLength = 0;
    const char* pcName = idName ? idName : "";
    const size_t stName = std::min(strlen(pcName), sizeof(s_szIdName) - 1);
    memcpy(s_szIdName, pcName, stName);
    s_szIdName[stName] = '\0';
    s_iIdNameLength = static_cast<sig_atomic_t>(stName);
}
