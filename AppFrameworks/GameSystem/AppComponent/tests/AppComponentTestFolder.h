// A scratch folder for one test, removed with its contents; optionally the current directory while it lives.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

// Makes a uniquely named directory under the system's temporary path on construction and deletes
// it, contents included, on destruction, so a test can lay out files by relative name. With
// bMakeCurrent the process also works inside it, and the destructor goes back to the former
// directory. An empty m_kPath means that no directory could be made, and the destructor then
// removes nothing.
class AppComponentTestFolder
{
public:
    explicit AppComponentTestFolder(bool bMakeCurrent = false)
    {
        std::string kTemplate = (std::filesystem::temp_directory_path() / "appcomponent-XXXXXX").string();
        const char* pcMade = mkdtemp(kTemplate.data());
        m_kPath = pcMade ? pcMade : "";
        if (bMakeCurrent && !m_kPath.empty())
        {
            m_kPrevious = std::filesystem::current_path();
            std::filesystem::current_path(m_kPath);
        }
    }
    ~AppComponentTestFolder()
    {
        std::error_code kError;
        // Leave the directory before deleting it; failures of both steps land in kError instead of
        // being thrown out of a destructor.
        if (!m_kPrevious.empty())
            std::filesystem::current_path(m_kPrevious, kError);
        if (!m_kPath.empty())
            std::filesystem::remove_all(m_kPath, kError);
    }
    AppComponentTestFolder(const AppComponentTestFolder&) = delete;
    AppComponentTestFolder& operator=(const AppComponentTestFolder&) = delete;

    std::string Path(const std::string& kRelative) const { return m_kPath + "/" + kRelative; }
    // Creates missing parent folders first; binary mode keeps "\r\n" as given.
    void WriteFile(const std::string& kRelative, const std::string& kContent) const
    {
        std::filesystem::create_directories(std::filesystem::path(Path(kRelative)).parent_path());
        std::ofstream(Path(kRelative), std::ios::binary).write(kContent.data(), std::streamsize(kContent.size()));
    }
    std::string ReadFile(const std::string& kRelative) const
    {
        std::ifstream kIn(Path(kRelative), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(kIn), std::istreambuf_iterator<char>());
    }
    bool Exists(const std::string& kRelative) const { return std::filesystem::exists(Path(kRelative)); }

private:
    std::string m_kPath;
    // Empty unless the constructor changed the current directory.
    std::filesystem::path m_kPrevious;
};
