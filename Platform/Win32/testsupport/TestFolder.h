// A fresh scratch folder for one test (or one fixture), made under the system temporary folder and removed with
// everything in it when the object goes, read-only entries included; optionally the current directory while it
// lives. Paths are native ('/'); ProgramPath spells them as the program does, with '\' separators.
#pragma once

#include <filesystem>
#include <string>

class TestFolder
{
public:
    explicit TestFolder(bool bMakeCurrent = false);
    ~TestFolder();
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    // False when the folder could not be made.
    bool IsValid() const { return !m_kRoot.empty(); }
    const std::string& Root() const { return m_kRoot; }
    // The folder itself for an empty name, else "<root>/<kRelative>".
    std::string Path(const std::string& kRelative = "") const;
    std::string ProgramPath(const std::string& kRelative = "") const;

    // Writes a file below the folder, making its folders.
    void WriteFile(const std::string& kRelative, const std::string& kBytes) const;
    // The bytes of a file below the folder; empty when it cannot be read.
    std::string ReadFile(const std::string& kRelative) const;
    bool Exists(const std::string& kRelative) const;

private:
    std::string m_kRoot;
    std::filesystem::path m_kPrevious;
};
