// NiDX9PersistentSrcTextureRendererData: the Direct3D 9 form of the pre-converted image a scene file can carry for
// a source texture. It reads, checks and saves exactly as its base; it differs only in its class (equality holds
// only between objects of this class) and its debug strings.
//
// While a renderer lives its factory stands in for the engine's under the base class's file name (Register), so
// that loaded scenes hold this kind; Unregister puts the engine's own back. Both are main-thread start-up and
// shut-down steps.
#pragma once

#include "NiPersistentSrcTextureRendererData.h"

class NiDX9PersistentSrcTextureRendererData : public NiPersistentSrcTextureRendererData
{
    NiDeclareTypeRecord(NiDX9PersistentSrcTextureRendererData, NiPersistentSrcTextureRendererData)

public:
    NiDX9PersistentSrcTextureRendererData();
    ~NiDX9PersistentSrcTextureRendererData() override;

    static void Register();
    static void Unregister();

    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;
};
