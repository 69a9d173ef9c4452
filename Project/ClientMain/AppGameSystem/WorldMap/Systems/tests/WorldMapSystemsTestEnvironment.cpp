// Starts the engine with the main library for the world-map system tests, on the recording Direct3D backend
// (the radar's picture tests switch to the OpenGL device themselves).
#include "D3D9Backend.h"
#include "NiDX9AdapterCatalog.h"
#include "NiEngineTestEnvironment.h"
#include "NiMainLibrary.h"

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
