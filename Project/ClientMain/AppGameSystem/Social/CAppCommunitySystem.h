// CAppCommunitySystem: the local player's friend list and refuse list, the friend requests of other players that
// wait for an answer, and the friends removed while the player was away. The log-in download (17) and the friend
// family (26) fill and change the lists; the player's actions send friend requests, answers, deletions and
// refused names. The friend list's rows go to the data item "DID_FRIEND_FRIENDLISTDATA" (name, land level, -,
// sea level, class, on-line flag; green on-line, grey off-line) and the refuse list's to
// "DID_FRIEND_CUTUSERLISTDATA", which the community window's list controls show.
//
// The community window "UID_COMMUNITYVIEW" (BindWindows after each world UI load) shows one tab at a time: the
// tab item "DID_FRIEND_TABDATA" (0 friends, 1 refused names), which the window's tab buttons write, shows the tab's
// panel; each redraw writes the tab's count, pads the lists to the rows their controls show and sets the scroll
// range items "DID_FRIENDLISTRANGE" / "DID_REFUSEPCLISTRANGE".
//
// A friend request box counts down 19.2 seconds (Update) and then refuses the request by itself.
// Everything outside reaches the client through CAppCommunityServices (not owned; without it nothing is sent or
// shown). An AppSingletonBase singleton; main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "AppSingletonBase.h"
#include "CAppDataItem.h"

class CAppCommunityServices;
class UIForm;
class UIListControl;

// A friend or a refused name (a refused entry uses the name and the slot only).
struct CAppFriendEntry
{
    std::string m_kName;
    std::string m_kLandLevel;
    std::string m_kSeaLevel;
    std::string m_kClassName;
    bool m_bOnline = false;
    std::int32_t m_iSlot = 0;
    std::int32_t m_iObjectID = -1;
    std::int32_t m_iSecondID = -1;
};

// A friend request waiting for the player's answer (or, name only, a friend removed while away).
struct CAppFriendRequestEntry
{
    std::int32_t m_iFirstID = 0;
    std::int32_t m_iSecondID = 0;
    std::string m_kName;
};

class CAppCommunitySystem : public AppSingletonBase<CAppCommunitySystem>
{
public:
    // Seconds a friend request box waits before it refuses by itself.
    static constexpr float REQUEST_BOX_SECONDS = 19.2f;
    // The longest name in bytes of multi-byte text a friend or refuse request carries (27 UTF-16 units with
    // the terminator).
    static constexpr std::size_t MAX_NAME_BYTES = 26;

    static CAppCommunitySystem* GetInstance();
    ~CAppCommunitySystem() override;

    void SetServices(CAppCommunityServices* pkServices) { m_pkServices = pkServices; }

    // True when some refused entry's name equals the name exactly.
    bool IsRefused(const std::string& kName) const;

    // The log-in lists (17, 77 / 79 / 81) and the friend family's changes (26).
    void ClearFriends();
    void ClearRefused();
    void AddFriend(const std::string& kName, std::uint32_t uiLandLevel, std::uint32_t uiSeaLevel, std::uint32_t uiClass,
                   bool bOnline, std::int32_t iSlot, std::int32_t iSecondID, std::int32_t iObjectID);
    void AddRefused(const std::string& kName, std::int32_t iSlot);
    void AddAutoDeleted(const std::string& kName);
    void OnFriendRemoved(std::int32_t iSlot);
    void OnRefusedRemoved(std::int32_t iSlot);
    void OnFriendOnline(std::int32_t iSlot, std::int32_t iSecondID, std::int32_t iObjectID, bool bQuiet);
    void OnFriendOffline(std::int32_t iSlot, std::int32_t iSecondID, std::int32_t iObjectID);
    void OnFriendLevel(std::int32_t iSlot, std::uint32_t uiLevelSlot, std::uint32_t uiLevel);
    void OnRenamed(std::int32_t iKey, const std::string& kName);
    // A result code of the friend family in a one-button box (the last requested name where the text takes one).
    void ShowFriendError(std::uint32_t uiCode);

