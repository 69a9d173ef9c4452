// CAppClientItemUseSocialLinks: the client's answers to what the item use asks of the social actions
// (CAppItemUseSocialServices): the chat family's social action request and the avatar's social action. Installed
// with the other item-use links (CAppClientItemUseLinks). Main thread only.
#pragma once

#include "CAppItemUseSocialServices.h"

class CAppClientItemUseSocialLinks : public CAppItemUseSocialServices
{
public:
    void SendSocialAction(uint16_t usAction) override;
    void PlayAvatarSocialAction(uint16_t usAction) override;
};
