// CAppNoteCursor: a remembered position in a letter list (selection, opened letter, pending delete): the index,
// and the mail id and list size when it was set, so that the letter is found again after the list changed. Main
// thread only.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>

class CAppNote;

class CAppNoteCursor
{
public:
    using Letters = std::deque<std::unique_ptr<CAppNote>>;

    explicit CAppNoteCursor(const Letters& kLetters) : m_kLetters(kLetters) {}

    // -1 stays -1; with the list's size unchanged the index; otherwise the remembered letter's index, searched
    // from the front (the old index when it is gone).
    std::int32_t GetIndex();
    // Remembers the list size and the letter at the index (when not -1).
    void SetIndex(std::int32_t iIndex);
    // The letter at the index, or null (also for an index past the end).
    CAppNote* GetLetter();

private:
    const Letters& m_kLetters;
    std::int32_t m_iIndex = -1;
    std::uint32_t m_uiMailID = 0;
    std::size_t m_stSize = 0;
};
