// CAppClientItemNetBuffLinks: the client's answers to CAppItemNetBuffServices: buffs and skill states reach the main
// actor HUD (the local player's) or the actor's own list; the buff table's stat modifiers and the HUD's buff times are
// not built yet and answer through the list of unanswered services. Installed with the other item links
// (CAppClientItemNetLinks::Install) while the game's singletons exist. Main thread only.
#pragma once

#include "CAppItemNetServices.h"

class CAppClientItemNetBuffLinks final : public CAppItemNetBuffServices
{
public:
    // Buffs: the local player's go through the main actor HUD (its icon rows follow), another actor's to its own
    // list; the target panel's rows follow when the actor is the current target. A missing actor does nothing.
    void AddBuff(const CAppBuffArgs& kBuff, bool bOwn) override;
    // The local player's removal also switches the skill of (act type, act index) off in the skill window.
    void RemoveBuff(std::uint32_t uiObjectID, std::uint32_t uiValue, std::uint8_t ucSecond, std::uint8_t ucActType,
                    std::uint16_t usActIndex, bool bOwn) override;
    // Skill states: the local player's are entries of the HUD's skill-state groups, another actor's conditions
    // of its own list.
    void AddResp(std::uint32_t uiObjectID, std::uint8_t ucKind, std::int16_t sID, std::int32_t iLast,
                 bool bOwn) override;
    void RemoveResp(std::uint32_t uiObjectID, std::uint8_t ucKind, std::uint16_t usID, bool bOwn) override;
    bool FindBuffRow(std::uint8_t ucKind, std::int16_t sID, CAppStatModSlot (&akSlots)[3]) override;
    void AddStatModifier(bool bMultiplier, std::int32_t iIndex, float fAmount) override;
    void UpdateBuffTime(std::uint32_t uiTime, std::uint32_t uiRemaining, std::uint32_t uiBuffID) override;
};
