/*
 * Builds the layers and helper managers of the UI, moves forms in and out of the layers, runs the
 * UI's part of each frame and answers lookups by point, id and name. Forms arrive through AddForm
 * or a layout load, and work on a single layer goes through GetLayer, whose null for a bad index
 * turns the call into a failure or a no-op. Names become ids, and ids are looked up in a cache of
 * raw pointers tied to the tree generation. The modal form, popup, last clicked form and stage
 * forms are references kept beside the layers, so removing or clearing forms has to drop those as
 * well.
 */
#include "CAppUIManager.h"

#include "CAppCommandBase.h"
#include "CAppCommandManager.h"
#include "CAppCommandQueue.h"
#include "NiRenderTargetGroup.h"
#include "NiRenderer.h"
#include "UIDescriptorManager.h"
#include "UIDragDropManager.h"
#include "UIFocusManager.h"
#include "UIForm.h"
#include "UIIDRegistry.h"
#include "UIIconManager.h"
#include "UILayer.h"
#include "UILoadBudget.h"
#include "UIMouseOverManager.h"
#include "UINode.h"
#include "UIPeerCalls.h"
#include "UIPopupMenuManager.h"
#include "UIStream.h"
#include "UITabControl.h"
#include "UITabPane.h"
#include "UITextureCache.h"

CAppUIManager::LayoutReader CAppUIManager::ms_pfnLayoutReader = &UIStream::ReadLayout;

void CAppUIManager::SetLayoutReader(LayoutReader pfnReader)
{
    ms_pfnLayoutReader = pfnReader ? pfnReader : &UIStream::ReadLayout;
}

namespace
{
// The order in which the layers are made, and cleared by ClearAll.
constexpr std::int32_t kLayerMakeOrder[CAppUIManager::LAYER_COUNT] = {0, 2, 3, 4, 1};
} // namespace

CAppUIManager* CAppUIManager::GetInstance()
{
    // Code that must not bring the manager to life, such as UIButtonMenuManager::Hide, asks
    // GetInstancePointer instead.
    if (ms_pkInstance == nullptr)
        ms_pkInstance = new CAppUIManager;
    return ms_pkInstance;
}

CAppUIManager::CAppUIManager()
{
    // The make order names each index from 0 to 4 once, so every slot is filled, and a layer's
    // number equals its index in the array.
    for (std::int32_t iLayer : kLayerMakeOrder)
        m_aspLayers[iLayer] = new UILayer(iLayer);
    m_kErrorLog.Open("Logs", "UIError.txt");
    // The UI screen is the renderer's default target; without a renderer the size set before stays.
    if (NiRenderer* pkRenderer = NiRenderer::GetRenderer())
    {
        const NiRenderTargetGroup* pkGroup = pkRenderer->GetDefaultRenderTargetGroup();
        // Buffer 0 is asked for its size only when the group has a buffer; a renderer without one
        // sets the screen size to 0 x 0.
        const bool bBuffer = pkGroup && pkGroup->GetBufferCount() > 0;
        UIObjectBase::SetScreenSize(static_cast<std::int16_t>(bBuffer ? pkGroup->GetWidth(0) : 0),
                                    static_cast<std::int16_t>(bBuffer ? pkGroup->GetHeight(0) : 0));
    }
    // The returned pointers are ignored: these calls are here so that the instances exist before
    // the first layout or message needs them.
    UITextureCache::GetInstance();
    UIFocusManager::GetInstance();
    UIMouseOverManager::GetInstance();
    UIDescriptorManager::GetInstance();
    UIIconManager::GetInstance();
    UIPopupMenuManager::GetInstance();
    UIDragDropManager::GetInstance();
}

CAppUIManager::~CAppUIManager()
{
    m_spModalForm = nullptr;
    // Assigned directly rather than through SetPopup, so ClosePopup is not called during teardown.
    m_spPopup = nullptr;
    // Has to run before the managers below are destroyed: it resets focus and mouse-over through
    // them, and skips that step for a manager that is already gone.
    ClearAll();
    UIDragDropManager::DestroyInstance();
    UIPopupMenuManager::DestroyInstance();
    UIIconManager::DestroyInstance();
    UIMouseOverManager::DestroyInstance();
    UIFocusManager::DestroyInstance();
    UITextureCache::DestroyInstance();
    UIDescriptorManager::DestroyInstance();
    m_spLastClicked = nullptr;
    for (NiRefPtr<UILayer>& spLayer : m_aspLayers)
        spLayer = nullptr;
}

