#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <time.h>

#include "ProfileDocument.h"
#include "TestFolder.h"
#include "windows.h"

namespace
{
const char kSample[] = "; settings written by hand\r\n"
                       "top=ignored\r\n"
                       "[Display]\r\n"
                       "Width = 1024 \r\n"
                       "Height=768\r\n"
                       "Title=\"  Quoted Title  \"\r\n"
                       "Single='x'\r\n"
                       "Half=\"open\r\n"
                       "Empty=\r\n"
                       "Negative=-42abc\r\n"
                       "Plus=+7\r\n"
                       "Letters=abc\r\n"
                       "width=2048\r\n"
                       ";Hidden=1\r\n"
                       "\r\n"
                       "[ sound ]\n"
                       "Volume=80\n"
                       "[display]\r\n"
                       "Extra=second section of the same name\r\n";

std::string ReadString(const std::string& file, const char* section, const char* key, const char* fallback,
                       DWORD size = 256)
{
    std::string buffer(size, '#');
    const DWORD length = GetPrivateProfileStringA(section, key, fallback, buffer.data(), size, file.c_str());
    return buffer.substr(0, length);
}

std::string ReadList(const std::string& file, const char* section, DWORD size, DWORD& length)
{
    std::string buffer(size, '#');
    length = GetPrivateProfileStringA(section, nullptr, "unused", buffer.data(), size, file.c_str());
    return buffer;
}
} // namespace

TEST(ProfileTest, ReadsFollowThePlatformRules)
{
    TestFolder folder;
    folder.WriteFile("Game.ini", kSample);
    const std::string file = folder.ProgramPath("game.INI");
    struct Case
    {
        const char* section;
        const char* key;
        const char* expected;
    };
    const Case cases[] = {
        {"Display", "Width", "1024"},             // trimmed, first of two keys differing in case
        {"DISPLAY", "height", "768"},             // section and key ignore case
        {" Display ", "Width ", "1024"},          // names asked for lose their surrounding blanks
        {"Display", "Title", "  Quoted Title  "}, // one pair of quotes stripped, inside kept
        {"Display", "Single", "x"},               // single quotes too
        {"Display", "Half", "\"open"},            // no closing quote: kept as written
        {"Display", "Empty", ""},                 // present and empty: not the default
        {"Display", "Hidden", "fallback"},        // commented out
        {"Display", "Extra", "fallback"},         // only the first section of a name counts
        {"Sound", "Volume", "80"},                // LF line ends, spaces inside the brackets
        {"Display", "top", "fallback"},           // lines before the first section belong to none
        {"Missing", "Width", "fallback"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadString(file, c.section, c.key, "fallback"), c.expected) << c.section << "/" << c.key;

    EXPECT_EQ(ReadString(file, "Missing", "Width", "trailing   "), "trailing"); // default loses trailing blanks
    EXPECT_EQ(ReadString(file, "Missing", "Width", nullptr), "");
    EXPECT_EQ(ReadString(folder.ProgramPath("none.ini"), "Display", "Width", "dflt"), "dflt");
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));

    // Truncation: nSize - 1 characters and a terminator.
    std::string small(5, '#');
    EXPECT_EQ(GetPrivateProfileStringA("Display", "Title", "", small.data(), 5, file.c_str()), 4u);
    EXPECT_EQ(small, std::string("  Qu\0", 5));
}

TEST(ProfileTest, IntegersTakeSignAndLeadingDigits)
{
    TestFolder folder;
    folder.WriteFile("game.ini", kSample);
    const std::string file = folder.ProgramPath("game.ini");
    EXPECT_EQ(GetPrivateProfileIntA("Display", "Width", 5, file.c_str()), 1024u);
    EXPECT_EQ(static_cast<int>(GetPrivateProfileIntA("Display", "Negative", 5, file.c_str())), -42);
    EXPECT_EQ(GetPrivateProfileIntA("Display", "Plus", 5, file.c_str()), 7u);
    EXPECT_EQ(GetPrivateProfileIntA("Display", "Letters", 5, file.c_str()), 0u);
    EXPECT_EQ(GetPrivateProfileIntA("Display", "Empty", 5, file.c_str()), 5u);
    EXPECT_EQ(GetPrivateProfileIntA("Display", "Nope", -3, file.c_str()), static_cast<UINT>(-3));
}

