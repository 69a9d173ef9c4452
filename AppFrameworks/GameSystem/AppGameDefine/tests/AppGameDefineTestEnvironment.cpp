// Starts the engine (the main library's string table and math tables) for the whole AppGameDefine test run.
#include "NiEngineTestEnvironment.h"
#include "NiMainLibrary.h"

namespace
{
const ::testing::Environment* const s_pkEngineTestEnvironment = NiEngineTestEnvironment::Add({
    .m_kLibraries = {&NiMainLibrary::Register},
});
} // namespace
