/*
 * Keeps a list of quest entries, some slots of which may be empty, and stacks their texts inside a
 * form found by its id. Every change follows one order: the entry gets its texts, UpdateTexts
 * fills them, Measure takes the widest title, and Layout places the rows. Layout relies on the
 * width that Measure stored and gave to the form, and Measure on the filled texts, so the steps
 * cannot be swapped. Init must have found the form for anything to be placed.
 */
#include "UIQuestMiniViewManager.h"

#include <algorithm>

#include "CAppFontManager.h"
#include "CAppScreenSettings.h"
#include "CAppUIManager.h"
#include "NiMBCString2D.h"
#include "UIForm.h"
#include "UIIDRegistry.h"
#include "UIQuestMiniViewEntry.h"
#include "UIStaticText.h"

UIQuestMiniViewEntry::UIQuestMiniViewEntry() = default;

UIQuestMiniViewEntry::~UIQuestMiniViewEntry() = default;

UIStaticText* UIQuestMiniViewEntry::GetTitle() const
{
    return m_spTitle;
}

UIStaticText* UIQuestMiniViewEntry::GetLine(std::int32_t iIndex) const
{
    return iIndex >= 0 && iIndex < LINE_COUNT ? m_aspLines[iIndex].Get() : nullptr;
}

UIQuestMiniViewManager* UIQuestMiniViewManager::GetInstance()
{
    if (ms_pkInstance == nullptr)
        ms_pkInstance = new UIQuestMiniViewManager;
    return ms_pkInstance;
}

// The constructor and destructor are defined here because the vector of unique_ptr needs the
// complete UIQuestMiniViewEntry, which the header only declares.
UIQuestMiniViewManager::UIQuestMiniViewManager() = default;

UIQuestMiniViewManager::~UIQuestMiniViewManager()
{
    Clear();
}

UIForm* UIQuestMiniViewManager::GetForm() const
{
    // Init is the only place that stores an object in the handle, and it is a UIForm, so the cast
    // holds. The result is null before Init and after Clear, and callers here check for that.
    return static_cast<UIForm*>(m_kForm.Get());
}

UIQuestMiniViewEntry* UIQuestMiniViewManager::GetEntry(std::int32_t iIndex) const
{
    return iIndex >= 0 && iIndex < GetCount() ? m_kEntries[static_cast<std::size_t>(iIndex)].get() : nullptr;
}

bool UIQuestMiniViewManager::Init()
{
    // Also forgets the old form, so when the lookup below fails the view is left empty and without
    // a form.
    Clear();
    const std::int32_t iID = UIIDRegistry::GetInstance()->GetID("UID_QUESTMINI_VIEW");
    UIForm* pkForm = CAppUIManager::GetInstance()->FindFormByID(iID);
    if (pkForm == nullptr)
        return false;
    m_kForm = pkForm;
    pkForm->Lock();
    m_kFormRect = pkForm->GetScreenRect();
    m_kEntries.resize(INITIAL_SLOTS);
    return true;
}

void UIQuestMiniViewManager::CreateTexts(UIQuestMiniViewEntry* pkEntry)
{
    UIForm* pkForm = GetForm();
    const NiMBCFont* pkFont = CAppFontManager::GetInstance()->GetDefaultFont();
    auto MakeText = [&](const NiColorA& kColor)
    {
        NiRefPtr<UIStaticText> spText = new UIStaticText;
        if (pkFont != nullptr)
            spText->SetFont(pkFont->GetFaceName(), pkFont->GetHeight());
        spText->SetStyle(UIStaticText::STYLE_OUTLINE);
        spText->SetColor(kColor);
        // Without a form the texts are still made and held by the entry alone, so UpdateTexts has
        // something to fill.
        if (pkForm != nullptr)
            pkForm->AddChildNode(spText);
        return spText;
    };
    pkEntry->m_spTitle = MakeText(NiColorA(0.5f, 0.9f, 1.0f, 1.0f));
    for (NiRefPtr<UIStaticText>& spLine : pkEntry->m_aspLines)
        spLine = MakeText(NiColorA(1.0f, 1.0f, 1.0f, 1.0f));
    pkEntry->m_kRect = pkForm != nullptr ? pkForm->GetRect() : UIRect();
}

