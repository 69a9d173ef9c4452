// Fuzzes the item tooltip: an item-information record of fuzzed kind, row, explain category, upgrade level, seal
// and fusion counts and option ids (the rest of the record's bytes straight from the input) is built by the item
// builder in the window mode the input names (0-4) over the generated table tree, with the upgrade and experience
// tables loaded. The window counts the pieces and reads every text written, so a text built past a record shows.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "AppDescriptionTables.h"
#include "CAppDataTableManager.h"
#include "CAppIconData.h"
#include "CAppItemExplainBuilder.h"
#include "CAppStringTable.h"
#include "ItemTableTree.h"
#include "NiEngineStartup.h"
#include "NiLibraryRegistry.h"
#include "NiMainLibrary.h"
#include "UIExplainWindow.h"
#include "UIIcon.h"

namespace
{
volatile std::uint32_t s_uiSink = 0;
std::unique_ptr<ItemTableTree> s_spTables;
std::filesystem::path s_kFolder;

class CountingWindow : public UIExplainWindow
{
public:
    CountingWindow() { SetLoadedRect(UIRect(0, 0, 220, 40)); }
    void AddTextLine(UIRect&, const char* pcText, const NiColorA&, bool) override { Read(pcText); }
    void AddTextBox(UIRect&, const char* pcText, const NiColorA&, std::int32_t, bool) override { Read(pcText); }
    void AddIcon(UIRect&, const char* pcName, bool) override { Read(pcName); }
    void AddIconBeside(UIRect&, const char* pcName, bool) override { Read(pcName); }
    void AddSpace(std::int32_t iPixels, UIRect&) override { s_uiSink = s_uiSink + std::uint32_t(iPixels); }

private:
    static void Read(const char* pcText) { s_uiSink = s_uiSink + std::uint32_t(std::strlen(pcText)); }
};

void Stop()
{
    CAppSkillActionDescTable::DestroyInstance();
    CAppUpgradeItemDescTable::DestroyInstance();
    CAppSealHelpItemDescTable::DestroyInstance();
    CAppFusionHelpItemDescTable::DestroyInstance();
    CAppStringTable::DestroyInstance();
    s_spTables.reset();
    NiEngineShutdown();
    NiLibraryRegistry::RemoveAll();
    std::error_code kError;
    std::filesystem::remove_all(s_kFolder, kError);
}

template <class T> T Take(const std::uint8_t*& puc, std::size_t& stLeft)
{
    T value{};
    if (stLeft >= sizeof(T))
    {
        std::memcpy(&value, puc, sizeof(T));
        puc += sizeof(T);
        stLeft -= sizeof(T);
    }
    return value;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    NiMainLibrary::Register();
    NiEngineStartup();
    s_kFolder = std::filesystem::temp_directory_path() / ("itemtipfuzz_" + std::to_string(::getpid()));
    s_spTables = std::make_unique<ItemTableTree>(s_kFolder.string());
    if (!s_spTables->IsLoaded() || !CAppDataTableManager::Get()->LoadUpgradeRuleTable() ||
        !CAppDataTableManager::Get()->LoadExpTables())
        std::abort();
    std::atexit(&Stop);
    return 0;
}

// Input: i32 item kind, u16 row, i32 explain category, i8 upgrade level, u8 mode, then the record's bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pucData, std::size_t stSize)
{
    if (stSize < 12)
        return 0;
    const std::uint8_t* puc = pucData;
    std::size_t stLeft = stSize;
    const std::int32_t iKind = Take<std::int32_t>(puc, stLeft);
    const std::uint16_t usRow = Take<std::uint16_t>(puc, stLeft);
    const std::int32_t iCategory = Take<std::int32_t>(puc, stLeft);
    const std::int8_t cUpgrade = Take<std::int8_t>(puc, stLeft);
    const std::uint8_t ucMode = Take<std::uint8_t>(puc, stLeft);

    CAppIconItemInfo kInfo;
    kInfo.Reset();
    std::memcpy(&kInfo, puc, stLeft < sizeof(kInfo) ? stLeft : sizeof(kInfo));
    kInfo.m_iID = iKind;
    kInfo.m_ausWords[0] = usRow;
    kInfo.m_iValue = iCategory;
    kInfo.m_aucInfo[0] = static_cast<std::uint8_t>(cUpgrade);

    NiRefPtr<UIIcon> spIcon = new UIIcon("");
    spIcon->SetIconInfo(kInfo);
    CAppItemExplainBuilder kBuilder;
    kBuilder.SetMode(ucMode % 5);
    CountingWindow kWindow;
    kBuilder.BuildText(spIcon, &kWindow, ucMode & 0x80 ? -1 : std::int32_t(ucMode));
    CAppIconItemInfo akCompared[2] = {};
    s_uiSink = s_uiSink + std::uint32_t(CAppItemExplainBuilder::FindComparedItems(
                              kInfo, CAppDataTableManager::Get()->GetItemRecord(iKind, usRow), akCompared));
    return 0;
}
