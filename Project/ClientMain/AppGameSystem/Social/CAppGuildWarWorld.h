// CAppGuildWarWorld: what the guild-war system asks of the rest of the client: texts, messages, boxes and sounds;
// the stage; the reservation button; the actors of the object registry, their name colours and places; models
// and effects on the field, the wall with the input fence, the war items; the field's set-up and tear-down in the
// other systems; the requests of family 80; and the connection steps of the server switch. The client answers it
// with its guild-war world link; tests install a fake. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One actor of the object registry as the battle sees it.
struct CAppGuildWarActor
{
    std::uint32_t m_uiObjectID = 0;
    std::int32_t m_iCampCode = 0; // 0: no camp
    std::int32_t m_iSide = 2;     // the camp id (0 defence, 1 offence, 2 none)
    std::int32_t m_iRole = 0;     // a guild-war object's record type (37 capture point, 35/36 guardian), else 0
};

struct CGWBattleResult;

class CAppGuildWarWorld
{
public:
    virtual ~CAppGuildWarWorld() = default;

    // The installed world, or null (the system then keeps its data and shows nothing).
    static CAppGuildWarWorld* Get();
    static void Set(CAppGuildWarWorld* pkWorld);

    // The string table's text of the key; a game message through the dispatcher; a message box (title and
    // text keys); the quit box ("QUITGAME", "ERR_CLOSEFROMSERVER", both buttons "CID_EXITCLIENT").
    virtual std::string GetText(const char* pcKey) = 0;
    virtual void ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs) = 0;
    virtual void ShowBox(const char* pcTitle, const char* pcText, bool bModal) = 0;
    virtual void ShowQuitBox() = 0;
    // A sound file through the sound manager; a named event sound.
    virtual void PlaySoundFile(const char* pcFile) = 0;
    virtual void PlayEventSound(const char* pcName) = 0;

    // The stage: the port-war stage, and whether its loading state is the current state.
    virtual bool IsPortWarStage() = 0;
    virtual bool IsPortWarLoading() = 0;
    // The territory of the current town map (4 for none).
    virtual std::uint32_t GetTownTerritory() = 0;
    // The player's character name, guild name and member grade (6 without a guild).
    virtual std::string GetAvatarName() = 0;
    virtual std::string GetOwnGuildName() = 0;
    virtual std::int32_t GetOwnGuildGrade() = 0;

    // The HUD's reservation button: -1 missing, 0 hidden, 1 shown; shown or hidden.
    virtual std::int32_t GetReservationButton() = 0;
    virtual void SetReservationButton(bool bShow) = 0;
    // The join box's command (the call-in runs it at once).
    virtual void RunReservationInfoCommand() = 0;

    // Actors of the object registry; whether the local avatar exists, its object id and side.
    virtual void ListActors(std::vector<CAppGuildWarActor>& kActors) = 0;
    virtual bool HasAvatar() = 0;
    virtual std::uint32_t GetAvatarObjectID() = 0;
    virtual std::int32_t GetAvatarSide() = 0;
    virtual void SetNameColor(std::uint32_t uiObjectID, float fR, float fG, float fB, float fA) = 0;
    // Moves the object when it exists; hides the rebirth menu.
    virtual void MoveObject(std::uint32_t uiObjectID, float fX, float fY, float fZ) = 0;
    virtual void HideRebirthMenu() = 0;
    // The name of the character record of a code ("" when none has it).
    virtual std::string GetCharacterName(const char* pcCode) = 0;

    // The ground height at (x, y) (the scene's query from 100000 down).
    virtual float GetGroundHeight(float fX, float fY) = 0;
    // A model effect at a place, its handle (0 when it could not be made); released by handle.
    virtual std::uint32_t CreateModel(const char* pcFile, float fX, float fY, float fZ) = 0;
    virtual void ReleaseModel(std::uint32_t uiHandle) = 0;
    // An effect on the ground at (x, y) after a delay: for the object (uiObjectID, kind 1) or at the place.
    virtual void PlayGroundEffect(const char* pcFile, std::uint32_t uiObjectID, float fX, float fY, float fDelay,
                                  float fScale, float fTime) = 0;
    // The score message's two scores (after 1.5 s) and the battle's result (after 3 s) through the client's delayed
    // actions; when they fire they reach CAppGuildWarSystem::SetScores and ShowResult.
    virtual void QueueScores(std::uint32_t uiOffence, std::uint32_t uiDefence) = 0;
    virtual void QueueResult(const CGWBattleResult& kResult) = 0;
    // The wall at (x, y) on the ground with the input fence of the radius; false when its model is missing.
    virtual bool CreateWall(float fX, float fY, float fRadius) = 0;
    virtual void RemoveWall() = 0;
    // The consumables and skills the battle blocks before it starts.
    virtual void SetWarItemsUsable(bool bUsable) = 0;

    // Every actor's head display again (territory guards show the owner, GetGuardHeadInfo).
    virtual void RefreshGuardHeads() = 0;
    // The client's part of entering and leaving the battle field (viewport, HUD, inventory, targets, windows).
    virtual void EnterBattleField() = 0;
    virtual void LeaveBattleField() = 0;

    // Family 80 requests.
    virtual bool SendReservation(std::uint32_t uiTerritory, const std::vector<std::uint32_t>& kMembers) = 0;
    virtual bool SendCancelReservation(std::uint32_t uiTerritory) = 0;
    virtual bool SendNotifyEntered() = 0;
    virtual bool SendRequestTerritoryInfo(std::uint32_t uiTerritory) = 0;
    virtual bool SendRequestRanking(std::uint32_t uiTerritory) = 0;
    virtual bool SendTaxRateChange(std::uint32_t uiTerritory, std::uint32_t uiRate) = 0;
    virtual bool SendTaxDrawOut(std::uint32_t uiTerritory, std::uint32_t uiAmount) = 0;

    // The server switch. The portal table's id of the pair (false when no record has it); the requests and the
    // status and address slots they answer (3 pending, 0 success).
    virtual bool FindPortal(const std::string& kGroup, const std::string& kPortal, std::uint16_t& usID) = 0;
    virtual bool SendPortalWarp(std::uint16_t usPortalID) = 0;
    virtual bool SendRequestBattleServer() = 0;
    virtual bool SendRequestServerMove() = 0;
    virtual std::int32_t GetSwitchStatus(std::int32_t iIndex) = 0;
    virtual void SetSwitchStatus(std::int32_t iIndex, std::int32_t iValue) = 0;
    virtual std::int32_t GetAddressValue(std::int32_t iIndex) = 0;
    // Pet selection, the avatar released, the party left; then the notice icons hidden (to the battle) or
    // refreshed (home), the login system's state 2 and the server kind of the switch.
    virtual void PrepareSwitch(bool bToBattle) = 0;
    // Socket 0: closed, whether it is connected, connected to the address and port (false when refused).
    virtual void CloseConnection() = 0;
    virtual bool IsConnected() = 0;
    virtual bool Connect(std::uint32_t uiAddress, std::uint16_t usPort) = 0;
    // The family-2 login with the kept key (status 2 pending); the login system's state.
    virtual bool SendLogin() = 0;
    virtual std::int32_t GetLoginState() = 0;
    // Every protocol manager's suspension flag.
    virtual void SetNetworkSuspended(bool bSuspended) = 0;
    // Entering the game with the selected character (the world map form rebuilt; to the battle the score reset).
    virtual void EnterGame(bool bToBattle) = 0;
    // Home again: the guild window bound, layer 2 hidden, the inventory's first page, the world map released and
    // the area-name flags cleared.
    virtual void FinishHome() = 0;
};
