/*
 * Keeps named objects in a map ordered by id and runs them frame by frame. Add settles name
 * clashes and hands out an id, Update drops the objects that answer false, and DrawAll draws the
 * others in id order. RemoveById, RemoveByName and Clear take entries out of the map before
 * Release deletes the owned objects, so a destructor that calls back finds the map consistent.
 */
#include "CAppTimeLimitObjectManager.h"

#include "CAppFrameTimer.h"
#include "CAppTimeLimitBaseObject.h"

CAppTimeLimitObjectManager* CAppTimeLimitObjectManager::GetInstance()
{
    // The constructor stores the instance pointer, so the result of new needs no assignment here.
    return ms_pkInstance ? ms_pkInstance : new CAppTimeLimitObjectManager;
}

CAppTimeLimitObjectManager::CAppTimeLimitObjectManager()
{
    ms_pkInstance = this;
}

CAppTimeLimitObjectManager::~CAppTimeLimitObjectManager()
{
    Clear();
}

void CAppTimeLimitObjectManager::Release(Entry& kEntry)
{
    if (kEntry.m_bOwn)
        delete kEntry.m_pkObject;
    kEntry.m_pkObject = nullptr;
}

std::int32_t CAppTimeLimitObjectManager::Add(CAppTimeLimitBaseObject* pkObject, const char* pcName,
                                             std::int32_t iPolicy, bool bOwn)
{
    if (!pkObject)
        return 0;
    const std::string kName = pcName ? pcName : "";
    // POLICY_ALLOW skips the search, so several entries can share a name; the other policies act
    // on the first match, the one with the lowest id.
    if (iPolicy != POLICY_ALLOW)
    {
        for (auto& kPair : m_kEntries)
        {
            if (kPair.second.m_kName != kName)
                continue;
            if (iPolicy == POLICY_REFUSE)
            {
                // Registering the same object twice must not delete it, as the existing entry
                // still points to it.
                if (bOwn && kPair.second.m_pkObject != pkObject)
                    delete pkObject;
                return 0;
            }
            // Replacing an object by itself keeps it alive.
            if (kPair.second.m_pkObject == pkObject)
                kPair.second.m_bOwn = false;
            // This erases from the map being walked, so the loop has to end right after it. The
            // freed id goes to the back of the free list and is taken again below: replacing entry
            // 3 gives the new entry id 3.
            RemoveById(kPair.first);
            break;
        }
    }
    pkObject->SetDuplicatePolicy(iPolicy);
    pkObject->SetStartTime(CAppFrameTimer::GetGlobal().GetAccumTime());

    std::int32_t iID = 0;
    if (!m_kFreeIDs.empty())
    {
        iID = m_kFreeIDs.back();
        m_kFreeIDs.pop_back();
    }
    else
        iID = m_iNextID++;
    auto kFound = m_kEntries.find(iID);
    if (kFound != m_kEntries.end())
    {
        Release(kFound->second);
        m_kEntries.erase(kFound);
    }
    m_kEntries[iID] = Entry{kName, pkObject, bOwn};
    return iID;
}

void CAppTimeLimitObjectManager::Update(float fCurrentTime, float fElapsed)
{
    // An object's update may register or remove others: walk a copy of the ids and look each up again.
    std::vector<std::int32_t> kIDs;
    kIDs.reserve(m_kEntries.size());
    for (const auto& kPair : m_kEntries)
        kIDs.push_back(kPair.first);
    for (std::int32_t iID : kIDs)
    {
        auto kFound = m_kEntries.find(iID);
        if (kFound == m_kEntries.end())
            continue;
        CAppTimeLimitBaseObject* pkObject = kFound->second.m_pkObject;
        if (!pkObject->Update(fCurrentTime, fElapsed))
        {
            // The object may have been removed or replaced during its own update, and a
            // replacement can carry the same id. The pointer is only compared, not followed, so a
            // new object under that id stays.
            kFound = m_kEntries.find(iID);
            if (kFound != m_kEntries.end() && kFound->second.m_pkObject == pkObject)
                RemoveById(iID);
        }
    }
}

void CAppTimeLimitObjectManager::DrawAll(NiRenderer* pkRenderer)
{
    // This walks the live map, unlike Update, so a Draw must not remove entries.
    for (auto& kPair : m_kEntries)
        kPair.second.m_pkObject->Draw(pkRenderer);
}

std::size_t CAppTimeLimitObjectManager::RemoveById(std::int32_t iID)
{
    auto kFound = m_kEntries.find(iID);
    if (kFound == m_kEntries.end())
        return m_kFreeIDs.size();
    // The copy keeps pointer and ownership flag after the erase. An unknown id changes nothing and
    // just returns the current number of free ids.
    Entry kEntry = kFound->second;
    m_kEntries.erase(kFound);
    m_kFreeIDs.push_back(iID);
    Release(kEntry);
    return m_kFreeIDs.size();
}

void CAppTimeLimitObjectManager::RemoveByName(const char* pcName)
{
    const std::string kName = pcName ? pcName : "";
    std::vector<Entry> kRemoved;
    for (auto kIt = m_kEntries.begin(); kIt != m_kEntries.end();)
    {
        if (kIt->second.m_kName == kName)
        {
            kRemoved.push_back(kIt->second);
            kIt = m_kEntries.erase(kIt);
        }
        else
            ++kIt;
    }
    // Releasing waits until the walk is over, as a destructor that removes entries could
    // invalidate the iterator.
    for (Entry& kEntry : kRemoved)
        Release(kEntry);
}

void CAppTimeLimitObjectManager::Clear()
{
    std::map<std::int32_t, Entry> kEntries;
    kEntries.swap(m_kEntries);
    for (auto& kPair : kEntries)
        Release(kPair.second);
    // The reset comes after the releases, so ids freed by destructors meanwhile are dropped as
    // well.
    m_kFreeIDs.clear();
    m_iNextID = 1;
}

CAppTimeLimitBaseObject* CAppTimeLimitObjectManager::Find(std::int32_t iID) const
{
    auto kFound = m_kEntries.find(iID);
    return kFound == m_kEntries.end() ? nullptr : kFound->second.m_pkObject;
}

CAppTimeLimitBaseObject* CAppTimeLimitObjectManager::FindByName(const char* pcName) const
{
    const std::string kName = pcName ? pcName : "";
    for (const auto& kPair : m_kEntries)
        if (kPair.second.m_kName == kName)
            return kPair.second.m_pkObject;
    return nullptr;
}
