// The one GoogleTest environment of every test run that needs the engine started: it registers the listed engine
// libraries, sets the listed environment variables, starts the engine before the first test and stops it after
// the last, with optional steps of the test run's own around start-up and shut-down.
//
// Use, at namespace scope in one file of a test executable:
//   const ::testing::Environment* const s_pkEnvironment =
//       NiEngineTestEnvironment::Add({.m_kLibraries = {&NiMainLibrary::Register}});
// Threads: the test runner's main thread only.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

struct NiEngineTestSetup
{
    // Library registration functions, called in this order before start-up.
    std::vector<void (*)()> m_kLibraries = {};
    // Environment variables (name, value) set before anything else, for the platform layers' choices.
    std::vector<std::pair<std::string, std::string>> m_kVariables = {};
    // Called before the libraries register (platform back-ends), and after start-up (singletons of the run).
    std::function<void()> m_kBeforeStartup = {};
    std::function<void()> m_kAfterStartup = {};
    // Called before the engine stops (process-wide objects that hold engine memory).
    std::function<void()> m_kBeforeShutdown = {};
};

class NiEngineTestEnvironment : public ::testing::Environment
{
public:
    explicit NiEngineTestEnvironment(NiEngineTestSetup kSetup);

    void SetUp() override;
    void TearDown() override;

    // Registers an environment for the whole test run; GoogleTest owns it.
    static ::testing::Environment* Add(NiEngineTestSetup kSetup);

private:
    NiEngineTestSetup m_kSetup;
};
