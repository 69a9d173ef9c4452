// Starts the engine (with the main library's string table) for the whole Command test run.
#include "NiEngineStartup.h"
#include "NiLibraryRegistry.h"
#include "NiMainLibrary.h"

#include <gtest/gtest.h>

namespace
{
class CommandTestEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        NiMainLibrary::Register();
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
