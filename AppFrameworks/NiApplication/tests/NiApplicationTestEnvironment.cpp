// Starts the engine for the NiApplication test run on the recording Direct3D backend, with the screen settings
// the application reads at construction; everything is stopped afterwards.
#include <gtest/gtest.h>

#include "CAppScreenSettings.h"
#include "D3D9Backend.h"
#include "NiDX9AdapterCatalog.h"
#include "NiEngineStartup.h"
#include "NiLibraryRegistry.h"
#include "NiMainLibrary.h"

namespace
{
class NiApplicationTestEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        detail::SetD3D9Backend(detail::D3D9BackendKind::Recording);
        NiMainLibrary::Register();
        NiEngineStartup();
        // A settings file that does not exist: the defaults (1024 x 768, windowed) and no background colour keys.
        new CAppScreenSettings("NiApplicationTestNoSuchWindowSetting.ini");
    }

    void TearDown() override
    {
        CAppScreenSettings::DestroyInstance();
        NiDX9AdapterCatalog::ReleaseCatalog();
        NiDX9AdapterCatalog::RemoveAllDisplayFormats();
        NiEngineShutdown();
        NiLibraryRegistry::RemoveAll();
    }
};

const ::testing::Environment* const s_pkNiApplicationTestEnvironment =
    ::testing::AddGlobalTestEnvironment(new NiApplicationTestEnvironment);
} // namespace
