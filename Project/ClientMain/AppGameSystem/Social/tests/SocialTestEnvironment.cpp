// Starts the engine (with the main library's string table) for the whole social test run: the data tables are read
// through the engine's files, and data items, their registries and the board's and mail lists' data live in the
// engine's containers.
#include "NiEngineTestEnvironment.h"
#include "NiMainLibrary.h"

namespace
{
const ::testing::Environment* const s_pkSocialEngineEnvironment = NiEngineTestEnvironment::Add({
    .m_kLibraries = {&NiMainLibrary::Register},
});
} // namespace
