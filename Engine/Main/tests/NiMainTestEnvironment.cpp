// Starts the engine with the main library for the whole NiMain test run, and stops it afterwards.
#include "NiEngineStartup.h"
#include "NiLibraryRegistry.h"
#include "NiMainLibrary.h"

#include <gtest/gtest.h>

namespace
{
class NiMainTestEnvironment : public ::testing::Environment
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

const ::testing::Environment* const s_pkMainTestEnvironment =
    ::testing::AddGlobalTestEnvironment(new NiMainTestEnvironment);
} // namespace
