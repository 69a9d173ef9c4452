// NiLookAtController: the older look-at animation, which turns its target so that one axis points at another
// scene object (flags: bit 0 flip, bits 1-2 the axis). Files of that form are converted into a transform
// controller with a look-at interpolator after loading. The object looked at is a plain pointer: it must outlive
// the controller or be cleared; a loaded one that is not part of the file's scenes is dropped. Main thread.
#pragma once

#include "NiTimeController.h"

class NiAVObject;

class NiLookAtController : public NiTimeController
{
    NiDeclareTypeRecord(NiLookAtController, NiTimeController)

public:
    NiLookAtController();

    NiAVObject* GetLookAt() const { return m_pkLookAt; }
    void SetLookAt(NiAVObject* pkLookAt) { m_pkLookAt = pkLookAt; }
    std::uint16_t GetLookAtFlags() const { return m_usLookAtFlags; }
    void SetLookAtFlags(std::uint16_t usFlags) { m_usLookAtFlags = usFlags; }
    bool GetFlip() const { return (m_usLookAtFlags & 0x0001) != 0; }
    std::uint16_t GetAxis() const { return std::uint16_t((m_usLookAtFlags >> 1) & 0x0003); }

    void Update(float fTime) override;
    bool ChangesTransforms() const override { return true; }
    bool HasRequiredTarget() const override;

    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void FinishClone(NiCloningProcess& kCloning) override;
    void ReadFromStream(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    void AfterResolveLinks(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;
    void DropHeldLinks() override;

private:
    std::uint16_t m_usLookAtFlags = 0;
    NiAVObject* m_pkLookAt = nullptr;
};
