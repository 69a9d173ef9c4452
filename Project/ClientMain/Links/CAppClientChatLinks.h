// CAppClientChatLinks: the client's answers to the chat system: its requests go out through the chat family's
// protocol manager (CAppChatSender), and what it asks of the world (CAppChatWorld) is answered by the avatar, the
// actor and ship managers' head balloons, the party, the social actions, the game message dispatcher, the centre
// lines, the own guild's data and the frame timer. The refuse list and object speech have no system yet: they are the
// named stand-ins of CAppUnansweredServices. Installed with the chatting system. Main thread only.
#pragma once

#include "CAppChatServices.h"

class CAppClientChatLinks : public CAppChatSender, public CAppChatWorld
{
public:
    // Creates the chatting system when missing and installs the links.
    static void Install();
    static void Uninstall();

    bool SendChat(std::int32_t iKind, const char* pcText) override;
    bool SendWhisper(const char* pcText, const char* pcTarget) override;
    bool SendSpeakerChat(const char* pcText, std::uint8_t ucSlot) override;
    bool SendCheat(const char* pcText) override;

    bool HasAvatar() override;
    std::string GetAvatarName() override;
    std::string GetAccountName() override;
    void ShowItemInfo(const CAppIconItemInfo& kInfo) override;
    void OpenPlayerMenu(std::int32_t iObjectID, const char* pcName) override;
    bool IsRefused(const char* pcName) override;
    bool HasPartyMembers() override;
    std::int32_t GetOwnGuildID() override;
    void ShowPlayerBalloon(const char* pcName, const char* pcText) override;
    void ShowOwnBalloon(const char* pcText) override;
    bool GetObjectChatRow(std::uint32_t uiObjectID, std::vector<std::uint8_t>& kRow) override;
    bool ShowObjectSpeech(std::uint32_t uiObjectID, const char* pcKey) override;
    void PerformSocialAction(std::int32_t iAction) override;
    void ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs) override;
    void ShowCenterSpeaker(const char* pcText) override;
    void ShowCenterNotice(const char* pcText) override;
    double GetTime() override;
};
