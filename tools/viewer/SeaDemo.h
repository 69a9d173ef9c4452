// SeaDemo: ships at sea on a generated installation: the skeleton data tables with the demo ship models written
// under the records' model names, a sea plane, the local player's ship (built from the ship model cache's hull),
// an NPC ship and a monster ship made by the sea factory. The avatar sails and turns; the monster fires a
// broadside at it from written attack and hit records. The avatar trails its wake, click-steers (showing the
// steering fan) and then goes into the general battle mode, which shows its cannon ranges. Effects the ships ask for
// are shown as small coloured markers at their place (yellow fire, white water, orange hits), so that the picture shows
// where they play. Near the end the avatar fires a manual broadside, which shows the cannon target marker at its aim
// point, and the monster throws a sea-skill projectile at it on an arc. The avatar's hull is a mine layer: the
// server's mine launch reaches its mine controller, which drops its mines astern as the effect system makes them.
// Drawn from above through a camera over the avatar.
//
// The harbour scenes (StartHarbour) show the player's ship as the port and the dock show it, on the installation's
// harbour and dock scenes seen through their "main Camera": in the port the port ship display moors it on the
// "main ship" spot at 2.5 times its size, in the dock the stats panel's preview of ship slot 0 stands at
// "ship_dummy" at ten times its size.
//
// Needs the engine started and a renderer current. Owns the singletons it makes and the ship services it
// installs. Main thread. Failure: Start answers false with a message.
#pragma once

#include "CAppShipServices.h"
#include "NiRefPtr.h"
#include "NiVector3.h"

#include <memory>
#include <string>
#include <vector>

class CAppAvatarShip;
class CAppShipBase;
class CAppShipWindowHooks;
class NiCamera;
class NiNode;
class NiRenderer;
class SceneView;

class SeaDemo : public CAppShipServicesAbsent
{
public:
    // The ship ids of the demo.
    static constexpr uint32_t AVATAR_ID = 100;
    static constexpr uint32_t NPC_ID = 200;
    static constexpr uint32_t MONSTER_ID = 300;

    SeaDemo();
    ~SeaDemo() override;
    SeaDemo(const SeaDemo&) = delete;
    SeaDemo& operator=(const SeaDemo&) = delete;

    // Writes the installation into the scratch folder and creates the three ships.
    bool Start(const std::string& kScratch, std::string& kError);
    // One frame: the ships' updates at the time.
    void Step(float fTime, float fDelta);
    // The whole demo run: sailing and turning, the monster's broadside, until the shots landed.
    void Run(uint32_t uiFrames);
    // Draws the scene from a camera fHeight above the point, looking down (+x right, +y up in the picture).
    void Draw(NiRenderer* pkRenderer, const NiVector3& kOver, float fHeight, float fAspect);
    // After Start: the fleet's ship in slot 0 (the avatar's hull) and the harbour (bDock false) or the dock scene
    // with the ship as those stages show it; false with a message.
    bool StartHarbour(bool bDock, const std::string& kScratch, std::string& kError);
    // Draws the harbour scene through its own camera.
    void DrawHarbour(NiRenderer* pkRenderer, float fAspect);
    // The ship the harbour scene shows (the moored avatar or the dock's preview); null before StartHarbour.
    CAppShipBase* GetHarbourShip() const { return m_pkHarbourShip; }
    NiNode* GetHarbourRoot() const { return m_spHarbour; }

    // The attack and hit records the monster's broadside is made of (also the fuzzer's seeds).
    static std::vector<std::vector<uint8_t>> BroadsideRecords(const NiVector3& kTarget, int32_t iTimeMs);

    CAppAvatarShip* GetAvatar() const { return m_pkAvatar; }
    CAppShipBase* GetShip(uint32_t uiID) const;
    NiNode* GetRoot() const { return m_spRoot; }
    // The markers placed for effects: the file and where.
    struct Marker
    {
        std::string m_kFile;
        NiVector3 m_kAt;
    };
    const std::vector<Marker>& GetMarkers() const { return m_kMarkers; }
    // The monster's sea-skill projectile while it flies; null before and after.
    class CAppProjectileEffect* GetSkillShot() const { return m_pkSkillShot; }
    float GetTime() override { return m_fTime; }

    // The ship services it answers.
    void CreateEffectAt(const char* pcFile, const NiVector3& kPosition) override;
    void AttachEffect(const char* pcFile, NiNode* pkNode, uint32_t uiOwnerID) override;
    bool GetAvatarPosition(NiVector3& kPosition) override;
    int32_t GetWorldType() override { return 2; }
    // The demo ship's guns reach 2500; its shots hit within 300.
    // The cannon target marker of the general battle mode's manual broadside.
    void ShowCannonTarget(const NiVector3& kPoint, float fRadius, float fLifetime) override;
    bool GetCannonRecord(float& fRange, float& fHitRadius) override
    {
        fRange = 2500.0f;
        fHitRadius = 300.0f;
        return true;
    }

private:
    void AddMarker(const char* pcFile, const NiVector3& kAt);
    // The harbour scene's windows and ship let go of; the avatar back at sea.
    void ReleaseHarbour();

    NiRefPtr<NiNode> m_spRoot;
    NiRefPtr<NiNode> m_spMarkers;
    // The landmark group the ground markers hang under, and the monster's sea-skill projectile.
    NiRefPtr<NiNode> m_spLandmarkGroup;
    class CAppProjectileEffect* m_pkSkillShot = nullptr;
    std::unique_ptr<SceneView> m_upView;
    std::unique_ptr<SceneView> m_upHarbourView;
    NiRefPtr<NiNode> m_spHarbour;
    CAppShipBase* m_pkHarbourShip = nullptr;
    std::unique_ptr<CAppShipWindowHooks> m_upHarbourHooks;
    CAppAvatarShip* m_pkAvatar = nullptr;
    std::vector<Marker> m_kMarkers;
    float m_fTime = 0.0f;
    bool m_bStarted = false;
};
