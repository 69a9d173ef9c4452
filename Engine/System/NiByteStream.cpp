/*
 * Carries out stream transfers through two function pointers, which either pass the bytes straight
 * to RawRead and RawWrite or reverse their components on the way. Read and Write call the current
 * pair and count the position; ReadLine and WriteText are built on them. SetEndianSwap changes
 * both pointers together, and GetEndianSwap looks only at the read pointer, so the two must stay
 * in step.
 */
#include "NiByteStream.h"

#include <algorithm>
#include <cstring>

#include "NiEngineAlloc.h"

void NiSwapComponents(void* pvBytes, uint32_t uiByteCount, const uint32_t* puiComponentSizes, uint32_t uiNumSizes)
{
    if (!pvBytes || !puiComponentSizes || uiNumSizes == 0)
        return;

    uint8_t* puc = static_cast<uint8_t*>(pvBytes);
    uint32_t uiDone = 0;
    uint32_t uiNext = 0;
    while (uiDone < uiByteCount)
    {
        uint32_t uiSize = puiComponentSizes[uiNext];
        uiNext = (uiNext + 1 == uiNumSizes) ? 0 : uiNext + 1;
        // A size of 0 would never advance uiDone, and a list of zeros would loop forever.
        if (uiSize == 0)
            uiSize = 1;
        // Sizes {4, 2} over 8 bytes reverse bytes 0-3 and 4-5, then stop, because the next 4 do
        // not fit in the 2 left.
        if (uiSize > uiByteCount - uiDone)
            break;
        if (uiSize == 2 || uiSize == 4 || uiSize == 8)
            std::reverse(puc + uiDone, puc + uiDone + uiSize);
        uiDone += uiSize;
    }
}

NiByteStream::NiByteStream() : m_uiPosition(0), m_pfnRead(&PlainRead), m_pfnWrite(&PlainWrite) {}

NiByteStream::~NiByteStream() = default;

uint32_t NiByteStream::GetPosition() const
{
    return m_uiPosition;
}

uint64_t NiByteStream::GetRemainingBytes()
{
    return UNKNOWN_REMAINING;
}

void NiByteStream::SetEndianSwap(bool bSwap)
{
    m_pfnRead = bSwap ? &SwapRead : &PlainRead;
    m_pfnWrite = bSwap ? &SwapWrite : &PlainWrite;
}

uint32_t NiByteStream::Read(void* pvDest, uint32_t uiByteCount, const uint32_t* puiComponentSizes, uint32_t uiNumSizes)
{
    uint32_t uiRead = m_pfnRead(this, pvDest, uiByteCount, puiComponentSizes, uiNumSizes);
    // The position is counted here, so a RawRead that also counted would move it twice.
    m_uiPosition += uiRead;
    return uiRead;
}

uint32_t NiByteStream::Write(const void* pvSource, uint32_t uiByteCount, const uint32_t* puiComponentSizes,
                             uint32_t uiNumSizes)
{
    uint32_t uiWritten = m_pfnWrite(this, pvSource, uiByteCount, puiComponentSizes, uiNumSizes);
    m_uiPosition += uiWritten;
    return uiWritten;
}

uint32_t NiByteStream::PlainRead(NiByteStream* pkStream, void* pvDest, uint32_t uiByteCount, const uint32_t*, uint32_t)
{
    return pkStream->RawRead(pvDest, uiByteCount);
}

uint32_t NiByteStream::PlainWrite(NiByteStream* pkStream, const void* pvSource, uint32_t uiByteCount, const uint32_t*,
                                  uint32_t)
{
    return pkStream->RawWrite(pvSource, uiByteCount);
}

uint32_t NiByteStream::SwapRead(NiByteStream* pkStream, void* pvDest, uint32_t uiByteCount,
                                const uint32_t* puiComponentSizes, uint32_t uiNumSizes)
{
    if (uiByteCount == 0)
        return 0;
    uint32_t uiRead = pkStream->RawRead(pvDest, uiByteCount);
    // Only the bytes actually read are swapped: the rest of the destination belongs to the caller.
    NiSwapComponents(pvDest, uiRead, puiComponentSizes, uiNumSizes);
    return uiRead;
}

uint32_t NiByteStream::SwapWrite(NiByteStream* pkStream, const void* pvSource, uint32_t uiByteCount,
                                 const uint32_t* puiComponentSizes, uint32_t uiNumSizes)
{
    if (uiByteCount == 0)
        return 0;
    void* pvCopy = NiEngineAlloc(uiByteCount);
    // Without memory for the copy nothing reaches the stream, and the caller sees a write of 0
    // bytes.
    if (!pvCopy)
        return 0;
    std::memcpy(pvCopy, pvSource, uiByteCount);
    NiSwapComponents(pvCopy, uiByteCount, puiComponentSizes, uiNumSizes);
    uint32_t uiWritten = pkStream->RawWrite(pvCopy, uiByteCount);
    NiEngineFree(pvCopy);
    return uiWritten;
}

uint32_t NiByteStream::ReadLine(char* pcBuffer, uint32_t uiBufferSize)
{
    if (!pcBuffer || uiBufferSize == 0)
        return 0;

    uint32_t uiConsumed = 0;
    uint32_t uiStored = 0;
    // One place is kept for the terminator, so a buffer of size 1 consumes nothing and gets an
    // empty text.
    while (uiStored + 1 < uiBufferSize)
    {
        char c;
        if (Read(&c, 1, 1) != 1)
            break;
        ++uiConsumed;
        if (c == '\n')
            break;
        // A dropped carriage return still counts as consumed: "ab\r\n" stores 2 characters and
        // returns 4, and an empty line returns at least 1, unlike the end of the stream.
        if (c == '\r')
            continue;
        pcBuffer[uiStored++] = c;
    }
    pcBuffer[uiStored] = '\0';
    return uiConsumed;
}

uint32_t NiByteStream::WriteText(const char* pcText)
{
    if (!pcText)
        return 0;
    uint32_t uiWritten = 0;
    for (const char* pc = pcText; *pc != '\0'; ++pc)
    {
        if (Write(pc, 1, 1) != 1)
            break;
        ++uiWritten;
    }
    return uiWritten;
}
