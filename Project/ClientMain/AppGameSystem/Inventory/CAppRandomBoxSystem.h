// CAppRandomBoxSystem: the random box window "UID_RANDOMITEM_VIEW". Opening a box from the bag centres and shows
// the window, plays its eight opening frames "UID_RANDOM_ING_ANI_0" to "_7" one after another over the given
// seconds, and half a second after the last one sends the open request for the box (item family 7 subtype 150,
// through CAppItemUseServices). The box is kept by its inventory index and looked up again when the request goes
// out, so a box that left the bag meanwhile sends nothing. The server's answer (the item or gelt shown in the
// window) is not handled yet; an error answer hides the window.
//
// An AppSingletonBase singleton created on first use; it holds the controls the layouts own. Main thread only.
#pragma once

#include <cstdint>

#include "AppSingletonBase.h"

class UIAniStateImage;
class UIForm;
class UIObjectBase;

class CAppRandomBoxSystem : public AppSingletonBase<CAppRandomBoxSystem>
{
public:
    static constexpr const char* FORM_NAME = "UID_RANDOMITEM_VIEW";
    static constexpr const char* FRAME_NAME_FORMAT = "UID_RANDOM_ING_ANI_%d";
    static constexpr const char* CONFIRM_NAME = "UID_RANDOM_COMPENSATION_OK";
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
    void Hide();

    bool IsOpening() const { return m_fDuration > 0.0f; }
    // The inventory index of the box being opened, NO_BOX when none.
    std::uint8_t GetBoxIndex() const { return m_ucBox; }
    // The number of frames shown so far in this opening.
    std::int32_t GetShownFrames() const { return m_iNextFrame; }

private:
    CAppRandomBoxSystem() = default;
    void SendOpenRequest();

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
