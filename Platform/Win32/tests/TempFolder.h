// A fresh folder under /tmp for one test, removed with everything in it afterwards.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

class TempFolder
{
public:
    TempFolder()
    {
        char pattern[] = "/tmp/win32test-XXXXXX";
        // mkdtemp replaces the X's in place, so the pattern must be a writable array.
        m_kPath = mkdtemp(pattern);
    }
    ~TempFolder()
    {
        std::error_code ignored;
        // Owner rights are added back first, since a test may have taken them away and removal
        // would then fail. The error_code overloads report failures without throwing from the
        // destructor.
        std::filesystem::permissions(m_kPath, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                     ignored);
        std::filesystem::remove_all(m_kPath, ignored);
    }
    // A copy would remove the same folder a second time.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // Native path of a child ("a/b").
    std::string Native(const std::string& child = "") const { return child.empty() ? m_kPath : m_kPath + "/" + child; }

    // The same path as the program spells it: '\' separators.
    std::string Program(const std::string& child = "") const
    {
        // Separators inside child are turned too: "a/b" ends in "\a\b".
        std::string text = Native(child);
        for (char& c : text)
        {
            if (c == '/')
                c = '\\';
        }
        return text;
    }

    void WriteNative(const std::string& child, const std::string& bytes) const
    {
        std::filesystem::create_directories(std::filesystem::path(Native(child)).parent_path());
        // The temporary stream closes at the end of the statement, so the bytes can be read back
        // on return.
        std::ofstream(Native(child), std::ios::binary) << bytes;
    }

    std::string ReadNative(const std::string& child) const
    {
        std::ifstream in(Native(child), std::ios::binary);
        // A missing file reads as an empty string.
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    std::string m_kPath;
};
