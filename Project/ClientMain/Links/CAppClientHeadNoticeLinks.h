// CAppClientHeadNoticeLinks: the client's answers to what the head notice board asks (CAppHeadNoticeServices):
// texts, the party's standing, the keyword filter, the chat family's notice requests (9, 3 and 4), the balloons
// of the players' head displays (players on land and their ships) and the editor window. It also takes the chat
// family's head-notice messages to the board (OnAccepted, OnShow, OnHide). Installed while the game's singletons
// exist. Main thread only.
#pragma once

#include "CAppHeadNoticeServices.h"

class CAppClientHeadNoticeLinks : public CAppHeadNoticeServices
{
public:
    static void Install();
    static void Uninstall();

    // The chat family's (9, 1) result 0, (9, 2) and (9, 5).
    static void OnAccepted();
    static void OnShow(std::uint8_t ucType, std::uint32_t uiObjectID, const char* pcText);
    static void OnHide(std::uint32_t uiObjectID);

    void ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs) override;
    bool PartyHasMembers() override;
    bool IsPartyLeader() override;
    bool IsFilteredText(const std::string& kText) override;
    bool SendNotice(std::uint8_t ucType, const std::string& kText) override;
    bool SendCloseNotice() override;
    std::uint32_t GetAvatarID() override;
    bool ShowBalloon(std::uint32_t uiObjectID, const std::string& kText, std::int32_t iType, bool bFolded) override;
    bool HideBalloon(std::uint32_t uiObjectID) override;
    void RefoldShownBalloons() override;
    void ShowEditor(bool bShow) override;
};
