// Starts the engine with the main, animation and particle libraries for the whole NiParticle test run, and stops
// it afterwards.
#include "NiAnimationLibrary.h"
#include "NiEngineTestEnvironment.h"
#include "NiMainLibrary.h"
#include "NiParticleLibrary.h"

namespace
{
const ::testing::Environment* const s_pkEngineTestEnvironment = NiEngineTestEnvironment::Add({
    .m_kLibraries = {&NiMainLibrary::Register, &NiAnimationLibrary::Register, &NiParticleLibrary::Register},
});
} // namespace
