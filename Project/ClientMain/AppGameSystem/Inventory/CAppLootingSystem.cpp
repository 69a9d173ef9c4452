#include "CAppLootingSystem.h"

#include <cstdio>

#include "AppGameAccessors.h"
#include "CAppDataRegistry.h"
#include "CAppObjectBase.h"
#include "CAppObjectRegistry.h"
#include "CAppStringTable.h"
#include "CAppStructData.h"
#include "CAppUIManager.h"
#include "NiNode.h"
#include "UIObjectBase.h"

namespace
{
CAppLootingSystem::Sender* s_pkLootSender = nullptr;
CAppLootingSystem::MessageFunction s_pfnLootMessage = nullptr;
const char* const s_pcLootForm = "UID_ITEMLOOTINGFORM";

void ShowLootMessage(const char* pcKey)
{
    if (s_pfnLootMessage)
        s_pfnLootMessage(pcKey);
}

CAppObjectBase* LootObject(std::int64_t llID)
{
    CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    return pkRegistry && llID >= 0 ? pkRegistry->GetObject(static_cast<std::uint32_t>(llID)) : nullptr;
}

UIObjectBase* LootForm()
{
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    return pkUI ? pkUI->FindObject(s_pcLootForm) : nullptr;
}

// The take request, for an entry of the looted object.
void SendTakeRequest(const CAppDropEntry& kEntry)
{
    if (s_pkLootSender)
        s_pkLootSender->SendTake(CAppLootingSystem::TAKE_REQUEST_KIND, kEntry.m_uiSecondValue, kEntry.m_uiEntryID);
}

void SendLeaveRequest(const CAppObjectBase& kObject)
{
    if (s_pkLootSender)
        s_pkLootSender->SendLeave(kObject.GetObjectID(), kObject.GetSecondID());
}
} // namespace

CAppLootingSystem* CAppLootingSystem::GetInstance()
{
    return ms_pkInstance ? ms_pkInstance : new CAppLootingSystem;
}

CAppLootingSystem::CAppLootingSystem()
{
    ms_pkInstance = this;
    CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstance();
    if (CAppDataItem* pkItem = pkRegistry->GetOrCreate("DID_LOOTINGLIST", eSTRUCTLIST))
    {
        m_pkLootList = static_cast<CAppStructListData*>(pkItem);
        auto* pkLayout = new CAppStructLayout;
        pkLayout->AddMember(eICON);
        pkLayout->AddMember(eSTRING);
        m_pkLootList->SetLayout(pkLayout);
    }
    m_pkCorpseName = pkRegistry->GetOrCreate("DID_LOOTINGMOBNAME", eSTRING);
}

CAppLootingSystem::~CAppLootingSystem()
{
    if (m_pkLootList)
        m_pkLootList->RemoveAll();
}

void CAppLootingSystem::SetSender(Sender* pkSender)
{
    s_pkLootSender = pkSender;
}

void CAppLootingSystem::SetMessageFunction(MessageFunction pfnMessage)
{
    s_pfnLootMessage = pfnMessage;
}

bool CAppLootingSystem::MayReceive(const CAppDropEntry& kEntry) const
{
    if (m_iPartyID == -1)
        return kEntry.m_ucFreeForAll != 0 || kEntry.m_iOwner == static_cast<std::int32_t>(GetAvatarObjectID());
    return kEntry.m_iPartyID == m_iPartyID;
}

bool CAppLootingSystem::MayTake(const CAppDropEntry& kEntry) const
{
    const std::int32_t iPlayer = static_cast<std::int32_t>(GetAvatarObjectID());
    if (m_iPartyID == -1)
        return kEntry.m_ucFreeForAll != 0 || kEntry.m_iOwner == iPlayer;
    return kEntry.m_iPartyID == m_iPartyID &&
           (kEntry.m_ucFreeForAll != 0 || kEntry.m_iOwner == -1 || kEntry.m_iOwner == iPlayer);
}

void CAppLootingSystem::AddPendingDrop(const CAppDropEntry& kEntry)
{
    m_kPending[kEntry.m_uiObjectID].push_back(kEntry);
}

std::size_t CAppLootingSystem::GetPendingCount(std::uint32_t uiObjectID) const
{
    auto kFound = m_kPending.find(uiObjectID);
    return kFound == m_kPending.end() ? 0 : kFound->second.size();
}

