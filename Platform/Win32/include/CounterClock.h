// detail::CounterClock: nanoseconds of the monotonic clock read from a cheaper free-running counter (the
// processor's invariant time-stamp counter behind QueryPerformanceCounter, GetTickCount and timeGetTime).
//
// The counter's rate is learnt from the monotonic clock, not assumed: the first readings come from the monotonic
// clock itself while the clock measures the counter against it over at least kCalibrationNs; from then on a reading
// is the counter's advance since a base point times the learnt rate. Each base point is good for a window of
// counter ticks (doubling up to kMaxWindowNs); the first reading past it takes a fresh monotonic reading, checks
// that the counter kept pace (within kToleranceNs), refines the rate over everything measured since the start and
// starts the next window where the last one ended, so readings never step back. A counter that jumped (a virtual
// machine restored or moved, a counter that stops in sleep states) or runs backwards turns the clock over to the
// monotonic clock for good, offset so that it still never steps back.
//
// Counter and Nanoseconds are the two sources (functions without arguments answering uint64_t); tests give their
// own. Any thread: readings within a window take no lock (a sequence count guards the base point); the rare
// reading that opens the next window takes a mutex. Failure is not reported: the fallback is the monotonic clock.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

namespace detail
{
template <std::uint64_t (*Counter)(), std::uint64_t (*Nanoseconds)()> class CounterClock
{
public:
    // The shortest measurement of the counter before it is read on its own.
    static constexpr std::uint64_t kCalibrationNs = 2000000;
    // The longest window between two checks against the monotonic clock.
    static constexpr std::uint64_t kMaxWindowNs = 250000000;
    // How far the counter may stray from the monotonic clock over one window before it is no longer trusted.
    static constexpr std::uint64_t kToleranceNs = 1000000;

    // bUseCounter false (no invariant counter on this processor) reads the monotonic clock from the start.
    explicit CounterClock(bool bUseCounter) : m_bFallback(!bUseCounter) {}
    CounterClock(const CounterClock&) = delete;
    CounterClock& operator=(const CounterClock&) = delete;

    std::uint64_t Now()
    {
        if (m_bFallback.load(std::memory_order_acquire))
            return Nanoseconds() + m_uiFallbackOffsetNs;
        const std::uint64_t uiTicks = Counter();
        // Acquire loads throughout (plain loads on x86): the second look at the sequence cannot move before the
        // fields, and a field written by a newer base point brings its odd sequence with it.
        const std::uint32_t uiSequence = m_uiSequence.load(std::memory_order_acquire);
        const std::uint64_t uiBaseTicks = m_uiBaseTicks.load(std::memory_order_acquire);
        const std::uint64_t uiBaseNs = m_uiBaseNs.load(std::memory_order_acquire);
        const std::uint64_t uiWindowTicks = m_uiWindowTicks.load(std::memory_order_acquire);
        const double dNsPerTick = m_dNsPerTick.load(std::memory_order_acquire);
        const std::uint64_t uiSinceBase = uiTicks - uiBaseTicks;
        // An odd sequence is a base point being written; a changed one was rewritten while it was read.
        if ((uiSequence & 1u) == 0 && uiSinceBase < uiWindowTicks &&
            m_uiSequence.load(std::memory_order_relaxed) == uiSequence)
            return uiBaseNs + std::uint64_t(double(uiSinceBase) * dNsPerTick);
        return NextWindow();
    }

    // Debug read-back: false once the clock reads the monotonic clock for good.
    bool IsCounting() const { return !m_bFallback.load(std::memory_order_acquire); }

private:
    // A counter reading with the monotonic time it was taken at; false when the thread was held up between the
    // readings for so long that the pair says nothing about the counter's rate.
    static bool ReadPair(std::uint64_t& uiTicks, std::uint64_t& uiNs)
    {
        for (int iTry = 0; iTry < 4; ++iTry)
        {
            const std::uint64_t uiBefore = Nanoseconds();
            uiTicks = Counter();
            const std::uint64_t uiAfter = Nanoseconds();
            if (uiAfter - uiBefore <= kPairSpreadNs)
            {
                uiNs = uiBefore + (uiAfter - uiBefore) / 2;
                return true;
            }
        }
        return false;
    }

    void Publish(std::uint64_t uiBaseTicks, std::uint64_t uiBaseNs, std::uint64_t uiWindowTicks, double dNsPerTick)
    {
        const std::uint32_t uiSequence = m_uiSequence.load(std::memory_order_relaxed);
        // Release stores (plain stores on x86): each field carries the odd sequence before it to a reader.
        m_uiSequence.store(uiSequence + 1, std::memory_order_relaxed);
        m_uiBaseTicks.store(uiBaseTicks, std::memory_order_release);
        m_uiBaseNs.store(uiBaseNs, std::memory_order_release);
        m_uiWindowTicks.store(uiWindowTicks, std::memory_order_release);
        m_dNsPerTick.store(dNsPerTick, std::memory_order_release);
        m_uiSequence.store(uiSequence + 2, std::memory_order_release);
    }

    // The window (in ticks) that lasts twice the given time, at most kMaxWindowNs.
    std::uint64_t WindowFor(std::uint64_t uiNs) const
    {
        const std::uint64_t uiWindowNs = uiNs < kMaxWindowNs / 2 ? uiNs * 2 : kMaxWindowNs;
        const double dTicks = double(uiWindowNs) / m_dRate;
        return dTicks < 1.0 ? 1 : std::uint64_t(dTicks);
    }

    // Hands over to the monotonic clock, above every reading given so far (the end of the current window at
    // most).
    std::uint64_t FallBack(std::uint64_t uiNow)
    {
        const std::uint64_t uiHighest = m_uiLastBaseNs + std::uint64_t(double(m_uiLastWindowTicks) * m_dRate);
        m_uiFallbackOffsetNs = uiHighest > uiNow ? uiHighest - uiNow : 0;
        m_bFallback.store(true, std::memory_order_release);
        return uiNow + m_uiFallbackOffsetNs;
    }

    std::uint64_t NextWindow()
    {
        std::lock_guard<std::mutex> kLock(m_kWriter);
        if (m_bFallback.load(std::memory_order_relaxed))
            return Nanoseconds() + m_uiFallbackOffsetNs;
        std::uint64_t uiTicks = 0;
        std::uint64_t uiNs = 0;
        const bool bPair = ReadPair(uiTicks, uiNs);
        if (!bPair)
            uiNs = Nanoseconds();

        if (m_uiLastWindowTicks == 0)
        {
            // Still measuring the counter: the monotonic clock answers.
            if (!bPair)
                return uiNs;
            if (!m_bOrigin)
            {
                m_bOrigin = true;
                m_uiOriginTicks = uiTicks;
                m_uiOriginNs = uiNs;
                return uiNs;
            }
            if (uiTicks <= m_uiOriginTicks || uiNs < m_uiOriginNs)
                return FallBack(uiNs);
            const std::uint64_t uiElapsedNs = uiNs - m_uiOriginNs;
            if (uiElapsedNs < kCalibrationNs)
                return uiNs;
            m_dRate = double(uiElapsedNs) / double(uiTicks - m_uiOriginTicks);
            StartWindow(uiTicks, uiNs, WindowFor(uiElapsedNs));
            m_iDriftNs = 0;
            return uiNs;
        }

        // Another thread may have opened the next window while this one waited.
        const std::int64_t iSinceBase = std::int64_t(uiTicks - m_uiLastBaseTicks);
        const std::int64_t iSinceBaseNs = std::int64_t(double(iSinceBase) * m_dRate);
        if (iSinceBase < 0)
        {
            // A processor whose counter is a little behind the one that set the base point: no news.
            if (-iSinceBaseNs <= std::int64_t(kToleranceNs))
                return m_uiLastBaseNs;
            return FallBack(uiNs);
        }
        const std::uint64_t uiPredicted = m_uiLastBaseNs + std::uint64_t(iSinceBaseNs);
        if (std::uint64_t(iSinceBase) < m_uiLastWindowTicks || !bPair)
            return uiPredicted;

        // The counter's time against the monotonic clock's over the window just ended.
        const std::int64_t iDriftNs = std::int64_t(uiPredicted - uiNs);
        const std::int64_t iStepNs = iDriftNs - m_iDriftNs;
        if (iStepNs > std::int64_t(kToleranceNs) || iStepNs < -std::int64_t(kToleranceNs) || uiNs < m_uiOriginNs ||
            uiTicks <= m_uiOriginTicks)
            return FallBack(uiNs);
        const std::uint64_t uiElapsedNs = uiNs - m_uiOriginNs;
        m_dRate = double(uiElapsedNs) / double(uiTicks - m_uiOriginTicks);
        m_iDriftNs = iDriftNs;
        StartWindow(uiTicks, uiPredicted, WindowFor(uiElapsedNs));
        return uiPredicted;
    }

    void StartWindow(std::uint64_t uiTicks, std::uint64_t uiNs, std::uint64_t uiWindowTicks)
    {
        m_uiLastBaseTicks = uiTicks;
        m_uiLastBaseNs = uiNs;
        m_uiLastWindowTicks = uiWindowTicks;
        Publish(uiTicks, uiNs, uiWindowTicks, m_dRate);
    }

    // How far apart the two monotonic readings around a counter reading may be.
    static constexpr std::uint64_t kPairSpreadNs = 20000;

    // The base point the readers use, guarded by the sequence count (odd while written). A window of 0 ticks
    // sends every reading to NextWindow.
    std::atomic<std::uint32_t> m_uiSequence{0};
    std::atomic<std::uint64_t> m_uiBaseTicks{0};
    std::atomic<std::uint64_t> m_uiBaseNs{0};
    std::atomic<std::uint64_t> m_uiWindowTicks{0};
    std::atomic<double> m_dNsPerTick{0.0};
    std::atomic<bool> m_bFallback;
    // Set once before m_bFallback turns true; read only after it did.
    std::uint64_t m_uiFallbackOffsetNs = 0;

    // The writer's own copies and measurements, under m_kWriter.
    std::mutex m_kWriter;
    bool m_bOrigin = false;
    std::uint64_t m_uiOriginTicks = 0;
    std::uint64_t m_uiOriginNs = 0;
    std::uint64_t m_uiLastBaseTicks = 0;
    std::uint64_t m_uiLastBaseNs = 0;
    std::uint64_t m_uiLastWindowTicks = 0;
    // Nanoseconds per tick, and how far the counter's time stood from the monotonic clock at the last check.
    double m_dRate = 0.0;
    std::int64_t m_iDriftNs = 0;
};
} // namespace detail
