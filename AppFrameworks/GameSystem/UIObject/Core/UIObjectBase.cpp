/*
 * Implements the common behaviour of UI controls: placement on the screen, alpha pulsing, default
 * input answers, cloning, and cleanup of links and handles. A change of position or size first
 * alters the layout rectangle, which is relative to the parent; UpdateRect then derives the screen
 * rectangle used by hit tests. Since that step reads the parent's stored screen rectangle, a
 * parent has to be updated before its children. Cloning runs through the virtual CreateObject and
 * CopyTo, so a derived class takes part by overriding both. Plain pointers between objects are
 * handles chained on their target, which the target's destructor empties.
 */
#include "UIObjectBase.h"
#include "UIPeerCalls.h"

#include <cassert>
#include <cmath>

#include "UICommandLink.h"
#include "UIDataLink.h"
#include "UIFocusManager.h"
#include "UIForm.h"
#include "UIIDRegistry.h"
#include "UILoadBudget.h"
#include "UIMouseOverManager.h"
#include "UIResizeLayout.h"
#include "UIStaticImage.h"

// Both sizes stay zero until SetScreenSize runs. Meanwhile SetPosition applies no right or bottom
// limit, and an object without a parent is aligned against an empty rectangle.
std::int16_t UIObjectBase::ms_sScreenWidth = 0;
std::int16_t UIObjectBase::ms_sScreenHeight = 0;
std::uint32_t UIObjectBase::ms_uiTreeGeneration = 0;

// Unlinks this handle from its old object's list, then puts it at the head of the new object's
// list. The list is doubly linked, so neither step has to search.
void UIObjectHandle::Reset(UIObjectBase* pkObject)
{
    if (pkObject == m_pkObject)
        return;
    if (m_pkObject != nullptr)
    {
        // A handle without a predecessor is the head, so the object's own list pointer has to move
        // on instead.
        if (m_pkPrev != nullptr)
            m_pkPrev->m_pkNext = m_pkNext;
        else
            m_pkObject->m_pkHandles = m_pkNext;
        if (m_pkNext != nullptr)
            m_pkNext->m_pkPrev = m_pkPrev;
        // The insertion below sets m_pkNext but leaves m_pkPrev alone, so a stale predecessor left
        // here would make the new head look like a middle element.
        m_pkPrev = m_pkNext = nullptr;
    }
    m_pkObject = pkObject;
    if (pkObject != nullptr)
    {
        m_pkNext = pkObject->m_pkHandles;
        if (m_pkNext != nullptr)
            m_pkNext->m_pkPrev = this;
        pkObject->m_pkHandles = this;
    }
}

UIObjectBase::UIObjectBase() : m_kName("NONAME")
{
    // Every object made during a layout load counts against its budget; the loaders check it.
    UILoadBudget::ChargeObjects(1);
}

UIObjectBase::~UIObjectBase()
{
    // The image, links and anchors are released first, while the handles to this object are still
    // attached; the loop further down detaches them.
    ReleaseHighlightImage();
    SetDataLink(nullptr);
    ClearCommandLinks();
    ClearResizeAnchors();
    // CopyTo gives a clone the same id as its source, so a clone's end must not unregister an id
    // that the source still uses.
    if (!m_bClone)
    {
        // Template ids carry bit 31, which the release by id ignores: template names stay registered.
        if (UIIDRegistry* pkRegistry = UIIDRegistry::GetInstancePointer())
            pkRegistry->UnregisterID(m_iID);
    }
    // The mouse-over and capture checks compare against this object, so they must come before the
    // loop that nulls the handles. Either manager may already be gone, hence the pointer tests.
    if (UIMouseOverManager* pkMouseOver = UIMouseOverManager::GetInstancePointer())
    {
        if (pkMouseOver->IsMouseOver(this))
            pkMouseOver->ClearMouseOver();
    }
    if (UIFocusManager* pkFocus = UIFocusManager::GetInstancePointer())
    {
        if (pkFocus->IsCapture(this))
            pkFocus->ReleaseCapture();
    }
    // Every other plain pointer to this object (focus, saved focus, last edit box, children's parent, anchors)
    // is a handle and becomes null here.
    while (m_pkHandles != nullptr)
        m_pkHandles->Reset(nullptr);
    // Tells lookup caches that the tree changed, so they do not keep answering with this object.
    TouchTree();
}