void CAppUIManager::Update(float fTime, float fDelta)
{
    for (std::int32_t i = 0; i < LAYER_COUNT; i++)
    {
        // The local reference keeps the layer alive through its own Update, even if code called
        // from there empties the slot.
        NiRefPtr<UILayer> spLayer = m_aspLayers[i];
        if (spLayer)
            spLayer->Update(fTime, fDelta);
    }
    UIPeer::TooltipUpdate(fTime, fDelta);
    UIPeer::MessageBoxUpdate(fDelta);
    UIPeer::CenterMessagesUpdate(fDelta);
}

void CAppUIManager::Render(NiRenderer* pkRenderer)
{
    if (!m_bDrawEnabled)
        return;
    // A single missing layer cancels the whole UI drawing, tooltip and dragged picture included,
    // whereas Update merely skips it. The draw loop relies on this check and does not test the
    // pointers again.
    for (const NiRefPtr<UILayer>& spLayer : m_aspLayers)
    {
        if (!spLayer)
            return;
    }
    // The condition compares before it decrements, so the body sees 4, 3, 2, 1, 0. Drawing from
    // back to front leaves layer 0 on top, which matches FindFormAt asking layer 0 first.
    for (std::int32_t i = LAYER_COUNT; i-- > 0;)
        m_aspLayers[i]->Draw(pkRenderer);
    UIPeer::TooltipDraw(pkRenderer);
    UIPeer::DragDropDraw(pkRenderer);
}

void CAppUIManager::OnResize(std::int32_t iWidth, std::int32_t iHeight)
{
    // The new size has to be in place before the layers move their forms inside it.
    UIObjectBase::SetScreenSize(static_cast<std::int16_t>(iWidth), static_cast<std::int16_t>(iHeight));
    // Layer 1, the stage's own screen, is left out, so its forms keep their positions.
    for (std::int32_t iLayer : {0, 2, 3, 4})
    {
        if (m_aspLayers[iLayer])
            m_aspLayers[iLayer]->KeepFormsInside();
    }
}

UILayer* CAppUIManager::GetLayer(std::int32_t iLayer) const
{
    // The pointer is borrowed; m_aspLayers goes on owning the layer.
    return iLayer >= 0 && iLayer < LAYER_COUNT ? m_aspLayers[iLayer].Get() : nullptr;
}

void CAppUIManager::GetLayer(NiRefPtr<UILayer>& spOut, std::int32_t iLayer) const
{
    // Hands the caller a reference of its own, which keeps the layer alive beyond the manager's.
    spOut = GetLayer(iLayer);
}

bool CAppUIManager::AddForm(std::int32_t iLayer, UIForm* pkForm)
{
    UILayer* pkLayer = GetLayer(iLayer);
    // A null form is passed on to UILayer::Add, while RemoveForm rejects it itself.
    return pkLayer && pkLayer->Add(pkForm);
}

bool CAppUIManager::RemoveForm(std::int32_t iLayer, UIForm* pkForm)
{
    UILayer* pkLayer = GetLayer(iLayer);
    if (pkLayer == nullptr || pkForm == nullptr)
        return false;
    // The layer or m_spLastClicked may hold the last other reference; this one keeps pkForm valid
    // until the comparisons below are done.
    NiRefPtr<UIForm> spForm = pkForm;
    if (m_spLastClicked == pkForm)
        m_spLastClicked = nullptr;
    const bool bRemoved = pkLayer->Remove(pkForm);
    // The modal form is given up only when the form really left the layer; otherwise the mouse
    // buttons would go on to a form that is no longer in it.
    if (bRemoved && m_spModalForm == pkForm)
        m_spModalForm = nullptr;
    return bRemoved;
}

bool CAppUIManager::HideLayer(std::int32_t iLayer)
{
    UILayer* pkLayer = GetLayer(iLayer);
    return pkLayer && pkLayer->HideAll();
}

void CAppUIManager::ClearLayer(std::int32_t iLayer)
{
    // Dropped whichever layer the last clicked form is in. Focus, modal form, popup and stage
    // forms stay as they are; ResetStage and ClearAll are the calls that reset those too.
    m_spLastClicked = nullptr;
    if (UILayer* pkLayer = GetLayer(iLayer))
        pkLayer->RemoveAll();
}

