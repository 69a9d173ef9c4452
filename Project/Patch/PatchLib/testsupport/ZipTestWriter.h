// Builds ZIP archives for the tests with minizip's zip module: entries with a name, data and, when asked, Unix
// mode bits (for link entries). Returns the archive's bytes. Entries are deflated at the fastest level: the launcher
// tests publish the built programs, tens of megabytes each.
#pragma once

#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

struct ZipTestEntry
{
    std::string m_kName;
    std::string m_kData;
    unsigned m_uiUnixMode = 0; // 0: no Unix attributes
};

inline std::string MakeTestZip(const std::vector<ZipTestEntry>& kEntries)
{
    char acPath[] = "/tmp/ziptest-XXXXXX";
    const int iFd = mkstemp(acPath);
    close(iFd);
    zipFile pkZip = zipOpen64(acPath, APPEND_STATUS_CREATE);
    for (const ZipTestEntry& kEntry : kEntries)
    {
        zip_fileinfo kInfo = {};
        kInfo.external_fa = uLong(kEntry.m_uiUnixMode) << 16;
        const uLong ulVersionMadeBy = kEntry.m_uiUnixMode != 0 ? (3u << 8) | 20u : 20u;
        zipOpenNewFileInZip4_64(pkZip, kEntry.m_kName.c_str(), &kInfo, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                Z_BEST_SPEED, 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0,
                                ulVersionMadeBy, 0, 0);
        zipWriteInFileInZip(pkZip, kEntry.m_kData.data(), unsigned(kEntry.m_kData.size()));
        zipCloseFileInZip(pkZip);
    }
    zipClose(pkZip, nullptr);
    std::ifstream kIn(acPath, std::ios::binary | std::ios::ate);
    std::string kBytes(size_t(std::max<std::streamoff>(kIn.tellg(), 0)), '\0');
    kIn.seekg(0);
    kIn.read(kBytes.data(), std::streamsize(kBytes.size()));
    std::remove(acPath);
    return kBytes;
}

// A ZIP holding one file under its bare name, as the patch server publishes it.
inline std::string MakeTestZip(const std::string& kName, const std::string& kData)
{
    return MakeTestZip({ZipTestEntry{kName, kData, 0}});
}
