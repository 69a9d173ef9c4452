// CAppObjectNpcServices: what the actor factory, the map marker store, the avatar and the ship control ask of the
// systems that serve NPCs: the quest marks of a merchant or guard that appears and of the map's NPC list, a guild-war
// NPC's set-up, and the NPC dialog a click opens. Every operation is pure: the client answers them with its NPC link
// (CAppClientObjectNpcLinks), installed at start-up with the other object links; its start-up check names the topic
// when it is missing. While nothing is installed (the libraries' own tests, a tool) CAppObjectNpcServicesAbsent
// answers: no marks, no dialog. Main thread.
#pragma once

#include <cstdint>

class CAppNPCActor;

class CAppObjectNpcServices
{
public:
    virtual ~CAppObjectNpcServices() = default;

    // The installed implementation, or the absent stand-in; never null.
    static CAppObjectNpcServices& Get();
    // Installs one (null restores the stand-in); the caller keeps ownership.
    static void Set(CAppObjectNpcServices* pkServices);
    static bool IsInstalled();

    // A merchant or guard that appears, and the map's NPC list, refresh the NPCs' quest marks.
    virtual void RegisterMerchantNpc(uint32_t uiObjectID) = 0;
    virtual void RegisterGuardNpc(uint32_t uiObjectID) = 0;
    virtual void RefreshNpcMarks() = 0;
    // A guild-war NPC that appears takes its side's look; a click on an NPC opens its dialog.
    virtual void SetupGuildWarNpc(CAppNPCActor* pkNpc) = 0;
    virtual void OpenNpcDialog(uint32_t uiObjectID) = 0;
};

// The stand-in while nothing is installed: no quest marks, no guild-war set-up, no dialog. Tests derive their NPC
// answers from it.
class CAppObjectNpcServicesAbsent : public CAppObjectNpcServices
{
public:
    void RegisterMerchantNpc(uint32_t) override {}
    void RegisterGuardNpc(uint32_t) override {}
    void RefreshNpcMarks() override {}
    void SetupGuildWarNpc(CAppNPCActor*) override {}
    void OpenNpcDialog(uint32_t) override {}
};
