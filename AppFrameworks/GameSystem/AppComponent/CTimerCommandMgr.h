// CTimerCommandMgr: keeps up to 256 timed commands (CTimerCommand) in order and updates them last in every idle
// update.
//
// The manager owns every timer it accepted and deletes it when it reports itself finished, when it is removed,
// and on RemoveAll or destruction. Each name gets a timer id (1, 2, ... in order of first use) that it keeps for
// the whole run. Update runs guarded: a fault or a C++ exception in a timer writes an exception-log entry and
// makes Update return false, the remaining timers waiting for the next update. A timer's callback may Remove or
// RemoveAll timers, itself included: during an update those are deleted after the pass, and the timers not yet
// updated in it are passed over. Main thread only; no locks.
#pragma once

#include "AppSingletonBase.h"
#include "CTimerCommand.h"

#include <cstdint>
#include <map>
#include <string>

class CTimerCommandMgr : public AppSingletonBase<CTimerCommandMgr>
{
public:
    static constexpr std::int32_t MAX_TIMERS = 256;

    ~CTimerCommandMgr() override;
    static CTimerCommandMgr* GetInstance();

    // Takes ownership; answers the timer, or null (the timer deleted) when it is null or 256 timers run.
    CTimerCommand* Add(CTimerCommand* pkTimer, const char* pcName, float fStartTime, float fDuration);
    // Deletes the first running timer of the name's id, if any.
    void Remove(const char* pcName);
    void RemoveAll();
    // Updates every timer; false without timers or after an exception.
    bool Update(float fTime);
    // The name's id, given on first use.
    std::int32_t GetTimerID(const char* pcName);
    // The name's id, 0 when it has none (none is given).
    std::int32_t FindTimerID(const char* pcName) const;

    std::int32_t GetCount() const { return m_iCount; }
    CTimerCommand* GetAt(std::int32_t iSlot) const
    {
        return iSlot >= 0 && iSlot < MAX_TIMERS ? m_apkTimers[iSlot] : nullptr;
    }

private:
    CTimerCommandMgr();
    bool UpdateTimers(float fTime);
    // Deletes the timers marked during an update pass, recounts and compacts.
    void DeleteRemoved();
    void Compact();

    std::int32_t m_iCount;
    CTimerCommand* m_apkTimers[MAX_TIMERS];
    // Slots whose timer finished or was removed during the running update pass.
    bool m_abRemoved[MAX_TIMERS];
    bool m_bUpdating = false;
    std::int32_t m_iLastTimerID;
    std::map<std::string, std::int32_t> m_kNames;
};
