// CAppObjectRegistry: every world object the server announced, by its 32-bit server object id. This is the
// registry's least form (lookup, registration, removal, clearing); the frame set, the iteration cursor and the
// camera-sorted order come with the world objects.
//
// The registry does not own objects: the object managers do. Main thread inside the main loop's hold of the global
// lock, or a loader-thread command under the same lock.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "AppSingletonBase.h"
#include "CAppObjectBase.h"

class CAppObjectRegistry : public AppSingletonBase<CAppObjectRegistry>
{
public:
    CAppObjectRegistry() = default;
    ~CAppObjectRegistry() override = default;
    static CAppObjectRegistry* GetInstance();

    // Null when the id is not registered.
    CAppObjectBase* GetObject(AppObjectID uiObjectID) const;
    // A registered id keeps its first object.
    void Register(AppObjectID uiObjectID, CAppObjectBase* pkObject);
    // Whether the id was there.
    bool Unregister(AppObjectID uiObjectID);
    void Clear() { m_kObjects.clear(); }
    uint32_t GetCount() const { return static_cast<uint32_t>(m_kObjects.size()); }

private:
    std::unordered_map<AppObjectID, CAppObjectBase*> m_kObjects;
};
