// CAppNoticeServices: what the request notices ask of the client: the party's request dialog and its answers,
// the trade system told about the request being answered, the question boxes with their count-down, the game
// option that refuses trade requests, the answers sent to the server, world object names and the five HUD icons.
// Answered by the client's notice link (Links/); tests install a recording fake. Not owned; main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CAppPartyInviteNotice;

// A question box of kind 2 (two buttons, not modal) whose second button's command runs when the count-down ends.
struct CAppNoticeQuestion
{
    std::string m_kTitle;             // shown as it stands (a key's text is looked up by the caller's link)
    std::string m_kTitleKey;          // string-table key of the title; empty: m_kTitle as it stands
    std::string m_kTextKey;           // string-table key of the text
    std::vector<std::string> m_kArgs; // its arguments
    std::string m_kYesCommand, m_kYesArgument;
    std::string m_kNoCommand, m_kNoArgument;
    float m_fCountDown = 0.0f; // seconds; 0 none
};

class CAppNoticeServices
{
public:
    virtual ~CAppNoticeServices() = default;

    // The installed services, or null before the client installs them.
    static CAppNoticeServices* Get();
    static void Set(CAppNoticeServices* pkServices);

    // The party's request dialog for the notice, its hiding, and the answer the party sends for a dropped request.
    virtual void OpenPartyRequestDialog(const CAppPartyInviteNotice& kNotice) = 0;
    virtual void HidePartyRequestDialog() = 0;
    virtual void AnswerPartyRequest(const CAppPartyInviteNotice& kNotice, std::uint32_t uiCode) = 0;

    // Opens a question box.
    virtual void ShowQuestion(const CAppNoticeQuestion& kQuestion) = 0;
    // Runs a command by name with its argument text at once.
    virtual void RunCommand(const char* pcCommand, const char* pcArgument) = 0;

    // The trade request being answered: the trade system takes the partner and state 2.
    virtual void BeginTradeAnswer(std::uint32_t uiSecondID, std::uint32_t uiObjectID, const std::string& kName) = 0;
    // The game option "TRADEREFUSE" of section "GAME".
    virtual bool IsTradeRefused() = 0;
    // (10, 103): the trade answer with its code.
    virtual void SendTradeAnswer(std::uint32_t uiSecondID, std::uint32_t uiObjectID, std::uint8_t ucCode) = 0;
    // (25, 13) or, for a party battle, (25, 53): a refused battle application.
    virtual void SendBattleRefusal(bool bParty, std::uint32_t uiValueA, std::uint32_t uiObjectID,
                                   std::uint32_t uiValueC) = 0;
    // The name of a world object by its object id; false when the registry does not hold it.
    virtual bool FindObjectName(std::uint32_t uiObjectID, std::string& kName) = 0;

    // The HUD icon of a notice kind: shown or hidden, its animation played or stopped, its count.
    virtual void SetIconShown(std::int32_t iKind, bool bShown) = 0;
    // Places the icon in a cell (column, row) counted from the party icon's rectangle.
    virtual void PlaceIcon(std::int32_t iKind, std::int32_t iColumn, std::int32_t iRow) = 0;
};
