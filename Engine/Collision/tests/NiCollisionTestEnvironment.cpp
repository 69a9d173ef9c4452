// Starts the engine with the main and collision libraries for the whole NiCollision test run, and stops it
// afterwards.
#include "NiCollisionLibrary.h"
#include "NiEngineTestEnvironment.h"
#include "NiMainLibrary.h"

namespace
{
const ::testing::Environment* const s_pkEngineTestEnvironment = NiEngineTestEnvironment::Add({
    .m_kLibraries = {&NiMainLibrary::Register, &NiCollisionLibrary::Register},
});
} // namespace
