// CAppItemCooldownTable: the 20 item cooldown groups, each {duration, elapsed}; a group is ready while its
// duration is 0. The inventory owns the one table every caller asks. Groups outside 0-19 (item records name the
// group) read as ready and start nothing. Main thread.
#pragma once

#include <cstdint>

class CAppItemCooldownTable
{
public:
    static constexpr int32_t GROUP_COUNT = 20;

    static bool IsValidGroup(int32_t iGroup) { return iGroup >= 0 && iGroup < GROUP_COUNT; }

    bool IsReady(int32_t iGroup) const;
    // Duration = value, elapsed = 0; false for a group outside 0-19.
    bool Start(int32_t iGroup, float fDuration);
    // Each running group's elapsed time grows by the frame delta; a group whose elapsed time reaches its duration
    // is ready again (the elapsed sum stays until the next start).
    void Advance(float fDelta);
    // Duration and elapsed time of a group (both 0 outside 0-19).
    float GetDuration(int32_t iGroup) const;
    float GetElapsed(int32_t iGroup) const;
    void Clear();

private:
    float m_afDuration[GROUP_COUNT] = {};
    float m_afElapsed[GROUP_COUNT] = {};
};
