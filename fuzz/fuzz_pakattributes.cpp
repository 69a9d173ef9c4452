// The 28 attribute bytes of a pack archive's index record: any bytes decode, encode back to the same bytes, and
// the decoded write time goes through the conversions the packer and the launcher's listing apply to it. The
// bytes behind the first 28 are taken as file contents for the attribute word's executable-header check.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "CAppPakEntryAttributes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t uiSize)
{
    if (uiSize < 28)
        return 0;
    CAppPakEntryAttributes kAttributes;
    kAttributes.Decode(pucData);
    uint8_t aucEncoded[28];
    kAttributes.Encode(aucEncoded);
    if (std::memcmp(aucEncoded, pucData, sizeof(aucEncoded)) != 0)
        __builtin_trap();

    // Fill from the decoded times, as the packer would for a file with these times and contents.
    const uint64_t uiWrite = kAttributes.GetWriteFileTime();
    const uint64_t uiOther = (uint64_t(kAttributes.m_uiAccessSeconds) << 32) | kAttributes.m_uiCreationSeconds;
    CAppPakEntryAttributes kFilled;
    kFilled.Fill(kAttributes.m_uiAttributeWord, pucData + 28, uiSize - 28, uiOther, uiOther, uiWrite);
    if (kFilled.GetWriteFileTime() != uiWrite || kFilled.m_uiDosStamp != CAppPakEntryAttributes::MakeDosStamp(uiWrite))
        __builtin_trap();
    // The executable mark only ever adds its own bit to the word.
    const uint32_t uiWord = CAppPakEntryAttributes::MakeAttributeWord(kAttributes.m_uiAttributeWord, nullptr, 0);
    if ((kFilled.m_uiAttributeWord & ~0x00400000u) != uiWord)
        __builtin_trap();
    return 0;
}
