// CAppLoginSystem: the login flow. It carries the client from the account entry through the server groups and
// their worlds (channels) to the world server's lobby and the character slots, in a state value the login stage's
// screens watch (0 idle, 1 connecting to the login server, 2 connected, 3 login sent, 4 world list requested,
// 5 world list read or back to the groups, 7 group entered, 8 world chosen, 9 leaving the login server, 10
// connecting to the world server, 12 world server connected, 13 character list requested, 14 selection open, 15
// character chosen, 16 creating a character, 18 data download started, 19 download done).
//
// The windows see its data through data items it makes in its constructor and removes in its destructor
// ("DID_ACCOUNTID", "DID_ACCOUNTPW", "DID_CHECKIDSAVE", "DID_GROUPLIST", "DID_WORLDLIST", the lobby items); the
// "CID_" commands, the network handlers of families 2 and 3 and the login stage's states call its operations.
// Refusals are boxes with string-table keys (the key shows when the table has no entry).
//
// Files: the server-list file "<region>ServerList_<code>.ini" (display names by server key), "NationalFlag.ini"
// (flag icons) and "DefualtOption.ini" ([JOIN SERVER] / [JOIN CHANNEL], read only) in the settings folder; the
// saved account name is the registry value "SAVEID". The password is kept only while a login answer is awaited.
//
// An AppSingletonBase singleton created on first use; main thread only. Its boxes go through CAppNetMessageBox.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AppSingletonBase.h"
#include "CAppLobbyCharacter.h"
#include "NiVector3.h"

class CAppDataItem;
class CAppDataObserver;
class CAppServerEntry;
class CAppStructListData;

// The text of an eSTRING item ("" for null or another kind).
const char* LoginItemText(const CAppDataItem* pkItem);

class CAppLoginSystem : public AppSingletonBase<CAppLoginSystem>
{
public:
    static constexpr std::uint32_t SLOT_COUNT = 5;
    static constexpr std::uint8_t NO_SLOT = 255;
    static constexpr std::uint32_t MAX_LOGIN_TEXT = 16;
    static constexpr std::uint16_t NO_INDEX = 0xFFFF;

    static CAppLoginSystem* GetInstance();
    ~CAppLoginSystem() override;

    void SetState(std::int32_t iState) { m_iState = iState; }
    std::int32_t GetState() const { return m_iState; }
    bool IsState(std::int32_t iState) const { return m_iState == iState; }

    // The login server's dotted address (TALUVESTA_LOGIN_SERVER, else the loopback address).
    void SetLoginServerAddress(const char* pcDottedIP);
    const char* GetLoginServerAddress() const { return m_kLoginServer.c_str(); }
    // Connects slot 0 to the login server (state 1); false when the address is empty or the connect is refused.
    bool ConnectLoginServer();
    void OnLoginServerConnected() { m_iState = 2; }
    // Checks the texts ("ERR_ENTERID", "ERR_IDLENGTH", "ERR_ENTERPASSWORD", "ERR_PASSWORDLENGTH": a box, false,
    // nothing sent), sends the login (state 3) and remembers the pair for "CID_USERPUSH".
    bool Login(const char* pcAccount, const char* pcPassword, std::uint32_t uiMode);
    // The account item's text (observers told) and the account text.
    void SetAccount(const char* pcAccount);
    const char* GetAccountName() const { return m_kAccount.c_str(); }
    const char* GetRememberedAccount() const { return m_kRememberedAccount.c_str(); }
    const char* GetRememberedPassword() const { return m_kRememberedPassword.c_str(); }
    // Wipes the remembered password and the password item: the login ended (accepted or refused).
    void ForgetPassword();

    void SetAccountKey(std::uint32_t uiKey) { m_uiAccountKey = uiKey; }
    std::uint32_t GetAccountKey() const { return m_uiAccountKey; }
    void SetAccountLevel(std::uint32_t uiLevel) { m_uiAccountLevel = uiLevel; }
    std::uint32_t GetAccountLevel() const { return m_uiAccountLevel; }
    bool HasAccountLevel(std::uint32_t uiMinimum) const { return m_uiAccountLevel >= uiMinimum; }
    // After a successful login answer: the world list requested, SAVEID written as the check button says, the
    // account and password items emptied.
    void OnLoginSuccess();
    // Writes the account item's text as SAVEID (the empty text when bSave is false or there is no text).
    bool SaveAccountId(bool bSave);

