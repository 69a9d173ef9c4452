// CAppClientToolEffectLinks: the client's answers to the tool dialogs' effect services (CAppToolEffectServices):
// effects through the effect manager on the avatar's attach nodes or on named nodes of the avatar's ship, font and
// damage-number captions on the avatar's head, removals. The effect data table's file and the environment sound
// cache are not built yet (CAppUnansweredServices). Installed at start-up; main thread.
#pragma once

#include "CAppToolEffectServices.h"

class CAppClientToolEffectLinks : public CAppToolEffectServices
{
public:
    static void Install();
    static void Uninstall();

    bool CreateAvatarDummyEffect(const char* pcFile, int32_t iDummy, bool bLoop) override;
    bool HasAvatarShip() override;
    bool CreateShipDummyEffect(const char* pcFile, const char* pcDummy, bool bLoop) override;
    void CreateFontEffect(bool bEnemy, bool bMiss) override;
    void CreateDamageNumber(const char* pcText) override;
    bool ShowAtAvatarNode(const char* pcNode, const char* pcEffect, const char* pcSound) override;
    void RemoveEffectsByName(const char* pcFile) override;
    void RemoveAllEffects() override;
    void OpenEffectDataTable() override;
    void ReloadEffectDataTable() override;
    void ClearSoundCache() override;
};
