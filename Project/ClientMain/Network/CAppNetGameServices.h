// CAppNetGameServices: what the login, lobby, position and act handlers ask of the game systems that own the
// inventory, the quick slots, the skill window, the tutorials, the main HUD, the target panel, the options, the
// ships, the character creation screen and the crash reporter. Every operation is pure: the running client answers
// all of them with its link (CAppClientNetGameLinks), installed at start-up before anything connects, and names
// there what it cannot answer yet. While nothing is installed (the network library's own tests, a tool that runs
// the protocol alone), CAppNetGameServicesAbsent answers: neutral answers, the network library's own parts of an
// operation (the guild war's state requests, the creation system's result), and a line in the debug log the first
// time each operation is asked. Main thread.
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

    // The installed implementation, or the absent-services stand-in.
    static CAppNetGameServices* Get();
    // Installs one (null restores the stand-in); the caller keeps ownership.
    static void Set(CAppNetGameServices* pkServices);
    // True while an implementation is installed (the client's start-up check).
    static bool IsInstalled();

    // The current map is in the map information table.
    virtual bool IsCurrentMapKnown() = 0;
    // The world finished loading on the server: inventory displays and quick-slot icons refreshed, the tutorials
    // told the avatar's levels, and when the world was entered from the character selection the guild war's two
    // state requests sent (SendGuildWarStateRequests).
    virtual void OnWorldLoaded(bool bFromCharacterSelection) = 0;
    // The main HUD forgets and hides its target (the target panel's view, data items and object).
    virtual void ClearHudTarget() = 0;
    // The character creation screen hears the creation result (TellCharacterCreation).
    virtual void OnCreateCharacterResult(std::uint32_t uiResult) = 0;
    // The options switch to the account's own settings file.
    virtual void SetOptionsUserFile(const char* pcAccount) = 0;
    // The crash reporter is given the account name.
    virtual void SetCrashReportAccount(const char* pcAccount) = 0;

    // The act family's questions and answers. A skill the skill window knows by its slot number: 1 usable, 0 not;
    // -1 unknown.
    virtual int SkillUsability(std::int32_t iSkill) = 0;
    // The landmark marker is hidden before a skill request.
    virtual void HideLandMark() = 0;
    // A game message by string-table key through the game message dispatcher.
    virtual void DispatchMessage(const char* pcKey) = 0;
    // A string-table text on the chat window's system line, with the arguments formatted in.
    virtual void ShowChatSystemLine(const char* pcKey, const char* pcArg1 = nullptr, std::uint32_t uiArg2 = 0,
                                    std::uint32_t uiArg3 = 0) = 0;
    // After an act error: the avatar's action stopped, its reservation and the reserved target dropped, the
    // casting bar hidden, the quiz's request cancelled, the area cursor reset, the target panel's pending flag
    // cleared. False without an avatar.
    virtual bool OnActError() = 0;
    // The pending act request ended (an own act result or error arrived): the action request gate's flag cleared.
    virtual void ClearTargetPending() = 0;
    // The ship message's object: 1 a ship, 2 a user's ship (which are also ships), 0 anything else or none.
    virtual int ShipKind(std::uint32_t uiObjectID) = 0;
    // The attendance check passed on this day: the effect and the event sound on the avatar.
    virtual void OnAttendanceComplete() = 0;
    // The avatar's name, or null without one.
    virtual const char* GetAvatarName() = 0;
    // The server stopped an actor's act: on a map of kind 3 the actor stops and every effect goes, elsewhere a
    // callback actor is marked stopped and starts its action 13.
    virtual void StopAct(std::uint32_t uiObjectID) = 0;
    // The skill window starts a cool-down of the key; at sea the ship control takes a cool-down payload.
    virtual void StartCoolTime(std::uint8_t ucKey, std::uint32_t uiValue) = 0;
    virtual void ShipCoolTime(const char* pMsg, std::uint32_t uiLength) = 0;
    // The skill window's skill list (bPet: its pet-skill list): a skill added or updated, the list updated with
    // two values.
    virtual void AddSkill(bool bPet, std::uint8_t ucKind, std::uint8_t ucLevel, std::int16_t sSkill) = 0;
    virtual void UpdateSkillList(bool bPet, std::uint32_t uiA, std::uint32_t uiB) = 0;
    // The summoned pet's skills: a pet slot takes a pet-list position (122), a cooldown of a position in
    // milliseconds (123), a pet slot empties (125).
    virtual void SetPetSkillSlot(std::uint8_t ucActType, std::uint8_t ucSlot, std::int16_t sPosition) = 0;
    virtual void SetPetSkillCooldown(std::uint32_t uiPosition, std::uint32_t uiMilliseconds) = 0;
    virtual void ClearPetSkillSlot(std::uint8_t ucSlot) = 0;
    // A user ship's special weapon takes a launch (bResult false) or result payload, ship id first.
    virtual void UserShipWeapon(std::uint32_t uiShipID, bool bResult, const char* pMsg, std::uint32_t uiLength) = 0;
    // A user ship whose special weapon is the mine controller takes the payload; false for any other object.
    virtual bool MineAct(std::uint32_t uiShipID, const char* pMsg, std::uint32_t uiLength) = 0;
    // A ship's attack (subtype 13), hit (24) or broadside (25) record of the act family, ship id first: the ship
    // shows it. False when no ship has the id or the record does not read.
    virtual bool ShipAct(std::uint8_t ucSubtype, std::uint32_t uiShipID, const char* pMsg, std::uint32_t uiLength) = 0;
    // The bonus-skill quiz takes its start answer.
    virtual void BonusQuizStart(const CAppBonusQuizStart& kStart) = 0;
    // The tutorial hears one of its battle events (5 before an act on targets, 7 before a ship weapon request).
    virtual void TutorialEvent(std::int32_t iEvent) = 0;

    // The network library's own parts of two answers, for every implementation: the guild war's two state
    // requests (the reservation state, then the tax rates), and the creation result handed to the creation system
    // when it exists.
    static void SendGuildWarStateRequests();
    static void TellCharacterCreation(std::uint32_t uiResult);
};

