// Starts the engine (the main library's string table and math tables) for the whole AppGameDefine test run.
#include "NiEngineStartup.h"
#include "NiLibraryRegistry.h"
#include "NiMainLibrary.h"

#include <gtest/gtest.h>

namespace
{
class AppGameDefineTestEnvironment : public ::testing::Environment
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

const ::testing::Environment* const s_pkAppGameDefineEnvironment =
    ::testing::AddGlobalTestEnvironment(new AppGameDefineTestEnvironment);
} // namespace
