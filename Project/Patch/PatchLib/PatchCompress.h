// The ZIP step of the patch protocol: every file of a release lies on the server as "<file>.zip" holding the file
// under its bare name. These functions fetch such an archive and put its file in place.
// Threads: the calling thread (the launcher's patch thread). Failure: bool results plus log lines.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CInternetConnectMgr;

// Extracts the single entry kExpectedName of a ZIP archive into the folder (see CPackZipFile::ExtractEntry;
// iExpectedSize < 0 leaves the size unchecked). False when the archive does not open or the entry does not
// pass.
bool ExtractZip(const std::string& kZipPath, const std::string& kFolder, const std::string& kExpectedName,
                int64_t iExpectedSize);

// ExtractZip for an archive held in memory.
bool ExtractZipMemory(const std::vector<uint8_t>& kZip, const std::string& kFolder, const std::string& kExpectedName,
                      int64_t iExpectedSize);

// Downloads remote path + ".zip" to local path + ".zip", extracts the file named as the local path's file part
// into the local path's folder and deletes the archive. False when the download or the extraction failed (a
// ZIP that was downloaded but does not extract stays in place).
bool DownloadAndExtract(const std::string& kRemotePath, const std::string& kLocalPath, CInternetConnectMgr& kConnect,
                        int64_t iExpectedSize);
