// Icon items: the item-information record (CAppIconItemInfo, a plain record copied whole), the icon
// (CAppIconData, kind eICON: picture code, numbers, record, colours, two timers, marker flags) and the icon list
// (CAppIconListData, kind eICONLIST: a fixed number of slots, each empty or holding one icon the list owns).
//
// A list tells its observers which slot changed: event 0 (slot replaced), 1 (slot emptied), 2 (all removed).
// Icons in slots are deleted by SetAt, RemoveAt, RemoveAll, SetSize and the list's destructor. Main thread.
#pragma once

#include "CAppDataItem.h"
#include "CAppItemDetailInfo.h"
#include "NiColor.h"
#include "NiColorA.h"

#include <cstdint>
#include <type_traits>

struct CAppIconSocket
{
    uint16_t m_usCode; // 0xFFFF: empty socket
    uint16_t m_usValue;
    uint32_t m_uiValue;
};

struct CAppIconItemInfo
{
    static constexpr uint32_t SOCKET_COUNT = 5;
    static constexpr uint32_t OPTION_COUNT = 10;

    int32_t m_iKind;
    int32_t m_iID;
    uint16_t m_ausWords[2];
    int32_t m_iValue;
    uint8_t m_aucInfo[2];
    CAppIconSocket m_akSockets[SOCKET_COUNT];
    int32_t m_iSocketCount;
    uint8_t m_ucAttribute;
    int32_t m_aiOption[OPTION_COUNT][2]; // option id, option value
    int32_t m_aiOptionValue2[OPTION_COUNT];
    int32_t m_aiOptionValue3[OPTION_COUNT];
    uint32_t m_auiOptionValue4[OPTION_COUNT];
    int32_t m_aiOptionExtra[OPTION_COUNT];
    uint8_t m_ucInfoFlag;
    CAppItemDetailInfo m_kDetail;
    char m_acText[37];
    int32_t m_iTail1;
    uint8_t m_ucTail2;
    int32_t m_iTail3;

    // The empty record.
    void Reset();
};
static_assert(std::is_trivially_copyable_v<CAppIconItemInfo>, "the record is copied byte for byte");

class CAppIconData : public CAppDataItem
{
public:
    explicit CAppIconData(int32_t iID);

    void Update(float fTime, float fFrameTime) override;

    // Code (eight bytes, not terminated), count, number and the record's socket count; notifies.
    void SetIcon(const char* pcCode, uint32_t uiCount, int32_t iNumber, int32_t iSocketCount);
    // pcCode receives eight bytes.
    void GetIcon(char* pcCode, uint32_t& uiCount, int32_t& iNumber) const;
    void SetIconIndex(uint16_t usIndex) { m_uiCount = usIndex; }
    void SetNumber(int16_t sNumber) { m_iNumber = sNumber; }
    // The code's first six characters equal the given ones.
    bool HasCodePrefix(const char* pcPrefix) const;
    void SetColor(const NiColor& kColor);
    const NiColor& GetColor() const { return m_kTint; }
    const NiColorA& GetOverlayColor() const { return m_kOverlay; }

    void SetItemInfo(const CAppIconItemInfo& kInfo) { m_kInfo = kInfo; }
    void GetItemInfo(CAppIconItemInfo& kInfo) const { kInfo = m_kInfo; }
    const CAppIconItemInfo& GetItemInfo() const { return m_kInfo; }
    void SetInfoWord(uint16_t usWord);
    // Ignored past the fifth entry.
    void SetSocket(const CAppIconSocket& kSocket, uint32_t uiIndex);
    void SetSocketCount(int32_t iCount) { m_kInfo.m_iSocketCount = iCount; }
    bool HasEmptySocket() const;
    // Ignored past the tenth slot.
    void SetOption(uint32_t uiIndex, int32_t iOptionID, int32_t iValue, int32_t iValue2, int32_t iValue3,
                   uint32_t uiValue4);
    void SetOptionExtra(uint32_t uiIndex, int32_t iExtra);
    void SetInfoByte(uint8_t ucValue) { m_kInfo.m_ucAttribute = ucValue; }
    void SetInfoFlag(uint8_t ucValue) { m_kInfo.m_ucInfoFlag = ucValue; }