TEST(ProfileTest, EnumerationsAreDoubleNullLists)
{
    TestFolder folder;
    folder.WriteFile("game.ini", kSample);
    const std::string file = folder.ProgramPath("game.ini");
    DWORD length = 0;
    std::string sections = ReadList(file, nullptr, 64, length);
    EXPECT_EQ(sections.substr(0, length + 1), std::string("Display\0sound\0\0", 15));
    EXPECT_EQ(length, 14u);

    std::string keys = ReadList(file, "display", 256, length);
    const char kKeys[] = "Width\0Height\0Title\0Single\0Half\0Empty\0Negative\0Plus\0Letters\0width\0";
    const std::string expected(kKeys, sizeof(kKeys)); // with the final terminator of the literal
    EXPECT_EQ(keys.substr(0, length + 1), expected);

    // Too small: the last string is cut, two terminators end the buffer, result nSize - 2.
    keys = ReadList(file, "display", 10, length);
    EXPECT_EQ(length, 8u);
    EXPECT_EQ(keys.substr(0, 10), std::string("Width\0He\0\0", 10));

    keys = ReadList(file, "nothing", 10, length);
    EXPECT_EQ(length, 0u);
    EXPECT_EQ(keys[0], '\0');

    std::string section(64, '#');
    length = GetPrivateProfileSectionA("Sound", section.data(), 64, file.c_str());
    EXPECT_EQ(section.substr(0, length + 1), std::string("Volume=80\0\0", 11));
}

