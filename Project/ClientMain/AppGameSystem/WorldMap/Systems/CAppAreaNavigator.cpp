/*
 * Plans a route over a dense cost matrix with Dijkstra's algorithm and walks it one map at a time.
 * StartNavigation clears the state, resolves both map codes to table rows, has ComputeRoute store
 * the route backwards and then orders the first walk through NextLeg. Each further NextLeg call
 * moves m_iRoutePos one entry towards the target at position 0, so it is meant to run once per map
 * entered. Matrix rows, route entries and table positions are used interchangeably, so a row's
 * m_iIndex has to equal its position in the table. Dead ends finish in Reset, after which NextLeg
 * does nothing until a new start.
 */
#include "CAppAreaNavigator.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "AppIniUtil.h"
#include "AppWorldTables.h"
#include "CAppDataTableManager.h"
#include "CAppMapInfo.h"
#include "CAppMapInfoTable.h"
#include "CAppMapLoader.h"
#include "CAppObjectServices.h"
#include "CAppObjectWorldServices.h"
#include "CAppWorldMapHooks.h"
#include "CAppWorldMapSystem.h"
#include "NiVector3.h"
#include "win32crt.h"

namespace
{
CAppAreaNavigator::RowSource s_pfnRows = nullptr;

// A fixed-width text field of a table row, without the bytes past its terminator.
std::string NaviField(const char* pcText, std::size_t stSize)
{
    // strnlen bounds the read, because a field filled to its last byte has no terminator.
    return std::string(pcText, strnlen(pcText, stSize));
}

// A portal entry's coordinate that the file does not give reads as this.
constexpr float MISSING_COORDINATE = 4294967296.0f;
} // namespace

// Has to be called before the singleton is created to affect the costs, which the constructor
// copies once; row lookups use a new source immediately.
void CAppAreaNavigator::SetRowSource(RowSource pfnSource)
{
    s_pfnRows = pfnSource;
}

const CAppMapNaviRecord* CAppAreaNavigator::Row(std::int32_t iPos)
{
    // The range test also protects the narrowing below, where -1 would become 65535.
    if (iPos < 0 || iPos >= AREA_COUNT)
        return nullptr;
    if (s_pfnRows)
        return s_pfnRows(static_cast<std::uint16_t>(iPos));
    CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    return pkTables ? pkTables->GetMapNaviRecord(static_cast<std::uint16_t>(iPos)) : nullptr;
}

const CAppMapNaviRecord* CAppAreaNavigator::FindRow(const char* pcCode)
{
    // An empty code is refused here, as it would otherwise match a row whose code field is empty.
    if (!pcCode || !*pcCode)
        return nullptr;
    for (std::int32_t i = 0; i < AREA_COUNT; ++i)
    {
        const CAppMapNaviRecord* pkRow = Row(i);
        // A missing row ends the search, so rows behind a gap are not found, whereas a row with a
        // bad index is merely skipped.
        if (!pkRow)
            break;
        // A row whose area index lies outside the matrix could never be routed to or from.
        if (pkRow->m_iIndex < 0 || pkRow->m_iIndex >= AREA_COUNT)
            continue;
        if (_stricmp(NaviField(pkRow->m_kHead.m_acCode, sizeof pkRow->m_kHead.m_acCode).c_str(), pcCode) == 0)
            return pkRow;
    }
    return nullptr;
}

CAppAreaNavigator* CAppAreaNavigator::GetInstance()
{
    if (ms_pkInstance == nullptr)
        ms_pkInstance = new CAppAreaNavigator;
    return ms_pkInstance;
}

CAppAreaNavigator::CAppAreaNavigator()
{
    ms_pkInstance = this;
    for (std::int32_t i = 0; i < AREA_COUNT; ++i)
    {
        const CAppMapNaviRecord* pkRow = Row(i);
        // A missing row gets no connection in every column, so no route leads onwards from that
        // area.
        for (std::int32_t j = 0; j < AREA_COUNT; ++j)
            m_aaiCost[i][j] = pkRow ? pkRow->m_aiMaps[j] : NO_CONNECTION;
    }
    Reset();
}

CAppAreaNavigator::~CAppAreaNavigator() = default;

