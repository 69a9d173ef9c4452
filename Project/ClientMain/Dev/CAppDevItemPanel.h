// CAppDevItemPanel: the developer stages' equipment panel. It lists the weapons and shields of one weapon type
// ("DID_DEVLINKITEMLIST") and the armour pieces of one armour type ("DID_DEVPARTSITEMLIST") from the item tables,
// each row (number, code, name) white when its model file exists and red otherwise, keeps the chosen item of each
// list and says what equipping it takes (the client turns that into a background equip command). It publishes
// "DEV_ITEMSCALE" (a float data item, 1.0 in 0.1 to 2.0 by 0.01) whose every notification scales the attached
// item nodes of the land avatar (a player) by its value; the developer value panel, when it exists, offers it as
// "아이템 스케일" in the group "아이템스케일", else in "스케일". The data items are removed again by the destructor.
//
// An AppSingletonBase singleton created on first use and deleted at shut-down; main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "AppSingletonBase.h"

class CAppFloatData;
class CAppStructListData;

class CAppDevItemPanel : public AppSingletonBase<CAppDevItemPanel>
{
public:
    static constexpr const char* ITEM_SCALE_NAME = "DEV_ITEMSCALE";
    static constexpr const char* ITEM_SCALE_GROUP = "아이템스케일";
    static constexpr const char* SCALE_GROUP = "스케일";
    static constexpr const char* ITEM_SCALE_LABEL = "아이템 스케일";
    static constexpr const char* LINK_LIST_NAME = "DID_DEVLINKITEMLIST";
    static constexpr const char* PARTS_LIST_NAME = "DID_DEVPARTSITEMLIST";
    static constexpr int32_t LINK_TYPE_COUNT = 8;
    static constexpr int32_t PARTS_TYPE_COUNT = 4;
    static constexpr uint16_t NO_ITEM = 0xFFFF;
    // The weapon slot set the avatar switches to before a weapon goes on.
    static constexpr int32_t WEAPON_SET_SLOT = 4;

    // What equipping the chosen item takes: the avatar, the item kind and index, its class and sex, the slot, and
    // whether it is a weapon (the avatar first switches to the weapon set WEAPON_SET_SLOT).
    struct EquipOrder
    {
        uint32_t m_uiActorID = 0;
        int32_t m_iItemKind = 0;
        int32_t m_iItemIndex = 0;
        int32_t m_iClass = 0;
        int32_t m_iSex = 0;
        int32_t m_iSlot = 0;
        bool m_bWeapon = false;
    };

    static CAppDevItemPanel* GetInstance();
    ~CAppDevItemPanel() override;

    // The item, or null without the data registries.
    CAppFloatData* GetItemScaleItem() const { return m_pkItemScale; }
    // Gives the avatar's attached items the scale; false without a player avatar that has its equipment built.
    static bool ApplyItemScale(float fScale);

    // Lists the weapons (types 0-5), shields (6) or magic balls (7) of the type; false (nothing changes) for a type
    // outside 0-7 or an item kind without records.
    bool SetLinkItemType(int32_t iType);
    // Lists the upper (0), lower (1), gauntlet (2) or shoe (3) armour; false (nothing changes) outside 0-3, without
    // records or without an avatar.
    bool SetPartsItemType(int32_t iType);
    // The chosen weapon row (NO_ITEM for a row the list does not have); the chosen armour record as it stands.
    void SelectLinkItem(int32_t iRow);
    void SelectPartsItem(int32_t iIndex);
    uint16_t GetLinkItem() const { return m_usLinkItem; }
    uint16_t GetPartsItem() const { return m_usPartsItem; }
    // What equipping the chosen weapon or armour takes; false without a choice, with a type outside its range or
    // without an avatar.
    bool GetLinkEquip(EquipOrder& kOrder) const;
    bool GetPartsEquip(EquipOrder& kOrder) const;
    // Whether "<item folder>item_<class>\item_<class>_<model>.nif" exists.
    static bool HasItemModel(const char* pcClassText, const char* pcModel);

    CAppStructListData* GetLinkList() const { return m_pkLinkList; }
    CAppStructListData* GetPartsList() const { return m_pkPartsList; }

private:
    CAppDevItemPanel();

    class ScaleObserver;
    int32_t m_iLinkType = 0;
    int32_t m_iPartsType = 0;
    std::map<int32_t, uint16_t> m_kLinkRows;
    uint16_t m_usLinkItem = NO_ITEM;
    uint16_t m_usPartsItem = NO_ITEM;
    CAppStructListData* m_pkLinkList = nullptr;
    CAppStructListData* m_pkPartsList = nullptr;
    CAppFloatData* m_pkItemScale = nullptr;
    std::unique_ptr<ScaleObserver> m_pkObserver;
};
