// NiLinkWatch: plain pointers between scene objects that must not outlive the objects they name.
//
// Some objects keep plain pointers to scene objects they do not own, because a reference would close a cycle
// (an object palette's scene root and cached objects, a portal's destination room, a skin's root and bones, an
// effect's unaffected nodes). Each such holder is an NiLinkWatcher and watches every object it points at: when a
// watched object is destroyed, each of its watchers is told once (ForgetLinkedObject) and drops every pointer to
// it. A watcher unwatches an object when it stops pointing at it, and everything it watches in its destructor.
// Watching is counted: an object watched twice by one watcher needs two Unwatch calls.
//
// One process-wide table behind a lock; a destroyed object's watchers are told outside the lock, on the thread
// that destroys it (the one that owns the scene). Objects nobody watches pay one flag test when destroyed.
#pragma once

class NiAVObject;

class NiLinkWatcher
{
public:
    // Called while pkObject is being destroyed: drop every pointer to it (no Unwatch needed).
    virtual void ForgetLinkedObject(const NiAVObject* pkObject) = 0;

protected:
    ~NiLinkWatcher() = default;
};

class NiLinkWatch
{
public:
    // Null objects and watchers are ignored.
    static void Watch(NiLinkWatcher* pkWatcher, NiAVObject* pkObject);
    static void Unwatch(NiLinkWatcher* pkWatcher, NiAVObject* pkObject);
    // Moves one watch from the old object to the new one (either may be null).
    static void Rewatch(NiLinkWatcher* pkWatcher, NiAVObject* pkOld, NiAVObject* pkNew);
    // The number of watches on the object (for tests).
    static unsigned int GetWatchCount(const NiAVObject* pkObject);

private:
    friend class NiAVObject;
    // From NiAVObject's destructor when the object is watched.
    static void ObjectDestroyed(NiAVObject* pkObject);
};
