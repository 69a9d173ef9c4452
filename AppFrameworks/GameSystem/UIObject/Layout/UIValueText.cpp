/*
 * Converts attribute texts to numbers, rectangles, colours, names and links, and back. The readers
 * move a char pointer through the text in one of two ways: NextPiece splits it at delimiters,
 * while MatchLiteral, ScanWord and ScanInt follow sscanf. The writers fill a local buffer or
 * append to a string. Each written form has to stay readable by its parser, so a keyword or
 * separator changed on one side must change on the other. The only outside state is the command
 * registry, which may be absent.
 */
#include "UIValueText.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <locale.h>
#include <string>
#include <string_view>

#include "CAppCommandManager.h"
#include "CAppDataItem.h"
#include "NiColorA.h"

namespace
{
// The position is the type code: ParseExplainType returns the index and ExplainTypeToName looks it
// up, so new names need the right place and a matching UI_EXPLAIN_TYPE_COUNT. With too few names
// the last entries would be null, which EqualsNoCase cannot take. UI_EXPLAIN_DEFAULT has to stay
// outside the table's range.
const char* const s_apcExplainNames[UI_EXPLAIN_TYPE_COUNT] = {"eClewCondition",
                                                              "eSkillUpgrade",
                                                              "eSTR",
                                                              "eINT",
                                                              "eDEX",
                                                              "eWIS",
                                                              "eCON",
                                                              "eVOL",
                                                              "eLUC",
                                                              "eBAL",
                                                              "eATTACK",
                                                              "eHP_INCREASE",
                                                              "eHP_SHIPINCREASE",
                                                              "eHP_INCREASE_MINIVIEW",
                                                              "eHP_SHIPINCREASE_MINIVIEW",
                                                              "eMP_INCREASE",
                                                              "eEN_SHIPINCREASE",
                                                              "eMP_INCREASE_MINIVIEW",
                                                              "eEN_SHIPINCREASE_MINIVIEW",
                                                              "eMOVESPEED",
                                                              "eALLADVANTAGE",
                                                              "eEXPERIENCE_LANDPENALTY",
                                                              "eEXPERIENCE_SEAPENALTY"};

// The scanners read the first character at once, so null has to become an empty text before they
// start.
const char* Safe(const char* pcText)
{
    return pcText ? pcText : "";
}

// A fixed set, so the bytes of multi-byte text are never taken for blanks, whatever the locale.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Bytes outside A to Z pass unchanged, multi-byte text included.
char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Lengths are compared first, since a view has no terminator to stop at and a mere prefix must not
// match: "ltwh" is not "ltwh_lt".
bool EqualsNoCase(std::string_view kA, const char* pcB)
{
    const std::size_t uiLength = std::strlen(pcB);
    if (kA.size() != uiLength)
        return false;
    for (std::size_t i = 0; i < uiLength; ++i)
    {
        if (LowerAscii(kA[i]) != LowerAscii(pcB[i]))
            return false;
    }
    return true;
}

// The "C" convention, whatever the process locale says.
locale_t CLocale()
{
    // Created on the first call and kept for the life of the process, so callers must not free it.
    static const locale_t s_kLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return s_kLocale;
}

// The next run of characters that are not delimiters (empty pieces are skipped, as the tokenizer does); an
// empty view at the end of the text.
bool IsDelimiter(char c, const char* pcDelimiters)
{
    // The terminator itself never counts as a delimiter, which is why NextPiece tests for it
    // separately.
    for (const char* pcAt = pcDelimiters; *pcAt; ++pcAt)
    {
        if (*pcAt == c)
            return true;
    }
    return false;
}

// Moves pc to the delimiter after the piece, so repeated calls walk the text. The view points into
// the caller's text and is valid only as long as that is. Since empty pieces are skipped, "10,,5"
// gives "10" and then "5": a gap moves later values forward instead of reading as zero.
std::string_view NextPiece(const char*& pc, const char* pcDelimiters)
{
    while (*pc && IsDelimiter(*pc, pcDelimiters))
        ++pc;
    const char* pcStart = pc;
    while (*pc && !IsDelimiter(*pc, pcDelimiters))
        ++pc;
    return std::string_view(pcStart, static_cast<std::size_t>(pc - pcStart));
}

// atoi of a piece: the text from the piece's start, which ends at a delimiter that is never part of a number.
std::int32_t PieceToInt(std::string_view kPiece)
{
    // The copy supplies the terminator that a view lacks and strtol needs.
    return kPiece.empty() ? 0 : ParseInt(std::string(kPiece).c_str());
}

std::int16_t To16(std::int32_t iValue)
{
    // Keeps the low 16 bits: 70000 becomes 4464.
    return static_cast<std::int16_t>(iValue);
}

// A corner is position + size kept to 16 bits; the sum wraps as the 16-bit result does, so file values near the
// int limits cannot overflow it.
std::int16_t Corner16(std::int32_t iPosition, std::int32_t iSize)
{
    // Unsigned addition wraps where a signed one would be undefined. Position 10 and size 20 give
    // 30; 2147483647 and 1 give 0x80000000, whose low 16 bits are 0.
    return static_cast<std::int16_t>(static_cast<std::uint32_t>(iPosition) + static_cast<std::uint32_t>(iSize));
}

// sscanf's literal match: the literal must follow at once.
bool MatchLiteral(const char*& pc, const char* pcLiteral)
{
    const std::size_t uiLength = std::strlen(pcLiteral);
    if (std::strncmp(pc, pcLiteral, uiLength) != 0)
        return false;
    // pc moves only on a match, so after a failure it still stands where it was.
    pc += uiLength;
    return true;
}

void SkipBlanks(const char*& pc)
{
    while (IsBlank(*pc))
        ++pc;
}

// sscanf's "%s": blanks skipped, then one word; false when there is no word.
bool ScanWord(const char*& pc, NiRefString& kOut)
{
    SkipBlanks(pc);
    const char* pcStart = pc;
    while (*pc && !IsBlank(*pc))
        ++pc;
    if (pc == pcStart)
        return false;
    // Assigned only when a word was found; ScanTwoWords relies on this to leave the caller's
    // defaults alone.
    kOut = NiRefString(std::string(pcStart, static_cast<std::size_t>(pc - pcStart)).c_str());
    return true;
}

// sscanf's "%d": blanks skipped, then a number; false when there is none.
bool ScanInt(const char*& pc, std::int32_t& iOut)
{
    SkipBlanks(pc);
    char* pcEnd = nullptr;
    errno = 0;
    const long lValue = std::strtol(pc, &pcEnd, 10);
    if (pcEnd == pc)
        return false;
    // long may be wider than 32 bits, so the value is clamped and not cut: "3000000000" gives
    // 2147483647.
    iOut = static_cast<std::int32_t>(lValue < INT_MIN ? INT_MIN : (lValue > INT_MAX ? INT_MAX : lValue));
    pc = pcEnd;
    return true;
}

// Reads "<key1>%s <key2>%s" into the two words; the words missing keep their values.
void ScanTwoWords(const char* pcText, const char* pcKey1, const char* pcKey2, NiRefString& kFirst, NiRefString& kSecond)
{
    const char* pc = Safe(pcText);
    // The first key must stand at the very start of the text, without leading blanks. For "id:Door
    // type:eX" with the keys "id:" and "type:", the words are "Door" and "eX". A word ends at the
    // first blank, so neither can contain one.
    if (!MatchLiteral(pc, pcKey1) || !ScanWord(pc, kFirst))
        return;
    SkipBlanks(pc);
    if (!MatchLiteral(pc, pcKey2))
        return;
    ScanWord(pc, kSecond);
}

NiRefString Formatted(const char* pcFormat, ...) __attribute__((format(printf, 1, 2)));

NiRefString Formatted(const char* pcFormat, ...)
{
    char acBuffer[64];
    va_list kArgs;
    va_start(kArgs, pcFormat);
    // vsnprintf returns the full length without the terminator, even when it had to cut the text.
    // Up to 63 characters fit the buffer; a longer text is formatted again into a string of the
    // exact size.
    const int iLength = std::vsnprintf(acBuffer, sizeof(acBuffer), pcFormat, kArgs);
    va_end(kArgs);
    if (iLength < 0)
        return NiRefString("");
    if (static_cast<std::size_t>(iLength) < sizeof(acBuffer))
        return NiRefString(acBuffer);
    std::string kLong(static_cast<std::size_t>(iLength) + 1, '\0');
    // The first vsnprintf used up the argument list, so it has to be started anew.
    va_start(kArgs, pcFormat);
    std::vsnprintf(kLong.data(), kLong.size(), pcFormat, kArgs);
    va_end(kArgs);
    return NiRefString(kLong.c_str());
}
} // namespace