void CAppLootingSystem::ApplyPendingDrops(std::uint32_t uiObjectID)
{
    auto kFound = m_kPending.find(uiObjectID);
    if (kFound == m_kPending.end())
        return;
    std::deque<CAppDropEntry> kQueue;
    kQueue.swap(kFound->second);
    m_kPending.erase(kFound);
    for (const CAppDropEntry& kEntry : kQueue)
    {
        if (!MayReceive(kEntry))
            continue;
        CAppCorpseDropList& kList = m_kDropLists[uiObjectID];
        kList.SetOwner(static_cast<std::int32_t>(GetAvatarObjectID()));
        kList.Add(kEntry);
    }
}

CAppCorpseDropList* CAppLootingSystem::GetDropList(std::uint32_t uiObjectID)
{
    auto kFound = m_kDropLists.find(uiObjectID);
    return kFound == m_kDropLists.end() ? nullptr : &kFound->second;
}

bool CAppLootingSystem::IsLootableByMe(const CAppObjectBase* pkObject)
{
    if (!pkObject || !CAppObjectBase::IsDead(pkObject) || !GetAvatar())
        return false;
    const CAppCorpseDropList* pkList = GetDropList(pkObject->GetObjectID());
    if (!pkList || (!pkList->IsOpen() && pkList->IsEmpty()))
        return false;
    return m_iPartyID != -1 || pkList->GetOwner() == static_cast<std::int32_t>(GetAvatarObjectID());
}

void CAppLootingSystem::StartTakeAll()
{
    m_kTakeAllTimer.Start(1);
    m_bTakeAll = true;
}

bool CAppLootingSystem::OpenLooting(std::uint32_t uiObjectID)
{
    UIObjectBase* pkForm = LootForm();
    if (!pkForm || (pkForm->IsShow() && m_iLootedObject == static_cast<std::int32_t>(uiObjectID)))
        return false;
    if (CloseLooting())
    {
        m_iLootedObject = static_cast<std::int32_t>(uiObjectID);
        m_kReopenTimer.Start(1);
        return true;
    }
    CAppObjectBase* pkObject = LootObject(uiObjectID);
    if (!GetAvatar() || !pkObject)
        return false;
    const std::int32_t iType = pkObject->GetObjectTableType();
    if (iType != 1 && iType != 4)
        return false;
    pkForm->SetShow(true);
    m_iLootedObject = static_cast<std::int32_t>(uiObjectID);
    const UIPoint kSize = pkForm->GetSize();
    pkForm->SetPos(static_cast<std::int16_t>(0.9f * (UIObjectBase::GetScreenWidth() - kSize.x)),
                   static_cast<std::int16_t>(0.35f * (UIObjectBase::GetScreenHeight() - kSize.y)));
    if (m_pkCorpseName)
        m_pkCorpseName->SetText(pkObject->GetName().c_str());
    if (const CAppCorpseDropList* pkList = GetDropList(uiObjectID))
    {
        const std::vector<CAppDropEntry> kEntries = pkList->GetEntries();
        for (std::size_t i = 0; i < kEntries.size(); ++i)
            if (kEntries[i].m_uiObjectID == uiObjectID)
                AddLootRow(kEntries[i], static_cast<std::int32_t>(i), MayTake(kEntries[i]));
    }
    if (m_pkLootList)
        m_pkLootList->Refresh();
    return true;
}

bool CAppLootingSystem::AddLootRow(const CAppDropEntry& kEntry, std::int32_t iRow, bool bMayTake)
{
    if (!m_pkLootList || !kEntry.IsMoney())
        return false;
    CAppStructData* pkRow = m_pkLootList->AddStruct();
    if (!pkRow)
        return false;
    m_kShownEntries.push_back(kEntry.m_uiEntryID);
    CAppStringTable* pkStrings = CAppStringTable::Get();
    char acText[128];
    std::snprintf(acText, sizeof acText, "%u %s", kEntry.m_uiMoney, pkStrings ? pkStrings->GetString("GELT") : "GELT");
    pkRow->SetIcon(0, "def004", 1, nullptr, 0.0f, 0.0f, true);
    const float fGreenBlue = bMayTake ? 1.0f : 0.0f;
    pkRow->SetColoredString(1, acText, 1.0f, fGreenBlue, fGreenBlue, 1.0f);
    pkRow->SetUserData(iRow);
    return true;
}

bool CAppLootingSystem::RemoveLootRow(std::uint32_t uiEntryID)
{
    for (std::size_t i = 0; i < m_kShownEntries.size(); ++i)
    {
        if (m_kShownEntries[i] != uiEntryID)
            continue;
        if (m_pkLootList)
            m_pkLootList->RemoveAt(static_cast<std::uint32_t>(i));
        m_kShownEntries.erase(m_kShownEntries.begin() + static_cast<std::ptrdiff_t>(i));
        return true;
    }
    return false;
}

