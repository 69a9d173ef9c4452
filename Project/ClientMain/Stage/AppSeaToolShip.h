// AppSeaToolShip: the test ships the sea tool states place with the keys 1, 2 and 3 (the creation record, the
// setup after the build, the sea control taking the ship) and the release of the sea control on exit. Main thread.
#pragma once

#include <cstdint>

#include "CAppObjectFactoryBase.h"
#include "windows.h"

class CAppAvatarShip;
class NiVector3;

namespace AppSeaToolShip
{
constexpr int32_t SHIP_HP = 100000;

// The creation record of a key's test ship at the point: the record of key '1' as given, '2' record 4, '3' record
// 9; false for any other key.
bool FillInfo(WPARAM wKey, uint16_t usRecordOfKey1, const NiVector3& kPoint, CAppObjectFactoryBase::CreateInfo& kInfo);
// The key's record filled once, then placed at the ground point under the cursor with the id; false for another
// key or without a point.
bool GroundInfo(WPARAM wKey, uint16_t usRecordOfKey1, uint32_t uiID, CAppObjectFactoryBase::CreateInfo& kInfo);
// The built ship takes the id and its record (no owner, state 2).
void SetIdentity(CAppAvatarShip* pkShip, uint32_t uiID, uint16_t usRecord);
// The ship's maximum and current hit points become SHIP_HP.
void FillHP(CAppAvatarShip* pkShip);
// The ship's model joins the scene's actor group; the sea control steers the ship with its general mode; the
// ship becomes the user's ship.
void MakeUserShip(CAppAvatarShip* pkShip);
// The sea resets and its control lets go of the ship it steers.
void ReleaseSeaControl();
} // namespace AppSeaToolShip
