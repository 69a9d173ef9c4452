/*
 * Fills the "&<name>" markers of a message text with values formatted by printf-style definitions.
 * Parse splits a definition string into names and formats and gives each format an index, which
 * m_kNames stores under the name. Format first runs FormatPiece over the formats in definition
 * order, then walks the text and puts the finished pieces where their names stand. Parse has to
 * run before Format, or the markers find no piece.
 */
#include "CAppStringParamList.h"

#include <cinttypes>
#include <cstddef>
#include <cstdio>
#include <cstring>

namespace
{
// Appends at most the room left in a piece.
void AppendBounded(std::string& kPiece, const char* pcText, size_t uiLength)
{
    // One character of PIECE_SIZE is kept for a terminator, and text beyond the room is dropped
    // without a sign.
    const size_t uiRoom = CAppStringParamList::PIECE_SIZE - 1;
    if (kPiece.size() >= uiRoom)
        return;
    kPiece.append(pcText, std::min(uiLength, uiRoom - kPiece.size()));
}

// Formats one conversion with a value of the type it names, into the piece.
template <class T> void AppendConversion(std::string& kPiece, const std::string& kSpec, T value)
{
    char acBuffer[CAppStringParamList::PIECE_SIZE];
    const int iLength = std::snprintf(acBuffer, sizeof(acBuffer), kSpec.c_str(), value);
    // snprintf returns the length the full text would have had, which can exceed the buffer, so
    // the count is cut to what was written. A negative result, an encoding error, appends nothing.
    if (iLength > 0)
        AppendBounded(kPiece, acBuffer, std::min(size_t(iLength), sizeof(acBuffer) - 1));
}

// Formats pcFormat with the next values of *pkArgs, each conversion taking the values its C printf rules take.
// Width and precision given by '*' are taken as values and written into the conversion. Length modifiers of the
// other platform's run-time ("I64", "I32", "I") are read as their standard equivalents.
void FormatPiece(const char* pcFormat, va_list* pkArgs, std::string& kPiece)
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
        const char* pcStart = pc++;
        if (*pc == '%')
        {
            AppendBounded(kPiece, "%", 1);
            pc++;
            continue;
        }
        std::string kSpec = "%";
        // strchr also finds the terminating zero, so without the test of *pc this loop would run
        // past the end of a format such as "%-".
        while (*pc && std::strchr("-+ #0", *pc))
            kSpec += *pc++;
        auto readNumber = [&]()
        {
            if (*pc == '*')
            {
                // The value is taken before the one to be printed, as in C: "%*d" with 5 and 42
                // becomes "%5d" and prints 42 right-aligned in five places.
                kSpec += std::to_string(va_arg(*pkArgs, int));
                pc++;
            }
            else
            {
                int iDigits = 0;
                // At most three digits are read. In "%1234d" the 4 is left over and taken as the
                // conversion letter, so "%1234" is copied as plain text and "d" follows.
                while (*pc >= '0' && *pc <= '9' && iDigits++ < 3)
                    kSpec += *pc++;
            }
        };
        readNumber();
        if (*pc == '.')
        {
            kSpec += *pc++;
            readNumber();
        }
        // Length: 0 none, 1 hh/h (promoted to int), 2 l, 3 ll, 4 j, 5 z, 6 t, 7 L.
        int iLength = 0;
        if (pc[0] == 'h')
        {
            iLength = 1;
            pc += pc[1] == 'h' ? 2 : 1;
        }
        else if (pc[0] == 'l' && pc[1] == 'l')
            iLength = 3, pc += 2;
        else if (pc[0] == 'l')
            iLength = 2, pc += 1;
        else if (pc[0] == 'q')
            iLength = 3, pc += 1;
        else if (pc[0] == 'I' && pc[1] == '6' && pc[2] == '4')
            iLength = 3, pc += 3;
        else if (pc[0] == 'I' && pc[1] == '3' && pc[2] == '2')
            iLength = 0, pc += 3;
        else if (pc[0] == 'I')
            iLength = 5, pc += 1;
        else if (pc[0] == 'j')
            iLength = 4, pc += 1;
        else if (pc[0] == 'z')
            iLength = 5, pc += 1;
        else if (pc[0] == 't')
            iLength = 6, pc += 1;
        else if (pc[0] == 'L')
            iLength = 7, pc += 1;