std::int32_t ParseInt(const char* pcText)
{
    const char* pc = Safe(pcText);
    std::int32_t iValue = 0;
    // Trailing text is ignored: " 12px" gives 12.
    return ScanInt(pc, iValue) ? iValue : 0;
}

std::uint32_t ParseUInt(const char* pcText)
{
    const char* pc = Safe(pcText);
    SkipBlanks(pc);
    char* pcEnd = nullptr;
    const unsigned long long ullValue = std::strtoull(pc, &pcEnd, 10);
    // Unlike ParseInt, this keeps the low 32 bits instead of clamping: "4294967296" gives 0.
    // strtoull also accepts a sign, so "-1" gives 4294967295.
    return pcEnd == pc ? 0u : static_cast<std::uint32_t>(ullValue);
}

bool ParseBool(const char* pcText)
{
    const char* pc = Safe(pcText);
    static const char s_acTrue[] = "true";
    for (int i = 0; i < 4; ++i)
    {
        // A text shorter than four characters fails at its terminator, so the loop never reads
        // past the end. Only the start counts: "TRUE" and "trueish" are true, "1" is false.
        if (LowerAscii(pc[i]) != s_acTrue[i])
            return false;
    }
    return true;
}

float ParseFloat(const char* pcText)
{
    // atof would follow the process locale and, where the decimal point is a comma, read "0.5" as
    // 0.
    return static_cast<float>(strtod_l(Safe(pcText), nullptr, CLocale()));
}

