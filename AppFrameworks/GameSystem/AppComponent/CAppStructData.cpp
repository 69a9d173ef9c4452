/*
 * Keeps table-like data as rows of typed items. A layout records the kind of each column, and
 * CreateStruct turns it into a row by asking CAppDataFactory for one item per column; AddStruct
 * does this for a list, so the layout must be set before rows can be added. Ownership runs
 * downward: the list deletes its rows and layout, and a row deletes its members. Updates and
 * refreshes pass down the same way, while the typed setters go through GetMemberOfType, which
 * answers null for a bad index or kind.
 */
#include "CAppStructData.h"

#include "CAppDataRegistry.h"
#include "CAppIconData.h"
#include "CAppScalarData.h"

CAppStructLayout::CAppStructLayout() : m_kTypes(0, 1), m_ucNeedsUpdate(0) {}

void CAppStructLayout::AddMember(nsDataType eType)
{
    m_kTypes.Add(eType);
    // Once set, the flag stays set: a single column of these kinds makes a list pass updates to
    // its rows.
    if (eType == eBOOL || eType == eICON || eType == eICONLIST)
        m_ucNeedsUpdate = 1;
}

CAppStructLayout* CAppStructLayout::Copy() const
{
    CAppStructLayout* pkCopy = new CAppStructLayout;
    for (uint16_t i = 0; i < m_kTypes.GetSize(); ++i)
        pkCopy->m_kTypes.Add(m_kTypes.GetAt(i));
    pkCopy->m_ucNeedsUpdate = m_ucNeedsUpdate;
    return pkCopy;
}

CAppStructData* CAppStructLayout::CreateStruct() const
{
    const uint16_t usCount = m_kTypes.GetSize();
    if (usCount == 0)
        return nullptr;
    CAppStructData* pkStruct = new CAppStructData;
    for (uint16_t i = 0; i < usCount; ++i)
    {
        CAppDataItem* pkMember = CAppDataFactory::Get().Create(m_kTypes.GetAt(i));
        if (!pkMember)
        {
            // A column no unnamed item exists for: no struct rather than one with a missing member.
            delete pkStruct;
            return nullptr;
        }
        // The id is set before the hand-over, because AppendMember takes the item and may delete
        // it.
        pkMember->SetID(i);
        pkStruct->AppendMember(pkMember);
    }
    return pkStruct;
}

CAppStructData::CAppStructData() : CAppDataItem(eSTRUCT, -1), m_kMembers(0, 1), m_iUserData(-1) {}

CAppStructData::~CAppStructData()
{
    for (uint16_t i = 0; i < m_kMembers.GetSize(); ++i)
        delete m_kMembers.GetAt(i);
}

void CAppStructData::Update(float fTime, float fFrameTime)
{
    for (uint16_t i = 0; i < m_kMembers.GetSize(); ++i)
    {
        if (CAppDataItem* pkMember = m_kMembers.GetAt(i))
            pkMember->Update(fTime, fFrameTime);
    }
}

void CAppStructData::Refresh()
{
    for (uint16_t i = 0; i < m_kMembers.GetSize(); ++i)
    {
        if (CAppDataItem* pkMember = m_kMembers.GetAt(i))
            pkMember->Refresh();
    }
}

CAppDataItem* CAppStructData::GetMember(uint32_t uiIndex) const
{
    // The index is compared at 32 bits before it is narrowed; cast first, 65536 would become 0 and
    // fetch the first member.
    return uiIndex < m_kMembers.GetSize() ? m_kMembers.GetAt(static_cast<uint16_t>(uiIndex)) : nullptr;
}

bool CAppStructData::ReplaceMember(uint32_t uiIndex, CAppDataItem* pkItem)
{
    if (uiIndex >= m_kMembers.GetSize())
        return false;
    CAppDataItem* pkOld = m_kMembers.GetAt(static_cast<uint16_t>(uiIndex));
    // Storing the item that is already there must stop here, or the delete below would destroy the
    // member just stored.
    if (pkOld == pkItem)
        return true;
    m_kMembers.SetAt(static_cast<uint16_t>(uiIndex), pkItem);
    delete pkOld;
    return true;
}

// Takes ownership even when it fails: an item the array can't store is deleted here, so the caller
// must not use the pointer to clean up.
void CAppStructData::AppendMember(CAppDataItem* pkItem)
{
    if (!pkItem || m_kMembers.Add(pkItem) == decltype(m_kMembers)::INVALID_INDEX)
        delete pkItem;
}

CAppDataItem* CAppStructData::GetMemberOfType(uint32_t uiIndex, nsDataType eType) const
{
    CAppDataItem* pkMember = GetMember(uiIndex);
    // This kind test is what allows SetIcon to cast the result to CAppIconData.
    return pkMember && pkMember->IsDataType(eType) ? pkMember : nullptr;
}

bool CAppStructData::SetString(uint32_t uiIndex, const char* pcText)
{
    CAppDataItem* pkMember = GetMemberOfType(uiIndex, eSTRING);
    if (!pkMember)
        return false;
    pkMember->SetText(pcText);
    return true;
}

