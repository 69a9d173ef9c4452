#include "CAppUnicodeStringTable.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include <windows.h>

#include "AppTextUtil.h"
#include "CAppPathManager.h"
#include "NiEngineFile.h"

namespace
{
constexpr char16_t s_wcTab = u'\t';
constexpr char16_t s_wcCR = u'\r';
constexpr char16_t s_wcLF = u'\n';

// Eight units in one vector (the compiler's vector types, one register on common processors): name files are
// large, so their searches compare eight units at a time.
typedef uint16_t Units8 __attribute__((vector_size(16)));

Units8 LoadUnits8(const char16_t* p)
{
    Units8 kUnits;
    std::memcpy(&kUnits, p, sizeof(kUnits));
    return kUnits;
}

// The position of the first set lane of a comparison (0xFFFF where it holds), counted from p; null for none.
const char16_t* FirstMatch(const char16_t* p, Units8 kMatches)
{
    uint64_t aulHalves[2];
    std::memcpy(aulHalves, &kMatches, sizeof(aulHalves));
    if (aulHalves[0])
        return p + __builtin_ctzll(aulHalves[0]) / 16;
    if (aulHalves[1])
        return p + 4 + __builtin_ctzll(aulHalves[1]) / 16;
    return nullptr;
}

// The first unit equal to wcUnit in [p, pwcEnd), or pwcEnd.
const char16_t* FindUnit(const char16_t* p, const char16_t* pwcEnd, char16_t wcUnit)
{
    const Units8 kUnit = {wcUnit, wcUnit, wcUnit, wcUnit, wcUnit, wcUnit, wcUnit, wcUnit};
    for (; pwcEnd - p >= 8; p += 8)
        if (const char16_t* pwcFound = FirstMatch(p, Units8(LoadUnits8(p) == kUnit)))
            return pwcFound;
    while (p < pwcEnd && *p != wcUnit)
        p++;
    return p;
}

// The first position in [p, pwcEnd - 1) where wcFirst is followed by wcSecond, or pwcEnd.
const char16_t* FindPair(const char16_t* p, const char16_t* pwcEnd, char16_t wcFirst, char16_t wcSecond)
{
    const Units8 kFirst = {wcFirst, wcFirst, wcFirst, wcFirst, wcFirst, wcFirst, wcFirst, wcFirst};
    const Units8 kSecond = {wcSecond, wcSecond, wcSecond, wcSecond, wcSecond, wcSecond, wcSecond, wcSecond};
    for (; pwcEnd - p >= 9; p += 8)
        if (const char16_t* pwcFound =
                FirstMatch(p, Units8((LoadUnits8(p) == kFirst) & (LoadUnits8(p + 1) == kSecond))))
            return pwcFound;
    for (; pwcEnd - p >= 2; p++)
        if (p[0] == wcFirst && p[1] == wcSecond)
            return p;
    return pwcEnd;
}

// The data as UTF-16 units between pwcBegin and pwcEnd; every search stays inside.
struct Cursor
{
    const char16_t* m_pwcBegin;
    const char16_t* m_pwcEnd;

