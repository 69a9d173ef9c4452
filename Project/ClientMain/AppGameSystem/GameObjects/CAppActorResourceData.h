// CAppActorResourceData: one actor model loaded once (an animation set with its scene file and sequences, and the
// model's text-key event table), kept per object-table type and character-table record by
// CAppActorResourceDataManager; every actor of that kind gets a clone (CloneForActor).
//
// The manager loads under the engine's texture-path lock with exactly one texture search folder for the load,
// reads "TextKeyEvent.xml" beside the model (generating and saving it from the animations when missing), loads the
// monsters a map lists in its "MapMonData.xml", and the player models step by step during login.
//
// The manager owns its entries; an entry owns its animation manager and shares its event table with the clones
// made from it. Main thread, or a loader thread under the global lock.
#pragma once

#include "AppSingletonBase.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

class CAppActorAnimManager;
class CAppSceneBase;
class CAppSequenceEventTable;
class NiNode;

class CAppActorResourceData
{
public:
    // Takes both (either may be null).
    CAppActorResourceData(int32_t iRecord, CAppActorAnimManager* pkManager, CAppSequenceEventTable* pkTable);
    ~CAppActorResourceData();
    CAppActorResourceData(const CAppActorResourceData&) = delete;
    CAppActorResourceData& operator=(const CAppActorResourceData&) = delete;

    // Same record, a clone of the animation manager bound to the same event table (shared: the table is not
    // changed after the load, and lives while any clone does); null without a manager or when its model cannot be
    // cloned.
    std::unique_ptr<CAppActorResourceData> CloneForActor() const;
    bool HasSequence(int32_t iSequence) const;
    bool SetTargetSequence(int32_t iSequence);
    NiNode* GetModelRoot() const;
    void Release();

    int32_t GetRecord() const { return m_iRecord; }
    CAppActorAnimManager* GetAnimManager() const { return m_pkManager; }
    CAppSequenceEventTable* GetEventTable() const { return m_spTable.get(); }
    // Hands the animation manager over with the event table it now keeps (the caller deletes it).
    CAppActorAnimManager* DetachAnimManager();

private:
    CAppActorResourceData(int32_t iRecord, CAppActorAnimManager* pkManager,
                          std::shared_ptr<CAppSequenceEventTable> spTable);

    int32_t m_iRecord;
    CAppActorAnimManager* m_pkManager;
    std::shared_ptr<CAppSequenceEventTable> m_spTable;
};

class CAppActorResourceDataManager : public AppSingletonBase<CAppActorResourceDataManager>
{
public:
    static constexpr int32_t TYPE_COUNT = 10;

    static CAppActorResourceDataManager* GetInstance();
    ~CAppActorResourceDataManager() override;

    // Null for a type above 9, for the ground-item types 6 and 7 and for a record not held.
    CAppActorResourceData* Find(int32_t iType, int32_t iRecord) const;
    // False for a type outside 0..9 and for a record already held (the data is then not taken).
    bool Insert(std::unique_ptr<CAppActorResourceData>& spData, int32_t iType, int32_t iRecord);
    // Loads under the texture-path lock and inserts; the new entry, or null (also when the record is held).
    CAppActorResourceData* Load(int32_t iType, int32_t iRecord);
    CAppActorResourceData* GameLoad(int32_t iType, int32_t iRecord);
    CAppActorResourceData* DeveloperLoad(int32_t iType, int32_t iRecord);
    void LoadAllPlayerResources();
    // Loads the player records from the progress value up to the limit (-1: all); the progress becomes the limit.
    void LoadPlayerResourcesUpTo(int32_t iLimit);
    // Drops the monsters, then loads those the map folder's "MapMonData.xml" lists.
    void LoadMapMonsters(const char* pcMapFolder);
    void ClearMonsterResources();
    // The special player appearance; the caller owns it.
    std::unique_ptr<CAppActorResourceData> LoadGmBasicResource();

    // The tool load (faces kept, event tables synchronised with the animations): the developer and tool states
    // switch it on when entered, their stages off when they end.
    static void SetDeveloperLoad(bool bDeveloper) { ms_bDeveloperLoad = bDeveloper; }
    // The tool load switched on, then every player's resource not held yet loaded (in tool mode).
    void EnterToolLoad();
    static bool GetDeveloperLoad() { return ms_bDeveloperLoad; }
    // The client's texture quality (1: full-size textures); set by the client shell.
    static void SetTextureQuality(int32_t iQuality) { ms_iTextureQuality = iQuality; }
    static int32_t GetTextureQuality() { return ms_iTextureQuality; }
    // The texture folder a load of the type searches, or empty for types that keep the folders as they are.
    static std::string TextureFolder(int32_t iType);

    // The scene's shader set-up on every held model (after a map loads), and its undoing (a dungeon that goes).
    void ApplySceneShaders(CAppSceneBase* pkScene);
    void RestoreSceneShaders(CAppSceneBase* pkScene);

    int32_t GetPlayerProgress() const { return m_iPlayerProgress; }

private:
    CAppActorResourceDataManager() = default;
    CAppActorResourceData* LoadModel(int32_t iType, int32_t iRecord, bool bDeveloper);

    std::map<uint16_t, std::unique_ptr<CAppActorResourceData>> m_akMaps[TYPE_COUNT];
    int32_t m_iPlayerProgress = 0;
    static inline bool ms_bDeveloperLoad = false;
    static inline int32_t ms_iTextureQuality = 1;
};
