// CAppClientNoticeLinks: the client's answers to what the request notices ask (CAppNoticeServices): the party's
// request dialog (CAppPartyRequestDialog) and its answers (11, 13 / 63), question boxes through the network
// message box with their count-down, commands run at once, the trade system told the request being answered, the
// "TRADEREFUSE" option, the trade answer (10, 103), battle refusals (25, 13 / 53), object names from the registry
// and the five HUD icons "UID_MAIL_PARTY" .. "UID_MAIL_PVP" laid out from the party icon's cell. Installed while
// the game's singletons exist. Main thread only.
#pragma once

#include "CAppNoticeServices.h"

class CAppClientNoticeLinks : public CAppNoticeServices
{
public:
    static void Install();
    static void Uninstall();

    void OpenPartyRequestDialog(const CAppPartyInviteNotice& kNotice) override;
    void HidePartyRequestDialog() override;
    void AnswerPartyRequest(const CAppPartyInviteNotice& kNotice, std::uint32_t uiCode) override;
    void ShowQuestion(const CAppNoticeQuestion& kQuestion) override;
    void RunCommand(const char* pcCommand, const char* pcArgument) override;
    void BeginTradeAnswer(std::uint32_t uiSecondID, std::uint32_t uiObjectID, const std::string& kName) override;
    bool IsTradeRefused() override;
    void SendTradeAnswer(std::uint32_t uiSecondID, std::uint32_t uiObjectID, std::uint8_t ucCode) override;
    void SendBattleRefusal(bool bParty, std::uint32_t uiValueA, std::uint32_t uiObjectID,
                           std::uint32_t uiValueC) override;
    bool FindObjectName(std::uint32_t uiObjectID, std::string& kName) override;
    void SetIconShown(std::int32_t iKind, bool bShown) override;
    void PlaceIcon(std::int32_t iKind, std::int32_t iColumn, std::int32_t iRow) override;
};
