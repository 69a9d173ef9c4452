// CAppCashItemExpirySystem: warnings before a period item in the bag or the equipment runs out (6, 3 and 1 hours,
// 30 and 10 minutes before its end, one CAppItemDateWarningTimer per slot), and the notice windows shown when the
// server takes an item away because its period is over (CAppItemDateNotice, closed by "CID_CLOSEITEMDATE_END").
//
// Expiry times are seconds since 1970 UTC against the item clock (CAppItemBase::Now); 0 and -1 mean none. Notice
// ids only grow, so an id never names two notices. Created on first use; main thread only; reaches the client
// through CAppItemDateServices (not owned; without it nothing is scheduled or shown).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "AppSingletonBase.h"
#include "CAppItemDateNotice.h"

class CAppItemBase;
class CAppItemDateServices;

class CAppCashItemExpirySystem : public AppSingletonBase<CAppCashItemExpirySystem>
{
public:
    static CAppCashItemExpirySystem* GetInstance();

    CAppCashItemExpirySystem();
    ~CAppCashItemExpirySystem() override;

    static void SetServices(CAppItemDateServices* pkServices) { ms_pkServices = pkServices; }
    static CAppItemDateServices* GetServices() { return ms_pkServices; }

    // The delay until the next warning of the item in (storage, slot) and its time text; 0 (text empty) when no
    // warning is due: no item, another storage, no expiry, or 600 seconds or less left.
    float ComputeWarning(std::int32_t iStorage, std::uint16_t usSlot, std::string& kTimeText) const;
    // Registers the slot's warning; false when there is none to give.
    bool ScheduleWarning(std::int32_t iStorage, std::uint16_t usSlot);
    void CancelWarning(std::int32_t iStorage, std::uint16_t usSlot);

    // Opens a notice for the item of the serial (before the inventory drops it); its id.
    std::int32_t ShowExpiryNotice(std::uint16_t usSerial);
    // Closes the notice of the id; an id no open notice has does nothing.
    void CloseExpiryNotice(std::int32_t iID);
    const CAppItemDateNotice* FindNotice(std::int32_t iID) const;
    std::size_t GetNoticeCount() const { return m_kNotices.size(); }

private:
    static const CAppItemBase* SlotItem(std::int32_t iStorage, std::uint16_t usSlot);

    static inline CAppItemDateServices* ms_pkServices = nullptr;
    std::int32_t m_iLastID = 0;
    std::map<std::int32_t, std::unique_ptr<CAppItemDateNotice>> m_kNotices;
};
