// CAppContextMenuSystem: the popup menus a right click opens on players. On another player (a party window
// entry, the selected target's panel, a chat name) it fills a menu of social and party actions whose entries post
// commands; on the player's own character (its character or ship information view, or its own party entry) it
// shows the own-character menu the UI data defines ("PARTYBOSS_AVATAR", "PARTY_AVATAR", "PVP_AVATAR").
//
// AppSingletonBase singleton created with the game singletons. It holds the two information views (owned by the
// UI manager) and no menu: a built menu is handed to the UI manager as its open popup. Main thread only; a menu
// that cannot be built is simply not shown.
#pragma once

#include "AppSingletonBase.h"
#include "NiRefPtr.h"
#include "windef.h"

#include <cstdint>

class CAppObjectBase;
class UIMenuBar;
class UIObjectBase;

class CAppContextMenuSystem : public AppSingletonBase<CAppContextMenuSystem>
{
public:
    static CAppContextMenuSystem* GetInstance();
    ~CAppContextMenuSystem() override;

    // Looks the own character's and ship's information views up in the loaded layouts.
    void FindInfoViews();
    // WM_RBUTTONDOWN goes to OnRightClick; every other message is left.
    bool WndProc(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam);
    // A window-message point (x low 16 bits, y high, signed): true when a party entry, the target panel or an
    // own information view lies under it, whether or not a menu opens.
    bool OnRightClick(LPARAM lPosition);
    void ShowTargetMenu(CAppObjectBase* pkObject, LPARAM lPosition);
    void ShowObjectMenu(int32_t iObjectID, LPARAM lPosition);
    void ShowNameMenu(int32_t iObjectID, const char* pcName, LPARAM lPosition);
    bool IsFromTarget() const { return m_ucFromTarget != 0; }

    // The own-character menus; null without an avatar or a definition.
    NiRefPtr<UIMenuBar> BuildPvpAvatarMenu(CAppObjectBase* pkObject);
    NiRefPtr<UIMenuBar> BuildPartyBossAvatarMenu();
    NiRefPtr<UIMenuBar> BuildPartyAvatarMenu();

    static constexpr uint32_t FLAG_DEAD = 2;
    static constexpr uint32_t FLAG_BATTLE = 16;
    static constexpr uint32_t FLAG_PARTY_LEADER = 32;
    static constexpr int32_t BATTLE_MAP_KIND = 6;
    static constexpr int16_t NAME_MENU_GAP = 4;

private:
    CAppContextMenuSystem() = default;

    NiRefPtr<UIMenuBar> BuildOwnMenu(const char* pcDefinition);
    static void BindLootEntry(UIMenuBar* pkMenu);
    // Appends an entry whose caption is the string-table text of its name; an unregistered command gives none.
    static UIObjectBase* AddEntry(UIMenuBar* pkMenu, const char* pcName, const char* pcCommand, const char* pcArgument);
    static void Open(UIMenuBar* pkMenu, int16_t sX, int16_t sY);

    UIObjectBase* m_pkCharInfoView = nullptr; // not owned
    UIObjectBase* m_pkShipInfoView = nullptr; // not owned
    uint8_t m_ucFromTarget = 1;
};
