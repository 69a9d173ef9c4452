// Fuzzes the word filter's list reader: the bytes are a scrambled ".dic" list, or a plain list when they begin
// with the byte-order mark's bytes; what loaded masks a fixed line and answers the keyword test, and no loaded
// word is empty, over-long or made of '*' only.
#include <cstddef>
#include <cstdint>
#include <string>

#include "CAppWordFilter.h"

namespace
{
volatile std::size_t g_stSink = 0;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pucData, std::size_t stSize)
{
    CAppWordFilter::CreateEmptyFilters();
    CAppWordFilter* pkFilter = CAppWordFilter::GetKeywordFilter();
    const bool bPlain = stSize >= 2 && pucData[0] == 0xFF && pucData[1] == 0xFE;
    if (!pkFilter->LoadFromMemory(pucData, stSize, !bPlain))
        return 0;
    std::size_t stLonger = CAppWordFilter::MAX_WORD;
    for (const std::u16string& kWord : pkFilter->GetWords())
    {
        // Longest first, and nothing the loader skips.
        if (kWord.empty() || kWord.size() > stLonger || kWord.find_first_not_of(u'*') == std::u16string::npos)
            __builtin_trap();
        stLonger = kWord.size();
    }
    static const std::u16string s_kLine = u"Ahoy, BAD sailor: the bad Bad scurvy \uD55C\uAD6D rat \u00C9T\u00C9 **";
    const std::u16string kMasked = pkFilter->ReplaceForbiddenWords(s_kLine);
    // Masking only turns characters into '*' (two for a double-byte one): never shorter, the rest unchanged.
    if (kMasked.size() < s_kLine.size())
        __builtin_trap();
    g_stSink = g_stSink + kMasked.size() + (pkFilter->ContainsForbiddenWord(s_kLine) ? 1 : 0) +
               (pkFilter->ContainsForbiddenWord("a plain multi-byte line") ? 1 : 0);
    return 0;
}
