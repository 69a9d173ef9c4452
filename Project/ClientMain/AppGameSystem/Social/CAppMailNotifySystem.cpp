/*
 * Routes each player notice into the queue of its kind and keeps that kind's count item and HUD
 * icon in step with the queue. Calls that change a queue finish with UpdateIcon, which stores the
 * new count, shows or hides the icon and lays the shown icons out again. The mail kind stands
 * apart: its icon follows m_uiUnread, whatever its queue holds, and nothing of it reaches the HUD
 * until BindUI has run.
 */
#include "CAppMailNotifySystem.h"

#include "AppDataItemUtil.h"
#include "CAppNotice.h"
#include "CAppNoticeServices.h"

namespace
{
// Indexed by notice kind, so the order here must follow the kind numbers.
const char* const s_apcMailNotifyCountNames[CAppMailNotifySystem::KIND_COUNT] = {
    "DID_MAILPARTYCOUNT", "DID_MAILTRADECOUNT", "DID_MAILQUESTCOUNT", "DID_MAILNOTECOUNT", "DID_MAILPVPCOUNT"};

bool IsNoticeKind(std::int32_t iKind)
{
    return iKind >= 0 && iKind < CAppMailNotifySystem::KIND_COUNT;
}
} // namespace

CAppMailNotifySystem* CAppMailNotifySystem::GetInstance()
{
    if (!ms_pkInstance)
        ms_pkInstance = new CAppMailNotifySystem;
    return ms_pkInstance;
}

CAppMailNotifySystem::CAppMailNotifySystem()
{
    for (std::int32_t i = 0; i < KIND_COUNT; ++i)
        m_apkCounts[i] = AppDataItemUtil::Make<CAppUIntData>(s_apcMailNotifyCountNames[i], eUINT);
}

CAppMailNotifySystem::~CAppMailNotifySystem() = default;

CAppNoticeQueue* CAppMailNotifySystem::QueueOf(std::int32_t iKind)
{
    return IsNoticeKind(iKind) ? &m_akQueues[iKind] : nullptr;
}

const CAppNoticeQueue* CAppMailNotifySystem::GetQueue(std::int32_t iKind) const
{
    return IsNoticeKind(iKind) ? &m_akQueues[iKind] : nullptr;
}

std::uint32_t CAppMailNotifySystem::GetCount(std::int32_t iKind) const
{
    return IsNoticeKind(iKind) ? m_auiCounts[iKind] : 0;
}

bool CAppMailNotifySystem::IsIconShown(std::int32_t iKind) const
{
    return IsNoticeKind(iKind) && m_abShown[iKind];
}

void CAppMailNotifySystem::AddNotice(std::unique_ptr<CAppNotice> pkNotice)
{
    if (!pkNotice)
        return;
    // Read before the move below, which leaves pkNotice empty.
    const std::int32_t iKind = pkNotice->GetKind();
    CAppNoticeQueue* pkQueue = QueueOf(iKind);
    // A notice of an unknown kind is destroyed here, as pkNotice still owns it.
    if (!pkQueue)
        return;
    pkQueue->Add(std::move(pkNotice));
    UpdateIcon(iKind, pkQueue->GetWaitingCount());
}

void CAppMailNotifySystem::ShowNext(std::int32_t iKind)
{
    CAppNoticeQueue* pkQueue = QueueOf(iKind);
    if (!pkQueue)
        return;
    pkQueue->ShowNext();
    UpdateIcon(iKind, pkQueue->GetWaitingCount());
}

void CAppMailNotifySystem::AnswerCurrent(std::int32_t iKind, std::int32_t iMode, std::uint32_t uiCode)
{
    CAppNoticeQueue* pkQueue = QueueOf(iKind);
    if (!pkQueue)
        return;
    pkQueue->CloseCurrent(iMode, uiCode);
    UpdateIcon(iKind, pkQueue->GetWaitingCount());
}

void CAppMailNotifySystem::SetUnreadCount(std::uint32_t uiCount)
{
    m_uiUnread = uiCount <= MAX_UNREAD ? uiCount : 0;
    // The 0 is ignored, because UpdateIcon takes the mail count from m_uiUnread. Before BindUI the
    // value is only stored, and BindUI shows it later.
    UpdateIcon(CAppNotice::eMail, 0);
}

