// CAppCameraShakeInfo: one camera shake, as a camera fills it when the shake starts; evaluated every frame for
// one offset along the shake's axis. A plain record owned by its camera; any thread.
#pragma once

class CAppCameraShakeInfo
{
public:
    // The offset at fTime: a cosine wave of the shake's frequency from its start time, scaled by amplitude and
    // sign and damped linearly to the end of the duration; 0 after it. The second argument is not used.
    float Evaluate(float fTime, float fUnused = 0.0f) const;

    float m_fAmplitude = 0.0f;
    float m_fStartTime = 0.0f;
    float m_fAngularSpeed = 0.0f; // the ship hit shake's angular speed, kept by the camera, not read here
    float m_fFrequency = 0.0f; // oscillations per second
    float m_fSign = 1.0f;      // +1 or -1, chosen at random by the camera
    float m_fDuration = 0.0f;
};
