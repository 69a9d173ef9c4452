/*
 * Sends a social action through the chat family and plays it on the avatar as two separate calls;
 * neither triggers the other here, and each does nothing when its target is null.
 */
#include "CAppClientItemUseSocialLinks.h"

#include "CAppClientItemUseSupport.h"

#include "AppGameAccessors.h"
#include "CAppAvatarActor.h"
#include "CAppChatMsgProtocolManager.h"

void CAppClientItemUseSocialLinks::SendSocialAction(uint16_t usAction)
{
    if (CAppChatMsgProtocolManager* pkChat = item_use::Family<CAppChatMsgProtocolManager>())
        pkChat->SendSocialAction(usAction);
}

void CAppClientItemUseSocialLinks::PlayAvatarSocialAction(uint16_t usAction)
{
    if (CAppAvatarActor* pkAvatar = GetAvatarActor())
        pkAvatar->StartSocialAction(usAction);
}
