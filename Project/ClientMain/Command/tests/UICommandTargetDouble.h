// A UI double for the command tests: objects by id and name, with the class tests the real UI makes, and the
// calls that change more than an object's own state kept as lines.
#pragma once

#include "UICommandTarget.h"
#include "UIObjectBase.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

// A UI control of the double: the real control base plus the state the commands change.
class UIDoubleObject : public UIObjectBase
{
public:
    // Stands in for the class tests of the real UI. The methods compare kinds for equality, so a
    // kind matches only itself: an ANIMATED_STATE_IMAGE fails the STATE_IMAGE test in
    // StepStateImage.
    enum Kind
    {
        PLAIN,
        FORM,
        CHECK_BUTTON,
        STATE_IMAGE,
        ANIMATED_STATE_IMAGE, // derived from the state image: not stepped
        EDIT_BOX,
        LIST,
        MENU_BAR
    };
    UIDoubleObject(std::int32_t iID, Kind eKind) : UIObjectBase(), m_iID(iID), m_eKind(eKind) {}
    std::int32_t m_iID;
    Kind m_eKind;
    bool m_bShown = false;
    bool m_bChecked = false;
    int m_iState = 0;
    // A count, not a last index: with 3, m_iState runs from 0 to 2.
    int m_iStateCount = 3;
    std::string m_kText;
    std::string m_kOriginal = "original";
    std::int32_t m_iWidth = 200, m_iHeight = 100;
    // SetPos overwrites both. The -1 start lets a test tell a move to 0,0 from no move.
    std::int16_t m_sX = -1, m_sY = -1;
    bool m_bSubFormShown = false;
    // The address 1 is a marker, not an object, and must not be dereferenced. It differs from
    // nullptr, so a test can tell a popup cleared by SetChildPopup from one that was not touched.
    UIObjectBase* m_pkChildPopup = reinterpret_cast<UIObjectBase*>(1);
    std::string m_kName;
    std::int32_t m_iLayer = 2; // the UI layer that holds it (5: none)
    // Read by IsTopLevelForm alone; it has no effect on lookups.
    bool m_bHasParent = false;
    // List controls: selected data index, top index, selected row, visible rows.
    std::int32_t m_iSelected = -1, m_iTop = 0, m_iSelectedRow = -1, m_iRows = 5, m_iHoverRow = -1;
};

