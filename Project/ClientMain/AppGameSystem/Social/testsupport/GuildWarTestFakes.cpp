/*
 * Delivers the world fake's queued scores and results to the singleton war system, and holds its
 * log queries, two longer log formats and the portal lookup.
 */
#include "GuildWarTestFakes.h"

#include <algorithm>
#include <cstdio>

#include "CAppGuildWarSystem.h"

void GuildWarFakeWorld::FireQueued()
{
    CAppGuildWarSystem* pkWar = CAppGuildWarSystem::GetInstance();
    // All scores are handed on before any result, however the two kinds were interleaved when
    // queued.
    for (const auto& kScores : m_kQueuedScores)
        pkWar->SetScores(kScores.first, kScores.second);
    for (const CGWBattleResult& kResult : m_kQueuedResults)
        pkWar->ShowResult(kResult);
    // Emptying both queues keeps a second call from delivering the same entries again.
    m_kQueuedScores.clear();
    m_kQueuedResults.clear();
}

bool GuildWarFakeWorld::Has(const std::string& kLine) const
{
    return std::find(m_kLog.begin(), m_kLog.end(), kLine) != m_kLog.end();
}

std::size_t GuildWarFakeWorld::Count(const std::string& kLine) const
{
    return static_cast<std::size_t>(std::count(m_kLog.begin(), m_kLog.end(), kLine));
}

void GuildWarFakeWorld::ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs)
{
    std::string kLine = std::string("msg ") + pcKey;
    for (const std::string& kArg : kArgs)
        kLine += "|" + kArg;
    Add(kLine);
}

void GuildWarFakeWorld::SetNameColor(std::uint32_t uiObjectID, float fR, float fG, float fB, float)
{
    char acLine[96];
    // Two fixed decimals keep the line predictable, as in "colour 1000 1.00 0.50 0.00"; the fourth
    // component is dropped.
    std::snprintf(acLine, sizeof(acLine), "colour %u %.2f %.2f %.2f", uiObjectID, fR, fG, fB);
    Add(acLine);
}

bool GuildWarFakeWorld::FindPortal(const std::string& kGroup, const std::string& kPortal, std::uint16_t& usID)
{
    auto kFound = m_kPortals.find(kGroup + "/" + kPortal);
    // An unknown portal leaves usID untouched.
    if (kFound == m_kPortals.end())
        return false;
    usID = kFound->second;
    return true;
}
