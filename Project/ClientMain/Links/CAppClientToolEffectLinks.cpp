/*
 * Carries out effect requests from the tool dialogs on the local avatar or the ship in the avatar
 * slot. Each request looks up the current avatar and the needed manager afresh, turns the dialog's
 * dummy number or node name into a scene node, and hands the rest to the manager; when something
 * is missing, the request does nothing or returns false. The one piece of shared state is the
 * instance pointer, which Install creates and registers with the service base and Uninstall
 * unregisters and deletes.
 */
#include "CAppClientToolEffectLinks.h"

#include <cstring>

#include "AppGameAccessors.h"
#include "CAppAvatarActor.h"
#include "CAppEffectDataTable.h"
#include "CAppEffectManager.h"
#include "CAppEnvironmentSoundManager.h"
#include "CAppShipBase.h"
#include "CAppSoundManager.h"
#include "NiNode.h"

namespace
{
// Owned here: Install allocates it, Uninstall deletes it and sets it back to null so that a later
// Install can start again.
CAppClientToolEffectLinks* g_pkToolEffectLinks = nullptr;

// The avatar slot can hold something other than a ship, so the result is null both for an empty
// slot and for an object of another kind.
CAppShipBase* ToolAvatarShip()
{
    CAppObjectBase* pkAvatar = GetAvatar();
    // The type record is checked first because static_cast does no run-time check of its own.
    return pkAvatar && NiIsKindOf(CAppShipBase::ms_kTypeRecord, pkAvatar) ? static_cast<CAppShipBase*>(pkAvatar)
                                                                          : nullptr;
}

// The first node of the name below the object, depth first; null when there is none.
NiAVObject* ToolFindNamed(NiAVObject* pkObject, const char* pcName)
{
    // Also ends the recursion at an empty child slot, since a node's child array can contain null
    // entries.
    if (!pkObject)
        return nullptr;
    // The object itself is tested before its children, so a root that carries the name is returned
    // at once. Exists is asked first because strcmp needs a real string.
    if (pkObject->GetName().Exists() && std::strcmp(pkObject->GetName().GetString(), pcName) == 0)
        return pkObject;
    // Only nodes have children; a leaf whose name did not match ends this branch.
    if (!NiIsKindOf(NiNode::ms_kTypeRecord, pkObject))
        return nullptr;
    auto* pkNode = static_cast<NiNode*>(pkObject);
    // The first non-null result stops the search. When two nodes share the name, the one in the
    // earlier child's subtree is returned, even if the other lies nearer the root.
    for (unsigned int i = 0; i < pkNode->GetArrayCount(); ++i)
        if (NiAVObject* pkFound = ToolFindNamed(pkNode->GetAt(i), pcName))
            return pkFound;
    return nullptr;
}
} // namespace

void CAppClientToolEffectLinks::Install()
{
    if (!g_pkToolEffectLinks)
        g_pkToolEffectLinks = new CAppClientToolEffectLinks;
    // Runs on repeated calls too: the existing object is registered again and no second one is
    // allocated.
    CAppToolEffectServices::Install(g_pkToolEffectLinks);
}

void CAppClientToolEffectLinks::Uninstall()
{
    // Unregisters only while this object is still the registered one, so services installed by
    // someone else stay in place. This must come before the delete, or the base would keep a
    // dangling pointer.
    if (CAppToolEffectServices::Get() == g_pkToolEffectLinks)
        CAppToolEffectServices::Install(nullptr);
    delete g_pkToolEffectLinks;
    g_pkToolEffectLinks = nullptr;
}

// Returns false when there is no avatar, no node for iDummy or no effect manager. True means the
// request was handed over; the result of CreateEffectOnNode is not looked at.
bool CAppClientToolEffectLinks::CreateAvatarDummyEffect(const char* pcFile, int32_t iDummy, bool bLoop)
{
    CAppAvatarActor* pkAvatar = GetAvatarActor();
    NiNode* pkNode = pkAvatar ? pkAvatar->GetAttachNode(iDummy) : nullptr;
    CAppEffectManager* pkEffects = CAppEffectManager::GetInstancePointer();
    if (!pkNode || !pkEffects)
        return false;
    // pkAvatar needs no check of its own here, because pkNode is non-null only when the avatar
    // exists.
    pkEffects->CreateEffectOnNode(pcFile, pkNode, true, pkAvatar->GetObjectID(), bLoop, false, true);
    return true;
}

