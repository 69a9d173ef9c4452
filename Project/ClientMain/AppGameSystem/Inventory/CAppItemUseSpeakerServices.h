// CAppItemUseSpeakerServices: what the inventory's item use asks of the chatting system's speaker box and speaker send.
// Every operation is pure: the client answers them with its item-use link of this topic
// (Links/CAppClientItemUseSpeakerLinks), installed with the other item-use links at start-up; its start-up check names
// the topic when it is missing (GetMissingItemUseServices). While nothing is installed (a library's own test, a tool)
// the neutral CAppItemUseSpeakerServicesNeutral answers and says so once in the debug log; tests derive their doubles
// from CAppItemUseSpeakerServicesStub of the inventory test support. Main thread only.
#pragma once

#include <cstdint>
#include <string>

class CAppItemUseSpeakerServices
{
public:
    virtual ~CAppItemUseSpeakerServices();
    // The installed implementation, or the stand-in; never null.
    static CAppItemUseSpeakerServices& Get();
    // Installs one (null restores the stand-in); the caller keeps ownership.
    static void Set(CAppItemUseSpeakerServices* pkServices);
    static bool IsInstalled();

    // The speaker box takes the item's inventory index and the focus; false when the box does not exist.
    virtual bool OpenSpeakerBox(uint8_t ucInvenIndex) = 0;
    // The speaker box's text; false when the chatting system has no speaker box.
    virtual bool GetSpeakerText(std::string& kText) = 0;
    // Hides the speaker box, its text cleared when asked.
    virtual void HideSpeakerBox(bool bClearText) = 0;
    // The chat input's mode (12 while a speaker text goes out, 1 the normal input).
    virtual void SetChatInputMode(int32_t iMode) = 0;
    // The chatting system's speaker send of the text with the item; false when it refuses.
    virtual bool SendSpeaker(const char* pcText, uint8_t ucInvenIndex) = 0;
};
