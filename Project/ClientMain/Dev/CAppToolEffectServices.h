// CAppToolEffectServices: what the developer tool dialogs need of the effect and sound systems: effects on the
// avatar's attach points and on its ship's named nodes, font and damage-number tests, removing effects, the
// effect data table and the loaded-sound cache. The client answers it with one link object
// (CAppClientToolEffectLinks); tests install a recording one. Installed once at start-up; main thread only.
#pragma once

#include <cstdint>

class CAppToolEffectServices
{
public:
    virtual ~CAppToolEffectServices() = default;

    // Creates the effect file on the avatar's attach node of the dummy number, owned by the avatar; false when the
    // avatar has no such node (nothing created).
    virtual bool CreateAvatarDummyEffect(const char* pcFile, int32_t iDummy, bool bLoop) = 0;
    // Whether the avatar is a ship (at sea the avatar is the avatar's ship).
    virtual bool HasAvatarShip() = 0;
    // Creates the effect file on the avatar ship's node of the name; false when the ship's model has no such node
    // (nothing created).
    virtual bool CreateShipDummyEffect(const char* pcFile, const char* pcDummy, bool bLoop) = 0;
    // The critical / miss font effect on the avatar's head, for the avatar (enemy false) or an enemy.
    virtual void CreateFontEffect(bool bEnemy, bool bMiss) = 0;
    // The text as a damage number on the avatar's head.
    virtual void CreateDamageNumber(const char* pcText) = 0;
    // Creates the effect at the world position of the avatar's scene node of the name and plays the sound there;
    // false when the avatar has no such node (nothing created or played).
    virtual bool ShowAtAvatarNode(const char* pcNode, const char* pcEffect, const char* pcSound) = 0;
    // Removes every live effect of the file name, looping ones included.
    virtual void RemoveEffectsByName(const char* pcFile) = 0;
    virtual void RemoveAllEffects() = 0;
    // Opens the effect data table's file for editing / reads it again.
    virtual void OpenEffectDataTable() = 0;
    virtual void ReloadEffectDataTable() = 0;
    // Empties the environment sound manager's loaded sounds.
    virtual void ClearSoundCache() = 0;

    // The installed services, or null before start-up installed them.
    static CAppToolEffectServices* Get();
    static void Install(CAppToolEffectServices* pkServices);
};