    // A friend request from a player: kept and asked in a count-down box.
    void OnFriendRequest(std::int32_t iFirstID, std::int32_t iSecondID, const std::string& kName);
    // Every pending request of the name answered with 0 / 1 and dropped; a refusal shows "FRIENDREFUSE_MSG2" once
    // per request. Cancel drops them without an answer.
    void ConsentRequest(const std::string& kName);
    void RefuseRequest(const std::string& kName);
    void CancelRequest(const std::string& kName);
    // Count-down of the open request boxes; a box whose time runs out refuses its name.
    void Update(float fDeltaTime);

    // The player adds a friend by name (typed or proposed): cut at the first line break; oneself is refused with
    // "FRIEND_ONESELF_NAME"; else (26, 1) and "FRIENDREQUEST_MSG2". Nothing without the avatar or with no name.
    void OnAddFriendOK(const std::string& kTyped);
    // The player refuses a name: oneself "FRIEND_ONESELF_NAME", else (26, 10). A name over 26 bytes is not sent.
    void OnAddRefusedOK(const std::string& kTyped);

    // The row selected in the current tab (-1 none); the per-row actions act on it.
    void SelectRow(std::int32_t iRow);
    std::int32_t GetSelectedRow() const { return m_iSelected; }
    void SetTab(std::int32_t iTab);
    // Leaving the world: the tab item -1, no tab drawn, no selection.
    void ResetTab();
    std::int32_t GetTab() const { return m_iTab; }
    // (26, 6) with the selected friend's slot; (26, 12) with the selected refused entry's slot.
    bool DeleteSelectedFriend();
    bool DeleteSelectedRefused();
    // The selected friend: whisper when on-line, else "NOT_LOGIN_MSG1".
    void WhisperToSelected();
    // The selected friend into the party: off-line "NOT_LOGIN_MSG1"; on-line with both ids known
    // "PARTY_PARTYMAKE" and the party request; while an id is -1 nothing.
    void InviteSelectedToParty();
    // The selected friend's name as the recipient of a letter on the mail window's send tab.
    void MailToSelected();
    // The window opened: the friends removed while away are reported ("FRIEND_AUTODELETE_MSG1") and forgotten.
    void OnWindowOpened();

    // The community window and its controls of the loaded world UI; false when the window is missing (then the
    // lists go to their data items alone).
    bool BindWindows();
    UIForm* GetWindow() const;
    // The tab item changed (the window's tab buttons): the tab's panel shown, the selection cleared, the tab
    // redrawn.
    void OnNotify();

    const std::vector<CAppFriendEntry>& GetFriends() const { return m_kFriends; }
    const std::vector<CAppFriendEntry>& GetRefused() const { return m_kRefused; }
    const std::vector<CAppFriendRequestEntry>& GetPendingRequests() const { return m_kPending; }
    const std::vector<CAppFriendRequestEntry>& GetAutoDeleted() const { return m_kAutoDeleted; }
    const std::string& GetLastRequestedName() const { return m_kLastRequested; }

private:
    CAppCommunitySystem();
    void Show(const char* pcKey, const std::vector<std::string>& kArgs) const;
    void Redraw();
    static std::string CutName(const std::string& kTyped);
    const CAppFriendEntry* SelectedEntry() const;
    void OnTabChanged(std::int32_t iTab);
    // The bound controls while the UI that holds the window still lives; null otherwise.
    UIListControl* LiveList(bool bFriends) const;
    // Writes "%d" of the count into the window's child of that name.
    void ShowCount(const char* pcChild, std::size_t stCount) const;
    void SetScrollRange(const char* pcItem, std::size_t stCount, std::uint32_t uiRows) const;

    struct RequestBox
    {
        std::string m_kName;
        float m_fLeft = 0.0f;
    };

    CAppCommunityServices* m_pkServices = nullptr;
    std::int32_t m_iSelected = -1;
    std::int32_t m_iTab = 0;
    std::vector<CAppFriendEntry> m_kFriends;
    std::vector<CAppFriendEntry> m_kRefused;
    std::vector<CAppFriendRequestEntry> m_kPending;
    std::vector<CAppFriendRequestEntry> m_kAutoDeleted;
    std::vector<RequestBox> m_kBoxes;
    std::string m_kLastRequested;
    bool m_bOwnDeletion = false;
    UIForm* m_pkWindow = nullptr;
    UIListControl* m_pkFriendList = nullptr;
    UIListControl* m_pkRefuseList = nullptr;
    CAppOwnerObserver<CAppCommunitySystem> m_kTabObserver{this};
};
