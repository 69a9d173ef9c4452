// Starts the engine with the main and audio libraries, and the sound output on the loopback device, for the
// whole NiAudio test run.
#include "NiAudioLibrary.h"
#include "NiAudioSystem.h"
#include "NiEngineStartup.h"
#include "NiLibraryRegistry.h"
#include "NiMainLibrary.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
class NiAudioTestEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        setenv("TALUVESTA_SOUND", "loopback", 1);
        NiMainLibrary::Register();
        NiAudioLibrary::Register();
        NiEngineStartup();
    }

    void TearDown() override
    {
        NiEngineShutdown();
        NiLibraryRegistry::RemoveAll();
    }
};

const ::testing::Environment* const s_pkAudioTestEnvironment =
    ::testing::AddGlobalTestEnvironment(new NiAudioTestEnvironment);
} // namespace
