// Starts the engine (with the main library's string table) for the whole social test run: the data items of the
// board and the mail lists live in the engine's containers.
#include "NiEngineTestEnvironment.h"
#include "NiMainLibrary.h"

namespace
{
const ::testing::Environment* const s_pkSocialEngineEnvironment = NiEngineTestEnvironment::Add({
    .m_kLibraries = {&NiMainLibrary::Register},
});
} // namespace
