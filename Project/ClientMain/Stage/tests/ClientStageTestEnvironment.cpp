// Starts the engine for the ClientStage test run (states are engine heap objects); stopped afterwards.
#include <gtest/gtest.h>

#include "NiEngineStartup.h"
#include "NiLibraryRegistry.h"
#include "NiMainLibrary.h"

namespace
{
class ClientStageTestEnvironment : public ::testing::Environment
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

const ::testing::Environment* const s_pkClientStageTestEnvironment =
    ::testing::AddGlobalTestEnvironment(new ClientStageTestEnvironment);
} // namespace
