/*
 * Keeps many zero-terminated strings end to end in one owned buffer and hands out byte offsets as
 * their handles. AddString appends and returns the offset that TextAt later turns back into a
 * pointer. Offsets survive growth of the buffer, but pointers from TextAt do not, because growth
 * moves the bytes to a new block.
 */
#include "NiStringPalette.h"

#include "NiDebugLines.h"
#include "NiEngineAlloc.h"
#include "NiObjectStream.h"
#include "NiTArray.h"

#include <cstring>

NiStringPalette::~NiStringPalette()
{
    NiEngineFree(m_pcBuffer);
}

std::uint32_t NiStringPalette::AddString(const char* pcText)
{
    // Null text is stored like an empty string and takes one byte, the terminator.
    const std::size_t uiLength = pcText ? std::strlen(pcText) : 0;
    const std::uint32_t uiOffset = m_uiUsedLength;
    // The sum is made in 64 bits so that it cannot wrap before the limit test. In an empty palette
    // "Arm" needs 4 bytes and gets offset 0; "Leg" then gets offset 4 and brings the used length
    // to 8.
    const std::uint64_t uiNeeded = std::uint64_t(m_uiUsedLength) + uiLength + 1;
    if (uiNeeded > 0x7FFFFFFF)
        return 0xFFFFFFFF;
    if (uiNeeded > m_uiAllocatedSize)
    {
        const std::uint32_t uiSize = static_cast<std::uint32_t>(uiNeeded);
        auto* pcBuffer = static_cast<char*>(NiEngineAlloc(uiSize));
        // The old buffer is still in place here, so a failed allocation leaves the palette
        // unchanged.
        if (!pcBuffer)
            return 0xFFFFFFFF;
        if (m_uiUsedLength)
            std::memcpy(pcBuffer, m_pcBuffer, m_uiUsedLength);
        NiEngineFree(m_pcBuffer);
        m_pcBuffer = pcBuffer;
        m_uiAllocatedSize = uiSize;
    }
    if (uiLength)
        std::memcpy(m_pcBuffer + m_uiUsedLength, pcText, uiLength);
    m_pcBuffer[m_uiUsedLength + uiLength] = '\0';
    m_uiUsedLength = static_cast<std::uint32_t>(uiNeeded);
    return uiOffset;
}

const char* NiStringPalette::TextAt(std::uint32_t uiOffset) const
{
    if (!m_pcBuffer || uiOffset >= m_uiUsedLength)
        return nullptr;
    // The search is limited to the used bytes, since a loaded buffer need not end in a terminator.
    if (!std::memchr(m_pcBuffer + uiOffset, '\0', m_uiUsedLength - uiOffset))
        return nullptr;
    return m_pcBuffer + uiOffset;
}

NiObject* NiStringPalette::MakeCloneCopy(NiCloningProcess&)
{
    return this;
}

void NiStringPalette::ReadFromStream(NiObjectStream& kStream)
{
    NiObject::ReadFromStream(kStream);
    NiEngineFree(m_pcBuffer);
    m_pcBuffer = nullptr;
    // Emptied before reading, so an early return below leaves an empty palette and no pointer to
    // freed memory.
    m_uiAllocatedSize = m_uiUsedLength = 0;
    std::uint32_t uiSize = 0;
    kStream.ReadValue(uiSize);
    if (uiSize > 0)
    {
        if (!kStream.CheckInputHolds(uiSize))
            return;
        m_pcBuffer = static_cast<char*>(NiEngineAlloc(uiSize));
        if (!m_pcBuffer)
        {
            kStream.SetMalformed();
            return;
        }
        m_uiAllocatedSize = uiSize;
        kStream.ReadArray(reinterpret_cast<std::uint8_t*>(m_pcBuffer), uiSize);
    }
    kStream.ReadValue(m_uiUsedLength);
    if (m_uiUsedLength > m_uiAllocatedSize)
    {
        // Zero makes TextAt refuse all offsets after a bad length.
        m_uiUsedLength = 0;
        kStream.SetMalformed();
    }
}

void NiStringPalette::WriteToStream(NiObjectStream& kStream)
{
    NiObject::WriteToStream(kStream);
    // The used length is written as the buffer size too, so spare bytes are dropped: with 64
    // allocated and 40 used, the file holds 40, the 40 bytes, and 40 again.
    kStream.WriteValue(m_uiUsedLength);
    kStream.WriteArray(reinterpret_cast<const std::uint8_t*>(m_pcBuffer), m_uiUsedLength);
    kStream.WriteValue(m_uiUsedLength);
}

bool NiStringPalette::EqualsObject(const NiObject* pkObject) const
{
    if (!NiObject::EqualsObject(pkObject))
        return false;
    const auto* pkOther = static_cast<const NiStringPalette*>(pkObject);
    // Allocated sizes must match as well as used lengths, and bytes past the used length are
    // compared too. The zero test keeps memcmp away from a null buffer.
    return m_uiAllocatedSize == pkOther->m_uiAllocatedSize && m_uiUsedLength == pkOther->m_uiUsedLength &&
           (m_uiAllocatedSize == 0 || std::memcmp(m_pcBuffer, pkOther->m_pcBuffer, m_uiAllocatedSize) == 0);
}

void NiStringPalette::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiObject::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiStringPalette"));
    pkStrings->Add(NiDebugUIntLine("m_uiAllocatedSize", m_uiAllocatedSize));
    pkStrings->Add(NiDebugUIntLine("m_uiUsedLength", m_uiUsedLength));
}
