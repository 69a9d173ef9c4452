// What the chat system asks of the rest of the client, in two topics: the requests of the chat family
// (CAppChatSender) and the world around the chat (CAppChatWorld: the avatar, the refuse list, party and guild,
// head balloons, emotes, object speech, game messages and the running time). The client answers each with its
// chat links; tests install recording fakes. Every operation is one the client must answer. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct CAppIconItemInfo;

class CAppChatSender
{
public:
    virtual ~CAppChatSender() = default;
    // (9, 10): a chat line of the kind; false when refused (nothing sent).
    virtual bool SendChat(std::int32_t iKind, const char* pcText) = 0;
    // (9, 20): a whisper to the named character.
    virtual bool SendWhisper(const char* pcText, const char* pcTarget) = 0;
    // (9, 11): the speaker text with the speaker item's inventory slot.
    virtual bool SendSpeakerChat(const char* pcText, std::uint8_t ucSlot) = 0;
    // (9, 30): a GM command text.
    virtual bool SendCheat(const char* pcText) = 0;
};

class CAppChatWorld
{
public:
    virtual ~CAppChatWorld() = default;
    // Whether the local player's avatar exists, and its name ("" without one).
    virtual bool HasAvatar() = 0;
    virtual std::string GetAvatarName() = 0;
    // The account name of the log-in (the option and log files are named after it).
    virtual std::string GetAccountName() = 0;
    // The item information window for the record, next to the mouse.
    virtual void ShowItemInfo(const CAppIconItemInfo& kInfo) = 0;
    // The player menu for the player, at the cursor.
    virtual void OpenPlayerMenu(std::int32_t iObjectID, const char* pcName) = 0;
    // Whether the character name is on the player's refuse list.
    virtual bool IsRefused(const char* pcName) = 0;
    // Whether the player is in a party; the own guild's id (-1: none).
    virtual bool HasPartyMembers() = 0;
    virtual std::int32_t GetOwnGuildID() = 0;
    // The text in the head balloon of the named player (its user ship at sea, its user actor on land) when it is
    // within balloon range; the avatar's own balloon.
    virtual void ShowPlayerBalloon(const char* pcName, const char* pcText) = 0;
    virtual void ShowOwnBalloon(const char* pcText) = 0;
    // The object chat table's row of the speaking object (monsters and pets only); false when there is none.
    virtual bool GetObjectChatRow(std::uint32_t uiObjectID, std::vector<std::uint8_t>& kRow) = 0;
    // The object says the text of the key in its head balloon; false when it is out of balloon range or gone.
    virtual bool ShowObjectSpeech(std::uint32_t uiObjectID, const char* pcKey) = 0;
    // The avatar performs the social action (the emote words).
    virtual void PerformSocialAction(std::int32_t iAction) = 0;
    // A game message by its string-table key, formatted with the arguments.
    virtual void ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs) = 0;
    // The centre lines: the speaker line and the notice line.
    virtual void ShowCenterSpeaker(const char* pcText) = 0;
    virtual void ShowCenterNotice(const char* pcText) = 0;
    // The client's running time in seconds.
    virtual double GetTime() = 0;
};
