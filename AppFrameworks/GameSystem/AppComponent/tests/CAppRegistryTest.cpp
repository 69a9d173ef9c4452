/*
 * Checks that text saved through CAppRegistry reads back zero-terminated and that missing data is
 * reported as failure. The fixture points the registry layer at a file in the test's own folder
 * before each test, so values written by one test cannot reach the next. Most access goes through
 * WriteString and ReadValue, while one case writes with the raw Win32 calls to store data that
 * WriteString would not produce.
 */
#include "CAppRegistry.h"

#include "TestFolder.h"
#include "Win32Detail.h"
#include "winerror.h"
#include "winreg.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

const char* const SUB_KEY = "Software\\Oskep\\Taluvesta";
} // namespace

class CAppRegistryTest : public ::testing::Test
{
protected:
    void SetUp() override { detail::SetRegistryFile(m_kFolder.Path("Setting/Registry.ini")); }
    void TearDown() override { detail::SetRegistryFile(""); }

    TestFolder m_kFolder;
};

TEST_F(CAppRegistryTest, SavedAccountNameComesBackTerminated)
{
    ASSERT_TRUE(CAppRegistry::WriteString(HKEY_LOCAL_MACHINE, SUB_KEY, "SAVEID", "player01"));
    char acBuffer[32];
    // The filler makes a missing terminator visible: without the zero, the comparison would run on
    // into the x characters.
    std::memset(acBuffer, 'x', sizeof(acBuffer));
    ASSERT_TRUE(CAppRegistry::ReadValue(HKEY_LOCAL_MACHINE, SUB_KEY, "SAVEID", acBuffer, sizeof(acBuffer)));
    EXPECT_STREQ(acBuffer, "player01");

    // A shorter name written over a longer one leaves nothing of the old one behind.
    ASSERT_TRUE(CAppRegistry::WriteString(HKEY_LOCAL_MACHINE, SUB_KEY, "SAVEID", "ab"));
    std::memset(acBuffer, 'x', sizeof(acBuffer));
    ASSERT_TRUE(CAppRegistry::ReadValue(HKEY_LOCAL_MACHINE, SUB_KEY, "SAVEID", acBuffer, sizeof(acBuffer)));
    EXPECT_STREQ(acBuffer, "ab");

    // A value written without its zero by another program, and one longer than the buffer, still end inside it.
    HKEY hKey = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, SUB_KEY, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                              &hKey, nullptr),
              ERROR_SUCCESS);
    // The size 11 counts only the letters of "longaccount", so the stored value has no terminator.
    ASSERT_EQ(RegSetValueExA(hKey, "SAVEID", 0, REG_SZ, reinterpret_cast<const BYTE*>("longaccount"), 11),
              ERROR_SUCCESS);
    RegCloseKey(hKey);
    // Five bytes leave room for four characters and the zero, so the read succeeds with "long"
    // instead of failing on the longer value.
    char acSmall[5];
    std::memset(acSmall, 'x', sizeof(acSmall));
    ASSERT_TRUE(CAppRegistry::ReadValue(HKEY_LOCAL_MACHINE, SUB_KEY, "SAVEID", acSmall, sizeof(acSmall)));
    EXPECT_STREQ(acSmall, "long");
}

TEST_F(CAppRegistryTest, MissingKeysAndValuesAreFailures)
{
    char acBuffer[8] = "old";
    EXPECT_FALSE(CAppRegistry::ReadValue(HKEY_LOCAL_MACHINE, SUB_KEY, "SAVEID", acBuffer, sizeof(acBuffer)));
    ASSERT_TRUE(CAppRegistry::WriteString(HKEY_LOCAL_MACHINE, SUB_KEY, "OTHER", "1"));
    // The key exists now because OTHER was written, so this failure comes from the missing value,
    // not the missing key as above.
    EXPECT_FALSE(CAppRegistry::ReadValue(HKEY_LOCAL_MACHINE, SUB_KEY, "SAVEID", acBuffer, sizeof(acBuffer)));
    EXPECT_STREQ(acBuffer, "");
    // OTHER does exist, but a buffer of size 0 has no room even for the terminator.
    EXPECT_FALSE(CAppRegistry::ReadValue(HKEY_LOCAL_MACHINE, SUB_KEY, "OTHER", acBuffer, 0));
    EXPECT_FALSE(CAppRegistry::WriteString(HKEY_LOCAL_MACHINE, SUB_KEY, "SAVEID", "two\nlines"));
}
