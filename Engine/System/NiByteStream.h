// NiByteStream: the abstract sequential byte stream under the scene file stream (engine files, memory streams).
//
// Every read and write names the sizes of the scalar components it moves (a list applied cyclically over the
// bytes), so that a stream switched to byte swapping reverses each 2-, 4- or 8-byte component in place and a
// file of the other byte order reads correctly without its callers knowing. Read and Write add the bytes moved
// to the position. A swapping write swaps a copy; the caller's data is never changed.
// Threads: one stream is used by one thread at a time.
// Failure: a read or write that moves fewer bytes than asked returns the smaller count (0 when closed).
#pragma once

#include <cstdint>
#include <type_traits>

#include "NiHeapObject.h"

// Reverses, in place, each component of the given sizes (applied cyclically) over uiByteCount bytes. Sizes 2, 4
// and 8 are swapped; 1 (and anything else) is left alone; an incomplete last component is left alone.
void NiSwapComponents(void* pvBytes, uint32_t uiByteCount, const uint32_t* puiComponentSizes, uint32_t uiNumSizes);

class NiByteStream : public NiHeapObject
{
public:
    typedef uint32_t (*ReadFunction)(NiByteStream* pkStream, void* pvDest, uint32_t uiByteCount,
                                     const uint32_t* puiComponentSizes, uint32_t uiNumSizes);
    typedef uint32_t (*WriteFunction)(NiByteStream* pkStream, const void* pvSource, uint32_t uiByteCount,
                                      const uint32_t* puiComponentSizes, uint32_t uiNumSizes);

    NiByteStream();
    virtual ~NiByteStream();
    NiByteStream(const NiByteStream&) = delete;
    NiByteStream& operator=(const NiByteStream&) = delete;

    virtual bool IsOpen() const = 0;
    // Moves by a signed offset relative to the current position.
    virtual void Skip(int32_t iOffset) = 0;
    virtual uint32_t GetPosition() const;
    // The bytes a read can still deliver, or UNKNOWN_REMAINING when the stream cannot tell. Readers compare the
    // data a header announces with it before they allocate for that data.
    static constexpr uint64_t UNKNOWN_REMAINING = ~uint64_t(0);
    virtual uint64_t GetRemainingBytes();
    // Off: plain transfers; on: every component is reversed on the way in and out.
    virtual void SetEndianSwap(bool bSwap);

    bool GetEndianSwap() const { return m_pfnRead != &PlainRead; }

    // Moves bytes through the current read or write function; the result is added to the position.
    uint32_t Read(void* pvDest, uint32_t uiByteCount, const uint32_t* puiComponentSizes, uint32_t uiNumSizes);
    uint32_t Write(const void* pvSource, uint32_t uiByteCount, const uint32_t* puiComponentSizes, uint32_t uiNumSizes);
    // Convenience forms with one component size for the whole transfer.
    uint32_t Read(void* pvDest, uint32_t uiByteCount, uint32_t uiComponentSize = 1)
    {
        return Read(pvDest, uiByteCount, &uiComponentSize, 1);
    }
    uint32_t Write(const void* pvSource, uint32_t uiByteCount, uint32_t uiComponentSize = 1)
    {
        return Write(pvSource, uiByteCount, &uiComponentSize, 1);
    }

    // Typed scalars and arrays with their natural component size; true when every byte was moved.
    template <typename T> bool ReadValue(T& kValue)
    {
        static_assert(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>, "scalar values only");
        return Read(&kValue, sizeof(T), sizeof(T)) == sizeof(T);
    }
    template <typename T> bool WriteValue(const T& kValue)
    {
        static_assert(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>, "scalar values only");
        return Write(&kValue, sizeof(T), sizeof(T)) == sizeof(T);
    }
    template <typename T> bool ReadArray(T* pkValues, uint32_t uiCount)
    {
        static_assert(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>, "scalar values only");
        uint64_t uiBytes = uint64_t(uiCount) * sizeof(T);
        if (uiBytes > 0xFFFFFFFFu)
            return false;
        return Read(pkValues, uint32_t(uiBytes), sizeof(T)) == uiBytes;
    }
    template <typename T> bool WriteArray(const T* pkValues, uint32_t uiCount)
    {
        static_assert(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>, "scalar values only");
        uint64_t uiBytes = uint64_t(uiCount) * sizeof(T);
        if (uiBytes > 0xFFFFFFFFu)
            return false;
        return Write(pkValues, uint32_t(uiBytes), sizeof(T)) == uiBytes;
    }

    // Reads one line into the buffer: stops at a line feed (consumed, not stored), at the end of the stream or
    // when size - 1 characters are stored; carriage returns are dropped. Always terminates the text (for a
    // non-zero size). Returns the number of bytes consumed.
    uint32_t ReadLine(char* pcBuffer, uint32_t uiBufferSize);
    // Writes the characters of a text without its terminator; returns the number written.
    uint32_t WriteText(const char* pcText);

protected:
    // The stream's own raw transfer; component sizes are handled by the caller.
    virtual uint32_t RawRead(void* pvDest, uint32_t uiByteCount) = 0;
    virtual uint32_t RawWrite(const void* pvSource, uint32_t uiByteCount) = 0;

    static uint32_t PlainRead(NiByteStream* pkStream, void* pvDest, uint32_t uiByteCount,
                              const uint32_t* puiComponentSizes, uint32_t uiNumSizes);
    static uint32_t PlainWrite(NiByteStream* pkStream, const void* pvSource, uint32_t uiByteCount,
                               const uint32_t* puiComponentSizes, uint32_t uiNumSizes);
    static uint32_t SwapRead(NiByteStream* pkStream, void* pvDest, uint32_t uiByteCount,
                             const uint32_t* puiComponentSizes, uint32_t uiNumSizes);
    static uint32_t SwapWrite(NiByteStream* pkStream, const void* pvSource, uint32_t uiByteCount,
                              const uint32_t* puiComponentSizes, uint32_t uiNumSizes);

    uint32_t m_uiPosition;
    ReadFunction m_pfnRead;
    WriteFunction m_pfnWrite;
};
