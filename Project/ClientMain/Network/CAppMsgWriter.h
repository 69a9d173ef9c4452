// CAppMsgWriter: little-endian writes into a send record, a zeroed byte array on the sender's stack. Writes past
// the record's end are dropped (the record's size is fixed by its message, so that only happens on a coding
// error). No allocation; any thread.
#pragma once

#include <cstdint>
#include <cstring>

template <std::uint32_t SIZE> class CAppMsgWriter
{
public:
    CAppMsgWriter() { std::memset(m_aucData, 0, SIZE); }
    ~CAppMsgWriter() { Wipe(); }

    void U8(std::uint32_t uiOffset, std::uint8_t ucValue) { Put(uiOffset, &ucValue, 1); }
    void U16(std::uint32_t uiOffset, std::uint16_t usValue)
    {
        const std::uint8_t a[2] = {static_cast<std::uint8_t>(usValue), static_cast<std::uint8_t>(usValue >> 8)};
        Put(uiOffset, a, 2);
    }
    void U32(std::uint32_t uiOffset, std::uint32_t uiValue)
    {
        const std::uint8_t a[4] = {static_cast<std::uint8_t>(uiValue), static_cast<std::uint8_t>(uiValue >> 8),
                                   static_cast<std::uint8_t>(uiValue >> 16), static_cast<std::uint8_t>(uiValue >> 24)};
        Put(uiOffset, a, 4);
    }
    void Put(std::uint32_t uiOffset, const void* pvData, std::uint32_t uiCount)
    {
        if (uiOffset <= SIZE && uiCount <= SIZE - uiOffset && uiCount != 0)
            std::memcpy(m_aucData + uiOffset, pvData, uiCount);
    }
    // Clears the record in a way the compiler keeps, for records that held a secret.
    void Wipe()
    {
        volatile std::uint8_t* pucData = m_aucData;
        for (std::uint32_t i = 0; i < SIZE; ++i)
            pucData[i] = 0;
    }

    const std::uint8_t* Data() const { return m_aucData; }
    static constexpr std::uint16_t Size() { return static_cast<std::uint16_t>(SIZE); }

private:
    std::uint8_t m_aucData[SIZE];
};
