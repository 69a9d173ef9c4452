// AppItemRules: what the inventory, shops, trade, tooltips and model loaders ask about an item record: the trade
// flags, prices, stack limit, level, gender and class limits, weapon type, fusion-option row and the model file of
// an equipped item. The kind's category picks the column (AppItemTables.h); a category without the column gives
// the answer documented per function.
// Record rules take a kind 0-47 and a record of that kind's table; a null record or another kind gives the
// "none" answer (false, 0, -1, null). Main thread (GetItemModelPath uses the file layer).
#pragma once

#include <cstdint>

class NiRefString;
struct CAppTableRecordHead;

bool IsQuestItem(int32_t iKind, const CAppTableRecordHead* pkRecord);
bool CanSellItem(int32_t iKind, const CAppTableRecordHead* pkRecord);
bool CanDropItem(int32_t iKind, const CAppTableRecordHead* pkRecord);
bool CanExchangeItem(int32_t iKind, const CAppTableRecordHead* pkRecord);
bool CanPersonalShopItem(int32_t iKind, const CAppTableRecordHead* pkRecord);
// "판매가격", "기준가격" (ship parts) or "기준단가" (trade goods); 4294967296.0 for quest items.
float GetItemSalePrice(int32_t iKind, const CAppTableRecordHead* pkRecord);
// "처분가격", or "기준단가" for trade goods; 0 without a record.
float GetItemDisposalPrice(int32_t iKind, const CAppTableRecordHead* pkRecord);
// "중복가능수" (or "최대중복개수" for shells, bullets and bait), read as 16 bits; 1 for the other categories.
uint16_t GetItemMaxStack(int32_t iKind, const CAppTableRecordHead* pkRecord);
int32_t GetItemRequiredLevel(int32_t iKind, const CAppTableRecordHead* pkRecord);
// "해상LV" of equipment, ship parts and random boxes; 0 for the other categories.
int32_t GetItemRequiredSeaLevel(int32_t iKind, const CAppTableRecordHead* pkRecord);
// The level an item asks of its user before it serves: ammunition "제한레벨", random boxes "육상LV", else
// GetItemRequiredLevel.
int32_t GetItemLandLevelLimit(int32_t iKind, const CAppTableRecordHead* pkRecord);
int32_t GetItemSealLevel(int32_t iKind, const CAppTableRecordHead* pkRecord);
int32_t GetItemGender(int32_t iKind, const CAppTableRecordHead* pkRecord);
int32_t GetItemMaxUpgradeLevel(int32_t iKind, const CAppTableRecordHead* pkRecord);
// The record's "업그레이드코드" for kinds 1-8, else null.
const char* GetItemUpgradeCode(int32_t iKind, const CAppTableRecordHead* pkRecord);
int32_t GetItemValue(int32_t iKind, const CAppTableRecordHead* pkRecord);
// Books, materials and random boxes: true; equipment, consumables, accessories, ornaments and pets test
// "사용직업", ship parts "클래스": true when one of its letters is in the class line of the class. Categories
// without a class column: true.
bool CanClassUseItem(int32_t iKind, const CAppTableRecordHead* pkRecord, int32_t iClassIndex);
// GetWeaponTypeOfCode of an equipment record's "무기타입"; -1 without a record or for another category.
int32_t GetRecordWeaponType(int32_t iKind, const CAppTableRecordHead* pkRecord);
// GetWeaponTypeOfLetter of the first letter of the record's "무기타입" (the weapon type of an item the player
// holds).
int32_t GetItemWeaponType(int32_t iKind, const CAppTableRecordHead* pkRecord);
// GetWeaponTypeOfLetter of the first letter of an ammunition record's "사용가능무기" (the weapon type the bullet
// or bait serves); -1 without a record or for another category.
int32_t GetAmmoWeaponType(int32_t iKind, const CAppTableRecordHead* pkRecord);
// The row of the item in the fusion-option table; 26 for items without one.
int32_t GetFusionOptionPosition(int32_t iKind, const CAppTableRecordHead* pkRecord);
// "기간제타임", the period word of the record in minutes; 0 for a kind whose list has no such column.
int32_t GetItemTimeLimit(int32_t iKind, const CAppTableRecordHead* pkRecord);
// The model file of an equipped item (class index 0-20, gender 0 or 1, the resource row); an empty string when
// the kind has no resource record there.
void GetItemModelPath(NiRefString& kPath, int32_t iClassIndex, int32_t iGender, int32_t iKind, uint16_t usResPos);
