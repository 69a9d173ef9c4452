// HudShot: the demo character's things for the inventory's character panel, commerce list and ship popup shots:
// tables written by the table skeleton into the scratch folder, the items made from them as the server's item
// records would make them, and solid icon sheets for their icons.
#include "HudShot.h"

#include "AppItemKind.h"
#include "AppItemTables.h"
#include "CAppDataTableManager.h"
#include "CAppDataTableSkeleton.h"
#include "CAppIconData.h"
#include "CAppInventorySystem.h"
#include "CAppItemBase.h"
#include "CAppItemFactory.h"
#include "CAppPathManager.h"
#include "CAppSelectShipPopup.h"
#include "CAppServerItemRecord.h"
#include "CAppShipData.h"
#include "CAppShipStatusWindow.h"
#include "DemoSkillTables.h"
#include "ItemTableTree.h"
#include "ViewerPNG.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
CAppServerItemRecord ServerRecord(std::uint16_t usSerial, std::int32_t iKind, std::uint16_t usIndex,
                                  std::int32_t iStorage, std::int32_t iSlot, std::int32_t iAmount)
{
    CAppServerItemRecord kRecord;
    kRecord.m_usSerial = usSerial;
    kRecord.m_ucInvenIndex = std::uint8_t(iStorage == 0 ? iSlot : 200 + usSerial);
    kRecord.m_iKind = iKind;
    kRecord.m_usIndex = usIndex;
    kRecord.m_iStorage = iStorage;
    kRecord.m_iSlot = iSlot;
    kRecord.m_iAmount = iAmount;
    return kRecord;
}

// A picture of one colour.
bool WriteSolid(const std::string& kPath, std::uint32_t uiWidth, std::uint32_t uiHeight, const NiColor& kColor)
{
    std::vector<std::uint8_t> kPixels(std::size_t(uiWidth) * uiHeight * 4);
    for (std::size_t i = 0; i < kPixels.size(); i += 4)
    {
        kPixels[i] = std::uint8_t(kColor.r * 255.0f + 0.5f);
        kPixels[i + 1] = std::uint8_t(kColor.g * 255.0f + 0.5f);
        kPixels[i + 2] = std::uint8_t(kColor.b * 255.0f + 0.5f);
        kPixels[i + 3] = 255;
    }
    return WriteRGBAPNG(kPath.c_str(), uiWidth, uiHeight, kPixels.data(), uiWidth * 4);
}

// A sheet of ICON_COLOR cells of the size, reaching the icon's cell, where the icon manager looks for it. An item
// without an icon needs none.
bool WriteIconSheet(const std::string& kName, std::uint32_t uiSize)
{
    if (kName.size() < 4 || !g_pkAppPathManager)
        return kName.empty();
    const std::uint32_t uiNumber = std::uint32_t(std::max(0, std::atoi(kName.c_str() + 3)));
    std::string kPath = std::string(g_pkAppPathManager->m_szIconPath) + kName.substr(0, 3);
    if (uiSize != 32)
        kPath += std::to_string(uiSize);
    return WriteSolid(kPath + ".png", 16 * uiSize, (uiNumber / 16 + 1) * uiSize, HudShot::ICON_COLOR);
}

bool WriteIconSheets(const std::string& kName)
{
    return WriteIconSheet(kName, 32) && WriteIconSheet(kName, 20);
}
} // namespace

