// Starts the engine for the network tests (stages, states and strings are engine objects); stopped afterwards.
#include <gtest/gtest.h>

#include "NiEngineStartup.h"
#include "NiLibraryRegistry.h"
#include "NiMainLibrary.h"

namespace
{
class NetworkTestEnvironment : public ::testing::Environment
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

const ::testing::Environment* const s_pkNetworkTestEnvironment =
    ::testing::AddGlobalTestEnvironment(new NetworkTestEnvironment);
} // namespace
