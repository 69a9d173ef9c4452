/*
 * Keeps a list of named printf-style formats and builds messages by putting formatted values where
 * a text says "&<name>". Parse and Add fill the list, m_kFormats holding the formats by position
 * and m_kNames leading from a name to its position, so both must be filled before FormatArgs is
 * called. FormatArgs first turns every format into a piece through FormatPiece, with one ArgCursor
 * shared by all of them, then copies the text and swaps each mark for its piece. AppendValue
 * checks each conversion against the kind of its value before snprintf sees it. The free functions
 * at the end cut texts at a pattern, add up argument sizes and set a table field by column name.
 */
#include "CAppMessageArgs.h"

#include "CAppDataTable.h"

#include <algorithm>
#include <cinttypes>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include <windows.h>

namespace
{
// Appends at most the room left in a piece.
void AppendBounded(std::string& kPiece, const char* pcText, size_t uiLength)
{
    // One byte of PIECE_SIZE is kept back for a terminator, so a piece holds at most PIECE_SIZE -
    // 1 characters over all its literal runs and conversions.
    const size_t uiRoom = CAppMessageArgs::PIECE_SIZE - 1;
    // Must come before the subtraction below: the sizes are unsigned, and a piece over the limit
    // would give a huge room instead of none.
    if (kPiece.size() >= uiRoom)
        return;
    kPiece.append(pcText, std::min(uiLength, uiRoom - kPiece.size()));
}

// Formats one conversion with a value of the type it names, into the piece.
template <class T> void AppendConversion(std::string& kPiece, const std::string& kSpec, T value)
{
    // kSpec and T have to agree, because snprintf reads the value by what kSpec says; AppendValue
    // builds the two together for that reason.
    char acBuffer[CAppMessageArgs::PIECE_SIZE];
    const int iLength = std::snprintf(acBuffer, sizeof(acBuffer), kSpec.c_str(), value);
    // snprintf returns the length the full output would have, which can exceed the buffer, so it
    // is cut to what was really written. A negative result is a failure and appends nothing.
    if (iLength > 0)
        AppendBounded(kPiece, acBuffer, std::min(size_t(iLength), sizeof(acBuffer) - 1));
}

// Reads a conversion's length modifier at pc and steps over it: 0 none, 1 hh/h (promoted to int), 2 l, 3 ll, 4 j,
// 5 z, 6 t, 7 L. The other platform's run-time modifiers ("I64", "I32", "I") are read as their standard
// equivalents.
int ReadLengthModifier(const char*& pc)
{
    // Handled apart from the table: "hh" steps over two characters and "h" over one, but both give
    // 1.
    if (pc[0] == 'h')
    {
        pc += pc[1] == 'h' ? 2 : 1;
        return 1;
    }
    struct Modifier
    {
        const char* pcText;
        int iLength;
    };
    // The first match wins, so longer modifiers must stand before their own beginnings: with "l"
    // ahead of "ll", "%lld" would leave an "l" where the conversion letter is expected. The same
    // holds for "I64" and "I32" before "I".
    static const Modifier s_akModifiers[] = {{"ll", 3}, {"l", 2}, {"q", 3}, {"I64", 3}, {"I32", 0},
                                             {"I", 5},  {"j", 4}, {"z", 5}, {"t", 6},   {"L", 7}};
    for (const Modifier& kModifier : s_akModifiers)
    {
        const size_t uiLength = std::strlen(kModifier.pcText);
        if (std::strncmp(pc, kModifier.pcText, uiLength) == 0)
        {
            pc += uiLength;
            return kModifier.iLength;
        }
    }
    return 0;
}

// The caller's values, taken one at a time; null past the last.
struct ArgCursor
{
    // The values stay the caller's. uiNext stops at uiCount, so taking past the end keeps giving
    // null.
    const CAppMessageArg* pkArgs;
    size_t uiCount;
    size_t uiNext = 0;
    const CAppMessageArg* Take() { return uiNext < uiCount ? &pkArgs[uiNext++] : nullptr; }
};

const char* KindName(const CAppMessageArg* pkArg)
{
    // Indexed by eKind, so the names must keep the order of that enumeration. A null argument
    // shares the name of eNone.
    static const char* const s_apcNames[] = {"missing", "integer", "float", "text", "pointer"};
    return s_apcNames[pkArg ? pkArg->GetKind() : CAppMessageArg::eNone];
}

// The declarations come from the string file: a conversion that does not match the value the caller passed
// prints nothing, and the log says which.
void LogMismatch(const char* pcConversion, size_t uiLength, const CAppMessageArg* pkArg)
{
    char acLine[128];
    // The quoted conversion is cut to 32 characters; the whole line then needs at most 92 and fits
    // the buffer.
    std::snprintf(acLine, sizeof(acLine), "CAppMessageArgs::Format: \"%.*s\" does not take the %s value\n",
                  int(std::min<size_t>(uiLength, 32)), pcConversion, KindName(pkArg));
    OutputDebugStringA(acLine);
}

bool IsKind(const CAppMessageArg* pkArg, CAppMessageArg::eKind eKind)
{
    // False for null too, so AppendValue may use pkArg without another check once this has
    // returned true.
    return pkArg && pkArg->GetKind() == eKind;
}

// Narrows the stored 64-bit value to the type the conversion names. With int and unsigned int, a
// stored -1 prints as -1 for "%d" and as 4294967295 for "%u".
template <class TSigned, class TUnsigned>
void AppendInteger(std::string& kPiece, const std::string& kSpec, bool bSigned, std::int64_t iValue)
{
    if (bSigned)
        AppendConversion(kPiece, kSpec, static_cast<TSigned>(iValue));
    else
        AppendConversion(kPiece, kSpec, static_cast<TUnsigned>(iValue));
}

// Appends one conversion (kSpec holds its flags, width and precision) with the caller's value, converted to the
// type its conversion and length name. False, with nothing appended, when the value is missing or of another kind.
bool AppendValue(std::string& kPiece, std::string& kSpec, char cConversion, int iLength, const CAppMessageArg* pkArg)
{
    switch (cConversion)
    {
    case 'd':
    case 'i':
    case 'o':
    case 'u':
    case 'x':
    case 'X':
    {
        if (!IsKind(pkArg, CAppMessageArg::eInteger))
            return false;
        const bool bSigned = cConversion == 'd' || cConversion == 'i';
        // Lengths 3 to 6 (ll, j, z, t) are all printed as long long, and the modifier is rewritten
        // to match: "%I64d" arrives as length 3 and goes to snprintf as "%lld".
        const bool bLongLong = iLength >= 3 && iLength <= 6;
        kSpec += iLength == 2 ? "l" : bLongLong ? "ll" : "";
        kSpec += cConversion;
        if (iLength == 2)
            AppendInteger<long, unsigned long>(kPiece, kSpec, bSigned, pkArg->GetInteger());
        else if (bLongLong)
            AppendInteger<long long, unsigned long long>(kPiece, kSpec, bSigned, pkArg->GetInteger());
        else
            AppendInteger<int, unsigned int>(kPiece, kSpec, bSigned, pkArg->GetInteger());
        return true;
    }
    case 'c':
        if (!IsKind(pkArg, CAppMessageArg::eInteger))
            return false;
        kSpec += 'c';
        AppendConversion(kPiece, kSpec, static_cast<int>(pkArg->GetInteger()));
        return true;
    case 's':
        // True for a text or pointer keeps the log quiet although nothing is printed; a missing
        // value or a number is still reported.
        if (iLength == 2) // wide texts are not multi-byte texts: nothing printed
            return IsKind(pkArg, CAppMessageArg::eText) || IsKind(pkArg, CAppMessageArg::ePointer);
        if (!IsKind(pkArg, CAppMessageArg::eText))
            return false;
        kSpec += 's';
        // A null text must not reach "%s", for which the C library defines no result.
        AppendConversion(kPiece, kSpec, pkArg->GetText() ? pkArg->GetText() : "(null)");
        return true;
    case 'p':
        if (!IsKind(pkArg, CAppMessageArg::ePointer) && !IsKind(pkArg, CAppMessageArg::eText))
            return false;
        kSpec += 'p';
        AppendConversion(kPiece, kSpec,
                         pkArg->GetKind() == CAppMessageArg::eText ? pkArg->GetText() : pkArg->GetPointer());
        return true;
    case 'n':
        return true; // never written through: takes any value and prints nothing
    // An integer is not converted here: "%f" with the value 5 prints nothing and is logged, just
    // as "%d" with 5.0 is.
    default: // floating point
        if (!IsKind(pkArg, CAppMessageArg::eFloat))
            return false;
        if (iLength == 7)
        {
            kSpec += 'L';
            kSpec += cConversion;
            AppendConversion(kPiece, kSpec, static_cast<long double>(pkArg->GetFloat()));
        }
        else
        {
            kSpec += cConversion;
            AppendConversion(kPiece, kSpec, pkArg->GetFloat());
        }
        return true;
    }
}

// Formats pcFormat with the next values of kArgs, each conversion (and each '*' width or precision) taking one
// value. Width and precision given by '*' are written into the conversion.
void FormatPiece(const char* pcFormat, ArgCursor& kArgs, std::string& kPiece)
{
    const char* pc = pcFormat;
    while (*pc)
    {
        if (*pc != '%')
        {
            const char* pcNext = std::strchr(pc, '%');
            const size_t uiLength = pcNext ? size_t(pcNext - pc) : std::strlen(pc);
            AppendBounded(kPiece, pc, uiLength);
            pc += uiLength;
            continue;
        }
        // Start of the conversion, kept so that it can be logged or copied exactly as written.
        const char* pcStart = pc++;
        if (*pc == '%')
        {
            AppendBounded(kPiece, "%", 1);
            pc++;
            continue;
        }
        std::string kSpec = "%";
        // The test for the end is needed because strchr also finds the terminating zero of its
        // list.
        while (*pc && std::strchr("-+ #0", *pc))
            kSpec += *pc++;
        const CAppMessageArg* pkBadStar = nullptr;
        bool bBadStar = false;
        auto readNumber = [&](bool bPrecision)
        {
            if (*pc == '*')
            {
                // Bounded like a written width (three digits): a value cannot make one conversion print for ever.
                // A negative precision counts as none.
                const CAppMessageArg* pkValue = kArgs.Take();
                if (!IsKind(pkValue, CAppMessageArg::eInteger))
                {
                    // The value is used up even when it is of the wrong kind, and reading goes on,
                    // so that later conversions still get their own values.
                    bBadStar = true;
                    pkBadStar = pkValue;
                }
                const std::int64_t iValue = pkValue && !bBadStar ? pkValue->GetInteger() : 0;
                // Takes back the "." added just before: "%.*f" with -1 becomes "%f". A negative
                // width stays and aligns left: "%*d" with -5 becomes "%-5d".
                if (bPrecision && iValue < 0)
                    kSpec.pop_back();
                else
                    kSpec += std::to_string(std::clamp<std::int64_t>(iValue, -999, 999));
                pc++;
            }
            else
            {
                int iDigits = 0;
                // A fourth digit is left at pc and fails the conversion test below: "%1234d" is
                // copied as "%1234", then "d" follows as plain text, and no value is taken.
                while (*pc >= '0' && *pc <= '9' && iDigits++ < 3)
                    kSpec += *pc++;
            }
        };
        readNumber(false);
        if (*pc == '.')
        {
            kSpec += *pc++;
            readNumber(true);
        }
        const int iLength = ReadLengthModifier(pc);

        const char cConversion = *pc;
        if (cConversion == '\0' || !std::strchr("diouxXcseEfFgGaApn", cConversion))
        {
            // Not a conversion: copy it as it stands.
            const size_t uiLength = cConversion ? size_t(pc + 1 - pcStart) : size_t(pc - pcStart);
            AppendBounded(kPiece, pcStart, uiLength);
            pc += cConversion ? 1 : 0;
            continue;
        }
        pc++;
        // Taken after width and precision, the order printf uses, and also when a '*' was bad,
        // which keeps the following conversions in step.
        const CAppMessageArg* pkArg = kArgs.Take();
        if (bBadStar)
            LogMismatch(pcStart, size_t(pc - pcStart), pkBadStar);
        else if (!AppendValue(kPiece, kSpec, cConversion, iLength, pkArg))
            LogMismatch(pcStart, size_t(pc - pcStart), pkArg);
    }
}
} // namespace