void UIObjectBase::Draw(NiRenderer* pkRenderer)
{
    if (m_bShow)
        DrawHighlight(pkRenderer);
}

void UIObjectBase::Update(float fTime, float fDelta)
{
    // The sine swings between -1 and 1, so the highlight's alpha runs from 0 to 0.5 and the object
    // stays visible beneath it.
    if (m_spHighlightImage)
        m_spHighlightImage->SetAlpha((std::sin(6.0f * fTime) + 1.0f) / 4.0f);
    if (m_bBlink)
    {
        m_bWasBlinking = true;
        // Here the range is the full 0 to 1. The value is stored as well as passed on because the
        // base SetAlpha does nothing, and GetAlpha answers the stored one.
        m_fAlpha = (std::sin(6.0f * fTime) + 1.0f) / 2.0f;
        SetAlpha(m_fAlpha);
    }
    else if (m_bWasBlinking)
    {
        // Runs once after the blink ends: the object may have stopped at any alpha, so it is made
        // opaque again. Clearing m_bWasBlinking then leaves later alpha changes alone.
        m_fAlpha = 1.0f;
        SetAlpha(1.0f);
        m_bWasBlinking = false;
    }
}

bool UIObjectBase::SetPosition(std::int16_t& sDX, std::int16_t& sDY)
{
    // A zero move returns before UpdateRect and leaves the last move as it was.
    if (sDX == 0 && sDY == 0)
        return true;
    std::int16_t sMoveX = sDX;
    // A move that would cross the left edge is dropped whole, not shortened; the top edge works
    // the same way.
    if (m_kScreenRect.m_sLeft + sDX < 0)
        sMoveX = 0;
    // Past the right edge the move is cut to the space left: with a width of 800, a right side at
    // 790 and a move of 30, the object moves 10. A width of zero means no limit.
    if (ms_sScreenWidth != 0 && m_kScreenRect.m_sRight + sDX > ms_sScreenWidth)
        sMoveX = static_cast<std::int16_t>(ms_sScreenWidth - m_kScreenRect.m_sRight);
    std::int16_t sMoveY = sDY;
    if (m_kScreenRect.m_sTop + sDY < 0)
        sMoveY = 0;
    if (ms_sScreenHeight != 0 && m_kScreenRect.m_sBottom + sDY > ms_sScreenHeight)
        sMoveY = static_cast<std::int16_t>(ms_sScreenHeight - m_kScreenRect.m_sBottom);
    // Every move is applied, also one equal to the last: a form dragged at a steady speed gets such moves.
    ApplyMove(sMoveX, sMoveY);
    UpdateRect();
    // The caller gets the move really applied, so it can shift other things by the same amount.
    sDX = sMoveX;
    sDY = sMoveY;
    return true;
}

void UIObjectBase::ApplyMove(std::int16_t sDX, std::int16_t sDY)
{
    m_kLastMove = UIPoint(sDX, sDY);
    m_kRect.Offset(sDX, sDY);
}

void UIObjectBase::UpdateRect()
{
    UIObjectBase* pkParent = m_kParent.Get();
    // Alignment and the final offset are measured against the parent's screen rectangle as last
    // computed, or against the whole UI screen when there is no parent.
    const UIRect kReference = pkParent ? pkParent->m_kScreenRect : UIRect(0, 0, ms_sScreenWidth, ms_sScreenHeight);
    if (m_iVerticalAlign != ALIGN_NONE || m_iHorizontalAlign != ALIGN_NONE)
    {
        const std::int16_t sW = m_kRect.GetWidth();
        const std::int16_t sH = m_kRect.GetHeight();
        std::int16_t sLeft = m_kRect.m_sLeft;
        std::int16_t sTop = m_kRect.m_sTop;
        switch (m_iVerticalAlign)
        {
        case ALIGN_TOP:
            sTop = 0;
            break;
        case ALIGN_BOTTOM:
            // With a reference height of 600 and an object 100 high, bottom alignment gives a top
            // of 500 and centering gives 250. The result is relative to the reference, not to the
            // screen.
            sTop = static_cast<std::int16_t>(kReference.GetHeight() - sH);
            break;
        case ALIGN_CENTER:
            sTop = static_cast<std::int16_t>((kReference.GetHeight() - sH) / 2);
            break;
        default:
            break;
        }
        switch (m_iHorizontalAlign)
        {
        case ALIGN_LEFT:
            sLeft = 0;
            break;
        case ALIGN_RIGHT:
            sLeft = static_cast<std::int16_t>(kReference.GetWidth() - sW);
            break;
        case ALIGN_CENTER:
            sLeft = static_cast<std::int16_t>((kReference.GetWidth() - sW) / 2);
            break;
        default:
            break;
        }
        // An aligned axis is computed afresh at each pass, so a position set earlier on that axis,
        // for instance by ApplyMove, does not survive.
        m_kRect.Set(sLeft, sTop, sW, sH);
        m_kRect.Offset(m_kAlignOffset.x, m_kAlignOffset.y);
        m_kAppliedAlignOffset = m_kAlignOffset;
    }
    else if (!(m_kAppliedAlignOffset == m_kAlignOffset))
    {
        // Without an alignment nothing resets the position, so the offsets are added once, not at every pass.
        m_kRect.Offset(static_cast<std::int16_t>(m_kAlignOffset.x - m_kAppliedAlignOffset.x),
                       static_cast<std::int16_t>(m_kAlignOffset.y - m_kAppliedAlignOffset.y));
        // Remembers what has been added, so that just the difference is applied next time: after
        // an offset of 10, a change to 15 moves the object by 5, and a further pass by nothing.
        m_kAppliedAlignOffset = m_kAlignOffset;
    }
    // Turns parent-relative into screen coordinates: a layout left of 20 in a parent whose screen
    // left is 100 gives 120.
    m_kScreenRect = m_kRect;
    m_kScreenRect.Offset(kReference.m_sLeft, kReference.m_sTop);
}