    // State 4, the list cleared and requested, the wait box "RECVWORLDLIST".
    void RequestWorldList();
    // The answer's server count.
    void SetWorldTotal(std::uint16_t usServerCount) { m_usWorldTotal = usServerCount; }
    // The answer's usWorldEntries world entries (the screens' groups), then its usServerEntries server entries (the
    // screens' worlds), 42 bytes each (the caller checked they are all there): the server list and the group rows;
    // state 5, the open box closed.
    void RecvWorldList(const char* pcEntries, std::uint16_t usServerEntries, std::uint16_t usWorldEntries);
    // A world, server or character list the reader refused: the wait box closes, the connection closes (state 0)
    // and a box with OK says so; its OK returns to the login screen ("CID_GOTOLOGINSTATE").
    void RefuseList();
    // No bounds test beyond the list: null past its end.
    CAppServerEntry* GetServerEntry(std::uint32_t uiIndex) const;
    std::uint32_t GetServerListSize() const { return static_cast<std::uint32_t>(m_kServerList.size()); }
    void ClearServerList();
    std::uint16_t GetGroupCount() const { return m_usGroupCount; }
    std::uint16_t GetWorldCount() const { return m_usWorldCount; }
    void SetCurGroupIndex(std::uint16_t usIndex);
    std::uint16_t GetCurGroupIndex() const { return m_usSelectedGroup; }
    std::uint32_t GetRawGroupIndex() const { return m_uiRawGroupIndex; }
    // Lists the worlds of the selected group in "DID_WORLDLIST", preselects [JOIN CHANNEL], state 7.
    void EnterGroup();
    // The world within the selected group.
    void SetCurWorldIndex(std::uint16_t usIndex);
    std::uint16_t GetCurWorldIndex() const { return m_usSelectedWorld; }
    std::uint32_t GetRawChannelIndex() const { return m_uiRawChannelIndex; }
    std::uint16_t GetFirstWorld() const { return m_usFirstWorld; }
    // Enters the selected world (state 8, request, wait box); "ERR_SELECTSERVER" or "ERR_SERVERCLOSE" refuse.
    void SelectWorld();
    void SetChosenWorldID(std::int32_t iID) { m_iChosenWorldID = iID; }
    std::int32_t GetChosenWorldID() const { return m_iChosenWorldID; }
    void SetWorldServerInfo(std::uint32_t uiAddress, std::uint16_t usPort, std::uint32_t uiEntryKey);
    // 0: leave the login server for the world server (state 9); otherwise the refusal's box.
    void RecvSelectWorldResult(std::uint32_t uiResult);
    // The login connection closed: in state 9 connect to the world server (state 10). A refused connect shows
    // "SERVER_FAIL_RECV" and goes back to state 0.
    void OnServerHandover();
    bool ConnectWorldServer();
    // State 12 and the lobby entry.
    void OnWorldServerConnected();
    bool SendLobbyEnter();
    // Disconnects and shows the wait box "MSG_GOTOLOGIN".
    void GoToLogin();

    // The lobby: the character list requested (state 13) and the wait box "RECVCHARINFO".
    void OnLobbyEntered();
    void RequestCharacterList();
    // The lobby items cleared, the characters and the server list dropped, no slot selected.
    void Reset();
    // Deletes the five records (the list rows keep their text).
    void ClearCharacters();
    // False when the record's slot is not 0-4 or is taken; else a copy goes into the slot and its list row.
    bool AddCharacter(const CAppLobbyCharacter& kRecord);
    // Null for an empty slot and for 5 and above.
    const CAppLobbyCharacter* FindCharacterBySlot(std::uint8_t ucSlot) const;
    // The lowest free slot; false when all five are taken.
    bool FindFreeSlot(std::uint8_t& ucSlot) const;
    std::uint32_t GetCharacterCount() const;
    // Selects a slot: its actor steps forward and the old one back, the lobby items show the record. An empty
    // slot or one above 4 clears the items (the selection stays); nothing changes while the delete box is open.
    void SetCurSelecetCharacter(std::uint8_t ucSlot);
    std::uint8_t GetCurSelectCharacter() const { return m_ucCurrentSlot; }
    // State 14 and the open box closed.
    void RecvRegisterdChar();
    // The record of the id leaves its slot, its row shows "EMPTY", its actor goes, the items are cleared.
    void RemoveCharacter(std::uint32_t uiCharacterID);
    void SetDeleteBoxID(std::int32_t iID) { m_iDeleteBoxID = iID; }
    std::int32_t GetDeleteBoxID() const { return m_iDeleteBoxID; }
    // With a selected, occupied slot: the delete request.
    void SendDeleteCharacter();
    // Sends the selection of the selected character (state 15, wait box "ENTERGAME"); false and a box
    // ("ERR_NOSELECTCHARACTER", or "ERR_NOCHARACTER" without characters) otherwise.
    bool SelectCharacter();
    // State 18 and the first request of the character data download.
    void OnCharacterSelected();
    // Barracks points 0-4 (the slots' spots) and 5 (the centre).
    void SetSlotPosition(std::uint32_t uiIndex, float fX, float fY, float fZ);
    // which 0-4: the slot's spot; 5: the spot moved 200 units toward the centre (the spot itself when it is the
    // centre). The result is also written to kOut.
    const NiVector3& GetBarrackPosition(NiVector3& kOut, std::uint8_t ucSlot, std::uint8_t ucWhich) const;
    // The barracks camera "cha_main-Camera" made current and the target camera pinned on the centre; then one
    // barracks actor per occupied slot, the selected one at its front point.
    void PlaceBarrackCharacters();
    // Per frame: standing actors face the barracks camera; the selected one plays its social action once.
    void UpdateBarrack(float fTime, float fFrameTime);
    bool IsActionPlayed() const { return m_bActionPlayed; }
    // The slot's name in the system code page ("" for an empty slot) and id (0).
    std::string GetCharacterName(std::uint8_t ucSlot) const;
    std::uint32_t GetCharacterID(std::uint8_t ucSlot) const;

