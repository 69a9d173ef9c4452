// CAppChatLine: one chat line as the chat family's handlers and the client's systems hand it to
// CAppChattingSystem::ReceiveChatLine. Texts are multi-byte (system code page) and NUL-terminated.
#pragma once

#include <cstdint>

struct CAppChatLine
{
    std::uint8_t m_ucKind = 0;    // the chat kind, 0-14
    char m_acName[27] = {};       // the sender's name; empty for system lines
    char m_acText[513] = {};      // at most 512 bytes of text
    std::uint8_t m_ucIsGM = 0;    // non-zero: the sender is a GM
    std::int32_t m_iSenderID = 0; // the sender's server object id
};
