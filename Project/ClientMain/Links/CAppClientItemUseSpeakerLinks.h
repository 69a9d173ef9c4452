// CAppClientItemUseSpeakerLinks: the client's answers to what the item use asks of the chatting system's speaker box
// and speaker send (CAppItemUseSpeakerServices): the chatting system's speaker input and its send. Installed with
// the other item-use links (CAppClientItemUseLinks). Main thread only.
#pragma once

#include "CAppItemUseSpeakerServices.h"

class CAppClientItemUseSpeakerLinks : public CAppItemUseSpeakerServices
{
public:
    bool OpenSpeakerBox(uint8_t ucInvenIndex) override;
    bool GetSpeakerText(std::string& kText) override;
    void HideSpeakerBox(bool bClearText) override;
    void SetChatInputMode(int32_t iMode) override;
    bool SendSpeaker(const char* pcText, uint8_t ucInvenIndex) override;
};
