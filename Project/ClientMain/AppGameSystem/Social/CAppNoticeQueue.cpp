/*
 * Passes notices from a waiting list through a single open slot until they are answered,
 * cancelled, expired or cleared. Notices can call back into the queue, so Open and CancelMatching
 * bring the members into order before calling them.
 */
#include "CAppNoticeQueue.h"

#include <algorithm>

#include "CAppNotice.h"
#include "CAppNoticeServices.h"

CAppNoticeQueue::CAppNoticeQueue() = default;
CAppNoticeQueue::~CAppNoticeQueue() = default;

void CAppNoticeQueue::Add(std::unique_ptr<CAppNotice> pkNotice)
{
    if (!pkNotice)
        return;
    if (m_pkOpen || !m_kWaiting.empty())
        m_kWaiting.push_back(std::move(pkNotice));
    else
        Open(std::move(pkNotice));
}

void CAppNoticeQueue::Open(std::unique_ptr<CAppNotice> pkNotice)
{
    CAppNotice* pkShown = pkNotice.get();
    m_pkOpen = std::move(pkNotice);
    if (pkShown->Show())
        return;
    // Its requester is gone: refuse it and let the next one open (nothing re-entered while it was refused).
    if (m_pkOpen.get() == pkShown)
    {
        // The slot is emptied before Cancel runs, which also lets ShowNext's loop try the next
        // notice.
        std::unique_ptr<CAppNotice> pkDropped = std::move(m_pkOpen);
        pkDropped->Cancel(0);
    }
}

void CAppNoticeQueue::ShowNext()
{
    while (!m_pkOpen && !m_kWaiting.empty())
    {
        std::unique_ptr<CAppNotice> pkNext = std::move(m_kWaiting.front());
        // The moved-out entry is null, so it is erased before Open can lead back here.
        m_kWaiting.erase(m_kWaiting.begin());
        Open(std::move(pkNext));
    }
}

void CAppNoticeQueue::CloseCurrent(std::int32_t iMode, std::uint32_t uiCode)
{
    if (!m_pkOpen)
        return;
    if (CAppNoticeServices* pkServices = CAppNoticeServices::Get())
        pkServices->HidePartyRequestDialog();
    if (iMode == 0)
    {
        m_pkOpen.reset();
        ShowNext();
    }
    else if (iMode == 1)
    {
        // Keeps the answered notice alive for the comparisons. This mode opens nothing; the caller
        // must use ShowNext.
        std::unique_ptr<CAppNotice> pkAnswered = std::move(m_pkOpen);
        CancelMatching(*pkAnswered, uiCode);
    }
}

void CAppNoticeQueue::CancelMatching(const CAppNotice& kNotice, std::uint32_t uiCode)
{
    // The list is set aside so that changes made during Cancel cannot invalidate the loop; the
    // notices kept stay in order.
    std::vector<std::unique_ptr<CAppNotice>> kWaiting = std::move(m_kWaiting);
    m_kWaiting.clear();
    for (std::unique_ptr<CAppNotice>& pkWaiting : kWaiting)
    {
        if (pkWaiting->Matches(kNotice))
            pkWaiting->Cancel(uiCode);
        else
            m_kWaiting.push_back(std::move(pkWaiting));
    }
}

void CAppNoticeQueue::Update(float fTime, float fDelta)
{
    m_kWaiting.erase(std::remove_if(m_kWaiting.begin(), m_kWaiting.end(),
                                    [fTime, fDelta](const std::unique_ptr<CAppNotice>& pkNotice)
                                    { return pkNotice->Update(fTime, fDelta); }),
                     m_kWaiting.end());
}

void CAppNoticeQueue::Clear()
{
    m_kWaiting.clear();
    m_pkOpen.reset();
}