bool HudShot::StartItems(const std::filesystem::path& kUI, std::string& kError)
{
    const std::filesystem::path kTables = std::filesystem::path(m_kFolder) / "DataTable";
    const std::filesystem::path kIcons = kUI / "Icon";
    std::filesystem::create_directories(kIcons);
    std::snprintf(g_pkAppPathManager->m_szDataTablePath, sizeof g_pkAppPathManager->m_szDataTablePath, "%s/",
                  kTables.string().c_str());
    std::snprintf(g_pkAppPathManager->m_szIconPath, sizeof g_pkAppPathManager->m_szIconPath, "%s/",
                  kIcons.string().c_str());
    m_bOwnTables = CAppDataTableManager::GetInstancePointer() == nullptr;
    CAppDataTableSkeleton::Options kOptions;
    kOptions.m_uiRecords = 4;
    kOptions.m_bDescriptions = false;
    CAppDataTableManager* pkTables = CAppDataTableManager::GetInstance();
    if (!CAppDataTableSkeleton::Write(kTables.string().c_str(), kOptions) ||
        !DemoSkillTables::Write(kTables.string()) || !pkTables->LoadItemTables() || !pkTables->LoadItemResTables() ||
        !pkTables->LoadCommerceGroupTables())
    {
        kError = "cannot write or load the item tables (or write the skill tables) below " + kTables.string();
        return false;
    }
    // Item names when the skeleton's name tables read; the pictures do without them otherwise.
    pkTables->LoadNameTables();
    // The goods belong to the port's first price group.
    if (!ItemTableTree::PutItemText(item_tbl_commerce, GOODS_ROW, offsetof(CAppCommerceItemRecord, m_acCategoryCode),
                                    "gg0000", 12) ||
        !ItemTableTree::PutItemFloat(item_tbl_commerce, GOODS_ROW, offsetof(CAppCommerceItemRecord, m_fBaseUnitPrice),
                                     GOODS_BASE_PRICE))
    {
        kError = "the generated commerce table has no goods row";
        return false;
    }

    CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstance();
    pkInventory->SetGoodsSlotCount(GOODS_SLOTS);
    CAppItemBase* apkItems[] = {
        pkInventory->CreateItemFromServer(ServerRecord(1, item_tbl_gun, GUN_ROW, 1, 4, 1)),
        pkInventory->CreateItemFromServer(ServerRecord(2, item_tbl_bullet, BULLET_ROW, 0, 3, BULLET_COUNT)),
        pkInventory->CreateItemFromServer(ServerRecord(3, item_tbl_commerce, GOODS_ROW, 2, 0, 7)),
        pkInventory->CreateItemFromServer(ServerRecord(4, item_tbl_commerce, GOODS_ROW, 2, 1, 2)),
    };
    for (CAppItemBase* pkItem : apkItems)
    {
        if (!pkItem || !WriteIconSheets(pkItem->GetIconName()))
        {
            kError = "the demo character's items could not be made or their icons written";
            return false;
        }
    }
    // The items' icons were made before their sheets existed: they are made again from the sheets.
    pkInventory->RefreshAll();
    for (std::int32_t i = 0; i < GOODS_SLOTS; ++i)
        pkInventory->RefreshGoodsRow(i);
    // The server links the bullets to weapon set 0: its empty shield slot shows them.
    pkInventory->SetAmmoLink(0, item_tbl_bullet, std::int16_t(BULLET_ROW));

    // The demo ship's hull: the owned-ship row, its icon, and the popup of that ship.
    CAppShipStatusWindow* pkFleet = CAppShipStatusWindow::GetInstance();
    CAppShipData* pkShip = pkFleet->GetOrCreateShip(0);
    pkShip->SetPartItem(0, HULL_ROW);
    if (CAppIconData* pkHullIcon = CAppInventorySystem::MakeTypeIcon(item_tbl_ship_body, HULL_ROW, 1, 44))
    {
        char acCode[16] = {};
        std::uint32_t uiCount = 0;
        std::int32_t iNumber = 0;
        pkHullIcon->GetIcon(acCode, uiCount, iNumber);
        delete pkHullIcon;
        if (!WriteIconSheets(acCode))
        {
            kError = "cannot write the hull's icon";
            return false;
        }
    }
    pkInventory->RebuildShipList();
    // Seven cells of 36 pixels in the first row, six in the second.
    if (!WriteSolid((kUI / "shipinfo_silhouette.png").string(), 7 * 36, 2 * 36, SILHOUETTE_COLOR))
    {
        kError = "cannot write the ship silhouette picture";
        return false;
    }
    CAppSelectShipPopup* pkPopup = CAppSelectShipPopup::GetInstance();
    pkPopup->BindControls();
    pkPopup->ShowShip(HULL_ROW, 0);
    return true;
}

void HudShot::StopItems()
{
    CAppSelectShipPopup::DestroyInstance();
    CAppItemFactory::DestroyInstance();
    if (m_bOwnTables)
        DestroyDataTableSingletons();
    m_bOwnTables = false;
}
