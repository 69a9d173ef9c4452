/*
 * A string is one pointer to text, and the header in front of that text carries what copies share.
 * Copying raises the reference count; changing methods either make the block private first or
 * build a new one and release the old. Blocks start in AllocateBlock or as a copy in MakePrivate,
 * and Release frees them when the count reaches zero. A null pointer is an empty string without a
 * block, with length 0.
 */
#include "NiRefString.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include <win32crt.h>
#include <winbase.h>

#include "NiEngineAlloc.h"
#include "NiInternedString.h"
#include "NiSafeFormat.h"

namespace
{
// Block header in front of the text: size, reference count, length.
const uint32_t REFSTRING_HEADER = 12;

uint32_t* RefStringHeader(char* pcText)
{
    // pcText must be the start of a block's text and not null; words 0, 1 and 2 of the result are
    // size, count and length.
    return reinterpret_cast<uint32_t*>(pcText - REFSTRING_HEADER);
}

volatile LONG* RefStringCount(char* pcText)
{
    return reinterpret_cast<volatile LONG*>(RefStringHeader(pcText) + 1);
}

uint32_t RefStringCapacityClass(uint32_t uiValue)
{
    // The comparisons are strict, so a size equal to a class moves up: 31 gives 32, but 32 gives
    // 64. From 1024 on the block gets one spare byte, 2013 giving 2014.
    if (uiValue < 32)
        return 32;
    if (uiValue < 64)
        return 64;
    if (uiValue < 128)
        return 128;
    if (uiValue < 255)
        return 255;
    if (uiValue < 512)
        return 512;
    if (uiValue < 1024)
        return 1024;
    return uiValue + 1;
}

// The tokens of a text split at blanks, tabs, '(', ',' and ')'; at most uiMax are kept.
uint32_t RefStringTokens(const char* pcText, char* pcCopy, char** apcTokens, uint32_t uiMax)
{
    // strtok_r cuts the text by writing zeros, so it works on pcCopy, which needs room for the
    // whole text and its terminator. The tokens point into that copy and live no longer than it
    // does.
    std::strcpy(pcCopy, pcText);
    uint32_t uiCount = 0;
    char* pcSave = nullptr;
    for (char* pc = strtok_r(pcCopy, " \t(,)", &pcSave); pc && uiCount < uiMax;
         pc = strtok_r(nullptr, " \t(,)", &pcSave))
        apcTokens[uiCount++] = pc;
    return uiCount;
}

bool RefStringTokenToFloat(const char* pcToken, float& fValue)
{
    return NiRefString(pcToken).ToFloat(fValue);
}

// Reads uiCount (at most 4) numbers from the tokens of a text, after a leading tag token that must equal pcTag
// when one is given; with bUnitRange each number must lie within 0-1. afValues is written only when every number
// was read.
bool RefStringToFloats(const NiRefString& kText, const char* pcTag, uint32_t uiCount, bool bUnitRange, float* afValues)
{
    if (kText.IsEmpty())
        return false;
    char* pcCopy = static_cast<char*>(NiEngineAlloc(kText.Length() + 1));
    if (!pcCopy)
        return false;
    const uint32_t uiFirst = pcTag ? 1 : 0;
    char* apcTokens[5];
    // A text with too few tokens fails, while tokens beyond the last number are ignored. "#RGB(1,
    // 0.5, 0)" splits into "#RGB", "1", "0.5" and "0".
    bool bResult = RefStringTokens(kText.GetText(), pcCopy, apcTokens, uiFirst + uiCount) == uiFirst + uiCount &&
                   (!pcTag || std::strcmp(apcTokens[0], pcTag) == 0);
    float afResult[4];
    for (uint32_t i = 0; bResult && i < uiCount; ++i)
        bResult = RefStringTokenToFloat(apcTokens[uiFirst + i], afResult[i]) &&
                  (!bUnitRange || (afResult[i] >= 0.0f && afResult[i] <= 1.0f));
    NiEngineFree(pcCopy);
    if (bResult)
        std::memcpy(afValues, afResult, uiCount * sizeof(float));
    return bResult;
}
} // namespace

