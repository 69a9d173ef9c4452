#include "CAppWordFilter.h"

namespace
{
char16_t Lower(char16_t wc)
{
    return wc >= u'A' && wc <= u'Z' ? static_cast<char16_t>(wc - u'A' + u'a') : wc;
}

bool MatchesAt(const std::u16string& kText, std::size_t stAt, const std::u16string& kWord)
{
    if (kWord.empty() || stAt + kWord.size() > kText.size())
        return false;
    for (std::size_t i = 0; i < kWord.size(); ++i)
        if (Lower(kText[stAt + i]) != Lower(kWord[i]))
            return false;
    return true;
}
} // namespace

CAppWordFilter* CAppWordFilter::GetInstance()
{
    if (!ms_pkInstance)
        ms_pkInstance = new CAppWordFilter;
    return ms_pkInstance;
}

CAppWordFilter::CAppWordFilter()
{
    ms_pkInstance = this;
}

CAppWordFilter::~CAppWordFilter() = default;

void CAppWordFilter::AddNameWord(const std::u16string& kWord)
{
    if (!kWord.empty())
        m_kNameWords.push_back(kWord);
}

void CAppWordFilter::AddKeyword(const std::u16string& kWord)
{
    if (!kWord.empty())
        m_kKeywords.push_back(kWord);
}

std::u16string CAppWordFilter::ReplaceForbiddenWords(const std::u16string& kText) const
{
    std::u16string kOut = kText;
    for (const std::u16string& kWord : m_kNameWords)
        for (std::size_t i = 0; i + kWord.size() <= kOut.size(); ++i)
            if (MatchesAt(kOut, i, kWord))
                kOut.replace(i, kWord.size(), kWord.size(), u'*');
    return kOut;
}

bool CAppWordFilter::ContainsForbiddenWord(const std::u16string& kText) const
{
    for (const std::u16string& kWord : m_kKeywords)
        for (std::size_t i = 0; i + kWord.size() <= kText.size(); ++i)
            if (MatchesAt(kText, i, kWord))
                return true;
    return false;
}
