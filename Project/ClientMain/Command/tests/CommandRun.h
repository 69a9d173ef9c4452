// Runs a command of the command manager by its name, for the command tests that look at what a double recorded.
#pragma once

#include "CAppCommandBase.h"
#include "CAppCommandManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// Makes the command registered under the name, gives it the argument (null for none) and runs it; hands back the
// lines the double recorded meanwhile and leaves its log empty. A name that makes no command fails the test.
inline std::vector<std::string> RunNamedCommand(const char* pcName, const char* pcArgument,
                                                std::vector<std::string>& kLog)
{
    std::unique_ptr<CAppCommandBase> spCommand(CAppCommandManager::GetInstance()->CreateCommand(pcName));
    EXPECT_NE(spCommand, nullptr) << pcName;
    if (spCommand)
    {
        spCommand->SetArgument(pcArgument);
        spCommand->Execute();
    }
    std::vector<std::string> kCalls;
    kCalls.swap(kLog);
    return kCalls;
}
