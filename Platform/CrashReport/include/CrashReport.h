// CrashReport.h: structured-exception records, guards and the process crash report.
//
// Purpose: the program's hot paths run "guarded": a hardware fault (SIGSEGV, SIGBUS, SIGFPE, SIGILL) or a C++
//          exception that leaves the guarded body becomes an exception record with the platform's codes
//          (access violation 0xC0000005 with the read/write flag and the fault address in its information words,
//          integer divide 0xC0000094, misalignment 0x80000002, ...). The guard hands the record to a filter (the
//          program's exception log) and the guarded call returns false at once, so the caller goes on.
//          A fault outside every guard goes to the process-wide report when one is installed: a named file with a
//          start text and a backtrace, written with async-signal-safe calls only; then the process ends (a Linux
//          process cannot go on after such a fault). Without an installed report the signal's default action runs.
// Threads: guards are per thread and nest; each thread that enters a guard gets its own alternate signal stack.
//          The report is process-wide; install it from the main thread at start-up.
// Failure: BOOL results; nothing throws out of this layer (the guard catches what the body throws).
// Design: the signal handler only records the fault and jumps back to the guard (sigsetjmp/siglongjmp); the
//         filter runs after the jump with the signal mask restored. Filters should stay simple: the faulting code
//         may have left locks of the C library taken, so they should format on the stack and write with
//         AppendToFileSignalSafe.
#pragma once

#include <cstddef>
#include <type_traits>

#include "windef.h"

#define EXCEPTION_MAXIMUM_PARAMETERS 15

typedef struct _EXCEPTION_RECORD
{
    DWORD ExceptionCode;
    DWORD ExceptionFlags;
    struct _EXCEPTION_RECORD* ExceptionRecord;
    PVOID ExceptionAddress;
    DWORD NumberParameters;
    ULONG_PTR ExceptionInformation[EXCEPTION_MAXIMUM_PARAMETERS];
} EXCEPTION_RECORD, *PEXCEPTION_RECORD;

// The processor state is not kept; the pointer is always NULL.
typedef struct _CONTEXT CONTEXT, *PCONTEXT;

typedef struct _EXCEPTION_POINTERS
{
    PEXCEPTION_RECORD ExceptionRecord;
    PCONTEXT ContextRecord;
} EXCEPTION_POINTERS, *PEXCEPTION_POINTERS;

#define EXCEPTION_EXECUTE_HANDLER 1
#define EXCEPTION_CONTINUE_SEARCH 0

#define EXCEPTION_DATATYPE_MISALIGNMENT 0x80000002u
#define EXCEPTION_BREAKPOINT 0x80000003u
#define EXCEPTION_SINGLE_STEP 0x80000004u
#define EXCEPTION_ACCESS_VIOLATION 0xC0000005u
#define EXCEPTION_ILLEGAL_INSTRUCTION 0xC000001Du
#define EXCEPTION_NONCONTINUABLE_EXCEPTION 0xC0000025u
#define EXCEPTION_ARRAY_BOUNDS_EXCEEDED 0xC000008Cu
#define EXCEPTION_FLT_DENORMAL_OPERAND 0xC000008Du
#define EXCEPTION_FLT_DIVIDE_BY_ZERO 0xC000008Eu
#define EXCEPTION_FLT_INEXACT_RESULT 0xC000008Fu
#define EXCEPTION_FLT_INVALID_OPERATION 0xC0000090u
#define EXCEPTION_FLT_OVERFLOW 0xC0000091u
#define EXCEPTION_FLT_STACK_CHECK 0xC0000092u
#define EXCEPTION_FLT_UNDERFLOW 0xC0000093u
#define EXCEPTION_INT_DIVIDE_BY_ZERO 0xC0000094u
#define EXCEPTION_INT_OVERFLOW 0xC0000095u
#define EXCEPTION_PRIV_INSTRUCTION 0xC0000096u

// The code a C++ exception leaving a guarded body is recorded with (the code the platform's C++ run time raises).
constexpr DWORD kCppExceptionCode = 0xE06D7363u;

// A guard's filter: gets the record, answers EXCEPTION_EXECUTE_HANDLER to end the guarded call (it returns
// false) or EXCEPTION_CONTINUE_SEARCH to pass the exception on to the next guard out (or, for a fault with no
// guard left, to the process report).
using CrashGuardFilter = LONG (*)(PEXCEPTION_POINTERS pointers, void* context);

// Runs body(argument) guarded. TRUE when the body returned normally; FALSE when a fault or a C++ exception left
// it and the filter chose to handle it. Installs the signal handlers on first use.
BOOL CrashGuardCall(void (*body)(void* argument), void* argument, CrashGuardFilter filter, void* filterContext);

// The same with callables: body() and filter(PEXCEPTION_POINTERS) -> LONG.
template <class Body, class Filter> bool CrashGuarded(Body&& body, Filter&& filter)
{
    using BodyType = std::remove_reference_t<Body>;
    using FilterType = std::remove_reference_t<Filter>;
    auto pfnBody = [](void* pv) { (*static_cast<BodyType*>(pv))(); };
    auto pfnFilter = [](PEXCEPTION_POINTERS pointers, void* pv) -> LONG
    { return (*static_cast<FilterType*>(pv))(pointers); };
    return CrashGuardCall(pfnBody, const_cast<void*>(static_cast<const void*>(&body)), pfnFilter,
                          const_cast<void*>(static_cast<const void*>(&filter))) != FALSE;
}

// Installs the process-wide report for faults outside every guard: the file (a program path, '\' or '/',
// resolved now) gets the start text, the signal's name and a backtrace, then the process ends with the signal.
// FALSE when the path is too long to keep. A later call replaces the file and text.
BOOL CrashReportInstall(const char* reportPath, const char* startText);
// Removes the report; faults outside guards take the signal's default action again.
void CrashReportUninstall();

// Sets the one function run when a fault is about to end the process (outside every guard, or passed on by the
// last guard), before the report is written: a buffered log writes what it still holds. It runs in the signal
// handler, so it must be async-signal-safe. Null removes it; a later call replaces it.
void CrashReportSetLastWords(void (*lastWords)(void* context), void* context);

// Appends bytes to a file using only open, write and close (no allocation); the program path is turned into a
// native one on the stack ('\' becomes '/', no case resolution). FALSE when the file cannot be opened or written.
BOOL AppendToFileSignalSafe(const char* programPath, const void* data, size_t size);

// The account name the process report carries from now on (an "ID : " line after the start text); cut to 63
// bytes, null or empty removes the line.
void EHSetIdName(const char* idName);