bool CAppStructData::SetColoredString(uint32_t uiIndex, const char* pcText, float fR, float fG, float fB, float fA)
{
    CAppDataItem* pkMember = GetMemberOfType(uiIndex, eSTRING);
    if (!pkMember)
        return false;
    pkMember->SetColoredText(pcText, fR, fG, fB, fA);
    return true;
}

bool CAppStructData::SetBool(uint32_t uiIndex, bool bValue)
{
    CAppDataItem* pkMember = GetMemberOfType(uiIndex, eBOOL);
    if (!pkMember)
        return false;
    pkMember->SetBoolValue(bValue);
    return true;
}

bool CAppStructData::SetUInt(uint32_t uiIndex, uint32_t uiValue)
{
    CAppDataItem* pkMember = GetMemberOfType(uiIndex, eUINT);
    if (!pkMember)
        return false;
    pkMember->SetIntValue(uiValue);
    return true;
}

bool CAppStructData::SetIcon(uint32_t uiIndex, const char* pcCode, uint32_t uiCount, const CAppIconItemInfo* pkInfo,
                             float fCoolTotal, float fCoolElapsed, bool bVisible)
{
    CAppIconData* pkIcon = static_cast<CAppIconData*>(GetMemberOfType(uiIndex, eICON));
    if (!pkIcon)
        return false;
    pkIcon->m_ucVisible = bVisible ? 1 : 0;
    pkIcon->SetIcon(pcCode, uiCount, -1, 0);
    pkIcon->SetCoolTime(fCoolTotal, fCoolElapsed);
    // Without item info the rest of the icon is still set, and the info given earlier is not
    // touched here.
    if (pkInfo)
        pkIcon->SetItemInfo(*pkInfo);
    return true;
}

CAppStructListData::CAppStructListData(int32_t iID)
    : CAppDataItem(eSTRUCTLIST, iID), m_pkLayout(nullptr), m_kRows(0, 1), m_iSerial(0)
{
}

CAppStructListData::~CAppStructListData()
{
    // The rows go first, through the same path as any clearing, so (3, 0) is also sent when the
    // list is destroyed.
    RemoveAll();
    delete m_pkLayout;
}

void CAppStructListData::Update(float fTime, float fFrameTime)
{
    // The flag describes the layout's columns, not the items a row holds now, so a member put in
    // by ReplaceMember doesn't switch updates on.
    if (!m_pkLayout || !m_pkLayout->NeedsUpdate())
        return;
    const uint16_t usCount = m_kRows.GetSize();
    // Two bounds, because a row's update may change the list: the count taken before the loop
    // leaves out rows added meanwhile, and the live size stops the loop when rows were removed.
    for (uint16_t i = 0; i < usCount && i < m_kRows.GetSize(); ++i)
    {
        if (CAppStructData* pkRow = m_kRows.GetAt(i))
            pkRow->Update(fTime, fFrameTime);
    }
}

// Passes the hook on to the rows only: code that changes rows notifies the list's observers itself.
void CAppStructListData::Refresh()
{
    for (uint16_t i = 0; i < m_kRows.GetSize(); ++i)
    {
        if (CAppStructData* pkRow = m_kRows.GetAt(i))
            pkRow->Refresh();
    }
}

void CAppStructListData::SetLayout(CAppStructLayout* pkLayout)
{
    // Existing rows were built for the old columns, so they are dropped before the layout changes,
    // and also when the same layout is passed again.
    RemoveAll();
    if (m_pkLayout != pkLayout)
        delete m_pkLayout;
    // The pointer itself is held and later deleted by this list, so two lists need a layout each;
    // Copy makes the second one.
    m_pkLayout = pkLayout;
}

CAppStructData* CAppStructListData::AddStruct()
{
    if (!m_pkLayout)
        return nullptr;
    CAppStructData* pkRow = m_pkLayout->CreateStruct();
    if (!pkRow)
        return nullptr;
    if (m_kRows.Add(pkRow) == decltype(m_kRows)::INVALID_INDEX)
    {
        delete pkRow;
        return nullptr;
    }
    // The id is a serial number, not a position: with rows 0, 1 and 2, removing row 1 and adding
    // another gives ids 0, 2 and 3.
    pkRow->SetID(m_iSerial++);
    return pkRow;
}

CAppStructData* CAppStructListData::GetAt(uint32_t uiPosition) const
{
    return uiPosition < m_kRows.GetSize() ? m_kRows.GetAt(static_cast<uint16_t>(uiPosition)) : nullptr;
}

bool CAppStructListData::RemoveAt(uint32_t uiPosition)
{
    if (uiPosition >= m_kRows.GetSize())
        return false;
    // The later rows move down one position in place: the storage keeps its size for the next row, so a list
    // kept at its cap (the chat's) neither shrinks nor grows it on every line.
    CAppStructData* pkRow = m_kRows.RemoveAndClose(static_cast<uint16_t>(uiPosition));
    delete pkRow;
    // Sent after the row is deleted and the gap closed, so the position now belongs to the
    // following row, if there is one.
    Notify(2, uiPosition, nullptr);
    return true;
}

void CAppStructListData::RemoveAll()
{
    for (uint16_t i = 0; i < m_kRows.GetSize(); ++i)
        delete m_kRows.GetAt(i);
    m_kRows.RemoveAll();
    m_kRows.Compact();
    Notify(3, 0, nullptr);
}
