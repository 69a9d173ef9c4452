// CAppQuestMiniViewEntry: one running quest in the quest mini view: the title "[title]" and one line per work,
// "-text counter/target", white once the work is passed and grey before. The entry names its quest by server slot
// (its key too) and reads it from the quest system at every refresh; a slot without a running quest leaves the
// texts as they were. The mini-view manager owns the entry. Main thread only.
#pragma once

#include <cstdint>

#include "UIQuestMiniViewEntry.h"

class CAppQuestMiniViewEntry : public UIQuestMiniViewEntry
{
public:
    static constexpr std::uint16_t NO_SLOT = 0xFFFF;

    explicit CAppQuestMiniViewEntry(std::uint16_t usSlot);

    void UpdateTexts() override;
    std::uint16_t GetSlot() const { return m_usSlot; }

private:
    std::uint16_t m_usSlot;
};
