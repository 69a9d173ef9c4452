// Starts the engine with the main and portal libraries for the whole NiPortal test run, and stops it afterwards.
#include "NiEngineStartup.h"
#include "NiLibraryRegistry.h"
#include "NiMainLibrary.h"
#include "NiPortalLibrary.h"

#include <gtest/gtest.h>

namespace
{
class NiPortalTestEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        NiMainLibrary::Register();
        NiPortalLibrary::Register();
        NiEngineStartup();
    }

    void TearDown() override
    {
        NiEngineShutdown();
        NiLibraryRegistry::RemoveAll();
    }
};

const ::testing::Environment* const s_pkPortalTestEnvironment =
    ::testing::AddGlobalTestEnvironment(new NiPortalTestEnvironment);
} // namespace