void UIQuestMiniViewManager::DeleteEntry(std::unique_ptr<UIQuestMiniViewEntry>& spEntry, bool bNotify)
{
    if (!spEntry)
        return;
    // Called while the texts are still on the form and the entry is whole, so a derived class can
    // still use them.
    if (bNotify)
        spEntry->OnRemove();
    if (UIForm* pkForm = GetForm())
    {
        NiRefPtr<UIObjectBase> spRemoved;
        pkForm->RemoveChildNode(spRemoved, spEntry->m_spTitle);
        for (const NiRefPtr<UIStaticText>& spLine : spEntry->m_aspLines)
            pkForm->RemoveChildNode(spRemoved, spLine);
    }
    spEntry.reset();
}

void UIQuestMiniViewManager::AddEntry(UIQuestMiniViewEntry* pkEntry)
{
    if (pkEntry == nullptr)
        return;
    CreateTexts(pkEntry);
    // The vector owns the entry from here. It is appended behind the empty slots too: the first
    // one added after Init gets index 20, not 0. Empty slots take no room on screen.
    m_kEntries.emplace_back(pkEntry);
    pkEntry->UpdateTexts();
    Measure();
    Layout();
}

bool UIQuestMiniViewManager::SetEntry(UIQuestMiniViewEntry* pkEntry, std::int32_t iIndex)
{
    if (pkEntry == nullptr || iIndex < 0)
        return false;
    const std::size_t uiIndex = static_cast<std::size_t>(iIndex);
    if (uiIndex >= m_kEntries.size())
        m_kEntries.resize(uiIndex + 1);
    // The old entry is deleted before the new one is used, so pkEntry must not be the entry
    // already in this slot.
    DeleteEntry(m_kEntries[uiIndex], true);
    CreateTexts(pkEntry);
    m_kEntries[uiIndex].reset(pkEntry);
    pkEntry->UpdateTexts();
    Measure();
    Layout();
    return true;
}

void UIQuestMiniViewManager::RefreshEntry(std::int16_t sKey)
{
    for (const auto& spEntry : m_kEntries)
    {
        if (spEntry && spEntry->GetKey() == sKey)
        {
            spEntry->UpdateTexts();
            break;
        }
    }
    Measure();
    Layout();
}

void UIQuestMiniViewManager::RemoveEntry(std::int32_t iIndex)
{
    if (GetEntry(iIndex) == nullptr)
        return;
    DeleteEntry(m_kEntries[static_cast<std::size_t>(iIndex)], true);
    // Only a last slot is dropped; one in the middle stays as an empty slot so that the indices of
    // later entries do not shift.
    if (static_cast<std::size_t>(iIndex) + 1 == m_kEntries.size())
        m_kEntries.pop_back();
    Measure();
    Layout();
}

void UIQuestMiniViewManager::Clear()
{
    // Takes all children off in one go, so the entries can be deleted without DeleteEntry;
    // OnRemove is not called on this path. The handle is reset last because GetForm needs it here.
    if (UIForm* pkForm = GetForm())
        pkForm->RemoveAllChildren();
    m_kEntries.clear();
    m_sViewWidth = 0;
    m_kForm = nullptr;
}

std::int32_t UIQuestMiniViewManager::CapacityForHeight(std::uint32_t uiHeight)
{
    // The limits are inclusive: a height of 1024 gives 8, while 1080 falls into the next step and
    // gives 12.
    if (uiHeight <= 768)
        return 6;
    if (uiHeight <= 1024)
        return 8;
    if (uiHeight <= 1280)
        return 12;
    return 15;
}

