// CAppClientGuildWarWorldLinks: the client's answers to what the guild-war system asks of the rest of the client
// (CAppGuildWarWorld): texts, game messages, boxes and sounds, the stage, the reservation button, the family-80
// requests, the portal table, the switch's status and address slots, the connection of socket 0, the login with
// the kept key, the login state and the families' suspension flags, the actors and their name colours, the ground
// height, the territory guards' owner line; the capture points' models and the wall (clones it owns under the
// effect manager's ground root) with the input controller's fence, the ground effects through the delayed-action
// list, the war items' usable flags; entering and leaving the battle field, the switch's preparation, the game
// entry on the new server and the home clean-up in the other systems. The skill window's quick view, which no
// system of this build has, is the named stand-in of the unanswered services (logged once). Installed with the
// other social links. Main thread only.
#pragma once

#include "CAppGuildWarWorld.h"

class CAppActorBase;

class CAppClientGuildWarWorldLinks : public CAppGuildWarWorld
{
public:
    static void Install();
    static void Uninstall();
    // A territory guard (record type 34) in one of the four towns shows the owning guild's name and emblem on its
    // head display; any other actor, or a town nobody owns, keeps its own. False when nothing changed.
    static bool ShowGuardOwner(CAppActorBase* pkActor);

    std::string GetText(const char* pcKey) override;
    void ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs) override;
    void ShowBox(const char* pcTitle, const char* pcText, bool bModal) override;
    void ShowQuitBox() override;
    void PlaySoundFile(const char* pcFile) override;
    void PlayEventSound(const char* pcName) override;
    bool IsPortWarStage() override;
    bool IsPortWarLoading() override;
    std::uint32_t GetTownTerritory() override;
    std::string GetAvatarName() override;
    std::string GetOwnGuildName() override;
    std::int32_t GetOwnGuildGrade() override;
    std::int32_t GetReservationButton() override;
    void SetReservationButton(bool bShow) override;
    void RunReservationInfoCommand() override;
    void ListActors(std::vector<CAppGuildWarActor>& kActors) override;
    bool HasAvatar() override;
    std::uint32_t GetAvatarObjectID() override;
    std::int32_t GetAvatarSide() override;
    void SetNameColor(std::uint32_t uiObjectID, float fR, float fG, float fB, float fA) override;
    void MoveObject(std::uint32_t uiObjectID, float fX, float fY, float fZ) override;
    void HideRebirthMenu() override;
    std::string GetCharacterName(const char* pcCode) override;
    float GetGroundHeight(float fX, float fY) override;
    std::uint32_t CreateModel(const char* pcFile, float fX, float fY, float fZ) override;
    void ReleaseModel(std::uint32_t uiHandle) override;
    void PlayGroundEffect(const char* pcFile, std::uint32_t uiObjectID, float fX, float fY, float fDelay, float fScale,
                          float fTime) override;
    void QueueScores(std::uint32_t uiOffence, std::uint32_t uiDefence) override;
    void QueueResult(const CGWBattleResult& kResult) override;
    bool CreateWall(float fX, float fY, float fRadius) override;
    void RemoveWall() override;
    void SetWarItemsUsable(bool bUsable) override;
    void RefreshGuardHeads() override;
    void EnterBattleField() override;
    void LeaveBattleField() override;
    bool SendReservation(std::uint32_t uiTerritory, const std::vector<std::uint32_t>& kMembers) override;
    bool SendCancelReservation(std::uint32_t uiTerritory) override;
    bool SendNotifyEntered() override;
    bool SendRequestTerritoryInfo(std::uint32_t uiTerritory) override;
    bool SendRequestRanking(std::uint32_t uiTerritory) override;
    bool SendTaxRateChange(std::uint32_t uiTerritory, std::uint32_t uiRate) override;
    bool SendTaxDrawOut(std::uint32_t uiTerritory, std::uint32_t uiAmount) override;
    bool FindPortal(const std::string& kGroup, const std::string& kPortal, std::uint16_t& usID) override;
    bool SendPortalWarp(std::uint16_t usPortalID) override;
    bool SendRequestBattleServer() override;
    bool SendRequestServerMove() override;
    std::int32_t GetSwitchStatus(std::int32_t iIndex) override;
    void SetSwitchStatus(std::int32_t iIndex, std::int32_t iValue) override;
    std::int32_t GetAddressValue(std::int32_t iIndex) override;
    void PrepareSwitch(bool bToBattle) override;
    void CloseConnection() override;
    bool IsConnected() override;
    bool Connect(std::uint32_t uiAddress, std::uint16_t usPort) override;
    bool SendLogin() override;
    std::int32_t GetLoginState() override;
    void SetNetworkSuspended(bool bSuspended) override;
    void EnterGame(bool bToBattle) override;
    void FinishHome() override;
};
