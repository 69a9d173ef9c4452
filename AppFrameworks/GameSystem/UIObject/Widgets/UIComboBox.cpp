/*
 * Ties a text, an arrow button and a hidden list into one drop-down. A press on the text or the
 * arrow ends in Open, which shows or hides the list and, inside a form, brings the frame, the
 * arrow's check and the list's highlight into line with it. The chosen index travels separately: a
 * change of the bound integer item reaches Select through UIComboBoxDataLink::OnNotify, and Select
 * looks the label up in the records behind the list's own data link. The highlight catches up at
 * the next Open.
 */
#include "UIComboBox.h"

#include "CAppScalarData.h"
#include "CAppStructData.h"
#include "UICheckButton.h"
#include "UIFocusManager.h"
#include "UIForm.h"
#include "UIListControl.h"
#include "UIStateImage.h"
#include "UIStaticText.h"

UIComboBox::UIComboBox() = default;

UIComboBox::~UIComboBox()
{
    m_spList = nullptr;
    m_spButton = nullptr;
    m_spText = nullptr;
    m_spFrame = nullptr;
}

void UIComboBox::Draw(NiRenderer* pkRenderer)
{
    if (!IsShow())
        return;
    for (UIObjectBase* pkPart : {m_spFrame.Get(), m_spText.Get(), m_spButton.Get()})
        if (pkPart != nullptr)
            pkPart->Draw(pkRenderer);
}

void UIComboBox::UpdateRect()
{
    UIObjectBase::UpdateRect();
    for (UIObjectBase* pkPart : {m_spFrame.Get(), m_spText.Get(), m_spButton.Get(), m_spList.Get()})
        if (pkPart != nullptr)
            pkPart->UpdateRect();
}

void UIComboBox::ClosePopup()
{
    Open(false);
}

void UIComboBox::CreateObject(NiRefPtr<UIObjectBase>& spOut)
{
    spOut = new UIComboBox;
}

bool UIComboBox::CopyTo(UIObjectBase* pkTarget)
{
    if (!UIObjectBase::CopyTo(pkTarget))
        return false;
    UIComboBox* pkBox = NiCastTo<UIComboBox>(pkTarget);
    if (pkBox == nullptr)
        return false;
    // The returned reference keeps a clone alive until the setter has stored its own; a missing
    // part gives null and leaves the target's part as it was.
    auto CloneOf = [](UIObjectBase* pkPart) {
        NiRefPtr<UIObjectBase> spClone;
        if (pkPart != nullptr)
            pkPart->Clone(spClone);
        return spClone;
    };
    // Going through the setters makes the new box the parent of each clone, resets the frame to
    // its closed picture and hides the list, so a copy of an open box starts with its list hidden.
    if (NiRefPtr<UIObjectBase> spText = CloneOf(m_spText))
        pkBox->SetText(NiCastTo<UIStaticText>(spText.Get()));
    if (NiRefPtr<UIObjectBase> spFrame = CloneOf(m_spFrame))
        pkBox->SetFrameImage(NiCastTo<UIStateImage>(spFrame.Get()));
    if (NiRefPtr<UIObjectBase> spButton = CloneOf(m_spButton))
        pkBox->SetButton(NiCastTo<UICheckButton>(spButton.Get()));
    if (NiRefPtr<UIObjectBase> spList = CloneOf(m_spList))
        pkBox->SetList(NiCastTo<UIListControl>(spList.Get()));
    return true;
}

bool UIComboBox::OnLButtonDown(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    if (!m_spText || !m_spList || !m_spButton)
        return false;
    const UIPoint kPoint = UIPoint::FromLParam(lParam);
    if (m_spText->IsInside(kPoint.x, kPoint.y))
    {
        Open(!m_spList->IsShow());
        return true;
    }
    if (!m_spButton->IsInside(kPoint.x, kPoint.y))
        return false;
    // The arrow is pressed and released at once: it toggles its check and fires its links.
    NiRefPtr<UICheckButton> spButton = GetButton();
    // OnLButtonUp acts only while the button holds the capture, so it is taken here first.
    UIFocusManager::GetInstance()->SetCapture(hWnd, spButton);
    spButton->OnLButtonUp(hWnd, uiMsg, wParam, lParam);
    Open(spButton->GetCheck());
    return true;
}

bool UIComboBox::OnLButtonUp(HWND, UINT, WPARAM, LPARAM)
{
    return m_spList != nullptr;
}

bool UIComboBox::OnMouseMove(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    if (!m_spList)
        return false;
    const UIPoint kPoint = UIPoint::FromLParam(lParam);
    if (m_spButton && m_spButton->IsInside(kPoint.x, kPoint.y))
        m_spButton->OnMouseMove(hWnd, uiMsg, wParam, lParam);
    return true;
}

bool UIComboBox::OnMouseWheel(HWND, UINT, WPARAM, LPARAM)
{
    return false;
}

UIObjectBase* UIComboBox::HitTest(std::int16_t sX, std::int16_t sY)
{
    return UIObjectBase::HitTest(sX, sY);
}

void UIComboBox::SetFrameImage(const NiRefPtr<UIStateImage>& spFrame)
{
    m_spFrame = spFrame.Get();
    if (!spFrame)
        return;
    spFrame->SetParent(this);
    spFrame->SetState(0);
    spFrame->UpdateRect();
}

void UIComboBox::SetText(const NiRefPtr<UIStaticText>& spText)
{
    m_spText = spText.Get();
    if (spText)
        spText->SetParent(this);
}