void ParseColor(const char* pcText, NiColorA& kColor)
{
    // Cleared first, because each early return below leaves the remaining components as they are.
    kColor = NiColorA(0.0f, 0.0f, 0.0f, 0.0f);
    static const char s_acDelimiters[] = " \t(,)";
    const char* pc = Safe(pcText);
    // Brackets, commas and blanks all separate, so "#RGBA(1, 0.5, 0, 1)" splits into "#RGBA", "1",
    // "0.5", "0" and "1". The keyword has to match in letter case.
    if (NextPiece(pc, s_acDelimiters) != "#RGBA")
        return;
    float* apfComponents[4] = {&kColor.r, &kColor.g, &kColor.b, &kColor.a};
    for (float* pfComponent : apfComponents)
    {
        const std::string_view kPiece = NextPiece(pc, s_acDelimiters);
        if (kPiece.empty())
            return;
        const std::string kText(kPiece);
        const double dValue = strtod_l(kText.c_str(), nullptr, CLocale());
        // The engine's number rule: a zero from a text holding neither '-' nor '0' is no number.
        if (dValue == 0.0 && kText.find_first_of("-0") == std::string::npos)
            return;
        // Written as a negated range test so that NaN, for which every comparison is false, is
        // refused too.
        if (!(dValue >= 0.0 && dValue <= 1.0))
            return;
        *pfComponent = static_cast<float>(dValue);
    }
}

// "10, 20, 30, 40" gives left 10, top 20, right 40 and bottom 60. The blank after a comma stays in
// the piece, and ScanInt skips it.
UIRect ParseRect(const char* pcText)
{
    const char* pc = Safe(pcText);
    std::int32_t aiValues[4] = {};
    for (std::int32_t& iValue : aiValues)
        iValue = PieceToInt(NextPiece(pc, ","));
    return UIRect(To16(aiValues[0]), To16(aiValues[1]), Corner16(aiValues[0], aiValues[2]),
                  Corner16(aiValues[1], aiValues[3]));
}

