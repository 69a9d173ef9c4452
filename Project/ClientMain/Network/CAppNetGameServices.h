// CAppNetGameServices: what the login and lobby handlers ask of the game systems that own the inventory, the
// quick slots, the tutorials, the guild war, the main HUD, the options, the character creation screen and the
// crash reporter. Those systems install an implementation as they come; the default one answers neutrally (the
// current map counts as known, the guild war's requests go out, everything else does nothing), so the protocol runs
// without them. Main thread.
#pragma once

#include <cstdint>

class CAppNetGameServices
{
public:
    virtual ~CAppNetGameServices() = default;

    // The installed implementation, or the neutral default.
    static CAppNetGameServices* Get();
    // Installs one (null restores the default); the caller keeps ownership.
    static void Set(CAppNetGameServices* pkServices);

    // The current map is in the map information table.
    virtual bool IsCurrentMapKnown() { return true; }
    // The world finished loading on the server: inventory displays and quick-slot icons refreshed, the tutorials
    // told the avatar's levels, and when the world was entered from the character selection the guild war's two
    // state requests sent (by default only those requests: the reservation state, then the tax rates).
    virtual void OnWorldLoaded(bool bFromCharacterSelection);
    // The main HUD forgets and hides its target.
    virtual void ClearHudTarget() {}
    // The character creation screen hears the creation result (by default the creation system, when the screen
    // is open).
    virtual void OnCreateCharacterResult(std::uint32_t uiResult);
    // The options switch to the account's own settings file.
    virtual void SetOptionsUserFile(const char* pcAccount) {}
    // The crash reporter is given the account name.
    virtual void SetCrashReportAccount(const char* pcAccount) {}
};
