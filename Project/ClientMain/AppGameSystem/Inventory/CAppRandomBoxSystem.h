// CAppRandomBoxSystem: the random box window "UID_RANDOMITEM_VIEW". Opening a box from the bag centres and shows
// the window, plays its eight opening frames "UID_RANDOM_ING_ANI_1" to "_8" one after another over the given
// seconds, and half a second after the last one sends the open request for the box (item family 7 subtype 150,
// through CAppItemUseRequestServices). The box is kept by its inventory index and looked up again when the request goes
// out, so a box that left the bag meanwhile sends nothing. What came out is shown in the one-icon list
// "DID_RANDOMITEM": an item (tinted red when the character cannot use it) or an amount of gelt; then the frames
// stop and the confirm button is enabled. An error answer hides the window.
//
// An AppSingletonBase singleton created on first use; it owns its data item and holds the controls the layouts own.
// Main thread only.
#pragma once

#include <cstdint>

#include "AppSingletonBase.h"
#include "CAppDataItemSet.h"

class CAppIconListData;
class UIAniStateImage;
class UIForm;
class UIObjectBase;

class CAppRandomBoxSystem : public AppSingletonBase<CAppRandomBoxSystem>
{
public:
    static constexpr const char* FORM_NAME = "UID_RANDOMITEM_VIEW";
    static constexpr const char* FRAME_NAME_FORMAT = "UID_RANDOM_ING_ANI_%d";
    static constexpr const char* CONFIRM_NAME = "UID_RANDOM_COMPENSATION_OK";
    static constexpr const char* RESULT_LIST = "DID_RANDOMITEM";
    // The icon the gelt result shows, and the value its item information carries beside the amount.
    static constexpr const char* GELT_ICON = "def004";
    static constexpr std::uint16_t GELT_INFO_MARK = 63;
    static constexpr std::int32_t FRAME_CNT = 8;
    // The request leaves this long after the opening's length.
    static constexpr float SEND_DELAY = 0.5f;
    static constexpr std::uint8_t NO_BOX = 0xFF;

    static CAppRandomBoxSystem* GetInstance();
    ~CAppRandomBoxSystem() override;

    // Finds the form (a UIForm, else none), the confirm button and the eight frames (controls of another class
    // count as absent) and hides the frames; when the game's layouts are bound.
    void BindControls();
    // Starts the opening of the box of that inventory index: the window centred and shown, its confirm button
    // disabled, the frames hidden. An index whose item is no random box still plays the opening, but sends nothing.
    void Start(float fSeconds, std::uint8_t ucInvenIndex);
    // Every frame of the world stages: the next frame every seconds / 8, then the request.
    void Update(float fDelta);
    // The item the box gave (its table code and amount): its icon in the result list, white when the character
    // can use it, else red; nothing for a code of no item. Then the result is complete (below).
    void ShowItemResult(const char* pcItemCode, std::int32_t iAmount);
    // Gelt given in place of an item: the result icon becomes the gelt icon with the amount in its item
    // information. Then the result is complete: confirm enabled, frames stopped, "randomitemcomplete" played.
    void ShowGeltResult(std::int32_t iAmount);
    void Hide();
    // The server refused the opening: a running opening stops without its request, the box is forgotten, the
    // result emptied, the frames hidden and the confirm button disabled.
    void Reset();

    bool IsOpening() const { return m_fDuration > 0.0f; }
    CAppIconListData* GetResultList() const { return m_pkResult; }
    // The inventory index of the box being opened, NO_BOX when none.
    std::uint8_t GetBoxIndex() const { return m_ucBox; }
    // The number of frames shown so far in this opening.
    std::int32_t GetShownFrames() const { return m_iNextFrame; }

private:
    CAppRandomBoxSystem();
    void SendOpenRequest();
    void CompleteResult();

    CAppDataItemSet m_kItems;
    CAppIconListData* m_pkResult = nullptr;
    UIForm* m_pkForm = nullptr;
    UIObjectBase* m_pkConfirm = nullptr;
    UIAniStateImage* m_apkFrames[FRAME_CNT] = {};
    std::uint8_t m_ucBox = NO_BOX;
    std::int32_t m_iNextFrame = 0;
    float m_fDuration = 0.0f;
    float m_fElapsed = 0.0f;
    float m_fInterval = 0.0f;
    float m_fSinceFrame = 0.0f;
};
