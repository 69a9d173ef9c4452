// CAppSocialActionSystem: the fourteen social actions (emotes) of the player character, numbered 0-13 as the chat's
// emote words are (0 greet, 1 smile, 2 sad, 3 hand clap, 4 happy, 5 angry, 6 affirm, 7 denial, 8 kneel, 9 shame,
// 10 tempt, 11 pray, 12 salute, 13 bow). It keeps one CAppItemSocialAction per number with its icon in
// "DID_SOCIALACTIONLIST" (index = number), remembers which quick slots the character-data download linked to
// actions so the links come back when the objects are made, puts new links into quick slots, and performs an
// action: on land only, the server is told (chat family 9 subtype 60) and the local avatar plays it.
//
// It lives beside the quick-slot bar because its objects come from the item library, which the chat library cannot
// reach. An AppSingletonBase singleton created on first use; it owns its action objects (their quick-slot links are
// dropped before they go) and its data item. Main thread only.
#pragma once

#include <cstdint>
#include <map>

#include "AppSingletonBase.h"
#include "CAppDataItemSet.h"

class CAppIconListData;
class CAppItemSocialAction;

class CAppSocialActionSystem : public AppSingletonBase<CAppSocialActionSystem>
{
public:
    static constexpr std::int32_t ACTION_CNT = 14;
    static constexpr const char* LIST_NAME = "DID_SOCIALACTIONLIST";
    // The item services' world number of the land.
    static constexpr std::int32_t WORLD_LAND = 0;

    static CAppSocialActionSystem* GetInstance();
    ~CAppSocialActionSystem() override;

    // When the player enters the game world: the fourteen objects are made (again), their icons stored in the
    // list, and every remembered quick slot gets a link to its action (no request: the server has them).
    void BuildActionList();
    // The download: that quick slot holds a link to the action (a slot's earlier entry is replaced).
    void SetQuickSlotLink(std::int32_t iAction, std::uint16_t usSlot);
    // Null above 13 and while the objects do not exist.
    CAppItemSocialAction* GetAction(std::int32_t iIndex) const;
    // When the player leaves for character selection: the objects (and their links) and the remembered slots go.
    void ClearActions();
    // An action icon dropped on the bar position: the place request (link kind 2) and the link, when the action
    // exists and the position names a slot.
    void AssignToQuickSlot(std::int32_t iAction, std::uint16_t usPosition);
    // Performs the action: nothing above 13 or off the land; otherwise the request goes out and the avatar plays
    // it. True when the request was made.
    bool PerformAction(std::int32_t iIndex);

    CAppIconListData* GetIconList() const { return m_pkIcons; }
    // The remembered quick slots, slot -> action.
    const std::map<std::uint16_t, std::int32_t>& GetQuickSlotLinks() const { return m_kQuickSlots; }

private:
    CAppSocialActionSystem();
    void DeleteActions();

    CAppDataItemSet m_kItems;
    CAppIconListData* m_pkIcons = nullptr;
    CAppItemSocialAction* m_apkActions[ACTION_CNT] = {};
    std::map<std::uint16_t, std::int32_t> m_kQuickSlots;
};
