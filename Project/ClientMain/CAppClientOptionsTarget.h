// CAppClientOptionsTarget: what the game options reach in the running client: the current world type from the
// stage manager, the display-mode and texture switches of the application, the sound manager's volumes and the
// UI's forms. The scene, actor, ship, camera, name-colour and help systems are not in this build, so those apply
// steps reach nothing yet (the base class's operations). CAppClientOptionsServices hands the options the
// account's settings file when the login request is sent.
//
// Owned by the application, installed at start-up and removed at shut-down. Main thread.
#pragma once

#include "CAppNetGameServices.h"
#include "CAppOptionsTarget.h"

class CAppClientMain;

class CAppClientOptionsTarget : public CAppOptionsTarget
{
public:
    explicit CAppClientOptionsTarget(CAppClientMain* pkApp) : m_pkApp(pkApp) {}

    std::int32_t GetWorldType() const override;
    bool HasClient() const override { return m_pkApp != nullptr; }
    bool IsFullScreen() const override;
    bool ChangeScreenMode(std::uint32_t uiWidth, std::uint32_t uiHeight, bool bFullScreen,
                          bool bOnlyIfChanged) override;
    bool SetFullScreen(bool bFullScreen, bool bOnlyIfChanged) override;
    bool SetTextureDetail(std::int32_t iLevel) override;
    void SetEffectVolume(float fVolume) override;
    void SetEnvironmentVolume(float fVolume) override;
    void SetBgmVolume(float fVolume) override;
    void ShowUIByName(const char* pcName, bool bShow) override;
    void RefreshNameColors() override;
    void ShowCallTime(bool bShow) override;
    // The sea control reads its thirteen keys again from the new key map.
    void ReloadSteerKeys() override;

private:
    CAppClientMain* m_pkApp;
};

class CAppClientOptionsServices : public CAppNetGameServices
{
public:
    void SetOptionsUserFile(const char* pcAccount) override;

    // The act family's answers: messages by key, the chat window's system line, the avatar's reset after an act
    // error, the ship classes, the attendance effect and sound, an actor's act stopped by the server.
    void DispatchMessage(const char* pcKey) override;
    void ShowChatSystemLine(const char* pcKey, const char* pcArg1, std::uint32_t uiArg2, std::uint32_t uiArg3) override;
    bool OnActError() override;
    int ShipKind(std::uint32_t uiObjectID) override;
    void OnAttendanceComplete() override;
    const char* GetAvatarName() override;
    void StopAct(std::uint32_t uiObjectID) override;
    // The sea's weapon messages: a user ship's special weapon takes its launches and results, its mine weapon the
    // mine removals; the ship control's current battle mode takes the cooldown record.
    void UserShipWeapon(std::uint32_t uiShipID, bool bResult, const char* pMsg, std::uint32_t uiLength) override;
    bool MineAct(std::uint32_t uiShipID, const char* pMsg, std::uint32_t uiLength) override;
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
};
