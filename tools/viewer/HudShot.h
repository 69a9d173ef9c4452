// HudShot: the game windows drawn headless for pictures: a scratch installation with a generated mini-map
// picture (a colour ramp, u to red and v to green, with a grid) and its map record, a demo avatar and tracked
// objects in the object registry, a camera, and the radar's form "UID_RADARVIEW" with solid-colour pictures for
// the arrow, cone, target ring and markers. Each window is drawn into the viewer's open frame.
//
// The positions and colours the pictures are checked at are public below. Needs the engine started and an
// OffscreenViewer started (the current renderer) before Start; the data registries and the path object are made unless
// they exist. Stop undoes everything Start made. Main thread.
#pragma once

#include "NiColor.h"
#include "NiRefPtr.h"
#include "NiVector3.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CAppObjectBase;
class NiCamera;
class NiRenderer;
class UIForm;

class HudShot
{
public:
    // The demo mini-map rectangle (left, top, width, height) and its first zoom.
    static constexpr float MAP_LEFT = 0.0f, MAP_TOP = 10000.0f, MAP_WIDTH = 10000.0f, MAP_HEIGHT = 10000.0f;
    static constexpr float ZOOM = 0.5f;
    // The avatar and its heading (radians about z); the camera's yaw.
    static inline const NiVector3 AVATAR{5000.0f, 5000.0f, 0.0f};
    static constexpr float AVATAR_HEADING = 0.6f;
    static constexpr float CAMERA_YAW = 2.0f;
    // Two tracked objects (a monster and an NPC, the NPC targeted) north-east and south-west of the avatar.
    static inline const NiVector3 MONSTER{5900.0f, 5900.0f, 0.0f};
    static inline const NiVector3 NPC{4200.0f, 4400.0f, 0.0f};
    static constexpr std::uint32_t MONSTER_ID = 101;
    static constexpr std::uint32_t NPC_ID = 102;
    // Picture colours.
    static inline const NiColor MONSTER_COLOR{1.0f, 0.0f, 0.0f};
    static inline const NiColor NPC_COLOR{0.0f, 0.0f, 1.0f};
    static inline const NiColor ARROW_COLOR{1.0f, 1.0f, 0.0f};
    static inline const NiColor RING_COLOR{0.0f, 1.0f, 1.0f};
    static inline const NiColor CONE_COLOR{1.0f, 1.0f, 1.0f};

    HudShot();
    ~HudShot();
    HudShot(const HudShot&) = delete;
    HudShot& operator=(const HudShot&) = delete;

    // Lays out the scratch installation below the folder and builds the windows; false with a message.
    bool Start(const std::string& kFolder, std::string& kError);
    void Stop();

    // Draws the radar into the open frame.
    void DrawRadar(NiRenderer* pkRenderer);
    // The mini-map picture's colour at texture coordinates (u, v).
    static NiColor MiniMapColor(float fU, float fV);

private:
    std::string m_kFolder;
    std::unique_ptr<CAppObjectBase> m_spAvatar;
    std::vector<std::unique_ptr<CAppObjectBase>> m_kObjects;
    NiRefPtr<NiCamera> m_spCamera;
    bool m_bStarted = false;
    bool m_bOwnRegistries = false;
    bool m_bOwnPathManager = false;
};