uint32_t NiRefString::BlockSizeFor(uint32_t uiLength)
{
    if (uiLength == 0)
        uiLength = 1;
    // Beyond this, the 13 added below and the spare byte of the capacity class would overflow 32
    // bits; 0 reports that to AllocateBlock.
    if (uiLength > 0xFFFFFFFFu - 14)
        return 0;
    // 13 is the 12-byte header plus the terminator, so a length of 5 needs 18 bytes and gets 32.
    return RefStringCapacityClass(uiLength + 13);
}

char* NiRefString::AllocateBlock(uint32_t uiLength)
{
    uint32_t uiSize = BlockSizeFor(uiLength);
    if (uiSize == 0)
        return nullptr;
    char* pcBlock = static_cast<char*>(NiEngineAlloc(uiSize));
    if (!pcBlock)
        return nullptr;
    uint32_t* puiHeader = reinterpret_cast<uint32_t*>(pcBlock);
    puiHeader[0] = uiSize;
    // The new block starts with the one reference that belongs to the caller, and with an empty
    // text whose length the caller sets later.
    puiHeader[1] = 1;
    puiHeader[2] = 0;
    pcBlock[REFSTRING_HEADER] = '\0';
    return pcBlock + REFSTRING_HEADER;
}

void NiRefString::AddRef(char* pcText)
{
    if (pcText)
        InterlockedIncrement(RefStringCount(pcText));
}

void NiRefString::Release(char* pcText)
{
    // The decrement and its result are one atomic step, so of several strings letting go at once
    // exactly one frees the block.
    if (pcText && InterlockedDecrement(RefStringCount(pcText)) == 0)
        NiEngineFree(pcText - REFSTRING_HEADER);
}

NiRefString NiRefString::FromBytes(const char* pcText, uint32_t uiLength)
{
    NiRefString kResult;
    // A length of 0 still yields a block, so "" gives a string with a block and null one without.
    // A failed allocation also ends without a block.
    kResult.m_pcText = AllocateBlock(uiLength);
    if (kResult.m_pcText)
    {
        std::memcpy(kResult.m_pcText, pcText, uiLength);
        kResult.m_pcText[uiLength] = '\0';
        kResult.SetLength(uiLength);
    }
    return kResult;
}

NiRefString::NiRefString(uint32_t uiCapacity) : m_pcText(AllocateBlock(uiCapacity)) {}

NiRefString::NiRefString(int32_t iCapacity) : m_pcText(AllocateBlock(iCapacity < 0 ? 0 : uint32_t(iCapacity))) {}

NiRefString::NiRefString(const char* pcText) : m_pcText(nullptr)
{
    if (pcText)
        *this = FromBytes(pcText, uint32_t(std::strlen(pcText)));
}

NiRefString::NiRefString(const NiInternedString& kText) : NiRefString(kText.GetString()) {}

NiRefString::NiRefString(char c) : m_pcText(nullptr)
{
    *this = FromBytes(&c, 1);
    // For '\0' the length drops back to 0.
    SetLength(uint32_t(std::strlen(GetText())));
}

NiRefString::NiRefString(const NiRefString& kOther) : m_pcText(kOther.m_pcText)
{
    AddRef(m_pcText);
}

NiRefString::~NiRefString()
{
    Release(m_pcText);
    m_pcText = nullptr;
}

NiRefString& NiRefString::operator=(const NiRefString& kOther)
{
    // Equal pointers cover self-assignment and two strings that already share a block; the count
    // stays as it is.
    if (m_pcText != kOther.m_pcText)
    {
        AddRef(kOther.m_pcText);
        Release(m_pcText);
        m_pcText = kOther.m_pcText;
    }
    return *this;
}

NiRefString& NiRefString::operator=(NiRefString&& kOther) noexcept
{
    if (this != &kOther)
    {
        // kOther's reference is taken over without raising the count. If just these two share one
        // block, the release takes it from 2 to 1, and the moved reference is the one left.
        Release(m_pcText);
        m_pcText = kOther.m_pcText;
        kOther.m_pcText = nullptr;
    }
    return *this;
}

NiRefString& NiRefString::operator=(const char* pcText)
{
    if (pcText != m_pcText)
    {
        // The new text may lie inside the old block: copy before releasing.
        NiRefString kNew = pcText ? FromBytes(pcText, uint32_t(std::strlen(pcText))) : NiRefString();
        *this = static_cast<NiRefString&&>(kNew);
    }
    return *this;
}

NiRefString& NiRefString::operator=(char c)
{
    *this = NiRefString(c);
    return *this;
}

