// CAppClientNetGameLinks: the client's answers to what the login, lobby, position and act handlers ask of the
// game systems (CAppNetGameServices): the options' account file, the crash reporter's account, the map table, the
// inventory and quick-slot displays, the skill window and its pet slots, the landmark marker, the tutorial's
// battle events, the game messages and the chat's system line, the avatar and the ships, the bonus-skill quiz and
// the character creation screen. What has no system in this build is answered through CAppUnansweredServices.
//
// Owned by the application, installed at start-up before anything connects and removed at shut-down. Main thread.
#pragma once

#include "CAppNetGameServices.h"

class CAppClientNetGameLinks final : public CAppNetGameServices
{
public:
    // The map information table knows the current map.
    bool IsCurrentMapKnown() override;
    // The inventory displays and the quick-slot icons refreshed, the tutorial's levels (not built yet), and from the
    // character selection the guild war's requests.
    void OnWorldLoaded(bool bFromCharacterSelection) override;
    // Not built yet: the main HUD has no target displays.
    void ClearHudTarget() override;
    void OnCreateCharacterResult(std::uint32_t uiResult) override;
    void SetOptionsUserFile(const char* pcAccount) override;
    // The crash reports carry the account name.
    void SetCrashReportAccount(const char* pcAccount) override;

    // The skill window's skill of that slot number (the low byte, as the request carries it): its usable flag.
    int SkillUsability(std::int32_t iSkill) override;
    void HideLandMark() override;
    // The act family's answers: messages by key, the chat window's system line, the avatar's reset after an act
    // error, the ship classes, the attendance effect and sound, an actor's act stopped by the server.
    void DispatchMessage(const char* pcKey) override;
    void ShowChatSystemLine(const char* pcKey, const char* pcArg1, std::uint32_t uiArg2, std::uint32_t uiArg3) override;
    bool OnActError() override;
    // Not built yet: the target panel keeps no pending-selection flag.
    void ClearTargetPending() override;
    int ShipKind(std::uint32_t uiObjectID) override;
    void OnAttendanceComplete() override;
    const char* GetAvatarName() override;
    void StopAct(std::uint32_t uiObjectID) override;
    // The sea's weapon messages: a user ship's special weapon takes its launches and results, its mine weapon the
    // mine removals; the ship control's current battle mode takes the cooldown record.
    void UserShipWeapon(std::uint32_t uiShipID, bool bResult, const char* pMsg, std::uint32_t uiLength) override;
    bool MineAct(std::uint32_t uiShipID, const char* pMsg, std::uint32_t uiLength) override;
    // The ship's attack (13), hit (24) and broadside (25) records.
    bool ShipAct(std::uint8_t ucSubtype, std::uint32_t uiShipID, const char* pMsg, std::uint32_t uiLength) override;
    void ShipCoolTime(const char* pMsg, std::uint32_t uiLength) override;
    // The skill messages of the act family reach the skill window: a cooldown by slot number, a skill learnt
    // (act type, slot number, row), a skill removed by slot number. The pet's go through the pet slots below.
    void StartCoolTime(std::uint8_t ucKey, std::uint32_t uiValue) override;
    void AddSkill(bool bPet, std::uint8_t ucKind, std::uint8_t ucLevel, std::int16_t sSkill) override;
    void UpdateSkillList(bool bPet, std::uint32_t uiA, std::uint32_t uiB) override;
    // The pet skill messages go to the skill window.
    void SetPetSkillSlot(std::uint8_t ucActType, std::uint8_t ucSlot, std::int16_t sPosition) override;
    void SetPetSkillCooldown(std::uint32_t uiPosition, std::uint32_t uiMilliseconds) override;
    void ClearPetSkillSlot(std::uint8_t ucSlot) override;
    // The bonus-skill quiz's start answer: the quiz is built (a refused start leaves no quiz to show).
    void BonusQuizStart(const CAppBonusQuizStart& kStart) override;
    // The tutorial's battle events.
    void TutorialEvent(std::int32_t iEvent) override;
};
