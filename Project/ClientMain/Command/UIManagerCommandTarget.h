// UIManagerCommandTarget: the UI commands' face of the real UI: lookups through the UI manager and the name
// registry, visibility, raising forms in their layer, scrolling, sub-forms and popups on the object model. The
// widgets that are not part of the UI yet (state images, check buttons, edit box texts, message boxes, the
// amount dialog, the button menu) are left alone and their lookups answer nothing. The client's start-up
// installs one (UICommandTarget::Set). Main thread only.
#pragma once

#include "UICommandTarget.h"

class UIManagerCommandTarget : public UICommandTarget
{
public:
    std::int32_t GetID(const char* pcName) override;
    UIObjectBase* FindObjectByID(std::int32_t iID) override;
    UIObjectBase* FindObject(const char* pcName) override;
    UIObjectBase* FindForm(const char* pcName) override;
    bool IsForm(UIObjectBase* pkObject) override;
    bool IsShown(UIObjectBase* pkObject) override;
    void SetShow(UIObjectBase* pkObject, bool bShow) override;
    void BringToTop(UIObjectBase* pkObject) override;
    void ScrollUp(UIObjectBase* pkObject) override;
    void ScrollDown(UIObjectBase* pkObject) override;
    void SetScrollPos(UIObjectBase* pkObject, double dPosition) override;
    void StepStateImage(UIObjectBase* pkObject, bool bNext) override;
    void ToggleCheck(UIObjectBase* pkObject) override;
    bool IsEditBox(UIObjectBase* pkObject) override;
    const char* GetEditText(UIObjectBase* pkObject) override;
    void RestoreEditText(UIObjectBase* pkObject) override;
    void GetSize(UIObjectBase* pkObject, std::int32_t& iWidth, std::int32_t& iHeight) override;
    void SetPos(UIObjectBase* pkObject, std::int16_t sX, std::int16_t sY) override;
    std::int32_t ShowMessageBox(const char* pcTitle, const char* pcText, std::int32_t iKind, std::int32_t iPosition,
                                bool bModal) override;
    void CloseMessageBox(std::int32_t iID) override;
    void ShowSubForm(UIObjectBase* pkForm, bool bShow) override;
    void SetChildPopup(UIObjectBase* pkForm, UIObjectBase* pkPopup) override;
    void SetPopup(UIObjectBase* pkForm) override;
    void CloseCalculator() override;
    void CloseButtonMenu() override;
    std::int32_t RegisterID(const char* pcName) override;
    UIObjectBase* FindObjectAndLayer(std::int32_t iID, std::int32_t& iLayer) override;
    void BringToTopOfLayer(UIObjectBase* pkObject, std::int32_t iLayer) override;
    bool IsTopLevelForm(UIObjectBase* pkObject) override;
    const char* GetName(UIObjectBase* pkObject) override;
    bool LinkMessageBoxButton(std::int32_t iBoxID, bool bLeft, std::int32_t iCommandID, const char* pcParam) override;
    bool BeginButtonMenu(const char* pcTitle) override;
    bool AddButtonMenuItem(const char* pcText, std::int32_t iCommandID, const char* pcParam) override;
    bool ShowButtonMenu(std::int16_t sX, std::int16_t sY, bool bModal) override;
    bool IsMenuBar(UIObjectBase* pkObject) override;
    UIObjectBase* ShowPopupMenu(const char* pcDefinition, std::int32_t iID, const char* pcAnchor) override;
    bool IsListControl(UIObjectBase* pkObject) override;
    std::int32_t GetListSelectedIndex(UIObjectBase* pkObject) override;
    std::int32_t GetListTopIndex(UIObjectBase* pkObject) override;
    std::int32_t GetListSelectedRow(UIObjectBase* pkObject) override;
    std::int32_t GetListRowCount(UIObjectBase* pkObject) override;
    bool ShowMessageBoxWithID(std::int32_t iID, const char* pcTitle, const char* pcText, std::int32_t iKind,
                              std::int32_t iPosition, bool bModal) override;
    void CloseAllMessageBoxes() override;
    void ReleaseMouseOver() override;
    std::int32_t GetListHoverRow(UIObjectBase* pkObject) override;
    // Duel and party battle (family 25).
    bool SetMessageBoxCountDown(std::int32_t iBoxID, bool bRight, float fSeconds) override;
};
