// CAppTimeLimitObjectManager: the registry of short-lived screen objects by name. Each registration gets an id; a
// duplicate policy decides what happens when an object of the same name is registered already (refuse, allow, or
// replace it). Owned objects are deleted when their entry goes; the others are only dropped. Ids freed by an
// expired object or RemoveById are reused last-in first-out; ids removed by name are not.
//
// An AppSingletonBase singleton; the town and ocean idle states update and draw it, their exit states clear it.
// Main thread only. Add reports refusal as id 0: ids start at 1.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "AppSingletonBase.h"

class CAppTimeLimitBaseObject;
class NiRenderer;

class CAppTimeLimitObjectManager : public AppSingletonBase<CAppTimeLimitObjectManager>
{
public:
    enum
    {
        POLICY_REFUSE = 0,
        POLICY_ALLOW = 1,
        POLICY_REPLACE = 2
    };

    // The manager, created on first use.
    static CAppTimeLimitObjectManager* GetInstance();

    CAppTimeLimitObjectManager();
    ~CAppTimeLimitObjectManager() override;

    // The new entry's id, or 0 when the object is null or the policy refused it (an owned refused object is then
    // deleted, so the caller never keeps a dangling pointer). The object's start time is the frame timer's
    // accumulated time.
    std::int32_t Add(CAppTimeLimitBaseObject* pkObject, const char* pcName, std::int32_t iPolicy, bool bOwn);
    // Every object's Update; those answering false are removed by id.
    void Update(float fCurrentTime, float fElapsed);
    void DrawAll(NiRenderer* pkRenderer);
    // Removes the entry and frees its id; the number of free ids.
    std::size_t RemoveById(std::int32_t iID);
    // Removes every entry of the name; their ids are not reused.
    void RemoveByName(const char* pcName);
    // Every entry goes, the free ids too; ids start again at 1.
    void Clear();

    // Null when no entry has the id or the name.
    CAppTimeLimitBaseObject* Find(std::int32_t iID) const;
    CAppTimeLimitBaseObject* FindByName(const char* pcName) const;
    std::size_t GetCount() const { return m_kEntries.size(); }

private:
    struct Entry
    {
        std::string m_kName;
        CAppTimeLimitBaseObject* m_pkObject = nullptr;
        bool m_bOwn = false;
    };
    static void Release(Entry& kEntry);

    std::map<std::int32_t, Entry> m_kEntries;
    std::vector<std::int32_t> m_kFreeIDs;
    std::int32_t m_iNextID = 1;
};