void CAppLootingSystem::PickUp(std::int32_t iRow)
{
    if (iRow < 0 || !m_pkLootList || iRow >= m_pkLootList->GetCount())
        return;
    CAppObjectBase* pkObject = LootObject(m_iLootedObject);
    const CAppCorpseDropList* pkList = pkObject ? GetDropList(pkObject->GetObjectID()) : nullptr;
    const CAppDropEntry* pkEntry = pkList ? pkList->GetAt(static_cast<std::size_t>(iRow)) : nullptr;
    if (!pkEntry)
        return;
    if (MayTake(*pkEntry))
        SendTakeRequest(*pkEntry);
    else
        ShowLootMessage("CANNOTPICKUPITEM");
}

void CAppLootingSystem::OnItemPicked(std::uint32_t uiEntryID, std::int32_t iObjectID)
{
    if (iObjectID != -1)
        m_iLootedObject = iObjectID;
    CAppObjectBase* pkObject = LootObject(m_iLootedObject);
    if (!pkObject)
        return;
    CAppCorpseDropList* pkList = GetDropList(pkObject->GetObjectID());
    if (pkList)
        pkList->Remove(uiEntryID);
    RemoveLootRow(uiEntryID);
    if (pkList && (!pkList->IsEmpty() || pkList->IsOpen()))
    {
        if (m_bTakeAll)
            m_kTakeAllTimer.Start(1);
        return;
    }
    SendLeaveRequest(*pkObject);
    m_iLootedObject = -1;
    m_kCloseTimer.Start(1);
}

void CAppLootingSystem::TakeNext(std::uint32_t uiObjectID)
{
    m_iLootedObject = static_cast<std::int32_t>(uiObjectID);
    CAppCorpseDropList* pkList = GetDropList(uiObjectID);
    if (!pkList)
        return;
    if (const CAppDropEntry* pkEntry = pkList->GetAt(0))
        SendTakeRequest(*pkEntry);
    if (pkList->IsOpen())
        CloseLooting();
}

bool CAppLootingSystem::HideLootForm()
{
    UIObjectBase* pkForm = LootForm();
    if (!pkForm || !pkForm->IsShow())
        return false;
    if (m_pkLootList)
        m_pkLootList->RemoveAll();
    m_kShownEntries.clear();
    pkForm->SetShow(false);
    return true;
}

bool CAppLootingSystem::CloseLooting()
{
    if (!HideLootForm())
        return false;
    if (CAppObjectBase* pkObject = LootObject(m_iLootedObject))
    {
        CAppCorpseDropList* pkList = GetDropList(pkObject->GetObjectID());
        if (pkList && pkList->IsOpen())
        {
            pkList->SetOpen(false);
            SendLeaveRequest(*pkObject);
        }
    }
    m_bTakeAll = false;
    m_iLootedObject = -1;
    return true;
}

bool CAppLootingSystem::CloseIfFar()
{
    CAppObjectBase* pkObject = LootObject(m_iLootedObject);
    CAppObjectBase* pkAvatar = GetAvatar();
    if (!pkObject || !pkAvatar || !pkObject->GetNode() || !pkAvatar->GetNode())
        return false;
    const NiVector3 kDelta = pkObject->GetNode()->GetTranslate() - pkAvatar->GetNode()->GetTranslate();
    if (kDelta.SqrLength() <= CLOSE_DISTANCE * CLOSE_DISTANCE)
        return false;
    CloseLooting();
    return true;
}

void CAppLootingSystem::Update(float fFrameTime)
{
    if (m_kTakeAllTimer.Tick(fFrameTime) && LootObject(m_iLootedObject))
        TakeNext(static_cast<std::uint32_t>(m_iLootedObject));
    if (m_kReopenTimer.Tick(fFrameTime) && m_iLootedObject >= 0)
        OpenLooting(static_cast<std::uint32_t>(m_iLootedObject));
    if (m_kCloseTimer.Tick(fFrameTime))
        CloseLooting();
}

void CAppLootingSystem::ClearAll()
{
    CloseLooting();
    m_kPending.clear();
    m_kDropLists.clear();
    m_kTakeAllTimer.Stop();
    m_kReopenTimer.Stop();
    m_kCloseTimer.Stop();
}