void UIComboBox::SetButton(const NiRefPtr<UICheckButton>& spButton)
{
    m_spButton = spButton.Get();
    if (spButton)
        spButton->SetParent(this);
}

void UIComboBox::SetList(const NiRefPtr<UIListControl>& spList)
{
    m_spList = spList.Get();
    if (!spList)
        return;
    spList->SetParent(this);
    spList->SetShow(false);
}

UIStateImage* UIComboBox::GetFrameImage() const
{
    return static_cast<UIStateImage*>(m_spFrame.Get());
}

UIStaticText* UIComboBox::GetText() const
{
    return static_cast<UIStaticText*>(m_spText.Get());
}

UICheckButton* UIComboBox::GetButton() const
{
    return static_cast<UICheckButton*>(m_spButton.Get());
}

UIListControl* UIComboBox::GetList() const
{
    return static_cast<UIListControl*>(m_spList.Get());
}

void UIComboBox::Open(bool bOpen)
{
    UIListControl* pkList = GetList();
    if (pkList == nullptr)
        return;
    // Read before anything below can change the list, for the comparison with the box's own index.
    const std::int32_t iListSelected = pkList->GetSelectedIndex();
    pkList->SetShow(bOpen);
    UIForm* pkForm = GetParentForm();
    if (pkForm == nullptr)
        return;
    if (bOpen)
        pkForm->SetTopObject(pkList);
    if (UIStateImage* pkFrame = GetFrameImage())
        pkFrame->SetState(bOpen ? 1 : 0);
    // Needed when the box is opened by its text or closed by ClosePopup, where the arrow was not
    // pressed; after an arrow press it sets the same value again.
    if (UICheckButton* pkButton = GetButton())
        pkButton->SetCheck(bOpen);
    // Closing needs no highlight, and a list already on the right entry keeps its scroll position.
    if (!bOpen || iListSelected == m_iSelectedIndex)
        return;
    if (m_iSelectedIndex < pkList->GetTopIndex() || m_iSelectedIndex > pkList->GetBottomIndex())
        pkList->SetScrollPos(m_iSelectedIndex);
    const std::int32_t iCurrent = pkList->GetCurrentRow();
    // A current row outside 0 to the row count minus 1 is replaced by -1, so SelectRow is not
    // given a stale row number.
    const std::int32_t iPrevious = iCurrent >= 0 && iCurrent < pkList->GetRowCount() ? iCurrent : -1;
    // Rows count from the top visible entry, so the top index is read again after scrolling: entry
    // 12 with top index 10 is row 2. The 64-bit subtraction cannot overflow before it is narrowed.
    pkList->SelectRow(iPrevious, static_cast<std::int32_t>(static_cast<std::int64_t>(m_iSelectedIndex) -
                                                            pkList->GetTopIndex()));
}

bool UIComboBox::IsOpen() const
{
    return m_spList && m_spList->IsShow();
}

void UIComboBox::Select(std::int32_t iIndex)
{
    UIStaticText* pkText = GetText();
    if (pkText == nullptr || !m_spList)
        return;
    const char* pcText = GetItemText(iIndex);
    pkText->SetText(pcText != nullptr ? pcText : "", true);
    // Kept even when no entry has this index: with 5 entries, 7 empties the text and still becomes
    // the selected index.
    m_iSelectedIndex = iIndex;
}

const char* UIComboBox::GetItemText(std::int32_t iIndex) const
{
    const UIListControl* pkList = GetList();
    const CAppStructListData* pkRecords =
        pkList != nullptr ? UIListControlDataLink::GetList(pkList->GetDataLink()) : nullptr;
    // The negative test must come before the cast to unsigned below, which would turn -1 into a
    // huge index.
    if (pkRecords == nullptr || iIndex < 0 || iIndex >= pkRecords->GetCount())
        return nullptr;
    const CAppStructData* pkEntry = pkRecords->GetAt(static_cast<std::uint32_t>(iIndex));
    // Members of other types are passed over on the way to the label; a null record ends the loop
    // at once.
    for (std::uint32_t ui = 0; pkEntry != nullptr && ui < pkEntry->GetMemberCount(); ++ui)
    {
        const CAppDataItem* pkMember = pkEntry->GetMember(ui);
        if (pkMember != nullptr && pkMember->GetDataType() == eSTRING)
            return static_cast<const CAppStringData*>(pkMember)->GetText();
    }
    return nullptr;
}

std::int32_t UIComboBox::GetItemCount() const
{
    const UIListControl* pkList = GetList();
    const CAppStructListData* pkRecords =
        pkList != nullptr ? UIListControlDataLink::GetList(pkList->GetDataLink()) : nullptr;
    return pkRecords != nullptr ? pkRecords->GetCount() : -1;
}

void UIComboBoxDataLink::OnNotify(int32_t, uint32_t, void*)
{
    const CAppDataItem* pkItem = GetSubject(0);
    UIComboBox* pkBox = NiCastTo<UIComboBox>(GetOwner());
    // Items of other types are ignored, so the numeric cast below is reached by integers alone.
    if (pkItem == nullptr || pkBox == nullptr || (pkItem->GetDataType() != eINT && pkItem->GetDataType() != eUINT))
        return;
    pkBox->Select(static_cast<const CAppNumericData*>(pkItem)->GetInt());
}

void UIComboBoxDataLink::SetValue(std::int32_t iIndex)
{
    CAppDataItem* pkItem = GetSubject(0);
    if (pkItem == nullptr || (pkItem->GetDataType() != eINT && pkItem->GetDataType() != eUINT))
        return;
    pkItem->SetIntValue(static_cast<std::uint32_t>(iIndex));
}
