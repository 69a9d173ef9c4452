// The camera shake the links start: the current camera shakes when it is a target camera (the other cameras
// have no shake). Main thread.
#pragma once

#include <cstdint>

class CAppCameraShakeInfo;

// Starts the shake of the kind on the current target camera; false without one.
bool ShakeCurrentTargetCamera(std::int32_t iKind, const CAppCameraShakeInfo& kShake);