CAppMessageArgs::CAppMessageArgs() : m_kNames(37, true) {}

CAppMessageArgs::~CAppMessageArgs() = default;

// Reads "name=format" entries separated by spaces and appends them to those already held: "n=%d
// s=%s" adds "n" with "%d", then "s" with "%s". A format ends at the first space. Null text adds
// nothing and still counts as success.
bool CAppMessageArgs::Parse(const char* pcText)
{
    if (!pcText)
        return true;
    const char* pc = pcText;
    while (*pc)
    {
        while (*pc == ' ')
            pc++;
        if (!*pc)
            break;
        std::string kName;
        std::string kFormat;
        const size_t uiName = CopyUntil(pc, kName, "=");
        pc += uiName;
        // CopyUntil has stepped past the "=" if there was one. Without one the whole rest of the
        // text, spaces included, becomes a name with an empty format. At least one character was
        // consumed, so pc[-1] lies within the text.
        if (pc[-1] == '=')
        {
            const char* pcEnd = std::strchr(pc, ' ');
            const size_t uiLength = pcEnd ? size_t(pcEnd - pc) : std::strlen(pc);
            kFormat.assign(pc, uiLength);
            pc += uiLength;
        }
        Add(kName.c_str(), kFormat.c_str(), GetCount());
    }
    return true;
}

