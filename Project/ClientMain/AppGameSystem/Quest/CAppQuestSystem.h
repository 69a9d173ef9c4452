// CAppQuestSystem: the quest system singleton. Here it keeps what the server says of the guard NPCs that escort
// quests follow: the last value sent for each guard id.
//
// Created on first use; main thread, or a loader-thread command under the global lock.
#pragma once

#include <cstdint>
#include <map>

#include "AppSingletonBase.h"

class CAppQuestSystem : public AppSingletonBase<CAppQuestSystem>
{
public:
    static CAppQuestSystem* GetInstance();

    CAppQuestSystem();
    ~CAppQuestSystem() override;

    // The guard of that id takes the value (a later value replaces it).
    void SetGuardInfo(std::uint32_t uiGuardID, std::int32_t iValue);
    // False when the server has named no such guard.
    bool GetGuardInfo(std::uint32_t uiGuardID, std::int32_t& iValue) const;

private:
    std::map<std::uint32_t, std::int32_t> m_kGuards;
};