    void SetCoolTime(float fTotal, float fElapsed)
    {
        m_fCoolTotal = fTotal;
        m_fCoolElapsed = fElapsed;
    }
    void GetCoolTime(float& fTotal, float& fElapsed) const
    {
        fTotal = m_fCoolTotal;
        fElapsed = m_fCoolElapsed;
    }
    void SetSecondCoolTime(float fTotal, float fElapsed)
    {
        m_fSecondTotal = fTotal;
        m_fSecondElapsed = fElapsed;
    }
    void GetSecondCoolTime(float& fTotal, float& fElapsed) const
    {
        fTotal = m_fSecondTotal;
        fElapsed = m_fSecondElapsed;
    }
    void GetTimingPair(float& fFirst, float& fSecond) const
    {
        fFirst = m_afTiming[0];
        fSecond = m_afTiming[1];
    }

    void SetEffectFlag(bool b) { m_ucEffect = b; }
    bool GetEffectFlag() const { return m_ucEffect != 0; }
    void SetBlocked(bool b) { m_ucBlocked = b; }
    bool IsBlocked() const { return m_ucBlocked != 0; }
    void SetLocked(bool b) { m_ucLocked = b; }
    bool IsLocked() const { return m_ucLocked != 0; }
    void SetHighlighted(bool b) { m_ucHighlighted = b; }
    bool IsHighlighted() const { return m_ucHighlighted != 0; }
    void SetMarked(bool b) { m_ucMarked = b; }
    bool IsMarked() const { return m_ucMarked != 0; }
    bool IsSecondMarked() const { return m_ucSecondMarked != 0; }
    void SetToggled(bool b) { m_ucToggled = b; }
    bool IsToggled() const { return m_ucToggled != 0; }
    void SetSelected(bool b) { m_ucSelected = b; }
    bool IsSelected() const { return m_ucSelected != 0; }
    void SetOutline(bool b) { m_ucOutline = b; }
    bool HasOutline() const { return m_ucOutline != 0; }
    void SetMaskKind(int32_t iKind) { m_iMaskKind = iKind; }
    // The expiry time of the item the icon shows (C run-time seconds; 0 or -1: none).
    void SetExpiryTime(int32_t iTime) { m_iExpiryTime = iTime; }
    int32_t GetExpiryTime() const { return m_iExpiryTime; }
    int32_t GetMaskKind() const { return m_iMaskKind; }

    char m_acCode[8];
    uint32_t m_uiCount;
    int32_t m_iNumber;
    CAppIconItemInfo m_kInfo;
    NiColor m_kTint;
    NiColorA m_kOverlay;
    float m_fCoolTotal, m_fCoolElapsed;
    float m_fSecondTotal, m_fSecondElapsed;
    float m_afTiming[2];
    uint8_t m_ucEffect, m_ucBlocked, m_ucLocked, m_ucHighlighted, m_ucMarked, m_ucSecondMarked, m_ucToggled,
        m_ucSelected, m_ucOutline;
    int32_t m_iMaskKind;
    uint8_t m_ucVisible;
    int32_t m_iExpiryTime = 0;
};

class CAppIconListData : public CAppDataItem
{
public:
    explicit CAppIconListData(int32_t iID);
    ~CAppIconListData() override;

    void Update(float fTime, float fFrameTime) override;

    // n empty slots; icons left in the old slots are deleted. No notification.
    void SetSize(uint32_t uiSize);
    // Stores the icon (the list owns it from then on), deleting the one it replaces, and notifies (0, slot).
    // Storing the icon already in the slot keeps it. False past the slots: the caller keeps the icon.
    bool SetAt(uint32_t uiSlot, CAppIconData* pkIcon);
    CAppIconData* GetAt(uint32_t uiSlot) const;
    // Deletes the slot's icon and notifies (1, slot); an empty slot answers true without a notification.
    bool RemoveAt(uint32_t uiSlot);
    // Deletes every icon and notifies (2, 0) once; nothing for a list never sized.
    void RemoveAll();
    uint32_t GetSize() const { return m_uiSize; }
    uint32_t GetUsedCount() const;

private:
    void DeleteSlots();

    uint32_t m_uiSize;
    CAppIconData** m_ppkSlots;
};
