/*
 * Loads lists of forbidden words and searches text for them, either to mask them with stars or to
 * report that one is present. A list goes from file bytes, unscrambled or checked for a byte-order
 * mark, to words sorted by length. Masking and checking rest on one search, which compares the
 * stored words with a lower-case and then an upper-case copy of the text. The two shared filters
 * are static pointers, null until created, and the keyword check answers false until then.
 */
#include "CAppWordFilter.h"

#include <algorithm>
#include <cstring>

#include "CAppPathManager.h"
#include "NiEngineFile.h"
#include "windows.h"

namespace
{
// Case maps of our own: ASCII and Latin-1 letters; every other character is its own case.
char16_t ToLower(char16_t wc)
{
    // Capitals lie 0x20 below their small letters in both ranges, so 0xC9 becomes 0xE9. 0xD7 is
    // the multiplication sign inside the range, not a letter, just as 0xF7 is the division sign in
    // ToUpper.
    if ((wc >= u'A' && wc <= u'Z') || (wc >= 0xC0 && wc <= 0xDE && wc != 0xD7))
        return static_cast<char16_t>(wc + 0x20);
    return wc;
}

char16_t ToUpper(char16_t wc)
{
    if ((wc >= u'a' && wc <= u'z') || (wc >= 0xE0 && wc <= 0xFE && wc != 0xF7))
        return static_cast<char16_t>(wc - 0x20);
    return wc;
}

bool IsStarsOnly(const std::u16string& kWord)
{
    // An empty word counts as stars only too, since no other character is found in it.
    return kWord.find_first_not_of(u'*') == std::u16string::npos;
}

bool ReadWholeFile(const char* pcPath, std::vector<std::uint8_t>& kBytes)
{
    // The engine's file layer resolves '\\' and the letter case of the installation's names.
    if (!pcPath || !NiEngineFile::Exists(pcPath))
        return false;
    NiEngineFile* pkFile = NiEngineFile::Create(pcPath, NiEngineFile::READ_ONLY, NiEngineFile::DEFAULT_BUFFER_SIZE);
    if (!pkFile)
        return false;
    bool bOk = false;
    if (pkFile->IsOpen())
    {
        const std::uint32_t uiSize = pkFile->GetFileSize();
        kBytes.resize(uiSize);
        // A short read is a failure, while an empty file succeeds here and is left for the list
        // format to judge.
        bOk = uiSize == 0 || pkFile->Read(kBytes.data(), uiSize) == uiSize;
    }
    delete pkFile;
    return bOk;
}
} // namespace

bool CAppWordFilter::CreateWordFilters()
{
    if (!g_pkAppPathManager)
    {
        CreateEmptyFilters();
        return false;
    }
    // The path manager composes into one buffer: keep the first path before asking for the second.
    const std::string kKeywordPath = g_pkAppPathManager->GetFilteringKeywordPath();
    const std::string kNamePath = g_pkAppPathManager->GetFilteringNamePath();
    return CreateWordFilters(kKeywordPath.c_str(), kNamePath.c_str());
}

bool CAppWordFilter::CreateWordFilters(const char* pcKeywordPath, const char* pcNamePath)
{
    // Both filters exist from here on, even when a list fails to load. A failed keyword list
    // returns before the name list is tried.
    CreateEmptyFilters();
    if (!ms_pkKeywordFilter->Load(pcKeywordPath))
        return false;
    return ms_pkNameFilter->Load(pcNamePath);
}

void CAppWordFilter::CreateEmptyFilters()
{
    if (!ms_pkKeywordFilter)
        ms_pkKeywordFilter = new CAppWordFilter;
    if (!ms_pkNameFilter)
        ms_pkNameFilter = new CAppWordFilter;
}

void CAppWordFilter::DestroyWordFilters()
{
    delete ms_pkKeywordFilter;
    ms_pkKeywordFilter = nullptr;
    delete ms_pkNameFilter;
    ms_pkNameFilter = nullptr;
}

bool CAppWordFilter::Load(const char* pcPath)
{
    m_kWords.clear();
    std::vector<std::uint8_t> kBytes;
    if (!ReadWholeFile(pcPath, kBytes))
        return false;
    // A null path has already been turned down by ReadWholeFile, so strstr gets a real string. It
    // is case-sensitive and looks at the whole path.
    return LoadFromMemory(kBytes.data(), kBytes.size(), std::strstr(pcPath, ".dic") != nullptr);
}

bool CAppWordFilter::LoadFromMemory(const std::uint8_t* pucBytes, std::size_t uiSize, bool bScrambled)
{
    m_kWords.clear();
    if (!pucBytes && uiSize > 0)
        return false;
    // Whole UTF-16 units only: a trailing odd byte is no character.
    std::u16string kText;
    kText.reserve(uiSize / 2);
    // Testing i + 1 drops an odd last byte, so 5 bytes give 2 units, and no size is subtracted
    // that could wrap at 0.
    for (std::size_t i = 0; i + 1 < uiSize; i += 2)
    {
        std::uint8_t ucLow = pucBytes[i];
        std::uint8_t ucHigh = pucBytes[i + 1];
        if (bScrambled)
        {
            ucLow ^= LIST_KEY;
            ucHigh ^= LIST_KEY;
        }
        kText.push_back(static_cast<char16_t>(ucLow | (ucHigh << 8)));
    }
    std::size_t uiStart = 0;
    if (!bScrambled)
    {
        if (kText.empty() || kText[0] != 0xFEFF)
            return false;
        uiStart = 1;
    }
    while (uiStart < kText.size())
    {
        std::size_t uiEnd = kText.find_first_of(u"\r\n", uiStart);
        if (uiEnd == std::u16string::npos)
            uiEnd = kText.size();
        // CR LF ends a word at the CR and then yields an empty run before the LF, which is skipped
        // here just like a blank line.
        if (uiEnd > uiStart)
        {
            std::u16string kWord = kText.substr(uiStart, uiEnd - uiStart);
            // Too long for the search buffers of the lists' format, or found again after masking: skipped.
            if (kWord.size() <= MAX_WORD && !IsStarsOnly(kWord))
                m_kWords.push_back(std::move(kWord));
        }
        uiStart = uiEnd + 1;
    }
    SortWords();
    return true;
}

