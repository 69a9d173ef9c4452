/*
 * Checks the Win32 file functions of the layer, and the run-time functions beside them, on a real
 * POSIX file system. Each test builds its own TestFolder, names files to the layer through
 * ProgramPath, and uses Path or the folder's own read and write helpers to set up or inspect the
 * disk without the layer. The recurring subject is name resolution: names given in any case and
 * with either separator must reach the entry that exists, while exact errors tell a missing file
 * from a missing folder. Last errors are read right after the failing call, before another call
 * can replace them.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "TestFolder.h"
#include "Win32Detail.h"
#include "win32crt.h"
#include "windows.h"

namespace
{
// Reads from the current file pointer with a single call and moves the pointer on. Content beyond
// 4096 bytes would be left out, which the short test files do not reach.
std::string ReadAll(HANDLE file)
{
    std::string bytes(4096, '\0');
    DWORD got = 0;
    EXPECT_TRUE(ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr));
    bytes.resize(got);
    return bytes;
}

// Collects the names a pattern finds, as a set because the order of a search is not part of what
// is checked. A failed search gives an empty set and leaves its error for the caller.
std::set<std::string> FindNames(const std::string& pattern)
{
    std::set<std::string> names;
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA(pattern.c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return names;
    do
        names.insert(data.cFileName);
    while (FindNextFileA(find, &data));
    // Checked before FindClose, which could change the last error. It tells a search that ran to
    // its end from one that broke off.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
    EXPECT_TRUE(FindClose(find));
    return names;
}
} // namespace

TEST(FileTest, CreateWriteSeekReadAndSize)
{
    TestFolder folder;
    const std::string path = folder.ProgramPath("save.dat");
    HANDLE file =
        CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(file, "0123456789", 10, &written, nullptr));
    EXPECT_EQ(written, 10u);
    // Starts at a nonzero value so that the 0 expected below must have been written by the call.
    DWORD high = 7;
    EXPECT_EQ(GetFileSize(file, &high), 10u);
    EXPECT_EQ(high, 0u);
    EXPECT_EQ(SetFilePointer(file, 4, nullptr, FILE_BEGIN), 4u);
    // Reading from offset 4 returns the six remaining bytes and leaves the pointer at 10.
    EXPECT_EQ(ReadAll(file), "456789");
    // Three back from the end of 10 bytes is 7. The next seek would land at 7 - 20 = -13 and is
    // refused.
    EXPECT_EQ(SetFilePointer(file, -3, nullptr, FILE_END), 7u);
    EXPECT_EQ(SetFilePointer(file, -20, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NEGATIVE_SEEK));
    EXPECT_EQ(SetFilePointer(file, 5, nullptr, FILE_BEGIN), 5u);
    // Cuts the file at the pointer, which was just set to 5, so "01234" remains.
    EXPECT_TRUE(SetEndOfFile(file));
    EXPECT_EQ(GetFileSize(file, nullptr), 5u);
    EXPECT_TRUE(CloseHandle(file));
    EXPECT_FALSE(CloseHandle(file));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(folder.ReadFile("save.dat"), "01234");

    // Dispositions and their errors.
    EXPECT_EQ(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
    // The call succeeds and still sets ERROR_ALREADY_EXISTS, which is how a caller learns that an
    // existing file was emptied.
    file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    EXPECT_EQ(GetFileSize(file, nullptr), 0u);
    char byte;
    DWORD got = 1;
    EXPECT_FALSE(ReadFile(file, &byte, 1, &got, nullptr)); // opened for writing only
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    CloseHandle(file);
    // A missing file in an existing folder and a missing folder have different errors, and the
    // next two checks keep them apart.
    EXPECT_EQ(
        CreateFileA(folder.ProgramPath("absent.dat").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
        INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(CreateFileA(folder.ProgramPath("nofolder\\absent.dat").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                          0, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    // A folder cannot be opened like a file; this is refused as access denied and not as a missing
    // name.
    EXPECT_EQ(CreateFileA(folder.ProgramPath().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

TEST(FileTest, NamesResolveIgnoringCaseAndSeparators)
{
    TestFolder folder;
    folder.WriteFile("Data/Sub/File.TXT", "payload");
    HANDLE file = CreateFileA(folder.ProgramPath("data\\SUB/file.txt").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_EQ(ReadAll(file), "payload");
    CloseHandle(file);

    // A file created through a differently cased folder lands in the existing folder.
    file = CreateFileA(folder.ProgramPath("DATA\\sub\\New.txt").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0,
                       nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);
    // Asks the file system directly with the exact spelling, so a second folder "DATA" made by
    // mistake would be noticed.
    EXPECT_EQ(access(folder.Path("Data/Sub/New.txt").c_str(), F_OK), 0);

    // A file added behind the cache's back is found (the listing is read again on a miss).
    folder.WriteFile("Data/Late.bin", "x");
    EXPECT_NE(GetFileAttributesA(folder.ProgramPath("data\\LATE.BIN").c_str()), INVALID_FILE_ATTRIBUTES);

    // A drive letter is ignored; so is the exact spelling when it exists.
    EXPECT_NE(GetFileAttributesA(("C:" + folder.ProgramPath("Data\\Sub\\File.TXT")).c_str()), INVALID_FILE_ATTRIBUTES);

    std::string native;
    // The folders that exist take their spelling from the disk; from the first missing part on,
    // the name stays as given.
    ASSERT_TRUE(detail::ResolvePath(folder.ProgramPath("dAtA\\sUb\\missing\\x.txt").c_str(), native));
    EXPECT_EQ(native, folder.Path("Data/Sub/missing/x.txt"));
    FILE* stdioFile = detail::OpenFile(folder.ProgramPath("DATA\\SUB\\FILE.txt").c_str(), "rb");
    ASSERT_NE(stdioFile, nullptr);
    fclose(stdioFile);
}

// GetLongPathNameA answers the existing spelling of every folder and name with '\' separators, and _fsopen opens
// streams by any spelling; a missing file has no long form.
TEST(FileTest, LongPathNamesAndRunTimeOpensUseTheExistingSpelling)
{
    TestFolder folder;
    folder.WriteFile("Data/Sub/File.TXT", "payload");
    const std::string kWritten = folder.ProgramPath("dAtA/SUB\\file.txt");
    const std::string kExpected = folder.ProgramPath("Data\\Sub\\File.TXT");

    // With no buffer the answer is the size needed including the terminator. The call that fills
    // the buffer returns the length without it, hence needed - 1.
    const DWORD needed = GetLongPathNameA(kWritten.c_str(), nullptr, 0);
    EXPECT_EQ(needed, kExpected.size() + 1);
    std::string longName(needed, '\0');
    EXPECT_EQ(GetLongPathNameA(kWritten.c_str(), longName.data(), needed), needed - 1);
    longName.resize(needed - 1);
    EXPECT_EQ(longName, kExpected);

    SetLastError(0);
    char buffer[MAX_PATH];
    EXPECT_EQ(GetLongPathNameA(folder.ProgramPath("Data\\Missing.txt").c_str(), buffer, MAX_PATH), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));

    FILE* stream = _fsopen(kWritten.c_str(), "rb", _SH_DENYNO);
    ASSERT_NE(stream, nullptr);
    // Eight zeroed bytes for seven read, so the text stays terminated for the comparison.
    char text[8] = {};
    EXPECT_EQ(fread(text, 1, 7, stream), 7u);
    EXPECT_STREQ(text, "payload");
    fclose(stream);
    EXPECT_EQ(_fsopen(folder.ProgramPath("Data\\Missing.txt").c_str(), "rb", _SH_DENYNO), nullptr);
}

// _open finds a file by any spelling and appends through its descriptor with _write; it creates a missing file
// only with _O_CREAT, in the folder's existing spelling.
TEST(FileTest, RunTimeDescriptorsOpenByAnySpellingAndAppend)
{
    TestFolder folder;
    folder.WriteFile("Logs/Log.txt", "one ");
    // _O_APPEND puts the write after the existing "one ", giving "one two"; without it the write
    // would start at offset 0.
    const int fd = _open(folder.ProgramPath("LOGS\\log.TXT").c_str(), _O_WRONLY | _O_APPEND | _O_BINARY);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(_write(fd, "two", 3), 3);
    EXPECT_EQ(_close(fd), 0);
    EXPECT_EQ(folder.ReadFile("Logs/Log.txt"), "one two");

    // The file does not exist and _O_CREAT is absent, so nothing may be opened.
    EXPECT_EQ(_open(folder.ProgramPath("logs\\New.txt").c_str(), _O_WRONLY), -1);
    // The permission argument is needed because _O_CREAT may make the file.
    const int created =
        _open(folder.ProgramPath("logs\\New.txt").c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC, _S_IREAD | _S_IWRITE);
    ASSERT_GE(created, 0);
    EXPECT_EQ(_write(created, "new", 3), 3);
    EXPECT_EQ(_close(created), 0);
    EXPECT_EQ(folder.ReadFile("Logs/New.txt"), "new");
}

// Paths that exist as written resolve to themselves without a walk over their folders; the other forms give what
// the walk gives: a last name or a folder in another case, "." and "..", doubled and trailing separators.
TEST(FileTest, ResolvedNamesKeepExactSpellingsAndFindOtherCases)
{
    TestFolder folder;
    folder.WriteFile("Data/Sub/File.TXT", "x");
    folder.WriteFile("Data/Sub/file.txt", "y");
    // Both spellings of File.TXT can exist side by side just where the file system tells case
    // apart. In byte order 'F' (0x46) comes before 'f' (0x66), so "FILE.txt", which matches
    // neither exactly, resolves to "File.TXT". Separators after the last name and "." or ".."
    // parts survive in the result, while a doubled separator becomes one.
    const struct
    {
        const char* pcGiven;
        const char* pcResolved;
    } akCases[] = {
        {"Data/Sub/File.TXT", "Data/Sub/File.TXT"}, // both spellings exist: each names itself
        {"Data/Sub/file.txt", "Data/Sub/file.txt"},
        {"Data/Sub/FILE.txt", "Data/Sub/File.TXT"}, // else the first name in sorted order
        {"data/SUB/File.TXT", "Data/Sub/File.TXT"},
        {"Data//Sub\\New.txt", "Data/Sub/New.txt"},
        {"Data/Sub/", "Data/Sub/"},
        {"DATA/sub/", "Data/Sub/"},
        {"Data/./SUB/../Sub/FILE.TXT", "Data/./Sub/../Sub/File.TXT"},
        {"Data/Missing/x.txt", "Data/Missing/x.txt"},
        {"Data/Sub/File.TXT/x", "Data/Sub/File.TXT/x"},
    };
    for (const auto& kCase : akCases)
    {
        std::string native;
        // ResolvePath succeeds for names that do not exist too, such as "Data/Missing/x.txt"; it
        // gives a path and does not promise a file.
        ASSERT_TRUE(detail::ResolvePath(folder.ProgramPath(kCase.pcGiven).c_str(), native)) << kCase.pcGiven;
        EXPECT_EQ(native, folder.Path(kCase.pcResolved)) << kCase.pcGiven;
    }
}

// A folder's listing is read once; entries made, renamed and deleted afterwards, by this process or another, are
// found (or not) ignoring case without reading it again.
TEST(FileTest, FolderListingsFollowChangesWithoutReadingTheFolderAgain)
{
    TestFolder folder;
    folder.WriteFile("Data/First.txt", "x");
    // The spelling differs from the disk, so this lookup needs the folder's listing and causes it
    // to be read.
    EXPECT_NE(GetFileAttributesA(folder.ProgramPath("Data\\FIRST.TXT").c_str()), INVALID_FILE_ATTRIBUTES);
    // Taken after the first lookup, so that one reading is part of the starting count and any
    // later one shows at the end of the test.
    const size_t reads = detail::GetPathListingReads();

    for (int i = 0; i < 100; i++)
    {
        HANDLE file = CreateFileA(folder.ProgramPath("Data\\new" + std::to_string(i) + ".dat").c_str(), GENERIC_WRITE,
                                  0, nullptr, CREATE_NEW, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        CloseHandle(file);
    }
    // One of the hundred files made above, asked for in another case, so the listing must already
    // contain it.
    EXPECT_NE(GetFileAttributesA(folder.ProgramPath("Data\\NEW42.DAT").c_str()), INVALID_FILE_ATTRIBUTES);
    // A move changes the listing twice: the new name must appear and the old one must go, as the
    // two lookups after it check.
    ASSERT_TRUE(MoveFileA(folder.ProgramPath("Data\\new1.dat").c_str(), folder.ProgramPath("Data\\Moved.dat").c_str()));
    EXPECT_NE(GetFileAttributesA(folder.ProgramPath("Data\\MOVED.DAT").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetFileAttributesA(folder.ProgramPath("Data\\NEW1.DAT").c_str()), INVALID_FILE_ATTRIBUTES);
    ASSERT_TRUE(DeleteFileA(folder.ProgramPath("Data\\new2.dat").c_str()));
    EXPECT_EQ(GetFileAttributesA(folder.ProgramPath("Data\\NEW2.DAT").c_str()), INVALID_FILE_ATTRIBUTES);

    // Made behind the layer's back.
    folder.WriteFile("Data/Behind.bin", "y");
    EXPECT_NE(GetFileAttributesA(folder.ProgramPath("Data\\BEHIND.BIN").c_str()), INVALID_FILE_ATTRIBUTES);

    // Names that differ only in case: the first in sorted order answers, and the other once it is gone.
    folder.WriteFile("Data/twin.txt", "lower");
    folder.WriteFile("Data/TWIN.txt", "upper");
    std::string native;
    ASSERT_TRUE(detail::ResolvePath(folder.ProgramPath("Data\\Twin.Txt").c_str(), native));
    EXPECT_EQ(native, folder.Path("Data/TWIN.txt"));
    // Two entries share this name when case is ignored. Removing one must leave the other in the
    // listing, so the next lookup answers "twin.txt".
    ASSERT_TRUE(DeleteFileA(folder.ProgramPath("Data\\TWIN.txt").c_str()));
    ASSERT_TRUE(detail::ResolvePath(folder.ProgramPath("Data\\Twin.Txt").c_str(), native));
    EXPECT_EQ(native, folder.Path("Data/twin.txt"));
    ASSERT_TRUE(DeleteFileA(folder.ProgramPath("Data\\twin.txt").c_str()));
    ASSERT_TRUE(detail::ResolvePath(folder.ProgramPath("Data\\Twin.Txt").c_str(), native));
    // With both files gone the name comes back as it was given.
    EXPECT_EQ(native, folder.Path("Data/Twin.Txt"));
    // Covers everything since the first lookup: creations, the move, deletions and files made
    // outside the layer.
    EXPECT_EQ(detail::GetPathListingReads(), reads);
}

TEST(FileTest, KoreanNamesConvertBetweenCodePageAndFileSystem)
{
    TestFolder folder;
    folder.WriteFile("\xED\x95\x9C\xEA\xB8\x80.txt", "k");               // "한글.txt" in UTF-8 on disk
    const std::string ansi = folder.ProgramPath("\xC7\xD1\xB1\xDB.txt"); // the same name in code page 949
    EXPECT_NE(GetFileAttributesA(ansi.c_str()), INVALID_FILE_ATTRIBUTES);
    // The search hands names back in code page 949, not in the UTF-8 stored on disk.
    EXPECT_EQ(FindNames(folder.ProgramPath("*.txt")), std::set<std::string>{"\xC7\xD1\xB1\xDB.txt"});
}

TEST(FileTest, AttributesReadOnlyAndDelete)
{
    TestFolder folder;
    folder.WriteFile("config.ini", "a");
    // The file on disk is "config.ini", so each call with this path also goes through the lookup
    // that ignores case.
    const std::string path = folder.ProgramPath("CONFIG.INI");
    EXPECT_EQ(GetFileAttributesA(path.c_str()) & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY), 0u);
    EXPECT_NE(GetFileAttributesA(folder.ProgramPath().c_str()) & FILE_ATTRIBUTE_DIRECTORY, 0u);
    EXPECT_EQ(GetFileAttributesA(folder.ProgramPath("none").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));

    ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY));
    struct stat st;
    ASSERT_EQ(stat(folder.Path("config.ini").c_str(), &st), 0);
    // The mask 0222 holds the write permissions of owner, group and others; the attribute has to
    // clear all three.
    EXPECT_EQ(st.st_mode & 0222, 0u);
    EXPECT_NE(GetFileAttributesA(path.c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
    // Read-only refuses writing and deleting, also for the superuser.
    EXPECT_EQ(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_FALSE(DeleteFileA(path.c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    // Read-only refuses changes but must still allow opening for reading.
    HANDLE reader = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(reader, INVALID_HANDLE_VALUE);
    CloseHandle(reader);

    // Setting FILE_ATTRIBUTE_NORMAL takes the read-only state away again, and without that the
    // deletion below would be refused.
    ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL));
    EXPECT_TRUE(DeleteFileA(path.c_str()));
    EXPECT_FALSE(DeleteFileA(path.c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST(FileTest, RunTimeModesMakeFilesReadOnlyWritableOrRunnable)
{
    TestFolder folder;
    folder.WriteFile("Bin/updater.bin", "#!/bin/sh\n");
    const std::string path = folder.ProgramPath("BIN\\Updater.bin");
    // Reads the permission bits from the file system itself, leaving out the file type, so the
    // layer's own answer is not used to check the layer.
    const auto Mode = [&]
    {
        struct stat st;
        EXPECT_EQ(stat(folder.Path("Bin/updater.bin").c_str(), &st), 0);
        return st.st_mode & 0777;
    };
    // Sets a fixed start, since the mode of a new file depends on the process's umask.
    ASSERT_EQ(chmod(folder.Path("Bin/updater.bin").c_str(), 0644), 0);

    // 0644 without its write permission is 0444.
    EXPECT_EQ(_chmod(path.c_str(), _S_IREAD), 0);
    EXPECT_EQ(Mode(), 0444u);
    // Mode 2 asks whether the file may be written.
    EXPECT_NE(_access(path.c_str(), 2), 0); // read-only
    // From 0444, owner write makes 0644, and execute for all three classes makes 0755.
    EXPECT_EQ(_chmod(path.c_str(), _S_IREAD | _S_IWRITE | _S_IEXEC), 0);
    EXPECT_EQ(Mode(), 0755u);
    EXPECT_EQ(_chmod(path.c_str(), _S_IREAD | _S_IWRITE), 0); // the execute permission stays
    EXPECT_EQ(Mode(), 0755u);
    EXPECT_EQ(_chmod(folder.ProgramPath("none.bin").c_str(), _S_IREAD | _S_IWRITE), -1);
    EXPECT_EQ(errno, ENOENT);
}

TEST(FileTest, DirectoriesMoveAndCopy)
{
    TestFolder folder;
    EXPECT_TRUE(CreateDirectoryA(folder.ProgramPath("Logs").c_str(), nullptr));
    EXPECT_FALSE(CreateDirectoryA(folder.ProgramPath("logs").c_str(), nullptr)); // same folder, other case
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    // CreateDirectoryA makes one level; the parent "a" does not exist, so this is a missing path.
    EXPECT_FALSE(CreateDirectoryA(folder.ProgramPath("a\\b").c_str(), nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));

    folder.WriteFile("Logs/one.log", "1");
    folder.WriteFile("Logs/two.log", "2");
    // Without a flag a move does not overwrite, and the target's content is read afterwards to
    // show that it was left alone.
    EXPECT_FALSE(MoveFileA(folder.ProgramPath("logs\\one.log").c_str(), folder.ProgramPath("logs\\two.log").c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    EXPECT_EQ(folder.ReadFile("Logs/two.log"), "2");
    EXPECT_TRUE(MoveFileA(folder.ProgramPath("logs\\one.log").c_str(), folder.ProgramPath("logs\\three.log").c_str()));
    EXPECT_EQ(folder.ReadFile("Logs/three.log"), "1");
    // With the replace flag the same kind of move succeeds, and two.log now holds the "1" that
    // began in one.log.
    EXPECT_TRUE(MoveFileExA(folder.ProgramPath("logs\\three.log").c_str(), folder.ProgramPath("logs\\two.log").c_str(),
                            MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(folder.ReadFile("Logs/two.log"), "1");

    // The last argument TRUE forbids overwriting. The first copy finds no target and succeeds; the
    // repeat fails with ERROR_FILE_EXISTS, where the move above gave ERROR_ALREADY_EXISTS.
    EXPECT_TRUE(
        CopyFileA(folder.ProgramPath("logs\\two.log").c_str(), folder.ProgramPath("logs\\copy.log").c_str(), TRUE));
    EXPECT_FALSE(
        CopyFileA(folder.ProgramPath("logs\\two.log").c_str(), folder.ProgramPath("logs\\copy.log").c_str(), TRUE));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
    EXPECT_EQ(folder.ReadFile("Logs/copy.log"), "1");

    // The folder still holds two.log and copy.log.
    EXPECT_FALSE(RemoveDirectoryA(folder.ProgramPath("logs").c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIR_NOT_EMPTY));
}

TEST(FileTest, FindMatchesWildcardsIgnoringCase)
{
    TestFolder folder;
    folder.WriteFile("Maps/Town.MAP", "1");
    folder.WriteFile("Maps/sea.map", "12");
    folder.WriteFile("Maps/readme", "");
    folder.WriteFile("Maps/Sub/inner.map", "");

    // A search stays in its folder: Sub/inner.map matches the pattern but is not listed.
    EXPECT_EQ(FindNames(folder.ProgramPath("maps\\*.map")), (std::set<std::string>{"Town.MAP", "sea.map"}));
    // The '?' stands for the 'e' of "sea"; Town.MAP fails at the first letter.
    EXPECT_EQ(FindNames(folder.ProgramPath("MAPS\\s?a.*")), (std::set<std::string>{"sea.map"}));
    // "*.*" also takes names without a dot, such as "readme", and includes the "." and ".."
    // entries.
    EXPECT_EQ(FindNames(folder.ProgramPath("maps\\*.*")),
              (std::set<std::string>{".", "..", "Town.MAP", "sea.map", "readme", "Sub"}));
    // The name comes back as it is spelled on disk, not as it was asked for.
    EXPECT_EQ(FindNames(folder.ProgramPath("maps\\TOWN.map")), (std::set<std::string>{"Town.MAP"}));

    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA(folder.ProgramPath("maps\\sea.map").c_str(), &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    EXPECT_EQ(data.nFileSizeLow, 2u);
    EXPECT_EQ(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
    EXPECT_FALSE(CloseHandle(find)); // a search closes with FindClose
    EXPECT_TRUE(FindClose(find));

    // No match in an existing folder is a missing file, while a folder that does not exist is a
    // missing path.
    EXPECT_EQ(FindFirstFileA(folder.ProgramPath("maps\\*.none").c_str(), &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(FindFirstFileA(folder.ProgramPath("nothing\\*").c_str(), &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

TEST(FileTest, ModuleAndCurrentFolderUseBackslashes)
{
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    ASSERT_GT(length, 0u);
    EXPECT_EQ(strlen(path), length);
    // Paths of the layer carry no drive letter, so an absolute one begins with the separator.
    EXPECT_EQ(path[0], '\\');
    EXPECT_EQ(strchr(path, '/'), nullptr);
    EXPECT_NE(GetFileAttributesA(path), INVALID_FILE_ATTRIBUTES); // the program path opens through the layer

    char tiny[4];
    // When the buffer is too small the result is its full size, 4, with three characters and a
    // terminator stored. A caller must therefore compare with the size and not just test for zero.
    EXPECT_EQ(GetModuleFileNameA(nullptr, tiny, sizeof(tiny)), 4u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(tiny[3], '\0');

    // A size of 0 asks for the room needed including the terminator; the successful call then
    // returns one less.
    const DWORD needed = GetCurrentDirectoryA(0, nullptr);
    std::string current(needed, '\0');
    EXPECT_EQ(GetCurrentDirectoryA(needed, current.data()), needed - 1);
    EXPECT_EQ(current[0], '\\');
    // Given no buffer, _getcwd allocates one, which the caller has to release with free.
    char* crt = _getcwd(nullptr, 0);
    ASSERT_NE(crt, nullptr);
    EXPECT_STREQ(crt, current.c_str());
    free(crt);
}

TEST(FileTest, PositionalReadsLeaveTheFilePointerAndStopAtTheEnd)
{
    TestFolder folder;
    folder.WriteFile("data.bin", "0123456789");
    HANDLE file = CreateFileA(folder.ProgramPath("DATA.BIN").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    // A read that starts inside the file may come back short: from offset 8, five bytes are asked
    // for and two arrive. One that starts at or past the end, 10, fails, but a request for zero
    // bytes succeeds.
    const struct
    {
        DWORD offset;
        DWORD count;
        BOOL result;
        const char* bytes;
    } cases[] = {{3, 4, TRUE, "3456"}, {8, 5, TRUE, "89"}, {10, 1, FALSE, ""}, {100, 1, FALSE, ""}, {0, 0, TRUE, ""}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.offset);
        OVERLAPPED at = {};
        at.Offset = c.offset;
        char buffer[16] = {};
        // A value no case expects, so the call must store a count even when it fails with nothing
        // read.
        DWORD got = 99;
        EXPECT_EQ(ReadFile(file, buffer, c.count, &got, &at), c.result);
        EXPECT_EQ(std::string(buffer, got), c.bytes);
        EXPECT_EQ(at.InternalHigh, got);
        if (!c.result)
        {
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_HANDLE_EOF));
        }
    }
    EXPECT_EQ(ReadAll(file), "0123456789"); // the file pointer did not move

    // A reader reads whole ranges only, and keeps the file readable after its handle is closed.
    detail::FileReader reader(file);
    ASSERT_TRUE(reader.IsOpen());
    // Closed on purpose while the reader is in use; the reads that follow must work without the
    // handle.
    CloseHandle(file);
    char buffer[16] = {};
    // The count comes before the offset: 4 bytes from offset 3.
    EXPECT_TRUE(reader.ReadAt(buffer, 4, 3));
    EXPECT_EQ(std::string(buffer, 4), "3456");
    // A range of zero bytes exactly at the end lies within the file.
    EXPECT_TRUE(reader.ReadAt(buffer, 0, 10));
    // Offsets 8 to 12 would be needed and the file ends after 9, so the whole read is refused
    // instead of shortened.
    EXPECT_FALSE(reader.ReadAt(buffer, 5, 8));
    // Offset plus count wraps round to 0 here, so a bounds check on the plain sum would let it
    // through.
    EXPECT_FALSE(reader.ReadAt(buffer, 1, ~uint64_t(0)));
    EXPECT_FALSE(detail::FileReader(file).IsOpen()); // closed handle
    EXPECT_FALSE(detail::FileReader().ReadAt(buffer, 1, 0));
}

// Opening to read tries the name as written before resolving it: a folder opens only with backup semantics and
// then reads as a folder, also through a differently cased name; a file still opens through a cased name.
TEST(FileTest, ReadOpensOfFoldersAndCasedNames)
{
    TestFolder folder;
    folder.WriteFile("Sub/Inner.dat", "xyz");
    // The first name exists as written and the second needs resolving; both must give the same
    // answers.
    for (const char* name : {"Sub", "SUB"})
    {
        SCOPED_TRACE(name);
        const std::string path = folder.ProgramPath(name);
        EXPECT_EQ(CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
        // The same open as before plus the backup flag, which is what allows a handle on a folder.
        HANDLE handle =
            CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        ASSERT_NE(handle, INVALID_HANDLE_VALUE);
        BY_HANDLE_FILE_INFORMATION info;
        ASSERT_TRUE(GetFileInformationByHandle(handle, &info));
        EXPECT_NE(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
        CloseHandle(handle);
    }
    HANDLE file =
        CreateFileA(folder.ProgramPath("sub\\INNER.DAT").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_EQ(ReadAll(file), "xyz");
    CloseHandle(file);
}

TEST(FileTest, InformationByHandleIdentifiesTheFile)
{
    TestFolder folder;
    folder.WriteFile("a.dat", "abc");
    HANDLE first =
        CreateFileA(folder.ProgramPath("a.dat").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    // Opened under another spelling, so equal volume and index numbers show that both names lead
    // to one file.
    HANDLE second =
        CreateFileA(folder.ProgramPath("A.DAT").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(first, INVALID_HANDLE_VALUE);
    ASSERT_NE(second, INVALID_HANDLE_VALUE);
    BY_HANDLE_FILE_INFORMATION one;
    BY_HANDLE_FILE_INFORMATION two;
    ASSERT_TRUE(GetFileInformationByHandle(first, &one));
    ASSERT_TRUE(GetFileInformationByHandle(second, &two));
    EXPECT_EQ(one.nFileSizeLow, 3u);
    EXPECT_EQ(one.nFileSizeHigh, 0u);
    EXPECT_EQ(one.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE), 0u);
    EXPECT_EQ(one.nNumberOfLinks, 1u);
    EXPECT_EQ(one.dwVolumeSerialNumber, two.dwVolumeSerialNumber);
    EXPECT_EQ(one.nFileIndexLow, two.nFileIndexLow);
    EXPECT_EQ(one.nFileIndexHigh, two.nFileIndexHigh);
    FILETIME written;
    ASSERT_TRUE(GetFileTime(first, nullptr, nullptr, &written));
    EXPECT_EQ(one.ftLastWriteTime.dwLowDateTime, written.dwLowDateTime);
    CloseHandle(second);

    // A file put in its place by a move is another file.
    folder.WriteFile("b.dat", "abc");
    ASSERT_TRUE(MoveFileExA(folder.ProgramPath("b.dat").c_str(), folder.ProgramPath("a.dat").c_str(),
                            MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
    // b.dat existed beside the old a.dat before the move, so the two cannot share an index; the
    // name now leads to the other file.
    second = CreateFileA(folder.ProgramPath("a.dat").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_TRUE(GetFileInformationByHandle(second, &two));
    // The index is split in two halves, and a difference in either one makes another file.
    EXPECT_TRUE(one.nFileIndexLow != two.nFileIndexLow || one.nFileIndexHigh != two.nFileIndexHigh);
    CloseHandle(first);
    CloseHandle(second);

    HANDLE device = CreateFileA("/dev/null", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(device, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(GetFileInformationByHandle(device, &one));
    EXPECT_NE(one.dwFileAttributes & FILE_ATTRIBUTE_DEVICE, 0u);
    CloseHandle(device);
    // The handle was closed on the line before, so the query has to fail.
    EXPECT_FALSE(GetFileInformationByHandle(device, &one));
}

TEST(FileTest, InformationByNameAnswersAsTheHandleDoes)
{
    TestFolder folder;
    folder.WriteFile("Data/a.dat", "abcd");
    HANDLE file =
        CreateFileA(folder.ProgramPath("Data\\a.dat").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    BY_HANDLE_FILE_INFORMATION byHandle;
    ASSERT_TRUE(GetFileInformationByHandle(file, &byHandle));
    CloseHandle(file);

    // Widens byte by byte, which is right for ASCII paths; bytes above 0x7F would not become the
    // proper characters.
    const auto Wide = [](const std::string& text) { return std::u16string(text.begin(), text.end()); };
    FILE_STAT_BASIC_INFORMATION byName;
    ASSERT_TRUE(GetFileInformationByName(Wide(folder.ProgramPath("DATA\\A.DAT")).c_str(), FileStatBasicByNameInfo,
                                         &byName, sizeof(byName)));
    // The handle's index comes as two 32-bit halves and the named one as a single 64-bit number.
    // High 1 and low 2, for example, join to 4294967298.
    EXPECT_EQ(uint64_t(byName.FileId.QuadPart), (uint64_t(byHandle.nFileIndexHigh) << 32) | byHandle.nFileIndexLow);
    EXPECT_EQ(uint64_t(byName.VolumeSerialNumber.QuadPart), byHandle.dwVolumeSerialNumber);
    EXPECT_EQ(byName.EndOfFile.QuadPart, 4);
    EXPECT_EQ(uint64_t(byName.LastWriteTime.QuadPart),
              (uint64_t(byHandle.ftLastWriteTime.dwHighDateTime) << 32) | byHandle.ftLastWriteTime.dwLowDateTime);
    EXPECT_EQ(byName.FileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE), 0u);

    // Other kinds, short buffers and missing files are refused.
    EXPECT_FALSE(GetFileInformationByName(Wide(folder.ProgramPath("Data\\a.dat")).c_str(), FileStatByNameInfo, &byName,
                                          sizeof(byName)));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    // The information kind is now the supported one, and a buffer a single byte too small is
    // enough for a refusal.
    EXPECT_FALSE(GetFileInformationByName(Wide(folder.ProgramPath("Data\\a.dat")).c_str(), FileStatBasicByNameInfo,
                                          &byName, sizeof(byName) - 1));
    EXPECT_FALSE(GetFileInformationByName(Wide(folder.ProgramPath("Data\\none.dat")).c_str(), FileStatBasicByNameInfo,
                                          &byName, sizeof(byName)));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST(FileTest, ReplaceKeepsTheReplacedFilesAccessRights)
{
    TestFolder folder;
    folder.WriteFile("save.dat", "old");
    folder.WriteFile("save.new", "new");
    // The two files get different permissions, so the final mode tells whose were kept.
    ASSERT_EQ(chmod(folder.Path("save.dat").c_str(), 0600), 0);
    ASSERT_EQ(chmod(folder.Path("save.new").c_str(), 0664), 0);
    ASSERT_TRUE(ReplaceFileA(folder.ProgramPath("SAVE.DAT").c_str(), folder.ProgramPath("save.new").c_str(), nullptr,
                             REPLACEFILE_WRITE_THROUGH, nullptr, nullptr));
    EXPECT_EQ(folder.ReadFile("save.dat"), "new");
    // The replacement is moved into place, not copied, so its old name is gone.
    EXPECT_FALSE(std::filesystem::exists(folder.Path("save.new")));
    struct stat st;
    ASSERT_EQ(stat(folder.Path("save.dat").c_str(), &st), 0);
    // The content is that of save.new, but the mode is still the 0600 of the file it replaced, not
    // 0664.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // Nothing to replace: the replacement stays where it is.
    folder.WriteFile("other.new", "x");
    EXPECT_FALSE(ReplaceFileA(folder.ProgramPath("absent.dat").c_str(), folder.ProgramPath("other.new").c_str(),
                              nullptr, 0, nullptr, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(folder.ReadFile("other.new"), "x");
    // Both files exist here, so it is the backup name that is refused, with an error and not by
    // ignoring it.
    EXPECT_FALSE(ReplaceFileA(folder.ProgramPath("save.dat").c_str(), folder.ProgramPath("other.new").c_str(),
                              folder.ProgramPath("backup").c_str(), 0, nullptr, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST(FileTest, StatusOfAnOpenStreamTellsRegularFilesAndTheirSize)
{
    TestFolder folder;
    folder.WriteFile("data.bin", "0123456789");
    FILE* file = std::fopen(folder.Path("data.bin").c_str(), "rb");
    ASSERT_NE(file, nullptr);
    struct _stat64 status = {};
    ASSERT_EQ(_fstat64(_fileno(file), &status), 0);
    // _S_IFMT keeps the type bits and drops the permissions, which would otherwise spoil the
    // comparison.
    EXPECT_EQ(status.st_mode & _S_IFMT, _S_IFREG);
    EXPECT_EQ(status.st_size, 10);
    std::fclose(file);

    // An empty name gives the test folder itself. POSIX streams can be opened on a folder for
    // reading, which is why callers need the type check.
    FILE* folderStream = std::fopen(folder.Path("").c_str(), "r");
    ASSERT_NE(folderStream, nullptr);
    ASSERT_EQ(_fstat64(_fileno(folderStream), &status), 0);
    EXPECT_EQ(status.st_mode & _S_IFMT, _S_IFDIR);
    std::fclose(folderStream);

    // A null stream gives -1, and _fstat64 in turn refuses -1, so the two calls can be nested
    // without a check in between.
    EXPECT_EQ(_fileno(nullptr), -1);
    EXPECT_EQ(_fstat64(-1, &status), -1);
    // The descriptor number is not the problem in this call; the null result pointer has to be
    // refused.
    EXPECT_EQ(_fstat64(0, nullptr), -1);
}
