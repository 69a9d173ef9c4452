// Tracer effects: ribbons drawn behind moving things, built from pairs of vertices in dynamic triangle strips.
// The sword kinds sample an actor's blade ("fire1" base, "fire2" tip), the projectile tail a followed node; the
// samples are smoothed with a uniform cubic B-spline and every pair fades by its age.
//
// Ownership: the effect manager lists tracers (AddTracerEffect), updates them every frame and calls Destroy when
// Update answers false; Destroy deletes the tracer. The triangle index list belongs to the creator and is shared
// by all its tracers (TracerIndexList). Arrays are allocated once for the fixed capacity. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "CAppEffectBase.h"
#include "NiColorA.h"
#include "NiRefPtr.h"
#include "NiVector2.h"
#include "NiVector3.h"

class NiCamera;
class NiNode;
class NiAVObject;
class NiTriShape;
class NiTriShapeDynamicData;

// The point of a uniform cubic B-spline over four control points at t (t, t^2 and t^3 given).
NiVector3 EvalUniformBSpline(const NiVector3& kP0, const NiVector3& kP1, const NiVector3& kP2, const NiVector3& kP3,
                             float fT, float fT2, float fT3);

// The triangles of a strip of vertex pairs: for pair q, (2q, 2q+1, 2q+2) and (2q+1, 2q+3, 2q+2). A tracer takes
// the list with its size, so that no strip claims more triangles than the list holds.
class TracerIndexList
{
public:
    explicit TracerIndexList(int32_t iPairs);
    // A list of the caller's own layout that covers this many pairs.
    TracerIndexList(int32_t iPairs, std::vector<uint16_t> kIndices);
    const uint16_t* Get() const { return m_kIndices.data(); }
    int32_t GetPairs() const { return m_iPairs; }
    // The list of 300 pairs the after-image and projectile creators share.
    static const TracerIndexList& GetShared();

private:
    int32_t m_iPairs;
    std::vector<uint16_t> m_kIndices;
};

struct TracerSample
{
    NiVector3 m_kBase;
    NiVector3 m_kTip;
    uint16_t m_usNearest = 0;
    float m_fTime = 0.0f;
};

class CAppTracerEffect : public CAppEffectBase
{
public:
    ~CAppTracerEffect() override;

    NiNode* GetRoot() override { return m_spRoot; }
    void Start() override { m_iVertexCount = 0; }
    // Empties the strips and deletes the tracer.
    void Destroy() override;
    bool IsCullExempt() const override { return true; }

    virtual void SetShaderName(const char* pcName);
    virtual void SetTexture(const char* pcName);
    virtual void SetShaderMap(const char* pcName);

    const std::string& GetShaderName() const { return m_kShaderName; }
    int32_t GetVertexCount() const { return m_iVertexCount; }
    float GetFadeRate() const { return m_fFadeRate; }
    void SetFadeRate(float fRate) { m_fFadeRate = fRate; }
    NiTriShape* GetShape(int32_t iStrip = 0) const;
    NiTriShapeDynamicData* GetStripData(int32_t iStrip = 0) const;
    const NiVector3* GetPositions(int32_t iStrip = 0) const;
    const NiColorA* GetColors(int32_t iStrip = 0) const;

    // The camera the samples are projected with: the camera manager's current camera, or the one a test set.
    static NiCamera* GetCamera();
    static void SetCameraOverride(NiCamera* pkCamera) { ms_pkCameraOverride = pkCamera; }
    // Both points project onto the screen; their distance in viewport fractions.
    static bool ScreenDistance(NiCamera* pkCamera, const NiVector3& kA, const NiVector3& kB, float& fDistance);

protected:
    struct Strip
    {
        NiRefPtr<NiTriShape> m_spShape;
        NiRefPtr<NiTriShapeDynamicData> m_spData;
        NiVector3* m_pkPositions = nullptr;
        NiColorA* m_pkColors = nullptr;
        NiVector2* m_pkTexCoords = nullptr;
    };

    // The capacity is cut to the pairs the index list covers.
    CAppTracerEffect(const TracerIndexList* pkIndices, int32_t iCapacity);
    // Adds a strip under the root, named; null index list or capacity 0 build nothing.
    Strip* AddStrip(const char* pcName);
    // Active counts, model bound and shape update of a strip with this many output vertices (and, when not
    // negative, this many triangles instead of the strip's vertices - 2).
    void CommitStrip(Strip& kStrip, int32_t iVertices, float fTime, int32_t iTriangles = -1) const;
    // Empties the strips and drops their geometry; the tracer itself stays.
    void ReleaseStrips();
    static void ApplyShaderName(Strip& kStrip, const char* pcName);
    static void ApplyTexture(Strip& kStrip, const char* pcName);
    static void ApplyShaderMap(Strip& kStrip, const char* pcName, const std::string& kShaderName);

    NiRefPtr<NiNode> m_spRoot;
    std::vector<Strip> m_kStrips;
    const uint16_t* m_pusIndices;
    int32_t m_iCapacity;
    int32_t m_iVertexCount = 0;
    float m_fFadeRate = 0.04f;
    std::string m_kShaderName;

private:
    static inline NiCamera* ms_pkCameraOverride = nullptr;
};

