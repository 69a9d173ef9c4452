// Family 2 of the demo server: the account login, the world list and the world server's address.
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

#include "DemoServer.h"
#include "NetPayloadWriters.h"

using nettest::PayloadBuilder;

namespace loginfamily
{
constexpr std::uint8_t FAMILY = 2;
constexpr std::uint32_t LOGIN_SUCCESS = 0;
constexpr std::uint32_t LOGIN_NOT_EXIST_DEGREE = 17;
constexpr std::uint32_t LOGIN_SERVER_CLOSED = 1;

// A zero-terminated text of a fixed field; a field without terminator gives "" (the client always sends one).
std::string FieldText(const std::uint8_t* puc, std::size_t stField)
{
    const void* pvEnd = std::memchr(puc, 0, stField);
    return pvEnd ? std::string(reinterpret_cast<const char*>(puc), static_cast<const std::uint8_t*>(pvEnd) - puc)
                 : std::string();
}

bool SameText(const std::string& kA, const std::string& kB)
{
    // Compares every byte of the longer text, so the time taken does not tell how much of a password matched.
    const std::size_t stLength = std::max(kA.size(), kB.size());
    unsigned uiDiffer = kA.size() != kB.size() ? 1u : 0u;
    for (std::size_t i = 0; i < stLength; ++i)
        uiDiffer |= static_cast<unsigned>((i < kA.size() ? kA[i] : 0) ^ (i < kB.size() ? kB[i] : 0));
    return uiDiffer == 0;
}

void OnLogin(DemoServer& kServer, const DemoRequest& kRequest)
{
    // A login on the world set would make its slot an entered one without the entry keys.
    if (kRequest.m_dwServer != DemoServer::LOGIN)
    {
        std::printf("  refused: a login on the world set\n");
        return;
    }
    const std::string kName = FieldText(kRequest.m_pucPayload + 4, 17);
    const std::string kPassword = FieldText(kRequest.m_pucPayload + 21, 17);
    const DemoAccount* pkAccount = kServer.FindAccount(kName);
    if (!pkAccount || !SameText(pkAccount->m_kPassword, kPassword))
    {
        std::printf("  login refused\n");
        kServer.Reply(kRequest, 2, PayloadBuilder().U32(LOGIN_NOT_EXIST_DEGREE).Get());
        return;
    }
    const std::uint32_t uiKey = kServer.NewKey();
    DemoSlot& kSlot = kServer.Slot(kRequest);
    kSlot.m_kAccount = kName;
    kSlot.m_uiLoginKey = uiKey;
    std::printf("  login of \"%s\", authority %u\n", kName.c_str(), pkAccount->m_uiAuthority);
    kServer.Reply(kRequest, 2, PayloadBuilder().U32(LOGIN_SUCCESS).U32(uiKey).U32(pkAccount->m_uiAuthority).Get());
}

bool LoggedIn(DemoServer& kServer, const DemoRequest& kRequest)
{
    if (const DemoSlot* pkSlot = kServer.FindSlot(DemoServer::LOGIN, kRequest.m_dwSlot);
        kRequest.m_dwServer == DemoServer::LOGIN && pkSlot && pkSlot->IsEntered())
        return true;
    std::printf("  refused: not logged in\n");
    return false;
}

void OnWorldList(DemoServer& kServer, const DemoRequest& kRequest)
{
    if (!LoggedIn(kServer, kRequest))
        return;
    if (kServer.GetHostile() == "worlds")
    {
        // 65,535 worlds claimed, two entries sent.
        std::printf("  hostile world list\n");
        kServer.Reply(kRequest, 4, nettest::PayloadBuilder().U32(0).U16(0).U16(65535).Fill(84).Get());
        return;
    }
    kServer.Reply(kRequest, 4, nettest::WorldListPayload(nettest::SampleWorlds()));
}

void OnSelectServer(DemoServer& kServer, const DemoRequest& kRequest)
{
    if (!LoggedIn(kServer, kRequest))
        return;
    const std::uint16_t usIndex =
        static_cast<std::uint16_t>(kRequest.m_pucPayload[0] | (kRequest.m_pucPayload[1] << 8));
    std::size_t stServers = 0;
    for (const nettest::ListedWorld& kWorld : nettest::SampleWorlds())
        stServers += kWorld.m_kServers.size();
    if (usIndex >= stServers)
    {
        kServer.Reply(kRequest, 6, PayloadBuilder().U32(LOGIN_SERVER_CLOSED).U32(0).U16(0).U32(0).Get());
        return;
    }
    // Every listed server is this process's world set on the loopback address.
    const std::uint32_t uiEntryKey = kServer.NewKey();
    const DemoSlot& kSlot = kServer.Slot(kRequest);
    kServer.AddPendingEntry(uiEntryKey, kSlot.m_uiLoginKey, kSlot.m_kAccount);
    kServer.Reply(kRequest, 6,
                  PayloadBuilder().U32(0).U8(127).U8(0).U8(0).U8(1).U16(kServer.GetWorldPort()).U32(uiEntryKey).Get());
}

const DemoHandler s_akHandlers[] = {
    {1, 38, OnLogin},
    {3, 1, OnWorldList},
    {5, 2, OnSelectServer},
};
} // namespace loginfamily

void RegisterLoginFamily(DemoServer& kServer)
{
    kServer.RegisterFamily(loginfamily::FAMILY, loginfamily::s_akHandlers, std::size(loginfamily::s_akHandlers));
}
