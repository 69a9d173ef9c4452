// CAppItemUpgradeSystem: the item upgrade window "UID_ITEMUPGRADE_VIEW" of an NPC. Five slots take bag items: the
// upgrade stone (0), the crystals (1), the two kinds of protective help item (2, 3) and the equipment to upgrade
// (4). Every placement runs the table-driven checks (level ranges of the upgrade rule types, the crystals needed
// for the next level gathered from at most five stacks), tints the slot icon white or light red, tells the player
// why an item was refused and keeps the 30-byte request (item-use family 15 subtype 12) filled. Execute plays the
// four progress frames for five ticks of "changegemitem" (about 1.5 s) and then sends the request. The server's
// answers (refusal 15/13, result 15/14, materials consumed 7/90 reason 38) apply the new upgrade state, show the
// result, make upgraded weapons glow on their owners and empty the slots the server consumed.
//
// An AppSingletonBase singleton; it owns its data items, the layouts own the controls. The client reaches the
// rest of the game through CAppItemServiceHost. Main thread only.
#pragma once

#include <cstdint>

#include "AppSingletonBase.h"
#include "CAppDataItemSet.h"
#include "CAppItemServiceFrame.h"

class CAppIconData;
class CAppIconListData;
class CAppItemBase;
class UIAnimationImage;

// The request of family 15 subtype 12.
struct CAppItemUpgradeRequest
{
    static constexpr std::uint32_t SIZE = 30;
    static constexpr std::int32_t MAX_STACKS = 5;
    std::int32_t m_iPosition = 18;
    std::uint16_t m_usTarget = 0xFFFF;
    std::uint16_t m_usStone = 0xFFFF;
    std::uint8_t m_ucStackCount = 0;
    std::uint16_t m_ausStacks[MAX_STACKS] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    std::uint8_t m_aucAmounts[MAX_STACKS] = {};
    std::uint16_t m_ausHelp[2] = {0xFFFF, 0xFFFF};

    // Little-endian, fields aligned to two bytes, pads zero.
    void Write(std::uint8_t (&aucOut)[SIZE]) const;
};

// The answer of family 15 subtype 14.
struct CAppItemUpgradeResult
{
    static constexpr std::uint32_t SIZE = 18;
    std::uint32_t m_uiObjectID = 0;
    std::int32_t m_iCode = 0;
    std::uint16_t m_usSerial = 0;
    std::uint16_t m_usState = 0; // byte 1: the upgrade level
    std::int32_t m_iPosition = 18;
    std::uint16_t m_usItemWord = 0;

    // False for a payload shorter than the record.
    bool Read(const char* pcMsg, std::uint32_t uiLength);
};

class CAppItemUpgradeSystem : public AppSingletonBase<CAppItemUpgradeSystem>
{
public:
    static constexpr std::int32_t SLOT_COUNT = 5;
    static constexpr std::uint16_t NO_SERIAL = 0xFFFF;
    static constexpr std::uint16_t ANY_SLOT = 0xFFFF;
    static constexpr std::int32_t SERVICE = 5;
    static constexpr std::int32_t MAX_LEVEL = 10;
    static constexpr float TICK_SECONDS = 0.3f;
    static constexpr const char* ICON_LIST = "DID_ITEMUPGRADEICONLIST";
    static constexpr const char* FAIL_ANIMATION = "UID_UPGRADEFAIL_ANI";
    static constexpr const char* TICK_SOUND = "changegemitem";

    static CAppItemUpgradeSystem* GetInstance();
    ~CAppItemUpgradeSystem() override;

    bool IsOpen() const { return m_kFrame.IsOpen(); }
    bool Open();
    void Close();

    // A bag item into a slot (0-4, or ANY_SLOT to let its kind choose); ignored while busy.
    void PlaceFromBag(std::uint16_t usBagIndex, std::uint16_t usSlot);
    void RemoveSlot(std::uint16_t usSlot, bool bForce);
    void ClearSlots(bool bForce);
    // Starts the progress frames; the request leaves after the fifth tick.
    void Execute(float fAccumulateTime);
    void Update(float fAccumulateTime, float fDeltaTime);

    // The checks (each tells the player why it fails, but for the silent cases).
    bool CheckTarget(const CAppItemBase* pkItem);
    bool CheckStone();
    bool CheckCrystal();
    bool GatherCrystals(std::int32_t iNeeded);
    bool IsReady() const;

    // The server's answers.
    void OnRequestRefused(std::int32_t iCode);
    void OnResult(const CAppItemUpgradeResult& kResult);
    void OnItemConsumed(const CAppItemBase& kItem);
    // 15/13 and 15/14 payloads; false for a short one (nothing applied).
    bool OnAnswer(std::int32_t iSubtype, const char* pcMsg, std::uint32_t uiLength);

    CAppItemBase* GetTargetItem() const { return SlotItem(4); }
    std::int32_t GetCost() const { return m_iCost; }
    bool IsBusy() const { return m_ucBusy != 0; }
    const CAppItemUpgradeRequest& GetRequest() const { return m_kRequest; }
    std::uint16_t GetSlotSerial(std::int32_t iSlot) const;
    CAppIconListData* GetIconList() const { return m_pkIcons; }
    const CAppItemServiceFrame& GetFrame() const { return m_kFrame; }
    const CAppDataItemSet& GetTexts() const { return m_kItems; }

private:
    CAppItemUpgradeSystem();
    CAppItemBase* SlotItem(std::int32_t iSlot) const;
    CAppIconData* SlotIcon(std::int32_t iSlot) const;
    void Tint(std::int32_t iSlot, bool bAccepted) const;
    void SetSlot(CAppItemBase* pkItem, std::int32_t iSlot);
    void CheckHelpKind0();
    void CheckHelpKind1();
    void RefreshTargetInfo(CAppItemBase* pkTarget);
    void RecheckOkButton();
    void SendRequest();
    void ReleaseStacks();
    // Result handling.
    void OnOtherPlayerResult(const CAppItemUpgradeResult& kResult);
    void ApplyUpgradeState(CAppItemBase& kItem, std::uint16_t usState, std::int32_t iEvent);
    void PlayFailAnimation();

    CAppDataItemSet m_kItems;
    CAppItemServiceFrame m_kFrame;
    CAppIconListData* m_pkIcons = nullptr;
    UIAnimationImage* m_pkFailAnimation = nullptr;
    std::uint16_t m_ausSlots[SLOT_COUNT] = {NO_SERIAL, NO_SERIAL, NO_SERIAL, NO_SERIAL, NO_SERIAL};
    CAppItemUpgradeRequest m_kRequest;
    float m_fStartTime = 0.0f;
    std::int32_t m_iTicks = 0;
    std::int32_t m_iCost = 0;
    std::uint8_t m_ucBusy = 0;
};