void CAppAreaNavigator::Reset()
{
    m_iRoutePos = 0;
    // This flag is what stops later NextLeg calls. The stored target and its code are left
    // untouched.
    m_bActive = false;
    m_bHasTarget = false;
    for (std::int32_t i = 0; i < AREA_COUNT; ++i)
    {
        m_aiVisited[i] = 0;
        m_aiDistance[i] = NO_CONNECTION;
        m_aiPredecessor[i] = 0;
        // -1 is no valid row position, so Row answers null for an entry the route did not fill.
        m_aiRoute[i] = -1;
    }
}

void CAppAreaNavigator::GiveUp(const char* pcKey)
{
    if (pcKey)
        CAppObjectWorldServices::Get().DispatchMessage(pcKey);
    Reset();
}

void CAppAreaNavigator::StartNavigation(const Target& kTarget)
{
    // ComputeRoute relies on this: it expects nothing visited and every distance at NO_CONNECTION.
    Reset();
    m_bActive = true;
    m_bHasTarget = true;
    m_kTarget = kTarget;
    m_kTargetCode = CAppWorldMapSystem::LowercaseName(kTarget.m_kMapCode.c_str());

    CAppMapInfoTable* pkMaps = CAppMapInfoTable::GetInstancePointer();
    const CAppMapInfo* pkCurrent = pkMaps ? pkMaps->GetCurrentMapInfo() : nullptr;
    const CAppMapNaviRecord* pkStart = pkCurrent ? FindRow(pkCurrent->GetMapCode()) : nullptr;
    // The navigation is already marked active here, so a failure has to go through GiveUp to
    // switch it off again.
    if (!pkStart)
        return GiveUp("ERR_WRONGAREA");
    const CAppMapNaviRecord* pkTarget = FindRow(m_kTargetCode.c_str());
    if (!pkTarget)
        return GiveUp("NAVI_NOMOVE_MSG");
    ComputeRoute(pkStart->m_iIndex, pkTarget->m_iIndex);
    NextLeg();
}

void CAppAreaNavigator::ComputeRoute(std::int32_t iStart, std::int32_t iTarget)
{
    m_iStart = iStart;
    m_iTarget = iTarget;
    // With the start as everyone's first predecessor, an unreachable target yields the two-entry
    // route target, start, which NextLeg then handles like a direct neighbour.
    for (std::int32_t i = 0; i < AREA_COUNT; ++i)
        m_aiPredecessor[i] = iStart;
    m_aiDistance[iStart] = 0;

    for (std::int32_t iPass = 0; iPass < AREA_COUNT; ++iPass)
    {
        // The unvisited area nearest the start; the strict comparison keeps the lowest index among equals.
        std::int32_t iNearest = -1;
        // Starting at NO_CONNECTION means an area at 10000 is never picked; once only such areas
        // remain, iNearest stays -1 and the search ends.
        std::int32_t iBest = NO_CONNECTION;
        for (std::int32_t i = 0; i < AREA_COUNT; ++i)
            if (!m_aiVisited[i] && m_aiDistance[i] < iBest)
            {
                iBest = m_aiDistance[i];
                iNearest = i;
            }
        if (iNearest < 0)
            break;
        m_aiVisited[iNearest] = 1;
        for (std::int32_t j = 0; j < AREA_COUNT; ++j)
        {
            // Summed in 64 bits and held at the no-connection value: a large table cost cannot wrap around.
            const std::int64_t llSum = std::int64_t(m_aiDistance[iNearest]) + m_aaiCost[iNearest][j];
            const std::int32_t iSum = std::int32_t(std::clamp<std::int64_t>(llSum, INT32_MIN, NO_CONNECTION));
            // If area 2 costs 500 directly and area 1 costs 100, a cost of 150 from 1 to 2 gives
            // 250 and makes 1 the predecessor of 2. A sum of 9000 + 1500 is held at 10000 and so
            // never improves an unreached area.
            if (iSum < m_aiDistance[j])
            {
                m_aiDistance[j] = iSum;
                m_aiPredecessor[j] = iNearest;
            }
        }
    }

    // Target first, then its predecessors back to the start. A chain that does not reach the start within the
    // table (negative costs can make one) ends with the start all the same.
    std::int32_t iCount = 0;
    m_aiRoute[iCount++] = iTarget;
    std::int32_t iArea = iTarget;
    while (iArea != iStart && iCount < AREA_COUNT)
    {
        iArea = m_aiPredecessor[iArea];
        if (iArea != iStart && iCount == AREA_COUNT - 1)
            iArea = iStart;
        m_aiRoute[iCount++] = iArea;
    }
    // Points at the start entry: the route 2, 1, 0 from area 0 to area 2 gives position 2. When
    // start and target are the same area there is one entry and the position is 0.
    m_iRoutePos = iCount - 1;
}

