// CAppSceneBase: the ground point under the cursor of towns (the base version), dungeons and the sea.
#include "CAppSceneBase.h"

#include "CAppCameraManager.h"
#include "CAppMouseState.h"
#include "CAppPickManager.h"
#include "CAppSceneDungeon.h"
#include "CAppSceneHooks.h"
#include "CAppSceneOcean.h"
#include "NiCamera.h"
#include "NiNode.h"
#include "NiRayPicker.h"

namespace
{
// Clearance handed to FindStandPoint by the town and the dungeon pick alike.
constexpr float PICK_CLEARANCE = 150.0f;
constexpr float FAR_RAY = 90000.0f;
constexpr float MIN_PICK_DISTANCE = 10.0f;
constexpr float BEYOND_GROUND = 100.0f;
constexpr float BEFORE_GROUND = 200.0f;
constexpr float NAVIGATION_TOLERANCE = 100.0f;

// A zero-length vector gives the zero vector instead of a division by zero, so an offset built
// from it vanishes.
NiVector3 Unit(const NiVector3& kVector)
{
    const float fLength = kVector.Length();
    if (fLength <= 0.0f)
        return NiVector3(0.0f, 0.0f, 0.0f);
    return kVector * (1.0f / fLength);
}

// The picker forgets its target and its results.
void ReleasePicker()
{
    CAppPickManager* pkPicks = CAppPickManager::GetInstance();
    pkPicks->SetRoot(nullptr);
    pkPicks->ClearResults();
}
} // namespace

bool CAppSceneBase::GetCursorRay(NiCamera* pkCamera, NiVector3& kOrigin, NiVector3& kDirection)
{
    if (!pkCamera)
        return false;
    const CAppMouseState* pkMouse = CAppMouseState::GetInstance();
    return pkCamera->WindowPointToRay(pkMouse->GetPosX(), pkMouse->GetPosY(), kOrigin, kDirection);
}

// Aims the shared picker at one render group and casts the ray. A missing group or a miss returns
// false with kHit untouched. After a cast the group stays the picker's root, so the ground picks
// below end with ReleasePicker.
bool CAppSceneBase::PickGroup(int32_t iGroup, const NiVector3& kOrigin, const NiVector3& kDirection, NiVector3& kHit)
{
    NiAVObject* pkGroup = GetGroupNode(iGroup);
    if (!pkGroup)
        return false;
    CAppPickManager* pkPicks = CAppPickManager::GetInstance();
    pkPicks->SetRoot(pkGroup);
    pkPicks->ClearResults();
    const NiRayPickHit* pkHit = pkPicks->PickRay(kOrigin, kDirection, false);
    if (!pkHit)
        return false;
    // Copied out of the picker's result, so the point outlives the ClearResults of a later pick.
    kHit = pkHit->m_kPoint;
    return true;
}

// The ray is built only once the player's position is known; on false, kOrigin and kDirection may
// not have been written.
bool CAppSceneBase::GetPickStart(NiVector3& kPlayer, NiVector3& kOrigin, NiVector3& kDirection)
{
    return CAppSceneHooks::Get().GetPlayerPosition(kPlayer) &&
           GetCursorRay(CAppCameraManager::GetInstance()->GetCurrentNiCamera(), kOrigin, kDirection);
}

NiVector3 CAppSceneBase::OnLand(const NiVector3& kPoint)
{
    return NiVector3(kPoint.x, kPoint.y, CAppSceneHooks::Get().GetLandHeight(kPoint.x, kPoint.y));
}

// A navigation hit wins outright. Otherwise a target is derived from the terrain hit or the far
// ray, and FindStandPoint turns it into a place to stand. On false, kPosition is left as the
// caller passed it.
bool CAppSceneBase::PickGroundUnderCursor(NiVector3& kPosition)
{
    const CAppSceneHooks& kHooks = CAppSceneHooks::Get();
    NiVector3 kPlayer;
    NiVector3 kOrigin;
    NiVector3 kDirection;
    if (!GetPickStart(kPlayer, kOrigin, kDirection))
        return false;

    NiVector3 kHit;
    if (PickGroup(GROUP_NAVIGATION, kOrigin, kDirection, kHit))
    {
        ReleasePicker();
        kPosition = kHit;
        return true;
    }

    // The terrain counts only beyond the player along the ray; a far point along the ray without terrain.
    NiVector3 kTarget = kOrigin;
    const bool bGround = PickGroup(GROUP_GROUND, kOrigin, kDirection, kHit);
    if (bGround)
    {
        const NiVector3 kToHit = kHit - kPlayer;
        // A hit behind the player leaves kTarget at kOrigin; its distance of 0 then fails the
        // MIN_PICK_DISTANCE test and the pick returns false.
        if (NiVector3::Dot(kDirection, kToHit) > 0.0f)
            kTarget = kHit + Unit(kToHit) * BEYOND_GROUND;
    }
    else
    {
        kTarget = kOrigin + kDirection * FAR_RAY;
    }

    bool bWritten = false;
    NiVector3 kStand;
    if (NiVector3::Distance(kTarget, kOrigin) >= MIN_PICK_DISTANCE &&
        kHooks.FindStandPoint(kPlayer, kTarget, PICK_CLEARANCE, true, kStand))
    {
        kPosition = OnLand(kStand);
        // A stand point as far away as the terrain hit, or farther, is replaced by a point short
        // of the hit. With the hit 1000 from the player, the target lies at 1100; a stand point at
        // 1050 gives way to the point at 800, set on the land height.
        if (bGround && NiVector3::Distance(kPosition, kPlayer) >= NiVector3::Distance(kHit, kPlayer))
            kPosition = OnLand(kHit - Unit(kHit - kPlayer) * BEFORE_GROUND);
        bWritten = true;
    }
    ReleasePicker();
    return bWritten;
}