void CAppMailNotifySystem::Update(float fTime, float fDelta)
{
    for (std::int32_t i = 0; i < KIND_COUNT; ++i)
    {
        // The count is compared before and after the queue's update, so a frame in which no notice
        // expires touches neither icons nor layout.
        const std::uint32_t uiBefore = m_akQueues[i].GetWaitingCount();
        m_akQueues[i].Update(fTime, fDelta);
        // Expired notices leave the count too.
        if (i != CAppNotice::eMail && m_akQueues[i].GetWaitingCount() != uiBefore)
            UpdateIcon(i, m_akQueues[i].GetWaitingCount());
    }
}

void CAppMailNotifySystem::SetCount(std::int32_t iKind, std::uint32_t uiCount)
{
    // The kind is not checked here; callers pass only kinds already checked or taken from a loop
    // up to KIND_COUNT.
    m_auiCounts[iKind] = uiCount;
    if (m_apkCounts[iKind])
        m_apkCounts[iKind]->SetIntValue(uiCount);
}

void CAppMailNotifySystem::ShowIcon(std::int32_t iKind, bool bShown)
{
    m_abShown[iKind] = bShown;
    if (CAppNoticeServices* pkServices = CAppNoticeServices::Get())
        pkServices->SetIconShown(iKind, bShown);
}

void CAppMailNotifySystem::UpdateIcon(std::int32_t iKind, std::uint32_t uiCount)
{
    if (!IsNoticeKind(iKind))
        return;
    if (iKind == CAppNotice::eMail)
    {
        if (!m_bBound)
            return;
        SetCount(iKind, m_uiUnread);
        // RefreshIcons restores the mail icon from this copy, which holds the last count shown,
        // not one still waiting for BindUI.
        m_uiUnreadShown = m_uiUnread;
        ShowIcon(iKind, m_uiUnread != 0);
    }
    else
    {
        // An unchanged count leaves the icon as it is. After HideIcons the same count therefore
        // does not bring it back; a changed count or RefreshIcons does.
        if (uiCount == m_auiCounts[iKind])
            return;
        SetCount(iKind, uiCount);
        ShowIcon(iKind, uiCount != 0);
    }
    LayoutIcons();
}

void CAppMailNotifySystem::LayoutIcons()
{
    CAppNoticeServices* pkServices = CAppNoticeServices::Get();
    if (!pkServices)
        return;
    std::int32_t iCell = 0;
    for (std::int32_t i = 0; i < KIND_COUNT; ++i)
    {
        if (!m_abShown[i])
            continue;
        // Cells fill row by row. With kinds 0, 2, 3 and 4 shown, they get column and row (0,0),
        // (1,0), (2,0) and (0,1).
        pkServices->PlaceIcon(i, iCell % ICON_COLUMNS, iCell / ICON_COLUMNS);
        ++iCell;
    }
}

void CAppMailNotifySystem::RefreshIcons()
{
    // This pass also sets the mail icon from its queue, so the mail line below has to come after
    // it.
    for (std::int32_t i = 0; i < KIND_COUNT; ++i)
        ShowIcon(i, m_akQueues[i].GetWaitingCount() != 0);
    ShowIcon(CAppNotice::eMail, m_uiUnreadShown != 0);
    LayoutIcons();
}

void CAppMailNotifySystem::HideIcons()
{
    // The counts stay as they are, so RefreshIcons can bring the icons back.
    for (std::int32_t i = 0; i < KIND_COUNT; ++i)
        ShowIcon(i, false);
}

void CAppMailNotifySystem::BindUI()
{
    m_bBound = true;
    UpdateIcon(CAppNotice::eMail, 0);
}

void CAppMailNotifySystem::Reset()
{
    for (std::int32_t i = 0; i < KIND_COUNT; ++i)
    {
        m_akQueues[i].Clear();
        // Set directly and not through UpdateIcon, which would return early for a count already 0
        // and for mail before BindUI.
        SetCount(i, 0);
        ShowIcon(i, false);
    }
    SetUnreadCount(0);
}
