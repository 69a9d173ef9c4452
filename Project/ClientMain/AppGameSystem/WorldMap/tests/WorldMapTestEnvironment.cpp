// Starts the engine with the main and audio libraries for the world-map tests, with the sound output on the
// loopback device.
#include "NiAudioLibrary.h"
#include "NiEngineTestEnvironment.h"
#include "NiMainLibrary.h"

namespace
{
const ::testing::Environment* const s_pkEngineTestEnvironment = NiEngineTestEnvironment::Add({
    .m_kLibraries = {&NiMainLibrary::Register, &NiAudioLibrary::Register},
    .m_kVariables = {{"TALUVESTA_SOUND", "loopback"}},
});
} // namespace