void UIObjectBase::OnFocusIn()
{
    m_bFocused = true;
}

void UIObjectBase::OnFocusOut()
{
    m_bFocused = false;
}

void UIObjectBase::SetDisable(bool bDisable)
{
    m_bDisable = bDisable;
}

// The base UpdateRect does not read the clipping flag; the call is virtual, so a class that clips
// can react at once.
void UIObjectBase::SetClipping(bool bClipping)
{
    m_bClipping = bClipping;
    UpdateRect();
}

void UIObjectBase::OnPopupOpen() {}

void UIObjectBase::ClosePopup() {}

// A derived class must override this to be cloneable: Clone rejects a plain UIObjectBase made for
// an object of another class.
void UIObjectBase::CreateObject(NiRefPtr<UIObjectBase>& spOut)
{
    spOut = new UIObjectBase;
}

// Copies a chosen set of fields. The data link, resize anchors, align offsets and the shown and
// locked flags stay as the target has them, so a new field is cloned only if it is added here or
// in an override.
bool UIObjectBase::CopyTo(UIObjectBase* pkTarget)
{
    // Copying onto itself must be refused: the command links would be deleted below and then
    // cloned from the deleted list.
    if (pkTarget == nullptr || pkTarget == this)
        return false;
    pkTarget->m_iID = m_iID;
    pkTarget->m_kName = m_kName;
    pkTarget->m_bFocusEnable = m_bFocusEnable;
    pkTarget->m_kScreenRect = m_kScreenRect;
    pkTarget->m_kRect = m_kRect;
    // This sets the parent handle alone; entering the copy in the parent's children is left to the
    // caller.
    pkTarget->m_kParent = m_kParent.Get();
    pkTarget->m_bFocused = m_bFocused;
    pkTarget->m_bDisable = m_bDisable;
    pkTarget->m_bShowHighlight = m_bShowHighlight;
    // The copy gets an image of its own, parented to itself. SetParent recomputes the image's
    // screen rectangle from the target's, so the rectangles had to be copied before this. If the
    // image cannot be cloned, the target ends up with none.
    if (m_bShowHighlight && m_spHighlightImage)
    {
        NiRefPtr<UIObjectBase> spImage;
        m_spHighlightImage->Clone(spImage);
        if (spImage)
            spImage->SetParent(pkTarget);
        pkTarget->m_spHighlightImage = spImage;
    }
    pkTarget->m_kLastMove = m_kLastMove;
    pkTarget->m_bTooltipKeyword = m_bTooltipKeyword;
    pkTarget->m_kTooltipText = m_kTooltipText;
    pkTarget->m_iVerticalAlign = m_iVerticalAlign;
    pkTarget->m_iHorizontalAlign = m_iHorizontalAlign;
    pkTarget->m_bTemplate = m_bTemplate;
    // The list is owned by its object, so the target's old one is deleted and the source's is
    // cloned rather than shared.
    delete pkTarget->m_pkCommandLinks;
    pkTarget->m_pkCommandLinks = m_pkCommandLinks ? m_pkCommandLinks->Clone() : nullptr;
    // The copy's layout rectangle already holds whatever offsets this object added.
    pkTarget->m_kAppliedAlignOffset = pkTarget->m_kAlignOffset;
    // The target has taken over an id, which lookup caches must notice.
    TouchTree();
    return true;
}