void ParseRectOffset(const char* pcText, UIRect& kRect, UIPoint& kOffset)
{
    const char* pc = Safe(pcText);
    // Starts at zero, so a text with only four numbers gives the offset 0, 0.
    std::int32_t aiValues[6] = {};
    for (std::int32_t& iValue : aiValues)
        iValue = PieceToInt(NextPiece(pc, ","));
    kRect =
        UIRect(To16(aiValues[0]), To16(aiValues[1]), Corner16(aiValues[0], aiValues[2]), Corner16(aiValues[1], aiValues[3]));
    kOffset = UIPoint(To16(aiValues[4]), To16(aiValues[5]));
}

UIPoint ParsePoint(const char* pcText)
{
    const char* pc = Safe(pcText);
    const std::int32_t iX = PieceToInt(NextPiece(pc, ","));
    const std::int32_t iY = PieceToInt(NextPiece(pc, ","));
    return UIPoint(To16(iX), To16(iY));
}

// "image:a.dds ltwh_lt:0, 0, 32, 16, 4, 5" splits into "image", "a.dds", "ltwh_lt" and six
// numbers: a rectangle from 0, 0 to 32, 16 with the offset 4, 5. Blank, colon and comma all end a
// piece, so a file name containing one of them is cut there and the rest is taken for the pieces
// that follow.
bool ParseImageText(const char* pcText, NiRefString& kFile, UIRect& kRect, UIPoint& kOffset)
{
    static const char s_acDelimiters[] = " \t:,";
    const char* pc = Safe(pcText);
    // The leading keyword is skipped without being checked.
    NextPiece(pc, s_acDelimiters);
    const std::string_view kFilePiece = NextPiece(pc, s_acDelimiters);
    kFile = NiRefString(std::string(kFilePiece).c_str());
    const bool bOffset = EqualsNoCase(NextPiece(pc, s_acDelimiters), "ltwh_lt");
    std::int32_t aiValues[6] = {};
    // Any keyword other than "ltwh_lt" means four numbers; the last two values then stay zero and
    // so does the offset.
    for (int i = 0; i < (bOffset ? 6 : 4); ++i)
        aiValues[i] = PieceToInt(NextPiece(pc, s_acDelimiters));
    kRect =
        UIRect(To16(aiValues[0]), To16(aiValues[1]), Corner16(aiValues[0], aiValues[2]), Corner16(aiValues[1], aiValues[3]));
    kOffset = UIPoint(To16(aiValues[4]), To16(aiValues[5]));
    return !kFilePiece.empty();
}

void ParseDataLinkText(const char* pcText, NiRefString& kName, std::int32_t& iType)
{
    // Both words start empty, since ScanTwoWords leaves a missing one untouched; an empty type
    // name then goes through the normal lookup.
    kName = "";
    NiRefString kType("");
    ScanTwoWords(pcText, "id:", "type:", kName, kType);
    iType = ParseDataTypeName(kType.GetText());
}

std::int32_t ParseDataTypeName(const char* pcText)
{
    return GetDataTypeFromName(Safe(pcText));
}

