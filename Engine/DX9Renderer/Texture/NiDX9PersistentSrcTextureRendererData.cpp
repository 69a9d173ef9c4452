/*
 * Swaps the factory that scene loading uses for persistent texture data, so that streams create
 * the Direct3D 9 class under the base class's name, and adds that class's own equality test and
 * debug line.
 */
#include "NiDX9PersistentSrcTextureRendererData.h"

#include "NiDebugLines.h"
#include "NiObjectStream.h"
#include "NiTArray.h"

namespace
{
NiObject* CreateDX9PersistentSrcTextureRendererData()
{
    return new NiDX9PersistentSrcTextureRendererData;
}
} // namespace

NiDX9PersistentSrcTextureRendererData::NiDX9PersistentSrcTextureRendererData() = default;

NiDX9PersistentSrcTextureRendererData::~NiDX9PersistentSrcTextureRendererData() = default;

void NiDX9PersistentSrcTextureRendererData::Register()
{
    // The present entry is removed first because both factories go by the same name.
    NiObjectStream::UnregisterClassFactory("NiPersistentSrcTextureRendererData");
    NiObjectStream::RegisterClassFactory("NiPersistentSrcTextureRendererData",
                                         &CreateDX9PersistentSrcTextureRendererData);
}

void NiDX9PersistentSrcTextureRendererData::Unregister()
{
    NiPersistentSrcTextureRendererData::RestoreBaseFactory();
}

bool NiDX9PersistentSrcTextureRendererData::EqualsObject(const NiObject* pkObject) const
{
    // The base comparison alone would not require the other object to be of this class.
    return NiIsKindOf(ms_kTypeRecord, pkObject) && NiPersistentSrcTextureRendererData::EqualsObject(pkObject);
}

void NiDX9PersistentSrcTextureRendererData::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiPersistentSrcTextureRendererData::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiDX9PersistentSrcTextureRendererData"));
}
