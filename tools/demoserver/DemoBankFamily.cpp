// The demo server's bank family: gelt deposited into the personal bank (35, 4) or taken out of it (35, 5) is
// answered with the result (35, 1 / 35, 3) and the bank's new balance (35, 6). Each world slot's balance starts at
// the download's 50,000; an amount the bank or the character cannot cover is refused with code 5 (not enough gelt).
#include <cstdint>
#include <cstdio>
#include <iterator>

#include "DemoPayload.h"
#include "DemoServer.h"

using nettest::PayloadBuilder;

namespace demobank
{
constexpr std::uint8_t FAMILY = 35;
constexpr std::uint32_t START_BALANCE = 50000;
// The download's gelt of the demo characters, which a deposit may not exceed.
constexpr std::uint32_t CHARACTER_GELT = DEMO_CHARACTER_GELT;
constexpr std::uint32_t NOT_ENOUGH_GELT = 5;

// A connection's bank.
struct BankState
{
    std::uint32_t m_uiBalance = START_BALANCE;
};

std::uint32_t Amount(const DemoRequest& kRequest)
{
    std::uint32_t ui = 0;
    for (int i = 11; i >= 8; --i)
        ui = (ui << 8) | kRequest.m_pucPayload[i];
    return ui;
}

void Answer(DemoServer& kServer, const DemoRequest& kRequest, bool bDeposit)
{
    if (!DemoSelectedCharacter(kServer, kRequest))
        return;
    std::uint32_t& uiBalance = kServer.Slot(kRequest).State<BankState>().m_uiBalance;
    const std::uint32_t uiAmount = Amount(kRequest);
    const bool bRefused = bDeposit ? uiAmount > CHARACTER_GELT : uiAmount > uiBalance;
    if (!bRefused)
        uiBalance = bDeposit ? uiBalance + uiAmount : uiBalance - uiAmount;
    std::printf("bank: %s %u%s, balance %u\n", bDeposit ? "deposit" : "withdraw", uiAmount, bRefused ? " refused" : "",
                uiBalance);
    std::fflush(stdout);
    kServer.Reply(kRequest, bDeposit ? 1 : 3, PayloadBuilder().U32(bRefused ? NOT_ENOUGH_GELT : 0).Get());
    if (!bRefused)
        kServer.Reply(kRequest, 6, PayloadBuilder().U32(0).U32(uiBalance).Get());
}

void OnDeposit(DemoServer& kServer, const DemoRequest& kRequest)
{
    Answer(kServer, kRequest, true);
}

void OnWithdraw(DemoServer& kServer, const DemoRequest& kRequest)
{
    Answer(kServer, kRequest, false);
}

const DemoHandler s_akHandlers[] = {{4, 12, OnDeposit}, {5, 12, OnWithdraw}};
} // namespace demobank

void RegisterBankFamily(DemoServer& kServer)
{
    kServer.RegisterFamily(demobank::FAMILY, demobank::s_akHandlers, std::size(demobank::s_akHandlers));
}
