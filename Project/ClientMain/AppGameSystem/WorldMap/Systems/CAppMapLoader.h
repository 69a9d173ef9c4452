// CAppMapLoader: turns a map's resource name into the running world. It finds the map in the map information
// table, sets the texture search folders of the map (under the texture loader's lock), reads the scene file,
// names its group nodes "root_<group>", reloads the light maps of dungeon maps, builds the scene object of the
// map type and hands it to the scene manager, loads the ground effects, monster data and navigation mesh, and
// the portals; PlayMapSound switches the sound managers to the map. The background variant starts the scene
// file on the stream's loader thread (PrepareMap) and builds the map when a poll finds it read.
//
// A map may name another map's files ([MAP_RES] "NAME" of its settings file: scene, navigation mesh and
// portals of "map_<NAME>"). Failures answer false: an unknown map or a missing navigation mesh of the
// background variant also shows a message box (caption "ERROR"). Whatever path LoadMap takes, the texture lock
// is released and the search folders are cleared before it returns. An AppSingletonBase singleton; main thread.
#pragma once

#include "AppSingletonBase.h"

#include <cstdint>
#include <memory>
#include <string>

class CAppMapInfo;
class NiAVObject;
class NiNode;
class NiObjectStream;

class CAppMapLoader : public AppSingletonBase<CAppMapLoader>
{
public:
    // The status PollBackgroundLoad answers once the scene file is read.
    static constexpr std::uint32_t LOAD_FINISHED = 0;

    CAppMapLoader();
    ~CAppMapLoader() override;

    static CAppMapLoader* GetInstance();

    // Loads the map synchronously; the current map without force only refreshes the water and "DID_OCEAN_TYPE".
    bool LoadMap(const char* pcResName, bool bForce);
    // The sound managers switch to the map (the current one keeps its music playing).
    void PlayMapSound(const char* pcResName);

    // The current map's texture folders: the quality folder's "Common\" and its "PATH_n" folders, n from COUNT
    // down to 1. RemoveAdditionalTexturePaths takes the "PATH_n" folders away again.
    void AddCommonTexturePaths();
    void RemoveAdditionalTexturePaths();

    // Builds the map from a read scene root: scene object, cameras, ground effects, monster data, navigation mesh.
    bool FinishMap(NiNode* pkRoot, const CAppMapInfo* pkRecord);

    // Background variant: starts the scene file on the loader thread and loads the navigation mesh.
    bool PrepareMap(const char* pcResName);
    // Sleeps 1 ms and answers the stream's state; LOAD_FINISHED once the map was built from the scene read.
    std::uint32_t PollBackgroundLoad();
    // Waits for a running background read and drops what it read.
    void CancelBackgroundLoad();
    // Drops the stream's objects (the loading states do so on exit).
    void ReleaseStream();
    bool IsBackgroundLoading() const { return m_bBackgroundLoading; }
    void SetBackgroundLoading(bool bLoading) { m_bBackgroundLoading = bLoading; }

    // Marks the geometry data of every static shape below the node static and has the renderer precache it.
    static void PrecacheStaticGeometry(NiAVObject* pkObject);
    // The first group name a node's name contains as "_<group>" renames it "root_<group>" (its children are
    // not visited); other nodes pass the test on to their children.
    static void NameGroupNodes(NiAVObject* pkObject);
    // Every "CompleteMap" texture below the node is created again from its file (the current search folders).
    static void ReloadLightMaps(NiAVObject* pkObject);

    // Replaces the camera manager's cameras for a map's root: the target camera (current, keeping its heading when
    // the flag is set) and a free camera copied from it.
    static void RebuildCameras(NiNode* pkRoot, bool bKeepHeading);

    // Makes the engine camera of that name in the current scene current in the camera manager; false when the
    // scene has none.
    static bool SelectSceneCamera(const char* pcName);

    // 0 selects the low-detail texture folder ("Textures_Low\"), anything else the normal one ("Textures\").
    void SetTextureDetail(std::int32_t iDetail) { m_iTextureDetail = iDetail; }
    const CAppMapInfo* GetCurrentRecord() const { return m_pkCurrent; }

    // The map settings file's [MAP_RES] "NAME" of the record ("DEFAULT" when none).
    static std::string GetResourceRedirect(const CAppMapInfo* pkRecord);
    // The file of the record or of its redirected map: "<folder>map_<NAME>\map_<NAME><suffix>".
    static std::string GetMapResourceFile(const CAppMapInfo* pkRecord, const char* pcSuffix);

private:
    std::string GetQualityFolder() const;
    std::string GetSettingsFile() const;
    // The "PATH_n" folders, COUNT down to 1.
    void ForEachAdditionalPath(void (*pfnApply)(const char*)) const;
    void ShowError(const char* pcFormat, const char* pcName) const;

    const CAppMapInfo* m_pkCurrent = nullptr;
    std::unique_ptr<NiObjectStream> m_pkStream;
    bool m_bBackgroundLoading = false;
    std::int32_t m_iTextureDetail = 1;
};
