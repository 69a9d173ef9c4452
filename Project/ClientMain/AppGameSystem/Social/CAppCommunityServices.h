// CAppCommunityServices: what the community system (friends, refuse list, friend requests) asks of the client:
// the game messages and message boxes, the friend family's requests, the local player's name, the character
// class names, the whisper and the party invitation of a friend. Answered by the client's community link
// (Project/ClientMain/Links/); tests install a fake. Not owned; main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CAppCommunityServices
{
public:
    virtual ~CAppCommunityServices() = default;

    // A game message of the string table by key, formatted with the arguments (the dispatcher's output).
    virtual void ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs) = 0;
    // A one-button message box (title " ") with the key's text formatted with the arguments.
    virtual void ShowBox(const char* pcKey, const std::vector<std::string>& kArgs) = 0;
    // The ACCEPT / REFUSAL box of a friend request of the name ("FRIENDREQUEST_MSG1"); its buttons carry
    // "CID_FRIEND_ADDCONSENT", "CID_FRIEND_ADDREFUSAL" and "CID_FRIEND_ADDCALCEL" with the name. The count-down
    // is the community system's (Update); the box is closed again by name.
    virtual void OpenRequestBox(const std::string& kName) = 0;
    virtual void CloseRequestBox(const std::string& kName) = 0;

    // Friend family requests (26): 1 friend request by name, 4 answer, 6 delete a friend, 10 refuse a name,
    // 12 delete a refused name. False when nothing went out.
    virtual bool SendFriendRequest(const std::string& kName) = 0;
    virtual bool SendFriendAnswer(std::uint32_t uiFirstID, std::uint32_t uiSecondID, std::uint32_t uiAnswer) = 0;
    virtual bool SendDeleteFriend(std::uint8_t ucSlot) = 0;
    virtual bool SendRefuseAdd(const std::string& kName) = 0;
    virtual bool SendRefuseDelete(std::uint8_t ucSlot) = 0;

    // The local player's name; false while the avatar does not exist.
    virtual bool GetAvatarName(std::string& kName) = 0;
    // The string table's text of the character class's name; empty for an unknown class.
    virtual std::string GetClassName(std::uint32_t uiClass) = 0;
    // The chat input opens in whisper mode to the name.
    virtual void StartWhisper(const std::string& kName) = 0;
    // The mail window on its send tab (opened afresh when it is open), addressed to the name.
    virtual void OpenMailTo(const std::string& kName) = 0;
    // The party invitation of a friend: (11, 60) inside a party, else (11, 10) with flag 0.
    virtual bool PartyHasMembers() = 0;
    virtual bool SendPartyInvite(bool bInParty, std::uint32_t uiSecondID, std::uint32_t uiObjectID) = 0;
};
