/*
 * Reads and writes the basic values of the binary format on an NiByteStream, with each string,
 * block and list led by a 32-bit count. Counts pass through CountFits before memory is sized by
 * them. File-level state carries the read version and the end of the current load, so BeginLoad
 * and EndLoad must bracket a load to gain the cheaper check; without them the stream is asked each
 * time.
 */
#include "NSBBinaryIO.h"

#include "NiByteStream.h"

#include <cstring>

namespace
{
std::uint32_t s_uiReadVersion = NSBBinaryIO::VERSION_CURRENT;
// The stream of the load in progress and the position where its data ends.
const NiByteStream* s_pkLoadStream = nullptr;
// Means something only while s_pkLoadStream is set.
std::uint64_t s_uiLoadEnd = 0;
} // namespace

namespace NSBBinaryIO
{
std::uint32_t GetReadVersion()
{
    return s_uiReadVersion;
}

// Must be set before records whose layout depends on the version are read, since they ask
// GetReadVersion while loading.
void SetReadVersion(std::uint32_t uiVersion)
{
    s_uiReadVersion = uiVersion;
}

bool ReadU32(NiByteStream& kStream, std::uint32_t& uiValue)
{
    return kStream.ReadValue(uiValue);
}

bool WriteU32(NiByteStream& kStream, std::uint32_t uiValue)
{
    return kStream.WriteValue(uiValue);
}

// A flag takes a full 32-bit word, and any non-zero word reads as true. bValue is left alone on
// failure.
bool ReadBool(NiByteStream& kStream, bool& bValue)
{
    std::uint32_t uiValue = 0;
    if (!ReadU32(kStream, uiValue))
        return false;
    bValue = uiValue != 0;
    return true;
}

bool WriteBool(NiByteStream& kStream, bool bValue)
{
    return WriteU32(kStream, bValue ? 1u : 0u);
}

bool ReadFloats(NiByteStream& kStream, float* pfValues, std::uint32_t uiCount)
{
    return kStream.ReadArray(pfValues, uiCount);
}

bool WriteFloats(NiByteStream& kStream, const float* pfValues, std::uint32_t uiCount)
{
    return kStream.WriteArray(pfValues, uiCount);
}

void BeginLoad(NiByteStream& kStream)
{
    std::uint64_t uiRemaining = kStream.GetRemainingBytes();
    // With an unknown length there is no end to record, so the null pointer sends CountFits back
    // to asking the stream. Otherwise position 100 with 900 bytes left gives an end of 1000.
    s_pkLoadStream = uiRemaining == NiByteStream::UNKNOWN_REMAINING ? nullptr : &kStream;
    s_uiLoadEnd = std::uint64_t(kStream.GetPosition()) + uiRemaining;
}

// CountFits recognises the stream by its address alone, so the pointer must not outlive the load:
// another stream at that address would be measured against the old end.
void EndLoad()
{
    s_pkLoadStream = nullptr;
}

bool CountFits(NiByteStream& kStream, std::uint32_t uiCount, std::uint32_t uiMinBytes)
{
    std::uint64_t uiRemaining = 0;
    if (&kStream == s_pkLoadStream)
    {
        std::uint64_t uiPosition = kStream.GetPosition();
        // The clamp keeps the unsigned subtraction from wrapping once the position is past the
        // end.
        uiRemaining = uiPosition < s_uiLoadEnd ? s_uiLoadEnd - uiPosition : 0;
    }
    else
    {
        uiRemaining = kStream.GetRemainingBytes();
    }
    // With no length to compare against, a fixed ceiling of 16777215 records applies, whatever
    // their size.
    if (uiRemaining == NiByteStream::UNKNOWN_REMAINING)
        return uiCount <= 0x00FFFFFFu;
    // Multiplied in 64 bits: 0x10000000 records of 16 bytes would wrap to 0 in 32 bits and pass.
    return std::uint64_t(uiCount) * uiMinBytes <= uiRemaining;
}

bool ReadCount(NiByteStream& kStream, std::uint32_t& uiCount, std::uint32_t uiMinBytes)
{
    return ReadU32(kStream, uiCount) && CountFits(kStream, uiCount, uiMinBytes);
}

bool ReadString(NiByteStream& kStream, std::string& kText)
{
    std::uint32_t uiCount = 0;
    if (!ReadCount(kStream, uiCount, 1))
        return false;
    kText.clear();
    if (uiCount == 0)
        return true;
    std::string kBuffer(uiCount, '\0');
    if (kStream.Read(kBuffer.data(), uiCount, 1) != uiCount)
        return false;
    // Going through c_str cuts at the first zero byte, yet the stream has moved past all counted
    // bytes: the four bytes a, b, 0, c give "ab".
    kText.assign(kBuffer.c_str());
    return true;
}

bool WriteString(NiByteStream& kStream, const std::string& kText)
{
    // Counts up to the first zero byte, matching what ReadString keeps; no terminator is written.
    std::uint32_t uiCount = std::uint32_t(std::strlen(kText.c_str()));
    if (!WriteU32(kStream, uiCount))
        return false;
    return uiCount == 0 || kStream.Write(kText.c_str(), uiCount, 1) == uiCount;
}

bool ReadData(NiByteStream& kStream, std::vector<std::uint8_t>& kData)
{
    std::uint32_t uiCount = 0;
    if (!ReadCount(kStream, uiCount, 1))
        return false;
    kData.assign(uiCount, 0);
    return uiCount == 0 || kStream.Read(kData.data(), uiCount, 1) == uiCount;
}

bool WriteData(NiByteStream& kStream, const void* pvData, std::uint32_t uiSize)
{
    // Keeps count and contents in step: null data becomes an empty block whatever size was passed.
    if (!pvData)
        uiSize = 0;
    if (!WriteU32(kStream, uiSize))
        return false;
    return uiSize == 0 || kStream.Write(pvData, uiSize, 1) == uiSize;
}
} // namespace NSBBinaryIO
