// Starts the engine with its main and animation libraries for the whole test run (the data tables read through its
// files, the preview ships' hull animation sets).
#include "NiAnimationLibrary.h"
#include "NiEngineTestEnvironment.h"
#include "NiMainLibrary.h"

namespace
{
const ::testing::Environment* const s_pkEngineTestEnvironment = NiEngineTestEnvironment::Add({
    .m_kLibraries = {&NiMainLibrary::Register, &NiAnimationLibrary::Register},
});
} // namespace
