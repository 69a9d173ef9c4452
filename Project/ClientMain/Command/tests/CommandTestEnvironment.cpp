// Starts the engine (with the main library's string table and the audio library, its sound output on the
// loopback device) for the whole Command test run.
#include "NiAnimationLibrary.h"
#include "NiAudioLibrary.h"
#include "NiEngineTestEnvironment.h"
#include "NiMainLibrary.h"

namespace
{
const ::testing::Environment* const s_pkEngineTestEnvironment = NiEngineTestEnvironment::Add({
    .m_kLibraries = {&NiMainLibrary::Register, &NiAudioLibrary::Register, &NiAnimationLibrary::Register},
    .m_kVariables = {{"TALUVESTA_SOUND", "loopback"}},
});
} // namespace
