// CAppClientGuildWindowLinks: the client's answer to the UI the guild systems drive (CAppGuildWindows): forms and
// controls are found by name through the UI manager, message boxes are opened by the message-box manager with
// their command links resolved through the command registry, forms are placed by CmdSetAlignPosition. A name the
// UI does not hold, or a control of another class, changes nothing. Installed with the guild system. Main thread.
#pragma once

#include "CAppGuildWindows.h"

class CAppClientGuildWindowLinks : public CAppGuildWindows
{
public:
    static void Install();
    static void Uninstall();

    std::int32_t ShowBox(const char* pcTitle, const char* pcText, std::int32_t iKind, std::int32_t iPosition,
                         bool bModal, const Links& kLeft, const Links& kRight) override;
    std::int32_t ShowEditBox(const char* pcText, std::int32_t iKind, std::int32_t iPosition, bool bModal,
                             std::uint32_t uiMaxUnits, const Links& kLeft, const Links& kRight) override;
    void SetBoxCountDown(std::int32_t iBox, float fSeconds, bool bFireRight) override;
    bool IsBoxOpen(std::int32_t iBox) override;
    std::string GetBoxEditText(std::int32_t iBox) override;
    void SetBoxEditText(std::int32_t iBox, const char* pcText) override;
    void CloseBox(std::int32_t iBox) override;
    bool HasForm(const char* pcForm) override;
    bool IsFormShown(const char* pcForm) override;
    void ShowForm(const char* pcForm, bool bShow) override;
    void AlignForm(const char* pcAlignment, bool bPosted) override;
    bool HasControl(const char* pcForm, const char* pcControl) override;
    void ShowControl(const char* pcForm, const char* pcControl, bool bShow) override;
    void EnableControl(const char* pcForm, const char* pcControl, bool bEnable) override;
    void SetControlText(const char* pcForm, const char* pcControl, const char* pcText) override;
    std::string GetControlText(const char* pcForm, const char* pcControl) override;
    void SetButton(const char* pcForm, const char* pcControl, const char* pcCaption, const char* pcCommand,
                   const char* pcArgument) override;
    void SetButtonLinks(const char* pcForm, const char* pcControl, const Links& kLinks) override;
    void CheckControl(const char* pcForm, const char* pcControl, bool bChecked) override;
    bool IsControlChecked(const char* pcForm, const char* pcControl) override;
    void LockControl(const char* pcForm, const char* pcControl, bool bLocked) override;
    std::int32_t GetSelectedRow(const char* pcForm, const char* pcList) override;
    void PrepareEdit(const char* pcForm, const char* pcEdit, std::uint32_t uiMaxUnits) override;
    bool GetIconGrid(const char* pcForm, const char* pcArray, std::int32_t& iColumns, std::int32_t& iRows) override;
    void SetIconArrayCount(const char* pcForm, const char* pcArray, std::int32_t iCount) override;
    void SetScrollRange(const char* pcForm, const char* pcScroll, std::int32_t iMax) override;
};
