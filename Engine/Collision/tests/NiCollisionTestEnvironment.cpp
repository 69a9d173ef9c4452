// Starts the engine with the main library for the whole NiCollision test run, and stops it afterwards.
#include "NiEngineStartup.h"
#include "NiLibraryRegistry.h"
#include "NiMainLibrary.h"

#include <gtest/gtest.h>

namespace
{
class NiCollisionTestEnvironment : public ::testing::Environment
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

const ::testing::Environment* const s_pkCollisionTestEnvironment =
    ::testing::AddGlobalTestEnvironment(new NiCollisionTestEnvironment);
} // namespace