void CAppMessageArgs::Add(const char* pcName, const char* pcFormat, uint32_t uiPosition)
{
    // A position past the end means append, whatever its value; it is replaced by the real one
    // before the list grows, so that the name below points at the new entry.
    if (uiPosition >= m_kFormats.size())
    {
        uiPosition = GetCount();
        m_kFormats.emplace_back(pcFormat ? pcFormat : "");
    }
    else
        m_kFormats[uiPosition] = pcFormat ? pcFormat : "";
    m_kNames.SetAt(pcName ? pcName : "", static_cast<int32_t>(uiPosition));
}

// Null past the end. The pointer leads into the stored format, so do not keep it across a call to
// Add.
const char* CAppMessageArgs::GetFormat(uint32_t uiIndex) const
{
    return uiIndex < m_kFormats.size() ? m_kFormats[uiIndex].c_str() : nullptr;
}

int32_t CAppMessageArgs::FindIndex(const char* pcName) const
{
    int32_t iIndex = -1;
    if (pcName && m_kNames.GetAt(pcName, iIndex))
        return iIndex;
    return -1;
}

const char* CAppMessageArgs::FormatArgs(NiRefString& kOut, const char* pcText, const CAppMessageArg* pkArgs,
                                        size_t uiCount) const
{
    // Every format is used once, in list order, before the text is looked at, so values follow the
    // order of declaration and not of the marks. With "a=%d b=%s" and the values 5 and "x", the
    // text "&<b>: &<a>&<a>" gives "x: 55".
    std::vector<std::string> kPieces(m_kFormats.size());
    ArgCursor kCursor{pkArgs, pkArgs ? uiCount : 0};
    for (size_t i = 0; i < m_kFormats.size(); i++)
        FormatPiece(m_kFormats[i].c_str(), kCursor, kPieces[i]);

    std::string kResult;
    const char* pc = pcText ? pcText : "";
    while (*pc)
    {
        // CopyUntil does not tell a missing mark from one at the very end, so this check comes
        // first; otherwise plain text would be followed by a lookup of an empty name.
        if (!std::strstr(pc, "&<"))
        {
            kResult += pc;
            break;
        }
        pc += CopyUntil(pc, kResult, "&<");
        // The name runs to the next ">" (to the end of the text without one).
        std::string kName;
        pc += CopyUntil(pc, kName, ">");
        const int32_t iIndex = FindIndex(kName.c_str());
        // An unknown name is shown itself, without its mark. Inserted pieces go straight to the
        // result and are not searched for marks.
        kResult += iIndex >= 0 ? kPieces[size_t(iIndex)] : kName;
    }
    // Assigned only after pcText has been read to its end. The returned pointer is taken from kOut
    // because kResult ends with this call.
    kOut = kResult.c_str();
    return kOut.GetText();
}