// False means not handled. The base mouse and key handlers all answer this, so a control overrides
// just the ones it reacts to.
bool UIObjectBase::OnLButtonDown(HWND, UINT, WPARAM, LPARAM)
{
    return false;
}

bool UIObjectBase::OnLButtonUp(HWND, UINT, WPARAM, LPARAM)
{
    return false;
}

bool UIObjectBase::OnLButtonDblClk(HWND, UINT, WPARAM, LPARAM)
{
    return false;
}

bool UIObjectBase::OnMouseReserved1(HWND, UINT, WPARAM, LPARAM)
{
    return false;
}

bool UIObjectBase::OnMouseReserved2(HWND, UINT, WPARAM, LPARAM)
{
    return false;
}

bool UIObjectBase::OnMouseReserved3(HWND, UINT, WPARAM, LPARAM)
{
    return false;
}

bool UIObjectBase::OnRButtonDown(HWND, UINT, WPARAM, LPARAM)
{
    return false;
}

bool UIObjectBase::OnRButtonUp(HWND, UINT, WPARAM, LPARAM)
{
    return false;
}

bool UIObjectBase::OnRButtonDblClk(HWND, UINT, WPARAM, LPARAM)
{
    return false;
}

bool UIObjectBase::OnMouseMove(HWND, UINT, WPARAM, LPARAM)
{
    return false;
}

bool UIObjectBase::OnMouseWheel(HWND, UINT, WPARAM, LPARAM)
{
    return false;
}

bool UIObjectBase::OnKeyDown(std::int32_t)
{
    return false;
}

// Accepts the drop without using the icon or the position; the drag is ended only when there is
// drag information.
bool UIObjectBase::OnDrop(UIDragIconInfo* pkDrag, std::int16_t, std::int16_t)
{
    if (pkDrag != nullptr)
        UIPeer::DragDropEnd();
    return true;
}

// The layout rectangle keeps its values but now counts from the new parent, so the screen
// rectangle must be recomputed.
void UIObjectBase::SetParent(UIObjectBase* pkParent)
{
    m_kParent = pkParent;
    UpdateRect();
}

UIObjectBase* UIObjectBase::GetParent() const
{
    return m_kParent.Get();
}

// Unlike IsInside, this ignores the lock: a locked object can still be hit.
UIObjectBase* UIObjectBase::HitTest(std::int16_t sX, std::int16_t sY)
{
    return m_bShow && !m_bDisable && m_kScreenRect.Contains(sX, sY) ? this : nullptr;
}

void UIObjectBase::SetRect(const UIRect& kRect)
{
    m_kRect = kRect;
    // The resize layout is told after the new layout rectangle is stored but before UpdateRect, so
    // at that moment this object's screen rectangle may still be the old one.
    if (m_pkResizeLayout != nullptr)
        m_pkResizeLayout->OnOwnerResized();
    UpdateRect();
}

void UIObjectBase::UpdateData()
{
    if (m_pkDataLink != nullptr)
        m_pkDataLink->OnNotify(0, 0, nullptr);
}

bool UIObjectBase::SetScrollDataLink(const char*, std::int32_t)
{
    return false;
}

void UIObjectBase::ScrollUp() {}

void UIObjectBase::ScrollDown() {}

void UIObjectBase::SetScrollPos(double) {}

bool UIObjectBase::IsDataTypeSupported(nsDataType)
{
    return false;
}

bool UIObjectBase::OnDataChanged(CAppDataItem* pkItem)
{
    if (pkItem != nullptr)
        IsDataTypeSupported(pkItem->GetDataType());
    return false;
}

// The base neither applies nor stores the value. A control that overrides this keeps it with
// SetStoredAlpha if GetAlpha is to answer it.
void UIObjectBase::SetAlpha(float) {}

float UIObjectBase::GetAlpha() const
{
    return m_fAlpha;
}

void UIObjectBase::UpdateHighlightRect()
{
    if (m_spHighlightImage)
        m_spHighlightImage->UpdateRect();
}

