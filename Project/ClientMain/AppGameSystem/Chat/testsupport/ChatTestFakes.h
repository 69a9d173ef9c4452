// Test support of the social systems: recording fakes of the chat's services (with an injectable clock and
// random source), and a string table whose entries answer with their own keys. Header only.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "CAppIconData.h"
#include "CAppChatServices.h"
#include "CAppChattingSystem.h"
#include "CAppStringTable.h"
#include "NiMBCFont.h"

// The chat family's requests, as sent.
class RecordingChatSender : public CAppChatSender
{
public:
    struct Sent
    {
        std::string m_kWhat; // "chat", "whisper", "speaker", "cheat"
        std::int32_t m_iValue;
        std::string m_kText;
        std::string m_kTarget;
    };
    bool SendChat(std::int32_t iKind, const char* pcText) override { return Add("chat", iKind, pcText, ""); }
    bool SendWhisper(const char* pcText, const char* pcTarget) override
    {
        return Add("whisper", 0, pcText, pcTarget);
    }
    bool SendSpeakerChat(const char* pcText, std::uint8_t ucSlot) override
    {
        return Add("speaker", ucSlot, pcText, "");
    }
    bool SendCheat(const char* pcText) override { return Add("cheat", 0, pcText, ""); }

    std::vector<Sent> m_kSent;

private:
    bool Add(const char* pcWhat, std::int32_t iValue, const char* pcText, const char* pcTarget)
    {
        m_kSent.push_back({pcWhat, iValue, pcText ? pcText : "", pcTarget ? pcTarget : ""});
        return true;
    }
};

// The world around the chat: an avatar, a refuse list, party and guild, and a clock the test moves; balloons,
// speech, emotes and messages are recorded.
class RecordingChatWorld : public CAppChatWorld
{
public:
    bool HasAvatar() override { return m_bAvatar; }
    std::string GetAvatarName() override { return m_kAvatarName; }
    std::string GetAccountName() override { return m_kAccountName; }
    void ShowItemInfo(const CAppIconItemInfo& kInfo) override { m_kItemInfos.push_back(kInfo); }
    void OpenPlayerMenu(std::int32_t iObjectID, const char* pcName) override
    {
        m_kMenus.push_back(std::to_string(iObjectID) + " " + pcName);
    }
    bool IsRefused(const char* pcName) override { return pcName && m_kRefused.count(pcName) != 0; }
    bool HasPartyMembers() override { return m_bParty; }
    std::int32_t GetOwnGuildID() override { return m_iGuildID; }
    void ShowPlayerBalloon(const char* pcName, const char* pcText) override
    {
        m_kBalloons.push_back(std::string(pcName) + ": " + pcText);
    }
    void ShowOwnBalloon(const char* pcText) override { m_kBalloons.push_back(std::string("(own): ") + pcText); }
    bool GetObjectChatRow(std::uint32_t uiObjectID, std::vector<std::uint8_t>& kRow) override
    {
        const auto kFound = m_kObjectRows.find(uiObjectID);
        if (kFound == m_kObjectRows.end())
            return false;
        kRow = kFound->second;
        return true;
    }
    bool ShowObjectSpeech(std::uint32_t uiObjectID, const char* pcKey) override
    {
        m_kSpeech.push_back(std::to_string(uiObjectID) + " " + pcKey);
        return true;
    }
    void PerformSocialAction(std::int32_t iAction) override { m_kActions.push_back(iAction); }
    void ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs) override
    {
        std::string kLine = pcKey;
        for (const std::string& kArg : kArgs)
            kLine += " " + kArg;
        m_kMessages.push_back(kLine);
    }
    void ShowCenterSpeaker(const char* pcText) override { m_kCentre.push_back(std::string("speaker ") + pcText); }
    void ShowCenterNotice(const char* pcText) override { m_kCentre.push_back(std::string("notice ") + pcText); }
    double GetTime() override { return m_dTime; }

    bool m_bAvatar = true;
    std::string m_kAvatarName = "Me";
    std::string m_kAccountName = "tester";
    std::vector<CAppIconItemInfo> m_kItemInfos;
    std::vector<std::string> m_kMenus;
    std::set<std::string> m_kRefused;
    bool m_bParty = false;
    std::int32_t m_iGuildID = -1;
    double m_dTime = 100.0;
    std::map<std::uint32_t, std::vector<std::uint8_t>> m_kObjectRows;
    std::vector<std::string> m_kBalloons;
    std::vector<std::string> m_kSpeech;
    std::vector<std::int32_t> m_kActions;
    std::vector<std::string> m_kMessages;
    std::vector<std::string> m_kCentre;
};

// A deterministic random source for the systems that choose at random (a fixed sequence, repeated).
class ScriptedRandom
{
public:
    explicit ScriptedRandom(std::vector<std::uint32_t> kValues) : m_kValues(std::move(kValues)) {}
    std::uint32_t Next() { return m_kValues.empty() ? 0 : m_kValues[m_uiNext++ % m_kValues.size()]; }

private:
    std::vector<std::uint32_t> m_kValues;
    std::size_t m_uiNext = 0;
};

// Loads the string table with each key answering its given text (or the key itself when the text is empty).
inline bool LoadKeyStringTable(const std::vector<std::pair<std::string, std::string>>& kEntries)
{
    std::string kSource;
    int iIndex = 1;
    for (const auto& [kKey, kText] : kEntries)
        kSource += std::to_string(iIndex++) + "\tNORMAL\t" + kKey + "\t" + (kText.empty() ? kKey : kText) + "\r\n";
    std::vector<std::uint8_t> kImage;
    return CAppStringTable::BuildFileImage(kSource.c_str(), kImage) &&
           CAppStringTable::Get()->LoadFromMemory(kImage.data(), static_cast<std::uint32_t>(kImage.size()));
}

// The chatting system ready to receive lines in a test: the recording world (with an avatar) and sender, the
// default font face and a list wide enough that no test line is cut. Uninstall before the system goes.
struct ChatTestHarness
{
    void Install(std::uint16_t usListWidth = 4000)
    {
        CAppChattingSystem* pkChat = CAppChattingSystem::GetInstance();
        pkChat->SetWorld(&m_kWorld);
        pkChat->SetSender(&m_kSender);
        m_spFont = new NiMBCFont(12, "", 256);
        pkChat->SetFont(m_spFont);
        pkChat->SetListExtent(usListWidth, 200);
    }
    // The texts of the ALL list's rows.
    static std::vector<std::string> AllRows()
    {
        std::vector<std::string> kRows;
        if (const CAppChattingSystem* pkChat = CAppChattingSystem::GetInstancePointer())
            for (const CAppChattingSystem::Row& kRow : pkChat->GetRows(CAppChattingSystem::LIST_ALL))
                kRows.push_back(kRow.m_kText);
        return kRows;
    }

    RecordingChatWorld m_kWorld;
    RecordingChatSender m_kSender;
    NiRefPtr<NiMBCFont> m_spFont;
};
