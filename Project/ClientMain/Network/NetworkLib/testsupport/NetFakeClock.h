// The network library's clock under a test's control: while a ScopedFakeClock lives, the library reads its
// millisecond time from g_ullFakeNow, which the test moves on.
#pragma once

#include <windows.h>

#include <atomic>

#include "NetUtil.h"

namespace nettest
{
inline std::atomic<ULONGLONG> g_ullFakeNow{5000000};

inline ULONGLONG FakeNow()
{
    return g_ullFakeNow.load();
}

class ScopedFakeClock
{
public:
    ScopedFakeClock() : m_pfnPrevious(SetNetClockSource(&FakeNow)) {}
    ~ScopedFakeClock() { SetNetClockSource(m_pfnPrevious); }
    ScopedFakeClock(const ScopedFakeClock&) = delete;
    ScopedFakeClock& operator=(const ScopedFakeClock&) = delete;

    void Advance(ULONGLONG ullMilliseconds) { g_ullFakeNow += ullMilliseconds; }

private:
    NetClockSource m_pfnPrevious;
};
} // namespace nettest
