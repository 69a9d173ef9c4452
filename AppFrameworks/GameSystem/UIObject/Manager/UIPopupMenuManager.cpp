/*
 * Turns the XML menu table into a map of owned definitions and builds menu bars from them on
 * request. Load reads the file and passes its bytes to LoadFromMemory, which parses them and lets
 * ReadItems fill each definition recursively. CreateMenu later looks a definition up, clones a
 * template for the bar and for each submenu, and appends the items. Texts and command ids are
 * resolved while reading, so the string table and the command manager must be ready before the
 * table is loaded.
 */
#include "UIPopupMenuManager.h"

#include <cstring>
#include <string>
#include <tinyxml.h>

#include "CAppCommandManager.h"
#include "CAppStringTable.h"
#include "CAppUIManager.h"
#include "NiEngineFile.h"
#include "UIForm.h"
#include "UIIDRegistry.h"
#include "UIMenuBar.h"
#include "UIMenuItem.h"
#include "UIStream.h"

UIPopupMenuManager* UIPopupMenuManager::GetInstance()
{
    if (ms_pkInstance == nullptr)
        ms_pkInstance = new UIPopupMenuManager;
    return ms_pkInstance;
}

UIPopupMenuManager::UIPopupMenuManager() : m_kMenus(HASH_SIZE, true) {}

UIPopupMenuManager::~UIPopupMenuManager()
{
    RemoveAll();
}

// The map holds plain pointers, so the definitions are deleted one by one before it is emptied.
// Pointers obtained from FindMenu are invalid afterwards.
void UIPopupMenuManager::RemoveAll()
{
    auto kPos = m_kMenus.GetFirstPos();
    while (kPos)
    {
        const char* pcName = nullptr;
        UIPopupMenuDef* pkMenu = nullptr;
        m_kMenus.GetNext(kPos, pcName, pkMenu);
        delete pkMenu;
    }
    m_kMenus.RemoveAll();
}

// The references keep the templates alive. Passing null for one makes MakeMenuControl look up the
// form by its id again.
void UIPopupMenuManager::SetMenuTemplates(UIMenuBar* pkMenuBar, UIMenuBar* pkPopupMenu)
{
    m_spMenuBarTemplate = pkMenuBar;
    m_spPopupMenuTemplate = pkPopupMenu;
}

const UIPopupMenuDef* UIPopupMenuManager::FindMenu(const char* pcName) const
{
    UIPopupMenuDef* pkMenu = nullptr;
    if (pcName == nullptr || !m_kMenus.GetAt(pcName, pkMenu))
        return nullptr;
    return pkMenu;
}

void UIPopupMenuManager::GetMenuNames(std::vector<NiRefString>& kOut) const
{
    kOut.clear();
    auto kPos = m_kMenus.GetFirstPos();
    while (kPos)
    {
        const char* pcName = nullptr;
        UIPopupMenuDef* pkMenu = nullptr;
        m_kMenus.GetNext(kPos, pcName, pkMenu);
        kOut.emplace_back(pcName);
    }
}

bool UIPopupMenuManager::Load(const char* pcPath)
{
    if (pcPath == nullptr)
        return false;
    std::unique_ptr<NiEngineFile> pkFile(NiEngineFile::Create(pcPath, NiEngineFile::READ_ONLY));
    if (!pkFile || !pkFile->IsOpen())
        return false;
    std::string kData(pkFile->GetFileSize(), '\0');
    // A short read fails the load before anything is parsed, so the existing menus stay as they
    // are.
    if (pkFile->Read(kData.data(), static_cast<std::uint32_t>(kData.size())) != kData.size())
        return false;
    return LoadFromMemory(kData.data(), kData.size());
}

// Appends the "menuitem" children of the element in document order and calls itself for submenus;
// uiDepth is 0 for the items of a top-level menu.
void UIPopupMenuManager::ReadItems(const TiXmlElement* pkParent, UIPopupMenuDef& kMenu, std::uint32_t uiDepth)
{
    CAppStringTable* pkStrings = CAppStringTable::GetInstancePointer();
    CAppCommandManager* pkCommands = CAppCommandManager::GetInstance();
    for (const TiXmlElement* pkItem = pkParent->FirstChildElement("menuitem"); pkItem;
         pkItem = pkItem->NextSiblingElement("menuitem"))
    {
        std::unique_ptr<UIPopupMenuItemDef> pkDef(new UIPopupMenuItemDef);
        const char* pcName = pkItem->Attribute("name");
        pkDef->m_kName = pcName ? pcName : "";
        if (pcName != nullptr && *pcName)
        {
            const char* pcText = pkStrings ? pkStrings->GetString(pcName) : nullptr;
            // A name without an entry in the string table is shown as the text itself; an item
            // without a name, such as one that has just an id, keeps an empty text.
            pkDef->m_kText = pcText && *pcText ? pcText : pcName;
        }
        if (const char* pcID = pkItem->Attribute("id"))
            pkDef->m_iCommandID = pkCommands ? pkCommands->GetCommandID(pcID) : -1;
        const char* pcData = pkItem->Attribute("data");
        pkDef->m_kData = pcData ? pcData : "";
        // The first child node alone decides, and the element's tag name is not checked. If text
        // or a comment comes first, the item gets no submenu, even when an element follows.
        const TiXmlNode* pkFirst = pkItem->FirstChild();
        const TiXmlElement* pkSub = pkFirst ? pkFirst->ToElement() : nullptr;
        // With a limit of 4, submenus are read at depths 1, 2 and 3. An item at depth 3 is still
        // added, but without its submenu.
        if (pkSub != nullptr && uiDepth + 1 < MAX_SUBMENU_DEPTH)
        {
            pkDef->m_pkSubMenu.reset(new UIPopupMenuDef);
            ReadItems(pkSub, *pkDef->m_pkSubMenu, uiDepth + 1);
        }
        kMenu.m_kItems.push_back(std::move(pkDef));
    }
}

