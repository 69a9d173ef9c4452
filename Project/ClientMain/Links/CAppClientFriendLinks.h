// CAppClientFriendLinks: the client's answers to what the friend family asks (CAppFriendNetServices): the game
// messages; the lists, the pending requests and the result boxes (with the last name a request went out for) go to
// the community system.
// Installed while the game's singletons exist. Main thread only.
#pragma once

#include "CAppFriendNetServices.h"

class CAppClientFriendLinks : public CAppFriendNetServices
{
public:
    static void Install();
    static void Uninstall();

    void ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs) override;
    void ShowResult(std::uint32_t uiResult) override;
    void AddRequest(const CAppFriendRequest& kRequest) override;
    void AddFriend(const CAppFriendRecord& kEntry) override;
    void RemoveFriend(std::uint8_t ucIndex) override;
    void SetFriendState(std::uint8_t ucSlot, bool bOnline, std::uint32_t uiObjectID, std::uint32_t uiSecondID,
                        std::uint8_t ucQuiet) override;
    void SetFriendLocation(std::uint8_t ucA, std::uint32_t uiB, std::uint8_t ucC) override;
    void AddCut(const std::string& kName, std::uint8_t ucIndex) override;
    void RemoveCut(std::uint8_t ucIndex) override;
    void RenameFriend(std::uint32_t uiKey, const std::string& kName) override;
};
