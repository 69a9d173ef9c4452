// Struct items: the layout (CAppStructLayout: the kind of each column), the struct (CAppStructData, kind eSTRUCT:
// one owned member item per column, member i with id i) and the struct list (CAppStructListData, kind
// eSTRUCTLIST: rows built from the list's layout, numbered by a serial counter that never resets).
//
// A list owns its rows and the layout it holds; removing a row sends (2, position), removing all sends (3, 0).
// Typed setters check the member's kind and answer false on a mismatch. Main thread.
#pragma once

#include "CAppDataItem.h"
#include "NiRefString.h"

#include <cstdint>

class CAppStructData;
struct CAppIconItemInfo;

class CAppStructLayout
{
public:
    CAppStructLayout();

    // Appends a column; eBOOL, eICON and eICONLIST set the needs-update flag.
    void AddMember(nsDataType eType);
    // A new layout with the same columns and flag.
    CAppStructLayout* Copy() const;
    // A new struct (id -1) with one member per column, or null for a layout without columns or with a column
    // whose kind no unnamed item exists for.
    CAppStructData* CreateStruct() const;

    uint16_t GetMemberCount() const { return m_kTypes.GetSize(); }
    nsDataType GetMemberType(uint16_t usIndex) const { return m_kTypes.GetAt(usIndex); }
    bool NeedsUpdate() const { return m_ucNeedsUpdate != 0; }

private:
    NiTArray<nsDataType> m_kTypes;
    uint8_t m_ucNeedsUpdate;
};

class CAppStructData : public CAppDataItem
{
public:
    CAppStructData();
    ~CAppStructData() override;

    void Update(float fTime, float fFrameTime) override;
    void Refresh() override;

    CAppDataItem* GetMember(uint32_t uiIndex) const;
    uint16_t GetMemberCount() const { return m_kMembers.GetSize(); }
    void SetUserData(int32_t iValue) { m_iUserData = iValue; }
    int32_t GetUserData() const { return m_iUserData; }
    void SetCaption(const char* pcText) { m_kCaption = pcText ? pcText : ""; }
    const char* GetCaption() const { return m_kCaption.GetText(); }
    // Deletes the member at the index and stores the item there (it keeps its id); past the members the struct
    // is left as it is and the caller keeps the item (false).
    bool ReplaceMember(uint32_t uiIndex, CAppDataItem* pkItem);
    // Appends a member the struct owns from then on (used by the layout).
    void AppendMember(CAppDataItem* pkItem);

    bool SetString(uint32_t uiIndex, const char* pcText);
    bool SetColoredString(uint32_t uiIndex, const char* pcText, float fR, float fG, float fB, float fA);
    bool SetBool(uint32_t uiIndex, bool bValue);
    bool SetUInt(uint32_t uiIndex, uint32_t uiValue);
    bool SetIcon(uint32_t uiIndex, const char* pcCode, uint32_t uiCount, const CAppIconItemInfo* pkInfo,
                 float fCoolTotal, float fCoolElapsed, bool bVisible);

private:
    CAppDataItem* GetMemberOfType(uint32_t uiIndex, nsDataType eType) const;

    NiTArray<CAppDataItem*> m_kMembers;
    int32_t m_iUserData;
    NiRefString m_kCaption;
};

class CAppStructListData : public CAppDataItem
{
public:
    explicit CAppStructListData(int32_t iID);
    ~CAppStructListData() override;

    void Update(float fTime, float fFrameTime) override;
    void Refresh() override;

    // RemoveAll (with its notification), then holds the layout; the one held before is deleted unless it is the
    // same.
    void SetLayout(CAppStructLayout* pkLayout);
    CAppStructLayout* GetLayout() const { return m_pkLayout; }
    // A new row numbered by the serial counter; null without a layout. No notification.
    CAppStructData* AddStruct();
    uint16_t GetCount() const { return m_kRows.GetSize(); }
    CAppStructData* GetAt(uint32_t uiPosition) const;
    // Deletes the row, closes the gap and notifies (2, position); false past the rows.
    bool RemoveAt(uint32_t uiPosition);
    // Deletes every row and notifies (3, 0), also when empty.
    void RemoveAll();

private:
    CAppStructLayout* m_pkLayout;
    NiTArray<CAppStructData*> m_kRows;
    int32_t m_iSerial;
};