bool CAppClientToolEffectLinks::HasAvatarShip()
{
    return ToolAvatarShip() != nullptr;
}

// Finds the dummy by name in the ship's scene graph, whereas the avatar version takes a numbered
// attach node. A null name counts as not found, which keeps it away from strcmp.
bool CAppClientToolEffectLinks::CreateShipDummyEffect(const char* pcFile, const char* pcDummy, bool bLoop)
{
    CAppShipBase* pkShip = ToolAvatarShip();
    NiAVObject* pkNode = pkShip && pcDummy ? ToolFindNamed(pkShip->GetNode(), pcDummy) : nullptr;
    CAppEffectManager* pkEffects = CAppEffectManager::GetInstancePointer();
    if (!pkNode || !pkEffects)
        return false;
    pkEffects->CreateEffectOnNode(pcFile, pkNode, false, pkShip->GetObjectID(), bLoop, false, true);
    return true;
}

// Both flags become 0 or 1 for ShowFontEffect, and the caption goes to attach node 0. Nothing is
// reported back when the avatar or the manager is missing.
void CAppClientToolEffectLinks::CreateFontEffect(bool bEnemy, bool bMiss)
{
    CAppAvatarActor* pkAvatar = GetAvatarActor();
    CAppEffectManager* pkEffects = CAppEffectManager::GetInstancePointer();
    if (pkAvatar && pkEffects)
        pkEffects->ShowFontEffect(bEnemy ? 1 : 0, bMiss ? 1 : 0, pkAvatar->GetAttachNode(0), pkAvatar->GetObjectID(),
                                  false, 1.0f);
}

void CAppClientToolEffectLinks::CreateDamageNumber(const char* pcText)
{
    CAppAvatarActor* pkAvatar = GetAvatarActor();
    CAppEffectManager* pkEffects = CAppEffectManager::GetInstancePointer();
    if (pkAvatar && pkEffects)
        pkEffects->ShowDamageNumber(0, pcText, pkAvatar->GetAttachNode(0), pkAvatar->GetObjectID(), false, 1.0f, false);
}

// The result tells only whether the node was found. Effect and sound are started independently, so
// one still plays when the other's manager is absent, and true is returned even if both are.
bool CAppClientToolEffectLinks::ShowAtAvatarNode(const char* pcNode, const char* pcEffect, const char* pcSound)
{
    CAppAvatarActor* pkAvatar = GetAvatarActor();
    const NiAVObject* pkNode = pkAvatar && pcNode ? ToolFindNamed(pkAvatar->GetNode(), pcNode) : nullptr;
    if (!pkNode)
        return false;
    // Both calls use the node's world position at this moment; neither is given the node itself.
    const NiVector3& kAt = pkNode->GetWorldTranslate();
    if (CAppEffectManager* pkEffects = CAppEffectManager::GetInstancePointer())
        pkEffects->CreateEffectAt(pcEffect, kAt, false);
    if (CAppSoundManager* pkSounds = CAppSoundManager::GetInstancePointer())
        pkSounds->PlaySound3D(pcSound, kAt.x, kAt.y, kAt.z);
    return true;
}

void CAppClientToolEffectLinks::RemoveEffectsByName(const char* pcFile)
{
    if (CAppEffectManager* pkEffects = CAppEffectManager::GetInstancePointer())
        pkEffects->RemoveEffectsByName(pcFile);
}

void CAppClientToolEffectLinks::RemoveAllEffects()
{
    if (CAppEffectManager* pkEffects = CAppEffectManager::GetInstancePointer())
        pkEffects->RemoveAllEffects();
}

void CAppClientToolEffectLinks::OpenEffectDataTable()
{
    // The developer's editor (or the debug output naming the file when none is set); the reload reads it back.
    CAppEffectDataTable::GetInstance()->OpenInEditor();
}

void CAppClientToolEffectLinks::ReloadEffectDataTable()
{
    // Effect models loaded from now on take the file's adjustments; a file that does not read leaves the table
    // empty, as at start-up.
    CAppEffectDataTable::GetInstance()->Load();
}

void CAppClientToolEffectLinks::ClearSoundCache()
{
    // The loaded sounds go; each is read from its file again when next played.
    if (CAppEnvironmentSoundManager* pkSounds = CAppEnvironmentSoundManager::GetInstancePointer())
        pkSounds->ClearPrototypes();
}