void ParseFontText(const char* pcText, NiRefString& kName, std::uint32_t& uiSize)
{
    // Every "font:" goes, then every " size:" becomes a comma, each scanned left to right.
    std::string kStripped;
    // "font:Face size:12" becomes "Face size:12" in this pass and "Face,12" in the next, which
    // leaves a single comma to split at. Blanks inside the name survive, because only " size:" is
    // replaced.
    for (const char* pcAt = Safe(pcText); *pcAt;)
    {
        if (std::strncmp(pcAt, "font:", 5) == 0)
            pcAt += 5;
        else
            kStripped.push_back(*pcAt++);
    }
    std::string kText;
    for (const char* pcAt = kStripped.c_str(); *pcAt;)
    {
        if (std::strncmp(pcAt, " size:", 6) == 0)
        {
            kText.push_back(',');
            pcAt += 6;
        }
        else
            kText.push_back(*pcAt++);
    }
    const char* pc = kText.c_str();
    // A font without a face name ("font: size:12", the fallback default font) keeps its empty name.
    kName = *pc == ',' ? NiRefString("") : NiRefString(std::string(NextPiece(pc, ",")).c_str());
    // With an empty name pc still stands on the comma, which NextPiece skips to reach the size.
    // Without the test above, "12" from ",12" would have been taken as the name.
    uiSize = static_cast<std::uint32_t>(PieceToInt(NextPiece(pc, ",")));
}

// A missing part leaves its output unchanged, so callers should set both beforehand. "width:100"
// alone sets the width and keeps the height.
void ParseSizeText(const char* pcText, std::int16_t& sWidth, std::int16_t& sHeight)
{
    const char* pc = Safe(pcText);
    std::int32_t iValue = 0;
    if (!MatchLiteral(pc, "width:") || !ScanInt(pc, iValue))
        return;
    sWidth = To16(iValue);
    SkipBlanks(pc);
    if (MatchLiteral(pc, "height:") && ScanInt(pc, iValue))
        sHeight = To16(iValue);
}

void ParseCommandLinkText(const char* pcText, std::int32_t& iCommandID, NiRefString& kParam)
{
    NiRefString kName("");
    // Cleared here because ScanTwoWords does not touch it when "data:" is missing. The parameter
    // is a single word: text after its first blank is dropped.
    kParam = "";
    ScanTwoWords(pcText, "id:", "data:", kName, kParam);
    const CAppCommandManager* pkCommands = CAppCommandManager::GetInstance();
    // An empty name or an absent registry gives -1 without a lookup.
    iCommandID = pkCommands && !kName.IsEmpty() ? pkCommands->GetCommandID(kName.GetText()) : -1;
}

std::int32_t ParseExplainType(const char* pcText)
{
    const std::string_view kText(Safe(pcText));
    for (std::int32_t i = 0; i < UI_EXPLAIN_TYPE_COUNT; ++i)
    {
        if (EqualsNoCase(kText, s_apcExplainNames[i]))
            return i;
    }
    return UI_EXPLAIN_DEFAULT;
}

// Numbers joined by ", " into one string, without the printf machinery (layouts write thousands of them).
// Writes them from pc (room for 13 bytes per number) and returns the end.
static char* WriteJoinedInts(char* pc, std::initializer_list<std::int32_t> kValues)
{
    const char* const pcStart = pc;
    for (const std::int32_t iValue : kValues)
    {
        // The separator goes before every number but the first. With it a number takes at most 13
        // bytes: two for ", " and 11 for "-2147483648".
        if (pc != pcStart)
        {
            *pc++ = ',';
            *pc++ = ' ';
        }
        pc = std::to_chars(pc, pc + 11, iValue).ptr;
    }
    return pc;
}

static NiRefString JoinedInts(std::initializer_list<std::int32_t> kValues)
{
    // 192 bytes hold 14 numbers of 13 bytes plus the terminator; a longer list needs a larger
    // buffer.
    char acBuffer[16 * 12];
    *WriteJoinedInts(acBuffer, kValues) = '\0';
    return NiRefString(acBuffer);
}

NiRefString IntToText(std::int32_t iValue)
{
    return JoinedInts({iValue});
}

NiRefString UIntToText(std::uint32_t uiValue)
{
    // The largest value, 4294967295, has ten digits, so the conversion always fits.
    char acBuffer[16];
    *std::to_chars(acBuffer, acBuffer + sizeof(acBuffer) - 1, uiValue).ptr = '\0';
    return NiRefString(acBuffer);
}

NiRefString BoolToText(bool bValue)
{
    // The upper case reads back as true because ParseBool ignores letter case.
    return NiRefString(bValue ? "TRUE" : "FALSE");
}