bool CAppUIManager::AddLayoutForms(const char* pcFile, std::int32_t iLayer, bool bTracked)
{
    NiRefPtr<UILayer> spLayer = GetLayer(iLayer);
    if (!spLayer || ms_pfnLayoutReader == nullptr || pcFile == nullptr)
        return false;
    std::vector<NiRefPtr<UIObjectBase>> kObjects;
    // The scope must be open before the reader runs, as the spending it reports afterwards is that
    // of the reading.
    UILoadBudget::Scope kBudget;
    const bool bRead = ms_pfnLayoutReader(pcFile, kObjects);
    // Tested before bRead, so a file that went past the budget is logged as too large even when
    // the reader also reports failure.
    if (kBudget.GetSpent() != UILoadBudget::Limit::NONE)
    {
        // Nothing of a layout past the budget goes into the layer.
        kObjects.clear();
        m_kErrorLog.Write("%s Too Large!! (more than %s)", pcFile, UILoadBudget::Describe(kBudget.GetSpent()));
        return false;
    }
    if (!bRead)
        return false;
    // For a file holding form, form, control, form, the first two are added, the third ends the
    // call with false and the fourth is not reached. A file that reads well but holds no objects
    // gives true.
    for (const NiRefPtr<UIObjectBase>& spObject : kObjects)
    {
        UIForm* pkForm = NiCastTo<UIForm>(spObject.Get());
        if (pkForm == nullptr)
            return false;
        spLayer->Add(pkForm);
        if (bTracked)
            m_kStageForms.push_back(spObject);
    }
    return true;
}

bool CAppUIManager::LoadLayout(const char* pcFile, std::int32_t iLayer)
{
    return AddLayoutForms(pcFile, iLayer, false);
}

bool CAppUIManager::LoadLayoutTracked(const char* pcFile, std::int32_t iLayer)
{
    return AddLayoutForms(pcFile, iLayer, true);
}

bool CAppUIManager::UnloadStageForms(std::int32_t iLayer)
{
    UILayer* pkLayer = GetLayer(iLayer);
    if (pkLayer == nullptr)
        return false;
    std::vector<NiRefPtr<UIObjectBase>> kKept;
    std::vector<NiRefPtr<UIObjectBase>> kForms;
    // The member is emptied first, so nothing that Remove sets off can change the list being
    // walked. The local list also keeps each form alive until the function returns.
    kForms.swap(m_kStageForms);
    for (NiRefPtr<UIObjectBase>& spObject : kForms)
    {
        UIForm* pkForm = NiCastTo<UIForm>(spObject.Get());
        // AddLayoutForms tracks an object only after this same cast has succeeded; anything else
        // would stay tracked here rather than be lost.
        if (pkForm == nullptr)
        {
            kKept.push_back(std::move(spObject));
            continue;
        }
        if (m_spLastClicked == spObject)
            m_spLastClicked = nullptr;
        // The list does not record the layer a form was loaded into, so the caller must pass that
        // same layer. The result is ignored: a form that is not in this layer is forgotten all the
        // same.
        pkLayer->Remove(pkForm);
    }
    m_kStageForms.swap(kKept);
    return true;
}

bool CAppUIManager::LoadStageLayout(const char* pcFile)
{
    // The old stage goes before the new file is opened, so a file that cannot be read leaves layer
    // 1 empty.
    ResetStage();
    return LoadLayout(pcFile, STAGE_LAYER);
}

void CAppUIManager::ClearLayers(const std::int32_t* piLayers, std::int32_t iCount)
{
    // Focus, mouse-over and the input method let go before the layers are emptied, so none is left
    // pointing at a removed form. GetInstancePointer is used so that clearing does not create a
    // manager that is already destroyed.
    if (UIFocusManager* pkFocus = UIFocusManager::GetInstancePointer())
        pkFocus->SetFocus(nullptr);
    if (UIMouseOverManager* pkMouseOver = UIMouseOverManager::GetInstancePointer())
        pkMouseOver->SetMouseOver(nullptr);
    UIPeer::ImeSetDefaultEditBox(nullptr);
    UIPeer::ImeSetEditBox(nullptr);
    m_spModalForm = nullptr;
    m_spPopup = nullptr;
    for (std::int32_t i = 0; i < iCount; i++)
    {
        if (UILayer* pkLayer = GetLayer(piLayers[i]))
            pkLayer->RemoveAll();
    }
    // Emptied whichever layers were passed: after ResetStage, forms tracked in another layer stay
    // there, but UnloadStageForms no longer knows them.
    m_kStageForms.clear();
    m_spLastClicked = nullptr;
}