    // The position of the next CR LF at or after p, or null.
    const char16_t* FindLineEnd(const char16_t* p) const
    {
        for (; p + 1 < m_pwcEnd; p++)
        {
            p = FindUnit(p, m_pwcEnd - 1, s_wcCR);
            if (p + 1 >= m_pwcEnd)
                return nullptr;
            if (p[1] == s_wcLF)
                return p;
        }
        return nullptr;
    }
    // Whether "Code\tName" occurs anywhere: found by its rarer middle, a tab before 'N'.
    bool ContainsNameHeader() const
    {
        static const char16_t s_awcHeader[] = u"Code\tName";
        if (m_pwcEnd - m_pwcBegin < 9)
            return false;
        for (const char16_t* p = m_pwcBegin + 4; p < m_pwcEnd; p++)
        {
            p = FindPair(p, m_pwcEnd, u'\t', u'N');
            if (m_pwcEnd - p < 5)
                return false;
            if (std::memcmp(p - 4, s_awcHeader, 9 * sizeof(char16_t)) == 0)
                return true;
        }
        return false;
    }
};

// The cell from p to the next tab (or, for the last column, to the line end) within [p, pcLineEnd); null when
// the line has no such separator. pwcNext receives the position after the separator.
const char16_t* ReadCell(const char16_t* p, const char16_t* pwcLineEnd, bool bLastColumn, const char16_t*& pwcNext)
{
    const char16_t* q = p;
    if (bLastColumn)
        q = pwcLineEnd;
    else
    {
        q = FindUnit(q, pwcLineEnd, s_wcTab);
        if (q == pwcLineEnd)
            return nullptr;
    }
    pwcNext = q + 1;
    return q;
}

// The converted text of the units [p, q): quotes removed (texts only), cut at CELL_UNITS, U+FEFE restored as an
// apostrophe. The text lies in pcAscii (CELL_UNITS + 1 bytes) or in a conversion buffer, valid until the next
// conversion.
std::string_view ConvertCell(const char16_t* p, const char16_t* q, char* pcAscii, bool bDropQuotes = true)
{
    WCHAR awcCell[CAppUnicodeStringTable::CELL_UNITS + 1];
    size_t n = 0;
    bool bAscii = true;
    // A NUL unit ends the cell's text, as it ends every converted text.
    for (; p < q && *p != 0 && n < CAppUnicodeStringTable::CELL_UNITS; p++)
        if (!bDropQuotes || *p != u'"')
        {
            bAscii = bAscii && (*p < 0x80 || *p == APOSTROPHE_ESCAPE);
            awcCell[n++] = *p;
        }
    if (bAscii)
    {
        // Codes and plain texts are ASCII, which every system code page keeps as it is.
        for (size_t i = 0; i < n; i++)
            pcAscii[i] = awcCell[i] == APOSTROPHE_ESCAPE ? '\'' : char(awcCell[i]);
        return std::string_view(pcAscii, n);
    }
    awcCell[n] = 0;
    return ConvertToMultiByte(awcCell, true);
}

bool ContainsEnd(const char16_t* p, const char16_t* q)
{
    static const char16_t s_awcEnd[] = u"__END";
    for (; p + 5 <= q; p++)
        if (std::memcmp(p, s_awcEnd, 5 * sizeof(char16_t)) == 0)
            return true;
    return false;
}
} // namespace

bool CAppUnicodeStringTable::Load(const char* pcPath)
{
    // A missing file fails to open (from the archive or the disk): no existence test beforehand.
    if (!pcPath)
        return false;
    std::unique_ptr<NiEngineFile> pkFile(
        NiEngineFile::Create(pcPath, NiEngineFile::READ_ONLY, NiEngineFile::DEFAULT_BUFFER_SIZE));
    if (!pkFile || !pkFile->IsOpen())
        return false;
    const uint64_t ulSize = pkFile->GetRemainingBytes(); // the whole file, as nothing was read yet
    if (ulSize < 2 || ulSize > UINT32_MAX)
        return false;
    const uint32_t uiSize = uint32_t(ulSize);
    // Read straight into the units (an odd last byte is read and ignored).
    const size_t uiUnits = uiSize / 2;
    std::unique_ptr<char16_t[]> pwcData(new (std::nothrow) char16_t[uiUnits + 1]);
    if (!pwcData || pkFile->Read(pwcData.get(), uiSize) != uiSize)
        return false;
    // The service region the program entry gave the folder layout selects the language column.
    return Parse(pwcData.get(), uiUnits, g_pkAppPathManager ? g_pkAppPathManager->m_iRegion : 0);
}

bool CAppUnicodeStringTable::LoadFromMemory(const void* pvData, uint32_t uiSize, int32_t iRegion)
{
    const size_t uiUnits = uiSize / 2;
    if (!pvData || uiUnits == 0)
        return false;
    std::unique_ptr<char16_t[]> pwcData(new (std::nothrow) char16_t[uiUnits]);
    if (!pwcData)
        return false;
    std::memcpy(pwcData.get(), pvData, uiUnits * sizeof(char16_t));
    return Parse(pwcData.get(), uiUnits, iRegion);
}