// The stand-in while no implementation is installed: IsCurrentMapKnown answers true, OnWorldLoaded sends the guild
// war's requests (from the character selection), OnCreateCharacterResult tells the creation system, SkillUsability
// answers -1, OnActError, MineAct and ShipAct false, ShipKind 0, GetAvatarName null; nothing else happens. Each operation
// writes "CAppNetGameServices::NAME asked with no client services installed" to the debug log the first time.
// Tests derive their recording services from it.
class CAppNetGameServicesAbsent : public CAppNetGameServices
{
public:
    bool IsCurrentMapKnown() override;
    void OnWorldLoaded(bool bFromCharacterSelection) override;
    void ClearHudTarget() override;
    void OnCreateCharacterResult(std::uint32_t uiResult) override;
    void SetOptionsUserFile(const char* pcAccount) override;
    void SetCrashReportAccount(const char* pcAccount) override;
    int SkillUsability(std::int32_t iSkill) override;
    void HideLandMark() override;
    void DispatchMessage(const char* pcKey) override;
    void ShowChatSystemLine(const char* pcKey, const char* pcArg1, std::uint32_t uiArg2, std::uint32_t uiArg3) override;
    bool OnActError() override;
    void ClearTargetPending() override;
    int ShipKind(std::uint32_t uiObjectID) override;
    void OnAttendanceComplete() override;
    const char* GetAvatarName() override;
    void StopAct(std::uint32_t uiObjectID) override;
    void StartCoolTime(std::uint8_t ucKey, std::uint32_t uiValue) override;
    void ShipCoolTime(const char* pMsg, std::uint32_t uiLength) override;
    void AddSkill(bool bPet, std::uint8_t ucKind, std::uint8_t ucLevel, std::int16_t sSkill) override;
    void UpdateSkillList(bool bPet, std::uint32_t uiA, std::uint32_t uiB) override;
    void SetPetSkillSlot(std::uint8_t ucActType, std::uint8_t ucSlot, std::int16_t sPosition) override;
    void SetPetSkillCooldown(std::uint32_t uiPosition, std::uint32_t uiMilliseconds) override;
    void ClearPetSkillSlot(std::uint8_t ucSlot) override;
    void UserShipWeapon(std::uint32_t uiShipID, bool bResult, const char* pMsg, std::uint32_t uiLength) override;
    bool MineAct(std::uint32_t uiShipID, const char* pMsg, std::uint32_t uiLength) override;
    bool ShipAct(std::uint8_t ucSubtype, std::uint32_t uiShipID, const char* pMsg, std::uint32_t uiLength) override;
    void BonusQuizStart(const CAppBonusQuizStart& kStart) override;
    void TutorialEvent(std::int32_t iEvent) override;
};
