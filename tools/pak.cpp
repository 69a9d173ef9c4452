// pak: lists, extracts, creates and verifies pack archives with the engine's own archive code.
//
//   pak list A.pak              one line per entry: index, offset, size, name
//   pak extract A.pak DIR       writes every entry into DIR (created when missing)
//   pak create A.pak FILES...   packs the files under their bare names (the archive must not exist)
//   pak verify A.pak            checks the index, the names and that every entry's data can be read
//
// Exit status 0 on success, 1 on failure (with a message on stderr), 2 for a usage error. Entry names come from
// the archive, which is outside input: extract writes only plain names (no separators, no "." or "..") and only
// into DIR itself, never through a symbolic link.
#include "ToolUsage.h"
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "CAppPakArchive.h"
#include "CAppPakEntryAttributes.h"

// The usage text: --help prints it; a wrong option or argument prints it on stderr (exit code 2).
constexpr const char* USAGE = "usage: pak list A.pak\n"
                              "       pak extract A.pak DIR\n"
                              "       pak create A.pak FILES...\n"
                              "       pak verify A.pak\n"
                              "Lists, extracts, creates and verifies pack archives.\n"
                              "  list      one line per entry: index, offset, size, name\n"
                              "  extract   write every entry into DIR (created when missing)\n"
                              "  create    pack the files under their bare names (the archive must not exist)\n"
                              "  verify    check the index, the names and that every entry's data can be read\n";