bool CAppUnicodeStringTable::Parse(const char16_t* pwcData, size_t uiUnits, int32_t iRegion)
{
    if (uiUnits == 0 || pwcData[0] != 0xFEFF)
        return false;
    if (iRegion < 0 || iRegion >= LANGUAGE_COUNT)
        iRegion = 0;

    const Cursor kText{pwcData + 1, pwcData + uiUnits};
    const bool bNameColumn = kText.ContainsNameHeader();

    const char16_t* pwcLine = kText.FindLineEnd(kText.m_pwcBegin);
    while (pwcLine && pwcLine + 2 < kText.m_pwcEnd)
    {
        pwcLine += 2;
        const char16_t* pwcLineEnd = kText.FindLineEnd(pwcLine);
        const char16_t* pwcStop = pwcLineEnd ? pwcLineEnd : kText.m_pwcEnd;
        // The code: up to the first tab, or the whole line when it has none.
        const char16_t* pwcCodeEnd = FindUnit(pwcLine, pwcStop, s_wcTab);
        if (ContainsEnd(pwcLine, pwcCodeEnd))
            break;
        if (!pwcLineEnd)
            break; // an unterminated last line is not a complete record

        const char* pcTextOfLine = nullptr;
        const char16_t* p = pwcCodeEnd < pwcStop ? pwcCodeEnd + 1 : nullptr;
        const char16_t* pwcNext = nullptr;
        if (p && bNameColumn)
            p = ReadCell(p, pwcStop, false, pwcNext) ? pwcNext : nullptr;
        for (int32_t iColumn = 0; p && iColumn <= iRegion; iColumn++)
        {
            const bool bLast = iColumn == LANGUAGE_COUNT - 1;
            const char16_t* pwcCellEnd = ReadCell(p, pwcStop, bLast, pwcNext);
            if (!pwcCellEnd)
                p = nullptr;
            else if (iColumn == iRegion)
                pcTextOfLine = StoreCell(p, pwcCellEnd, true).data();
            else
                p = pwcNext;
        }
        if (!pcTextOfLine)
            pcTextOfLine = Store("", 0);

        const std::string_view kCode = StoreCell(pwcLine, pwcCodeEnd, false);
        if (!pcTextOfLine || !kCode.data() || m_uiCount == UINT32_MAX - 1)
            return false;
        if ((size_t(m_uiCount) + 1) * 2 > m_kIndex.size())
            GrowIndex(size_t(m_uiCount) + 1);
        m_kIndex[FindSlot(kCode, HashCode(kCode))] = m_uiCount + 1;
        m_kEntries.push_back({pcTextOfLine, kCode.data(), kCode.size()});
        m_uiCount++;
        pwcLine = pwcLineEnd;
    }
    return true;
}

bool CAppUnicodeStringTable::Reserve(size_t uiBytes)
{
    if (uiBytes <= m_uiFree)
        return true;
    // Blocks grow with the texts kept so far: small files take little, large ones few blocks.
    const size_t uiGrowth = m_kBlocks.empty() ? 4096 : std::min<size_t>(size_t(256) << 10, m_kBlocks.size() << 14);
    const size_t uiBlock = std::max(uiBytes, uiGrowth);
    std::unique_ptr<char[]> pcBlock(new (std::nothrow) char[uiBlock]);
    if (!pcBlock)
        return false;
    m_pcFree = pcBlock.get();
    m_uiFree = uiBlock;
    m_kBlocks.push_back(std::move(pcBlock));
    return true;
}

const char* CAppUnicodeStringTable::Store(const char* pcText, size_t uiLength)
{
    if (!Reserve(uiLength + 1))
        return nullptr;
    char* pcCopy = m_pcFree;
    std::memcpy(pcCopy, pcText, uiLength);
    pcCopy[uiLength] = '\0';
    m_pcFree += uiLength + 1;
    m_uiFree -= uiLength + 1;
    return pcCopy;
}

std::string_view CAppUnicodeStringTable::StoreCell(const char16_t* p, const char16_t* q, bool bDropQuotes)
{
    // Room for the longest ASCII text, written where it stays.
    if (!Reserve(CELL_UNITS + 1))
        return std::string_view();
    char* pcOut = m_pcFree;
    size_t n = 0;
    for (const char16_t* s = p; s < q && *s != 0 && n < CELL_UNITS; s++)
    {
        if (*s < 0x80)
        {
            if (!bDropQuotes || *s != u'"')
                pcOut[n++] = char(*s);
        }
        else if (*s == APOSTROPHE_ESCAPE)
            pcOut[n++] = '\'';
        else
        {
            // Not ASCII: the whole cell through the code page.
            char acCell[CELL_UNITS + 1];
            const std::string_view kCell = ConvertCell(p, q, acCell, bDropQuotes);
            const char* pcCopy = Store(kCell.data(), kCell.size());
            return pcCopy ? std::string_view(pcCopy, kCell.size()) : std::string_view();
        }
    }
    pcOut[n] = '\0';
    m_pcFree += n + 1;
    m_uiFree -= n + 1;
    return std::string_view(pcOut, n);
}

size_t CAppUnicodeStringTable::HashCode(std::string_view kCode)
{
    // Codes are short: eight bytes at a time, each word mixed in by a multiply.
    uint64_t ulHash = 0x9E3779B97F4A7C15ull ^ kCode.size();
    for (size_t i = 0; i < kCode.size(); i += 8)
    {
        uint64_t ulWord = 0;
        std::memcpy(&ulWord, kCode.data() + i, std::min<size_t>(8, kCode.size() - i));
        ulHash = (ulHash ^ ulWord) * 0xD6E8FEB86659FD93ull;
        ulHash ^= ulHash >> 32;
    }
    // A last round spreads codes that differ only in their last characters over the low bits the index uses.
    ulHash *= 0x9E3779B97F4A7C15ull;
    ulHash ^= ulHash >> 29;
    return size_t(ulHash);
}

