// CAppMsgReader: bounded little-endian reads from a received payload. Every read checks that its bytes lie inside
// the payload; a read past the end fails (false), leaves the output untouched and poisons the reader so that a
// handler can check once after a run of reads. Handlers use it in place of casting the payload to a record, so a
// short or lying message is refused instead of read beyond its end. No allocation; any thread.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

class CAppMsgReader
{
public:
    CAppMsgReader(const char* pcData, std::uint32_t uiLength) : m_pcData(pcData), m_uiLength(pcData ? uiLength : 0) {}

    bool Bytes(void* pvOut, std::uint32_t uiCount)
    {
        if (m_bFailed || uiCount > m_uiLength - m_uiPos)
        {
            m_bFailed = true;
            return false;
        }
        if (uiCount != 0)
            std::memcpy(pvOut, m_pcData + m_uiPos, uiCount);
        m_uiPos += uiCount;
        return true;
    }
    bool Skip(std::uint32_t uiCount)
    {
        if (m_bFailed || uiCount > m_uiLength - m_uiPos)
        {
            m_bFailed = true;
            return false;
        }
        m_uiPos += uiCount;
        return true;
    }
    // The next uiCount bytes in place (valid while the payload is), or null when fewer remain.
    const char* Span(std::uint32_t uiCount)
    {
        const char* pcStart = m_pcData + m_uiPos;
        return Skip(uiCount) ? pcStart : nullptr;
    }
    bool U8(std::uint8_t& ucOut) { return Bytes(&ucOut, 1); }
    bool U16(std::uint16_t& usOut)
    {
        std::uint8_t a[2];
        if (!Bytes(a, 2))
            return false;
        usOut = static_cast<std::uint16_t>(a[0] | (a[1] << 8));
        return true;
    }
    bool U32(std::uint32_t& uiOut)
    {
        std::uint8_t a[4];
        if (!Bytes(a, 4))
            return false;
        uiOut = static_cast<std::uint32_t>(a[0]) | (static_cast<std::uint32_t>(a[1]) << 8) |
                (static_cast<std::uint32_t>(a[2]) << 16) | (static_cast<std::uint32_t>(a[3]) << 24);
        return true;
    }
    // A float that is a finite number: a position or heading no object can take (NaN, infinity) fails like a
    // short read, except that the reader is not poisoned.
    bool FiniteF32(float& fOut)
    {
        std::uint32_t uiBits = 0;
        if (!U32(uiBits))
            return false;
        std::memcpy(&fOut, &uiBits, sizeof fOut);
        return std::isfinite(fOut);
    }

    // The rest of the payload holds ullCount records of uiSize bytes (a count from the message, checked before
    // anything is read or allocated for it).
    bool Holds(std::uint64_t ullCount, std::uint32_t uiSize) const
    {
        return !m_bFailed && ullCount * uiSize <= Remaining();
    }

    bool Failed() const { return m_bFailed; }
    std::uint32_t Position() const { return m_uiPos; }
    std::uint32_t Remaining() const { return m_uiLength - m_uiPos; }

private:
    const char* m_pcData;
    std::uint32_t m_uiLength;
    std::uint32_t m_uiPos = 0;
    bool m_bFailed = false;
};

// The u32 result most answers begin with; false when the payload is shorter.
inline bool ReadResult(const char* pMsg, std::uint32_t uiLength, std::uint32_t& uiResult)
{
    CAppMsgReader kReader(pMsg, uiLength);
    return kReader.U32(uiResult);
}
