// CAppLobbyMsgProtocolManager: family 3, spoken with the world server from its connection until a character is in
// the world, and again on the way back to the character selection: entering the world server with the keys of the
// login server, the character list, creating, deleting and selecting a character, the report that a world map has
// loaded, and the three-step return to the lobby. Main thread only.
#pragma once

#include <cstdint>

#include "CAppCharacterCreation.h"
#include "CAppMsgProtocolManager.h"

class CAppLobbyMsgProtocolManager : public CAppMsgProtocolManager
{
public:
    static constexpr std::int32_t FAMILY = 3;
    static constexpr std::uint32_t NAME_UNITS = 27;      // UTF-16 code units of a name field, terminator included
    static constexpr std::uint32_t NAME_FIELD_SIZE = 54; // bytes
    static constexpr std::uint32_t CHARACTER_RECORD_SIZE = 339;
    static constexpr std::uint32_t RECORD_NAME_OFFSET = 1;
    static constexpr std::uint32_t RECORD_ID_OFFSET = 55;
    static constexpr std::uint8_t NO_SLOT = 255;

    CAppLobbyMsgProtocolManager();

    bool EnterWorldServer(std::uint32_t uiLoginKey, std::uint32_t uiEntryKey);
    bool RequestCharacterList();
    bool CreateCharacter(const char* pcName, std::uint8_t ucSlot, const CAppCharacterCreation& kCreation);
    bool DeleteCharacter(std::uint32_t uiCharacterID, const char* pcName);
    bool SelectCharacter(std::uint32_t uiCharacterID, const char* pcName);
    bool NotifyWorldLoaded();
    bool ReserveLobby();
    bool StartLobby();
    bool CancelLobby();

    static bool RecvEnterWorldResult(const char* pMsg, std::uint32_t uiLength);
    static bool RecvIgnored(const char* pMsg, std::uint32_t uiLength);
    static bool RecvRegisterdChar(const char* pMsg, std::uint32_t uiLength);
    static bool RecvCreateCharacterResult(const char* pMsg, std::uint32_t uiLength);
    static bool RecvDeleteCharacterResult(const char* pMsg, std::uint32_t uiLength);
    static bool RecvSelectCharacterResult(const char* pMsg, std::uint32_t uiLength);
    static bool RecvWorldLoadedResult(const char* pMsg, std::uint32_t uiLength);
    static bool RecvReserveLobbyResult(const char* pMsg, std::uint32_t uiLength);
    static bool RecvLobbyStart(const char* pMsg, std::uint32_t uiLength);
    static bool RecvCancelLobbyResult(const char* pMsg, std::uint32_t uiLength);

    // Writes the name as UTF-16LE into a 54-byte field, apostrophes as U+FEFE, cut to 26 units and terminated.
    static void WriteName(std::uint8_t* pucField, const char* pcName);

private:
    static const CAppMsgHandlerEntry ms_akHandlers[];
};
