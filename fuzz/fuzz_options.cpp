// Fuzzes the option files: the input is split at form feeds into "CommonOption.ini", "DefualtOption.ini",
// "HotKey.ini" and "SoundOption.ini" of a scratch settings folder (a missing part: no file). Then the options load
// (with fallback, at full range, the single loads), apply to a target that answers every world type, save, and
// answer their accessors; the key table loads and saves; the land and sea hot-key maps are built and every key
// pressed; the sound options answer every kind and ground type.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <unistd.h>

#include "CAppCommandBase.h"
#include "CAppCommandManager.h"
#include "CAppDataRegistry.h"
#include "CAppDisplayModeList.h"
#include "CAppGameOptions.h"
#include "CAppHotKeySystem.h"
#include "CAppKeyMapTable.h"
#include "CAppOptionsFatal.h"
#include "CAppOptionsTargetAbsent.h"
#include "CAppPathManager.h"
#include "CAppSoundOptions.h"
#include "NiEngineStartup.h"
#include "NiMainLibrary.h"
#include "windows.h"

namespace
{
// Stands in for the registered commands. The run counter is static because Clone hands out fresh
// objects: a count kept per object would be lost with the clone that ran.
class CountingCommand : public CAppCommandBase
{
    NiDeclareTypeRecord(CountingCommand, CAppCommandBase)

public:
    CAppCommandBase* Clone() const override { return new CountingCommand; }
    // Refuses a null argument alone; the text itself is not kept.
    bool SetArgument(const char* pcArgument) override { return pcArgument != nullptr; }
    std::int32_t Execute() override { return ++ms_iRuns; }
    static inline std::int32_t ms_iRuns = 0;
};

// One field answers both the world type and the shadow technique kind, so a single assignment to
// m_iWorld moves both at once.
class AnyWorldTarget : public CAppOptionsTargetAbsent
{
public:
    std::int32_t GetWorldType() const override { return m_iWorld; }
    bool HasClient() const override { return true; }
    bool HasAvatarActor() const override { return true; }
    bool HasAvatar() const override { return true; }
    std::int32_t GetShadowTechniqueKind() const override { return m_iWorld; }
    bool HasForm(const char*) override { return true; }
    std::int32_t m_iWorld = 0;
};

void IgnoreFatal(const char*, const char*) {}

// Lives as a function-local static, so the engine starts once and the scratch folder lasts from
// the first input until the process exits.
struct Harness
{
    Harness()
    {
        NiMainLibrary::Register();
        NiEngineStartup();
        // mkdtemp replaces the X characters in place, which is why this is a writable array and
        // not a pointer to a literal.
        char acTemplate[] = "/tmp/fuzz_options_XXXXXX";
        const char* pcFolder = mkdtemp(acTemplate);
        if (!pcFolder)
            std::abort();
        // The trailing slash lets file names be appended directly, here and through the setting
        // path.
        m_kFolder = std::string(pcFolder) + "/";
        SetOptionsFatalHook(&IgnoreFatal);
    }
    ~Harness()
    {
        // The error_code overload reports failure without throwing, which matters inside a
        // destructor.
        std::error_code kError;
        std::filesystem::remove_all(m_kFolder, kError);
    }
    void Write(const char* pcName, std::string_view kBytes, bool bPresent) const
    {
        const std::string kPath = m_kFolder + pcName;
        // Removed first, so that a part missing from this input does not leave the file of an
        // earlier input in place.
        std::remove(kPath.c_str());
        if (!bPresent)
            return;
        if (FILE* pkFile = std::fopen(kPath.c_str(), "wb"))
        {
            std::fwrite(kBytes.data(), 1, kBytes.size(), pkFile);
            std::fclose(pkFile);
        }
    }
    std::string m_kFolder;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Harness s_kHarness;
    std::string_view kRest(reinterpret_cast<const char*>(data), size);
    const char* const apcFiles[] = {"CommonOption.ini", "DefualtOption.ini", "HotKey.ini", "SoundOption.ini"};
    for (const char* pcFile : apcFiles)
    {
        const std::size_t stEnd = kRest.find('\f');
        // "A\f\fB" gives "A" to the first file, an empty second file, "B" to the third and no
        // fourth: an empty part counts as present while input remains after the cut before it.
        const bool bPresent = !kRest.empty() || stEnd != std::string_view::npos;
        s_kHarness.Write(pcFile, kRest.substr(0, stEnd), bPresent);
        kRest = stEnd == std::string_view::npos ? std::string_view() : kRest.substr(stEnd + 1);
    }
    // Removes a file of this name left by an earlier input; the account name set below is "fuzz".
    s_kHarness.Write("fuzz.ini", std::string_view(), false);

