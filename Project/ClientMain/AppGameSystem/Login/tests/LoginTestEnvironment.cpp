// Starts the engine for the login flow's tests (stages, states and strings are engine objects); stopped afterwards.
#include <gtest/gtest.h>

#include "NiEngineStartup.h"
#include "NiLibraryRegistry.h"
#include "NiMainLibrary.h"

namespace
{
class LoginTestEnvironment : public ::testing::Environment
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

const ::testing::Environment* const s_pkLoginTestEnvironment =
    ::testing::AddGlobalTestEnvironment(new LoginTestEnvironment);
} // namespace
