// UIResizeLayout: the anchored objects of one owner and how much of the owner's change in width and height each
// of their edges follows (factors 0 to 1 per edge). UIObjectBase::SetRect asks it to relayout after every change
// of the owner's layout rectangle. Made by the owner's first anchoring call and deleted with the owner; the
// anchored objects are not owned, and one that is destroyed leaves the layout. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "UIObjectHandle.h"
#include "UIRect.h"
#include "UIResizeRect.h"

class UIObjectBase;

class UIResizeLayout
{
public:
    explicit UIResizeLayout(UIObjectBase* pkOwner);
    ~UIResizeLayout();
    UIResizeLayout(const UIResizeLayout&) = delete;
    UIResizeLayout& operator=(const UIResizeLayout&) = delete;

    // A null object is ignored. An object already anchored gets the new factors and restarts from its present
    // rectangle; any other object gets a new entry.
    void AddAnchor(UIObjectBase* pkObject, const UIResizeRect& kFactors);
    void AddAnchor(UIObjectBase* pkObject, float fLeft, float fTop, float fRight, float fBottom);
    // False when the object has no entry.
    bool RemoveAnchor(UIObjectBase* pkObject);
    void ClearAnchors();
    // Clears the anchors and takes the owner's present rectangle as the initial and last one.
    void Reset();
    // Every entry restarts from the rectangle it was anchored with.
    void RestartEntries();
    // Moves the anchored objects after the owner's layout rectangle changed.
    void OnOwnerResized();

    std::uint32_t GetAnchorCount() const { return static_cast<std::uint32_t>(m_kEntries.size()); }
    const UIRect& GetInitialRect() const { return m_kInitialRect; }
    const UIRect& GetLastRect() const { return m_kLastRect; }
    // The kept (fractional) rectangle of an anchored object; null when it has no entry.
    const UIResizeRect* GetCurrentRect(UIObjectBase* pkObject) const;

private:
    struct Entry
    {
        bool m_bStarted = false;
        UIObjectHandle m_kObject;
        UIResizeRect m_kFactors;
        UIResizeRect m_kCurrent;
        UIResizeRect m_kSaved;
    };

    Entry* FindEntry(UIObjectBase* pkObject) const;
    void Relayout(Entry& kEntry, float fDW, float fDH);
    // Drops the entries whose object was destroyed.
    void DropDeadEntries();

    UIObjectBase* m_pkOwner;
    UIRect m_kLastRect;
    UIRect m_kInitialRect;
    std::vector<std::unique_ptr<Entry>> m_kEntries;
};