bool UIQuestMiniViewManager::IsFull() const
{
    // Counts entries, not slots: the 20 empty slots made by Init would already exceed the highest
    // limit of 15. AddEntry and SetEntry do not ask for this limit, so it is up to the caller to
    // check it.
    const std::int32_t iPresent = static_cast<std::int32_t>(
        std::count_if(m_kEntries.begin(), m_kEntries.end(), [](const auto& spEntry) { return spEntry != nullptr; }));
    CAppScreenSettings* pkScreen = CAppScreenSettings::GetInstancePointer();
    const std::uint32_t uiHeight =
        pkScreen != nullptr ? pkScreen->m_uiScreenHeight : static_cast<std::uint32_t>(UIObjectBase::GetScreenHeight());
    return iPresent >= CapacityForHeight(uiHeight);
}

void UIQuestMiniViewManager::Measure()
{
    std::int32_t iWidth = BASE_WIDTH;
    for (const auto& spEntry : m_kEntries)
    {
        // Only titles set the width; a progress line that is too wide gets a second row in Layout
        // instead.
        if (spEntry && spEntry->m_spTitle)
            iWidth = std::max<std::int32_t>(iWidth, spEntry->m_spTitle->GetTextWidth());
    }
    m_sViewWidth = static_cast<std::int16_t>(std::min<std::int32_t>(iWidth, 0x7FFF));
    UIForm* pkForm = GetForm();
    if (pkForm == nullptr)
        return;
    const UIRect& kRect = pkForm->GetRect();
    // The right edge stays put and the left one moves: with the right at 1000, a 240 wide title
    // puts the left at 760, and once that title is gone the base width of 186 brings it back to
    // 814. The limit of -32768 keeps the cast in range.
    pkForm->SetRect(UIRect(static_cast<std::int16_t>(std::max<std::int32_t>(kRect.m_sRight - m_sViewWidth, -32768)),
                           kRect.m_sTop, kRect.m_sRight, kRect.m_sBottom));
}

void UIQuestMiniViewManager::Layout()
{
    UIForm* pkForm = GetForm();
    if (pkForm == nullptr)
        return;
    const std::int16_t sFormWidth = pkForm->GetRect().GetWidth();
    std::int32_t iY = 0;
    for (const auto& spEntry : m_kEntries)
    {
        if (!spEntry)
            continue;
        UIRect kRect;
        kRect.Set(0, static_cast<std::int16_t>(std::min(iY, 0x7FFF)), sFormWidth, BASE_HEIGHT);
        spEntry->m_spTitle->SetRect(kRect);
        std::int32_t iRow = iY + ROW_HEIGHT;
        // The title is taken off the count and at least one line stays shown: counts 0 to 2 give
        // one line, 3 gives two, and 4 or more give three.
        const std::int32_t iLines = std::clamp(spEntry->m_iTextCount - 1, 1, UIQuestMiniViewEntry::LINE_COUNT);
        for (std::int32_t i = 0; i < UIQuestMiniViewEntry::LINE_COUNT; i++)
        {
            UIStaticText* pkLine = spEntry->m_aspLines[i];
            pkLine->SetShow(i < iLines);
            if (i >= iLines)
                continue;
            if (NiMBCString2D* pkText = pkLine->GetTextObject())
                pkText->SetExtent(static_cast<std::uint16_t>(m_sViewWidth), BASE_HEIGHT);
            kRect.Set(0, static_cast<std::int16_t>(std::min(iRow, 0x7FFF)), m_sViewWidth, BASE_HEIGHT);
            pkLine->SetRect(kRect);
            // A line wider than the view counts as two rows, never more. For an entry at 0 with
            // two lines, the rows are at 15 and 30 and the next entry starts at 61; if the first
            // line is too wide, the second moves to 45 and the next entry to 76.
            iRow += pkLine->GetTextWidth() > m_sViewWidth ? 2 * ROW_HEIGHT : ROW_HEIGHT;
        }
        // The next entry starts 16 pixels past this one's last row.
        iY = iRow + 16;
    }
}
