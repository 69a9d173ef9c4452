// NiObject: the root of every streamable engine class.
//
// It fixes the virtual interface through which objects are cloned (sharing preserved inside one clone operation),
// compared for equality and described as lines of debug text (viewer strings), and through which the scene file
// stream loads, links and saves them. Derived classes override these operations and call their base class's
// version first, then handle their own members. Objects are reference counted (NiRefCountedBase) and carry a
// type record for kind-of tests (NiTypeRecord). Cloning and debug text run on the caller's thread.
#pragma once

#include "NiRefCountedBase.h"
#include "NiRefPtr.h"
#include "NiTypeRecord.h"

#include <cstdint>

class NiCloningProcess;
class NiObject;
class NiObjectGroup;
class NiObjectStream;
template <class T> class NiTArray;

// Receives the objects another object holds references to (NiObject::VisitHeldLinks).
class NiHeldLinkVisitor
{
public:
    virtual void Visit(NiObject* pkHeld) = 0;

protected:
    ~NiHeldLinkVisitor() = default;
};

class NiObject : public NiRefCountedBase
{
    NiDeclareRootTypeRecord(NiObject)

public:
    NiObject() = default;
    ~NiObject() override;

    // A new copy of this object and of what it owns; the clone has no references yet.
    NiObject* Clone();
    // Clones with a process the caller supplies (MakeCloneCopy, then FinishClone).
    NiObject* CloneUsing(NiCloningProcess& kCloning);
    // The clone already made in this process, else a new one: objects shared by several owners are cloned once.
    NiObject* CloneOnce(NiCloningProcess& kCloning);

    // Creates the clone of this object; every concrete class creates an object of its own class and copies its
    // members into it (CopyMembers). NiObject's own version returns the object itself.
    virtual NiObject* MakeCloneCopy(NiCloningProcess& kCloning);

    // A copy made through the scene stream: this object is saved to memory and loaded again. The object must be
    // held by a reference (the stream holds one while it saves). Null when saving fails.
    NiRefPtr<NiObject> CreateDeepCopy();

    // Scene file stream hooks (NiObjectStream). Loading: ReadFromStream reads the object's fields and queues
    // its link ids; ResolveLinks turns them into objects; AfterResolveLinks runs once every object is linked.
    // Saving: RegisterWithStream registers the object (false when it already was), its fixed strings and the
    // objects it references; WriteToStream writes its fields. NiObject's part is the object-group index of files
    // from 5.0.0.6 to 10.1.0.113.
    virtual void ReadFromStream(NiObjectStream& kStream);
    virtual void ResolveLinks(NiObjectStream& kStream);
    virtual bool RegisterWithStream(NiObjectStream& kStream);
    virtual void WriteToStream(NiObjectStream& kStream);

    // Same class (by class name); derived classes then compare their members.
    virtual bool EqualsObject(const NiObject* pkObject) const;

    // Appends this object's viewer strings: a header line with the class name and one line per member.
    virtual void AddDebugStrings(NiTArray<char*>* pkStrings) const;
    // A second hook for member lines, empty here.
    virtual void AddMemberDebugStrings(NiTArray<char*>* pkStrings) const;

    // Second pass of a clone operation: marks the object as processed; derived classes pass it on to the objects
    // they reference and point their clone's references at clones through the clone map.
    virtual void FinishClone(NiCloningProcess& kCloning);

    virtual void AfterResolveLinks(NiObjectStream& kStream);

    // The objects this one holds references to through links a file may point anywhere: scene children and
    // the object lists and links of derived classes that can name any loaded object. The stream follows them
    // once a file is linked, to refuse reference cycles and reference paths deeper than every recursive pass
    // allows. Links to data that holds no further links of this kind (properties, textures, skins) need not be
    // visited, nor controller chains, which the stream checks on their own.
    virtual void VisitHeldLinks(NiHeldLinkVisitor& kVisitor) const;
    // Releases the references a file set that could close a cycle (those visited, and a controller's successor).
    // The stream calls it on every object of a file it refuses, so that each is freed alone: no cycle is left
    // behind and no release recurses through the file.
    virtual void DropHeldLinks();

    virtual bool CanSkipOnLoad() const;
    virtual const NiTypeRecord* GetStreamTypeRecord() const;
    virtual std::uint32_t GetBlockAllocSize() const;
    virtual NiObjectGroup* GetObjectGroup() const;
    virtual void SetObjectGroup(NiObjectGroup* pkGroup);

protected:
    // The NiObject part of MakeCloneCopy: records (this, clone) in the clone map.
    void CopyMembers(NiObject* pkClone, NiCloningProcess& kCloning);
};
