// Fuzzes the guild-war system behind the client's guild-war link: a message of the guild-war family (80) or the
// login answer of the switch (2/9) through the network manager's handler table, with the switch running from a
// step the first byte chooses (the client's world and windows are fakes that answer every request at once); then
// everything the system and the territory data hold is used: the reservation with its names, the owners, the
// rankings, the side records, the result the windows were given, and a few frames of the battle clock.
//
// Input: byte 0 the switch (bits 0-1: 0 to the battle server, 1 home, 2 on the battle field, 3 none; bits 2-5 the
// frames run before the message), byte 1 the family (bit 0: 2, else 80), byte 2 the subtype, then the payload.
#include <cstddef>
#include <cstdint>
#include <string>

#include <Win32Detail.h>
#include <windows.h>

#include "CAppClientGuildWarLinks.h"
#include "CAppDataRegistry.h"
#include "CAppGuildWarSystem.h"
#include "CAppNetworkManager.h"
#include "CGWTerritoryData.h"
#include "GuildWarTestFakes.h"
#include "NiEngineStartup.h"
#include "NiMainLibrary.h"

namespace
{
int SilentBox(HWND, const char*, const char*, UINT)
{
    return IDOK;
}

volatile std::size_t g_stSink = 0;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    NiMainLibrary::Register();
    NiEngineStartup();
    detail::SetMessageBoxHook(SilentBox);
    CAppDataRegistry::GetInstance();
    CAppNetworkManager::Create();
    CAppClientGuildWarLinks::Install();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pucData, std::size_t stSize)
{
    if (stSize < 3)
        return 0;
    GuildWarFakeWorld kWorld;
    kWorld.m_kPortals["BATTLE01/PORTAL000001"] = 7;
    kWorld.m_kPortals["HOME/HOMEGATE"] = 8;
    kWorld.m_bPortWarLoading = true;
    kWorld.m_bPortWarStage = (pucData[0] & 3) == 2;
    kWorld.m_kActors = {{1, 1, 0, 37}, {2, 1, 1, 37}, {3, 0, 2, 0}};
    CAppGuildWarWorld::Set(&kWorld);
    CGWTerritoryData::Create();
    CAppGuildWarSystem* pkWar = CAppGuildWarSystem::GetInstance();
    auto* pkForms = new GuildWarFakeForms;
    pkWar->SetForms(pkForms);
    switch (pucData[0] & 3)
    {
    case 0:
        pkWar->WarpBattleField();
        break;
    case 1:
        pkWar->WarpHome();
        break;
    case 2:
        pkWar->EnterWarField();
        break;
    default:
        break;
    }
    // The answers arrive at once: the switch moves a step per frame.
    const int iFrames = (pucData[0] >> 2) & 15;
    for (int i = 0; i < iFrames; ++i)
    {
        pkWar->Update(static_cast<float>(i), 0.5f);
        for (std::int32_t& iStatus : kWorld.m_aiStatus)
            if (iStatus == 3)
                iStatus = 0;
        kWorld.m_iLoginState = i > 6 ? 19 : 14;
    }

    const std::int32_t iFamily = (pucData[1] & 1) ? 2 : 80;
    const std::int32_t iSubtype = (pucData[1] & 1) ? 9 : pucData[2];
    CAppNetworkManager::GetInstance()->DispatchMessage(
        0, 0, iFamily, iSubtype, reinterpret_cast<const char*>(pucData + 3), static_cast<std::uint32_t>(stSize - 3));
    for (int i = 0; i < 8; ++i)
        pkWar->Update(static_cast<float>(i), 1.0f);
    // The delayed scores and result fire as the client's delayed actions would.
    kWorld.FireQueued();

    // Use everything the system and the data hold.
    std::size_t stSum = pkWar->GetPhase() + pkWar->GetOffenceScore() + pkWar->GetPointModelCount() +
                        static_cast<std::size_t>(pkWar->GetMode()) + pkWar->GetWarpStep();
    CGWTerritoryData* pkData = CGWTerritoryData::GetInstance();
    const CGWReservation& kReservation = pkData->GetReservation();
    stSum += kReservation.m_kBattleGroup.size() + kReservation.m_kBattlePortal.size() +
             kReservation.m_kHomeGroup.size() + kReservation.m_kHomePortal.size() + kReservation.m_kMembers.size();
    for (std::uint32_t i = 0; i < CGWTerritoryData::TERRITORY_COUNT; ++i)
    {
        stSum += pkData->GetOwner(i)->m_kGuildName.size() + pkData->GetTerritory(i)->m_kConquerGuild.size();
        for (const CGWRankEntry& kEntry : *pkData->GetRanking(i))
            stSum += kEntry.m_kGuildName.size() + kEntry.m_uiPoints;
    }
    for (std::uint32_t i = 0; i < 2; ++i)
        stSum += pkData->GetSide(i)->m_kGuildName.size() + pkData->GetSide(i)->m_kGuildNameUnits.size();
    for (const std::vector<CGWResultMember>& kMembers : pkForms->m_kResult.m_akMembers)
        for (const CGWResultMember& kMember : kMembers)
            stSum += kMember.m_kName.size() + kMember.m_ucPoints;
    for (const CGWRankEntry& kEntry : pkForms->m_kRanking)
        stSum += kEntry.m_kGuildName.size();
    for (const std::string& kLine : kWorld.m_kLog)
        stSum += kLine.size();
    g_stSink = g_stSink + stSum;

    CAppGuildWarSystem::DestroyInstance();
    CGWTerritoryData::DestroyInstance();
    CAppGuildWarWorld::Set(nullptr);
    return 0;
}
