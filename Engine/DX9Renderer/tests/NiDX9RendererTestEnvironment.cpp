// Starts the engine for the whole NiDX9Renderer test run on the recording Direct3D backend, and stops it
// afterwards (the process-wide adapter catalog goes before the engine's memory does).
#include <gtest/gtest.h>

#include "D3D9Backend.h"
#include "NiDX9AdapterCatalog.h"
#include "NiEngineStartup.h"
#include "NiLibraryRegistry.h"
#include "NiMainLibrary.h"

namespace
{
class NiDX9RendererTestEnvironment : public ::testing::Environment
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

const ::testing::Environment* const s_pkDX9RendererTestEnvironment =
    ::testing::AddGlobalTestEnvironment(new NiDX9RendererTestEnvironment);
} // namespace
