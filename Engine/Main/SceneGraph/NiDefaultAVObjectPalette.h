// NiDefaultAVObjectPalette: an object palette that caches the objects found under one scene root by name and
// searches the tree on a miss.
//
// Neither the cached objects nor the scene root are referenced: they belong to the scene (which may hold the
// palette itself). The palette watches them instead (NiLinkWatch): an object that is destroyed leaves the cache,
// and a destroyed root leaves the palette without one. Key texts are the palette's own copies. Main thread.
#pragma once

#include "NiAVObjectPalette.h"
#include "NiLinkWatch.h"
#include "NiTStringMap.h"

class NiDefaultAVObjectPalette : public NiAVObjectPalette, private NiLinkWatcher
{
    NiDeclareTypeRecord(NiDefaultAVObjectPalette, NiAVObjectPalette)

public:
    static constexpr std::uint32_t DEFAULT_HASH_SIZE = 37;

    explicit NiDefaultAVObjectPalette(NiAVObject* pkSceneRoot = nullptr);
    ~NiDefaultAVObjectPalette() override;

    NiAVObject* FindObject(const char* pcName) override;
    void StoreObject(const char* pcName, NiAVObject* pkObject) override;
    virtual void SetSceneRoot(NiAVObject* pkSceneRoot);
    virtual NiAVObject* GetSceneRoot() const { return m_pkScene; }

    // The number of cached names.
    std::uint32_t GetCount() const { return m_kHash.GetCount(); }

    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void FinishClone(NiCloningProcess& kCloning) override;
    void ReadFromStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;

private:
    void ForgetLinkedObject(const NiAVObject* pkObject) override;
    void RemoveAllEntries();

    NiTStringMap<NiAVObject*> m_kHash;
    NiAVObject* m_pkScene;
};