bool UIPopupMenuManager::LoadFromMemory(const char* pcData, std::size_t uiSize)
{
    // Nesting is checked before parsing because TinyXML descends recursively, so very deep input
    // would use up the stack.
    if (!UIStream::IsNestingWithinLimit(pcData, uiSize, UIStream::MAX_ELEMENT_DEPTH))
        return false;
    // The parser reads up to the first zero byte; the copy ends the text there in every case.
    const std::string kText(pcData, uiSize);
    TiXmlDocument kDocument;
    kDocument.Parse(kText.c_str(), nullptr, TIXML_ENCODING_LEGACY);
    if (kDocument.Error())
        return false;
    for (const TiXmlElement* pkMenu = kDocument.FirstChildElement("menu"); pkMenu;
         pkMenu = pkMenu->NextSiblingElement("menu"))
    {
        std::unique_ptr<UIPopupMenuDef> pkDef(new UIPopupMenuDef);
        ReadItems(pkMenu, *pkDef, 0);
        const char* pcName = pkMenu->Attribute("name");
        // A menu without a name could not be looked up, so its definition is discarded here by the
        // unique_ptr.
        if (pcName == nullptr)
            continue;
        // The map does not delete what it points to: the old definition of the same name is freed
        // first, then release hands the new one over to the map.
        UIPopupMenuDef* pkOld = nullptr;
        if (m_kMenus.GetAt(pcName, pkOld))
            delete pkOld;
        m_kMenus.SetAt(pcName, pkDef.release());
    }
    return true;
}

// Any name other than "UID_MENUBAR" selects the popup template. A template that was set wins over
// the form lookup; spOut stays null if neither gives one or the clone is not a UIMenuBar.
void UIPopupMenuManager::MakeMenuControl(NiRefPtr<UIMenuBar>& spOut, const char* pcTemplate) const
{
    spOut = nullptr;
    UIObjectBase* pkTemplate =
        std::strcmp(pcTemplate, "UID_MENUBAR") == 0 ? m_spMenuBarTemplate.Get() : m_spPopupMenuTemplate.Get();
    if (pkTemplate == nullptr)
    {
        CAppUIManager* pkManager = CAppUIManager::GetInstancePointer();
        const std::int32_t iID = UIIDRegistry::GetInstance()->GetID(pcTemplate);
        pkTemplate = pkManager && iID != -1 ? pkManager->FindFormByID(iID) : nullptr;
    }
    if (pkTemplate == nullptr)
        return;
    NiRefPtr<UIObjectBase> spClone;
    pkTemplate->Clone(spClone);
    UIMenuBar* pkMenu = NiCastTo<UIMenuBar>(spClone.Get());
    if (pkMenu == nullptr)
        return;
    // The clone gives up the template's id, so it does not carry the same id as the form it came
    // from.
    pkMenu->SetID(-1);
    pkMenu->SetShow(false);
    spOut = pkMenu;
}

// Builds the bar in a local reference and hands it out at the end, so the caller gets either null
// or a finished menu.
void UIPopupMenuManager::CreateMenu(NiRefPtr<UIMenuBar>& spOut, const char* pcName) const
{
    spOut = nullptr;
    const UIPopupMenuDef* pkDef = FindMenu(pcName);
    if (pkDef == nullptr)
        return;
    NiRefPtr<UIMenuBar> spMenu;
    MakeMenuControl(spMenu, "UID_MENUBAR");
    if (!spMenu)
        return;
    // Items are appended and laid out once per bar: laying out after each one would place every earlier item
    // again.
    for (const std::unique_ptr<UIPopupMenuItemDef>& pkItem : pkDef->m_kItems)
    {
        UIMenuItem* pkControl = spMenu->AppendItem(pkItem->m_kName.GetText(), pkItem->m_kText.GetText(),
                                                   pkItem->m_iCommandID, pkItem->m_kData.GetText());
        if (pkControl == nullptr || !pkItem->m_pkSubMenu)
            continue;
        NiRefPtr<UIMenuBar> spSub;
        MakeMenuControl(spSub, "UID_POPUPMENU");
        // Without a popup template the item stays in the menu, just without its submenu.
        if (!spSub)
            continue;
        // Definitions nested below this level are kept in the table but not built.
        for (const std::unique_ptr<UIPopupMenuItemDef>& pkSubItem : pkItem->m_pkSubMenu->m_kItems)
            spSub->AppendItem(pkSubItem->m_kName.GetText(), pkSubItem->m_kText.GetText(), pkSubItem->m_iCommandID,
                              pkSubItem->m_kData.GetText());
        spSub->LayoutItems();
        pkControl->SetSubMenu(spSub);
    }
    spMenu->LayoutItems();
    spMenu->FitHeight();
    spOut = spMenu;
}
