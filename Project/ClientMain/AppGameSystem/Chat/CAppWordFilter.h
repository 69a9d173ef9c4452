// CAppWordFilter: the forbidden-word filters of chat and of character names: the name filter, whose words are
// starred out of a text, and the keyword filter, which tells whether a text holds a forbidden word. Both compare
// without regard to the case of Latin letters. An AppSingletonBase singleton created on first use; main thread.
#pragma once

#include <string>
#include <vector>

#include "AppSingletonBase.h"

class CAppWordFilter : public AppSingletonBase<CAppWordFilter>
{
public:
    static CAppWordFilter* GetInstance();
    ~CAppWordFilter() override;

    void AddNameWord(const std::u16string& kWord);
    void AddKeyword(const std::u16string& kWord);
    // The text with every name-filter word replaced by as many '*'.
    std::u16string ReplaceForbiddenWords(const std::u16string& kText) const;
    // Whether the text holds a keyword-filter word.
    bool ContainsForbiddenWord(const std::u16string& kText) const;

private:
    CAppWordFilter();

    std::vector<std::u16string> m_kNameWords;
    std::vector<std::u16string> m_kKeywords;
};
