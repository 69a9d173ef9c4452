// UIQuestMiniViewManager: the quest mini-view at the screen edge ("UID_QUESTMINI_VIEW"): the entries the quest
// system adds, their texts made inside the form, laid out one under the other, and the form widened leftwards to
// the widest title (at least 186 pixels). The manager owns the entries and deletes them (calling OnRemove when one
// is removed, and taking its texts off the form). Twenty empty slots after Init; slots are non-negative. An
// AppSingletonBase singleton created on first use; main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "AppSingletonBase.h"
#include "UIObjectHandle.h"
#include "UIRect.h"

class UIForm;
class UIQuestMiniViewEntry;

class UIQuestMiniViewManager : public AppSingletonBase<UIQuestMiniViewManager>
{
public:
    static constexpr std::int16_t BASE_WIDTH = 186;
    static constexpr std::int16_t BASE_HEIGHT = 50;
    static constexpr std::int16_t ROW_HEIGHT = 15;
    static constexpr std::int32_t INITIAL_SLOTS = 20;

    static UIQuestMiniViewManager* GetInstance();
    UIQuestMiniViewManager();
    ~UIQuestMiniViewManager() override;

    // Clears, then binds the form (locked against input) with 20 empty slots; false without such a form.
    bool Init();
    // Takes the entry (null ignored): makes its texts, appends it, fills and lays out.
    void AddEntry(UIQuestMiniViewEntry* pkEntry);
    // The same into the slot (the array grows to it); an entry already there is removed first. A negative slot
    // is refused: false, and the entry stays the caller's.
    bool SetEntry(UIQuestMiniViewEntry* pkEntry, std::int32_t iIndex);
    // The first entry with the key fills its texts again.
    void RefreshEntry(std::int16_t sKey);
    // OnRemove, texts off the form, deletion; the slot emptied (the array shortened when it was the last one).
    void RemoveEntry(std::int32_t iIndex);
    // Removes the form's children and deletes every entry; forgets the form.
    void Clear();
    // Slots in use, empty ones included.
    std::int32_t GetCount() const { return static_cast<std::int32_t>(m_kEntries.size()); }
    // The entries present reach the limit of the screen height: 6 up to 768, 8 up to 1024, 12 up to 1280, 15 above.
    bool IsFull() const;
    static std::int32_t CapacityForHeight(std::uint32_t uiHeight);

    UIQuestMiniViewEntry* GetEntry(std::int32_t iIndex) const;
    std::int16_t GetViewWidth() const { return m_sViewWidth; }
    UIForm* GetForm() const;

private:
    void CreateTexts(UIQuestMiniViewEntry* pkEntry);
    void DeleteEntry(std::unique_ptr<UIQuestMiniViewEntry>& spEntry, bool bNotify);
    void Measure();
    void Layout();

    UIRect m_kFormRect;
    UIObjectHandle m_kForm;
    std::int16_t m_sViewWidth = 0;
    std::vector<std::unique_ptr<UIQuestMiniViewEntry>> m_kEntries;
};
