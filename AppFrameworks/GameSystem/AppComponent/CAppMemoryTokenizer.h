// CAppMemoryTokenizer: splits a text read whole into memory into lines (ended by CR LF or a lone LF, or cut at a
// length limit) and each line into tokens separated by any of a set of delimiter characters (the zero byte is
// always one). A token that starts with a double quote runs to the next double quote, delimiters included.
//
// The caller's bytes are never written: each line is copied, zero-terminated, into the tokenizer, and the tokens
// it returns point into that copy. They stay valid until the next FirstToken or the tokenizer's end.
// Usage: FirstToken; when null, stop; else NextToken as often as wanted, then EndLine, and repeat.
// One tokenizer per thread of use; it holds the caller's buffer by pointer (the buffer must outlive it).
#pragma once

#include <cstdint>
#include <vector>

class CAppMemoryTokenizer
{
public:
    CAppMemoryTokenizer(const char* pcBuffer, uint32_t uiSize);

    // The first token of the next line (at most uiMaxLineLength characters long, including its line break);
    // null at the end of the text, and for a line without any token.
    char* FirstToken(uint32_t uiMaxLineLength, const char* pcDelimiters);
    // The next token of the current line, or null at its end.
    char* NextToken(const char* pcDelimiters);
    // Moves on to the line after the current one.
    void EndLine() { m_uiRead = m_uiLineEnd; }

private:
    void FindLineEnd(uint32_t uiMaxLineLength);
    char* TakeToken(const char* pcDelimiters);
    char& At(uint32_t uiOffset) { return m_kLine[uiOffset - m_uiLineStart]; }

    const char* m_pcBuffer;
    uint32_t m_uiSize;
    uint32_t m_uiRead = 0;      // next character to look at
    uint32_t m_uiLineStart = 0; // the current line, [start, end), copied into m_kLine
    uint32_t m_uiLineEnd = 0;
    uint32_t m_uiCursor = 0; // just past the terminator of the last token returned
    std::vector<char> m_kLine;
};
