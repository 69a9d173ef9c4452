/*
 * Makes a uniquely named directory in the constructor and deletes it in the destructor; the file
 * methods go through Path to reach names below it. An empty root marks a failed creation, and a
 * non-empty previous path marks that the current directory was changed and has to be restored.
 */
#include "TestFolder.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

TestFolder::TestFolder(bool bMakeCurrent)
{
    std::error_code kError;
    std::string kTemplate = (std::filesystem::temp_directory_path(kError) / "taluvesta-test-XXXXXX").string();
    if (kError)
        kTemplate = "/tmp/taluvesta-test-XXXXXX";
    // mkdtemp replaces the six X characters in place, so it needs the writable buffer of
    // kTemplate.
    const char* pcMade = mkdtemp(kTemplate.data());
    m_kRoot = pcMade ? pcMade : "";
    if (bMakeCurrent && !m_kRoot.empty())
    {
        m_kPrevious = std::filesystem::current_path();
        std::filesystem::current_path(m_kRoot);
    }
}

TestFolder::~TestFolder()
{
    std::error_code kIgnored;
    // The process leaves the folder before it is deleted, so it does not end up in a directory
    // that no longer exists.
    if (!m_kPrevious.empty())
        std::filesystem::current_path(m_kPrevious, kIgnored);
    if (m_kRoot.empty())
        return;
    // A test may have taken away the write right of a folder inside.
    for (auto kIt = std::filesystem::recursive_directory_iterator(m_kRoot, kIgnored);
         kIt != std::filesystem::recursive_directory_iterator(); kIt.increment(kIgnored))
    {
        // is_directory follows links, so the second test keeps the change off a link's target,
        // which may lie outside. The right is added before increment steps into the folder.
        if (kIt->is_directory(kIgnored) && !kIt->is_symlink(kIgnored))
            std::filesystem::permissions(kIt->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, kIgnored);
    }
    // The iterator visits only what is below the root, so the root gets its rights back here.
    std::filesystem::permissions(m_kRoot, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                 kIgnored);
    std::filesystem::remove_all(m_kRoot, kIgnored);
}

std::string TestFolder::Path(const std::string& kRelative) const
{
    return kRelative.empty() ? m_kRoot : m_kRoot + "/" + kRelative;
}

std::string TestFolder::ProgramPath(const std::string& kRelative) const
{
    // The root's separators change too: "a/b" below "/tmp/t" gives "\tmp\t\a\b".
    std::string kText = Path(kRelative);
    for (char& c : kText)
    {
        if (c == '/')
            c = '\\';
    }
    return kText;
}

void TestFolder::WriteFile(const std::string& kRelative, const std::string& kBytes) const
{
    std::error_code kIgnored;
    std::filesystem::create_directories(std::filesystem::path(Path(kRelative)).parent_path(), kIgnored);
    // The temporary stream closes at the end of this statement, so the bytes are written out
    // before a following ReadFile.
    std::ofstream(Path(kRelative), std::ios::binary).write(kBytes.data(), std::streamsize(kBytes.size()));
}

std::string TestFolder::ReadFile(const std::string& kRelative) const
{
    std::ifstream kIn(Path(kRelative), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(kIn), std::istreambuf_iterator<char>());
}

bool TestFolder::Exists(const std::string& kRelative) const
{
    std::error_code kIgnored;
    return std::filesystem::exists(Path(kRelative), kIgnored);
}
