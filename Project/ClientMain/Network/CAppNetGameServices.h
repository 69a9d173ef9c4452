// CAppNetGameServices: what the login and lobby handlers ask of the game systems that own the inventory, the
// quick slots, the tutorials, the guild war, the main HUD, the options, the character creation screen and the
// crash reporter. Those systems install an implementation as they come; the default one answers neutrally (the
// current map counts as known, the guild war's requests go out, everything else does nothing), so the protocol runs
// without them. Main thread.
#pragma once

#include <cstdint>

// The bonus-skill quiz's start answer: its time, values and question block (valid during the call).
struct CAppBonusQuizStart
{
    float m_fTime = 0.0f;
    std::uint8_t m_ucA = 0;
    std::int16_t m_sB = 0;
    std::uint8_t m_aucBytes[3] = {};
    std::uint8_t m_ucD = 0;
    const char* m_pcBlock = nullptr;
    std::uint32_t m_uiBlockSize = 0;
};

class CAppNetGameServices
{
public:
    virtual ~CAppNetGameServices() = default;

    // The installed implementation, or the neutral default.
    static CAppNetGameServices* Get();
    // Installs one (null restores the default); the caller keeps ownership.
    static void Set(CAppNetGameServices* pkServices);

    // The current map is in the map information table.
    virtual bool IsCurrentMapKnown() { return true; }
    // The world finished loading on the server: inventory displays and quick-slot icons refreshed, the tutorials
    // told the avatar's levels, and when the world was entered from the character selection the guild war's two
    // state requests sent (by default only those requests: the reservation state, then the tax rates).
    virtual void OnWorldLoaded(bool bFromCharacterSelection);
    // The main HUD forgets and hides its target.
    virtual void ClearHudTarget() {}
    // The character creation screen hears the creation result (by default the creation system, when the screen
    // is open).
    virtual void OnCreateCharacterResult(std::uint32_t uiResult);
    // The options switch to the account's own settings file.
    virtual void SetOptionsUserFile(const char* pcAccount) {}
    // The crash reporter is given the account name.
    virtual void SetCrashReportAccount(const char* pcAccount) {}

    // The act family's questions and answers. A skill the skill window knows: 1 usable, 0 not; -1 unknown.
    virtual int SkillUsability(std::int32_t iSkill) { return -1; }
    // The landmark marker is hidden before a skill request.
    virtual void HideLandMark() {}
    // A game message by string-table key through the game message dispatcher.
    virtual void DispatchMessage(const char* pcKey) {}
    // A string-table text on the chat window's system line, with the arguments formatted in.
    virtual void ShowChatSystemLine(const char* pcKey, const char* pcArg1 = nullptr, std::uint32_t uiArg2 = 0,
                                    std::uint32_t uiArg3 = 0)
    {
    }
    // After an act error: the avatar's action stopped, its reservation and the reserved target dropped, the
    // casting bar hidden, the quiz's request cancelled, the area cursor reset, the target panel's pending flag
    // cleared. False without an avatar.
    virtual bool OnActError() { return false; }
    // The target panel's pending flag cleared (an own act result arrived).
    virtual void ClearTargetPending() {}
    // The ship message's object: 1 a ship, 2 a user's ship (which are also ships), 0 anything else or none.
    virtual int ShipKind(std::uint32_t uiObjectID) { return 0; }
    // The attendance check passed on this day: the effect and the event sound on the avatar.
    virtual void OnAttendanceComplete() {}
    // The avatar's name, or null without one.
    virtual const char* GetAvatarName() { return nullptr; }
    // The server stopped an actor's act: on a map of kind 3 the actor stops and every effect goes, elsewhere a
    // callback actor is marked stopped and starts its action 13.
    virtual void StopAct(std::uint32_t uiObjectID) {}
    // The skill window starts a cool-down of the key; at sea the ship control takes a cool-down payload.
    virtual void StartCoolTime(std::uint8_t ucKey, std::uint32_t uiValue) {}
    virtual void ShipCoolTime(const char* pMsg, std::uint32_t uiLength) {}
    // The skill window's skill list (bPet: its pet-skill list): a skill added or updated, the list updated with
    // two values.
    virtual void AddSkill(bool bPet, std::uint8_t ucKind, std::uint8_t ucLevel, std::int16_t sSkill) {}
    virtual void UpdateSkillList(bool bPet, std::uint32_t uiA, std::uint32_t uiB) {}
    // The summoned pet's skills: a pet slot takes a pet-list position (122), a cooldown of a position in
    // milliseconds (123), a pet slot empties (125).
    virtual void SetPetSkillSlot(std::uint8_t ucActType, std::uint8_t ucSlot, std::int16_t sPosition) {}
    virtual void SetPetSkillCooldown(std::uint32_t uiPosition, std::uint32_t uiMilliseconds) {}
    virtual void ClearPetSkillSlot(std::uint8_t ucSlot) {}
    // A ship's attack (subtype 13), hit (24) or broadside (25) record of the act family, ship id first: the ship
    // shows it. False when no ship has the id or the record does not read.
    virtual bool ShipAct(std::uint8_t ucSubtype, std::uint32_t uiShipID, const char* pMsg, std::uint32_t uiLength)
    {
        return false;
    }
    // A user ship's special weapon takes a launch (bResult false) or result payload, ship id first.
    virtual void UserShipWeapon(std::uint32_t uiShipID, bool bResult, const char* pMsg, std::uint32_t uiLength) {}
    // A user ship whose special weapon is the mine controller takes the payload; false for any other object.
    virtual bool MineAct(std::uint32_t uiShipID, const char* pMsg, std::uint32_t uiLength) { return false; }
    // The bonus-skill quiz takes its start answer.
    virtual void BonusQuizStart(const CAppBonusQuizStart& kStart) {}
    // The tutorial hears one of its events (5 before an act on targets, 7 before a ship weapon request).
    virtual void TutorialEvent(std::int32_t iEvent) {}
};