void CAppUIManager::ResetStage()
{
    const std::int32_t iStage = STAGE_LAYER;
    ClearLayers(&iStage, 1);
}

void CAppUIManager::ClearAll()
{
    ClearLayers(kLayerMakeOrder, LAYER_COUNT);
}

void CAppUIManager::SetModalForm(UIObjectBase* pkForm)
{
    m_spModalForm = pkForm;
}

void CAppUIManager::SetPopup(UIObjectBase* pkPopup)
{
    // Setting the current popup again neither closes nor reopens it, and null on null does
    // nothing.
    if (m_spPopup == pkPopup)
        return;
    NiRefPtr<UIObjectBase> spOld = m_spPopup;
    // The member changes before ClosePopup runs, so a call back into SetPopup from there meets the
    // new popup and does not close the old one twice. spOld keeps the old popup alive until its
    // ClosePopup has returned.
    m_spPopup = pkPopup;
    if (spOld)
        spOld->ClosePopup();
    if (pkPopup != nullptr)
        pkPopup->OnPopupOpen();
}

UIObjectBase* CAppUIManager::FindFormAt(std::int16_t sX, std::int16_t sY, std::int32_t& iLayer) const
{
    // The reverse of the drawing order in Render, so the form found is the one seen on top at that
    // point.
    for (std::int32_t i = 0; i < LAYER_COUNT; i++)
    {
        if (!m_aspLayers[i])
            continue;
        if (UIForm* pkForm = m_aspLayers[i]->FindFormAt(sX, sY))
        {
            iLayer = i;
            return pkForm;
        }
    }
    iLayer = 2;
    return nullptr;
}

UIObjectBase* CAppUIManager::WalkForObjectByID(std::int32_t iID, std::int32_t& iLayer) const
{
    // Objects without an id carry -1, so searching for it would return some unrelated object. On a
    // miss iLayer is left unchanged, so callers must test the pointer before using it.
    if (iID == -1)
        return nullptr;
    for (std::int32_t i = 0; i < LAYER_COUNT; i++)
    {
        if (!m_aspLayers[i])
            continue;
        if (UIObjectBase* pkFound = m_aspLayers[i]->FindObjectByID(iID))
        {
            iLayer = i;
            return pkFound;
        }
    }
    return nullptr;
}

namespace
{
// Adds the first match of every id below an object, in the order of UINode::FindChildByID. The pages of a tab
// pane and the tabs of a tab control are numbered by their place, not by UI ids: as the search skips them
// (UINode::FindChildByIDSkippingPlaces), they are searched through but not cached under their numbers.
template <class Cache>
void CacheTree(UIObjectBase* pkObject, std::int32_t iLayer, Cache& kCache, bool bNumberedByPlace = false)
{
    // try_emplace leaves an existing entry alone, so the object visited first wins: with id 7 in
    // both layer 0 and layer 3, the entry stays the one from layer 0. A node is entered before its
    // children, so it also wins over a descendant with the same id.
    if (!bNumberedByPlace && pkObject->GetID() != -1)
        kCache.try_emplace(pkObject->GetID(), typename Cache::mapped_type{pkObject, iLayer});
    UINode* pkNode = NiCastTo<UINode>(pkObject);
    if (pkNode == nullptr)
        return;
    const bool bPlaces =
        NiIsKindOf(UITabPane::ms_kTypeRecord, pkObject) || NiIsKindOf(UITabControl::ms_kTypeRecord, pkObject);
    const std::uint32_t uiCount = pkNode->GetChildCount();
    for (std::uint32_t i = 0; i < uiCount; i++)
    {
        UIObjectBase* pkChild = pkNode->GetChildAt(i);
        // Nodes go through the recursion, which is told whether they are numbered by place; leaves
        // are entered here, or skipped when their id is only a place number.
        if (NiIsKindOf(UINode::ms_kTypeRecord, pkChild))
            CacheTree(pkChild, iLayer, kCache, bPlaces);
        else if (!bPlaces && pkChild->GetID() != -1)
            kCache.try_emplace(pkChild->GetID(), typename Cache::mapped_type{pkChild, iLayer});
    }
}
} // namespace

