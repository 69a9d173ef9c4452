// demoserver: a login and a world server for trying the client and for its tests. It speaks the login and lobby
// families from one table of handlers per family, with the accounts "demo" and "gm" (passwords as the names;
// authority 0 and 4), two worlds of three and two servers, and three characters per account in slots 0, 2 and 4.
//
//   demoserver [--login-port N] [--world-port N] [--log-folder DIR] [--hostile worlds|characters] [--crowd N]
//
// --hostile makes it a server the client must not trust: "worlds" answers the world list with a count of 65,535
// worlds and two entries, "characters" cuts the character list's last record short. --crowd N puts N more players
// and monsters in the town, walking and fighting (for measuring the town's frame with many actors).
//
// Port 0 (the default for the world, 3724 for the login server) picks a free port. It prints "login port N",
// "world port N" and "shop host http://127.0.0.1:N" (the cash mall's pages, always on a free port) once they
// listen, then one line per message; SIGTERM or SIGINT ends it with code 0.
// Exit code 1 when a port cannot be opened, 2 on usage.
#include "../ToolUsage.h"
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "DemoServer.h"

// The usage text: --help prints it; a wrong option or argument prints it on stderr (exit code 2).
constexpr const char* USAGE =
    "usage: demoserver [--login-port N] [--world-port N] [--log-folder DIR] [--hostile worlds|characters]\n"
    "                  [--crowd N]\n"
    "Runs a login and a world server on loopback ports for trying the client and for its tests.\n"
    "  --login-port N     the login server's port (default 3724; 0 picks a free port)\n"
    "  --world-port N     the world server's port (default 0: a free port)\n"
    "  --log-folder DIR   where the servers write their logs\n"
    "  --hostile KIND     a server the client must not trust: \"worlds\" claims 65,535 worlds, \"characters\" cuts\n"
    "                     the character list's last record short\n"
    "  --crowd N          N more players and monsters in the town, walking and fighting (0 to 1000; default 0)\n";

namespace
{
std::atomic<bool> s_bStop{false};

void OnSignal(int)
{
    s_bStop.store(true);
}

constexpr long MAX_CROWD = 1000;

bool ReadCrowd(const char* pc, std::uint32_t& uiCrowd)
{
    char* pcEnd = nullptr;
    const long lCrowd = std::strtol(pc, &pcEnd, 10);
    if (!*pc || *pcEnd || lCrowd < 0 || lCrowd > MAX_CROWD)
        return false;
    uiCrowd = static_cast<std::uint32_t>(lCrowd);
    return true;
}

bool ReadPort(const char* pc, WORD& usPort)
{
    char* pcEnd = nullptr;
    const long lPort = std::strtol(pc, &pcEnd, 10);
    if (!*pc || *pcEnd || lPort < 0 || lPort > 65535)
        return false;
    usPort = static_cast<WORD>(lPort);
    return true;
}
} // namespace

int main(int iArgc, char** ppcArgv)
{
    if (const int iExit = ToolUsage::Check(iArgc, ppcArgv, USAGE,
                                           {"--login-port", "--world-port", "--log-folder", "--hostile", "--crowd"});
        iExit >= 0)
        return iExit;
    WORD usLoginPort = 3724;
    WORD usWorldPort = 0;
    std::string kLogFolder = (std::filesystem::temp_directory_path() / "demoserver-logs").string();
    std::string kHostile;
    std::uint32_t uiCrowd = 0;
    for (int i = 1; i < iArgc; ++i)
    {
        const bool bValue = i + 1 < iArgc;
        if (bValue && !std::strcmp(ppcArgv[i], "--login-port") && ReadPort(ppcArgv[i + 1], usLoginPort))
            ++i;
        else if (bValue && !std::strcmp(ppcArgv[i], "--world-port") && ReadPort(ppcArgv[i + 1], usWorldPort))
            ++i;
        else if (bValue && !std::strcmp(ppcArgv[i], "--log-folder"))
            kLogFolder = ppcArgv[++i];
        else if (bValue && !std::strcmp(ppcArgv[i], "--hostile") &&
                 (!std::strcmp(ppcArgv[i + 1], "worlds") || !std::strcmp(ppcArgv[i + 1], "characters")))
            kHostile = ppcArgv[++i];
        else if (bValue && !std::strcmp(ppcArgv[i], "--crowd") && ReadCrowd(ppcArgv[i + 1], uiCrowd))
            ++i;
        else
        {
            std::fputs(USAGE, stderr);
            return 2;
        }
    }
    std::error_code kIgnored;
    std::filesystem::create_directories(kLogFolder, kIgnored);

    std::signal(SIGTERM, OnSignal);
    std::signal(SIGINT, OnSignal);
    DemoServer kServer;
    kServer.m_kHostile = kHostile;
    kServer.m_uiCrowd = uiCrowd;
    AddDemoAccounts(kServer);
    RegisterLoginFamily(kServer);
    RegisterLobbyFamily(kServer);
    RegisterDownloadFamily(kServer);
    RegisterMoveRequests(kServer);
    RegisterChatFamily(kServer);
    RegisterGroundFamily(kServer);
    RegisterItemFamily(kServer);
    RegisterShipFamily(kServer);
    RegisterFightFamily(kServer);
    RegisterSeaSailing(kServer);
    RegisterLevelTrialFamily(kServer);
    RegisterSocialFamilies(kServer);
    RegisterPartyBattle(kServer);
    RegisterTradeFamily(kServer);
    RegisterMailFamily(kServer);
    RegisterMarketFamily(kServer);
    RegisterBankFamily(kServer);
    RegisterItemServiceFamily(kServer);
    RegisterWarFamily(kServer);
    RegisterGuildFamily(kServer);
    RegisterNpcDialogRequests(kServer);
    RegisterQuestFamily(kServer);
    RegisterPetFamily(kServer);
    RegisterTownEquipment(kServer);
    RegisterPortWarFamily(kServer);
    RegisterCommerceFamily(kServer);
    const std::string kShopHost = RegisterCashFamily(kServer);
    if (!kServer.Start(usLoginPort, usWorldPort, kLogFolder.c_str()))
    {
        std::fprintf(stderr, "demoserver: cannot listen (login port %u, world port %u)\n", usLoginPort, usWorldPort);
        return 1;
    }
    std::printf("login port %u\nworld port %u\nshop host %s\n", kServer.GetLoginPort(), kServer.GetWorldPort(),
                kShopHost.c_str());
    std::fflush(stdout);
    kServer.Run(s_bStop);
    kServer.Shutdown();
    StopCashFamily();
    std::printf("demoserver: stopped\n");
    return 0;
}
