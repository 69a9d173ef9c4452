// Starts the engine (with the main library's string table) for the whole UIObject test run.
#include "NiEngineStartup.h"
#include "NiLibraryRegistry.h"
#include "NiMainLibrary.h"

#include <gtest/gtest.h>

namespace
{
class UIObjectTestEnvironment : public ::testing::Environment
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

const ::testing::Environment* const s_pkUIObjectEnvironment =
    ::testing::AddGlobalTestEnvironment(new UIObjectTestEnvironment);
} // namespace
