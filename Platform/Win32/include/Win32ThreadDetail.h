// Win32ThreadDetail.h: whether the process runs a single thread, for the locks of the engine and other layers.
//
// Purpose: a lock in a process that never started a second thread has nobody to exclude or wake, so it may be
//          taken and left with plain loads and stores instead of atomic read-modify-write operations, as the C
//          library's own mutexes do. Starting a thread orders everything the starting thread wrote before it, so a
//          lock taken the plain way and left after a thread started is left correctly by the atomic way.
// Threads: any thread. Nothing fails.
#pragma once

#include <sys/single_threaded.h>

namespace detail
{

// True while this process has started no thread besides the one that runs it. Only the calling thread can turn
// it false (by starting a thread), so an answer of true holds until the caller itself starts one.
inline bool IsSingleThreadedProcess()
{
    return __libc_single_threaded != 0;
}

} // namespace detail
