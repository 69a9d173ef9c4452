// Starts the engine for the ClientMain test run on the recording Direct3D backend; everything is stopped
// afterwards.
#include "D3D9Backend.h"
#include "NiDX9AdapterCatalog.h"
#include "NiEngineTestEnvironment.h"
#include "NiMainLibrary.h"

// The offscreen GL library's leak suppression comes with the GL test support the picture tests link.
namespace
{
const ::testing::Environment* const s_pkEngineTestEnvironment = NiEngineTestEnvironment::Add({
    .m_kLibraries = {&NiMainLibrary::Register},
    .m_kBeforeStartup = [] { detail::SetD3D9Backend(detail::D3D9BackendKind::Recording); },
    .m_kBeforeShutdown =
        []
    {
        NiDX9AdapterCatalog::ReleaseCatalog();
        NiDX9AdapterCatalog::RemoveAllDisplayFormats();
    },
});
} // namespace
