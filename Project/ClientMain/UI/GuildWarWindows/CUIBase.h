// CUIBase: the controller of one guild-war window: it binds one form of the layouts (found by its UI id name) to
// its named data items and refreshes them from the guild-war data. The form registry (CGWFormMap) owns the
// controllers by key 0-9. A window whose form is missing is never shown (SetVisible answers false) and skips its
// form work. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "CAppDataItemSet.h"

class UIForm;
class UIObjectBase;

class CUIBase
{
public:
    explicit CUIBase(std::int32_t iKey) : m_iKey(iKey) {}
    virtual ~CUIBase() = default;
    CUIBase(const CUIBase&) = delete;
    CUIBase& operator=(const CUIBase&) = delete;

    // Per-frame work of a shown window; back to its empty values (refreshed).
    virtual void Update(float fAccumulateTime, float fDeltaTime) = 0;
    virtual void Reset() = 0;
    // The form's UI id name and its layout file.
    virtual const char* GetFormID() const = 0;
    virtual const char* GetLayoutFileName() const = 0;

    // Stores the flag and shows or hides the form; false without the form.
    bool SetVisible(bool bVisible);
    bool IsVisible() const { return m_bVisible; }
    std::int32_t GetKey() const { return m_iKey; }
    void SetArrange(bool bArrange) { m_bArrange = bArrange; }
    bool IsArranged() const { return m_bArrange; }

    // The form (null when the layouts do not hold it) and a control of it by name.
    UIForm* FindForm() const;
    UIObjectBase* FindControl(const char* pcName) const;
    // Centres the form on the screen.
    void CenterForm() const;
    const CAppDataItemSet& GetItems() const { return m_kItems; }

    // Two digits: "0N" below 10, the number up to 99 (larger values show 99).
    static std::string TwoDigits(std::uint32_t uiValue);
    // A guild emblem value's number in the emblem catalogue (0-511), -1 for none or out of range.
    static std::int32_t EmblemNumber(std::uint32_t uiEmblem);

protected:
    CAppDataItemSet m_kItems;

private:
    std::int32_t m_iKey;
    bool m_bVisible = false;
    bool m_bArrange = false;
};
