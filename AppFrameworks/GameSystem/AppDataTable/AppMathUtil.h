// Angle helpers shared by cameras, actors and the UI (pure functions; any thread), and the scene-graph tests and
// the debug marker box used by the world objects (main thread: they read or change the scene graph).
#pragma once

class NiAVObject;
class NiMatrix3x3;
class NiNode;
class NiVector3;

// The angle folded into [-pi, pi] (float remainder by 2 pi, then one correction step each way).
float WrapAngle(float fRadians);
// The angle brought into [0, 2 pi) by one subtraction (at or above 2 pi) or one addition (below 0).
float WrapAngleOnce(float fRadians);
// kOut = Rx(-pi/2) * Ry(fYaw) * Rz(fPitch): the turn of a node whose children look along their first axis, yawed
// and pitched (the target camera's node, the world light's node).
void MakeYawPitchRotation(NiMatrix3x3& kOut, float fYaw, float fPitch);
// The value raised to at least fLower, then cut to at most fUpper (fUpper wins when fLower > fUpper).
float ClampValue(float fValue, float fUpper, float fLower);
// Pitch and yaw of a rotation's second column (its forward axis): pitch = asin(m21) clamped to +-pi/2, yaw =
// atan2(y, -x) of the normalised horizontal part (m01, m11).
void GetPitchYawFromRotation(const NiMatrix3x3& kRotation, float& fPitch, float& fYaw);
// The angle between two unit vectors: acos of their dot product; pi at or below -1 (or NaN), 0 at or above 1.
float GetAngleBetween(const NiVector3& kA, const NiVector3& kB);

// True when the object or one of its ancestors has, among its time controllers, one that moves its target's
// transform (NiTimeController::ChangesTransforms). False for null.
bool HasTransformController(const NiAVObject* pkObject);
// True when the object's string extra datum named "UserPropBuffer" exists and its text contains pcText. False for
// a null object, a null or empty pcText, a datum of another class or a datum without text.
bool HasUserProperty(const NiAVObject* pkObject, const char* pcText);
// HasUserProperty on the object, else on its direct parent (one level only).
bool HasUserPropertyOrParent(const NiAVObject* pkObject, const char* pcText);

// Hangs a debug marker under the node: the drawing of an axis-aligned box volume centred at the origin with
// fHalfSize on all three axes (NiCreateVolumeGeometry: wireframe triangles, unlit in the colour (0, 0, 0.8), kept
// out of collisions), whose node is named "TestBox", is not app-culled and is updated before it is attached; its
// render states are then built from the node's. Nothing happens for a null node.
void AttachTestBox(NiNode* pkNode, float fHalfSize);
