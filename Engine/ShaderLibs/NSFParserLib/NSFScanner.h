// Scanner of the text shader language: turns the bytes of one file into tokens. The end of the data, and a byte
// 0xFF anywhere, end the input. Letters match without regard to case; a keyword is never an identifier.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class NSFScanner
{
public:
    enum TokenKind : std::uint8_t
    {
        TOKEN_END,
        TOKEN_INT,
        TOKEN_FLOAT,
        TOKEN_HEX,
        TOKEN_BOOL,
        TOKEN_VERSION,
        TOKEN_IDENT,
        TOKEN_PATH,
        TOKEN_QUOTE,
        TOKEN_PUNCT,
        TOKEN_KEYWORD,
        // End of input inside a block comment: a counted error of the file.
        TOKEN_BAD_COMMENT,
    };

    struct Token
    {
        TokenKind m_eKind = TOKEN_END;
        std::string m_kText; // the token's bytes (for quoted strings, the text between the quotes)
        std::string m_kName; // token name used in syntax-error messages
        std::int32_t m_iValue = 0;
        float m_fValue = 0.0f;
        std::uint32_t m_uiValue = 0; // hex, version and keyword values
        bool m_bValue = false;
        char m_cPunct = 0;
    };

    static constexpr std::size_t MAX_QUOTE = 6144;

    void SetInput(const char* pcData, std::size_t stSize);
    // Reads the next token; the line counter follows the skipped newlines.
    void Next(Token& kToken);
    int GetLine() const { return m_iLine; }

    // Token name of a keyword spelling (upper case), or nullptr when the word is no keyword.
    static const char* KeywordName(const std::string& kUpper, std::uint32_t& uiValue);

private:
    bool Scan(Token& kToken); // false when a stray byte was skipped
    bool AtEnd(std::size_t stPos) const { return stPos >= m_stSize || std::uint8_t(m_pcData[stPos]) == 0xFF; }
    std::size_t MatchNumber(std::size_t stPos, bool& bFloat) const;
    std::size_t MatchPath(std::size_t stPos) const;

    const char* m_pcData = nullptr;
    std::size_t m_stSize = 0;
    std::size_t m_stPos = 0;
    int m_iLine = 1;
};