void CAppUIManager::RebuildIDCache()
{
    m_kIDCache.clear();
    for (std::int32_t i = 0; i < LAYER_COUNT; i++)
    {
        if (!m_aspLayers[i])
            continue;
        const std::uint32_t uiCount = m_aspLayers[i]->GetFormCount();
        for (std::uint32_t j = 0; j < uiCount; j++)
            CacheTree(m_aspLayers[i]->GetFormAt(j), i, m_kIDCache);
    }
    // The cached pointers hold no references and are good only for this generation. A change of
    // the tree that did not raise the generation would leave them dangling.
    m_uiIDCacheGeneration = UIObjectBase::GetTreeGeneration();
    m_bIDCacheValid = true;
}

UIObjectBase* CAppUIManager::FindObjectByIDInLayer(std::int32_t iID, std::int32_t& iLayer)
{
    if (iID == -1)
        return nullptr;
    // The first lookup after a change pays for a full walk of all layers; further lookups on the
    // unchanged tree share its result.
    if (!m_bIDCacheValid || m_uiIDCacheGeneration != UIObjectBase::GetTreeGeneration())
        RebuildIDCache();
    auto it = m_kIDCache.find(iID);
    if (it == m_kIDCache.end())
        return nullptr;
    iLayer = it->second.m_iLayer;
    return it->second.m_pkObject;
}

UIObjectBase* CAppUIManager::FindObjectByID(std::int32_t iID)
{
    std::int32_t iLayer = 0;
    return FindObjectByIDInLayer(iID, iLayer);
}

UIForm* CAppUIManager::FindFormByID(std::int32_t iID) const
{
    if (iID == -1)
        return nullptr;
    // Asks the layers instead of the cache, because the cache keeps the first object of any kind
    // for an id, which need not be a form.
    for (const NiRefPtr<UILayer>& spLayer : m_aspLayers)
    {
        if (!spLayer)
            continue;
        if (UIForm* pkForm = spLayer->FindFormByID(iID))
            return pkForm;
    }
    return nullptr;
}

UIObjectBase* CAppUIManager::FindObject(const char* pcName)
{
    // An unregistered name becomes -1, for which the lookup gives null, so it is logged just like
    // a registered name that no object carries.
    UIObjectBase* pkFound = FindObjectByID(UIIDRegistry::GetInstance()->GetID(pcName));
    if (pkFound == nullptr)
    {
        // One line per missing name: a control that game code asks for every frame would flood the log.
        const char* pcShown = pcName ? pcName : "(null)";
        // insert reports true in second only when the name was not in the set yet, which limits
        // the log to one line per name.
        if (m_kLoggedMisses.insert(pcShown).second)
            m_kErrorLog.Write("%s Not Exist!!", pcShown);
    }
    return pkFound;
}

UIForm* CAppUIManager::FindForm(const char* pcName) const
{
    // Unlike FindObject, a miss here is not logged.
    return FindFormByID(UIIDRegistry::GetInstance()->GetID(pcName));
}

void CAppUIManager::SetShowHighlightAll(bool bShow)
{
    for (std::int32_t iLayer : kLayerMakeOrder)
    {
        if (m_aspLayers[iLayer])
            m_aspLayers[iLayer]->SetShowHighlightAll(bShow);
    }
}

void CAppUIManager::ToggleVisible(const char* pcName)
{
    const CAppCommandManager* pkCommands = CAppCommandManager::GetInstance();
    CAppCommandBase* pkCommand = pkCommands ? pkCommands->CreateCommand("CID_UITOGGLEVISIBLE") : nullptr;
    if (pkCommand == nullptr)
        return;
    pkCommand->SetArgument(pcName);
    // The object is not toggled within this call; that is left to the command once the queue runs
    // it.
    CAppCommandQueue::GetInstance()->Post(0, pkCommand);
}

void ShowUIByName(const char* pcUID, bool bShow)
{
    // Acts at once, unlike ToggleVisible. A name without an object is logged by FindObject.
    if (UIObjectBase* pkObject = CAppUIManager::GetInstance()->FindObject(pcUID))
        pkObject->SetShow(bShow);
}
