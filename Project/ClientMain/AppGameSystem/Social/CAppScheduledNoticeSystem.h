// CAppScheduledNoticeSystem: the server's scheduled notices by id; the world stages' updates drive their line
// cycles, which show through the GM notice display. The family 9 and 17 handlers add, replace and remove notices
// through the client's chat link. Owns its notices; reaches the client through CAppScheduledNoticeServices (not
// owned; without it Update does nothing). Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "AppSingletonBase.h"

class CAppScheduledNotice;
class CAppScheduledNoticeServices;

class CAppScheduledNoticeSystem : public AppSingletonBase<CAppScheduledNoticeSystem>
{
public:
    static CAppScheduledNoticeSystem* GetInstance();
    CAppScheduledNoticeSystem();
    ~CAppScheduledNoticeSystem() override;

    static void SetServices(CAppScheduledNoticeServices* pkServices);
    static CAppScheduledNoticeServices* GetServices();

    // Takes ownership; a notice of the same id is deleted and replaced; null is ignored.
    void AddNoticeRecord(CAppScheduledNotice* pkNotice);
    void RemoveNoticeRecord(std::uint32_t uiID);
    void RemoveAllNotices();
    // Every notice's update with the frame's elapsed seconds, in id order.
    void Update(float fDelta);

    std::uint32_t GetCount() const { return static_cast<std::uint32_t>(m_kNotices.size()); }
    const CAppScheduledNotice* Find(std::uint32_t uiID) const;

private:
    std::map<std::uint32_t, std::unique_ptr<CAppScheduledNotice>> m_kNotices;
};
