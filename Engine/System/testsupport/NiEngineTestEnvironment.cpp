/*
 * Runs the engine's start-up and shut-down around a whole test run, with the setup's optional
 * hooks called at fixed points between the steps.
 */
#include "NiEngineTestEnvironment.h"

#include <windows.h>

#include "NiEngineStartup.h"
#include "NiLibraryRegistry.h"

NiEngineTestEnvironment::NiEngineTestEnvironment(NiEngineTestSetup kSetup) : m_kSetup(std::move(kSetup)) {}

void NiEngineTestEnvironment::SetUp()
{
    for (const auto& kVariable : m_kSetup.m_kVariables)
        SetEnvironmentVariableA(kVariable.first.c_str(), kVariable.second.c_str());
    // Calling an empty std::function throws, so each hook is tested first.
    if (m_kSetup.m_kBeforeStartup)
        m_kSetup.m_kBeforeStartup();
    for (void (*pfnRegister)() : m_kSetup.m_kLibraries)
        pfnRegister();
    NiEngineStartup();
    if (m_kSetup.m_kAfterStartup)
        m_kSetup.m_kAfterStartup();
}

void NiEngineTestEnvironment::TearDown()
{
    if (m_kSetup.m_kBeforeShutdown)
        m_kSetup.m_kBeforeShutdown();
    NiEngineShutdown();
    // Cleared only once the engine has stopped; a repeated SetUp registers the libraries again.
    NiLibraryRegistry::RemoveAll();
}

::testing::Environment* NiEngineTestEnvironment::Add(NiEngineTestSetup kSetup)
{
    return ::testing::AddGlobalTestEnvironment(new NiEngineTestEnvironment(std::move(kSetup)));
}
