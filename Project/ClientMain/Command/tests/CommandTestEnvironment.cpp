// Starts the engine (with the main library's string table and the audio library, its sound output on the
// loopback device) for the whole Command test run.
#include "NiAudioLibrary.h"
#include "NiEngineStartup.h"
#include "NiLibraryRegistry.h"
#include "NiMainLibrary.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
class CommandTestEnvironment : public ::testing::Environment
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

const ::testing::Environment* const s_pkCommandEnvironment =
    ::testing::AddGlobalTestEnvironment(new CommandTestEnvironment);
} // namespace
