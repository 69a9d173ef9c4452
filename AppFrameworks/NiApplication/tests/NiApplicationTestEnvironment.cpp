// Starts the engine for the NiApplication test run on the recording Direct3D backend, with the screen settings
// the application reads at construction; everything is stopped afterwards.
#include "CAppScreenSettings.h"
#include "D3D9Backend.h"
#include "NiDX9AdapterCatalog.h"
#include "NiEngineTestEnvironment.h"
#include "NiMainLibrary.h"

namespace
{
const ::testing::Environment* const s_pkEngineTestEnvironment = NiEngineTestEnvironment::Add({
    .m_kLibraries = {&NiMainLibrary::Register},
    .m_kBeforeStartup = [] { detail::SetD3D9Backend(detail::D3D9BackendKind::Recording); },
    // A settings file that does not exist: the defaults (1024 x 768, windowed) and no background colour keys.
    .m_kAfterStartup = [] { new CAppScreenSettings("NiApplicationTestNoSuchWindowSetting.ini"); },
    .m_kBeforeShutdown =
        []
    {
        CAppScreenSettings::DestroyInstance();
        NiDX9AdapterCatalog::ReleaseCatalog();
        NiDX9AdapterCatalog::RemoveAllDisplayFormats();
    },
});
} // namespace
