// NiAudioListener: the ear of positional sound, a scene-graph object whose world position and rotation are
// handed to the sound system's 3D listener. The audio system creates and owns the one listener; the game opens
// it on the chosen provider and places it in the scene. Main thread only.
#pragma once

#include "NiAVObject.h"
#include "NiVector3.h"

class NiAudioListener : public NiAVObject
{
    NiDeclareTypeRecord(NiAudioListener, NiAVObject)

public:
    ~NiAudioListener() override;

    virtual void Prepare() = 0;
    virtual void SetFaceVector(float fX, float fY, float fZ) = 0;
    virtual const NiVector3& GetFaceVector() const { return m_kFace; }
    virtual void SetUpVector(float fX, float fY, float fZ) = 0;
    virtual const NiVector3& GetUpVector() const { return m_kUp; }
    virtual void UpdateListener() = 0;
    virtual NiVector3 GetSoundPosition() const = 0;
    virtual NiVector3 GetSoundVelocity() const = 0;
    virtual void GetSoundOrientation(NiVector3& kFace, NiVector3& kUp) const = 0;
    virtual void CloseListener() = 0;

    void* GetHandle() const { return m_pvHandle; }

    // --- NiObject operations ---
    // Cloning yields the listener itself.
    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void ReadFromStream(NiObjectStream& kStream) override;
    // Also registers the audio system, so a saved scene holding the listener holds the system's record.
    bool RegisterWithStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;

protected:
    NiAudioListener();

    NiVector3 m_kFace;
    NiVector3 m_kUp;
    void* m_pvHandle;
    NiVector3 m_kVelocity;
};