TEST(ProfileTest, WritesKeepOtherLinesByteForByte)
{
    TestFolder folder;
    const std::string original = "; comment\n[A]\nx = 1 ; kept\n\n[B]\r\ny=2";
    folder.WriteFile("w.ini", original);
    const std::string file = folder.ProgramPath("W.ini");

    ASSERT_TRUE(WritePrivateProfileStringA("a", "X", "9", file.c_str()));
    EXPECT_EQ(folder.ReadFile("w.ini"), "; comment\n[A]\nX=9\n\n[B]\r\ny=2");

    ASSERT_TRUE(WritePrivateProfileStringA("A", "new", "v", file.c_str())); // after the last entry, before blanks
    EXPECT_EQ(folder.ReadFile("w.ini"), "; comment\n[A]\nX=9\nnew=v\r\n\n[B]\r\ny=2");

    ASSERT_TRUE(WritePrivateProfileStringA("B", "z", "3", file.c_str())); // last line had no line end
    EXPECT_EQ(folder.ReadFile("w.ini"), "; comment\n[A]\nX=9\nnew=v\r\n\n[B]\r\ny=2\r\nz=3\r\n");

    ASSERT_TRUE(WritePrivateProfileStringA("B", "y", "22", file.c_str())); // a rewritten value keeps its CR LF
    EXPECT_EQ(folder.ReadFile("w.ini"), "; comment\n[A]\nX=9\nnew=v\r\n\n[B]\r\ny=22\r\nz=3\r\n");
    ASSERT_TRUE(WritePrivateProfileStringA("B", "y", "2", file.c_str()));

    ASSERT_TRUE(WritePrivateProfileStringA("C", "k", "value with spaces", file.c_str()));
    EXPECT_EQ(ReadString(file, "c", "K", ""), "value with spaces");
    EXPECT_TRUE(folder.ReadFile("w.ini").ends_with("z=3\r\n[C]\r\nk=value with spaces\r\n"));

    ASSERT_TRUE(WritePrivateProfileStringA("A", "x", nullptr, file.c_str())); // NULL value deletes the key
    EXPECT_EQ(ReadString(file, "A", "x", "gone"), "gone");
    ASSERT_TRUE(WritePrivateProfileStringA("a", nullptr, nullptr, file.c_str())); // NULL key deletes the section
    EXPECT_EQ(folder.ReadFile("w.ini"), "; comment\n[B]\r\ny=2\r\nz=3\r\n[C]\r\nk=value with spaces\r\n");
    EXPECT_TRUE(WritePrivateProfileStringA("nothing", "k", nullptr, file.c_str())); // nothing to delete

    // A new file is created; a missing folder fails.
    ASSERT_TRUE(WritePrivateProfileStringA("S", "k", "v", folder.ProgramPath("fresh.ini").c_str()));
    EXPECT_EQ(folder.ReadFile("fresh.ini"), "[S]\r\nk=v\r\n");
    EXPECT_FALSE(WritePrivateProfileStringA("S", "k", "v", folder.ProgramPath("no\\fresh.ini").c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

TEST(ProfileTest, WritesRefuseTextThatWouldAddLines)
{
    TestFolder folder;
    const std::string file = folder.ProgramPath("safe.ini");
    EXPECT_FALSE(WritePrivateProfileStringA("S", "name", "x\r\n[Admin]\r\nlevel=9", file.c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_FALSE(WritePrivateProfileStringA("S]", "k", "v", file.c_str()));
    EXPECT_FALSE(WritePrivateProfileStringA("S", "k=j", "v", file.c_str()));
    EXPECT_EQ(ReadString(file, "Admin", "level", "none"), "none");
}

TEST(ProfileTest, RelativeNameWithoutFolderUsesCurrentDirectory)
{
    TestFolder folder;
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof(previous)), nullptr);
    ASSERT_EQ(chdir(folder.Path().c_str()), 0);
    EXPECT_TRUE(WritePrivateProfileStringA("S", "k", "v", "Option.ini"));
    EXPECT_EQ(folder.ReadFile("Option.ini"), "[S]\r\nk=v\r\n");
    EXPECT_EQ(GetPrivateProfileIntA("s", "K", 0, "option.ini"), 0u); // "v" has no digits
    ASSERT_EQ(chdir(previous), 0);
}

TEST(ProfileTest, DocumentSkipsByteOrderMarkAndToleratesOddLines)
{
    detail::ProfileDocument document("\xEF\xBB\xBF[S]\nk=v\n[broken\n=novalue\nplain line\n]x[\n");
    std::string value;
    EXPECT_TRUE(document.FindValue("s", "K", value));
    EXPECT_EQ(value, "v");
    EXPECT_TRUE(document.FindValue("s", "", value));
    EXPECT_EQ(value, "novalue");
    std::vector<std::string> entries;
    EXPECT_TRUE(document.SectionEntries("S", entries));
    EXPECT_EQ(entries, (std::vector<std::string>{"k=v", "[broken", "=novalue", "plain line", "]x["}));
}

namespace
{
// Sets the file's modification time to the given number of seconds in the past.
void AgeFile(const std::string& native, time_t seconds, long nanoseconds = 0)
{
    timespec times[2] = {};
    clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec -= seconds;
    times[0].tv_nsec = nanoseconds;
    times[1] = times[0];
    ASSERT_EQ(utimensat(AT_FDCWD, native.c_str(), times, 0), 0);
}
} // namespace

TEST(ProfileTest, AKeptFileIsReadAgainWhenItChangesAndAfterOurWrites)
{
    TestFolder folder;
    folder.WriteFile("kept.ini", "[A]\r\nkey=one\r\n");
    const std::string native = folder.Path("kept.ini");
    const std::string file = folder.ProgramPath("kept.ini");
    AgeFile(native, 100);
    EXPECT_EQ(ReadString(file, "A", "key", ""), "one");
    EXPECT_EQ(ReadString(file, "A", "key", ""), "one"); // kept
    // Another program rewrites it with the same size: its new time makes it read again once the kept copy is
    // compared with the file (at most 100 ms later).
    folder.WriteFile("kept.ini", "[A]\r\nkey=two\r\n");
    AgeFile(native, 90);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_EQ(ReadString(file, "A", "key", ""), "two");
    // A file rewritten just now is not kept: a rewrite within the same time step is still seen.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    folder.WriteFile("kept.ini", "[A]\r\nkey=six\r\n");
    EXPECT_EQ(ReadString(file, "A", "key", ""), "six");
    folder.WriteFile("kept.ini", "[A]\r\nkey=ten\r\n");
    EXPECT_EQ(ReadString(file, "A", "key", ""), "ten");
    // Our own write drops the kept copy even when size and time come out the same.
    AgeFile(native, 80, 5);
    EXPECT_EQ(ReadString(file, "A", "key", ""), "ten");
    ASSERT_TRUE(WritePrivateProfileStringA("A", "key", "new", file.c_str()));
    AgeFile(native, 80, 5);
    EXPECT_EQ(ReadString(file, "A", "key", ""), "new");
    EXPECT_EQ(GetPrivateProfileIntA("A", "key", 7, file.c_str()), 0u);
    // A removed file gives the defaults once the kept copy is compared with the disk again.
    std::remove(native.c_str());
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_EQ(ReadString(file, "A", "key", "gone"), "gone");
    EXPECT_TRUE(WritePrivateProfileStringA(nullptr, nullptr, nullptr, file.c_str()));
}
