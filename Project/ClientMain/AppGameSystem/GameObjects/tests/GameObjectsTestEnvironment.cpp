// Starts the engine with the main library for the whole test run (the movement agents' scene nodes).
#include "NiEngineTestEnvironment.h"
#include "NiMainLibrary.h"

namespace
{
const ::testing::Environment* const s_pkEngineTestEnvironment = NiEngineTestEnvironment::Add({
    .m_kLibraries = {&NiMainLibrary::Register},
});
} // namespace
