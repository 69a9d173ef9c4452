// CAppFuseOptionSystem: the fuse option window "UID_FUSEOPTION_VIEW" of an NPC, which adds one fusion option to a
// piece of equipment or deletes one, at the rate and the gelt of the fusion cost tables for the item's level and
// option count. One slot takes the item (a bag item, or a worn one); OK adds, DEL deletes. Execute plays the four
// progress frames for five ticks of "changegemitem" (about 1.5 s) and then sends the 12-byte request of the mode
// (family 36 subtype 1 or 3). A success waits a second and reveals the drawn option; a failure or a refusal
// empties the slot. While the window is open the option icon "UID_ICON_OPTION" is disabled.
//
// An AppSingletonBase singleton; it owns its data items, the layouts own the controls; the item in the slot is
// kept by its serial and found in the inventory each time. The client reaches the rest of the game through
// CAppItemServiceHost; the fusion family's answers come in through the client's fusion link. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "AppSingletonBase.h"
#include "CAppDataItemSet.h"
#include "CAppItemServiceFrame.h"

class CAppIconListData;
class CAppItemBase;
class UIObjectBase;

// The create (36/1) and delete (36/3) requests: the item's place (18 in the bag, else its equipment part), its
// serial and three words always 0xFFFF.
struct CAppFusionOptionRequest
{
    static constexpr std::uint32_t SIZE = 12;
    std::int32_t m_iPosition = 18;
    std::uint16_t m_usSerial = 0xFFFF;
    std::uint16_t m_ausUnused[3] = {0xFFFF, 0xFFFF, 0xFFFF};

    // Little-endian.
    void Write(std::uint8_t (&aucOut)[SIZE]) const;
};

class CAppFuseOptionSystem : public AppSingletonBase<CAppFuseOptionSystem>
{
public:
    static constexpr std::int32_t SERVICE = 8;
    static constexpr std::uint16_t NO_SERIAL = 0xFFFF;
    static constexpr std::int32_t ANY_SLOT = -1;
    static constexpr std::int32_t MAX_OPTIONS = 10;
    static constexpr std::int32_t BAG_POSITION = 18;
    static constexpr std::int32_t EQUIP_SLOTS = CAppItemServiceFrame::EQUIP_SLOTS;
    static constexpr std::int32_t MODE_ADD = 0;
    static constexpr std::int32_t MODE_DELETE = 2;
    static constexpr std::int32_t MODE_NONE = 3;
    // The tick counter of the reveal phase.
    static constexpr std::int32_t REVEAL_TICKS = 100;
    static constexpr float TICK_SECONDS = 0.3f;
    static constexpr float REVEAL_SECONDS = 1.0f;
    // The fusion cost tables: land rates for adding, the delete table for deleting.
    static constexpr std::int32_t ADD_COST_TABLE = 0;
    static constexpr std::int32_t DELETE_COST_TABLE = 2;
    static constexpr const char* ICON_LIST = "DID_FUSEOPTIONICONLIST";
    static constexpr const char* DELETE_BUTTON = "UID_FUSEOPTION_DEL_BT";
    static constexpr const char* OPTION_ICON = "UID_ICON_OPTION";
    static constexpr const char* TICK_SOUND = "changegemitem";
    // Social actions of a success, one drawn at random.
    static constexpr std::int32_t DONE_ACTIONS[3] = {6, 4, 3};

    static CAppFuseOptionSystem* GetInstance();
    ~CAppFuseOptionSystem() override;

    bool IsOpen() const { return m_ucOpen != 0; }
    bool Open();
    void Close();
    // Log-out: the window closed and its controls forgotten (the next Open finds them again).
    void Reset();

