// CAppItemResealSystem: the item reseal window "UID_RESEALITEM_VIEW" of an NPC, which draws the seal options of an
// already revealed item anew. Slot 0 takes the item (one with seal option records that is not marked '#'), slot 1
// the seal help of help kind 1 the reseal needs. There is no cost and no confirmation: OK plays eight progress
// frames (a tick of more than 0.3 s each) and sends the 11-byte request (item-use family 15 subtype 50). The result
// (subtype 52) gives the item its new options and ends with "RESEAL_COMPLETE", or tells of a failure.
//
// An AppSingletonBase singleton; it owns its icon list, the layouts own the controls; the client is reached
// through CAppItemServiceHost. Main thread only.
#pragma once

#include <cstdint>

#include "AppSingletonBase.h"
#include "CAppDataItemSet.h"
#include "CAppItemServiceFrame.h"

class CAppIconListData;
class CAppItemBase;
struct CAppItemSealResult;

class CAppItemResealSystem : public AppSingletonBase<CAppItemResealSystem>
{
public:
    static constexpr std::int32_t SLOT_COUNT = 2;
    static constexpr std::int32_t SERVICE = 10;
    static constexpr std::uint16_t NO_SERIAL = 0xFFFF;
    static constexpr std::uint16_t ANY_SLOT = 0xFFFF;
    static constexpr std::uint8_t NO_INDEX = 0xFF;
    static constexpr std::int32_t FRAME_COUNT = 8;
    static constexpr float TICK_SECONDS = 0.3f;
    static constexpr const char* ICON_LIST = "DID_RESEALITEMICONLIST";

    static CAppItemResealSystem* GetInstance();
    ~CAppItemResealSystem() override;

    bool IsOpen() const { return m_kFrame.IsOpen(); }
    bool Open();
    void Close();
    void PlaceFromBag(std::uint16_t usBagIndex, std::uint16_t usSlot);
    void RemoveSlot(std::uint16_t usSlot);
    void ClearSlots();
    void Execute(float fAccumulateTime);
    void Update(float fAccumulateTime, float fDeltaTime);
    bool IsReady() const;

    void OnRequestRefused(std::int32_t iCode);
    void OnResult(const CAppItemSealResult& kResult);
    // 15/51 and 15/52 payloads; false for a short one (nothing applied).
    bool OnAnswer(std::int32_t iSubtype, const char* pcMsg, std::uint32_t uiLength);

    void WriteRequest(std::uint8_t (&aucOut)[11]) const;
    bool IsBusy() const { return m_ucBusy != 0; }
    std::uint16_t GetSlotSerial(std::int32_t iSlot) const;
    const CAppItemServiceFrame& GetFrame() const { return m_kFrame; }

private:
    CAppItemResealSystem();
    CAppItemBase* SlotItem(std::int32_t iSlot) const;
    void SetSlot(CAppItemBase* pkItem, std::int32_t iSlot);
    void SendRequest();

    CAppDataItemSet m_kItems;
    CAppItemServiceFrame m_kFrame;
    CAppIconListData* m_pkIcons = nullptr;
    std::uint16_t m_ausSlots[SLOT_COUNT] = {NO_SERIAL, NO_SERIAL};
    std::uint16_t m_usSentTarget = NO_SERIAL;
    // The request: position, target, help serial and the help's inventory index.
    std::int32_t m_iPosition = 18;
    std::uint16_t m_usTarget = NO_SERIAL;
    std::uint16_t m_usHelp = NO_SERIAL;
    std::uint8_t m_ucHelpIndex = NO_INDEX;
    float m_fStartTime = 0.0f;
    std::int32_t m_iTicks = 0;
    std::uint8_t m_ucTargetValid = 0;
    std::uint8_t m_ucBusy = 0;
};