// Writes the value as "%f" writes it (six decimals, '.' whatever the locale) and returns the end. For a finite
// float below 1e12 the value times 10^6 is exact in a double (24 bits of mantissa times a 20-bit factor), so
// rounding it to an integer, ties to even as the exact decimal conversion rounds, gives the six decimals
// without the general conversion; anything else goes through to_chars. pcEnd leaves room for 400 bytes.
static char* FixedSixDecimals(char* pc, char* pcEnd, float fValue)
{
    const double dValue = static_cast<double>(fValue);
    // The limit also keeps the scaled value at or below 1e18, which fits 64 bits. Infinities and
    // NaN have no integer form and take the general path.
    if (!std::isfinite(dValue) || std::fabs(dValue) >= 1e12)
    {
        const std::to_chars_result kResult = std::to_chars(pc, pcEnd, dValue, std::chars_format::fixed, 6);
        return kResult.ec == std::errc() ? kResult.ptr : pc;
    }
    // The sign is removed before scaling and written separately: -2.25 becomes 2250000, then "-",
    // "2", "." and "250000".
    const std::uint64_t uiScaled = static_cast<std::uint64_t>(std::nearbyint(std::fabs(dValue) * 1e6));
    // signbit also catches negative zero and small values that round to zero; both are written as
    // "-0.000000", as "%f" does.
    if (std::signbit(dValue))
        *pc++ = '-';
    pc = std::to_chars(pc, pcEnd, uiScaled / 1000000).ptr;
    *pc++ = '.';
    std::uint64_t uiFraction = uiScaled % 1000000;
    // Filled from the last digit backwards, always six places, so leading zeros are kept: 1.05
    // leaves the fraction 50000, written as "050000".
    for (int i = 5; i >= 0; --i)
    {
        pc[i] = static_cast<char>('0' + uiFraction % 10);
        uiFraction /= 10;
    }
    return pc + 6;
}

NiRefString FloatToText(float fValue)
{
    // The last byte is held back from the conversion for the terminator.
    char acBuffer[400];
    *FixedSixDecimals(acBuffer, acBuffer + sizeof(acBuffer) - 1, fValue) = '\0';
    return NiRefString(acBuffer);
}

NiRefString ColorToText(const NiColorA& kColor)
{
    // One buffer and one string; each component as FloatToText writes it.
    char acBuffer[4 * 400 + 16];
    char* pc = acBuffer;
    // Two bytes are held back for the closing bracket and the terminator.
    char* const pcEnd = acBuffer + sizeof(acBuffer) - 2;
    std::memcpy(pc, "#RGBA(", 6);
    pc += 6;
    const float afComponents[4] = {kColor.r, kColor.g, kColor.b, kColor.a};
    for (int i = 0; i < 4; ++i)
    {
        if (i > 0)
        {
            *pc++ = ',';
            *pc++ = ' ';
        }
        pc = FixedSixDecimals(pc, pcEnd, afComponents[i]);
    }
    *pc++ = ')';
    *pc = '\0';
    return NiRefString(acBuffer);
}

NiRefString RectToText(const UIRect& kRect)
{
    // Width and height are written instead of the right and bottom edges, because ParseRect adds
    // them to left and top again.
    return JoinedInts({kRect.m_sLeft, kRect.m_sTop, kRect.GetWidth(), kRect.GetHeight()});
}

NiRefString RectOffsetToText(const UIRect& kRect, const UIPoint& kOffset)
{
    // The order is the one ParseRectOffset expects: four rectangle values, then the offset.
    return JoinedInts({kRect.m_sLeft, kRect.m_sTop, kRect.GetWidth(), kRect.GetHeight(), kOffset.x, kOffset.y});
}

NiRefString PointToText(const UIPoint& kPoint)
{
    // Same ", " separator as JoinedInts, split again by ParsePoint.
    return Formatted("%d, %d", kPoint.x, kPoint.y);
}

