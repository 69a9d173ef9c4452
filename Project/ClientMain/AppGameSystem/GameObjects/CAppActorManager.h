// CAppActorManager: the actors of the world by server object id. Owns them: an actor added is deleted when it is
// removed or when the manager goes. An AppSingletonBase singleton created on first use; main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "AppSingletonBase.h"
#include "CAppObjectBase.h"

class CAppActorBase;

class CAppActorManager : public AppSingletonBase<CAppActorManager>
{
public:
    static CAppActorManager* GetInstance();
    ~CAppActorManager() override;

    // Takes the actor; one of the same id is deleted first. Null is ignored.
    void AddActor(CAppActorBase* pkActor);
    CAppActorBase* GetActor(AppObjectID uiID, bool bIncludeAvatar = false) const;
    // Removes and deletes the actor of the id; false when there is none.
    bool RemoveActorByID(AppObjectID uiID);
    // The same, only for a CAppUserActor.
    bool RemoveUserActorByID(AppObjectID uiID);
    std::uint32_t GetActorCount() const { return static_cast<std::uint32_t>(m_kActors.size()); }

private:
    CAppActorManager();

    std::map<AppObjectID, std::unique_ptr<CAppActorBase>> m_kActors;
};
