// A scratch folder for the data tests: created under the system temporary folder, removed with its contents.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

// Owns the folder on disk. Copying is deleted because the destructor of either copy would remove
// the tree the other still uses.
class AppTestFolder
{
public:
    AppTestFolder()
    {
        std::string kTemplate = (std::filesystem::temp_directory_path() / "appdatatable-XXXXXX").string();
        // mkdtemp writes the chosen name over the X's in place, so it needs a writable string, and
        // it returns null when it fails.
        const char* pcMade = mkdtemp(kTemplate.data());
        m_kPath = pcMade ? pcMade : "";
    }
    ~AppTestFolder()
    {
        // The error_code overload keeps a failed removal from throwing out of the destructor; an
        // empty path means that no folder was made.
        std::error_code kError;
        if (!m_kPath.empty())
            std::filesystem::remove_all(m_kPath, kError);
    }
    AppTestFolder(const AppTestFolder&) = delete;
    AppTestFolder& operator=(const AppTestFolder&) = delete;

    std::string Path(const std::string& kRelative) const { return m_kPath + "/" + kRelative; }
    const std::string& Root() const { return m_kPath; }

    void WriteFile(const std::string& kRelative, const std::string& kContent) const
    {
        // Makes the parent folders first, since opening a stream for writing does not create them.
        std::filesystem::create_directories(std::filesystem::path(Path(kRelative)).parent_path());
        std::ofstream(Path(kRelative), std::ios::binary).write(kContent.data(), std::streamsize(kContent.size()));
    }
    std::string ReadFile(const std::string& kRelative) const
    {
        // A file that cannot be opened reads as an empty string, so use Exists() to tell it from
        // an empty file.
        std::ifstream kIn(Path(kRelative), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(kIn), std::istreambuf_iterator<char>());
    }
    bool Exists(const std::string& kRelative) const { return std::filesystem::exists(Path(kRelative)); }

private:
    std::string m_kPath;
};
