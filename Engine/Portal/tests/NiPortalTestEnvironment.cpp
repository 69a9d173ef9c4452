// Starts the engine with the main and portal libraries for the whole NiPortal test run, and stops it afterwards.
#include "NiEngineTestEnvironment.h"
#include "NiMainLibrary.h"
#include "NiPortalLibrary.h"

namespace
{
const ::testing::Environment* const s_pkEngineTestEnvironment = NiEngineTestEnvironment::Add({
    .m_kLibraries = {&NiMainLibrary::Register, &NiPortalLibrary::Register},
});
} // namespace
