#include "CAppUnicodeStringTable.h"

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

// The data as UTF-16 units between pwcBegin and pwcEnd; every search stays inside.
struct Cursor
{
    const char16_t* m_pwcBegin;
    const char16_t* m_pwcEnd;

    // The position of the next CR LF at or after p, or null.
    const char16_t* FindLineEnd(const char16_t* p) const
    {
        for (; p + 1 < m_pwcEnd; p++)
            if (p[0] == s_wcCR && p[1] == s_wcLF)
                return p;
        return nullptr;
    }
    bool Contains(const char16_t* pwcNeedle, size_t uiLength) const
    {
        for (const char16_t* p = m_pwcBegin; p + uiLength <= m_pwcEnd; p++)
            if (std::memcmp(p, pwcNeedle, uiLength * sizeof(char16_t)) == 0)
                return true;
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
        while (q < pwcLineEnd && *q != s_wcTab)
            q++;
        if (q == pwcLineEnd)
            return nullptr;
    }
    pwcNext = q + 1;
    return q;
}

// A converted copy of the units [p, q): quotes removed (texts only), cut at CELL_UNITS, U+FEFE restored as an
// apostrophe.
std::string ConvertCell(const char16_t* p, const char16_t* q, bool bDropQuotes = true)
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
    awcCell[n] = 0;
    if (bAscii)
    {
        // Codes and plain texts are ASCII, which every system code page keeps as it is.
        std::string kText(n, '\0');
        for (size_t i = 0; i < n; i++)
            kText[i] = awcCell[i] == APOSTROPHE_ESCAPE ? '\'' : char(awcCell[i]);
        return kText;
    }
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
    if (!pcPath || !NiEngineFile::Exists(pcPath))
        return false;
    std::unique_ptr<NiEngineFile> pkFile(
        NiEngineFile::Create(pcPath, NiEngineFile::READ_ONLY, NiEngineFile::DEFAULT_BUFFER_SIZE));
    if (!pkFile || !pkFile->IsOpen())
        return false;
    const uint32_t uiSize = pkFile->GetFileSize();
    if (uiSize == 0)
        return false;
    std::vector<uint8_t> kData(uiSize);
    if (pkFile->Read(kData.data(), uiSize) != uiSize)
        return false;
    // The service region the program entry gave the folder layout selects the language column.
    return LoadFromMemory(kData.data(), uiSize, g_pkAppPathManager ? g_pkAppPathManager->m_iRegion : 0);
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
    if (pwcData[0] != 0xFEFF)
        return false;
    if (iRegion < 0 || iRegion >= LANGUAGE_COUNT)
        iRegion = 0;

    const Cursor kText{pwcData.get() + 1, pwcData.get() + uiUnits};
    const bool bNameColumn = kText.Contains(u"Code\tName", 9);

    const char16_t* pwcLine = kText.FindLineEnd(kText.m_pwcBegin);
    while (pwcLine && pwcLine + 2 < kText.m_pwcEnd)
    {
        pwcLine += 2;
        const char16_t* pwcLineEnd = kText.FindLineEnd(pwcLine);
        const char16_t* pwcStop = pwcLineEnd ? pwcLineEnd : kText.m_pwcEnd;
        // The code: up to the first tab, or the whole line when it has none.
        const char16_t* pwcCodeEnd = pwcLine;
        while (pwcCodeEnd < pwcStop && *pwcCodeEnd != s_wcTab)
            pwcCodeEnd++;
        if (ContainsEnd(pwcLine, pwcCodeEnd))
            break;
        if (!pwcLineEnd)
            break; // an unterminated last line is not a complete record

        std::string kTextOfLine;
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
                kTextOfLine = ConvertCell(p, pwcCellEnd);
            else
                p = pwcNext;
        }

        const std::string kCode = ConvertCell(pwcLine, pwcCodeEnd, false);
        m_kIndex[kCode] = uint32_t(m_kTexts.size());
        m_kTexts.push_back(std::move(kTextOfLine));
        m_kCodes.push_back(kCode);
        pwcLine = pwcLineEnd;
    }
    m_uiCount = uint32_t(m_kTexts.size());
    return true;
}

const char* CAppUnicodeStringTable::GetText(uint16_t usPosition) const
{
    return usPosition < m_uiCount ? m_kTexts[usPosition].c_str() : nullptr;
}

const char* CAppUnicodeStringTable::GetCode(uint16_t usPosition) const
{
    return usPosition < m_uiCount ? m_kCodes[usPosition].c_str() : nullptr;
}

const char* CAppUnicodeStringTable::FindText(const char* pcCode) const
{
    if (!pcCode)
        return nullptr;
    const auto kFound = m_kIndex.find(pcCode);
    return kFound == m_kIndex.end() ? nullptr : m_kTexts[kFound->second].c_str();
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
