// UIPopupMenuManager: the popup menus of the menu table file, read once at start-up, built on request as menu
// bars from the "UID_MENUBAR" template (the submenus from "UID_POPUPMENU"). Each "menu" element names a menu;
// its "menuitem" elements are the items (text from the string table by "name", command by its "CID_" name in
// "id", parameter in "data"), and an item whose first child node is an element has a submenu. A later menu of
// the same name replaces the earlier one. Submenus are kept to MAX_SUBMENU_DEPTH levels and built one level
// deep. The manager owns the definitions; built menus belong to the caller. Created by the UI manager; main
// thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "AppSingletonBase.h"
#include "NiRefPtr.h"
#include "NiRefString.h"
#include "NiTStringMap.h"

class TiXmlElement;
class UIMenuBar;

struct UIPopupMenuDef;

struct UIPopupMenuItemDef
{
    NiRefString m_kText;
    NiRefString m_kName;
    std::int32_t m_iCommandID = -1;
    NiRefString m_kData;
    std::unique_ptr<UIPopupMenuDef> m_pkSubMenu;
};

struct UIPopupMenuDef
{
    std::vector<std::unique_ptr<UIPopupMenuItemDef>> m_kItems;
};

class UIPopupMenuManager : public AppSingletonBase<UIPopupMenuManager>
{
public:
    static constexpr std::uint32_t HASH_SIZE = 37;
    // Submenu definitions below this depth are dropped when the table is read.
    static constexpr std::uint32_t MAX_SUBMENU_DEPTH = 4;

    // The manager, created on first use.
    static UIPopupMenuManager* GetInstance();

    UIPopupMenuManager();
    ~UIPopupMenuManager() override;

    // Reads the menu table file; false when it cannot be read or parsed (the menus read before stay).
    bool Load(const char* pcPath);
    // The same from the file's bytes.
    bool LoadFromMemory(const char* pcData, std::size_t uiSize);
    // A new hidden menu bar holding the named menu's items and their first-level submenus; null for an unknown
    // name or without the "UID_MENUBAR" template.
    void CreateMenu(NiRefPtr<UIMenuBar>& spOut, const char* pcName) const;
    // A new hidden menu bar without items, for menus filled entry by entry; null without the template.
    void CreateEmptyMenu(NiRefPtr<UIMenuBar>& spOut) const { MakeMenuControl(spOut, "UID_MENUBAR"); }
    void RemoveAll();

    // The menu templates; while none is set, the forms "UID_MENUBAR" and "UID_POPUPMENU" of the UI manager's
    // layers are used.
    void SetMenuTemplates(UIMenuBar* pkMenuBar, UIMenuBar* pkPopupMenu);

    // Null for an unknown name.
    const UIPopupMenuDef* FindMenu(const char* pcName) const;
    std::uint32_t GetMenuCount() const { return m_kMenus.GetCount(); }
    // Every menu name, in no particular order.
    void GetMenuNames(std::vector<NiRefString>& kOut) const;

private:
    // A hidden clone of the named template with the id -1, or null.
    void MakeMenuControl(NiRefPtr<UIMenuBar>& spOut, const char* pcTemplate) const;
    static void ReadItems(const TiXmlElement* pkParent, UIPopupMenuDef& kMenu, std::uint32_t uiDepth);

    NiTStringMap<UIPopupMenuDef*> m_kMenus;
    NiRefPtr<UIMenuBar> m_spMenuBarTemplate;
    NiRefPtr<UIMenuBar> m_spPopupMenuTemplate;
};
