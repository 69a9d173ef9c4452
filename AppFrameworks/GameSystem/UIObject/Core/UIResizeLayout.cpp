/*
 * Keeps anchored objects in step with their owner's size. Each entry holds its object's rectangle
 * in fractions; when the owner changes, the growth since the last pass, times the factor of each
 * edge, is added to it and a whole-pixel version is handed to the object's SetRect. An entry's
 * first pass measures from the owner's initial rectangle instead. Objects are reached through
 * handles, so destroyed ones read as null and are dropped.
 */
#include "UIResizeLayout.h"

#include <algorithm>

#include "UIObjectBase.h"

UIResizeLayout::UIResizeLayout(UIObjectBase* pkOwner) : m_pkOwner(pkOwner)
{
    if (pkOwner != nullptr)
        m_kInitialRect = m_kLastRect = pkOwner->GetRect();
}

UIResizeLayout::~UIResizeLayout() = default;

UIResizeLayout::Entry* UIResizeLayout::FindEntry(UIObjectBase* pkObject) const
{
    for (const std::unique_ptr<Entry>& spEntry : m_kEntries)
    {
        if (spEntry->m_kObject.Get() == pkObject)
            return spEntry.get();
    }
    return nullptr;
}

void UIResizeLayout::DropDeadEntries()
{
    std::erase_if(m_kEntries,
                  [](const std::unique_ptr<Entry>& spEntry) { return spEntry->m_kObject.Get() == nullptr; });
}

void UIResizeLayout::AddAnchor(UIObjectBase* pkObject, const UIResizeRect& kFactors)
{
    if (pkObject == nullptr)
        return;
    DropDeadEntries();
    if (Entry* pkEntry = FindEntry(pkObject))
    {
        // The saved rectangle and the started flag stay as they were, so RestartEntries still goes
        // back to the rectangle of the first anchoring.
        pkEntry->m_kFactors = kFactors;
        pkEntry->m_kCurrent = UIResizeRect(pkObject->GetRect());
        return;
    }
    std::unique_ptr<Entry> spEntry = std::make_unique<Entry>();
    spEntry->m_kObject = pkObject;
    spEntry->m_kFactors = kFactors;
    spEntry->m_kCurrent = spEntry->m_kSaved = UIResizeRect(pkObject->GetRect());
    m_kEntries.push_back(std::move(spEntry));
}

void UIResizeLayout::AddAnchor(UIObjectBase* pkObject, float fLeft, float fTop, float fRight, float fBottom)
{
    AddAnchor(pkObject, UIResizeRect(fLeft, fTop, fRight, fBottom));
}

bool UIResizeLayout::RemoveAnchor(UIObjectBase* pkObject)
{
    if (pkObject == nullptr)
        return false;
    auto it = std::find_if(m_kEntries.begin(), m_kEntries.end(),
                           [pkObject](const std::unique_ptr<Entry>& spEntry)
                           { return spEntry->m_kObject.Get() == pkObject; });
    if (it == m_kEntries.end())
        return false;
    m_kEntries.erase(it);
    return true;
}

void UIResizeLayout::ClearAnchors()
{
    m_kEntries.clear();
}

void UIResizeLayout::Reset()
{
    ClearAnchors();
    if (m_pkOwner != nullptr)
        m_kInitialRect = m_kLastRect = m_pkOwner->GetRect();
}

void UIResizeLayout::RestartEntries()
{
    for (const std::unique_ptr<Entry>& spEntry : m_kEntries)
    {
        // Moves nothing by itself. With the flag cleared, the next relayout applies the owner's
        // whole change since the initial rectangle to the saved one.
        spEntry->m_bStarted = false;
        spEntry->m_kCurrent = spEntry->m_kSaved;
    }
}

const UIResizeRect* UIResizeLayout::GetCurrentRect(UIObjectBase* pkObject) const
{
    const Entry* pkEntry = FindEntry(pkObject);
    return pkEntry ? &pkEntry->m_kCurrent : nullptr;
}

void UIResizeLayout::OnOwnerResized()
{
    DropDeadEntries();
    if (m_kEntries.empty() || m_pkOwner == nullptr)
        return;
    const UIRect kNow = m_pkOwner->GetRect();
    const float fDW = static_cast<float>(kNow.GetWidth() - m_kLastRect.GetWidth());
    const float fDH = static_cast<float>(kNow.GetHeight() - m_kLastRect.GetHeight());
    // An anchored object's own SetRect may run arbitrary code; walk by index over a list that only grows here.
    for (std::size_t i = 0; i < m_kEntries.size(); i++)
        Relayout(*m_kEntries[i], fDW, fDH);
    // Read again instead of reusing kNow, since the objects' SetRect calls may have changed the
    // owner during the walk.
    m_kLastRect = m_pkOwner->GetRect();
}

void UIResizeLayout::Relayout(Entry& kEntry, float fDW, float fDH)
{
    // An earlier object's SetRect may have destroyed this one since the dead entries were dropped.
    UIObjectBase* pkObject = kEntry.m_kObject.Get();
    if (pkObject == nullptr)
        return;
    // With an initial width of 200, a last width of 250 and a present width of 300, an unstarted
    // entry takes a change of 100, a started one 50.
    if (!kEntry.m_bStarted)
    {
        const UIRect kNow = m_pkOwner->GetRect();
        fDW = static_cast<float>(kNow.GetWidth() - m_kInitialRect.GetWidth());
        fDH = static_cast<float>(kNow.GetHeight() - m_kInitialRect.GetHeight());
        kEntry.m_bStarted = true;
    }
    // Factor 0 holds an edge still and 1 moves it by the full change: left 10 and right 60 with
    // factors 0 and 1 become 10 and 100 when the owner grows by 40.
    const UIResizeRect kNew(kEntry.m_kCurrent.m_fLeft + fDW * kEntry.m_kFactors.m_fLeft,
                            kEntry.m_kCurrent.m_fTop + fDH * kEntry.m_kFactors.m_fTop,
                            kEntry.m_kCurrent.m_fRight + fDW * kEntry.m_kFactors.m_fRight,
                            kEntry.m_kCurrent.m_fBottom + fDH * kEntry.m_kFactors.m_fBottom);
    if (kNew == kEntry.m_kCurrent)
        return;
    // The fractions are kept so that small changes add up: ten growths of 1 at factor 0.5 move an
    // edge by 5, where restarting from truncated pixels would lose each half.
    kEntry.m_kCurrent = kNew;
    // Position and size are each truncated toward zero, the size taken from the fractional edges.
    const UIRect kValues = UIResizeRect(kNew.m_fLeft, kNew.m_fTop, kNew.GetWidth(), kNew.GetHeight()).ToUIRect();
    UIRect kRect;
    // The right and bottom of kValues hold a width and a height, hence Set and not SetLTRB. Edges
    // 10.5 and 60.25 give left 10 and width 49, so right is 59.
    kRect.Set(kValues.m_sLeft, kValues.m_sTop, kValues.m_sRight, kValues.m_sBottom);
    pkObject->SetRect(kRect);
}