// The blade trail of an actor.
class CAppSwordTracer : public CAppTracerEffect
{
public:
    CAppSwordTracer(const void* pvOwnerRecord, const TracerIndexList* pkIndices, int32_t iCapacity);

    bool Update(float fTime, float fDeltaTime) override;
    void Start() override;
    virtual void StopRecording() { m_bRecording = false; }
    virtual void SetOwnerActor(int32_t iObjectID) { m_iOwnerID = iObjectID; }
    void SetDuration(float fSeconds) { m_fDuration = fSeconds; }

    int32_t GetSampleCount() const { return m_iSampleCount; }
    // The output vertices of the last update.
    int32_t GetRenderedVertices() const { return m_iRendered; }

protected:
    void TessellateWindow(int32_t iLast);
    // The working pairs, newest first, into the first strip's render arrays; the output vertex count.
    int32_t FillRenderArrays(float fTime);

    const void* m_pvOwnerRecord;
    std::vector<TracerSample> m_kSamples;
    std::vector<float> m_kPairTimes;
    std::vector<NiVector3> m_kWork;
    int32_t m_iSampleCount = 0;
    int32_t m_iVertexLimit;
    bool m_bRecording = true;
    int32_t m_iOwnerID = -1;
    float m_fDuration = 0.0f;
    float m_fAccumulated = 0.0f;
    int32_t m_iRendered = 0;
};

// A blade trail with an optional narrow second strip along the blade's base.
class CAppAfterImageTracer : public CAppSwordTracer
{
public:
    CAppAfterImageTracer(const void* pvOwnerRecord, const TracerIndexList* pkIndices, int32_t iCapacity);

    bool Update(float fTime, float fDeltaTime) override;
    virtual void SetSecondShaderName(const char* pcName);
    virtual void SetSecondTexture(const char* pcName);
    virtual void SetSecondShaderMap(const char* pcName);
    void SetSecondStripEnabled(bool bOn) { m_bSecondStrip = bOn; }

protected:
    bool m_bSecondStrip = false;
    std::string m_kSecondShaderName;
};

// Two after-image tracers under one node; the inner one samples the owner record two words further.
class CAppDualAfterImageTracer : public CAppAfterImageTracer
{
public:
    CAppDualAfterImageTracer(const void* pvOwnerRecord, const TracerIndexList* pkIndices, int32_t iCapacity);
    ~CAppDualAfterImageTracer() override;

    bool Update(float fTime, float fDeltaTime) override;
    void Start() override;
    void SetShaderName(const char* pcName) override;
    void SetTexture(const char* pcName) override;
    void SetShaderMap(const char* pcName) override;
    void StopRecording() override;
    void SetOwnerActor(int32_t iObjectID) override;
    void SetSecondShaderName(const char* pcName) override;
    void SetSecondTexture(const char* pcName) override;
    void SetSecondShaderMap(const char* pcName) override;
    void SetSecondStripEnabled(bool bOn);
    NiNode* GetRoot() override { return m_spDualRoot; }

private:
    CAppAfterImageTracer* m_pkInner;
    NiRefPtr<NiNode> m_spDualRoot;
};

// The tail of a flying projectile: two strips crossed at right angles, widening from a point at the oldest pair
// to the full width at the head.
class CAppProjectileTail : public CAppTracerEffect
{
public:
    CAppProjectileTail(NiAVObject* pkFollowed, const TracerIndexList* pkIndices, const char* pcTexture,
                       int32_t iCapacity, float fWidth);
    ~CAppProjectileTail() override;

    bool Update(float fTime, float fDeltaTime) override;
    void Start() override;
    void SetEndTime(float fTime) { m_fEndTime = fTime + 1.0f; }
    void SetDirection(float fX, float fY, float fZ) { m_kDirection = NiVector3(fX, fY, fZ); }
    void SetStopped(bool bStopped) { m_bStopped = bStopped; }
    bool IsStopped() const { return m_bStopped; }
    int32_t GetSampleCount() const { return m_iSampleCount; }
    // The pointer its projectile keeps to it: emptied when the tail goes first.
    void SetOwnerLink(CAppProjectileTail** ppkLink) { m_ppkOwnerLink = ppkLink; }

private:
    void TessellateWindow(int32_t iLast);
    void WritePair(const NiVector3& kPoint, float fTime);
    void ScrollOut();
    void Widen();

    NiRefPtr<NiAVObject> m_spFollowed;
    std::vector<TracerSample> m_kSamples;
    std::vector<float> m_kPairTimes;
    int32_t m_iSampleCount = 0;
    bool m_bScrolled = false;
    bool m_bStopped = false;
    std::string m_kTexture;
    float m_fWidth;
    float m_fEndTime = 0.0f;
    NiVector3 m_kDirection{1.0f, 0.0f, 0.0f};
    CAppProjectileTail** m_ppkOwnerLink = nullptr;
};
