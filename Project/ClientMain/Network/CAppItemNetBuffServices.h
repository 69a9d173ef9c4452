// CAppItemNetBuffServices: what the parameter, item, ground item, item use and item link families ask of buffs and
// skill states on objects, the buff table's stat modifiers and the HUD's buff times. Every operation is pure: the
// client answers them with its item link of this topic (Links/CAppClientItemNetBuffLinks), installed with the other
// item links at start-up; its start-up check names the topic when it is missing (GetMissingItemNetServices). While
// nothing is installed (a library's own test, a tool) a neutral stand-in answers and says so once in the debug log;
// tests derive their doubles from CAppItemNetBuffServicesStub of the network test support. Main thread: handlers run
// inside the network manager's update.
#pragma once

#include <cstdint>

#include "CAppItemNetTypes.h"

class CAppItemNetBuffServices
{
public:
    virtual ~CAppItemNetBuffServices();
    // The installed implementation, or the stand-in; never null.
    static CAppItemNetBuffServices& Get();
    // Installs one (null restores the stand-in); the caller keeps ownership.
    static void Set(CAppItemNetBuffServices* pkServices);
    static bool IsInstalled();

    // Buffs and skill states on objects. bOwn: the player's own character (run at once), else posted.
    virtual void AddBuff(const CAppBuffArgs& kBuff, bool bOwn) = 0;
    // A buff removed: its value, the second value, and the act type and act index of the skill it came from.
    virtual void RemoveBuff(std::uint32_t uiObjectID, std::uint32_t uiValue, std::uint8_t ucSecond,
                            std::uint8_t ucActType, std::uint16_t usActIndex, bool bOwn) = 0;
    // A skill state (act type, index) of an object added or removed; iLast: 1 when it came with a list.
    virtual void AddResp(std::uint32_t uiObjectID, std::uint8_t ucKind, std::int16_t sID, std::int32_t iLast,
                         bool bOwn) = 0;
    virtual void RemoveResp(std::uint32_t uiObjectID, std::uint8_t ucKind, std::uint16_t usID, bool bOwn) = 0;
    // The (kind, id) row of the buff data table: false without one.
    virtual bool FindBuffRow(std::uint8_t ucKind, std::int16_t sID, CAppStatModSlot (&akSlots)[3]) = 0;
    virtual void AddStatModifier(bool bMultiplier, std::int32_t iIndex, float fAmount) = 0;
    virtual void UpdateBuffTime(std::uint32_t uiTime, std::uint32_t uiRemaining, std::uint32_t uiBuffID) = 0;
};
