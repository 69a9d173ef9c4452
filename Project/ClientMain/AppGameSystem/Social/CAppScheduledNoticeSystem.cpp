/*
 * Keeps the notices in a map by id and hands each of them the frame time and the services. The
 * services pointer belongs to the file, not to the object, so it can be set before the system
 * exists and outlasts it.
 */
#include "CAppScheduledNoticeSystem.h"

#include "CAppScheduledNotice.h"

namespace
{
CAppScheduledNoticeServices* s_pkScheduledNoticeServices = nullptr;
} // namespace

CAppScheduledNoticeSystem* CAppScheduledNoticeSystem::GetInstance()
{
    // The constructor stores the new object in ms_pkInstance, so the next call finds it.
    return ms_pkInstance ? ms_pkInstance : new CAppScheduledNoticeSystem;
}

CAppScheduledNoticeSystem::CAppScheduledNoticeSystem()
{
    ms_pkInstance = this;
}

CAppScheduledNoticeSystem::~CAppScheduledNoticeSystem()
{
    RemoveAllNotices();
}

void CAppScheduledNoticeSystem::SetServices(CAppScheduledNoticeServices* pkServices)
{
    s_pkScheduledNoticeServices = pkServices;
}

CAppScheduledNoticeServices* CAppScheduledNoticeSystem::GetServices()
{
    return s_pkScheduledNoticeServices;
}

void CAppScheduledNoticeSystem::AddNoticeRecord(CAppScheduledNotice* pkNotice)
{
    // A new id gets an empty slot first; for a known id, reset deletes the old notice and its
    // place in the line cycle goes with it.
    if (pkNotice)
        m_kNotices[pkNotice->GetID()].reset(pkNotice);
}

void CAppScheduledNoticeSystem::RemoveNoticeRecord(std::uint32_t uiID)
{
    m_kNotices.erase(uiID);
}

void CAppScheduledNoticeSystem::RemoveAllNotices()
{
    m_kNotices.clear();
}

void CAppScheduledNoticeSystem::Update(float fDelta)
{
    if (!s_pkScheduledNoticeServices)
        return;
    for (auto& kEntry : m_kNotices)
        kEntry.second->Update(fDelta, *s_pkScheduledNoticeServices);
}

const CAppScheduledNotice* CAppScheduledNoticeSystem::Find(std::uint32_t uiID) const
{
    const auto kIt = m_kNotices.find(uiID);
    return kIt == m_kNotices.end() ? nullptr : kIt->second.get();
}
