// CAppClientBalloonBoardLinks: the client's answers to what the party-recruiting board asks
// (CAppBalloonBoardServices): the board form and its list control, the avatar's name, the party, the chat's
// whisper, the map names, game messages and the board's and party's requests; and the chat family's board calls
// (open, clear, add, remove), which reach the board through AnswerChat*. Installed while the game's singletons
// exist. Main thread only.
#pragma once

#include "CAppBalloonBoardServices.h"

struct CAppPartyBoardEntryInfo;

class CAppClientBalloonBoardLinks : public CAppBalloonBoardServices
{
public:
    static void Install();
    static void Uninstall();

    // The chat family's board messages (the list's and the single post's).
    static void AnswerOpenBoard();
    static void AnswerClearBoard();
    static void AnswerAddPost(const CAppPartyBoardEntryInfo& kEntry);
    static void AnswerRemovePost(std::uint32_t uiPosterID);

    void ShowBoardForm(bool bShow) override;
    std::int32_t GetBoardListRows() override;
    std::int32_t GetSelectedBoardRow() override;
    void ClearBoardSelection() override;
    void RefreshBoardScroll() override;
    std::string GetPlayerName() override;
    bool IsRefused(const char* pcName) override;
    bool HasPartyMembers() override;
    void StartWhisper(const char* pcName) override;
    std::string GetMapDisplayName(const char* pcMapCode) override;
    void ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs) override;
    void SendBoardOpen() override;
    void SendBoardClose() override;
    void SendPartyInvite(std::uint32_t uiSecondID, std::uint32_t uiPosterID) override;
    void SendPartyJoin(std::uint32_t uiSecondID, std::uint32_t uiPosterID) override;
};
