// CAppClientCommunityLinks: the client's answers to what the community system asks (CAppCommunityServices): the
// social texts and boxes, the friend request box with its ACCEPT / REFUSAL buttons, the friend family's requests,
// the avatar's name, the class names of the class table, the whisper and the party invitation of a friend.
// Installed while the game's singletons exist (it also hands the community system to the friend family's link).
// Main thread only.
#pragma once

#include <map>

#include "CAppCommunityServices.h"

class CAppClientCommunityLinks : public CAppCommunityServices
{
public:
    static void Install();
    static void Uninstall();

    void ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs) override;
    void ShowBox(const char* pcKey, const std::vector<std::string>& kArgs) override;
    void OpenRequestBox(const std::string& kName) override;
    void CloseRequestBox(const std::string& kName) override;
    bool SendFriendRequest(const std::string& kName) override;
    bool SendFriendAnswer(std::uint32_t uiFirstID, std::uint32_t uiSecondID, std::uint32_t uiAnswer) override;
    bool SendDeleteFriend(std::uint8_t ucSlot) override;
    bool SendRefuseAdd(const std::string& kName) override;
    bool SendRefuseDelete(std::uint8_t ucSlot) override;
    bool GetAvatarName(std::string& kName) override;
    std::string GetClassName(std::uint32_t uiClass) override;
    void StartWhisper(const std::string& kName) override;
    void OpenMailTo(const std::string& kName) override;
    bool PartyHasMembers() override;
    bool SendPartyInvite(bool bInParty, std::uint32_t uiSecondID, std::uint32_t uiObjectID) override;

private:
    // The open request box of each name.
    std::map<std::string, std::int32_t> m_kRequestBoxes;
};