// Appends to kOut the text before pcPattern and returns how far to advance, pattern included:
// "n=%d" with "=" appends "n" and returns 2. With no match or a null pattern everything is
// appended.
size_t CopyUntil(const char* pcText, std::string& kOut, const char* pcPattern)
{
    if (!pcText)
        return 0;
    const char* pcFound = pcPattern ? std::strstr(pcText, pcPattern) : nullptr;
    if (!pcFound)
    {
        const size_t uiLength = std::strlen(pcText);
        kOut.append(pcText, uiLength);
        return uiLength;
    }
    kOut.append(pcText, size_t(pcFound - pcText));
    return size_t(pcFound - pcText) + std::strlen(pcPattern);
}

// Adds up the bytes the format's values take, counting 4 for integers, characters and pointers and
// 8 for 64-bit integers and floating point: "%d %s %I64d %.2f" gives 4 + 4 + 8 + 8 = 24. Null
// gives 0.
uint32_t GetArgumentSize(const char* pcFormat)
{
    uint32_t uiSize = 0;
    const char* pc = pcFormat ? pcFormat : "";
    while ((pc = std::strchr(pc, '%')) != nullptr)
    {
        pc++;
        if (*pc == '%')
        {
            pc++;
            continue;
        }
        while (*pc && std::strchr("-+ #0", *pc))
            pc++;
        // The first pass reads the width, the second the precision, which is reached only through
        // a "."; each '*' takes a value of its own, so "%*.*f" counts 4 + 4 + 8 = 16.
        for (int iField = 0; iField < 2; ++iField)
        {
            if (*pc == '*')
            {
                uiSize += 4;
                pc++;
            }
            else
                while (*pc >= '0' && *pc <= '9')
                    pc++;
            if (iField == 0 && *pc == '.')
                pc++;
            else
                break;
        }
        bool b64 = false;
        if (pc[0] == 'I' && pc[1] == '6' && pc[2] == '4')
            b64 = true, pc += 3;
        else if (pc[0] == 'I' && pc[1] == '3' && pc[2] == '2')
            pc += 3;
        else if (pc[0] == 'l' && pc[1] == 'l')
            b64 = true, pc += 2;
        else if (*pc == 'h' || *pc == 'l' || *pc == 'w')
            pc++;
        switch (*pc)
        {
        case 'c':
        case 'C':
        case 's':
        case 'S':
        case 'n':
        case 'z':
            uiSize += 4;
            break;
        case 'd':
        case 'i':
        case 'o':
        case 'u':
        case 'x':
        case 'X':
        case 'p':
            uiSize += b64 ? 8 : 4;
            break;
        case 'e':
        case 'E':
        case 'f':
        case 'g':
        case 'G':
            uiSize += 8;
            break;
        // The format ends inside a conversion; going on would step past the terminating zero.
        case '\0':
            return uiSize;
        default:
            break;
        }
        pc++;
    }
    return uiSize;
}

bool SetRecordFieldByName(CAppDataTable* pkTable, int32_t iRecord, const char* pcColumnName, const char* pcText,
                          const CAppTableColumnSpec* pkColumns, int32_t iColumnCount)
{
    // The 0xFFFF limit guards the cast below: record 65536 would otherwise wrap to 0 and change
    // the wrong record.
    if (!pkTable || iRecord < 0 || iRecord >= pkTable->GetRecordCount() || iRecord > 0xFFFF || iColumnCount < 2)
        return false;
    return pkTable->SetColumnText(static_cast<uint16_t>(iRecord), pcColumnName, pcText, pkColumns, iColumnCount);
}
