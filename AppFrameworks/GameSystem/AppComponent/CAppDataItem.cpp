#include "CAppDataItem.h"

#include <win32crt.h>

namespace
{
const char* const s_apcTypeNames[eDATATYPE_COUNT] = {
    "eINT",      "eUINT",       "eBOOL",     "eFLOAT",        "eDOUBLE",     "eULONG", "eNICOLOR",
    "eSTRING",   "eSTRINGLIST", "ePOINTER",  "eSTRUCT",       "eSTRUCTLIST", "eEVENT", "eNIPOINT2",
    "eNIPOINT3", "eICON",       "eICONLIST", "eTREENODEDATA", "eTREEDATA"};
} // namespace

int32_t GetDataTypeFromName(const char* pcName)
{
    if (!pcName)
        return -1;
    for (int32_t i = 0; i < eDATATYPE_COUNT; ++i)
    {
        if (_stricmp(pcName, s_apcTypeNames[i]) == 0)
            return i;
    }
    return -1;
}

const char* GetDataTypeName(int32_t iType)
{
    return iType >= 0 && iType < eDATATYPE_COUNT ? s_apcTypeNames[iType] : "eNoData";
}

CAppDataItem::CAppDataItem(nsDataType eType, int32_t iID)
    : m_pkObservers(nullptr), m_eType(eType), m_iID(iID), m_usNotifyDepth(0), m_bHoles(false)
{
}

CAppDataItem::~CAppDataItem()
{
    if (!m_pkObservers)
        return;
    ObserverList* pkList = m_pkObservers;
    m_pkObservers = nullptr;
    const uint16_t usCount = pkList->GetSize();
    for (uint16_t i = 0; i < usCount; ++i)
    {
        if (CAppDataObserver* pkObserver = pkList->GetAt(i))
            pkObserver->OnDetach(this);
    }
    delete pkList;
}

void CAppDataItem::Update(float, float) {}

void CAppDataItem::Refresh() {}

void CAppDataItem::Notify(int32_t iEvent, uint32_t uiIndex, void* pvExtra)
{
    ObserverList* pkList = m_pkObservers;
    if (!pkList)
        return;
    if (pkList->GetSize() != 1)
    {
        NotifyList(iEvent, uiIndex, pvExtra);
        return;
    }
    // One observer: nothing is called after it, so the list needs no protection (the common case, kept free of
    // bookkeeping).
    if (CAppDataObserver* pkObserver = pkList->GetAt(0))
        pkObserver->OnNotify(iEvent, uiIndex, pvExtra);
}

void CAppDataItem::NotifyList(int32_t iEvent, uint32_t uiIndex, void* pvExtra)
{
    ObserverList* pkList = m_pkObservers;
    if (pkList->GetSize() == 0)
        return;
    // The list is walked in place: removals during the broadcast empty their slot instead of compacting, so
    // positions stay stable and a detached (possibly deleted) observer is never called. No copy is made. The
    // list is neither moved nor released while the depth is above 0, so the pointer taken above stays valid.
    const uint16_t usLast = static_cast<uint16_t>(pkList->GetSize() - 1);
    ++m_usNotifyDepth;
    for (uint16_t i = 0; i < usLast; ++i)
    {
        if (CAppDataObserver* pkObserver = pkList->GetAt(i))
            pkObserver->OnNotify(iEvent, uiIndex, pvExtra);
    }
    // The last observer is called once this broadcast is done with the list: the holes are closed first, and
    // nothing here touches the item after the call, so the call ends the function (it may even delete the item).
    CAppDataObserver* pkLast = pkList->GetAt(usLast);
    if (--m_usNotifyDepth == 0 && m_bHoles)
        CloseHoles();
    if (pkLast)
        pkLast->OnNotify(iEvent, uiIndex, pvExtra);
}

void CAppDataItem::CloseHoles()
{
    m_bHoles = false;
    m_pkObservers->Compact();
    ReleaseListIfEmpty();
}

