// CAppGuildListSystem: the list of all guilds of the guild list window UID_GUILDLIST_VIEW, from which a player
// without a guild picks one to ask to join, published as DID_GUILDLISTDATA (guild name, grade text, master name)
// and DID_GUILDLISTDATARANGE (11 rows visible), with the search items of the window's search controls. The list
// accumulates pages until it is cleared; while loaded it is not asked for again. Created with CAppGuildSystem;
// main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "AppSingletonBase.h"
#include "CAppDataItemSet.h"
#include "CAppGuildListEntry.h"

class CAppStructListData;

class CAppGuildListSystem : public AppSingletonBase<CAppGuildListSystem>
{
public:
    static constexpr std::int32_t VISIBLE_ROWS = 11;
    static constexpr const char* FORM = "UID_GUILDLIST_VIEW";

    static CAppGuildListSystem* GetInstance();
    // The registration of the system's command names, run by the constructor (the command library installs it
    // before the system is made; null registers nothing).
    using CommandRegistration = void (*)();
    static void SetCommandRegistration(CommandRegistration pfnRegister) { ms_pfnRegisterCommands = pfnRegister; }
    ~CAppGuildListSystem() override;

    // Asks for the first page (27, 5) unless the list is loaded.
    void RequestGuildList();
    // A page (27, 6): i32 status (nonzero: ignored), u16 more-pages flag, u16 count, 100-byte records from +8,
    // appended; a nonzero flag asks for the next page at once. A count running past the payload takes nothing.
    bool LoadGuildListPage(const char* pMsg, std::uint32_t uiLength);
    // Appends without a duplicate check.
    void AddGuildEntry(const CAppGuildListEntry& kEntry);
    void RemoveGuildEntry(std::uint32_t uiGuildID);
    void ClearGuildList();
    // A page the guild family read has been appended: the list counts as loaded.
    void MarkPageLoaded() { m_bLoaded = true; }
    void RefreshGuildList();

    CAppGuildListEntry* FindGuildEntry(std::uint32_t uiGuildID) const;
    CAppGuildListEntry* GetGuildEntryAt(std::int32_t iIndex) const;
    std::int32_t GetCount() const { return static_cast<std::int32_t>(m_kEntries.size()); }
    bool IsLoaded() const { return m_bLoaded; }

    // Asks for the introduction of the guild at the row (27, 63).
    void RequestGuildInfo(std::int32_t iRow);
    // Shows the window when hidden (placed centred, 10 pixels from the top) and hides it when shown.
    void ToggleGuildList();
    // Hides a shown window; whether it did.
    bool HideGuildList();
    // The window's introduction text, filtered by the keyword filter.
    void SetSelectedGuildInfo(const std::string& kText);
    // The window's search controls have items only; the client searches nothing.
    void ShowAll() {}

private:
    CAppGuildListSystem();

    static inline CommandRegistration ms_pfnRegisterCommands = nullptr;

    std::vector<std::unique_ptr<CAppGuildListEntry>> m_kEntries;
    bool m_bLoaded = false;
    CAppDataItemSet m_kItems;
    CAppStructListData* m_pkList = nullptr;
};
