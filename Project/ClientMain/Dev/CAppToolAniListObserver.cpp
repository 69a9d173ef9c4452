/*
 * Connects a tool dialog to the main actor's animation list and reads single rows out of it.
 * Attach subscribes, and OnNotify then answers whatever event arrives with one full refill through
 * the callback. The static readers take the list from GetList and turn a row number into a name or
 * an id.
 */
#include "CAppToolAniListObserver.h"

#include "CAppDataRegistry.h"
#include "CAppScalarData.h"
#include "CAppStructData.h"

CAppToolAniListObserver::CAppToolAniListObserver(std::function<void()> pfnRefill) : m_pfnRefill(std::move(pfnRefill)) {}

bool CAppToolAniListObserver::Attach()
{
    CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstancePointer();
    CAppDataItem* pkItem = pkRegistry ? pkRegistry->Find("DID_MAINACTORANILIST") : nullptr;
    // GetList casts the subject to a struct list without testing it, so an item of another type
    // must be refused here.
    if (!pkItem || !pkItem->IsDataType(eSTRUCTLIST))
        return false;
    pkItem->AddObserver(this);
    return true;
}

void CAppToolAniListObserver::OnNotify(int32_t, uint32_t, void*)
{
    if (m_pfnRefill)
        m_pfnRefill();
}

CAppStructListData* CAppToolAniListObserver::GetList() const
{
    return static_cast<CAppStructListData*>(GetSubject(0));
}

const char* CAppToolAniListObserver::GetSequenceName(const CAppStructListData* pkList, uint32_t uiRow)
{
    const CAppStructData* pkRow = pkList ? pkList->GetAt(uiRow) : nullptr;
    const CAppDataItem* pkItem = pkRow ? pkRow->GetMember(1) : nullptr;
    // The type is tested before the cast; a missing row or member, another type or a null text all
    // end as "".
    const auto* pkName = pkItem && pkItem->IsDataType(eSTRING) ? static_cast<const CAppStringData*>(pkItem) : nullptr;
    return pkName && pkName->GetText() ? pkName->GetText() : "";
}

int32_t CAppToolAniListObserver::GetSequenceId(const CAppStructListData* pkList, uint32_t uiRow)
{
    const CAppStructData* pkRow = pkList ? pkList->GetAt(uiRow) : nullptr;
    const CAppDataItem* pkItem = pkRow ? pkRow->GetMember(2) : nullptr;
    const auto* pkId = pkItem && pkItem->IsDataType(eUINT) ? static_cast<const CAppUIntData*>(pkItem) : nullptr;
    return pkId ? static_cast<int32_t>(pkId->GetUInt()) : -1;
}
