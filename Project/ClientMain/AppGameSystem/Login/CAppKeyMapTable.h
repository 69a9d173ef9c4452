// CAppKeyMapTable: the player's key bindings, 49 key texts (one per action, in a fixed order) kept in the settings
// folder's "HotKey.ini", section [HOT_KEY]. The options window edits a copy and stores it back; the hot-key
// system, the input controller and the ship control turn the texts into keys.
//
// An AppSingletonBase singleton created on first use (empty texts); the client loads it at start-up and saves it
// at shut-down. A file that cannot be created shows a box and leaves the texts as they were; a failed write is
// logged once. Main thread.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "AppSingletonBase.h"

class CAppKeyMapTable : public AppSingletonBase<CAppKeyMapTable>
{
public:
    static constexpr std::uint32_t KEY_COUNT = 49;
    enum Entry : std::uint32_t
    {
        eForwardKey = 0,
        eBackwardKey = 1,
        eBreakKey = 7,
        eBallonWndKey = 12,
        eShipInfoWndKey = 13,
        eInventoryKey = 14,
        eChange1stWeapon = 25,
        eQuickSlot1 = 32,
        eCameraZoomOut = 48,
    };

    static CAppKeyMapTable* GetInstance();
    ~CAppKeyMapTable() override;

    // The INI key name and the default text of an entry (null / "" past the end).
    static const char* GetKeyName(std::uint32_t uiEntry);
    static const char* GetDefault(std::uint32_t uiEntry);

    void SetDefaults();
    // Reads "HotKey.ini" when the settings tree holds it (a missing key reads "DEFAULT", "B" for eBallonWndKey
    // and "H" for eShipInfoWndKey); else creates it as "[HOT_KEY]" and writes the defaults into it.
    void Load();
    // Writes the 49 texts when the settings tree holds "HotKey.ini".
    void Save();
    const char* GetFilePath() const { return m_kPath.c_str(); }

    const std::string& GetKey(std::uint32_t uiEntry) const;
    void SetKey(std::uint32_t uiEntry, const char* pcText);

private:
    CAppKeyMapTable();
    bool IsFileInTree() const;

    std::string m_kPath;
    std::array<std::string, KEY_COUNT> m_akKeys;
};
