// CAppGMLine: builds the GM command lines of the GM windows and checks what a user typed before it becomes a word
// of one. The server reads a line as blank-separated words, so a typed value that is to be one word (a count, an
// amount, a character or map name, a coordinate) must hold no blank, "!" or ","; a line of 255 bytes or more
// does not fit the message's one-byte length and is refused, as is a line holding a control character.
// Stateless; main thread only (it sends through CAppGMServices).
#pragma once

#include <string>

class CAppGMLine
{
public:
    static constexpr std::size_t MAX_LINE_BYTES = 255;

    // Non-empty, and no blank, "!", "," or control character.
    static bool IsWord(const char* pcText);
    // Digits only, with one leading "-" when bSigned.
    static bool IsCount(const char* pcText, bool bSigned);
    // A decimal number as "%f" writes it: an optional "-", digits and at most one ".".
    static bool IsNumber(const char* pcText);
    // Whether the line may be sent: shorter than MAX_LINE_BYTES and free of control characters.
    static bool IsSendable(const std::string& kLine);

    // The keyword, or the keyword, a blank and the value when a value is given (an empty value still adds the
    // blank), sent when sendable through the installed services; false when refused or not sent.
    static bool SendCheatCommand(const char* pcKeyword, const char* pcValue);
    // Sends the whole line when sendable.
    static bool Send(const std::string& kLine);
};
