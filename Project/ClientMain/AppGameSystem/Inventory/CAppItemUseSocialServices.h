// CAppItemUseSocialServices: what the inventory's item use asks of the social actions. Every operation is pure: the
// client answers them with its item-use link of this topic (Links/CAppClientItemUseSocialLinks), installed with the
// other item-use links at start-up; its start-up check names the topic when it is missing (GetMissingItemUseServices).
// While nothing is installed (a library's own test, a tool) the neutral CAppItemUseSocialServicesNeutral answers and
// says so once in the debug log; tests derive their doubles from CAppItemUseSocialServicesStub of the inventory test
// support. Main thread only.
#pragma once

#include <cstdint>

class CAppItemUseSocialServices
{
public:
    virtual ~CAppItemUseSocialServices();
    // The installed implementation, or the stand-in; never null.
    static CAppItemUseSocialServices& Get();
    // Installs one (null restores the stand-in); the caller keeps ownership.
    static void Set(CAppItemUseSocialServices* pkServices);
    static bool IsInstalled();

    // Chat family 9 subtype 60 with the action number.
    virtual void SendSocialAction(uint16_t usAction) = 0;
    // The local avatar, when it exists, starts the action (or tells the player it cannot while it moves).
    virtual void PlayAvatarSocialAction(uint16_t usAction) = 0;
};