uint32_t NiRefString::Length() const
{
    return m_pcText ? RefStringHeader(m_pcText)[2] : 0;
}

void NiRefString::SetLength(uint32_t uiLength)
{
    if (m_pcText)
        RefStringHeader(m_pcText)[2] = uiLength;
}

uint32_t NiRefString::GetBlockSize() const
{
    return m_pcText ? RefStringHeader(m_pcText)[0] : 0;
}

uint32_t NiRefString::GetCapacity() const
{
    return m_pcText ? GetBlockSize() - REFSTRING_HEADER - 1 : 0;
}

char NiRefString::GetAt(uint32_t uiIndex) const
{
    return uiIndex < Length() ? m_pcText[uiIndex] : '\0';
}

int32_t NiRefString::Compare(const char* pcText) const
{
    // With null on one side the result is the first byte of the other, negated when this string
    // has no block: against "A" that gives -65. Otherwise the result is -1, 0 or 1.
    if (!m_pcText)
        return pcText ? -int32_t(static_cast<unsigned char>(pcText[0])) : 0;
    if (!pcText)
        return int32_t(static_cast<unsigned char>(m_pcText[0]));
    int iResult = std::strcmp(m_pcText, pcText);
    return iResult < 0 ? -1 : (iResult > 0 ? 1 : 0);
}

bool NiRefString::Equals(const char* pcText) const
{
    // Null matches only a string without a block, whereas "" matches both that and an empty text
    // in a block.
    if (!pcText)
        return m_pcText == nullptr;
    return Length() == std::strlen(pcText) && Compare(pcText) == 0;
}

bool NiRefString::EqualsNoCase(const char* pcText) const
{
    if (!pcText)
        return m_pcText == nullptr;
    return Length() == std::strlen(pcText) && _stricmp(GetText(), pcText) == 0;
}

int32_t NiRefString::Find(char c, uint32_t uiStart) const
{
    uint32_t uiLength = Length();
    for (uint32_t i = uiStart; i < uiLength; ++i)
    {
        if (m_pcText[i] == c)
            return int32_t(i);
    }
    return -1;
}

int32_t NiRefString::FindText(const char* pcText, uint32_t uiStart) const
{
    if (!pcText || pcText[0] == '\0' || uiStart >= Length())
        return -1;
    const char* pcFound = std::strstr(m_pcText + uiStart, pcText);
    return pcFound ? int32_t(pcFound - m_pcText) : -1;
}

int32_t NiRefString::FindLast(char c) const
{
    for (uint32_t i = Length(); i > 0; --i)
    {
        if (m_pcText[i - 1] == c)
            return int32_t(i - 1);
    }
    return -1;
}

int32_t NiRefString::FindOneOf(const char* pcChars, uint32_t uiStart) const
{
    if (!pcChars || uiStart >= Length())
        return -1;
    // strcspn stops at the terminator when nothing matches; the sum then equals Length() and gives
    // -1.
    size_t uiSpan = std::strcspn(m_pcText + uiStart, pcChars);
    return uiStart + uiSpan < Length() ? int32_t(uiStart + uiSpan) : -1;
}

bool NiRefString::Contains(const char* pcText) const
{
    return !IsEmpty() && pcText && pcText[0] != '\0' && std::strstr(m_pcText, pcText) != nullptr;
}

NiRefString NiRefString::GetSubstring(uint32_t uiBegin, uint32_t uiEnd) const
{
    // The end is exclusive and a range past the text is refused, not shortened: 1 to 3 of "abcdef"
    // is "bc", but 4 to 9 is empty.
    if (uiBegin >= uiEnd || uiEnd > Length())
        return NiRefString();
    return FromBytes(m_pcText + uiBegin, uiEnd - uiBegin);
}

NiRefString NiRefString::Mid(uint32_t uiStart, int32_t iCount) const
{
    uint32_t uiLength = Length();
    if (uiStart >= uiLength)
        return NiRefString();
    uint32_t uiRest = uiLength - uiStart;
    // Here the count is shortened to what is left, and a negative count means the whole rest:
    // start 4 and count 10 on "abcdef" give "ef".
    uint32_t uiCount = (iCount < 0 || uint32_t(iCount) > uiRest) ? uiRest : uint32_t(iCount);
    return FromBytes(m_pcText + uiStart, uiCount);
}

