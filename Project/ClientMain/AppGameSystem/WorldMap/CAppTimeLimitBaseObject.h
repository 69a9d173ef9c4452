// CAppTimeLimitBaseObject: a short-lived screen object (an area name, a battle countdown, a result banner) kept by
// CAppTimeLimitObjectManager. The manager calls Update every frame and drops the object once Update answers false;
// Draw runs after the scene. The manager sets the start time and the duplicate policy when it registers the object.
// Main thread only.
#pragma once

#include <cstdint>

#include "NiTypeRecord.h"

class NiRenderer;

class CAppTimeLimitBaseObject
{
    NiDeclareRootTypeRecord(CAppTimeLimitBaseObject)

public:
    CAppTimeLimitBaseObject() = default;
    virtual ~CAppTimeLimitBaseObject() = default;
    CAppTimeLimitBaseObject(const CAppTimeLimitBaseObject&) = delete;
    CAppTimeLimitBaseObject& operator=(const CAppTimeLimitBaseObject&) = delete;

    virtual void Draw(NiRenderer*) {}
    // False once the object's time is over (the manager then removes it).
    virtual bool Update(float, float) { return true; }

    float GetStartTime() const { return m_fStartTime; }
    void SetStartTime(float fTime) { m_fStartTime = fTime; }
    std::int32_t GetDuplicatePolicy() const { return m_iDuplicatePolicy; }
    void SetDuplicatePolicy(std::int32_t iPolicy) { m_iDuplicatePolicy = iPolicy; }

private:
    float m_fStartTime = 0.0f;
    std::int32_t m_iDuplicatePolicy = 0;
};