NiRefString ImageToText(const char* pcFile, const UIRect& kRect, const UIPoint& kOffset)
{
    // Put together in one buffer (on the stack when the name is short) and made a string once.
    const char* pcName = Safe(pcFile);
    const std::size_t uiName = std::strlen(pcName);
    char acBuffer[256];
    std::string kLong;
    // The parts are "image:", the name, " ltwh_lt:", six numbers of up to 13 bytes and the
    // terminator: 94 bytes plus the name. Names of up to 162 bytes therefore fit the stack buffer.
    // Changing either literal means changing its length here and in the copies below.
    const std::size_t uiNeeded = 6 + uiName + 9 + 6 * 13 + 1;
    // kLong owns the memory in the long case and must not be resized again while pc points into
    // it.
    char* const pcStart = uiNeeded <= sizeof(acBuffer) ? acBuffer : (kLong.resize(uiNeeded), kLong.data());
    char* pc = pcStart;
    std::memcpy(pc, "image:", 6);
    pc += 6;
    std::memcpy(pc, pcName, uiName);
    pc += uiName;
    std::memcpy(pc, " ltwh_lt:", 9);
    pc += 9;
    // Always six numbers, to agree with the "ltwh_lt" keyword that ParseImageText uses to choose
    // the count.
    pc = WriteJoinedInts(pc, {kRect.m_sLeft, kRect.m_sTop, kRect.GetWidth(), kRect.GetHeight(), kOffset.x, kOffset.y});
    *pc = '\0';
    return NiRefString(pcStart);
}

NiRefString DataLinkToText(const char* pcName, std::int32_t iType)
{
    NiRefString kText("id:");
    kText += Safe(pcName);
    // The leading blank ends the name when ScanTwoWords reads the text back.
    kText += " type:";
    kText += DataTypeToName(iType);
    return kText;
}

const char* DataTypeToName(std::int32_t iType)
{
    return GetDataTypeName(iType);
}

NiRefString FontToText(const char* pcName, std::uint32_t uiSize)
{
    NiRefString kText("font:");
    kText += Safe(pcName);
    // ParseFontText looks for exactly this text, blank included, to find where the name ends.
    kText += " size:";
    kText += UIntToText(uiSize);
    return kText;
}

NiRefString SizeToText(std::int16_t sWidth, std::int16_t sHeight)
{
    // ParseSizeText needs this order: it gives up before the height if "width:" does not come
    // first.
    return Formatted("width:%d height:%d", sWidth, sHeight);
}

NiRefString CommandLinkToText(std::int32_t iCommandID, const char* pcParam)
{
    const CAppCommandManager* pkCommands = CAppCommandManager::GetInstance();
    NiRefString kText("id:");
    // Without a registry the id part stays empty, but both keywords are still written.
    kText += Safe(pkCommands ? pkCommands->GetCommandName(iCommandID) : nullptr);
    kText += " data:";
    kText += Safe(pcParam);
    return kText;
}

const char* ExplainTypeToName(std::int32_t iType)
{
    // The range test guards the table, since the code comes from the caller and the default lies
    // one past the last entry.
    return iType >= 0 && iType < UI_EXPLAIN_TYPE_COUNT ? s_apcExplainNames[iType] : "";
}

NiRefString TexturePathToLayoutName(const char* pcPath)
{
    const std::string_view kPath(Safe(pcPath));
    std::size_t uiAt = std::string_view::npos;
    for (const char* pcKey : {"Texture\\", "Texture/"})
    {
        const std::size_t uiFound = kPath.find(pcKey);
        // The earlier of the two spellings wins. npos is the largest value, so a spelling that was
        // not found never replaces a match.
        if (uiFound < uiAt)
            uiAt = uiFound;
    }
    if (uiAt != std::string_view::npos)
        return NiRefString(std::string(kPath.substr(uiAt + 8)).c_str());
    // Without a texture folder only the last part is kept: "img/a.dds" gives "a.dds", and a path
    // without a slash stays whole.
    const std::size_t uiSlash = kPath.find_last_of("\\/");
    return NiRefString(std::string(uiSlash == std::string_view::npos ? kPath : kPath.substr(uiSlash + 1)).c_str());
}
