// CAppTokenizer: cuts a text into tokens at any of a set of delimiter characters. Runs of delimiters count as
// one separator, so no token is empty; when only delimiters (or nothing) remain, every further call returns an
// empty token, at which callers stop. The tokenizer keeps its own copy of the text. One thread per object.
#pragma once

#include <cstdint>

#include "NiRefString.h"

class CAppTokenizer
{
public:
    explicit CAppTokenizer(const char* pcText);

    NiRefString NextToken(const char* pcDelimiters);
    // The same token as a view into the tokenizer's text (valid until the tokenizer changes or dies).
    bool NextTokenView(const char* pcDelimiters, const char*& pcToken, uint32_t& uiLength);

    uint32_t GetPosition() const { return m_uiPosition; }

private:
    NiRefString m_kText;
    uint32_t m_uiPosition;
};
