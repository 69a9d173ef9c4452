/*
 * Keeps the forms of one layer in a vector whose order is the z-order: updating and drawing run
 * from the first to the last, hit testing from the last to the first. Adding, removing and raising
 * a form change that vector and then call UIObjectBase::TouchTree to report the changed tree.
 * Disabling the layer stops only Update and Draw; the searches and the hit test still see its
 * forms.
 */
#include "UILayer.h"

#include <algorithm>

#include "UIForm.h"

UILayer::UILayer(std::int32_t iIndex) : m_iIndex(iIndex) {}

UILayer::~UILayer()
{
    // Cleared here instead of by the member's own destructor, so that the layer's references are
    // gone before TouchTree runs.
    m_kForms.clear();
    UIObjectBase::TouchTree();
}

bool UILayer::Add(UIForm* pkForm)
{
    if (pkForm == nullptr || Contains(pkForm))
        return false;
    // Holds the form while UpdateRect runs, before the list has its own reference.
    NiRefPtr<UIForm> spForm = pkForm;
    pkForm->UpdateRect();
    m_kForms.push_back(spForm);
    UIObjectBase::TouchTree();
    return true;
}

bool UILayer::Remove(UIForm* pkForm)
{
    auto it = std::find(m_kForms.begin(), m_kForms.end(), pkForm);
    if (pkForm == nullptr || it == m_kForms.end())
        return false;
    // The form may go with its last reference: let it go after the list is consistent again.
    NiRefPtr<UIForm> spForm = std::move(*it);
    m_kForms.erase(it);
    UIObjectBase::TouchTree();
    return true;
}

bool UILayer::Contains(const UIForm* pkForm) const
{
    return pkForm != nullptr && std::find(m_kForms.begin(), m_kForms.end(), pkForm) != m_kForms.end();
}

void UILayer::RemoveAll()
{
    // The references move to a local list and are released on return, so a form destroyed by this
    // already finds the layer empty.
    std::vector<NiRefPtr<UIForm>> kForms;
    kForms.swap(m_kForms);
    UIObjectBase::TouchTree();
}

bool UILayer::HideAll()
{
    bool bHidden = false;
    for (const NiRefPtr<UIForm>& spForm : m_kForms)
    {
        if (spForm->IsShow())
        {
            spForm->SetShow(false);
            bHidden = true;
        }
    }
    return bHidden;
}

void UILayer::Update(float fTime, float fDelta)
{
    if (!m_bEnabled)
        return;
    // A form's update may add or remove forms: hold each, re-check the size at every step.
    for (std::size_t i = 0; i < m_kForms.size(); i++)
    {
        NiRefPtr<UIForm> spForm = m_kForms[i];
        spForm->Update(fTime, fDelta);
    }
}

void UILayer::Draw(NiRenderer* pkRenderer)
{
    if (!m_bEnabled)
        return;
    for (std::size_t i = 0; i < m_kForms.size(); i++)
        m_kForms[i]->Draw(pkRenderer);
}

void UILayer::BringToTop(UIForm* pkForm)
{
    if (m_kForms.empty() || pkForm == nullptr)
        return;
    // An always-on-top form that is already last needs no move, and the tree is not touched.
    if (m_kForms.back() == pkForm && pkForm->IsAlwaysOnTop())
        return;
    auto it = std::find(m_kForms.begin(), m_kForms.end(), pkForm);
    if (it == m_kForms.end())
        return;
    // With A, B and the always-on-top T1, T2 in the list, raising A first gives B, T1, T2, A, and
    // the partition then makes it B, A, T1, T2. Raising T1 gives A, B, T2, T1 and needs no
    // partition.
    NiRefPtr<UIForm> spForm = std::move(*it);
    m_kForms.erase(it);
    m_kForms.push_back(std::move(spForm));
    if (!pkForm->IsAlwaysOnTop())
    {
        // The always-on-top forms go back above it, keeping their order.
        std::stable_partition(m_kForms.begin(), m_kForms.end(),
                              [](const NiRefPtr<UIForm>& spEach) { return !spEach->IsAlwaysOnTop(); });
    }
    UIObjectBase::TouchTree();
}

UIForm* UILayer::FindFormAt(std::int16_t sX, std::int16_t sY) const
{
    // The test compares before it decrements, so the unsigned index runs from size - 1 down to 0
    // and an empty list is skipped.
    for (std::size_t i = m_kForms.size(); i-- > 0;)
    {
        if (m_kForms[i]->IsInside(sX, sY))
            return m_kForms[i];
    }
    return nullptr;
}

UIObjectBase* UILayer::FindObjectByID(std::int32_t iID) const
{
    if (iID == -1)
        return nullptr;
    for (const NiRefPtr<UIForm>& spForm : m_kForms)
    {
        // When two forms contain the same id, the lower form's object is returned, the opposite of
        // the hit test's order.
        if (UIObjectBase* pkFound = spForm->FindChildByID(iID))
            return pkFound;
    }
    return nullptr;
}

UIForm* UILayer::FindFormByID(std::int32_t iID) const
{
    if (iID == -1)
        return nullptr;
    for (const NiRefPtr<UIForm>& spForm : m_kForms)
    {
        if (spForm->GetID() == iID)
            return spForm;
    }
    return nullptr;
}

UIForm* UILayer::GetFormAt(std::uint32_t uiIndex) const
{
    // The index is a place in the z-order, so the same index can name another form after a raise
    // or a removal.
    return uiIndex < m_kForms.size() ? m_kForms[uiIndex].Get() : nullptr;
}

UIForm* UILayer::GetTop() const
{
    return m_kForms.empty() ? nullptr : m_kForms.back().Get();
}

void UILayer::KeepFormsInside()
{
    // Indexing with a fresh size check stays valid if the list changes during a call, where a
    // vector iterator might not.
    for (std::size_t i = 0; i < m_kForms.size(); i++)
        m_kForms[i]->KeepInsideScreen();
}

void UILayer::SetShowHighlightAll(bool bShow)
{
    for (std::size_t i = 0; i < m_kForms.size(); i++)
        m_kForms[i]->SetShowHighlight(bShow);
}
