// SceneView: a scene file (or scenes built in memory) prepared for one picture: updated at a time with its
// controllers, seen through a camera of the file or one that frames the whole scene, lit by the file's lights or
// by a default ambient and directional light, culled and drawn through the current renderer's sorter.
//
// Loading goes through NiObjectStream as the client loads scene files: every class the registered libraries
// provide, the stream's texture palette and search path beside the file, the post-load callbacks. The scene roots
// (top-level scene objects without a parent) are held under one node of the view; palettes and other top-level
// objects are kept as loaded. Main thread only. Failure: Load and Prepare answer false with a message.
#pragma once

#include "NiColor.h"
#include "NiRefPtr.h"
#include "NiVector3.h"

#include <cstdint>
#include <string>
#include <vector>

class NiAVObject;
class NiCamera;
class NiLight;
class NiNode;
class NiObject;
class NiRenderer;

struct SceneViewSettings
{
    // The camera of the file to look through (its name); empty with bAuto.
    std::string kCamera;
    // Frames the whole scene instead: 60 degrees from the front-right and above.
    bool bAuto = false;
    // The application time the scene is updated at (seconds).
    float fTime = 0.0f;
};

struct SceneViewStats
{
    std::uint32_t uiObjects = 0;
    std::uint32_t uiTriangles = 0;
};

class SceneView
{
public:
    SceneView();
    ~SceneView();
    SceneView(const SceneView&) = delete;
    SceneView& operator=(const SceneView&) = delete;

    // Loads a scene file; false with the loader's message ("<code> <text>").
    bool Load(const char* pcPath, std::string& kError);
    // A scene root built by the caller (no parent), viewed as a loaded one.
    void AddSceneRoot(NiAVObject* pkRoot);

    // Updates the scenes at the time, then chooses the camera (the named one, else the file's first camera, else
    // the framing one; always the framing one with bAuto) for a picture of the aspect ratio, and adds the default
    // lights when the scenes hold none. False when a named camera is not in the scenes.
    bool Prepare(const SceneViewSettings& kSettings, float fAspect, std::string& kError);
    // Culls and draws the scenes inside the renderer's open frame; counts what was drawn.
    void Draw(NiRenderer* pkRenderer, SceneViewStats& kStats);

    NiCamera* GetCamera() const { return m_spCamera; }
    bool UsesDefaultLights() const { return !m_kDefaultLights.empty(); }
    std::uint32_t GetSceneRootCount() const;

    // A camera that frames a world sphere from the front-right (+x, -y) and above (+z) with a 60 degree view.
    static NiCamera* MakeFramingCamera(const NiVector3& kCenter, float fRadius, float fAspect);

private:
    void ReleaseScenes();

    std::vector<NiRefPtr<NiObject>> m_kTops;
    NiRefPtr<NiNode> m_spScenes;
    NiRefPtr<NiCamera> m_spCamera;
    std::vector<NiRefPtr<NiLight>> m_kDefaultLights;
    std::string m_kSearchPath;
};
