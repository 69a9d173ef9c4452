// NSBBinaryIO: the encodings every record of a binary shader file uses (u32, float runs, strings, data blocks,
// presence flags) and the format version of the file being read.
//
// Readers check every count against the bytes the stream can still deliver before they allocate, and a short
// read fails. Texts are held as std::string; an empty text stands for an absent one (both are written as count
// 0 and read back as absent). The read version is module-wide: loads are not re-entrant and run on one thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class NiByteStream;

namespace NSBBinaryIO
{
constexpr std::uint32_t VERSION_CURRENT = 0x00010011;

// The version of the file being read (or last read); VERSION_CURRENT before the first load.
std::uint32_t GetReadVersion();
void SetReadVersion(std::uint32_t uiVersion);

bool ReadU32(NiByteStream& kStream, std::uint32_t& uiValue);
bool WriteU32(NiByteStream& kStream, std::uint32_t uiValue);
bool ReadBool(NiByteStream& kStream, bool& bValue);
bool WriteBool(NiByteStream& kStream, bool bValue);
bool ReadFloats(NiByteStream& kStream, float* pfValues, std::uint32_t uiCount);
bool WriteFloats(NiByteStream& kStream, const float* pfValues, std::uint32_t uiCount);
// A string: u32 count and that many bytes; the text is cut at its first zero byte.
bool ReadString(NiByteStream& kStream, std::string& kText);
bool WriteString(NiByteStream& kStream, const std::string& kText);
// A data block: u32 byte count and the raw bytes.
bool ReadData(NiByteStream& kStream, std::vector<std::uint8_t>& kData);
bool WriteData(NiByteStream& kStream, const void* pvData, std::uint32_t uiSize);
// Asking a file stream for its remaining bytes costs system calls, so a whole-file load asks once and counts the
// rest from the stream position: BeginLoad records the end of the stream's data, EndLoad forgets it.
void BeginLoad(NiByteStream& kStream);
void EndLoad();
// True when uiCount records of at least uiMinBytes each can still be in the stream.
bool CountFits(NiByteStream& kStream, std::uint32_t uiCount, std::uint32_t uiMinBytes);
// Reads a list count and checks it as above.
bool ReadCount(NiByteStream& kStream, std::uint32_t& uiCount, std::uint32_t uiMinBytes = 4);

// The text, or null when it is empty (absent).
inline const char* TextOrNull(const std::string& kText)
{
    return kText.empty() ? nullptr : kText.c_str();
}
inline std::string TextFrom(const char* pcText)
{
    return pcText ? std::string(pcText) : std::string();
}
} // namespace NSBBinaryIO
