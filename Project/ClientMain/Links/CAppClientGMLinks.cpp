/*
 * Gives the GM tools access to chat, avatar, map, messages and sound without their knowing those
 * systems. Each call looks its target up anew, and a missing one yields false, an empty string or
 * no action.
 */
#include "CAppClientGMLinks.h"

#include "AppGameAccessors.h"
#include "CAppChattingSystem.h"
#include "CAppGameMessageDispatcher.h"
#include "CAppMapInfo.h"
#include "CAppMapInfoTable.h"
#include "CAppObjectBase.h"
#include "CAppSoundManager.h"
#include "CAppStringTable.h"
#include "NiNode.h"

namespace
{
CAppClientGMLinks s_kGMLinks;
} // namespace

void CAppClientGMLinks::Install()
{
    CAppGMServices::Install(&s_kGMLinks);
}

void CAppClientGMLinks::Uninstall()
{
    // Leaves services alone that another object has installed in the meantime.
    if (CAppGMServices::Get() == &s_kGMLinks)
        CAppGMServices::Install(nullptr);
}

bool CAppClientGMLinks::SendGMLine(const char* pcText)
{
    CAppChattingSystem* pkChat = CAppChattingSystem::GetInstancePointer();
    // False covers both a missing chat system and a line that it refused to send.
    return pkChat && pkChat->SendCheatText(pcText);
}

bool CAppClientGMLinks::GetAvatarPosition(float& fX, float& fY, float& fZ)
{
    const CAppObjectBase* pkAvatar = GetAvatar();
    const NiAVObject* pkNode = pkAvatar ? pkAvatar->GetNode() : nullptr;
    // An avatar may exist without a scene node. The three outputs are written only on success, so
    // callers must test the result first.
    if (!pkNode)
        return false;
    const NiVector3& kPosition = pkNode->GetTranslate();
    fX = kPosition.x;
    fY = kPosition.y;
    fZ = kPosition.z;
    return true;
}

std::string CAppClientGMLinks::GetCurrentMapResourceName()
{
    const CAppMapInfoTable* pkTable = CAppMapInfoTable::GetInstancePointer();
    const CAppMapInfo* pkMap = pkTable ? pkTable->GetCurrentMapInfo() : nullptr;
    return pkMap ? pkMap->GetResName() : std::string();
}

void CAppClientGMLinks::ShowMessage(const char* pcKey)
{
    CAppStringTable* pkTable = CAppStringTable::GetInstancePointer();
    // A null key or a missing string table drops the message before the dispatcher is asked for.
    if (pkTable && pcKey)
        CAppGameMessageDispatcher::GetInstance()->Dispatch(pkTable->GetEntry(pcKey));
}

void CAppClientGMLinks::PlaySound3D(const char* pcFileName, float fX, float fY, float fZ)
{
    if (CAppSoundManager* pkSound = CAppSoundManager::GetInstancePointer())
        pkSound->PlaySound3D(pcFileName, fX, fY, fZ);
}
