/*
 * Maps each watched object to the watchers that want to hear of its destruction. Watch and Unwatch
 * edit that map under one lock and keep the object's m_bLinkWatched true while it has an entry.
 * ObjectDestroyed removes the entry and then tells the watchers to forget the object.
 */
#include "NiLinkWatch.h"

#include "NiAVObject.h"
#include "NiEngineLock.h"
#include "NiEngineLockGuard.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace
{
struct LinkWatchTable
{
    NiEngineLock kLock;
    std::unordered_map<const NiAVObject*, std::vector<NiLinkWatcher*>> kWatchers;
};

// Created on first use and kept for the life of the process: objects may die during static destruction.
LinkWatchTable& GetTable()
{
    static LinkWatchTable* s_pkTable = new LinkWatchTable;
    return *s_pkTable;
}
} // namespace

void NiLinkWatch::Watch(NiLinkWatcher* pkWatcher, NiAVObject* pkObject)
{
    if (!pkWatcher || !pkObject)
        return;
    LinkWatchTable& kTable = GetTable();
    NiEngineLockGuard kGuard(kTable.kLock);
    // Duplicates are kept: a watcher added twice needs two Unwatch calls before it is gone.
    kTable.kWatchers[pkObject].push_back(pkWatcher);
    pkObject->m_bLinkWatched = true;
}

void NiLinkWatch::Unwatch(NiLinkWatcher* pkWatcher, NiAVObject* pkObject)
{
    if (!pkWatcher || !pkObject)
        return;
    LinkWatchTable& kTable = GetTable();
    NiEngineLockGuard kGuard(kTable.kLock);
    auto kFound = kTable.kWatchers.find(pkObject);
    if (kFound == kTable.kWatchers.end())
        return;
    std::vector<NiLinkWatcher*>& kList = kFound->second;
    auto kEntry = std::find(kList.begin(), kList.end(), pkWatcher);
    // Removes one registration by moving the last into its place, so list order is not kept.
    if (kEntry != kList.end())
    {
        *kEntry = kList.back();
        kList.pop_back();
    }
    if (kList.empty())
    {
        kTable.kWatchers.erase(kFound);
        pkObject->m_bLinkWatched = false;
    }
}

void NiLinkWatch::Rewatch(NiLinkWatcher* pkWatcher, NiAVObject* pkOld, NiAVObject* pkNew)
{
    if (pkOld == pkNew)
        return;
    // Null on either side is skipped by the callee. The lock is taken twice, so another thread may
    // briefly see both registrations.
    Watch(pkWatcher, pkNew);
    Unwatch(pkWatcher, pkOld);
}

unsigned int NiLinkWatch::GetWatchCount(const NiAVObject* pkObject)
{
    LinkWatchTable& kTable = GetTable();
    NiEngineLockGuard kGuard(kTable.kLock);
    auto kFound = kTable.kWatchers.find(pkObject);
    return kFound == kTable.kWatchers.end() ? 0u : static_cast<unsigned int>(kFound->second.size());
}

void NiLinkWatch::ObjectDestroyed(NiAVObject* pkObject)
{
    std::vector<NiLinkWatcher*> kList;
    {
        LinkWatchTable& kTable = GetTable();
        NiEngineLockGuard kGuard(kTable.kLock);
        auto kFound = kTable.kWatchers.find(pkObject);
        if (kFound != kTable.kWatchers.end())
        {
            // Taken out under the lock but called after its release, so a callback that uses Watch
            // or Unwatch cannot alter the list being walked.
            kList.swap(kFound->second);
            kTable.kWatchers.erase(kFound);
        }
        pkObject->m_bLinkWatched = false;
    }
    // std::unique drops only neighbouring equals, hence the sort: B, A, B becomes A, B, B and then
    // A, B, giving one call per watcher.
    std::sort(kList.begin(), kList.end());
    kList.erase(std::unique(kList.begin(), kList.end()), kList.end());
    for (NiLinkWatcher* pkWatcher : kList)
        pkWatcher->ForgetLinkedObject(pkObject);
}
