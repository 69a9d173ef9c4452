// UIMenuBar: a vertical pop-up menu: a combination form holding rows (UIMenuItem) cloned from one item template,
// stacked one row height apart from the template's position, the bar growing by a row per item. It shows itself
// in UI layer 2 at a given place, opens at most one sub-menu (the hovered item's) to the right of its item, and
// hides with its sub-menus on Escape, on ClosePopup or when an item is chosen while it is the UI manager's popup.
// In radio mode the items' buttons are also options of a radio group, so one item shows selected. A release on
// a menu bar keeps the UI manager's open popup. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "UICombinationForm.h"
#include "UIObjectHandle.h"

class UIMenuItem;
class UIRadioButton;

class UIMenuBar : public UICombinationForm
{
    NiDeclareTypeRecord(UIMenuBar, UICombinationForm)

public:
    static constexpr std::int32_t MENU_LAYER = 2;

    UIMenuBar();
    ~UIMenuBar() override;

    // The combination form, every item once more, the highlight.
    void Draw(NiRenderer* pkRenderer) override;
    void UpdateRect() override;
    // Hide.
    void ClosePopup() override;
    void CreateObject(NiRefPtr<UIObjectBase>& spOut) override;
    // The combination form's copy, then a clone of the item template, the base rectangle and the radio mode
    // (not the items array).
    bool CopyTo(UIObjectBase* pkTarget) override;
    // Escape hides the bar; other keys are not handled.
    bool OnKeyDown(std::int32_t iVirtualKey) override;

    // A clone of the template named and captioned, its button linked to the command; laid out below the others.
    // Null without a template (or when the template cannot be cloned).
    UIMenuItem* AddItem(const char* pcName, const char* pcText, std::int32_t iCommandID, const char* pcParam);
    // AddItem without the layout, for a menu built in one go: call LayoutItems once after the last item, which
    // places every item as the AddItem calls would have. In radio mode it is AddItem (each item's radio option
    // takes the item's place at the time it is added).
    UIMenuItem* AppendItem(const char* pcName, const char* pcText, std::int32_t iCommandID, const char* pcParam);
    // Exact name; null when none matches.
    UIMenuItem* FindItem(const char* pcName) const;
    UIMenuItem* GetItem(std::uint32_t uiIndex) const;
    std::uint32_t GetItemCount() const { return static_cast<std::uint32_t>(m_kItems.size()); }
    // Ignored past the end.
    void EnableItem(std::uint32_t uiIndex, bool bEnable);
    void SetItemTemplate(UIMenuItem* pkTemplate);
    UIMenuItem* GetItemTemplate() const;
    void SetBaseRect(const UIRect& kRect) { m_kBaseRect = kRect; }
    const UIRect& GetBaseRect() const { return m_kBaseRect; }
    void SetRadioMode(bool bRadio);
    bool IsRadioMode() const { return m_bRadioMode; }
    UIRadioButton* GetRadioGroup() const;
    void SelectRadio(std::int32_t iIndex);
    // The child "UID_MENUBAR_TITLE", when it is a static text, shows the text.
    void SetTitle(const char* pcText);
    // Shown in layer 2 at (x, y); true.
    bool Show(std::int16_t sX, std::int16_t sY);
    // Every item's sub-menu closes; the bar leaves layer 2 and hides.
    void Hide();
    // Items at the template's position one row height apart, ids 0..; the bar is the base rectangle grown by
    // (count - 1) rows when there are two or more.
    void LayoutItems();
    // A bar lower than its frame grows to 1.2 frames and spreads its items evenly; nothing without items.
    void FitHeight();
    // Closes the hovered item's sub-menu unless it is this item, and opens this item's; null closes only.
    void HoverItem(UIMenuItem* pkItem);
    UIMenuItem* GetHoveredItem() const;

private:
    // A clone of the template named, captioned, linked and added as the last item; not laid out.
    UIMenuItem* CloneItem(const char* pcName, const char* pcText, std::int32_t iCommandID, const char* pcParam);

    NiRefPtr<UIObjectBase> m_spItemTemplate;
    std::vector<NiRefPtr<UIObjectBase>> m_kItems;
    UIRect m_kBaseRect;
    UIObjectHandle m_kHovered;
    bool m_bRadioMode = false;
    NiRefPtr<UIObjectBase> m_spRadioGroup;
    // Set while Hide runs, so sub-menus that lead back to this bar end the walk.
    bool m_bHiding = false;
};
