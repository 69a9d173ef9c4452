// UILayer: one of the UI manager's five z-ordered lists of forms. Index 0 of the list is the bottom form, the last
// the top one; always-on-top forms stay above the rest. The layer holds one reference to each form.
// Main thread only; refusals answer false, lookups null.
#pragma once

#include <cstdint>
#include <vector>

#include "NiRefCountedBase.h"
#include "NiRefPtr.h"

class NiRenderer;
class UIForm;
class UIObjectBase;

class UILayer : public NiRefCountedBase
{
public:
    explicit UILayer(std::int32_t iIndex);
    ~UILayer() override;

    // False when the form is null or already in the layer; otherwise it is laid out and put on top.
    virtual bool Add(UIForm* pkForm);
    // False when the form is not in the layer.
    bool Remove(UIForm* pkForm);
    bool Contains(const UIForm* pkForm) const;
    void RemoveAll();
    // Hides every shown form; true when at least one was shown.
    bool HideAll();
    void Update(float fTime, float fDelta);
    void Draw(NiRenderer* pkRenderer);
    // Raises a form of this layer to just below the always-on-top forms (to the very top when it is one of
    // them). A form that is not in the layer is left alone.
    void BringToTop(UIForm* pkForm);
    // The top-most form that is shown, enabled, not locked and holds the point; null when none.
    UIForm* FindFormAt(std::int16_t sX, std::int16_t sY) const;
    // -1 finds nothing; each form from bottom to top searched depth first (the form itself included).
    UIObjectBase* FindObjectByID(std::int32_t iID) const;
    // -1 finds nothing; the first form from the bottom whose own id matches.
    UIForm* FindFormByID(std::int32_t iID) const;
    std::uint32_t GetFormCount() const { return static_cast<std::uint32_t>(m_kForms.size()); }
    // Null past the end.
    UIForm* GetFormAt(std::uint32_t uiIndex) const;
    // The top form, or null for an empty layer.
    UIForm* GetTop() const;
    // Every form's keep-inside-the-screen step.
    void KeepFormsInside();
    void SetShowHighlightAll(bool bShow);

    std::int32_t GetIndex() const { return m_iIndex; }
    bool IsEnabled() const { return m_bEnabled; }
    void SetEnabled(bool bEnabled) { m_bEnabled = bEnabled; }

private:
    std::int32_t m_iIndex;
    std::vector<NiRefPtr<UIForm>> m_kForms;
    bool m_bEnabled = true;
};
