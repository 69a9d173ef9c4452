// UIQuestMiniViewEntry: one quest of the quest mini-view: a title and up to three lines of progress. The quest
// system derives its entries from it and fills the texts; the mini-view manager makes the texts, owns the entries
// and lays them out. The entry holds its four texts by reference. Main thread only.
#pragma once

#include <cstdint>

#include "NiRefPtr.h"
#include "UIRect.h"

class UIStaticText;

class UIQuestMiniViewEntry
{
public:
    static constexpr std::int32_t LINE_COUNT = 3;

    UIQuestMiniViewEntry();
    // Releases the four texts.
    virtual ~UIQuestMiniViewEntry();
    UIQuestMiniViewEntry(const UIQuestMiniViewEntry&) = delete;
    UIQuestMiniViewEntry& operator=(const UIQuestMiniViewEntry&) = delete;

    // Fills the title, the lines and the text count.
    virtual void UpdateTexts() = 0;
    // Called just before the manager deletes the entry.
    virtual void OnRemove() {}

    UIStaticText* GetTitle() const;
    UIStaticText* GetLine(std::int32_t iIndex) const;
    // The texts in use, the title included: line 2 is laid out from 3, line 3 from 4.
    std::int32_t GetTextCount() const { return m_iTextCount; }
    void SetTextCount(std::int32_t iCount) { m_iTextCount = iCount; }
    std::int16_t GetKey() const { return m_sKey; }
    void SetKey(std::int16_t sKey) { m_sKey = sKey; }
    const UIRect& GetRect() const { return m_kRect; }

private:
    friend class UIQuestMiniViewManager;

    NiRefPtr<UIStaticText> m_spTitle;
    NiRefPtr<UIStaticText> m_aspLines[LINE_COUNT];
    std::int32_t m_iTextCount = 0;
    std::int16_t m_sKey = -1;
    UIRect m_kRect;
};
