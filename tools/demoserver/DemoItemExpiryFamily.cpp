// The demo server's period items: an item handed out with a period is taken away once the period is over, as the
// game's server does: the item removed message (7, 90) with reason 6 (the period is over) and the item's serial, to
// the connection that holds it. The client then shows its expiry notice. What each world slot is waiting for lives in
// its slot record, gone when the slot closes.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <utility>
#include <vector>

#include "DemoServer.h"
#include "NetPayloadWriters.h"

using nettest::PayloadBuilder;

namespace demoexpiry
{
constexpr std::uint8_t ITEM_FAMILY = 7;
constexpr std::uint8_t ITEM_REMOVED = 90;
constexpr std::uint32_t PERIOD_OVER = 6;

struct PeriodItem
{
    std::uint16_t m_usSerial;
    std::chrono::steady_clock::time_point m_kEnd;
};

// The period items a world slot holds, in its slot record.
struct SlotPeriods
{
    std::vector<PeriodItem> m_kItems;
};
} // namespace demoexpiry

void ScheduleDemoItemExpiry(DemoServer& kServer, const DemoRequest& kRequest, std::uint16_t usSerial,
                            std::uint32_t uiSeconds)
{
    kServer.Slot(kRequest).State<demoexpiry::SlotPeriods>().m_kItems.push_back(
        {usSerial, std::chrono::steady_clock::now() + std::chrono::seconds(uiSeconds)});
}

void RunDemoItemExpiries(DemoServer& kServer)
{
    const auto kNow = std::chrono::steady_clock::now();
    kServer.ForEachSlot(DemoServer::WORLD,
                        [&](DWORD dwSlot, DemoSlot& kRecord)
                        {
                            demoexpiry::SlotPeriods* pkPeriods = kRecord.FindState<demoexpiry::SlotPeriods>();
                            if (!pkPeriods)
                                return;
                            std::vector<demoexpiry::PeriodItem>& kItems = pkPeriods->m_kItems;
                            for (auto it = kItems.begin(); it != kItems.end();)
                            {
                                if (it->m_kEnd > kNow)
                                {
                                    ++it;
                                    continue;
                                }
                                const std::uint16_t usSerial = it->m_usSerial;
                                it = kItems.erase(it);
                                const DemoRequest kTo = {DemoServer::WORLD,        dwSlot,  demoexpiry::ITEM_FAMILY,
                                                         demoexpiry::ITEM_REMOVED, nullptr, 0};
                                kServer.Push(kTo, demoexpiry::ITEM_FAMILY, demoexpiry::ITEM_REMOVED,
                                             PayloadBuilder().U32(demoexpiry::PERIOD_OVER).U16(usSerial).Get());
                                std::printf("item %u: its period is over\n", unsigned(usSerial));
                                std::fflush(stdout);
                            }
                        });
}
