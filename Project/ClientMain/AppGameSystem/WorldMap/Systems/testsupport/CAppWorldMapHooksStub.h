// CAppWorldMapHooksStub: every CAppWorldMapHooks operation answered neutrally, for the doubles of tests, fuzz targets
// and tools that answer or record only some of them. A double derives from it and overrides what it looks at.
#pragma once

#include "CAppWorldMapHooks.h"

// Gives each hook a fixed answer that needs no state, so a double such as RecordingWorldMapHooks
// overrides just the calls its test looks at. Notifications do nothing, requests to send report
// false, and yes-or-no questions are answered with no. Because the methods are marked override, a
// changed signature in the base class stops the build here instead of leaving a stub that is never
// called.
class CAppWorldMapHooksStub : public CAppWorldMapHooks
{
public:
    void LoadGroundEffects(const char* pcPath) override {}
    void LoadMonsterData(const char* pcMapFolder) override {}
    void AddGroundEffect(const char* pcModel, const NiVector3& kPosition, float fRotation, float fScale) override {}
    bool SendPortalRequest(std::uint16_t usPortalID) override { return false; }
    std::int32_t GetPartyID() const override { return -1; }
    // The list is left as the caller passed it, not cleared; the same holds for the quest, party
    // record and NPC lists below.
    void GetPartyMembers(std::vector<std::uint32_t>& kMembers) const override {}
    bool IsPartyMember(std::uint32_t uiObjectID) const override { return false; }
    bool IsPortStage() const override { return false; }
    bool IsWindowed() const override { return false; }
    bool IsOceanStage() const override { return false; }
    std::int32_t GetWorldType() const override { return 0; }
    // Unlike the other numeric answers this is a positive distance, so code that compares against
    // it gets a usable range without an override.
    std::int32_t GetApproachDistance() const override { return 100; }
    void OnClickMoveStarted(bool) override {}
    std::int32_t GetQuestNpcState(const char*) const override { return -1; }
    void GetRunningQuests(std::vector<CAppMapQuest>&) const override {}
    void GetPartyMemberRecords(std::vector<CAppMapPartyMember>&) const override {}
    void GetNpcLists(const char*, std::vector<CAppMapNpcEntry> (&)[3]) const override {}
    std::int32_t GetWarObjectJob(const CAppObjectBase*) const override { return -1; }
    std::string GetTerritoryOwner(std::int32_t) const override { return std::string(); }
    std::uint32_t GetTerritoryMark(std::int32_t) const override { return 0xFFFFFFFFu; }
    void SetWorldPickBlocked(bool) override {}
    void PlayEventSound(const char*) override {}
    bool SendSelectTarget(std::uint32_t, std::uint32_t) override { return false; }
    bool SendReleaseTarget() override { return false; }
    bool IsNetworkStarted() const override { return false; }
    void HideLandMark() override {}
    bool IsHpMpBarShown() const override { return false; }
    bool IsTrackedObject(std::uint32_t) const override { return false; }
    void OnTutorialTarget(CAppObjectBase*) override {}
};