    // A bag item (index 0-119, bFromBag) or a worn one (equipment slot 0-17) into the slot (0, or ANY_SLOT);
    // ignored while busy or closed.
    void PlaceFromBag(std::int32_t iIndex, std::int32_t iSlot, bool bFromBag);
    // The item can be fused: equipment part 0-17 and a row of the fusion-option table, for its fusion category,
    // that allows it. CheckItem tells the player "FUSION_IMPOSSIBLE" when not.
    static bool CanFuse(const CAppItemBase* pkItem);
    bool CheckItem(const CAppItemBase* pkItem);
    // Ignored while busy, closed or for another slot than 0.
    void RemoveSlot(std::int32_t iSlot);
    void ClearSlot() { RemoveSlot(0); }
    bool IsReady() const;

    // The confirmations' mode (MODE_ADD, MODE_DELETE) and the progress frames started.
    void SetMode(std::int32_t iMode) { m_iMode = iMode; }
    void Execute(float fAccumulateTime);
    void Update(float fAccumulateTime, float fDeltaTime);

    // The fusion family's answers. A success (add or delete) keeps the drawn option and starts the reveal; an
    // ended attempt (failure, refusal, another code) clears busy and empties the slot; new options of an item
    // reach the slot's icon, the worn equipment view and the quick slots.
    void OnSucceeded(bool bDelete, std::uint16_t usSerial, std::int32_t iOptionID, std::int32_t iSignKind,
                     float fValue);
    void EndAttempt();
    void OnOptionsChanged(const CAppItemBase& kItem);

    CAppItemBase* GetItem() const;
    std::uint32_t GetCreateCost() const { return m_uiAddCost; }
    std::uint32_t GetDeleteCost() const { return m_uiDeleteCost; }
    std::int32_t GetMode() const { return m_iMode; }
    bool IsBusy() const { return m_ucBusy != 0; }
    bool IsRevealing() const { return m_iTicks == REVEAL_TICKS; }
    bool IsDeleteEnabled() const;
    const CAppFusionOptionRequest& GetCreateRequest() const { return m_kCreate; }
    const CAppFusionOptionRequest& GetDeleteRequest() const { return m_kDelete; }
    const CAppItemServiceFrame& GetFrame() const { return m_kFrame; }
    CAppIconListData* GetIconList() const { return m_pkIcons; }
    const CAppDataItemSet& GetTexts() const { return m_kItems; }
    // The option line of the reveal: "name+12" or, for a rate, "name*12.5% ITEMSEAL_PLUS".
    static std::string FormatOptionLine(std::int32_t iOptionID, std::int32_t iSignKind, float fValue);

private:
    CAppFuseOptionSystem();
    void SetSlot(CAppItemBase* pkItem, bool bFromBag);
    void RefreshRequest(const CAppItemBase& kItem, bool bFromBag);
    void RefreshRates(const CAppItemBase& kItem);
    void RefreshButtons(const CAppItemBase* pkItem) const;
    void EnableDelete(bool bEnable) const;
    void EmptyTexts(bool bWithResult);
    void ProgressStep(float fAccumulateTime);
    void RevealStep();
    void SendCreate();
    void SendDelete();

    CAppDataItemSet m_kItems;
    CAppItemServiceFrame m_kFrame;
    CAppIconListData* m_pkIcons = nullptr;
    UIObjectBase* m_pkDelete = nullptr;
    std::uint16_t m_usItem = NO_SERIAL;
    bool m_bFromBag = false;
    CAppFusionOptionRequest m_kCreate;
    CAppFusionOptionRequest m_kDelete;
    std::int32_t m_iMode = MODE_NONE;
    float m_fStartTime = 0.0f;
    float m_fLastTime = 0.0f;
    std::uint8_t m_ucBusy = 0;
    std::uint8_t m_ucOpen = 0;
    std::uint32_t m_uiAddCost = 0;
    std::uint32_t m_uiDeleteCost = 0;
    std::int32_t m_iTicks = 0;
    std::int32_t m_iResultOption = 0;
    std::int32_t m_iResultSign = 0;
    float m_fResultValue = -1.0f;
};
