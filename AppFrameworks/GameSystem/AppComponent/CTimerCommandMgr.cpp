/*
 * Runs named timers from a fixed array of slots. Add takes the first free slot, Update calls the
 * timers in slot order, and one that answers true is deleted after the pass. While m_bUpdating is
 * set, a removal only marks m_abRemoved; DeleteRemoved then frees the marked slots, recounts and
 * closes the gaps. The loops over m_iCount depend on the timers standing in slots 0 to m_iCount -
 * 1.
 */
#include "CTimerCommandMgr.h"

#include "AppLog.h"

CTimerCommandMgr::CTimerCommandMgr() : m_iCount(0), m_apkTimers{}, m_abRemoved{}, m_iLastTimerID(0)
{
    ms_pkInstance = this;
}

CTimerCommandMgr::~CTimerCommandMgr()
{
    RemoveAll();
}

CTimerCommandMgr* CTimerCommandMgr::GetInstance()
{
    // The constructor stores the object in ms_pkInstance, so the result of new needs no keeping.
    if (!ms_pkInstance)
        new CTimerCommandMgr;
    return ms_pkInstance;
}

std::int32_t CTimerCommandMgr::GetTimerID(const char* pcName)
{
    const std::string kName = pcName ? pcName : "";
    auto kFound = m_kNames.find(kName);
    if (kFound != m_kNames.end())
        return kFound->second;
    // Ids start at 1, which leaves 0 free as FindTimerID's answer for an unknown name. A null name
    // shares the id of the empty one.
    m_kNames.emplace(kName, ++m_iLastTimerID);
    return m_iLastTimerID;
}

std::int32_t CTimerCommandMgr::FindTimerID(const char* pcName) const
{
    auto kFound = m_kNames.find(pcName ? pcName : "");
    return kFound != m_kNames.end() ? kFound->second : 0;
}

CTimerCommand* CTimerCommandMgr::Add(CTimerCommand* pkTimer, const char* pcName, float fStartTime, float fDuration)
{
    if (!pkTimer)
        return nullptr;
    pkTimer->SetTimerID(GetTimerID(pcName));
    pkTimer->Start(fStartTime, fDuration);
    // During an update pass the first free slot lies behind the last timer and m_iCount grows with
    // it, so a timer added by a callback is still updated in that pass.
    for (CTimerCommand*& pkSlot : m_apkTimers)
    {
        if (!pkSlot)
        {
            pkSlot = pkTimer;
            if (m_iCount < MAX_TIMERS)
                m_iCount++;
            return pkTimer;
        }
    }
    delete pkTimer;
    return nullptr;
}

void CTimerCommandMgr::Remove(const char* pcName)
{
    if (m_iCount == 0)
        return;
    const std::int32_t iID = FindTimerID(pcName);
    if (iID == 0)
        return;
    for (std::int32_t i = 0; i < m_iCount; i++)
    {
        // Marked timers are passed over, so during a pass a second Remove of the same name reaches
        // the next timer sharing the id.
        if (m_apkTimers[i] && !m_abRemoved[i] && m_apkTimers[i]->GetTimerID() == iID)
        {
            if (m_bUpdating)
            {
                // A timer's callback removes a timer (perhaps itself): the slot keeps it until the pass ends.
                m_abRemoved[i] = true;
                return;
            }
            delete m_apkTimers[i];
            m_apkTimers[i] = nullptr;
            Compact();
            m_iCount--;
            return;
        }
    }
}

void CTimerCommandMgr::RemoveAll()
{
    if (m_bUpdating)
    {
        // A timer added later in the same pass takes an unmarked slot and survives.
        for (std::int32_t i = 0; i < MAX_TIMERS; i++)
            m_abRemoved[i] = m_apkTimers[i] != nullptr;
        return;
    }
    for (CTimerCommand*& pkSlot : m_apkTimers)
    {
        delete pkSlot;
        pkSlot = nullptr;
    }
    m_iCount = 0;
}

bool CTimerCommandMgr::Update(float fTime)
{
    bool bResult = false;
    const bool bCompleted = AppGuardedCall("bool CTimerCommandMgr::Update( float fTime )\n",
                                           "AppFrameworks\\GameSystem\\AppComponent\\AppTimerCommand", 226,
                                           [&] { bResult = UpdateTimers(fTime); });
    // After an exception too, timers finished or removed before it are deleted and the gaps closed.
    m_bUpdating = false;
    // Finds no marks after a normal pass, where UpdateTimers has already cleared them.
    DeleteRemoved();
    return bCompleted && bResult;
}

bool CTimerCommandMgr::UpdateTimers(float fTime)
{
    if (m_iCount == 0)
        return false;
    // Timers that finish, or that a callback removes, are marked during the pass and deleted after it, so a
    // callback may remove any timer, itself included, without moving the slots under the loop.
    m_bUpdating = true;
    for (std::int32_t j = 0; j < m_iCount; j++)
    {
        CTimerCommand* pkTimer = m_apkTimers[j];
        if (pkTimer && !m_abRemoved[j] && pkTimer->Update(fTime))
            m_abRemoved[j] = true;
    }
    m_bUpdating = false;
    DeleteRemoved();
    return true;
}

void CTimerCommandMgr::DeleteRemoved()
{
    bool bRemoved = false;
    for (std::int32_t i = 0; i < MAX_TIMERS; i++)
    {
        if (!m_abRemoved[i])
            continue;
        m_abRemoved[i] = false;
        // Emptied before deleting, so that a fault in the destructor leaves no dangling slot.
        CTimerCommand* pkTimer = m_apkTimers[i];
        m_apkTimers[i] = nullptr;
        delete pkTimer;
        bRemoved = true;
    }
    if (!bRemoved)
        return;
    // With timers A, B, C, D and B marked, the slots now hold A, null, C, D: the count becomes 3
    // and Compact moves C and D to slots 1 and 2.
    std::int32_t iLeft = 0;
    for (CTimerCommand* pkTimer : m_apkTimers)
        iLeft += pkTimer ? 1 : 0;
    m_iCount = iLeft;
    Compact();
}

void CTimerCommandMgr::Compact()
{
    std::int32_t iTo = 0;
    for (std::int32_t iFrom = 0; iFrom < MAX_TIMERS; iFrom++)
    {
        if (m_apkTimers[iFrom])
        {
            CTimerCommand* pkTimer = m_apkTimers[iFrom];
            // Emptied before the write, because iFrom and iTo are the same slot until the first
            // gap.
            m_apkTimers[iFrom] = nullptr;
            m_apkTimers[iTo++] = pkTimer;
        }
    }
}