// The name is looked up now and kept, so a name registered for this id later is not picked up
// until SetID is called again.
void UIObjectBase::SetID(std::int32_t iID)
{
    m_iID = iID;
    const UIIDRegistry* pkRegistry = UIIDRegistry::GetInstance();
    const char* pcName = pkRegistry->GetName(iID);
    m_kIDName = pcName;
    TouchTree();
}

void UIObjectBase::SetName(const char* pcName)
{
    assert(pcName && "pcName");
    if (pcName != nullptr)
        m_kName = pcName;
}

// Goes through the virtual SetRect, so overrides and the resize layout also hear of a pure move.
void UIObjectBase::SetPos(std::int16_t sX, std::int16_t sY)
{
    UIRect kRect = m_kRect;
    kRect.MoveTo(sX, sY);
    SetRect(kRect);
}

void UIObjectBase::SetSize(std::int16_t sWidth, std::int16_t sHeight)
{
    UIRect kRect;
    kRect.Set(m_kRect.m_sLeft, m_kRect.m_sTop, sWidth, sHeight);
    SetRect(kRect);
}

// Takes effect at the next UpdateRect, not here.
void UIObjectBase::SetAlign(std::int32_t iVertical, std::int32_t iHorizontal)
{
    m_iVerticalAlign = iVertical;
    m_iHorizontalAlign = iHorizontal;
}

void UIObjectBase::GetAlign(std::int32_t& iVertical, std::int32_t& iHorizontal) const
{
    iVertical = m_iVerticalAlign;
    iHorizontal = m_iHorizontalAlign;
}

void UIObjectBase::SetDataLink(UIDataLink* pkLink)
{
    // Setting the present link again must not reach the delete below, which would destroy the link
    // being kept. It just renews the owner.
    if (pkLink == m_pkDataLink)
    {
        if (pkLink != nullptr)
            pkLink->SetOwner(this);
        return;
    }
    // The member is switched before the old link is deleted, so code reached from that link's
    // destructor already sees the new one.
    UIDataLink* pkOld = m_pkDataLink;
    m_pkDataLink = pkLink;
    delete pkOld;
    if (pkLink != nullptr)
        pkLink->SetOwner(this);
}

void UIObjectBase::AddCommandLink(std::int32_t iCommandID, const char* pcParam)
{
    if (iCommandID == -1)
        return;
    if (m_pkCommandLinks == nullptr)
        m_pkCommandLinks = new UICommandLinkList;
    m_pkCommandLinks->Add(new UICommandLink(iCommandID, pcParam));
}

void UIObjectBase::ClearCommandLinks()
{
    delete m_pkCommandLinks;
    m_pkCommandLinks = nullptr;
}

UICommandLink* UIObjectBase::GetCommandLink(std::uint32_t uiIndex) const
{
    return m_pkCommandLinks ? m_pkCommandLinks->GetAt(uiIndex) : nullptr;
}

std::uint32_t UIObjectBase::ExecuteCommandLinks(const char* pcParam, bool bForce) const
{
    return m_pkCommandLinks ? m_pkCommandLinks->Execute(pcParam, bForce) : 0;
}

void UIObjectBase::AddResizeAnchor(UIObjectBase* pkObject, const UIResizeRect& kFactors)
{
    if (m_pkResizeLayout == nullptr)
        m_pkResizeLayout = new UIResizeLayout(this);
    m_pkResizeLayout->AddAnchor(pkObject, kFactors);
}

void UIObjectBase::AddResizeAnchor(UIObjectBase* pkObject, float fLeft, float fTop, float fRight, float fBottom)
{
    AddResizeAnchor(pkObject, UIResizeRect(fLeft, fTop, fRight, fBottom));
}

void UIObjectBase::ClearResizeAnchors()
{
    delete m_pkResizeLayout;
    m_pkResizeLayout = nullptr;
}

bool UIObjectBase::IsInside(std::int16_t sX, std::int16_t sY) const
{
    return m_bShow && !m_bDisable && !m_bLocked && m_kScreenRect.Contains(sX, sY);
}

// Uses the stored screen rectangle, whereas ScreenToLocal walks the layout rectangles; the two can
// differ while a screen rectangle is out of date or was set through SetScreenRect.
void UIObjectBase::ToLocal(UIPoint& kPoint) const
{
    kPoint.x = static_cast<std::int16_t>(kPoint.x - m_kScreenRect.m_sLeft);
    kPoint.y = static_cast<std::int16_t>(kPoint.y - m_kScreenRect.m_sTop);
}

