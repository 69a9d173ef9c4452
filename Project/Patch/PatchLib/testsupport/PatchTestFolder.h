// A fresh installation-shaped folder under /tmp for one test: "<root>/Game/Bin/" is the program's folder (the
// program path is overridden to "<root>/Game/Bin/patchlauncher"), so the game folder is "<root>/Game/", message
// files and the log folder lie in Bin/. Everything is removed afterwards and the overrides are restored.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <utime.h>

#include "CMessageConvertSystem.h"
#include "CPatchConfig.h"
#include "CPatchLogger.h"
#include "PatchPath.h"
#include "TestFolder.h"

class PatchTestFolder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pkFolder = std::make_unique<TestFolder>();
        m_kRoot = m_pkFolder->Root();
        std::filesystem::create_directories(m_kRoot + "/Game/Bin/Setting");
        SetProgramPathOverride(m_kRoot + "/Game/Bin/patchlauncher");
        CMessageConvertSystem::Destroy();
        CPatchConfig::GetInstance().ResetToBuiltIn();
        CPatchLogger::GetInstance().SetFileLogging(false);
        CPatchLogger::GetInstance().SetDisplayCallback(nullptr);
        CPatchLogger::GetInstance().SetLogFolder("");
        CPatchLogger::GetInstance().SetClock(nullptr);
    }

    void TearDown() override
    {
        CMessageConvertSystem::Destroy();
        CPatchLogger::GetInstance().SetDisplayCallback(nullptr);
        CPatchLogger::GetInstance().SetFileLogging(false);
        CPatchLogger::GetInstance().SetClock(nullptr);
        SetProgramPathOverride("");
        m_pkFolder.reset();
    }

    // "<root>/Game/" with a trailing "/".
    std::string Game() const { return m_kRoot + "/Game/"; }
    std::string Root() const { return m_kRoot; }

    void Write(const std::string& kPath, const std::string& kBytes) const
    {
        std::filesystem::create_directories(std::filesystem::path(kPath).parent_path());
        std::ofstream(kPath, std::ios::binary) << kBytes;
    }

    std::string Read(const std::string& kPath) const
    {
        // Whole-buffer reads: the launcher tests read the built programs, tens of megabytes.
        std::ifstream kIn(kPath, std::ios::binary | std::ios::ate);
        const std::streamoff iSize = kIn ? std::streamoff(kIn.tellg()) : -1;
        if (iSize < 0)
            return std::string();
        std::string kBytes(size_t(iSize), '\0');
        kIn.seekg(0);
        kIn.read(kBytes.data(), std::streamsize(kBytes.size()));
        return kBytes;
    }

    // Sets a file's last write time in seconds since 1970 plus 100-ns units.
    static void SetWriteTime(const std::string& kPath, int64_t iSeconds, int64_t iTicks = 0)
    {
        struct timespec akTimes[2];
        akTimes[0].tv_sec = iSeconds;
        akTimes[0].tv_nsec = 0;
        akTimes[1].tv_sec = iSeconds;
        akTimes[1].tv_nsec = long(iTicks * 100);
        utimensat(AT_FDCWD, kPath.c_str(), akTimes, 0);
    }

    static uint64_t FileTimeOfUnix(int64_t iSeconds, int64_t iTicks = 0)
    {
        return uint64_t(116444736000000000ll + iSeconds * 10000000ll + iTicks);
    }

private:
    std::unique_ptr<TestFolder> m_pkFolder;
    std::string m_kRoot;
};
