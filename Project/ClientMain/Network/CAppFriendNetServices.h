// CAppFriendNetServices: what the friend family (26) asks of the client: the community window's friend list,
// refuse list and pending requests, and the game messages. Every operation is answered by the client's friend
// link (Links/); tests install a recording fake. Not owned; main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A friend as the friend list shows it.
struct CAppFriendRecord
{
    std::string m_kName;
    std::uint8_t m_aucValues[3] = {};
    std::uint32_t m_auiValues[2] = {};
    std::uint32_t m_uiAfterName = 0;
    std::uint8_t m_ucSlot = 0;
};

// A pending friend request: the two ids to answer with and the asker's name.
struct CAppFriendRequest
{
    std::uint32_t m_uiA = 0;
    std::uint32_t m_uiB = 0;
    std::string m_kName;
};

class CAppFriendNetServices
{
public:
    virtual ~CAppFriendNetServices() = default;

    // A game message of the string table by key, formatted with the arguments.
    virtual void ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs) = 0;
    // A non-zero result of the friend set in a message box, with the remembered name where its text takes one.
    virtual void ShowResult(std::uint32_t uiResult) = 0;
    // A pending request noticed ("FRIENDREQUEST_MSG1").
    virtual void AddRequest(const CAppFriendRequest& kRequest) = 0;
    virtual void AddFriend(const CAppFriendRecord& kEntry) = 0;
    virtual void RemoveFriend(std::uint8_t ucIndex) = 0;
    virtual void SetFriendState(std::uint8_t ucA, bool bOnline, std::uint32_t uiC, std::uint32_t uiD,
                                std::uint8_t ucE) = 0;
    virtual void SetFriendLocation(std::uint8_t ucA, std::uint32_t uiB, std::uint8_t ucC) = 0;
    virtual void AddCut(const std::string& kName, std::uint8_t ucIndex) = 0;
    virtual void RemoveCut(std::uint8_t ucIndex) = 0;
    virtual void RenameFriend(std::uint32_t uiKey, const std::string& kName) = 0;
};