    // Closes the box the flow opened, when there is one.
    void CloseMessageBox();
    // Replaces the flow's box with a button-less wait box showing the key's text.
    void ShowProgressBox(const char* pcTextKey);
    std::int32_t GetMessageBoxID() const { return m_iMessageBoxID; }

    // Debug read-back.
    std::uint16_t GetWorldTotal() const { return m_usWorldTotal; }
    std::uint32_t GetWorldServerAddress() const { return m_uiWorldAddress; }
    std::uint16_t GetWorldServerPort() const { return m_usWorldPort; }
    std::uint32_t GetEntryKey() const { return m_uiEntryKey; }
    // The display name the server-list file gives a server key, or null.
    const char* FindServerName(const char* pcKey) const;

private:
    class SaveIdObserver;

    CAppLoginSystem();
    void CreateItems();
    void ReadServerNames();
    void AddGroupRow(const CAppServerEntry& kEntry);
    void ClearLobbyItems();
    void WalkActor(std::uint8_t ucSlot, bool bToFront);
    void ShowBarrackCamera();
    void AddWorldRow(const char* pcName, std::uint8_t ucOpen, std::uint8_t ucAvailable, std::uint32_t uiLoad);
    const char* MapServerName(const char* pcName) const;

    std::int32_t m_iState = 0;
    std::string m_kLoginServer;
    std::uint32_t m_uiWorldAddress = 0;
    std::uint16_t m_usWorldPort = 0;
    std::uint32_t m_uiEntryKey = 0;
    CAppDataItem* m_pkAccountItem = nullptr;
    std::string m_kAccount;
    CAppDataItem* m_pkPasswordItem = nullptr;
    std::string m_kRememberedAccount;
    std::string m_kRememberedPassword;
    CAppDataItem* m_pkSaveIdItem = nullptr;
    std::unique_ptr<SaveIdObserver> m_pkSaveIdObserver;
    std::uint32_t m_uiAccountKey = 0;
    std::uint32_t m_uiAccountLevel = 0;
    std::vector<std::unique_ptr<CAppServerEntry>> m_kServerList;
    std::uint16_t m_usSelectedWorld = 0;
    std::array<std::unique_ptr<CAppLobbyCharacter>, SLOT_COUNT> m_akSlots;
    std::uint8_t m_ucCurrentSlot = NO_SLOT;
    std::array<NiVector3, SLOT_COUNT + 1> m_akBarrack = {};
    CAppDataItem* m_pkNameItem = nullptr;
    CAppDataItem* m_pkAreaItem = nullptr;
    CAppDataItem* m_pkLandLevelItem = nullptr;
    CAppDataItem* m_pkSeaLevelItem = nullptr;
    CAppStructListData* m_pkCharacterListItem = nullptr;
    std::int32_t m_iMessageBoxID = -1;
    std::map<std::string, std::string> m_kServerNames;
    std::int32_t m_iDeleteBoxID = -1;
    std::uint16_t m_usGroupCount = 0;
    std::uint16_t m_usWorldCount = 0;
    std::uint16_t m_usWorldTotal = 0;
    std::uint16_t m_usSelectedGroup = NO_INDEX;
    std::uint16_t m_usFirstWorld = NO_INDEX;
    CAppStructListData* m_pkGroupListItem = nullptr;
    CAppStructListData* m_pkWorldListItem = nullptr;
    std::int32_t m_iChosenWorldID = -1;
    std::uint32_t m_uiRawGroupIndex = 0;
    std::uint32_t m_uiRawChannelIndex = 0;
    bool m_bActionPlayed = false;
};
