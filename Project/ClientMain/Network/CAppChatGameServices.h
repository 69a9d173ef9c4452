// CAppChatGameServices: what the chat family's handlers ask of the systems that own head notices, the party
// board, scheduled notices, social actions, the bonus-skill quiz and the game messages. Every operation but the
// whisper filter is pure: the client installs its chat links; until then a stand-in says so in the debug log once
// and does nothing. Tests derive from the network test support's neutral stub (CAppChatGameServicesStub). Main
// thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One party-board entry as the board builds it (texts already cut to the record's fields and terminated).
struct CAppPartyBoardEntryInfo
{
    std::uint32_t m_uiObjectID = 0;
    std::uint16_t m_usValue = 0;
    char16_t m_awcName[27] = {};
    char m_acMapCode[7] = {};
    std::uint32_t m_uiPortraitA = 0;
    std::uint32_t m_uiPortraitB = 0;
    std::uint8_t m_ucColumn3 = 0;
    std::uint8_t m_ucColumn4 = 0;
    std::uint8_t m_ucColumn8 = 0;
    std::uint32_t m_uiTab = 0;
    char m_acText[22] = {};
};

// One scheduled notice: its id, its time window, the seconds between two texts and its texts.
struct CAppScheduledNoticeInfo
{
    std::uint32_t m_uiNoticeID = 0;
    std::int64_t m_llStartTime = 0;
    std::int64_t m_llEndTime = 0;
    std::uint32_t m_uiInterval = 0;
    std::vector<std::string> m_kTexts;
};

class CAppChatGameServices
{
public:
    virtual ~CAppChatGameServices() = default;

    // The installed implementation, or the neutral default.
    static CAppChatGameServices* Get();
    // Installs one (null restores the default); the caller keeps ownership.
    static void Set(CAppChatGameServices* pkServices);

    // A game message of the string table by its key, formatted with the arguments.
    virtual void ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs) = 0;
    // Head notices: the editor's text accepted, a notice shown over an object, a notice taken away.
    virtual void OnHeadNoticeAccepted() = 0;
    virtual void ShowHeadNotice(std::uint8_t ucType, std::uint32_t uiObjectID, const char* pcText) = 0;
    virtual void HideHeadNotice(std::uint32_t uiObjectID) = 0;
    // The party board.
    virtual void OpenPartyBoard() = 0;
    virtual void ClearPartyBoard() = 0;
    virtual void AddPartyBoardEntry(const CAppPartyBoardEntryInfo& kEntry) = 0;
    virtual void RemovePartyBoardEntry(std::uint32_t uiObjectID) = 0;
    // The user actor with the id plays the social action; an unknown id does nothing.
    virtual void PlaySocialAction(std::uint32_t uiObjectID, std::uint16_t usAction) = 0;
    // Scheduled notices, one per id.
    virtual void AddScheduledNotice(const CAppScheduledNoticeInfo& kNotice) = 0;
    virtual void RemoveScheduledNotice(std::uint32_t uiNoticeID) = 0;
    // The bonus-skill quiz's all-win mark.
    virtual void SetQuizAllWin() = 0;
    // Whether the text holds a word of the keyword filter (by default the client's word filter).
    virtual bool IsFilteredWhisper(const char* pcText);
};

// CAppChatGameServicesNeutral: the chat family services answered neutrally: nothing shown, posted or played. Get
// answers with one while nothing is installed (and says so once in the debug log); the tests' stub
// (CAppChatGameServicesStub) is this class.
class CAppChatGameServicesNeutral : public CAppChatGameServices
{
public:
    void ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs) override {}
    void OnHeadNoticeAccepted() override {}
    void ShowHeadNotice(std::uint8_t ucType, std::uint32_t uiObjectID, const char* pcText) override {}
    void HideHeadNotice(std::uint32_t uiObjectID) override {}
    void OpenPartyBoard() override {}
    void ClearPartyBoard() override {}
    void AddPartyBoardEntry(const CAppPartyBoardEntryInfo& kEntry) override {}
    void RemovePartyBoardEntry(std::uint32_t uiObjectID) override {}
    void PlaySocialAction(std::uint32_t uiObjectID, std::uint16_t usAction) override {}
    void AddScheduledNotice(const CAppScheduledNoticeInfo& kNotice) override {}
    void RemoveScheduledNotice(std::uint32_t uiNoticeID) override {}
    void SetQuizAllWin() override {}
};