void CAppAreaNavigator::MoveTo(float fX, float fY)
{
    CAppWorldMapHooks::Get().MoveAvatar(NiVector3(fX, fY, 0.0f));
}

void CAppAreaNavigator::NextLeg()
{
    CAppWorldMapHooks& kHooks = CAppWorldMapHooks::Get();
    // Returning before the route position changes means a call without an avatar does not use up a
    // step.
    if (!m_bActive || !kHooks.HasAvatar())
        return;
    CAppMapInfoTable* pkMaps = CAppMapInfoTable::GetInstancePointer();
    const CAppMapInfo* pkCurrent = pkMaps ? pkMaps->GetCurrentMapInfo() : nullptr;
    const CAppMapNaviRecord* pkRow = pkCurrent ? FindRow(pkCurrent->GetMapCode()) : nullptr;
    const CAppMapNaviRecord* pkNext = nullptr;
    if (m_iRoutePos > 0)
    {
        // The entry at the old position is the map being left, so the step comes first and pkNext
        // is the map to head for.
        --m_iRoutePos;
        pkNext = Row(m_aiRoute[m_iRoutePos]);
        if (!pkNext)
            return Reset();
    }
    if (!pkRow)
        return Reset();

    // Arrival is decided by the map code, not by the route position, so reaching the target map
    // early also finishes the navigation.
    if (_stricmp(pkCurrent->GetMapCode(), m_kTargetCode.c_str()) == 0)
    {
        const float fX = m_kTarget.m_fX, fY = m_kTarget.m_fY;
        // The navigation ends before the final walk is ordered, so IsActive is already false when
        // the avatar is sent off.
        Reset();
        return MoveTo(fX, fY);
    }
    // The route is used up but this is not the target map: the navigation ends without a message.
    if (!pkNext)
        return Reset();

    const std::string kIsland = NaviField(pkRow->m_acParentIsland, sizeof pkRow->m_acParentIsland);
    // The navigation stays active after this walk, so the next call continues from the map reached
    // by then.
    if (kIsland != NaviField(pkNext->m_acParentIsland, sizeof pkNext->m_acParentIsland))
        return MoveTo(pkRow->m_fHarbourMasterX, pkRow->m_fHarbourMasterY);

    const std::string kNextCode = NaviField(pkNext->m_kHead.m_acCode, sizeof pkNext->m_kHead.m_acCode);
    // The first entry naming the next map decides. If its portal has no usable position, later
    // entries are not tried and the player gets the message below.
    for (const auto& kEntry : pkRow->m_akTargets)
    {
        if (NaviField(kEntry.m_acArea, sizeof kEntry.m_acArea) != kNextCode)
            continue;
        const std::string kSection = NaviField(kEntry.m_acPortal, sizeof kEntry.m_acPortal);
        const std::string kFile = CAppMapLoader::GetMapResourceFile(pkCurrent, "_portal.ini");
        // The default is 2 to the power of 32, which a float holds exactly, so the equality test
        // below can recognise it.
        const float fX = GetINI_Float(kFile.c_str(), kSection.c_str(), "pos.x", MISSING_COORDINATE);
        const float fY = GetINI_Float(kFile.c_str(), kSection.c_str(), "pos.y", MISSING_COORDINATE);
        // A portal the file does not place cannot be walked to.
        if (kSection.empty() || fX == MISSING_COORDINATE || fY == MISSING_COORDINATE)
            break;
        return MoveTo(fX, fY);
    }
    // No portal entry leads to the next map: the player is told instead of walking off to nowhere.
    GiveUp("NAVI_NOMOVE_MSG");
}
