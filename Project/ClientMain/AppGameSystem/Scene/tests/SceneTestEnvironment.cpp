// Starts the engine with the main library for the whole test run (scene graphs and scene files).
#include "NiEngineTestEnvironment.h"
#include "NiMainLibrary.h"

namespace
{
const ::testing::Environment* const s_pkEngineTestEnvironment = NiEngineTestEnvironment::Add({
    .m_kLibraries = {&NiMainLibrary::Register},
});
} // namespace
