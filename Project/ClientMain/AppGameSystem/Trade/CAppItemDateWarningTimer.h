// CAppItemDateWarningTimer: the pending warning of one bag or equipment slot whose item runs out, registered with
// CTimerCommandMgr under "ITEMDATE_CMD_<storage>_<slot, three digits>". When it falls due it shows
// "ITEMDATE_LIMIT" with the item's name and the time left, then waits for the next step of whatever item the slot
// holds now, or ends. Owned by CTimerCommandMgr; main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "CTimerCommand.h"

class CAppItemDateWarningTimer : public CTimerCommand
{
public:
    CAppItemDateWarningTimer(std::int32_t iStorage, std::uint16_t usSlot, std::string kItemName, std::string kTimeText);

    bool OnExpire() override;

    // The timer name of a slot.
    static std::string TimerName(std::int32_t iStorage, std::uint16_t usSlot);

    const std::string& GetTimeText() const { return m_kTimeText; }
    const std::string& GetItemName() const { return m_kItemName; }

private:
    std::string m_kTimeText = "None";
    std::string m_kItemName = "NoName";
    std::uint16_t m_usSlot = 0xFFFF;
    std::int32_t m_iStorage = 6;
};
