// Starts the engine with the main and animation libraries for the whole test run (the movement agents' scene
// nodes, the actors' animation managers).
#include "NiAnimationLibrary.h"
#include "NiEngineTestEnvironment.h"
#include "NiMainLibrary.h"

namespace
{
const ::testing::Environment* const s_pkEngineTestEnvironment = NiEngineTestEnvironment::Add({
    .m_kLibraries = {&NiMainLibrary::Register, &NiAnimationLibrary::Register},
});
} // namespace
