// CAppItemChangeSystem: the item change window "UID_CHANGEITEM_VIEW" of an NPC, which exchanges one piece of
// equipment or an accessory for an item the server chooses. One slot takes the bag item (kinds Hat to Cloak and
// Accessory); OK plays eight progress frames over the given seconds, timed by the frame delta, and half a second
// after the last one sends the request (item-use family 15 subtype 15). The result code (15/17) and the item
// received (15/16) are shown as messages; code 0 empties the slot.
//
// An AppSingletonBase singleton; it owns its icon list, the layouts own the controls; the client is reached
// through CAppItemServiceHost. Main thread only.
#pragma once

#include <cstdint>

#include "AppSingletonBase.h"
#include "CAppDataItemSet.h"
#include "CAppItemServiceFrame.h"

class CAppIconListData;

class CAppItemChangeSystem : public AppSingletonBase<CAppItemChangeSystem>
{
public:
    static constexpr std::int32_t SERVICE = 4;
    static constexpr std::uint16_t NO_BAG_INDEX = 0xFFFF;
    static constexpr std::int32_t FRAME_COUNT = 8;
    static constexpr float SEND_DELAY = 0.5f;
    // What the OK button's command passes: a frame every 0.2 s.
    static constexpr float OK_SECONDS = 1.6f;
    static constexpr const char* ICON_LIST = "DID_CHANGEITEM";

    static CAppItemChangeSystem* GetInstance();
    ~CAppItemChangeSystem() override;

    bool IsOpen() const { return m_kFrame.IsOpen(); }
    bool Open();
    void Close();
    void PlaceFromBag(std::uint16_t usBagIndex);
    void RemoveSlot();
    void StartAnimation(float fSeconds);
    void Update(float fDeltaTime);
    void OnResultCode(std::int32_t iCode);
    // The item received: its table code (at most 10 bytes) and count.
    void OnItemChanged(const char* pcCode, std::uint16_t usCount);
    // 15/16 and 15/17 payloads; false for a short one (nothing applied).
    bool OnAnswer(std::int32_t iSubtype, const char* pcMsg, std::uint32_t uiLength);

    bool IsBusy() const { return m_ucBusy != 0; }
    std::uint16_t GetChosenBagIndex() const { return m_usChosen; }
    std::int32_t GetShownFrames() const { return m_iNextFrame; }
    const CAppItemServiceFrame& GetFrame() const { return m_kFrame; }
    CAppIconListData* GetIconList() const { return m_pkIcons; }

private:
    CAppItemChangeSystem();
    void SendRequest();

    CAppDataItemSet m_kItems;
    CAppItemServiceFrame m_kFrame;
    CAppIconListData* m_pkIcons = nullptr;
    std::uint16_t m_usChosen = NO_BAG_INDEX;
    std::int32_t m_iNextFrame = 0;
    float m_fDuration = 0.0f;
    float m_fElapsed = 0.0f;
    float m_fInterval = 0.0f;
    float m_fSinceFrame = 0.0f;
    std::uint8_t m_ucBusy = 0;
};
