// Fuzzes another player's equipment view with the input as the server's answer: the view is bound to a window
// with a title and an 18-slot icon set, the player 21 is registered, and the generated item tables give the
// records. Every icon the answer placed is read back (its record's fields), as the information window would.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "CAppDataRegistry.h"
#include "CAppFontManager.h"
#include "CAppObjectRegistry.h"
#include "CAppUIManager.h"
#include "CAppUserActor.h"
#include "CAppUserEquipViewSystem.h"
#include "ItemTableTree.h"
#include "NiEngineStartup.h"
#include "NiLibraryRegistry.h"
#include "NiMainLibrary.h"
#include "UIDescriptorManager.h"
#include "UIFocusManager.h"
#include "UIForm.h"
#include "UIIDRegistry.h"
#include "UIIcon.h"
#include "UIIconManager.h"
#include "UIIconSet.h"
#include "UIMouseOverManager.h"
#include "UIStaticText.h"
#include "UITextureCache.h"

namespace
{
constexpr AppObjectID PLAYER = 21;

// Volatile, so the compiler must keep the reads that feed it.
volatile uint32_t s_uiSink = 0;
std::unique_ptr<ItemTableTree> s_spTables;
std::filesystem::path s_kFolder;
// Owned here through a plain pointer: Stop takes the player out of the registry before deleting
// it, so the registry is not left with a dangling entry.
CAppUserActor* s_pkPlayer = nullptr;
// The window and icon set are kept for the whole run because each input reads its results straight
// from them.
NiRefPtr<UIForm> s_spWindow;
NiRefPtr<UIIconSet> s_spIcons;

template <class T> NiRefPtr<T> Control(const char* pcID, int16_t sW, int16_t sH)
{
    NiRefPtr<T> spControl = new T;
    spControl->SetID(UIIDRegistry::GetInstance()->RegisterID(pcID));
    spControl->SetSize(sW, sH);
    return spControl;
}

// Runs at exit and undoes the setup. The view goes first, then the references held here, then the
// UI singletons; the engine shuts down only after the objects that use it are gone.
void Stop()
{
    CAppUserEquipViewSystem::DestroyInstance();
    s_spIcons = nullptr;
    s_spWindow = nullptr;
    CAppUIManager::DestroyInstance();
    UIFocusManager::DestroyInstance();
    UIMouseOverManager::DestroyInstance();
    UIIDRegistry::DestroyInstance();
    UIIconManager::DestroyInstance();
    CAppFontManager::DestroyInstance();
    UITextureCache::DestroyInstance();
    UIDescriptorManager::DestroyInstance();
    CAppObjectRegistry::GetInstance()->Unregister(PLAYER);
    delete s_pkPlayer;
    CAppObjectRegistry::DestroyInstance();
    DestroyDataRegistries();
    s_spTables.reset();
    UIObjectBase::SetScreenSize(0, 0);
    NiEngineShutdown();
    NiLibraryRegistry::RemoveAll();
    // The error_code overload reports a failed removal without throwing, as an exception leaving
    // an exit handler would end the process through std::terminate.
    std::error_code kError;
    std::filesystem::remove_all(s_kFolder, kError);
}
} // namespace

// libFuzzer calls this once before the first input. The view is bound last, when the player is
// registered and the window with both its children has been added.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    NiMainLibrary::Register();
    NiEngineStartup();
    // The process id keeps parallel runs out of each other's folder, which Stop deletes.
    s_kFolder = std::filesystem::temp_directory_path() / ("equipviewfuzz_" + std::to_string(::getpid()));
    s_spTables = std::make_unique<ItemTableTree>(s_kFolder.string(), 5);
    if (!s_spTables->IsLoaded())
        std::abort();
    CreateDataRegistries();
    UIObjectBase::SetScreenSize(1024, 768);
    s_pkPlayer = new CAppUserActor(PLAYER);
    s_pkPlayer->SetName("Wanderer");
    CAppObjectRegistry::GetInstance()->Register(PLAYER, s_pkPlayer);

    s_spWindow = Control<UIForm>("UID_USER_EQUIP_VIEW", 248, 176);
    NiRefPtr<UIStaticText> spTitle = Control<UIStaticText>("UID_USER_EQUIP_VIEW_TITLE", 200, 20);
    spTitle->SetFont("TestSans", 12);
    s_spIcons = Control<UIIconSet>("UID_USER_EQUIP_VIEW_ICONSET", 248, 140);
    // Six slots to a row, 32 wide at a step of 38, which leaves gaps of 6. Slot 7 is column 1, row
    // 1, so its rectangle runs from (38, 38) to (70, 70); slot 17, the last of 18, ends at (222,
    // 108), inside the 248 by 140 icon set.
    for (int16_t i = 0; i < int16_t(CAppUserEquipViewSystem::SLOT_COUNT); ++i)
        s_spIcons->AddSlotRect(UIRect(int16_t(38 * (i % 6)), int16_t(38 * (i / 6)), int16_t(38 * (i % 6) + 32),
                                      int16_t(38 * (i / 6) + 32)));
    s_spIcons->SetIconCapacity(int32_t(CAppUserEquipViewSystem::SLOT_COUNT));
    s_spWindow->AddChildNode(spTitle);
    s_spWindow->AddChildNode(s_spIcons);
    CAppUIManager::GetInstance()->AddForm(2, s_spWindow);
    CAppUserEquipViewSystem::GetInstance()->Bind();
    // Registered after the file's static objects are constructed, so Stop runs before their
    // destructors and can still use them.
    std::atexit(&Stop);
    return 0;
}

// Input of any length goes to the view, empty input included. The same view, window and icon set
// serve all inputs.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t stSize)
{
    CAppUserEquipViewSystem* pkView = CAppUserEquipViewSystem::GetInstance();
    pkView->Show(reinterpret_cast<const char*>(pucData), uint32_t(stSize));
    uint32_t uiSum = s_spWindow->IsShow() ? 1u : 0u;
    for (uint32_t i = 0; i < s_spIcons->GetSlotCount(); ++i)
        if (const UIIcon* pkIcon = s_spIcons->GetIconAt(i))
        {
            // An icon sitting in a slot must carry a record, as it is dereferenced without a test.
            const CAppIconItemInfo& kInfo = *pkIcon->GetIconInfo();
            // The sum has no meaning of its own; it is unsigned, so wrapping is well defined.
            uiSum += uint32_t(kInfo.m_iSocketCount) + kInfo.m_ausWords[0] + kInfo.m_kDetail.m_aucData[207] +
                     uint32_t(kInfo.m_iTail3) + uint32_t(kInfo.m_aiOptionExtra[9]) + kInfo.m_akSockets[4].m_usCode;
        }
    if (const UIStaticText* pkTitle = pkView->GetTitle())
        uiSum += pkTitle->GetText() ? uint32_t(std::string(pkTitle->GetText()).size()) : 0u;
    s_uiSink = s_uiSink + uiSum;
    // Hides the window again so that IsShow tells about the next answer and not this one. The
    // icons are not cleared here.
    s_spWindow->SetShow(false);
    return 0;
}
