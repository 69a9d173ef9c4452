// CAppCameraBlockFader: keeps the player visible behind scenery. Each frame in which the camera moved it tests the
// segment from the target camera's target point to where the camera wants to be: scenery tagged "blending" fades
// to half transparency instead of blocking (a tagged parent's children fade as one), other scenery pulls the
// camera in front of it, and scenery tagged "nocollision" is ignored. Once clear, faded objects fade back and the
// camera eases back out at 40 units per second.
//
// Singleton created on first use; while it exists it is the target camera's obstruction step. It holds its two
// lists of scene objects by reference and a shared alpha property; each faded object carries its fade record as
// binary extra data "TCameraBlocked". Main thread only (the frame's camera update); nothing is reported.
#pragma once

#include "AppSingletonBase.h"
#include "NiInternedString.h"
#include "NiMatrix3x3.h"
#include "NiRefPtr.h"
#include "NiVector3.h"

#include <cstdint>
#include <vector>

class NiAVObject;
class NiAlphaProperty;
class NiNode;
class NiRayPickHit;

class CAppCameraBlockFader : public AppSingletonBase<CAppCameraBlockFader>
{
public:
    // The fade record kept on a faded object.
    struct FadeRecord
    {
        float m_fStartTime = 0.0f;
        float m_fBaseAlpha = 1.0f;
        float m_fLastAlpha = 1.0f;
        float m_fOutAlpha = 0.0f;
        float m_fInAlpha = START_ALPHA;
        NiAVObject* m_pkLinkedTo = nullptr; // the hit object this one fades with; null for the hit one
        NiAVObject* m_pkLinked = nullptr;   // an object fading together with this one
        uint8_t m_ucFlags = 0;
    };
    enum : uint8_t
    {
        FLAG_SHARED_ALPHA = 1,
        FLAG_BLEND_ON = 2,
        FLAG_TEST_OFF = 4,
        FLAG_FADING_OUT = 8
    };
    static constexpr float START_ALPHA = 0.8f;
    static constexpr float MIN_ALPHA = 0.5f;
    static constexpr float FADE_SPEED = 0.5f;
    static constexpr float EXTEND_SPEED = 40.0f;
    static constexpr const char* RECORD_NAME = "TCameraBlocked";

    static CAppCameraBlockFader* GetInstance();
    CAppCameraBlockFader();
    ~CAppCameraBlockFader() override;

    // Tests the scene when the camera moved, advances the fades and runs the target camera's orbit update with the
    // distance ratio found.
    void Update(float fTime);
    // Empties both lists; faded objects keep their state until they are processed again.
    void ClearLists();

    // The ratio the scene test gives the orbit update (1 when the camera was not moved or nothing blocks); the
    // caller has the scene's pick groups in place. Public for the frame step and the tests.
    float TestScene(float fTime);
    void AdvanceFade(NiAVObject* pkObject, float fTime);

    // Debug read-back.
    static bool GetRecord(const NiAVObject* pkObject, FadeRecord& kRecord);
    const std::vector<NiRefPtr<NiAVObject>>& GetCurrentList() const { return m_kCurrent; }
    float GetBlockedTime() const { return m_fBlockedTime; }
    NiAlphaProperty* GetSharedAlpha() const { return m_spSharedAlpha; }

private:
    static void FrameStep(float fAccumTime, float fDeltaTime);
    static void SetRecord(NiAVObject* pkObject, const FadeRecord& kRecord);

    void ProcessHit(const NiRayPickHit& kHit, float fTime, float& fClip);
    void StartFade(NiAVObject* pkObject, float fTime, NiAVObject* pkLinkedTo);
    void EndFade(NiAVObject* pkObject, float fTime);
    void RestoreObject(NiAVObject* pkObject, const FadeRecord& kRecord);
    void AddCurrent(NiAVObject* pkObject);
    bool RemovePrevious(NiAVObject* pkObject);

    std::vector<NiRefPtr<NiAVObject>> m_kCurrent;
    std::vector<NiRefPtr<NiAVObject>> m_kPrevious;
    NiRefPtr<NiAlphaProperty> m_spSharedAlpha;
    float m_fBlockedTime = 0.0f;
    float m_fExtendSpeed = EXTEND_SPEED;
    NiNode* m_pkLastCameraNode = nullptr; // compared only, never followed
    NiVector3 m_kLastPosition = NiVector3::ZERO;
    NiMatrix3x3 m_kLastRotation;
    NiInternedString m_kRecordName{RECORD_NAME};
};
