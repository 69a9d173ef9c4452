// A scratch folder per test for the developer tools' files, removed afterwards, and a file writer.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

// The folder name joins suite and test name, so tests of different names never share files. A
// derived fixture that overrides SetUp or TearDown must call the base version too.
class DevFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const auto* pkInfo = ::testing::UnitTest::GetInstance()->current_test_info();
        m_kFolder = std::filesystem::current_path() /
                    (std::string("devfiles_") + pkInfo->test_suite_name() + "_" + pkInfo->name());
        // Clears what an aborted earlier run may have left.
        std::filesystem::remove_all(m_kFolder);
        std::filesystem::create_directories(m_kFolder);
    }
    void TearDown() override { std::filesystem::remove_all(m_kFolder); }

    // Takes a name relative to the scratch folder and returns the full path. Binary mode keeps
    // "\r\n" as given, and the temporary stream closes before the return.
    std::string Write(const std::string& kName, const std::string& kText) const
    {
        const std::filesystem::path kPath = m_kFolder / kName;
        std::filesystem::create_directories(kPath.parent_path());
        std::ofstream(kPath, std::ios::binary) << kText;
        return kPath.string();
    }
    // Expects a full path, unlike Write; an unreadable file gives an empty string.
    std::string Read(const std::string& kPath) const
    {
        std::ifstream kIn(kPath, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(kIn), std::istreambuf_iterator<char>());
    }
    std::string PathOf(const std::string& kName) const { return (m_kFolder / kName).string(); }

    std::filesystem::path m_kFolder;
};