void CAppWordFilter::AddWord(const std::u16string& kWord)
{
    if (kWord.empty() || kWord.size() > MAX_WORD || IsStarsOnly(kWord))
        return;
    m_kWords.push_back(kWord);
    SortWords();
}

void CAppWordFilter::SortWords()
{
    // Longer words come first so that "abcd" is found before an "ab" inside it, which would
    // otherwise mask only half of it.
    std::stable_sort(m_kWords.begin(), m_kWords.end(),
                     [](const std::u16string& kA, const std::u16string& kB) { return kA.size() > kB.size(); });
}

std::u16string CAppWordFilter::FindFirst(const std::u16string& kText, std::u16string& kLower,
                                         std::u16string& kUpper) const
{
    kLower.resize(kText.size());
    std::transform(kText.begin(), kText.end(), kLower.begin(), ToLower);
    // The list order decides, not the place in the text: a longer word near the end wins over a
    // shorter one at the start. The case maps turn one unit into one unit, so a position in the
    // copy is valid in kText. The copies are the caller's buffers, reused between passes.
    for (const std::u16string& kWord : m_kWords)
        if (const std::size_t uiAt = kLower.find(kWord); uiAt != std::u16string::npos)
            return kText.substr(uiAt, kWord.size());
    kUpper.resize(kText.size());
    std::transform(kText.begin(), kText.end(), kUpper.begin(), ToUpper);
    for (const std::u16string& kWord : m_kWords)
        if (const std::size_t uiAt = kUpper.find(kWord); uiAt != std::u16string::npos)
            return kText.substr(uiAt, kWord.size());
    return std::u16string();
}

std::u16string CAppWordFilter::ReplaceForbiddenWords(const std::u16string& kText) const
{
    std::u16string kOut = kText;
    std::u16string kLower;
    std::u16string kUpper;
    // One pass masks one spelling. With the word "bad", "Bad bAd" becomes "*** bAd", then "***
    // ***", and the third pass finds nothing and stops.
    for (std::size_t uiPass = 0; uiPass < kOut.size() && uiPass < MAX_PASSES; ++uiPass)
    {
        const std::u16string kFound = FindFirst(kOut, kLower, kUpper);
        // A pass that finds nothing leaves the text as it is: the next would find nothing either.
        if (kFound.empty())
            break;
        // Doubling the stars can lengthen the text: a 2-unit word starting above 127 leaves 4
        // stars.
        const std::size_t uiMask = kFound[0] > 127 ? kFound.size() * 2 : kFound.size();
        // The word found holds a character other than '*' (no list word is stars only), so every replacement
        // removes one occurrence for good.
        for (std::size_t uiAt = kOut.find(kFound); uiAt != std::u16string::npos; uiAt = kOut.find(kFound))
            kOut.replace(uiAt, kFound.size(), uiMask, u'*');
    }
    return kOut;
}

bool CAppWordFilter::ContainsForbiddenWord(const std::u16string& kText) const
{
    std::u16string kLower;
    std::u16string kUpper;
    return !kText.empty() && !FindFirst(kText, kLower, kUpper).empty();
}

bool CAppWordFilter::ContainsForbiddenWord(const char* pcText) const
{
    if (!pcText || !*pcText)
        return false;
    // The whole text, however long.
    const int iLength = static_cast<int>(std::strlen(pcText));
    // The first call only measures and the second converts. The length is passed without the
    // terminator, so no null character ends up in the text.
    const int iWide = MultiByteToWideChar(CP_ACP, 0, pcText, iLength, nullptr, 0);
    if (iWide <= 0)
        return false;
    std::u16string kWide(static_cast<std::size_t>(iWide), u'\0');
    const int iConverted = MultiByteToWideChar(CP_ACP, 0, pcText, iLength, kWide.data(), iWide);
    // A failed conversion leaves an empty text, which counts as holding no forbidden word.
    kWide.resize(iConverted > 0 ? static_cast<std::size_t>(iConverted) : 0);
    return ContainsForbiddenWord(kWide);
}

bool CAppWordFilter::KeywordFilterMatches(const char* pcText)
{
    return ms_pkKeywordFilter && ms_pkKeywordFilter->ContainsForbiddenWord(pcText);
}

std::vector<std::uint8_t> CAppWordFilter::EncodeList(const std::vector<std::u16string>& kWords, bool bScrambled)
{
    std::u16string kText;
    if (!bScrambled)
        kText.push_back(0xFEFF);
    for (const std::u16string& kWord : kWords)
    {
        // Words are written as given, so one with a line break inside would load as two.
        kText += kWord;
        kText += u"\r\n";
    }
    std::vector<std::uint8_t> kBytes;
    kBytes.reserve(kText.size() * 2);
    for (const char16_t wc : kText)
    {
        const std::uint8_t ucKey = bScrambled ? LIST_KEY : 0;
        kBytes.push_back(static_cast<std::uint8_t>((wc & 0xFF) ^ ucKey));
        kBytes.push_back(static_cast<std::uint8_t>((wc >> 8) ^ ucKey));
    }
    return kBytes;
}