NiRefString NiRefString::Left(uint32_t uiCount) const
{
    uint32_t uiLength = Length();
    if (uiCount > uiLength)
        uiCount = uiLength;
    return uiCount == 0 ? NiRefString() : FromBytes(m_pcText, uiCount);
}

NiRefString NiRefString::SpanUntil(uint32_t uiStart, const char* pcChars) const
{
    int32_t iEnd = FindOneOf(pcChars, uiStart);
    // No stop character means an empty result, not the rest of the text; "key=value" with "="
    // gives "key".
    if (iEnd < 0)
        return NiRefString();
    return FromBytes(m_pcText + uiStart, uint32_t(iEnd) - uiStart);
}

void NiRefString::MakePrivate()
{
    if (!m_pcText || *RefStringCount(m_pcText) <= 1)
        return;
    char* pcCopy = static_cast<char*>(NiEngineAlloc(GetBlockSize()));
    if (!pcCopy)
        return;
    // The copied header carries the old size, which is right because the new block has the same
    // size; the count has to be reset.
    std::memcpy(pcCopy, m_pcText - REFSTRING_HEADER, REFSTRING_HEADER + Length() + 1);
    reinterpret_cast<uint32_t*>(pcCopy)[1] = 1;
    Release(m_pcText);
    m_pcText = pcCopy + REFSTRING_HEADER;
}

void NiRefString::ToUpper()
{
    MakePrivate();
    for (uint32_t i = 0; i < Length(); ++i)
    {
        if (m_pcText[i] >= 'a' && m_pcText[i] <= 'z')
            m_pcText[i] = char(m_pcText[i] - 'a' + 'A');
    }
}

void NiRefString::ToLower()
{
    MakePrivate();
    for (uint32_t i = 0; i < Length(); ++i)
    {
        if (m_pcText[i] >= 'A' && m_pcText[i] <= 'Z')
            m_pcText[i] = char(m_pcText[i] - 'A' + 'a');
    }
}

bool NiRefString::Reserve(uint32_t uiAdditional)
{
    uint32_t uiLength = Length();
    // True means that the block already had room and the text did not move; a move to a larger
    // block and a failure both end in false.
    if (m_pcText && uint64_t(uiLength) + uiAdditional <= GetCapacity())
        return true;
    if (uint64_t(uiLength) + uiAdditional > 0xFFFFFFFFu - 14)
        return false;
    char* pcNew = AllocateBlock(uiLength + uiAdditional);
    if (!pcNew)
        return false;
    if (m_pcText)
        std::memcpy(pcNew, m_pcText, uiLength + 1);
    Release(m_pcText);
    m_pcText = pcNew;
    SetLength(uiLength);
    return false;
}

void NiRefString::AppendBytes(const char* pcText, uint32_t uiCount)
{
    if (!pcText || uiCount == 0)
        return;
    uint32_t uiLength = Length();
    // The length is held to the int32_t range, the type in which Find returns positions.
    if (uint64_t(uiLength) + uiCount > 0x7FFFFFFF)
        return;

    // Appending in place needs an unshared block with room, and a source outside it.
    bool bFromSelf = m_pcText && pcText >= m_pcText - REFSTRING_HEADER && pcText < m_pcText + GetCapacity() + 1;
    // A 32-byte block with 15 characters takes 4 more in place; a fifth would exceed its capacity
    // of 19 and lead to a 64-byte block.
    bool bInPlace = m_pcText && !bFromSelf && *RefStringCount(m_pcText) == 1 && uiLength + uiCount <= GetCapacity();
    if (!bInPlace)
    {
        // The old block stays alive until both texts are copied, which covers appending a string to itself.
        char* pcNew = AllocateBlock(uiLength + uiCount);
        if (!pcNew)
            return;
        if (m_pcText)
            std::memcpy(pcNew, m_pcText, uiLength);
        std::memcpy(pcNew + uiLength, pcText, uiCount);
        Release(m_pcText);
        m_pcText = pcNew;
    }
    else
    {
        std::memcpy(m_pcText + uiLength, pcText, uiCount);
    }
    m_pcText[uiLength + uiCount] = '\0';
    SetLength(uiLength + uiCount);
}

void NiRefString::Append(const char* pcText)
{
    if (pcText)
        AppendBytes(pcText, uint32_t(std::strlen(pcText)));
}

void NiRefString::Append(const NiRefString& kText)
{
    AppendBytes(kText.m_pcText, kText.Length());
}