size_t CAppUnicodeStringTable::FindSlot(std::string_view kCode, size_t uiHash) const
{
    const size_t uiMask = m_kIndex.size() - 1;
    for (size_t i = uiHash & uiMask;; i = (i + 1) & uiMask)
    {
        const uint32_t uiEntry = m_kIndex[i];
        if (uiEntry == 0)
            return i;
        const Entry& kEntry = m_kEntries[uiEntry - 1];
        if (kEntry.m_uiCodeLength == kCode.size() && std::memcmp(kEntry.m_pcCode, kCode.data(), kCode.size()) == 0)
            return i;
    }
}

void CAppUnicodeStringTable::GrowIndex(size_t uiCount)
{
    size_t uiSlots = m_kIndex.empty() ? 1024 : m_kIndex.size();
    while (uiSlots < uiCount * 2)
        uiSlots <<= 1;
    if (uiSlots == m_kIndex.size())
        return;
    std::vector<uint32_t> kOld(uiSlots, 0);
    kOld.swap(m_kIndex);
    for (const uint32_t uiEntry : kOld)
        if (uiEntry)
        {
            const std::string_view kCode(m_kEntries[uiEntry - 1].m_pcCode, m_kEntries[uiEntry - 1].m_uiCodeLength);
            m_kIndex[FindSlot(kCode, HashCode(kCode))] = uiEntry;
        }
}

const char* CAppUnicodeStringTable::GetText(uint16_t usPosition) const
{
    return usPosition < m_uiCount ? m_kEntries[usPosition].m_pcText : nullptr;
}

const char* CAppUnicodeStringTable::GetCode(uint16_t usPosition) const
{
    return usPosition < m_uiCount ? m_kEntries[usPosition].m_pcCode : nullptr;
}

const char* CAppUnicodeStringTable::FindText(const char* pcCode) const
{
    if (!pcCode || m_kIndex.empty())
        return nullptr;
    const std::string_view kCode(pcCode);
    const uint32_t uiEntry = m_kIndex[FindSlot(kCode, HashCode(kCode))];
    return uiEntry ? m_kEntries[uiEntry - 1].m_pcText : nullptr;
}

namespace
{
void AppendUtf8(std::u16string& kOut, const std::string& kUtf8)
{
    if (kUtf8.empty())
        return;
    const int iUnits = MultiByteToWideChar(CP_UTF8, 0, kUtf8.data(), int(kUtf8.size()), nullptr, 0);
    if (iUnits <= 0)
        return;
    std::u16string kWide(size_t(iUnits), u'\0');
    MultiByteToWideChar(CP_UTF8, 0, kUtf8.data(), int(kUtf8.size()), reinterpret_cast<WCHAR*>(kWide.data()), iUnits);
    for (char16_t& c : kWide)
        if (c == u'\'')
            c = char16_t(0xFEFE);
    kOut += kWide;
}
} // namespace

void CAppUnicodeStringTable::BuildFileImage(const std::vector<Line>& kLines, bool bNameColumn,
                                            std::vector<uint8_t>& kOut)
{
    static const char* const s_apcRegions[LANGUAGE_COUNT] = {"Kr", "Jp", "En", "Ger", "It", "Esp",
                                                             "Pt", "Fr", "Tr", "Cn",  "Tw"};
    std::u16string kText(1, char16_t(0xFEFF));
    AppendUtf8(kText, bNameColumn ? "Code\tName" : "Code");
    for (const char* pcRegion : s_apcRegions)
        AppendUtf8(kText, std::string("\t") + pcRegion);
    kText += u"\r\n";
    for (const Line& kLine : kLines)
    {
        AppendUtf8(kText, kLine.m_kCode);
        kText += u'\t';
        if (bNameColumn)
        {
            AppendUtf8(kText, kLine.m_kName);
            kText += u'\t';
        }
        for (size_t i = 0; i < LANGUAGE_COUNT; i++)
        {
            if (i < kLine.m_kTexts.size())
                AppendUtf8(kText, kLine.m_kTexts[i]);
            kText += i + 1 < LANGUAGE_COUNT ? u"\t" : u"\r\n";
        }
    }
    kText += u"__END\r\n";
    const uint8_t* pucBytes = reinterpret_cast<const uint8_t*>(kText.data());
    kOut.assign(pucBytes, pucBytes + kText.size() * sizeof(char16_t));
}