        const char cConversion = *pc;
        // The zero is tested first because strchr would find it in the list as well. A format
        // ending in "%5" copies those two characters and leaves pc on the terminator, so the outer
        // loop ends.
        if (cConversion == '\0' || !std::strchr("diouxXcseEfFgGaApn", cConversion))
        {
            // Not a conversion: copy it as it stands.
            const size_t uiLength = cConversion ? size_t(pc + 1 - pcStart) : size_t(pc - pcStart);
            AppendBounded(kPiece, pcStart, uiLength);
            pc += cConversion ? 1 : 0;
            continue;
        }
        pc++;

        switch (cConversion)
        {
        case 'd':
        case 'i':
        case 'o':
        case 'u':
        case 'x':
        case 'X':
        {
            const bool bSigned = cConversion == 'd' || cConversion == 'i';
            // Classes 3 to 6 share "ll", and the values below are read as long long to match it.
            // The modifier and the type given to va_arg must change together, or snprintf reads a
            // value of the wrong size.
            const char* pcModifier = iLength == 2 ? "l" : (iLength >= 3 && iLength <= 6) ? "ll" : "";
            kSpec += pcModifier;
            kSpec += cConversion;
            if (iLength == 2)
            {
                if (bSigned)
                    AppendConversion(kPiece, kSpec, va_arg(*pkArgs, long));
                else
                    AppendConversion(kPiece, kSpec, va_arg(*pkArgs, unsigned long));
            }
            else if (iLength >= 3 && iLength <= 6)
            {
                if (bSigned)
                    AppendConversion(kPiece, kSpec, static_cast<long long>(va_arg(*pkArgs, long long)));
                else
                    AppendConversion(kPiece, kSpec, static_cast<unsigned long long>(va_arg(*pkArgs, long long)));
            }
            else if (bSigned)
                AppendConversion(kPiece, kSpec, va_arg(*pkArgs, int));
            else
                AppendConversion(kPiece, kSpec, va_arg(*pkArgs, unsigned int));
            break;
        }
        // A char arrives as int through the default argument promotions, so int is the type to
        // read.
        case 'c':
            kSpec += 'c';
            AppendConversion(kPiece, kSpec, va_arg(*pkArgs, int));
            break;
        case 's':
        {
            // The value is taken before the length is tested; otherwise a skipped wide text would
            // be read by the next conversion as its own value.
            const void* pvText = va_arg(*pkArgs, const void*);
            if (iLength == 2)
                break; // wide texts are not multi-byte texts: nothing printed
            kSpec += 's';
            AppendConversion(kPiece, kSpec, pvText ? static_cast<const char*>(pvText) : "(null)");
            break;
        }
        case 'p':
            kSpec += 'p';
            AppendConversion(kPiece, kSpec, va_arg(*pkArgs, void*));
            break;
        // The pointer is still taken, which keeps later conversions on their own values.
        case 'n':
            (void)va_arg(*pkArgs, void*); // never written through
            break;
        default: // floating point
            // A float arrives promoted to double, so "L" alone calls for another type.
            if (iLength == 7)
            {
                kSpec += 'L';
                kSpec += cConversion;
                AppendConversion(kPiece, kSpec, va_arg(*pkArgs, long double));
            }
            else
            {
                kSpec += cConversion;
                AppendConversion(kPiece, kSpec, va_arg(*pkArgs, double));
            }
            break;
        }
    }
}
} // namespace

CAppStringParamList::CAppStringParamList() : m_kNames(37, true) {}

