// A fresh folder under /tmp for one test, removed with everything in it afterwards.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

class CrashTestFolder
{
public:
    CrashTestFolder()
    {
        char acPattern[] = "/tmp/crashtest-XXXXXX";
        const char* pcMade = mkdtemp(acPattern);
        m_kPath = pcMade ? pcMade : "";
    }
    ~CrashTestFolder()
    {
        std::error_code kIgnored;
        if (!m_kPath.empty())
            std::filesystem::remove_all(m_kPath, kIgnored);
    }
    CrashTestFolder(const CrashTestFolder&) = delete;
    CrashTestFolder& operator=(const CrashTestFolder&) = delete;

    std::string Path(const std::string& kChild) const { return m_kPath + "/" + kChild; }

private:
    std::string m_kPath;
};
