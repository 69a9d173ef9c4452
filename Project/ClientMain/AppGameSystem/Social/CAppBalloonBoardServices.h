// CAppBalloonBoardServices: what the party-recruiting board asks of the client: the board form and its list
// control, the local player, the refuse list and the party, the chat's whisper, the map names, game messages and
// the board's requests. Answered by the client's balloon-board link (Links/); tests install a recording fake.
// Not owned; main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CAppBalloonBoardServices
{
public:
    virtual ~CAppBalloonBoardServices() = default;

    // "UID_PARTYBOARD_VIEW" shown (and centred) or hidden.
    virtual void ShowBoardForm(bool bShow) = 0;
    // The rows of "UID_PARTYBOARDLIST_LISTCONTROL" (-1 when the form or the list control is missing), its selected
    // row (-1 none), clearing its selection, and letting its scroll bar read the range item again.
    virtual std::int32_t GetBoardListRows() = 0;
    virtual std::int32_t GetSelectedBoardRow() = 0;
    virtual void ClearBoardSelection() = 0;
    virtual void RefreshBoardScroll() = 0;
    // The local player's name ("" without an avatar), the refuse list, whether the player's party has members.
    virtual std::string GetPlayerName() = 0;
    virtual bool IsRefused(const char* pcName) = 0;
    virtual bool HasPartyMembers() = 0;
    // The chat's whisper target becomes the name, its input mode whisper with the input focused.
    virtual void StartWhisper(const char* pcName) = 0;
    // The display name of the map code from the map info table, "" when unknown.
    virtual std::string GetMapDisplayName(const char* pcMapCode) = 0;
    // A game message of the key, formatted with the arguments (shown as text, never as a format).
    virtual void ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs) = 0;
    // (9, 6) open and (9, 8) close; (11, 60) invite into one's party; (11, 10) ask to join with the flag 1.
    virtual void SendBoardOpen() = 0;
    virtual void SendBoardClose() = 0;
    virtual void SendPartyInvite(std::uint32_t uiSecondID, std::uint32_t uiPosterID) = 0;
    virtual void SendPartyJoin(std::uint32_t uiSecondID, std::uint32_t uiPosterID) = 0;
};
