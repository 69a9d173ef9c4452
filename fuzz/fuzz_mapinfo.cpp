// Fuzzes the map-information table: the input is split at the first two NUL bytes into "MiniMapFactorial.xml",
// the "_MiniMap.ini" and the "_BGMSound.ini" of the map "map_fz", written into a scratch installation; the table
// is built from them and every record is looked up and read through its links (parent, children, arrays).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

#include "CAppDataRegistry.h"
#include "CAppMapInfo.h"
#include "CAppMapInfoTable.h"
#include "CAppPathManager.h"
#include "NiEngineStartup.h"
#include "NiMainLibrary.h"

namespace
{
// One instance serves the whole process: it is built on the first input and destroyed at exit. The
// process id in the folder name keeps fuzzers running side by side from overwriting each other's
// files.
struct Harness
{
    Harness()
    {
        NiMainLibrary::Register();
        NiEngineStartup();
        m_kRoot = std::filesystem::temp_directory_path() / ("fuzz_mapinfo_" + std::to_string(getpid()));
        std::filesystem::create_directories(m_kRoot / "Data" / "Map" / "map_fz");
        CAppPathManager::Create();
        g_pkAppPathManager->m_iRegion = 2;
        // The binary named here is never created; only its path matters, placing Bin beside the
        // Data folder made above.
        g_pkAppPathManager->BuildFromModuleFileName((m_kRoot.string() + "\\Bin\\gameclient.bin").c_str());
    }
    ~Harness()
    {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code kIgnored;
        std::filesystem::remove_all(m_kRoot, kIgnored);
    }
    void Write(const std::filesystem::path& kPath, std::string_view kText) const
    {
        // Opening truncates, so nothing of the previous input remains and an empty part leaves an
        // empty file. The temporary stream closes at the end of the statement, so the bytes are on
        // disk before the table is read.
        std::ofstream(m_kRoot / "Data" / "Map" / kPath, std::ios::binary).write(kText.data(), kText.size());
    }
    std::filesystem::path m_kRoot;
};

// Reads a record and, through recursion, everything below it. A null record adds 0, so callers
// pass lookup results unchecked; the depth limit ends the descent if links form a loop.
std::size_t UseRecord(const CAppMapInfo* pkArea, std::uint32_t uiDepth)
{
    if (!pkArea || uiDepth > 80)
        return 0;
    std::size_t stSum = std::string_view(pkArea->GetResName()).size() + std::string_view(pkArea->GetAreaCode()).size() +
                        std::string_view(pkArea->GetMiniTextureName()).size() + pkArea->GetMusicFiles().size() +
                        pkArea->GetEffectFiles().size() + static_cast<std::size_t>(pkArea->GetEffectLevel() != 0.0f);
    // The bound is inclusive, so every accessor is also asked for the index equal to the count,
    // and for index 0 when there are no sub-areas. Pointers are therefore tested before use.
    for (std::int32_t i = 0; i <= pkArea->GetSubAreaCount(); ++i)
    {
        if (const CAppMapInfo::NameRect* pkRect = pkArea->GetNameRect(i))
            stSum += static_cast<std::size_t>(pkRect->m_iX & 1);
        if (const CAppMapInfo::Point2* pkPoint = pkArea->GetIconPos(i))
            stSum += pkPoint->m_fX > 0.0f ? 1 : 0;
        if (const CAppMapInfo::Point2* pkPoint = pkArea->GetChildTextPos(i))
            stSum += pkPoint->m_fY > 0.0f ? 1 : 0;
        stSum += UseRecord(pkArea->GetChild(i), uiDepth + 1);
        stSum += pkArea->GetShownChild(i) ? 1 : 0;
    }
    // The climb uses up what is left of the same limit: a record at depth 78 visits at most two
    // ancestors, so a looping parent chain ends too. It must follow the child loop, which needs
    // the unchanged depth.
    for (const CAppMapInfo* pkUp = pkArea->GetParent(); pkUp && uiDepth < 80; pkUp = pkUp->GetParent(), ++uiDepth)
        stSum += std::string_view(pkUp->GetAreaCode()).size();
    return stSum;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t stSize)
{
    static Harness s_kHarness;
    const std::string_view kInput(reinterpret_cast<const char*>(pucData), stSize);
    const std::size_t stFirst = kInput.find('\0');
    // For "A\0B\0C" the NULs are at 1 and 3, so the middle part is substr(2, 1), "B", and the last
    // starts at 4. With a single NUL the length stays huge and substr cuts it to what remains.
    const std::size_t stSecond = stFirst == std::string_view::npos ? stFirst : kInput.find('\0', stFirst + 1);
    const std::string_view kXml = kInput.substr(0, stFirst);
    const std::string_view kMini =
        stFirst == std::string_view::npos ? std::string_view() : kInput.substr(stFirst + 1, stSecond - stFirst - 1);
    const std::string_view kSound =
        stSecond == std::string_view::npos ? std::string_view() : kInput.substr(stSecond + 1);
    s_kHarness.Write("MiniMapFactorial.xml", kXml);
    s_kHarness.Write("map_fz/map_fz_MiniMap.ini", kMini);
    s_kHarness.Write("map_fz/map_fz_BGMSound.ini", kSound);

    // Taken only after the files are written: the previous run destroyed its table, so this one
    // comes from the current input.
    CAppMapInfoTable* pkTable = CAppMapInfoTable::GetInstance();
    std::size_t stSum = 0;
    for (std::int32_t i = 0; i < pkTable->GetMapCount(); ++i)
    {
        const CAppMapInfo* pkMap = pkTable->FindById(i);
        // Every registered map is found by its id and its area code; its name finds a map.
        if (!pkMap || pkTable->FindByCode(pkMap->GetAreaCode()) != pkMap)
            __builtin_trap();
        // Maps may share a name, so this can be another record than pkMap and is not compared with
        // it.
        stSum += UseRecord(pkTable->FindByName(pkMap->GetResName()), 0);
        stSum += UseRecord(pkMap, 0);
        pkTable->SetCurrentMap(pkMap->GetResName());
        pkTable->AddExploredArea(pkMap->GetAreaCode());
        pkTable->PlayAreaBgm(pkMap->GetAreaCode());
    }
    // With no maps the loop is skipped, and this is asked without any current map having been set.
    stSum += pkTable->IsCurrentMapType3() ? 1 : 0;
    CAppMapInfoTable::DestroyInstance();
    DestroyDataRegistries();
    // Comparing the sum gives the reads above a use, so they are not optimised away.
    return stSum == static_cast<std::size_t>(-1) ? 1 : 0;
}