CAppStringParamList::~CAppStringParamList() = default;

// Spaces separate the definitions, so neither a name nor a format can hold one. "name=%s count=%d"
// stores the format "%s" at index 0 and "%d" at index 1. The formats are appended, so a second
// call continues the numbering of the first.
bool CAppStringParamList::Parse(const char* pcText)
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
        const char* pcEquals = std::strchr(pc, '=');
        const char* pcSpace = std::strchr(pc, ' ');
        std::string kName;
        std::string kFormat;
        // The '=' found may belong to a later definition: in "a b=%d" the space at 1 comes before
        // the '=' at 3, so "a" is a name alone.
        if (!pcEquals || (pcSpace && pcSpace < pcEquals))
        {
            // A name without a format: it prints nothing and consumes nothing.
            const size_t uiLength = pcSpace ? size_t(pcSpace - pc) : std::strlen(pc);
            kName.assign(pc, uiLength);
            pc += uiLength;
        }
        else
        {
            kName.assign(pc, size_t(pcEquals - pc));
            const char* pcFormat = pcEquals + 1;
            const char* pcEnd = std::strchr(pcFormat, ' ');
            const size_t uiLength = pcEnd ? size_t(pcEnd - pcFormat) : std::strlen(pcFormat);
            kFormat.assign(pcFormat, uiLength);
            pc = pcFormat + uiLength;
        }
        // The size before push_back is the index the format is about to get, so this line has to
        // come first.
        m_kNames.SetAt(kName.c_str(), static_cast<int32_t>(m_kFormats.size()));
        m_kFormats.push_back(std::move(kFormat));
    }
    return true;
}

const char* CAppStringParamList::GetFormat(uint32_t uiIndex) const
{
    return uiIndex < m_kFormats.size() ? m_kFormats[uiIndex].c_str() : nullptr;
}

int32_t CAppStringParamList::FindIndex(const char* pcName) const
{
    int32_t iIndex = -1;
    if (pcName && m_kNames.GetAt(pcName, iIndex))
        return iIndex;
    return -1;
}

// Works in two passes because variadic values can be read only in the order they were passed,
// while a text may name its parameters in another order, twice or not at all. With "name=%s" and
// the value "Bob", "Hi &<name>!" becomes "Hi Bob!".
const char* CAppStringParamList::Format(NiRefString& kOut, const char* pcText, va_list kArgs) const
{
    std::vector<std::string> kPieces(m_kFormats.size());
    va_list kCursor;
    // A va_list parameter may have decayed to a pointer, so its address need not be a va_list*.
    // The local copy gives FormatPiece a proper one, and its position carries over from one format
    // to the next.
    va_copy(kCursor, kArgs);
    for (size_t i = 0; i < m_kFormats.size(); i++)
        FormatPiece(m_kFormats[i].c_str(), &kCursor, kPieces[i]);
    va_end(kCursor);

    std::string kResult;
    const char* pc = pcText ? pcText : "";
    while (*pc)
    {
        const char* pcOpen = std::strstr(pc, "&<");
        const char* pcClose = pcOpen ? std::strchr(pcOpen + 2, '>') : nullptr;
        // Without a marker, or with one that is not closed, the rest of the text is copied as it
        // stands.
        if (!pcClose)
        {
            kResult += pc;
            break;
        }
        kResult.append(pc, size_t(pcOpen - pc));
        const std::string kName(pcOpen + 2, size_t(pcClose - pcOpen - 2));
        const int32_t iIndex = FindIndex(kName.c_str());
        // An unknown name loses its marker signs and is shown itself: "&<x>" prints "x".
        if (iIndex >= 0)
            kResult += kPieces[size_t(iIndex)];
        else
            kResult += kName;
        pc = pcClose + 1;
    }
    // kOut is assigned after the text has been read to its end, so pcText may point into the old
    // content of kOut.
    kOut = kResult.c_str();
    return kOut.GetText();
}
