// NiScreenSpaceCamera: the orthographic camera of the older screen-space family, kept for loading scene files.
//
// It stores exactly what NiCamera stores. It also keeps two lists of objects (capacity 5, grow-by 5 each) that it
// holds references to: loading empties them, a clone gets clones of their objects, destruction releases them.
// Main thread.
#pragma once

#include "NiCamera.h"
#include "NiTArray.h"

#include <cstdint>

class NiScreenSpaceCamera : public NiCamera
{
    NiDeclareTypeRecord(NiScreenSpaceCamera, NiCamera)

public:
    static constexpr std::uint32_t LIST_COUNT = 2;

    // NiCamera's defaults with an orthographic frustum; the world data is brought up to date.
    NiScreenSpaceCamera();
    ~NiScreenSpaceCamera() override;

    // One of the two object lists (uiList below LIST_COUNT; the last list otherwise).
    NiTArray<NiRefPtr<NiObject>>& GetObjectList(std::uint32_t uiList);
    const NiTArray<NiRefPtr<NiObject>>& GetObjectList(std::uint32_t uiList) const;

    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void ReadFromStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;

private:
    NiTArray<NiRefPtr<NiObject>> m_akLists[LIST_COUNT];
};

typedef NiRefPtr<NiScreenSpaceCamera> NiScreenSpaceCameraPtr;