// With this object at left 10, its parent at 20 and a form at 100, a local left of 5 becomes 135.
// Stored screen rectangles play no part.
UIRect UIObjectBase::LocalToScreen(const UIRect& kRect) const
{
    UIRect kOut = kRect;
    for (const UIObjectBase* pkWalk = this; pkWalk; pkWalk = pkWalk->m_kParent.Get())
        kOut.Offset(pkWalk->m_kRect.m_sLeft, pkWalk->m_kRect.m_sTop);
    return kOut;
}

UIPoint UIObjectBase::ScreenToLocal(const UIPoint& kPoint) const
{
    UIPoint kOut = kPoint;
    for (const UIObjectBase* pkWalk = this; pkWalk; pkWalk = pkWalk->m_kParent.Get())
    {
        kOut.x = static_cast<std::int16_t>(kOut.x - pkWalk->m_kRect.m_sLeft);
        kOut.y = static_cast<std::int16_t>(kOut.y - pkWalk->m_kRect.m_sTop);
    }
    return kOut;
}

// An object without a parent has depth 0, its direct child depth 1.
std::int32_t UIObjectBase::GetDepth() const
{
    std::int32_t iDepth = 0;
    for (const UIObjectBase* pkWalk = m_kParent.Get(); pkWalk; pkWalk = pkWalk->m_kParent.Get())
        iDepth++;
    return iDepth;
}

UIForm* UIObjectBase::GetParentForm()
{
    for (UIObjectBase* pkWalk = this; pkWalk; pkWalk = pkWalk->m_kParent.Get())
    {
        // The test is for the exact class, so an object of a class derived from UIForm is passed
        // over and the walk goes on upward. A match makes the cast valid.
        if (NiIsExactKindOf(UIForm::ms_kTypeRecord, pkWalk))
            return static_cast<UIForm*>(pkWalk);
    }
    return nullptr;
}

void UIObjectBase::CreateHighlightImage()
{
    // The old image goes first, so an object with an empty screen rectangle ends up without a
    // highlight instead of with an outdated one.
    ReleaseHighlightImage();
    if (m_kScreenRect.IsEmpty())
        return;
    NiRefPtr<UIStaticImage> spImage = new UIStaticImage;
    spImage->SetRect(spImage->GetRect());
    spImage->SetParent(this);
    // The picture takes the size the object has at this moment and starts opaque white; Update
    // then pulses its alpha.
    spImage->CreateSolid(m_kScreenRect.GetWidth(), m_kScreenRect.GetHeight(), 1.0f, 1.0f, 1.0f, 1.0f);
    m_spHighlightImage = spImage;
}

void UIObjectBase::ReleaseHighlightImage()
{
    m_spHighlightImage = nullptr;
}

void UIObjectBase::DrawHighlight(NiRenderer* pkRenderer)
{
    if (m_bShowHighlight && m_spHighlightImage)
        m_spHighlightImage->Draw(pkRenderer);
}

void UIObjectBase::Clone(NiRefPtr<UIObjectBase>& spOut)
{
    // A load's spent budget makes no more clones, and a clone that spent it on the way is dropped whole.
    spOut = nullptr;
    if (UILoadBudget::IsSpent())
        return;
    // The constructor charges the load budget, and CopyTo may clone a highlight image that charges
    // it again. This is why the budget is checked once more after the copy.
    CreateObject(spOut);
    if (!spOut)
        return;
    // A class that makes no object of its own would copy into a bare base object. A class may clone into another
    // class (a dynamic image clones into a static image); its CopyTo checks the target's kind.
    const bool bBareBase = NiIsExactKindOf(UIObjectBase::ms_kTypeRecord, spOut.Get()) &&
                           !NiIsExactKindOf(UIObjectBase::ms_kTypeRecord, this);
    if (bBareBase || !CopyTo(spOut) || UILoadBudget::IsSpent())
    {
        spOut = nullptr;
        return;
    }
    // The copy carries its source's id; this mark keeps its destructor from unregistering it.
    spOut->m_bClone = true;
}

// Stores the size alone. Existing objects keep their screen rectangles until their own UpdateRect
// runs.
void UIObjectBase::SetScreenSize(std::int16_t sWidth, std::int16_t sHeight)
{
    ms_sScreenWidth = sWidth;
    ms_sScreenHeight = sHeight;
}
