// Fuzzes the area navigator and the map views' NPC lists: the input gives the navigation table's rows (a row count
// byte, then each 248-byte row: costs, area index, portal entries, harbour master and island), a byte choosing the
// current map among four, the 12-byte target map code, and an NPC entry list (a count byte and 20-byte entries).
// The navigator routes and walks every leg as the maps change along its route; each leg must stay inside the
// table. The NPC list is parsed and placed on a world view through both marker kinds, and every marker is hovered.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "AppWorldTables.h"
#include "CAppAreaNavigator.h"
#include "CAppDataRegistry.h"
#include "CAppMapInfo.h"
#include "CAppMapInfoTable.h"
#include "CAppPathManager.h"
#include "CAppWorldMapHooksStub.h"
#include "CAppWorldMapView.h"
#include "NiEngineStartup.h"
#include "NiMainLibrary.h"
#include "NiVector3.h"
#include "UIRect.h"

namespace
{
// The rows of the current input. Row hands out pointers into this vector, so it is refilled only
// at the start of an input, before a route is started.
std::vector<CAppMapNaviRecord> s_kRows;

// Installed as the navigator's row source. A position at or past the row count gives null: with
// three rows, positions 0 to 2 have a row and 3 has none.
const CAppMapNaviRecord* Row(std::uint16_t usPos)
{
    return usPos < s_kRows.size() ? &s_kRows[usPos] : nullptr;
}

// Reports an avatar each time and accepts each move, so routing is not stopped here. The move
// count runs on across inputs, because the harness that holds it is static.
struct FuzzHooks : public CAppWorldMapHooksStub
{
    bool HasAvatar() const override { return true; }
    bool MoveAvatar(const NiVector3&) override
    {
        ++m_uiMoves;
        return true;
    }
    std::uint32_t m_uiMoves = 0;
};

// Each code is used three ways that must agree: as the id in the XML, in the folder and file
// names, and after "map_" as the name given to SetCurrentMap.
const char* const s_apcMaps[4] = {"aa", "bb", "cc", "dd"};

// Built once, at the first input, and torn down at exit. It owns the temporary map folder and the
// hooks object that CAppWorldMapHooks points to.
struct Harness
{
    Harness()
    {
        NiMainLibrary::Register();
        NiEngineStartup();
        // The process id in the name keeps fuzzers running side by side from writing into, or
        // deleting, each other's folder.
        m_kRoot = std::filesystem::temp_directory_path() / ("fuzz_navigator_" + std::to_string(getpid()));
        std::filesystem::create_directories(m_kRoot / "Map");
        CAppPathManager::Create();
        const std::string kMap = m_kRoot.string() + "/Map/";
        std::snprintf(g_pkAppPathManager->m_szMapPath, sizeof g_pkAppPathManager->m_szMapPath, "%s", kMap.c_str());
        std::string kXml = "<class name=\"MapFactorial\">";
        for (const char* pcMap : s_apcMaps)
        {
            kXml += std::string("<Map AreaCode=\"A_") + pcMap + "\" id=\"" + pcMap + "\" MapType=\"0\" Count=\"0\"/>";
            std::filesystem::create_directories(m_kRoot / "Map" / (std::string("map_") + pcMap));
            // The door section leaves out pos.y, so each map also has an incomplete portal entry.
            Write(std::string("map_") + pcMap + "/map_" + pcMap + "_portal.ini",
                  "[gate]\npos.x=10\npos.y=20\n[door]\npos.x=-5\n");
            Write(std::string("map_") + pcMap + "/map_" + pcMap + "_MiniMap.ini",
                  "[MiniMapInfo]\nMiniTextureName=m.png\nLTWH=0,10000,10000,10000\n");
        }
        Write("MiniMapFactorial.xml", kXml + "</class>");
        CreateDataRegistries();
        CAppAreaNavigator::SetRowSource(&Row);
        CAppWorldMapHooks::SetHooks(&m_kHooks);
    }
    // The hooks and the row source are unset while the objects behind them still exist. The error
    // code keeps remove_all from throwing out of a destructor.
    ~Harness()
    {
        CAppWorldMapHooks::SetHooks(nullptr);
        CAppAreaNavigator::SetRowSource(nullptr);
        DestroyDataRegistries();
        CAppPathManager::Destroy();
        std::error_code kIgnored;
        std::filesystem::remove_all(m_kRoot, kIgnored);
    }
    // The name is relative to the Map folder. The stream creates no folders, so the map's folder
    // has to exist first.
    void Write(const std::string& kName, const std::string& kText) const
    {
        std::ofstream(m_kRoot / "Map" / kName, std::ios::binary) << kText;
    }
    std::filesystem::path m_kRoot;
    FuzzHooks m_kHooks;
};

// Aborts unless the position is a valid index and each route entry is -1 or an area index. The
// walk below skips the map change for -1.
void CheckLegs(const CAppAreaNavigator* pkNavigator)
{
    const std::int32_t iPos = pkNavigator->GetRoutePosition();
    if (iPos < 0 || iPos >= CAppAreaNavigator::AREA_COUNT)
        std::abort();
    for (std::int32_t i = 0; i < CAppAreaNavigator::AREA_COUNT; ++i)
        if (pkNavigator->GetRouteEntry(i) < -1 || pkNavigator->GetRouteEntry(i) >= CAppAreaNavigator::AREA_COUNT)
            std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pucData, std::size_t stSize)
{
    static Harness s_kHarness;
    if (stSize < 1)
        return 0;
    std::size_t stAt = 0;
    // The count byte gives 0 to 26 rows, cut to the whole rows present. A first byte of 30 asks
    // for 3, but 600 input bytes hold only 599 / 248 = 2.
    const std::size_t stRows = std::min<std::size_t>(pucData[stAt++] % 27, (stSize - 1) / sizeof(CAppMapNaviRecord));
    s_kRows.assign(stRows, CAppMapNaviRecord{});
    for (std::size_t i = 0; i < stRows; ++i, stAt += sizeof(CAppMapNaviRecord))
        std::memcpy(&s_kRows[i], pucData + stAt, sizeof(CAppMapNaviRecord));
    const std::uint8_t ucMap = stAt < stSize ? pucData[stAt++] : 0;
    char acTarget[13] = {};
    // The read position never passes the end here, so the subtraction cannot wrap. The thirteenth
    // byte of the buffer stays zero and ends a full 12-byte code.
    const std::size_t stTarget = std::min<std::size_t>(12, stSize - stAt);
    std::memcpy(acTarget, pucData + stAt, stTarget);
    stAt += stTarget;

    volatile std::uint32_t uiSum = 0;
    {
        CAppMapInfoTable* pkMaps = CAppMapInfoTable::GetInstance();
        pkMaps->SetCurrentMap((std::string("map_") + s_apcMaps[ucMap % 4]).c_str());
        CAppAreaNavigator* pkNavigator = CAppAreaNavigator::GetInstance();
        pkNavigator->StartNavigation({acTarget, 1.0f, 2.0f});
        CheckLegs(pkNavigator);
        // Walk the rest of the route: each leg enters the next map of the route when it is one of ours.
        for (int iLeg = 0; iLeg < CAppAreaNavigator::AREA_COUNT && pkNavigator->IsActive(); ++iLeg)
        {
            const std::int32_t iNext = pkNavigator->GetRouteEntry(pkNavigator->GetRoutePosition());
            const CAppMapNaviRecord* pkRow = iNext >= 0 ? Row(std::uint16_t(iNext)) : nullptr;
            if (pkRow)
            {
                // A code may fill all 12 bytes without a terminator, so its length is bounded.
                const std::string kCode(pkRow->m_kHead.m_acCode, strnlen(pkRow->m_kHead.m_acCode, 12));
                pkMaps->SetCurrentMap(("map_" + kCode).c_str());
            }
            pkNavigator->NextLeg();
            CheckLegs(pkNavigator);
        }
        uiSum = uiSum + s_kHarness.m_kHooks.m_uiMoves;

        std::vector<CAppMapNpcEntry> kEntries;
        ParseNpcEntries(pucData + stAt, stSize - stAt, kEntries);
        CAppWorldMapView kView(nullptr);
        const UIRect kImage(20, 30, 500, 400);
        const float afRatios[4] = {0.02f, 0.04f, 0.96f, 0.93f};
        kView.SetScreen(1024.0f, 768.0f);
        kView.SetImage(&kImage, afRatios);
        kView.SetMapInfo(pkMaps->GetCurrentMapInfo());
        kView.SetupScale();
        kView.AddNpcMarkers(kEntries);
        kView.AddNpcMarkersAt(kEntries);
        for (const auto& [kKey, kMarker] : kView.GetNpcMarkers())
        {
            const std::int16_t sX = CAppMapViewBase::PixelOf(kMarker.m_fScreenX + 2.0f);
            const std::int16_t sY = CAppMapViewBase::PixelOf(kMarker.m_fScreenY + 2.0f);
            // Packs y into the high and x into the low 16 bits. The casts through 16 unsigned bits
            // stop a negative x from overwriting y: x = -1, y = 2 gives 0x0002FFFF.
            const std::int32_t iPoint = std::int32_t((std::uint32_t(std::uint16_t(sY)) << 16) | std::uint16_t(sX));
            kView.OnMouseMove(iPoint);
            uiSum = uiSum + std::uint32_t(kKey.size()) + std::uint32_t(kMarker.m_iJob);
        }
        uiSum = uiSum + std::uint32_t(kView.GetTooltipLines().size());
    }
    // The view went out of scope above, so the map info it was given outlives it. The next input
    // starts with new instances.
    CAppAreaNavigator::DestroyInstance();
    CAppMapInfoTable::DestroyInstance();
    return 0;
}