NiRefString& NiRefString::operator+=(const char* pcText)
{
    Append(pcText);
    return *this;
}

NiRefString& NiRefString::operator+=(const NiRefString& kText)
{
    Append(kText);
    return *this;
}

NiRefString& NiRefString::operator+=(char c)
{
    // A zero character would end the text early while still counting in the length, so it is left
    // out.
    if (c != '\0')
        AppendBytes(&c, 1);
    return *this;
}

void NiRefString::Format(const char* pcFormat, ...)
{
    if (!pcFormat)
        return;

    va_list kArgs;
    va_start(kArgs, pcFormat);
    va_list kCount;
    // Each pass over the arguments uses up a va_list, so the count and every attempt work on their
    // own copy.
    va_copy(kCount, kArgs);
    int iNeeded = _vscprintf(pcFormat, kCount);
    va_end(kCount);
    if (iNeeded < 0)
    {
        va_end(kArgs);
        *this = "";
        return;
    }

    // The old text stays referenced until the end: it may be among the arguments. Formatting therefore always
    // goes into a block of its own, grown by doubling through the capacity classes until the text fits.
    NiRefString kKeep(*this);
    uint32_t uiUsable = GetCapacity();
    char* pcBlock = nullptr;
    int iResult = -1;
    for (;;)
    {
        if (pcBlock && uiUsable > 0)
        {
            va_list kTry;
            va_copy(kTry, kArgs);
            iResult = _vsnprintf(pcBlock, uiUsable - 1, pcFormat, kTry);
            va_end(kTry);
            // _vsnprintf returns a negative value when the text does not fit, and a result equal
            // to the limit leaves no terminator; both lead to a larger block.
            if (iResult >= 0 && uint32_t(iResult) < uiUsable - 1)
                break;
        }
        Release(pcBlock);
        uint64_t uiWanted = uiUsable == 0 ? 1 : uint64_t(uiUsable) * 2;
        // The block must hold the measured text and its terminator. For 5 characters on a string
        // without a block, 1 is raised to 6, the block gets 32 bytes and uiUsable becomes 19.
        if (uiWanted < uint64_t(iNeeded) + 1)
            uiWanted = uint64_t(iNeeded) + 1;
        pcBlock = uiWanted > 0x7FFFFFFF ? nullptr : AllocateBlock(uint32_t(uiWanted));
        if (!pcBlock)
        {
            va_end(kArgs);
            return;
        }
        uiUsable = RefStringHeader(pcBlock)[0] - REFSTRING_HEADER - 1;
    }
    va_end(kArgs);

    pcBlock[iResult] = '\0';
    Release(m_pcText);
    m_pcText = pcBlock;
    SetLength(uint32_t(iResult));
}

void NiRefString::ReplaceAll(const char* pcPattern, const char* pcReplacement)
{
    if (!pcPattern || pcPattern[0] == '\0' || IsEmpty())
        return;
    if (!pcReplacement)
        pcReplacement = "";

    size_t uiPatternLength = std::strlen(pcPattern);
    size_t uiReplacementLength = std::strlen(pcReplacement);
    uint32_t uiCount = 0;
    // Stepping over the whole match counts without overlap, as the copying loop below does, so the
    // computed length agrees with what is written.
    for (const char* pc = std::strstr(m_pcText, pcPattern); pc; pc = std::strstr(pc + uiPatternLength, pcPattern))
        ++uiCount;
    if (uiCount == 0)
        return;

    // Replacing "X" by "--" in "aXbX" gives 4 - 2*1 + 2*2 = 6.
    uint64_t uiNewLength =
        uint64_t(Length()) - uint64_t(uiCount) * uiPatternLength + uint64_t(uiCount) * uiReplacementLength;
    if (uiNewLength > 0x7FFFFFFF)
        return;
    uint32_t uiBlockLength = uint32_t(uiNewLength) > Length() ? uint32_t(uiNewLength) : Length();
    char* pcNew = AllocateBlock(uiBlockLength);
    if (!pcNew)
        return;

    char* pcOut = pcNew;
    const char* pcIn = m_pcText;
    for (const char* pc = std::strstr(pcIn, pcPattern); pc; pc = std::strstr(pcIn, pcPattern))
    {
        std::memcpy(pcOut, pcIn, size_t(pc - pcIn));
        pcOut += pc - pcIn;
        std::memcpy(pcOut, pcReplacement, uiReplacementLength);
        pcOut += uiReplacementLength;
        // The search goes on behind the match in the source, so replacement text is not searched
        // again.
        pcIn = pc + uiPatternLength;
    }
    std::strcpy(pcOut, pcIn);

    // The pattern or the replacement may lie in the old block, so it is released after the last
    // use of both.
    Release(m_pcText);
    m_pcText = pcNew;
    SetLength(uint32_t(std::strlen(m_pcText)));
}

