/*
 * Runs the registry calls against a text file in a folder of the test's own, so a value can be
 * checked both through the API and in the raw bytes on disk. The fixture names that file before a
 * test starts, and its helper creates a key, stores one value and closes the handle again. The
 * tests then open keys anew, mostly read-only, and query them, so what they see has passed through
 * a closed handle first.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "TestFolder.h"
#include "Win32Detail.h"
#include "windows.h"

namespace
{
} // namespace

class RegistryTest : public ::testing::Test
{
protected:
    // The path is set before any registry call of the test body. Nothing is written here, so
    // FileText gives an empty string until a first write succeeds.
    void SetUp() override { detail::SetRegistryFile(m_kFolder.ProgramPath("Setting/Registry.ini")); }
    void TearDown() override { detail::SetRegistryFile(""); }

    // Binary mode keeps CR LF as stored. A file that can't be opened yields an empty string,
    // because the stream then inserts no characters; the refusal test leans on this.
    std::string FileText() const
    {
        std::ifstream kIn(m_kFolder.Path("Setting/Registry.ini"), std::ios::binary);
        std::stringstream kText;
        kText << kIn.rdbuf();
        return kText.str();
    }

    // Returns the first failure, from creating the key or from setting the value. uiSize goes
    // through unchanged, so the caller decides whether the terminator is counted.
    LSTATUS Write(const char* pcSubKey, const char* pcName, const char* pcText, DWORD uiSize)
    {
        HKEY hKey = nullptr;
        LSTATUS lStatus = RegCreateKeyExA(HKEY_LOCAL_MACHINE, pcSubKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                          KEY_ALL_ACCESS, nullptr, &hKey, nullptr);
        // A failed create leaves no handle to close.
        if (lStatus != ERROR_SUCCESS)
            return lStatus;
        lStatus = RegSetValueExA(hKey, pcName, 0, REG_SZ, reinterpret_cast<const BYTE*>(pcText), uiSize);
        EXPECT_EQ(RegCloseKey(hKey), ERROR_SUCCESS);
        return lStatus;
    }

    TestFolder m_kFolder;
};

TEST_F(RegistryTest, ValuesRoundTripThroughTheFile)
{
    // Outer blanks and inner quotes are what a reader that trims or unquotes would lose. The size
    // is 18: 17 characters and the terminator.
    const char acName[] = "  spaced \"name\"  ";
    ASSERT_EQ(Write("Software\\Oskep\\Taluvesta", "SAVEID", acName, sizeof(acName)), ERROR_SUCCESS);
    EXPECT_NE(FileText().find("[HKEY_LOCAL_MACHINE\\Software\\Oskep\\Taluvesta]"), std::string::npos);

    // Names compare ignoring case; a parent key exists because a key below it does.
    HKEY hParent = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "software\\OSKEP", 0, KEY_READ, &hParent), ERROR_SUCCESS);
    HKEY hKey = nullptr;
    // Opened relative to hParent, so the path is only the last part of the name.
    ASSERT_EQ(RegOpenKeyExA(hParent, "taluvesta", 0, KEY_READ, &hKey), ERROR_SUCCESS);

    DWORD uiType = 0, uiSize = 0;
    // Without a data buffer the call reports just type and size, here 18 with the terminator.
    ASSERT_EQ(RegQueryValueExA(hKey, "saveid", nullptr, &uiType, nullptr, &uiSize), ERROR_SUCCESS);
    EXPECT_EQ(uiType, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(uiSize, sizeof(acName));

    char acSmall[4];
    uiSize = sizeof(acSmall);
    // Four bytes are too few for 18. uiSize comes back as the size needed, not the size copied, so
    // it has to be set again before the next query.
    EXPECT_EQ(RegQueryValueExA(hKey, "SAVEID", nullptr, nullptr, reinterpret_cast<BYTE*>(acSmall), &uiSize),
              ERROR_MORE_DATA);
    EXPECT_EQ(uiSize, sizeof(acName));

    char acRead[64];
    uiSize = sizeof(acRead);
    ASSERT_EQ(RegQueryValueExA(hKey, "SAVEID", nullptr, nullptr, reinterpret_cast<BYTE*>(acRead), &uiSize),
              ERROR_SUCCESS);
    EXPECT_STREQ(acRead, acName);
    EXPECT_EQ(RegCloseKey(hKey), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(hParent), ERROR_SUCCESS);
    // The handle was closed above; a second close must be refused.
    EXPECT_EQ(RegCloseKey(hKey), ERROR_INVALID_HANDLE);
}

TEST_F(RegistryTest, DataIsTextUpToItsSizeOrFirstZero)
{
    // Size 3 covers "abc" without a terminator, yet the value reads back terminated.
    ASSERT_EQ(Write("Software\\Test", "Cut", "abcdef", 3), ERROR_SUCCESS);
    // All 5 bytes are passed, but the text ends at the zero after "ab".
    ASSERT_EQ(Write("Software\\Test", "Zero", "ab\0cd", 5), ERROR_SUCCESS);
    HKEY hKey = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Test", 0, KEY_READ, &hKey), ERROR_SUCCESS);
    char acRead[16];
    DWORD uiSize = sizeof(acRead);
    ASSERT_EQ(RegQueryValueExA(hKey, "Cut", nullptr, nullptr, reinterpret_cast<BYTE*>(acRead), &uiSize), ERROR_SUCCESS);
    EXPECT_STREQ(acRead, "abc");
    uiSize = sizeof(acRead);
    ASSERT_EQ(RegQueryValueExA(hKey, "Zero", nullptr, nullptr, reinterpret_cast<BYTE*>(acRead), &uiSize),
              ERROR_SUCCESS);
    EXPECT_STREQ(acRead, "ab");
    RegCloseKey(hKey);
}

TEST_F(RegistryTest, RefusalsAndMissingThings)
{
    // Starts non-null so that the check below proves the failed open itself cleared it.
    HKEY hKey = reinterpret_cast<HKEY>(1);
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Nothing", 0, KEY_READ, &hKey), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(hKey, nullptr);

    struct Case
    {
        const char* pcSubKey;
        const char* pcName;
        const char* pcText;
        LSTATUS lExpected;
    };
    const Case akCases[] = {
        {"Software\\A", "line", "two\r\nlines", ERROR_INVALID_PARAMETER}, // would become a second line
        {"Software\\A", "a=b", "x", ERROR_INVALID_PARAMETER},             // would read back as another name
        {"Software\\A]x", "v", "x", ERROR_INVALID_PARAMETER},             // would end the section name
        {"\\Software", "v", "x", ERROR_INVALID_PARAMETER},
    };
    for (const Case& kCase : akCases)
        EXPECT_EQ(Write(kCase.pcSubKey, kCase.pcName, kCase.pcText, static_cast<DWORD>(strlen(kCase.pcText) + 1)),
                  kCase.lExpected)
            << kCase.pcSubKey << " " << kCase.pcName;
    // A refused write may leave nothing behind, neither a section line nor part of a value.
    EXPECT_EQ(FileText(), "");

    ASSERT_EQ(Write("Software\\A", "v", "x", 2), ERROR_SUCCESS);
    // KEY_READ gives no right to set values, so the next call is denied although the key and value
    // exist.
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\A", 0, KEY_READ, &hKey), ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExA(hKey, "v", 0, REG_SZ, reinterpret_cast<const BYTE*>("y"), 2), ERROR_ACCESS_DENIED);
    char acRead[4];
    DWORD uiSize = sizeof(acRead);
    // The key is there; the missing value name alone gives this result.
    EXPECT_EQ(RegQueryValueExA(hKey, "missing", nullptr, nullptr, reinterpret_cast<BYTE*>(acRead), &uiSize),
              ERROR_FILE_NOT_FOUND);
    RegCloseKey(hKey);
}