namespace
{
int Fail(const std::string& kMessage)
{
    std::fprintf(stderr, "pak: %s\n", kMessage.c_str());
    return 1;
}

std::string FoldedName(const char* pcName)
{
    std::string kName(pcName);
    for (char& c : kName)
        c = (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
    return kName;
}

// A name that can be written into the target folder as it stands.
bool IsPlainName(const CAppPakArchiveEntry& kEntry, std::string& kWhy)
{
    uint32_t uiLength = kEntry.GetNameLength();
    if (uiLength == 0)
        kWhy = "empty name";
    else if (uiLength >= CAppPakArchiveEntry::NAME_SIZE)
        kWhy = "name not terminated within 260 bytes";
    else if (std::strpbrk(kEntry.m_acName, "/\\:"))
        kWhy = "name contains a folder separator or drive";
    else if (std::strcmp(kEntry.m_acName, ".") == 0 || std::strcmp(kEntry.m_acName, "..") == 0)
        kWhy = "name is a folder reference";
    else
        return true;
    return false;
}

// A file time of the stat structure as a FILETIME (100 ns since 1601-01-01 UTC).
uint64_t FileTimeOf(const struct timespec& kTime)
{
    return (uint64_t(kTime.tv_sec) + 11644473600ull) * 10000000ull + uint64_t(kTime.tv_nsec) / 100;
}

// The 28 attribute bytes the launcher's packer writes, from the file's write permission, its contents and its
// times (the last write time stands for the creation time, which the file system does not keep).
void MakeAttributes(const struct stat& kStat, const std::vector<uint8_t>& kData, uint8_t* pucOut)
{
    const uint32_t uiSource = (kStat.st_mode & S_IWUSR) ? 0 : uint32_t(CAppPakEntryAttributes::SOURCE_READONLY);
    const uint64_t uiWrite = FileTimeOf(kStat.st_mtim);
    CAppPakEntryAttributes kAttributes;
    kAttributes.Fill(uiSource, kData.data(), kData.size(), uiWrite, FileTimeOf(kStat.st_atim), uiWrite);
    kAttributes.Encode(pucOut);
}

int List(const char* pcArchive)
{
    CAppPakArchive kArchive;
    if (!kArchive.Open(pcArchive, true))
        return Fail(std::string("cannot read archive ") + pcArchive + " (missing or not a pack archive)");
    for (uint32_t i = 0; i < kArchive.GetEntryCount(); ++i)
    {
        const CAppPakArchiveEntry* pkEntry = kArchive.GetEntry(i);
        std::printf("%6u %10u %10u %.*s\n", i, pkEntry->m_uiOffset, pkEntry->m_uiSize, int(pkEntry->GetNameLength()),
                    pkEntry->m_acName);
    }
    std::printf("%u entries\n", kArchive.GetEntryCount());
    return 0;
}

int Extract(const char* pcArchive, const char* pcFolder)
{
    CAppPakArchive kArchive;
    if (!kArchive.Open(pcArchive, true))
        return Fail(std::string("cannot read archive ") + pcArchive + " (missing or not a pack archive)");

    std::error_code kError;
    std::filesystem::create_directories(pcFolder, kError);
    int iFolder = open(pcFolder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (iFolder < 0)
        return Fail(std::string("cannot open folder ") + pcFolder + ": " + std::strerror(errno));

    int iResult = 0;
    std::set<std::string> kWritten;
    for (uint32_t i = 0; i < kArchive.GetEntryCount(); ++i)
    {
        const CAppPakArchiveEntry* pkEntry = kArchive.GetEntry(i);
        std::string kWhy;
        if (!IsPlainName(*pkEntry, kWhy))
        {
            iResult = Fail("entry " + std::to_string(i) + " skipped: " + kWhy);
            continue;
        }
        if (!kWritten.insert(FoldedName(pkEntry->m_acName)).second)
        {
            // Readers only ever see the first entry of a name.
            std::fprintf(stderr, "pak: entry %u (%s) skipped: an earlier entry has the same name\n", i,
                         pkEntry->m_acName);
            continue;
        }
        uint8_t* pucData = nullptr;
        if (!kArchive.ReadEntryByIndex(i, pucData))
        {
            iResult = Fail(std::string("entry ") + pkEntry->m_acName + ": data lies outside the archive");
            continue;
        }
        int iFile = openat(iFolder, pkEntry->m_acName, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
        bool bOk = iFile >= 0;
        size_t uiDone = 0;
        while (bOk && uiDone < pkEntry->m_uiSize)
        {
            ssize_t iWritten = write(iFile, pucData + uiDone, pkEntry->m_uiSize - uiDone);
            bOk = iWritten > 0;
            uiDone += bOk ? size_t(iWritten) : 0;
        }
        if (iFile >= 0 && close(iFile) != 0)
            bOk = false;
        delete[] pucData;
        if (!bOk)
            iResult =
                Fail(std::string("cannot write ") + pcFolder + "/" + pkEntry->m_acName + ": " + std::strerror(errno));
    }
    close(iFolder);
    return iResult;
}

int Create(const char* pcArchive, int iCount, char** apcFiles)
{
    CAppPakArchive kArchive;
    if (!kArchive.CreateNew(pcArchive))
        return Fail(std::string("cannot create ") + pcArchive + " (it exists or its folder is missing)");

    std::set<std::string> kNames;
    for (int i = 0; i < iCount; ++i)
    {
        std::string kName = std::filesystem::path(apcFiles[i]).filename().string();
        if (!kNames.insert(FoldedName(kName.c_str())).second)
            return Fail("two files are named " + kName + " (names compare ignoring case)");

        struct stat kStat;
        std::ifstream kIn(apcFiles[i], std::ios::binary);
        if (!kIn || stat(apcFiles[i], &kStat) != 0 || !S_ISREG(kStat.st_mode))
            return Fail(std::string("cannot read ") + apcFiles[i]);
        std::vector<uint8_t> kData((std::istreambuf_iterator<char>(kIn)), std::istreambuf_iterator<char>());
        if (kData.size() > 0xFFFFFFFFu)
            return Fail(std::string(apcFiles[i]) + " is too large for a pack archive");

        uint8_t aucAttributes[CAppPakArchiveEntry::ATTRIBUTE_SIZE];
        MakeAttributes(kStat, kData, aucAttributes);
        if (!kArchive.AddEntry(kName.c_str(), kData.data(), uint32_t(kData.size()), aucAttributes))
            return Fail("cannot add " + kName + " (name of 1-259 bytes needed, archive limited to 4 GiB)");
    }
    if (!kArchive.Close())
        return Fail(std::string("cannot write ") + pcArchive);
    return 0;
}

int Verify(const char* pcArchive)
{
    CAppPakArchive kArchive;
    if (!kArchive.Open(pcArchive, true))
        return Fail(std::string("cannot read archive ") + pcArchive +
                    " (missing, shorter than its index, or not a pack archive)");

    int iResult = 0;
    const uint32_t uiCount = kArchive.GetEntryCount();
    uint64_t uiExpected = 4 + uint64_t(uiCount) * CAppPakArchiveEntry::RECORD_SIZE;
    bool bCanonical = true;
    for (uint32_t i = 0; i < uiCount; ++i)
    {
        const CAppPakArchiveEntry* pkEntry = kArchive.GetEntry(i);
        std::string kWhy;
        if (!IsPlainName(*pkEntry, kWhy))
            iResult = Fail("entry " + std::to_string(i) + ": " + kWhy);
        uint8_t* pucData = nullptr;
        if (!kArchive.ReadEntryByIndex(i, pucData))
            iResult = Fail("entry " + std::to_string(i) + ": data (offset " + std::to_string(pkEntry->m_uiOffset) +
                           ", size " + std::to_string(pkEntry->m_uiSize) + ") lies outside the archive");
        delete[] pucData;
        bCanonical = bCanonical && pkEntry->m_uiOffset == uiExpected;
        uiExpected = uint64_t(pkEntry->m_uiOffset) + pkEntry->m_uiSize;
    }
    if (iResult == 0)
        std::printf("%s: %u entries, OK%s\n", pcArchive, uiCount,
                    bCanonical ? "" : " (data not stored back to back in index order)");
    return iResult;
}

int Usage()
{
    std::fputs(USAGE, stderr);
    return 2;
}
} // namespace

int main(int iArgc, char** apcArgv)
{
    if (const int iExit = ToolUsage::Check(iArgc, apcArgv, USAGE); iExit >= 0)
        return iExit;
    if (iArgc < 3)
        return Usage();
    std::string kCommand = apcArgv[1];
    if (kCommand == "list" && iArgc == 3)
        return List(apcArgv[2]);
    if (kCommand == "extract" && iArgc == 4)
        return Extract(apcArgv[2], apcArgv[3]);
    if (kCommand == "create" && iArgc >= 3)
        return Create(apcArgv[2], iArgc - 3, apcArgv + 3);
    if (kCommand == "verify" && iArgc == 3)
        return Verify(apcArgv[2]);
    return Usage();
}