void CAppDataItem::AddObserver(CAppDataObserver* pkObserver)
{
    if (!pkObserver)
        return;
    if (!m_pkObservers)
        m_pkObservers = new ObserverList(0, 1);
    pkObserver->OnAttach(this);
    m_pkObservers->Add(pkObserver);
}

void CAppDataItem::RemoveObserver(CAppDataObserver* pkObserver)
{
    if (!m_pkObservers || !pkObserver)
        return;
    const uint16_t usCount = m_pkObservers->GetSize();
    for (uint16_t i = 0; i < usCount; ++i)
    {
        if (m_pkObservers->GetAt(i) != pkObserver)
            continue;
        m_pkObservers->SetAt(i, nullptr);
        m_bHoles = true;
        if (m_usNotifyDepth == 0)
            CloseHoles();
        return;
    }
}

void CAppDataItem::ReleaseListIfEmpty()
{
    if (m_pkObservers && m_pkObservers->GetEffectiveSize() == 0)
    {
        delete m_pkObservers;
        m_pkObservers = nullptr;
    }
}

CAppDataObserver* CAppDataItem::GetObserver(uint32_t uiIndex) const
{
    if (!m_pkObservers || uiIndex >= m_pkObservers->GetSize())
        return nullptr;
    return m_pkObservers->GetAt(static_cast<uint16_t>(uiIndex));
}

void CAppDataItem::SetIntValue(uint32_t) {}
void CAppDataItem::SetColoredValue(uint32_t, float, float, float, float) {}
void CAppDataItem::SetRange(uint32_t, uint32_t, uint32_t) {}
void CAppDataItem::GetRange(uint32_t& uiMin, uint32_t& uiMax, uint32_t& uiStep) const
{
    uiMin = uiMax = uiStep = 0;
}
void CAppDataItem::SetText(const char*) {}
void CAppDataItem::SetColoredText(const char*, float, float, float, float) {}
void CAppDataItem::SetBoolValue(bool) {}
void CAppDataItem::SetPoint3Value(float, float, float) {}
void CAppDataItem::SetPoint2Value(float, float) {}
void CAppDataItem::GetPoint2Range(float& fMinX, float& fMinY, float& fMaxX, float& fMaxY, float& fStepX,
                                  float& fStepY) const
{
    fMinX = fMinY = fMaxX = fMaxY = fStepX = fStepY = 0.0f;
}
void CAppDataItem::GetPoint3Range(float& fMinX, float& fMinY, float& fMinZ, float& fMaxX, float& fMaxY, float& fMaxZ,
                                  float& fStepX, float& fStepY, float& fStepZ) const
{
    fMinX = fMinY = fMinZ = fMaxX = fMaxY = fMaxZ = fStepX = fStepY = fStepZ = 0.0f;
}

CAppDataObserver::CAppDataObserver() : m_kSubjects(0, 1) {}

CAppDataObserver::~CAppDataObserver()
{
    const uint16_t usCount = m_kSubjects.GetSize();
    for (uint16_t i = 0; i < usCount; ++i)
    {
        if (CAppDataItem* pkItem = m_kSubjects.GetAt(i))
            pkItem->RemoveObserver(this);
    }
}

void CAppDataObserver::OnAttach(CAppDataItem* pkItem)
{
    if (pkItem)
        m_kSubjects.Add(pkItem);
}

void CAppDataObserver::OnDetach(CAppDataItem* pkItem)
{
    const uint16_t usCount = m_kSubjects.GetSize();
    for (uint16_t i = 0; i < usCount; ++i)
    {
        if (m_kSubjects.GetAt(i) == pkItem)
        {
            m_kSubjects.SetAt(i, nullptr);
            m_kSubjects.Compact();
            return;
        }
    }
}

CAppDataItem* CAppDataObserver::GetSubject(uint32_t uiIndex) const
{
    return uiIndex < m_kSubjects.GetSize() ? m_kSubjects.GetAt(static_cast<uint16_t>(uiIndex)) : nullptr;
}