bool NiRefString::ToBool(bool& bValue) const
{
    const char* pc = GetText();
    while (*pc == ' ' || *pc == '\t')
        ++pc;
    // Four characters decide, so "true1" and "falsehood" are accepted as well; bValue stays
    // untouched when the result is false.
    if (std::strlen(pc) <= 3)
        return false;
    if (_strnicmp(pc, "true", 4) == 0)
    {
        bValue = true;
        return true;
    }
    if (_strnicmp(pc, "fals", 4) == 0)
    {
        bValue = false;
        return true;
    }
    return false;
}

bool NiRefString::ToInt(int32_t& iValue) const
{
    int32_t iResult = std::atoi(GetText());
    // atoi gives 0 both for a zero and for text without a number, so a 0 counts only when the text
    // holds a '0' or a '-'; "abc" is refused.
    if (iResult == 0 && Find('-') < 0 && Find('0') < 0)
        return false;
    iValue = iResult;
    return true;
}

bool NiRefString::ToFloat(float& fValue) const
{
    float fResult = float(std::atof(GetText()));
    // The same test for zero as in ToInt; fValue is left alone on failure.
    if (fResult == 0.0f && Find('-') < 0 && Find('0') < 0)
        return false;
    fValue = fResult;
    return true;
}

bool NiRefString::ToVector3(float afValues[3]) const
{
    // No tag and no range, so "1 2 3" and "(1, 2, 3)" read alike.
    return RefStringToFloats(*this, nullptr, 3, false, afValues);
}

bool NiRefString::ToRGB(float afValues[3]) const
{
    return RefStringToFloats(*this, "#RGB", 3, true, afValues);
}

bool NiRefString::ToRGBA(float afValues[4]) const
{
    return RefStringToFloats(*this, "#RGBA", 4, true, afValues);
}

NiRefString NiRefString::FromBool(bool bValue)
{
    return NiRefString(bValue ? "TRUE" : "FALSE");
}

NiRefString NiRefString::FromInt(int32_t iValue)
{
    char acScratch[32];
    NiSafeFormat(acScratch, sizeof(acScratch), "%d", iValue);
    return NiRefString(acScratch);
}

NiRefString NiRefString::FromFloat(float fValue)
{
    // The largest float prints 39 digits, a point and 6 decimals; with sign and terminator that is
    // 48 bytes.
    char acScratch[50];
    NiSafeFormat(acScratch, sizeof(acScratch), "%f", double(fValue));
    for (char* pc = acScratch; *pc; ++pc)
    {
        // %f follows the locale's decimal sign, so a comma is turned into a point.
        if (*pc == ',')
            *pc = '.';
    }
    return NiRefString(acScratch);
}

NiRefString NiRefString::FromColorA(float fR, float fG, float fB, float fA)
{
    char acScratch[160];
    NiSafeFormat(acScratch, sizeof(acScratch), "#RGBA(%f, %f, %f, %f)", double(fR), double(fG), double(fB), double(fA));
    return NiRefString(acScratch);
}

NiRefString operator+(const NiRefString& kLeft, const NiRefString& kRight)
{
    // Capacity for both parts up front lets the two appends work in place.
    NiRefString kResult(kLeft.Length() + kRight.Length());
    kResult.Append(kLeft);
    kResult.Append(kRight);
    return kResult;
}

NiRefString operator+(const NiRefString& kLeft, const char* pcRight)
{
    // kResult first shares kLeft's block; Append sees the count above 1 and builds a new one, so
    // kLeft is not changed.
    NiRefString kResult(kLeft);
    kResult.Append(pcRight);
    return kResult;
}

NiRefString operator+(const char* pcLeft, const NiRefString& kRight)
{
    // pcLeft is copied into a block of its own, which Append then extends or replaces; null counts
    // as empty text.
    NiRefString kResult(pcLeft);
    kResult.Append(kRight);
    return kResult;
}
