// CAppLoginSystem: the login flow. It keeps the flow state that carries the client from the login screen to the
// world (0 idle, 1 connecting to the login server, 2 connected, 3 login sent, 4 world list requested, 5 world list
// read, 7 group chosen or list refused, 8 server chosen, 9 leaving the login server, 10 connecting to the world
// server, 12 world server connected, 13 character list requested, 14 list arrived, 15 character chosen, 18 data
// download started, 19 in the world), the keys of the login server, the world list, the world server to go to
// and the five character slots, and it sends the requests of the login and lobby families that the flow makes.
// The network handlers and the login commands move it on; the login stage's screens watch its state.
//
// This is the flow's core: the screens, the layout files, the server-name map and the saved account name belong
// to the login front end. An AppSingletonBase singleton created on first use; main thread only. Its boxes go
// through CAppNetMessageBox.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "AppSingletonBase.h"

class CAppLoginSystem : public AppSingletonBase<CAppLoginSystem>
{
public:
    static constexpr std::uint32_t SLOT_COUNT = 5;
    static constexpr std::uint32_t RECORD_SIZE = 339;
    static constexpr std::uint8_t NO_SLOT = 255;
    static constexpr std::uint32_t MAX_LOGIN_TEXT = 16;

    // Entries of the world list, decoded from the kept message bytes when asked for: names as sent,
    // zero-terminated, cut at their field's end.
    struct WorldEntry
    {
        char m_acName[35] = {};
        std::uint16_t m_usServerCount = 0;
    };
    struct ServerEntry
    {
        char m_acName[37] = {};
        std::uint8_t m_ucOpen = 0;
        std::uint8_t m_ucAvailable = 0;
        std::uint32_t m_uiLoad = 0;
    };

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
    // Checks the texts (a box and false for an empty or too long one), sends the login, state 3.
    bool RequestLogin(const char* pcAccount, const char* pcPassword, std::uint32_t uiMode);
    void SetAccountName(const char* pcAccount);
    const char* GetAccountName() const { return m_kAccount.c_str(); }

    void SetLoginKey(std::uint32_t uiKey) { m_uiLoginKey = uiKey; }
    std::uint32_t GetLoginKey() const { return m_uiLoginKey; }
    // The second value of a successful login: the account's authority level.
    void SetLoginValue(std::uint32_t uiValue) { m_uiLoginValue = uiValue; }
    std::uint32_t GetLoginValue() const { return m_uiLoginValue; }
    bool HasAuthority(std::int32_t iLevel) const { return static_cast<std::int64_t>(m_uiLoginValue) >= iLevel; }

    // State 4, the world list cleared and requested, the wait box "RECVWORLDLIST".
    void OnLoginSucceeded();
    void SetServerCount(std::uint16_t usCount) { m_usServerCount = usCount; }
    // W world entries then S server entries of 42 bytes each (the caller checked they are all there), kept as
    // one block; state 5, the open box closed.
    void ReadWorldList(const char* pcEntries, std::uint16_t usWorlds, std::uint16_t usServers);
    // Sends the choice of an open server (state 8, value slot 2, wait box "ENTERWORLDSERVER"); a box and false
    // for an index outside the list or a closed server.
    bool SelectWorldServer(std::uint16_t usServerIndex);
    void SetWorldServer(std::uint32_t uiAddress, std::uint16_t usPort, std::uint32_t uiEntryKey);
    // 0: leave the login server (Disconnect(3)) and state 9; otherwise the refusal's box.
    void OnWorldServerAddress(std::int32_t iResult);

    void OnLoginServerConnected() { m_iState = 2; }
    // State 12 and the world server entry with the login key and the entry key.
    void OnWorldServerConnected();
    // In state 9: connect to the world server (state 10). A refused connect shows "SERVER_FAIL_RECV" and goes back
    // to state 0.
    void OnLoginServerClosed();
    // State 13, the character list requested, the wait box "RECVCHARINFO".
    void OnWorldServerEntered();
    void RestartCharacterList();

    void ClearCharacters();
    // False when the record's slot is 255, above 4 or taken; else a copy is kept in that slot.
    bool AddCharacter(const char* pcRecord);
    // Makes a stored slot the selected character; other slots are ignored.
    void SetCurrentCharacter(std::uint8_t ucSlot, std::int32_t iFlag);
    std::uint8_t GetCurrentCharacter() const { return m_ucCurrentSlot; }
    void OnCharacterListDone();
    // Sends the selection of the selected character (state 15, wait box "ENTERGAME"); false without one.
    bool SelectCharacter();
    // State 18 and the first request of the character data download.
    void OnCharacterSelected();
    void RemoveCharacter(std::uint32_t uiCharacterID);
    std::uint32_t GetCharacterCount() const;

    // Closes the box the flow opened, when there is one.
    void CloseMessageBox();
    // Replaces the flow's box with a button-less wait box showing the key's text.
    void ShowProgressBox(const char* pcTextKey);
    std::int32_t GetMessageBoxID() const { return m_iMessageBoxID; }

    // The world list: its worlds and its server entries; an index outside the list gives an empty entry.
    std::uint16_t GetWorldCount() const { return m_usListWorlds; }
    WorldEntry GetWorld(std::uint16_t usIndex) const;
    std::uint16_t GetListedServerCount() const { return m_usListServers; }
    ServerEntry GetServer(std::uint16_t usIndex) const;

    // The rows chosen in the group list and in the server list (the screens select them).
    void SetCurGroupIndex(std::uint16_t usIndex) { m_usSelectedGroup = usIndex; }
    std::uint16_t GetCurGroupIndex() const { return m_usSelectedGroup; }
    void SetCurWorldIndex(std::uint16_t usIndex) { m_usSelectedWorld = usIndex; }
    std::uint16_t GetCurWorldIndex() const { return m_usSelectedWorld; }

    // Debug read-back.
    std::uint16_t GetServerCount() const { return m_usServerCount; }
    std::uint32_t GetWorldServerAddress() const { return m_uiWorldAddress; }
    std::uint16_t GetWorldServerPort() const { return m_usWorldPort; }
    std::uint32_t GetEntryKey() const { return m_uiEntryKey; }
    // The stored record of a slot, or null.
    const std::uint8_t* GetCharacterRecord(std::uint8_t ucSlot) const;
    std::uint32_t GetCharacterID(std::uint8_t ucSlot) const;
    // The slot's name in the system code page ("" for an empty slot).
    std::string GetCharacterName(std::uint8_t ucSlot) const;

private:
    CAppLoginSystem();
    void ClearWorldList();

    std::int32_t m_iState = 0;
    std::string m_kLoginServer;
    std::string m_kAccount;
    std::uint32_t m_uiLoginKey = 0;
    std::uint32_t m_uiLoginValue = 0;
    std::uint16_t m_usServerCount = 0;
    std::vector<char> m_kWorldList; // the entries as received
    std::uint16_t m_usListWorlds = 0;
    std::uint16_t m_usListServers = 0;
    std::uint32_t m_uiWorldAddress = 0;
    std::uint16_t m_usWorldPort = 0;
    std::uint32_t m_uiEntryKey = 0;
    std::array<std::array<std::uint8_t, RECORD_SIZE>, SLOT_COUNT> m_kRecords = {};
    std::array<bool, SLOT_COUNT> m_kUsed = {};
    std::uint8_t m_ucCurrentSlot = NO_SLOT;
    std::int32_t m_iMessageBoxID = -1;
    std::uint16_t m_usSelectedGroup = 0;
    std::uint16_t m_usSelectedWorld = 0;
};
