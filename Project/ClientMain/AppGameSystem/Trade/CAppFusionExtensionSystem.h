// CAppFusionExtensionSystem: the fusion extension window "UID_FUSIONEXTENSION_VIEW", which a fusion extension
// ticket (a FuseHelp item of help kind 2) opens from the bag to reset the period of an item's fusion options. One
// slot takes an item that has fusion options; the confirmed OK plays eight progress frames over the given seconds,
// timed by the frame delta, and half a second after the last one sends the 8-byte request (family 36 subtype 8)
// naming the item and the ticket. The window stays busy until the answer (36/9), which closes it.
//
// An AppSingletonBase singleton; it owns its icon list, the layouts own the controls; the item in the slot is kept
// by its serial. The client reaches the rest of the game through CAppItemServiceHost; the fusion family's answer
// comes in through the client's fusion link. Main thread only.
#pragma once

#include <cstdint>

#include "AppSingletonBase.h"
#include "CAppDataItemSet.h"
#include "CAppItemServiceFrame.h"

class CAppIconListData;
class CAppItemBase;

// The request of family 36 subtype 8: the item's place (18 in the bag, else its equipment part), its serial and
// the serial of the ticket that opened the window.
struct CAppFusionExtensionRequest
{
    static constexpr std::uint32_t SIZE = 8;
    std::int32_t m_iPosition = 18;
    std::uint16_t m_usSerial = 0xFFFF;
    std::uint16_t m_usTicket = 0xFFFF;

    // Little-endian.
    void Write(std::uint8_t (&aucOut)[SIZE]) const;
};

class CAppFusionExtensionSystem : public AppSingletonBase<CAppFusionExtensionSystem>
{
public:
    static constexpr std::int32_t SERVICE = 9;
    static constexpr std::uint16_t NO_SERIAL = 0xFFFF;
    static constexpr std::int32_t ANY_SLOT = -1;
    static constexpr std::int32_t FRAME_COUNT = 8;
    static constexpr std::int32_t BAG_POSITION = 18;
    static constexpr std::int32_t EQUIP_SLOTS = CAppItemServiceFrame::EQUIP_SLOTS;
    static constexpr float SEND_DELAY = 0.5f;
    // What the confirmation's command passes: a frame every 0.2 s.
    static constexpr float OK_SECONDS = 1.6f;
    static constexpr const char* ICON_LIST = "DID_FUSIONEXTENSION";
    static constexpr const char* TICK_SOUND = "changegemitem";

    static CAppFusionExtensionSystem* GetInstance();
    ~CAppFusionExtensionSystem() override;

    bool IsOpen() const { return m_ucOpen != 0; }
    // Opened by the ticket used from the bag; false when the window's form does not exist.
    bool Open(const CAppItemBase& kTicket);
    void Close();
    // Log-out: the window closed.
    void Reset() { Close(); }

    // A bag item (index 0-119, bFromBag) or a worn one (equipment slot 0-17) into the slot (0, or ANY_SLOT);
    // ignored while busy or closed.
    void PlaceFromBag(std::int32_t iIndex, std::int32_t iSlot, bool bFromBag);
    // Equipment part 0-17, a fusion-option row that allows fusing, at least one fusion option;
    // "FUSION_IMPOSSIBLE".
    bool CheckItem(const CAppItemBase* pkItem);
    // Ignored while busy, closed or for another slot than 0.
    void RemoveSlot(std::int32_t iSlot);
    void StartAnimation(float fSeconds);
    void Update(float fDeltaTime);

    // The answer for the own character (36/9): the attempt is over, the request names the item again without a
    // ticket, the slot is emptied and the window closed; ClearBusy alone for any answer.
    void ClearBusy() { m_ucBusy = 0; }
    void SetTarget(const CAppItemBase& kItem);

    CAppItemBase* GetItem() const;
    bool HasItem() const { return GetItem() != nullptr; }
    bool IsBusy() const { return m_ucBusy != 0; }
    std::int32_t GetShownFrames() const { return m_iNextFrame; }
    const CAppFusionExtensionRequest& GetRequest() const { return m_kRequest; }
    const CAppItemServiceFrame& GetFrame() const { return m_kFrame; }
    CAppIconListData* GetIconList() const { return m_pkIcons; }

private:
    CAppFusionExtensionSystem();
    void SetSlot(CAppItemBase* pkItem, bool bFromBag);
    void SendRequest();

    CAppDataItemSet m_kItems;
    CAppItemServiceFrame m_kFrame;
    CAppIconListData* m_pkIcons = nullptr;
    std::uint16_t m_usItem = NO_SERIAL;
    bool m_bFromBag = false;
    CAppFusionExtensionRequest m_kRequest;
    std::uint8_t m_ucOpen = 0;
    std::uint8_t m_ucBusy = 0;
    std::int32_t m_iNextFrame = 0;
    float m_fDuration = 0.0f;
    float m_fElapsed = 0.0f;
    float m_fInterval = 0.0f;
    float m_fSinceFrame = 0.0f;
};
