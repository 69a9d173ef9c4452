// Starts the engine's main library for the whole test run (files, text objects and UI controls need it).
#include "NiEngineTestEnvironment.h"
#include "NiMainLibrary.h"

namespace
{
const ::testing::Environment* const s_pkEngineTestEnvironment = NiEngineTestEnvironment::Add({
    .m_kLibraries = {&NiMainLibrary::Register},
    .m_kVariables = {{"TALUVESTA_HEADLESS", "1"}},
});
} // namespace
