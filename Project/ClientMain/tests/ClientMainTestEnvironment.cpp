// Starts the engine for the ClientMain test run on the recording Direct3D backend; everything is stopped
// afterwards.
#include <gtest/gtest.h>

#include "D3D9Backend.h"
#include "NiDX9AdapterCatalog.h"
#include "NiEngineStartup.h"
#include "NiLibraryRegistry.h"
#include "NiMainLibrary.h"

// The offscreen GL library keeps a few bytes of its own start-up state until the process ends.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libOSMesa\n";
}

namespace
{
class ClientMainTestEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        detail::SetD3D9Backend(detail::D3D9BackendKind::Recording);
        NiMainLibrary::Register();
        NiEngineStartup();
    }

    void TearDown() override
    {
        NiDX9AdapterCatalog::ReleaseCatalog();
        NiDX9AdapterCatalog::RemoveAllDisplayFormats();
        NiEngineShutdown();
        NiLibraryRegistry::RemoveAll();
    }
};

const ::testing::Environment* const s_pkClientMainTestEnvironment =
    ::testing::AddGlobalTestEnvironment(new ClientMainTestEnvironment);
} // namespace
