// Helpers shared by the extra-data, named-object and property tests:
//   TestController    a concrete time controller with a value, counting its updates; clones its whole chain
//   TestNamedObject   a concrete, streamable named object
//   SaveAndLoad       saves one top-level object at the current version and loads it again
// Scene files written by hand (SceneBytes, BuildSceneFile, LoadSceneBytes) come from SceneFileWriter.h.
#pragma once

#include "NiCloningProcess.h"
#include "NiDebugLines.h"
#include "NiEngineAlloc.h"
#include "NiObjectNET.h"
#include "NiObjectStream.h"
#include "NiStreamTestObjects.h"
#include "NiTArray.h"
#include "NiTimeController.h"
#include "SceneFileWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

class TestController : public NiTimeController
{
    NiDeclareTypeRecord(TestController, NiTimeController)

public:
    explicit TestController(int iValue = 0) : m_iValue(iValue) {}

    void Update(float fTime) override
    {
        m_iUpdates++;
        m_fLastUpdateTime = fTime;
    }
    bool IsSaved() const override { return m_bSaved; }

    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override
    {
        auto* pkClone = new TestController(m_iValue);
        NiObject::CopyMembers(pkClone, kCloning);
        if (GetNext())
            pkClone->SetNext(static_cast<NiTimeController*>(GetNext()->MakeCloneCopy(kCloning)));
        return pkClone;
    }
    bool EqualsObject(const NiObject* pkObject) const override
    {
        return NiTimeController::EqualsObject(pkObject) &&
               m_iValue == static_cast<const TestController*>(pkObject)->m_iValue;
    }

    int m_iValue;
    int m_iUpdates = 0;
    float m_fLastUpdateTime = 0.0f;
    bool m_bSaved = true;
};

class TestNamedObject : public NiObjectNET
{
    NiDeclareTypeRecord(TestNamedObject, NiObjectNET)

public:
    static NiObject* Create() { return new TestNamedObject; }
    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override
    {
        auto* pkClone = new TestNamedObject;
        CopyMembers(pkClone, kCloning);
        return pkClone;
    }
};

inline NiRefPtr<NiObject> SaveAndLoad(NiObject* pkObject)
{
    NiRefPtr<NiObject> spHold = pkObject;
    NiObjectStream kOut;
    kOut.InsertTopObject(pkObject);
    void* pvData = nullptr;
    std::uint32_t uiSize = 0;
    EXPECT_TRUE(kOut.Save(pvData, uiSize));
    NiObjectStream kIn;
    const bool bLoaded = kIn.Load(pvData, uiSize);
    NiEngineFree(pvData);
    EXPECT_TRUE(bLoaded) << kIn.GetMessage();
    return bLoaded ? NiRefPtr<NiObject>(kIn.GetObjectAt(0)) : nullptr;
}

// The viewer strings of an object, as texts.
inline std::vector<std::string> ViewerLines(const NiObject* pkObject)
{
    NiDebugLineList kLines;
    pkObject->AddDebugStrings(&kLines);
    std::vector<std::string> kTexts;
    for (std::uint16_t i = 0; i < kLines.GetSize(); i++)
        kTexts.emplace_back(kLines.GetAt(i) ? kLines.GetAt(i) : "(null)");
    NiFreeDebugLines(kLines);
    return kTexts;
}

// True when the viewer strings contain the line.
inline bool HasViewerLine(const NiObject* pkObject, const std::string& kLine)
{
    for (const std::string& kText : ViewerLines(pkObject))
    {
        if (kText == kLine)
            return true;
    }
    return false;
}
