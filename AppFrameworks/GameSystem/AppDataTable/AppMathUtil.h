// Angle helpers shared by cameras, actors and the UI. Pure functions; any thread.
#pragma once

class NiMatrix3x3;
class NiVector3;

// The angle folded into [-pi, pi] (float remainder by 2 pi, then one correction step each way).
float WrapAngle(float fRadians);
// The value raised to at least fLower, then cut to at most fUpper (fUpper wins when fLower > fUpper).
float ClampValue(float fValue, float fUpper, float fLower);
// Pitch and yaw of a rotation's second column (its forward axis): pitch = asin(m21) clamped to +-pi/2, yaw =
// atan2(y, -x) of the normalised horizontal part (m01, m11).
void GetPitchYawFromRotation(const NiMatrix3x3& kRotation, float& fPitch, float& fYaw);
// The angle between two unit vectors: acos of their dot product; pi at or below -1 (or NaN), 0 at or above 1.
float GetAngleBetween(const NiVector3& kA, const NiVector3& kB);
