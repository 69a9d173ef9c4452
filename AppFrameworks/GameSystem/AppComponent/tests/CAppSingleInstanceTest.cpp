#include "CAppSingleInstance.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
// The client's name with this run's process id, so that launcher tests running at the same time, which hold the
// client's own name, do not meet this test. The second process gets the name through PROBE_SWITCH.
const char* const PROBE_SWITCH = "APPCOMPONENT_SINGLE_INSTANCE_PROBE";

std::string InstanceName()
{
    return "Quellar_Taluvesta_" + std::to_string(getpid());
}

// Runs this test program again as a second process that only tries to create the guard; its exit code is 0
// when it could, 1 when it was refused.
int RunSecondProcess(const std::string& kName)
{
    const pid_t iChild = fork();
    if (iChild == 0)
    {
        setenv(PROBE_SWITCH, kName.c_str(), 1);
        execl("/proc/self/exe", "AppComponent_tests", "--gtest_filter=CAppSingleInstanceTest.Probe", nullptr);
        _exit(3);
    }
    int iStatus = 0;
    waitpid(iChild, &iStatus, 0);
    return WIFEXITED(iStatus) ? WEXITSTATUS(iStatus) : -1;
}
} // namespace

TEST(CAppSingleInstanceTest, Probe)
{
    const char* pcName = std::getenv(PROBE_SWITCH);
    if (pcName == nullptr)
        GTEST_SKIP() << "runs only as the second process of SecondProcessIsRefused";
    const bool bCreated = CAppSingleInstance::Create(pcName, true);
    CAppSingleInstance::Close();
    std::_Exit(bCreated ? 0 : 1);
}

TEST(CAppSingleInstanceTest, SecondProcessIsRefused)
{
    const std::string kName = InstanceName();
    const char* const INSTANCE_NAME = kName.c_str();
    ASSERT_TRUE(CAppSingleInstance::Create(INSTANCE_NAME, true));
    // A second call with a handle held changes nothing.
    EXPECT_TRUE(CAppSingleInstance::Create(INSTANCE_NAME, true));
    EXPECT_EQ(RunSecondProcess(kName), 1);
    CAppSingleInstance::Close();
    EXPECT_EQ(RunSecondProcess(kName), 0);
    // Without the create flag nothing is created and nothing refused.
    EXPECT_TRUE(CAppSingleInstance::Create(INSTANCE_NAME, false));
    CAppSingleInstance::Close();
}
