// Starts the engine with the main and audio libraries for the whole AppSound test run, with the sound output
// on the loopback device.
#include "NiAudioLibrary.h"
#include "NiEngineStartup.h"
#include "NiLibraryRegistry.h"
#include "NiMainLibrary.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
class AppSoundTestEnvironment : public ::testing::Environment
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

const ::testing::Environment* const s_pkAppSoundTestEnvironment =
    ::testing::AddGlobalTestEnvironment(new AppSoundTestEnvironment);
} // namespace