// Names lead to ids through m_kNames and ids to objects through m_kObjects, so a name finds
// nothing until an object with its id is added. Calls that change one control write to its fields;
// calls such as scrolling, message boxes and menus append a line to m_kCalls, where a test can
// check both their arguments and their order.
class UIDouble : public UICommandTarget
{
public:
    // The cast is unchecked and the callers use the result at once, so the pointer must be
    // non-null and must come from Add.
    static UIDoubleObject* Of(UIObjectBase* pkObject) { return static_cast<UIDoubleObject*>(pkObject); }
    // The objects sit behind unique_ptr, so the returned pointer stays good while the vector
    // grows. Adding an id twice leaves the first object as the one lookups find; adding a name
    // twice points the name at the newer id.
    UIDoubleObject* Add(std::int32_t iID, UIDoubleObject::Kind eKind, const std::string& kName = "")
    {
        m_kObjects.push_back(std::make_unique<UIDoubleObject>(iID, eKind));
        m_kObjects.back()->m_kName = kName;
        if (!kName.empty())
            m_kNames[kName] = iID;
        return m_kObjects.back().get();
    }
    // An unknown name gives -1, which FindObject passes on as an id; that ends in nullptr as long
    // as no object was added with id -1.
    std::int32_t GetID(const char* pcName) override
    {
        auto k = m_kNames.find(pcName);
        return k == m_kNames.end() ? -1 : k->second;
    }
    UIObjectBase* FindObjectByID(std::int32_t iID) override
    {
        for (auto& spObject : m_kObjects)
        {
            if (spObject->m_iID == iID)
                return spObject.get();
        }
        return nullptr;
    }
    UIObjectBase* FindObject(const char* pcName) override { return FindObjectByID(GetID(pcName)); }
    // An object that exists under the name but is not a FORM gives nullptr, the same as an unknown
    // name.
    UIObjectBase* FindForm(const char* pcName) override
    {
        UIObjectBase* pkObject = FindObject(pcName);
        return pkObject && Of(pkObject)->m_eKind == UIDoubleObject::FORM ? pkObject : nullptr;
    }
    bool IsForm(UIObjectBase* pkObject) override { return Of(pkObject)->m_eKind == UIDoubleObject::FORM; }
    bool IsShown(UIObjectBase* pkObject) override { return Of(pkObject)->m_bShown; }
    void SetShow(UIObjectBase* pkObject, bool bShow) override { Of(pkObject)->m_bShown = bShow; }
    // Other kinds are ignored without a line, so a missing "top" line means that the target was
    // not a form or that no call came.
    void BringToTop(UIObjectBase* pkObject) override
    {
        if (Of(pkObject)->m_eKind == UIDoubleObject::FORM)
            m_kCalls.push_back("top " + std::to_string(Of(pkObject)->m_iID));
    }
    void ScrollUp(UIObjectBase* pkObject) override { m_kCalls.push_back("up " + std::to_string(Of(pkObject)->m_iID)); }
    void ScrollDown(UIObjectBase* pkObject) override
    {
        m_kCalls.push_back("down " + std::to_string(Of(pkObject)->m_iID));
    }
    void SetScrollPos(UIObjectBase* pkObject, double dPosition) override
    {
        // std::to_string writes a double with six decimals: object 7 at 0.25 gives "pos 7
        // 0.250000".
        m_kCalls.push_back("pos " + std::to_string(Of(pkObject)->m_iID) + " " + std::to_string(dPosition));
    }
    void StepStateImage(UIObjectBase* pkObject, bool bNext) override
    {
        if (Of(pkObject)->m_eKind != UIDoubleObject::STATE_IMAGE)
            return;
        Of(pkObject)->m_iState += bNext ? 1 : -1;
        // Stops at both ends instead of wrapping. With three states, next from 2 gives 3 and is
        // cut back to 2; previous from 0 gives -1 and is raised to 0.
        Of(pkObject)->m_iState = std::max(0, std::min(Of(pkObject)->m_iStateCount - 1, Of(pkObject)->m_iState));
    }
    void ToggleCheck(UIObjectBase* pkObject) override
    {
        if (Of(pkObject)->m_eKind == UIDoubleObject::CHECK_BUTTON)
            Of(pkObject)->m_bChecked = !Of(pkObject)->m_bChecked;
    }
    bool IsEditBox(UIObjectBase* pkObject) override { return Of(pkObject)->m_eKind == UIDoubleObject::EDIT_BOX; }
    // The pointer leads into m_kText and may go stale when the text changes, for example through
    // RestoreEditText.
    const char* GetEditText(UIObjectBase* pkObject) override { return Of(pkObject)->m_kText.c_str(); }
    void RestoreEditText(UIObjectBase* pkObject) override { Of(pkObject)->m_kText = Of(pkObject)->m_kOriginal; }
    void GetSize(UIObjectBase* pkObject, std::int32_t& iWidth, std::int32_t& iHeight) override
    {
        iWidth = Of(pkObject)->m_iWidth;
        iHeight = Of(pkObject)->m_iHeight;
    }
    void SetPos(UIObjectBase* pkObject, std::int16_t sX, std::int16_t sY) override
    {
        Of(pkObject)->m_sX = sX;
        Of(pkObject)->m_sY = sY;
    }
    // Returns 1 for every box, whatever the arguments. Title and text are joined to a std::string
    // and so must not be null. "Quit", "Sure?", 1, 2, true gives "box Quit|Sure?|1|2|modal".
    std::int32_t ShowMessageBox(const char* pcTitle, const char* pcText, std::int32_t iKind, std::int32_t iPosition,
                                bool bModal) override
    {
        m_kCalls.push_back(std::string("box ") + pcTitle + "|" + pcText + "|" + std::to_string(iKind) + "|" +
                           std::to_string(iPosition) + "|" + (bModal ? "modal" : "modeless"));
        return 1;
    }
    void CloseMessageBox(std::int32_t iID) override { m_kCalls.push_back("close box " + std::to_string(iID)); }
    void ShowSubForm(UIObjectBase* pkForm, bool bShow) override { Of(pkForm)->m_bSubFormShown = bShow; }
    void SetChildPopup(UIObjectBase* pkForm, UIObjectBase* pkPopup) override { Of(pkForm)->m_pkChildPopup = pkPopup; }
    void SetPopup(UIObjectBase* pkForm) override { m_pkPopup = pkForm; }
    void CloseCalculator() override { m_kCalls.push_back("close calculator"); }
    void CloseButtonMenu() override { m_kCalls.push_back("close button menu"); }
    // A known name keeps its id. For a new one the right side of the assignment is evaluated
    // before the name is inserted, so with two names in the map the third gets 1002. No object is
    // made: FindObject still gives nullptr for the name until one is added with that id.
    std::int32_t RegisterID(const char* pcName) override
    {
        auto k = m_kNames.find(pcName);
        return k != m_kNames.end() ? k->second : (m_kNames[pcName] = 1000 + std::int32_t(m_kNames.size()));
    }
    // The layer is written on both paths; 5 goes with the nullptr result.
    UIObjectBase* FindObjectAndLayer(std::int32_t iID, std::int32_t& iLayer) override
    {
        UIObjectBase* pkObject = FindObjectByID(iID);
        iLayer = pkObject ? Of(pkObject)->m_iLayer : 5;
        return pkObject;
    }
    // Layer 2 is left out of the line, so form 7 gives "top 7" there, the same text as BringToTop,
    // but "top 7 layer 3" on layer 3.
    void BringToTopOfLayer(UIObjectBase* pkObject, std::int32_t iLayer) override
    {
        if (Of(pkObject)->m_eKind == UIDoubleObject::FORM)
            m_kCalls.push_back("top " + std::to_string(Of(pkObject)->m_iID) +
                               (iLayer == 2 ? "" : " layer " + std::to_string(iLayer)));
    }
    bool IsTopLevelForm(UIObjectBase* pkObject) override
    {
        return Of(pkObject)->m_eKind == UIDoubleObject::FORM && !Of(pkObject)->m_bHasParent;
    }
    const char* GetName(UIObjectBase* pkObject) override { return Of(pkObject)->m_kName.c_str(); }
    // Succeeds whether or not a box with this id was shown; the line is the only trace.
    bool LinkMessageBoxButton(std::int32_t iBoxID, bool bLeft, std::int32_t iCommandID, const char* pcParam) override
    {
        m_kCalls.push_back("link box " + std::to_string(iBoxID) + (bLeft ? " left " : " right ") +
                           std::to_string(iCommandID) + "|" + pcParam);
        return true;
    }
    // With m_bHasButtonMenu false the call fails before a line is written. AddButtonMenuItem and
    // ShowButtonMenu do not look at the flag, so the caller has to stop at this result.
    bool BeginButtonMenu(const char* pcTitle) override
    {
        if (!m_bHasButtonMenu)
            return false;
        m_kCalls.push_back(std::string("menu ") + pcTitle);
        return true;
    }
    bool AddButtonMenuItem(const char* pcText, std::int32_t iCommandID, const char* pcParam) override
    {
        m_kCalls.push_back(std::string("item ") + pcText + "|" + std::to_string(iCommandID) + "|" + pcParam);
        return true;
    }
    bool ShowButtonMenu(std::int16_t sX, std::int16_t sY, bool bModal) override
    {
        m_kCalls.push_back("show menu " + std::to_string(sX) + "," + std::to_string(sY) + (bModal ? " modal" : ""));
        return true;
    }
    bool IsMenuBar(UIObjectBase* pkObject) override { return Of(pkObject)->m_eKind == UIDoubleObject::MENU_BAR; }
    // A test must put the definition into m_kMenuDefinitions first. Otherwise the result is
    // nullptr, no line is written and m_pkPopup keeps its value.
    UIObjectBase* ShowPopupMenu(const char* pcDefinition, std::int32_t iID, const char* pcAnchor) override
    {
        if (m_kMenuDefinitions.count(pcDefinition) == 0)
            return nullptr;
        m_kCalls.push_back(std::string("popup ") + pcDefinition + " " + std::to_string(iID) + " at " + pcAnchor);
        // The menu becomes a normal object, so commands can find it by id afterwards. If the id is
        // already taken, lookups keep finding the older object while m_pkPopup holds the new menu.
        UIDoubleObject* pkMenu = Add(iID, UIDoubleObject::MENU_BAR);
        m_pkPopup = pkMenu;
        return pkMenu;
    }
    bool IsListControl(UIObjectBase* pkObject) override { return Of(pkObject)->m_eKind == UIDoubleObject::LIST; }
    // This getter and the next three read the fields without testing the kind; a control that is
    // not a list gives its defaults, -1, 0, -1 and 5.
    std::int32_t GetListSelectedIndex(UIObjectBase* pkObject) override { return Of(pkObject)->m_iSelected; }
    std::int32_t GetListTopIndex(UIObjectBase* pkObject) override { return Of(pkObject)->m_iTop; }
    std::int32_t GetListSelectedRow(UIObjectBase* pkObject) override { return Of(pkObject)->m_iSelectedRow; }
    std::int32_t GetListRowCount(UIObjectBase* pkObject) override { return Of(pkObject)->m_iRows; }
    bool ShowMessageBoxWithID(std::int32_t iID, const char* pcTitle, const char* pcText, std::int32_t iKind,
                              std::int32_t iPosition, bool bModal) override
    {
        m_kCalls.push_back("box " + std::to_string(iID) + " " + pcTitle + "|" + pcText + "|" + std::to_string(iKind) +
                           "|" + std::to_string(iPosition) + "|" + (bModal ? "modal" : "modeless"));
        return true;
    }
    void CloseAllMessageBoxes() override { m_kCalls.push_back("close all boxes"); }
    void ReleaseMouseOver() override { m_kCalls.push_back("release mouse over"); }
    // Here the kind is tested: -1 means either not a list or no row under the mouse.
    std::int32_t GetListHoverRow(UIObjectBase* pkObject) override
    {
        return Of(pkObject)->m_eKind == UIDoubleObject::LIST ? Of(pkObject)->m_iHoverRow : -1;
    }
    bool SetMessageBoxCountDown(std::int32_t iBoxID, bool bRight, float fSeconds) override
    {
        // The cast drops the fraction, so 9.9 seconds is written as 9.
        m_kCalls.push_back("count down box " + std::to_string(iBoxID) + (bRight ? " right " : " left ") +
                           std::to_string(static_cast<int>(fSeconds)));
        return true;
    }

    std::vector<std::unique_ptr<UIDoubleObject>> m_kObjects;
    std::map<std::string, std::int32_t> m_kNames;
    // Lines pile up in call order and nothing in the class clears them, so a test with several
    // steps must clear the list itself or compare the whole run.
    std::vector<std::string> m_kCalls;
    // The same marker address as in m_pkChildPopup: it shows whether SetPopup(nullptr) was called,
    // and it must not be dereferenced.
    UIObjectBase* m_pkPopup = reinterpret_cast<UIObjectBase*>(1);
    bool m_bHasButtonMenu = true;
    std::set<std::string> m_kMenuDefinitions;
};
