// Small class tree shared by the NiMain tests:
//   NiObject -> TestAVObject -> TestNode
//                            -> TestGeometry
// TestAVObject counts its destructions and may hold a shared child (cloned once per clone operation) and a
// cross reference that FinishClone points at the clone of its target.
#pragma once

#include "NiCloningProcess.h"
#include "NiObject.h"
#include "NiRefPtr.h"

#include <cstdint>

class TestAVObject : public NiObject
{
    NiDeclareTypeRecord(TestAVObject, NiObject)

public:
    TestAVObject() = default;
    explicit TestAVObject(int iValue) : m_iValue(iValue) {}
    ~TestAVObject() override { ms_iDestroyed++; }

    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override
    {
        TestAVObject* pkClone = new TestAVObject;
        CopyMembers(pkClone, kCloning);
        return pkClone;
    }

    void FinishClone(NiCloningProcess& kCloning) override
    {
        NiObject::FinishClone(kCloning);
        bool bDone = false;
        if (m_spShared && !kCloning.GetProcessMap().GetAt(m_spShared, bDone))
            m_spShared->FinishClone(kCloning);

        // Point the clone's cross reference at the clone of the target, when the target was cloned too.
        NiObject* pkClone = nullptr;
        if (m_pkTarget && kCloning.GetCloneMap().GetAt(this, pkClone))
        {
            NiObject* pkTargetClone = nullptr;
            if (kCloning.GetCloneMap().GetAt(m_pkTarget, pkTargetClone))
                static_cast<TestAVObject*>(pkClone)->m_pkTarget = pkTargetClone;
        }
    }

    bool EqualsObject(const NiObject* pkObject) const override
    {
        if (!NiObject::EqualsObject(pkObject))
            return false;
        return m_iValue == static_cast<const TestAVObject*>(pkObject)->m_iValue;
    }

    int m_iValue = 0;
    NiRefPtr<NiObject> m_spShared;
    NiObject* m_pkTarget = nullptr;

    static inline int ms_iDestroyed = 0;

protected:
    void CopyMembers(TestAVObject* pkClone, NiCloningProcess& kCloning)
    {
        NiObject::CopyMembers(pkClone, kCloning);
        pkClone->m_iValue = m_iValue;
        pkClone->m_pkTarget = m_pkTarget;
        if (m_spShared)
            pkClone->m_spShared = m_spShared->CloneOnce(kCloning);
    }
};

class TestNode : public TestAVObject
{
    NiDeclareTypeRecord(TestNode, TestAVObject)

public:
    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override
    {
        TestNode* pkClone = new TestNode;
        TestAVObject::CopyMembers(pkClone, kCloning);
        return pkClone;
    }
};

class TestGeometry : public TestAVObject
{
    NiDeclareTypeRecord(TestGeometry, TestAVObject)
};
