// UIMessageBoxManager: loads the message-box template (the layout file named by section UI_MESSAGEBOX, key
// FILE_NAME of "SystemUISetting.ini"), opens boxes as clones of it in UI layer 0 (near the top or centred, each
// further box at the same position 10 pixels lower right), closes them by id, drives their count-downs and gives
// the top box Enter (its left button) and Escape (its right button). Ids are small positive numbers that no two
// open boxes share. An AppSingletonBase singleton; main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "AppSingletonBase.h"
#include "NiRefPtr.h"

class UIForm;
class UIMessageBox;
class UIEditMessageBox;

class UIMessageBoxManager : public AppSingletonBase<UIMessageBoxManager>
{
public:
    static constexpr std::int16_t TOP_POSITION_Y = 100;
    static constexpr std::int16_t CASCADE_STEP = 10;

    // The manager, created on first use (loading the templates).
    static UIMessageBoxManager* GetInstance();

    UIMessageBoxManager();
    ~UIMessageBoxManager() override;

    // Replaces the templates (the layout's objects 0 and 1); null leaves that template empty.
    void SetTemplates(UIForm* pkMessageBox, UIForm* pkEditMessageBox);
    UIForm* GetMessageBoxTemplate() const;
    UIForm* GetEditMessageBoxTemplate() const;

    // Opens a box; null when an open box shows the same text, without a template, or when the template lacks
    // one of the box's controls ("UIError.txt" tells which).
    UIMessageBox* ShowMessageBox(const char* pcTitle, const char* pcText, std::int32_t iKind, std::int32_t iPosition,
                                 bool bModal);
    // The same with the caller's id (an open box of that id is closed first) and without the same-text test.
    UIMessageBox* ShowMessageBoxWithID(std::int32_t iID, const char* pcTitle, const char* pcText, std::int32_t iKind,
                                       std::int32_t iPosition, bool bModal);
    // Opens the edit variant with the question text and gives its edit box the keyboard focus; the caller adds
    // its links and then calls UIEditMessageBox::SetupButtons. Null without a template or when the template lacks
    // one of its controls ("UIError.txt" tells which). No same-text test.
    UIEditMessageBox* ShowEditMessageBox(const char* pcText, std::int32_t iKind, std::int32_t iPosition, bool bModal);
    // Nothing for an id that is not open.
    void CloseMessageBox(std::int32_t iID);
    void CloseAll();
    void Update(float fDelta);
    // Enter and Escape for the top form of layer 0 when it is a shown box; false otherwise.
    bool OnKeyDown(std::int32_t iVirtualKey);

    std::int32_t GetCount() const { return m_iCount; }
    // Null when no box of that id is open.
    UIMessageBox* GetMessageBox(std::int32_t iID) const;

private:
    void LoadTemplates();
    UIMessageBox* Open(std::int32_t iID, const char* pcTitle, const char* pcText, std::int32_t iKind,
                       std::int32_t iPosition, bool bModal);
    std::int32_t NextFreeID() const;
    // Centred near the top (0), in the middle (1) or at the top (other), 10 pixels on per open box of the same
    // position; shown.
    void PlaceForm(UIForm* pkForm, std::int32_t iPosition) const;
    UIMessageBox* Register(std::int32_t iID, std::unique_ptr<UIMessageBox> pkBox, UIForm* pkForm, bool bModal);

    NiRefPtr<UIForm> m_spMessageBox;
    NiRefPtr<UIForm> m_spEditMessageBox;
    std::int32_t m_iCount = 0;
    std::map<std::int32_t, std::unique_ptr<UIMessageBox>> m_kBoxes;
};