// Navigation and room geometry are picked with the same ray and compared. If navigation is hit,
// the room must be hit too; without a navigation hit the result comes from the far ray, limited by
// the room.
bool CAppSceneDungeon::PickGroundUnderCursor(NiVector3& kPosition)
{
    const CAppSceneHooks& kHooks = CAppSceneHooks::Get();
    NiVector3 kPlayer;
    NiVector3 kOrigin;
    NiVector3 kDirection;
    if (!GetPickStart(kPlayer, kOrigin, kDirection))
        return false;

    NiVector3 kNavigation;
    NiVector3 kRoom;
    NiVector3 kStand;
    if (PickGroup(GROUP_NAVIGATION, kOrigin, kDirection, kNavigation))
    {
        if (!PickGroup(GROUP_ROOM, kOrigin, kDirection, kRoom))
        {
            ReleasePicker();
            return false;
        }
        kPosition = kNavigation;
        // Hits less than 100 apart count as the same surface and the navigation point stands. A
        // wider gap means that the two meshes disagree, and the room hit takes over.
        if (NiVector3::Distance(kRoom, kNavigation) >= NAVIGATION_TOLERANCE)
        {
            kPosition = kRoom;
            const NiVector3 kBeyond = kRoom + Unit(kRoom - kOrigin) * BEYOND_GROUND;
            if (kHooks.FindStandPoint(kPlayer, kBeyond, PICK_CLEARANCE, false, kStand))
            {
                const NiVector3 kLanded = OnLand(kStand);
                // The landed point replaces the room hit only if it is nearer to the player, so
                // the result never lies farther off than the room surface.
                if (NiVector3::Distance(kPosition, kPlayer) > NiVector3::Distance(kLanded, kPlayer))
                    kPosition = kLanded;
            }
            else
            {
                // No stand point was found: step back 200 from the room hit toward the ray's
                // origin, not toward the player.
                kPosition = OnLand(kRoom - Unit(kRoom - kOrigin) * BEFORE_GROUND);
            }
        }
        ReleasePicker();
        return true;
    }

    // The far point is already written to kPosition, so it remains the answer if neither the
    // stand-point search nor the room pick replaces it; this branch returns true in each case.
    kPosition = kOrigin + kDirection * FAR_RAY;
    if (kHooks.FindStandPoint(kPlayer, kPosition, PICK_CLEARANCE, false, kStand))
        kPosition = OnLand(kStand);
    // A room surface nearer than the point found so far blocks it, so the result moves to 200
    // before that surface, measured toward the player.
    if (PickGroup(GROUP_ROOM, kOrigin, kDirection, kRoom) &&
        NiVector3::Distance(kPosition, kPlayer) > NiVector3::Distance(kRoom, kPlayer))
        kPosition = OnLand(kRoom - Unit(kRoom - kPlayer) * BEFORE_GROUND);
    ReleasePicker();
    return true;
}

// At sea neither the player nor stand points matter: the ray is cast against the object named
// "pickobject" under the scene root, and its hit is the result.
bool CAppSceneOcean::PickGroundUnderCursor(NiVector3& kPosition)
{
    NiNode* pkRoot = GetSceneRoot();
    NiAVObject* pkPickObject = pkRoot ? pkRoot->FindObjectNamed(NiInternedString("pickobject")) : nullptr;
    NiVector3 kOrigin;
    NiVector3 kDirection;
    if (!pkPickObject || !GetCursorRay(CAppCameraManager::GetInstance()->GetCurrentNiCamera(), kOrigin, kDirection))
        return false;
    CAppPickManager* pkPicks = CAppPickManager::GetInstance();
    pkPicks->SetRoot(pkPickObject);
    pkPicks->ClearResults();
    const NiRayPickHit* pkHit = pkPicks->PickRay(kOrigin, kDirection, false);
    if (!pkHit)
        return false;
    kPosition = pkHit->m_kPoint;
    return true;
}
