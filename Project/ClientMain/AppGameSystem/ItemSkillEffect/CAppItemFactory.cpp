/*
 * Builds an item in one pass: it fetches the data row and the resource row, maps the item type to
 * a category, constructs the class for that category and then applies the expiry time and upgrade
 * state. Both rows are checked before the switch, so the constructors receive non-null row
 * pointers. A branch that constructs nothing leaves the item pointer null, and the check after the
 * switch turns that into a null result before the two setters run.
 */
#include "CAppItemFactory.h"

#include "AppItemKind.h"
#include "CAppDataTableManager.h"
#include "CAppItemClasses.h"

CAppItemFactory* CAppItemFactory::GetInstance()
{
    // There is no lock around the test and the creation, so the first call relies on the main
    // thread rule.
    if (!ms_pkInstance)
        ms_pkInstance = new CAppItemFactory;
    return ms_pkInstance;
}

CAppItemFactory::~CAppItemFactory() = default;

CAppItemBase* CAppItemFactory::CreateItem(uint16_t usSerial, uint8_t ucInvenIndex, int32_t iItemType,
                                          uint16_t usItemIndex, const void* pvUpgrade, int32_t iExpiryTime,
                                          int32_t iAmount, int32_t)
{
    CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    if (!pkTables)
        return nullptr;
    const CAppTableRecordHead* pkData = pkTables->GetItemRecord(iItemType, usItemIndex);
    const CAppTableRecordHead* pkRes = pkTables->GetItemResRecord(iItemType, usItemIndex);
    if (!pkData || !pkRes)
        return nullptr;
    // Narrowed before any class sees it: 300 stays 300, but 65536 becomes 0 and -1 becomes 65535.
    // Callers have to keep the amount within 0 to 65535.
    const uint16_t usAmount = uint16_t(iAmount);

    CAppItemBase* pkItem = nullptr;
    switch (GetItemCategoryOfKind(iItemType))
    {
    case item_cat_equip:
        pkItem = new CAppItemEquip(usSerial, ucInvenIndex, iItemType, usItemIndex, pkData, pkRes);
        break;
    case item_cat_ship:
        pkItem = new CAppItemShipEquip(usSerial, ucInvenIndex, iItemType, usItemIndex, pkData, pkRes);
        break;
    case item_cat_consume:
    case item_cat_ammo:
        pkItem = new CAppItemConsume(usSerial, ucInvenIndex, iItemType, usItemIndex, pkData, pkRes, usAmount);
        break;
    case item_cat_book:
        // An item type that is neither of these two leaves pkItem null; it does not fall back to
        // the material class.
        if (iItemType == item_tbl_questscroll)
            pkItem = new CAppItemScrollQuest(usSerial, ucInvenIndex, iItemType, usItemIndex, pkData, pkRes, usAmount);
        else if (iItemType == item_tbl_skillbook)
            pkItem = new CAppItemSkillBook(usSerial, ucInvenIndex, iItemType, usItemIndex, pkData, pkRes);
        break;
    case item_cat_accessory:
        pkItem = new CAppItemAccessory(usSerial, ucInvenIndex, iItemType, usItemIndex, pkData, pkRes);
        break;
    case item_cat_ornament:
        pkItem = new CAppItemOrnament(usSerial, ucInvenIndex, iItemType, usItemIndex, pkData, pkRes);
        break;
    case item_cat_quest:
        pkItem = new CAppItemQuest(usSerial, ucInvenIndex, iItemType, usItemIndex, pkData, pkRes, usAmount);
        break;
    case item_cat_randombox:
        pkItem = new CAppItemRandombox(usSerial, ucInvenIndex, iItemType, usItemIndex, pkData, pkRes, usAmount);
        break;
    case item_cat_recipe:
        pkItem = new CAppItemRecipe(usSerial, ucInvenIndex, iItemType, usItemIndex, pkData, pkRes, usAmount);
        break;
    // Needs its own case although it builds nothing: in the default branch 12 would pass the 0 to
    // 18 test and become a material.
    case 12:
        break;
    case item_cat_commerce:
        pkItem = new CAppItemCommerce(usSerial, ucInvenIndex, iItemType, usItemIndex, pkData, pkRes, usAmount);
        break;
    case item_cat_pet:
        pkItem = new CAppItemPet(usSerial, ucInvenIndex, iItemType, usItemIndex, pkData, pkRes);
        break;
    case item_cat_pet_skillstone:
        pkItem = new CAppItemPetSkillStone(usSerial, ucInvenIndex, iItemType, usItemIndex, pkData, pkRes);
        break;
    // A negative category, or one from 19 up, fails the range test and yields null. A new category
    // number up to 18 becomes a material without notice until it gets its own case.
    default:
        // Materials, upgrade, seal, fusion and pet-combine helpers: every other category up to 18.
        if (GetItemCategoryOfKind(iItemType) >= 0 && GetItemCategoryOfKind(iItemType) <= 18)
            pkItem = new CAppItemMaterial(usSerial, ucInvenIndex, iItemType, usItemIndex, pkData, pkRes, usAmount);
        break;
    }
    if (!pkItem)
        return nullptr;
    // No constructor takes these two values, so they are applied here once for all classes.
    // Constructor code cannot depend on them yet.
    pkItem->SetExpiryTime(iExpiryTime);
    pkItem->SetUpgradeState(pvUpgrade);
    return pkItem;
}
