// Helpers shared by the extra-data, named-object and property tests:
//   TestController    a concrete time controller with a value, counting its updates; clones its whole chain
//   TestNamedObject   a concrete, streamable named object
//   BuildSceneFile    scene file bytes of any version from object bodies written by hand (SceneBytes)
//   SaveAndLoad       saves one top-level object at the current version and loads it again
#pragma once

#include "NiCloningProcess.h"
#include "NiDebugLines.h"
#include "NiEngineAlloc.h"
#include "NiObjectNET.h"
#include "NiObjectStream.h"
#include "NiStreamTestObjects.h"
#include "NiTArray.h"
#include "NiTimeController.h"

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

struct SceneFileObject
{
    std::string kClass;
    std::vector<std::uint8_t> kBody;
};

// An object body in the file's layout (no header): write fields with U8/U16/U32/F32/Text.
inline SceneBytes SceneBody(std::uint32_t uiVersion)
{
    return SceneBytes(uiVersion, false);
}

// Header, class table (5.0.0.1 on), object sizes (20.2.0.5 on), string table (20.1.0.1 on), no groups
// (5.0.0.6 on), the objects (with their class names before 5.0.0.1), then the top-level links.
inline std::vector<std::uint8_t> BuildSceneFile(std::uint32_t uiVersion, const std::vector<SceneFileObject>& kObjects,
                                                const std::vector<std::string>& kStrings,
                                                const std::vector<std::uint32_t>& kTops)
{
    SceneBytes kFile(uiVersion, false);
    kFile.Header(static_cast<std::uint32_t>(kObjects.size()));
    std::vector<std::string> kClasses;
    std::vector<std::uint16_t> kIndices;
    for (const SceneFileObject& kObject : kObjects)
    {
        std::uint16_t usIndex = 0;
        while (usIndex < kClasses.size() && kClasses[usIndex] != kObject.kClass)
            usIndex++;
        if (usIndex == kClasses.size())
            kClasses.push_back(kObject.kClass);
        kIndices.push_back(usIndex);
    }
    if (uiVersion >= 0x05000001)
    {
        kFile.U16(static_cast<std::uint16_t>(kClasses.size()));
        for (const std::string& kClass : kClasses)
            kFile.Text(kClass.c_str());
        for (std::uint16_t usIndex : kIndices)
            kFile.U16(usIndex);
    }
    if (uiVersion >= 0x14020005)
    {
        for (const SceneFileObject& kObject : kObjects)
            kFile.U32(static_cast<std::uint32_t>(kObject.kBody.size()));
    }
    if (uiVersion >= 0x14010001)
    {
        std::uint32_t uiLongest = 0;
        for (const std::string& kString : kStrings)
            uiLongest = kString.size() > uiLongest ? static_cast<std::uint32_t>(kString.size()) : uiLongest;
        kFile.U32(static_cast<std::uint32_t>(kStrings.size()));
        kFile.U32(uiLongest);
        for (const std::string& kString : kStrings)
            kFile.Text(kString.c_str());
    }
    if (uiVersion >= 0x05000006)
        kFile.U32(0);
    for (const SceneFileObject& kObject : kObjects)
    {
        if (uiVersion < 0x05000001)
            kFile.Text(kObject.kClass.c_str());
        kFile.m_kBytes.insert(kFile.m_kBytes.end(), kObject.kBody.begin(), kObject.kBody.end());
    }
    kFile.U32(static_cast<std::uint32_t>(kTops.size()));
    for (std::uint32_t uiTop : kTops)
        kFile.U32(uiTop);
    return kFile.m_kBytes;
}

// The NiObject part of a body: the group index of files from 5.0.0.6 to 10.1.0.113.
inline void WriteObjectPart(SceneBytes& kBody, std::uint32_t uiVersion)
{
    if (uiVersion >= 0x05000006 && uiVersion <= 0x0A010071)
        kBody.U32(0);
}

inline NiRefPtr<NiObject> LoadSceneBytes(NiObjectStream& kStream, const std::vector<std::uint8_t>& kBytes,
                                         std::uint32_t uiTop = 0)
{
    if (!kStream.Load(kBytes.data(), static_cast<std::uint32_t>(kBytes.size())))
        return nullptr;
    return kStream.GetObjectAt(uiTop);
}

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
