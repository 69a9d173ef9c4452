// CAppWorldMapHooks: what the map loader and the portals ask of systems other parts of the client build (the
// effect manager's ground effects, the map's monster data, the portal request of the position protocol, the party
// the radar marks, the window mode of its tooltip zones, the avatar's walk and the path query of the navigator and
// the map views). The operations that reach the client's systems are pure: the client installs its hooks with SetHooks;
// until then a stand-in says so in the debug log once and answers neutrally. The avatar, path, NPC record, text and
// portrait answers keep their defaults over the game objects and tables. Tests derive from the world map's test
// support stub (CAppWorldMapHooksStub). Not owned; main thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CAppObjectBase;
class NiVector3;
struct CAppMapNpcEntry;
struct CAppMapPartyMember;
struct CAppMapQuest;

class CAppWorldMapHooks
{
public:
    virtual ~CAppWorldMapHooks();

    // The installed hooks, or the stand-in.
    static CAppWorldMapHooks& Get();
    // Installs hooks (null: the stand-in again).
    static void SetHooks(CAppWorldMapHooks* pkHooks);

    // The map's ground effects ("%s%s_effect.dat").
    virtual void LoadGroundEffects(const char* pcPath) = 0;
    // The map's monster data ("MapMonData.xml" in the map folder).
    virtual void LoadMonsterData(const char* pcMapFolder) = 0;
    // A ground effect model at a point, turned about z by the angle (radians) and scaled.
    virtual void AddGroundEffect(const char* pcModel, const NiVector3& kPosition, float fRotation, float fScale) = 0;
    // Family 5 subtype 110 with the portal id; false when nothing was sent.
    virtual bool SendPortalRequest(std::uint16_t usPortalID) = 0;
    // The local player's party id (-1: none) and its members' object ids.
    virtual std::int32_t GetPartyID() const = 0;
    virtual void GetPartyMembers(std::vector<std::uint32_t>& kMembers) const = 0;
    virtual bool IsPartyMember(std::uint32_t uiObjectID) const = 0;
    // Whether the current stage is the port (stage type 2), where the radar builds no map squares.
    virtual bool IsPortStage() const = 0;
    // Windowed mode (the radar's tooltip zones then start below the window caption).
    virtual bool IsWindowed() const = 0;
    // The local avatar on land, and its click-to-move to a ground point (false when the move was not made). The
    // defaults use the avatar actor.
    virtual bool HasAvatar() const;
    virtual bool MoveAvatar(const NiVector3& kTo);
    // Whether a walkable path leads from one ground point to the other (the default asks the path engine).
    virtual bool HasPath(const NiVector3& kFrom, const NiVector3& kTo) const;
    // Whether the current stage is the ocean stage (or one derived from it).
    virtual bool IsOceanStage() const = 0;
    // The stage manager's world type (0 land, 2 sea, ...); the map loader's target camera keeps its heading
    // except at sea.
    virtual std::int32_t GetWorldType() const = 0;
    // The avatar's approach distance (the click-to-move stops this far from an NPC).
    virtual std::int32_t GetApproachDistance() const = 0;
    // A click-to-move started: the input controller's move mode goes to 0 (when asked) and the landmark marker
    // is hidden.
    virtual void OnClickMoveStarted(bool bResetMoveMode) = 0;
    // The object-table type, job value and name of an NPC code; false without a record. The default reads the
    // data tables' character records.
    virtual bool GetNpcInfo(const char* pcCode, std::int32_t& iType, std::int32_t& iJob, std::string& kName) const;
    // The string table's text of a key (the default reads the string table).
    virtual std::string GetText(const char* pcKey) const;
    // The quest state of a quest NPC (0 offers, 1 running, 2 done), -1 when the quest system does not list it.
    virtual std::int32_t GetQuestNpcState(const char* pcCode) const = 0;
    // The running quests with their steps.
    virtual void GetRunningQuests(std::vector<CAppMapQuest>& kQuests) const = 0;
    // The party members as records (position and map).
    virtual void GetPartyMemberRecords(std::vector<CAppMapPartyMember>& kMembers) const = 0;
    // The three NPC lists that the map-object manager keeps for a map.
    virtual void GetNpcLists(const char* pcResName, std::vector<CAppMapNpcEntry> (&akLists)[3]) const = 0;
    // The job kind of a guild-war object's character record, -1 without one.
    virtual std::int32_t GetWarObjectJob(const CAppObjectBase* pkObject) const = 0;
    // The owner guild's name of the territory towns 0..3 (empty: no owner).
    virtual std::string GetTerritoryOwner(std::int32_t iTown) const = 0;
    // The owner guild's mark key of the territory towns 0..3 (0xFFFFFFFF: none).
    virtual std::uint32_t GetTerritoryMark(std::int32_t iTown) const = 0;
    // Whether the mouse picks of the world answer nothing (the mouse rests on the world map); Close clears it.
    virtual void SetWorldPickBlocked(bool bBlocked) = 0;
    // An event sound of the UI ("worldmapopen", "worldmapclose").
    virtual void PlayEventSound(const char* pcName) = 0;

    // The target panel: the select (parameter family 120: second id, object id) and release (125) requests and
    // whether a network exists to send them; false when nothing was sent.
    virtual bool SendSelectTarget(std::uint32_t uiSecondID, std::uint32_t uiObjectID) = 0;
    virtual bool SendReleaseTarget() = 0;
    virtual bool IsNetworkStarted() const = 0;
    virtual void HideLandMark() = 0;
    // The game option that shows HP and MP bars over heads.
    virtual bool IsHpMpBarShown() const = 0;
    // Whether the target tracker holds the object (its head display is the tracker's then).
    virtual bool IsTrackedObject(std::uint32_t uiObjectID) const = 0;
    // The tutorial's hook for a newly applied target.
    virtual void OnTutorialTarget(CAppObjectBase* pkObject) = 0;
    // A player's origin class, sex and class letter for its portrait; false leaves the portrait unchanged. The
    // default reads a user actor's class record.
    virtual bool GetPlayerPortraitClass(const CAppObjectBase* pkObject, std::int32_t& iOrigin, std::int32_t& iSex,
                                        char& cLetter) const;
};
