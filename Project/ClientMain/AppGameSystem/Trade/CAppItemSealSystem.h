// CAppItemSealSystem: the item seal window "UID_SEALEDITEM_VIEW" of an NPC. It breaks the seal of an item whose
// seal option slots are still sealed (option id -1): slot 2 takes the item, slot 0 the seal material its cost row
// asks for, slot 1 an optional seal help. The cost row ("s_SealBreakCostData.bin" at the item's seal level - 1)
// lists the materials and the gelt. Execute plays four progress frames for five ticks and sends the 20-byte
// request (item-use family 15 subtype 5); the result (subtype 7) carries the drawn options, which the window
// reveals one a second with a line of text each before "ITEMSEAL_COMPLETE". Results cut the records to the five
// an item holds.
//
// An AppSingletonBase singleton; it owns its data items, the layouts own the controls; the client is reached
// through CAppItemServiceHost. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "AppSingletonBase.h"
#include "CAppDataItemSet.h"
#include "CAppItemServiceFrame.h"

class CAppIconData;
class CAppIconListData;
class CAppItemBase;

// One seal option record as the item keeps it and the results carry it (8 bytes).
struct CAppSealOptionRecord
{
    std::uint16_t m_usOptionID = 0xFFFF;
    char m_cSign = 0;
    float m_fValue = 0.0f;
};

// The answer of family 15 subtypes 7 (seal) and 52 (reseal).
struct CAppItemSealResult
{
    static constexpr std::uint32_t MIN_SIZE = 56;
    static constexpr std::int32_t MAX_RECORDS = 5;
    std::uint32_t m_uiObjectID = 0;
    std::int32_t m_iCode = 0;
    std::uint16_t m_usSerial = 0;
    std::uint8_t m_ucCount = 0; // cut to MAX_RECORDS
    std::uint8_t m_aaucRecords[MAX_RECORDS][8] = {};
    std::uint8_t m_ucExtra = 0;

    // False for a payload shorter than the record.
    bool Read(const char* pcMsg, std::uint32_t uiLength);
};

class CAppItemSealSystem : public AppSingletonBase<CAppItemSealSystem>
{
public:
    static constexpr std::int32_t SLOT_COUNT = 3;
    static constexpr std::int32_t SERVICE = 6;
    static constexpr std::uint16_t NO_SERIAL = 0xFFFF;
    static constexpr std::uint16_t ANY_SLOT = 0xFFFF;
    static constexpr std::int32_t REVEAL_TICKS = 100;
    static constexpr std::int32_t MAX_MATERIALS = 5;
    static constexpr float TICK_SECONDS = 0.3f;
    static constexpr float REVEAL_SECONDS = 1.0f;
    static constexpr const char* ICON_LIST = "DID_SEALEDITEMICONLIST";
    static constexpr const char* TEXT_BOX = "UID_SEALED_TEXT";
    // The social actions of a failed result and of a completed reveal, one drawn at random.
    static constexpr std::int32_t FAIL_ACTIONS[3] = {9, 2, 5};
    static constexpr std::int32_t DONE_ACTIONS[3] = {6, 4, 3};

    static CAppItemSealSystem* GetInstance();
    ~CAppItemSealSystem() override;

    bool IsOpen() const { return m_kFrame.IsOpen(); }
    bool Open();
    void Close();
    void PlaceFromBag(std::uint16_t usBagIndex, std::uint16_t usSlot);
    void RemoveSlot(std::uint16_t usSlot);
    void ClearSlots();
    void Execute(float fAccumulateTime);
    void Update(float fAccumulateTime, float fDeltaTime);

    static bool IsSealable(const CAppItemBase* pkItem);
    bool CheckSealHelp(const CAppItemBase* pkHelp) const;
    bool CheckMaterial(const CAppItemBase* pkMaterial);
    bool IsReady();

    void OnRequestRefused(std::int32_t iCode);
    void OnResult(const CAppItemSealResult& kResult);
    // 15/6 and 15/7 payloads; false for a short one (nothing applied).
    bool OnAnswer(std::int32_t iSubtype, const char* pcMsg, std::uint32_t uiLength);

    // The line of one revealed option ("ITEMSEAL_FAIL" for an option id of -1).
    static std::string FormatOptionLine(std::uint16_t usOptionID, char cSign, float fValue);

    CAppItemBase* GetTargetItem() const { return SlotItem(2); }
    std::int32_t GetCost() const { return m_iCost; }
    bool IsBusy() const { return m_ucBusy != 0; }
    std::uint16_t GetSlotSerial(std::int32_t iSlot) const;
    // The request as it would be sent now.
    void WriteRequest(std::uint8_t (&aucOut)[20]) const;
    const std::string& GetRevealText() const { return m_kReveal; }
    const std::string& GetInfoText() const { return m_kInfo; }
    std::int32_t GetRevealedCount() const { return m_iRevealed; }
    const CAppItemServiceFrame& GetFrame() const { return m_kFrame; }
    CAppIconListData* GetIconList() const { return m_pkIcons; }

private:
    CAppItemSealSystem();
    CAppItemBase* SlotItem(std::int32_t iSlot) const;
    void SetSlot(CAppItemBase* pkItem, std::int32_t iSlot);
    void RefreshSealInfo(CAppItemBase* pkTarget);
    void FollowReady();
    void SendRequest();
    void ApplySealOptions(CAppItemBase& kItem, const CAppItemSealResult& kResult);
    void RevealStep(float fAccumulateTime);
    void PlayRandomAction(const std::int32_t (&aiActions)[3]);
    void SetTextBox(const std::string& kText) const;

    CAppDataItemSet m_kItems;
    CAppItemServiceFrame m_kFrame;
    CAppIconListData* m_pkIcons = nullptr;
    std::uint16_t m_ausSlots[SLOT_COUNT] = {NO_SERIAL, NO_SERIAL, NO_SERIAL};
    std::uint16_t m_ausSent[SLOT_COUNT] = {NO_SERIAL, NO_SERIAL, NO_SERIAL};
    // The request: position, target, the materials of the cost row, slot 0's material, the help.
    std::int32_t m_iPosition = 18;
    std::uint16_t m_usTarget = NO_SERIAL;
    std::uint16_t m_ausMaterials[MAX_MATERIALS] = {NO_SERIAL, NO_SERIAL, NO_SERIAL, NO_SERIAL, NO_SERIAL};
    std::uint16_t m_usSlotMaterial = NO_SERIAL;
    std::uint16_t m_usHelp = NO_SERIAL;
    float m_fStartTime = 0.0f;
    // The accumulated time of the last Update: results start the reveal from it.
    float m_fLastTime = 0.0f;
    std::int32_t m_iTicks = 0;
    std::int32_t m_iRevealed = 0;
    std::string m_kReveal;
    std::string m_kInfo;
    std::int32_t m_iCost = 0;
    std::int32_t m_iExtra = 0;
    std::uint8_t m_ucBusy = 0;
};