    CAppPathManager::Create();
    std::snprintf(g_pkAppPathManager->m_szSettingPath, CAppPathManager::PATH_SIZE, "%s", s_kHarness.m_kFolder.c_str());
    CreateDataRegistries();
    CAppCommandManager::Create();
    for (const char* pcName : {"CID_USEQUICKSLOT", "CID_SETQUICKSLOTSET", "CID_RELEASEFOCUS", "CID_OPENAVATARINFO",
                               "CID_TOGGLEWEAPONMODE", "CID_SHIPTOGGLESHIPMODE", "CID_UITOGGLEINVENTORY"})
        RegisterCommand(pcName, new CountingCommand);
    // A fixed list keeps the resolutions independent of the machine the fuzzer runs on.
    CAppDisplayModeList::CreateFromModes({{1024, 768, 16}, {1024, 768, 32}, {1280, 1024, 32}});
    AnyWorldTarget kTarget;
    CAppGameOptions::SetTarget(&kTarget);

    CAppGameOptions* pkOptions = CAppGameOptions::GetInstance();
    pkOptions->InitDataItems();
    pkOptions->SetAccountFile("fuzz");
    // Each pass reloads everything under another world type; the target stays at 6 until the
    // hot-key loop changes it.
    for (std::int32_t iWorld = 0; iWorld <= 6; ++iWorld)
    {
        kTarget.m_iWorld = iWorld;
        pkOptions->LoadAll();
    }
    pkOptions->LoadAllAtFullRange();
    pkOptions->LoadGraphicSoundDefaults();
    pkOptions->LoadCameraGameDefaults();
    pkOptions->ResetForCharacterSelect();
    pkOptions->RaiseBgmVolume();
    pkOptions->LowerEffectVolume();
    // Gives indices 0 to 4, more than the three modes created above, so indices past the list are
    // tried too.
    pkOptions->SelectResolutionIndex(static_cast<std::int32_t>(size % 5));
    std::uint32_t uiWidth = 0, uiHeight = 0;
    pkOptions->GetSelectedResolution(uiWidth, uiHeight);
    pkOptions->Save();
    std::size_t stSum = pkOptions->GetText(CAppGameOptions::eResolution).size() + uiWidth + uiHeight;
    for (std::uint32_t i = 0; i < CAppGameOptions::eItemCount; ++i)
        stSum += static_cast<std::size_t>(pkOptions->GetInt(static_cast<CAppGameOptions::Item>(i)));

    CAppKeyMapTable* pkTable = CAppKeyMapTable::GetInstance();
    pkTable->Load();
    pkOptions->SetupKeyMapPage();
    // The page is filled from the loaded table and stored back before Save, so the order of these
    // calls matters.
    pkOptions->StoreKeyMapList();
    pkTable->Save();
    CAppHotKeySystem* pkHotKeys = CAppHotKeySystem::GetInstance();
    for (std::int32_t iWorld : {0, 2})
    {
        kTarget.m_iWorld = iWorld;
        pkOptions->RebuildHotKeys();
        // Each of the 256 key codes is released before the next is pressed.
        for (WPARAM uiKey = 0; uiKey < 256; ++uiKey)
        {
            pkHotKeys->ProcessKeyMessage(nullptr, WM_KEYDOWN, uiKey, 0);
            pkHotKeys->ProcessKeyMessage(nullptr, WM_KEYUP, uiKey, 0);
        }
    }

    const CAppSoundOptions* pkSound = CAppSoundOptions::GetInstance();
    for (std::uint32_t i = 0; i < 10; ++i)
        stSum += pkSound->GetGroundSound(i).size() + static_cast<std::size_t>(pkSound->GetDistance(i) > 0.0f);

    // kTarget is a local of this call, so the pointer to it is cleared before it goes out of
    // scope. The instances are then destroyed so that the next input builds its own.
    CAppGameOptions::SetTarget(nullptr);
    CAppHotKeySystem::DestroyInstance();
    CAppGameOptions::DestroyInstance();
    CAppKeyMapTable::DestroyInstance();
    CAppSoundOptions::DestroyInstance();
    CAppDisplayModeList::DestroyInstance();
    CAppCommandManager::DestroyInstance();
    DestroyDataRegistries();
    CAppPathManager::Destroy();
    // Comparing the sum gives the reads above a use, so they cannot be dropped as dead code.
    return stSum == static_cast<std::size_t>(-1) ? 1 : 0;
}
