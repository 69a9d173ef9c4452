// UIObjectHandle: a plain (uncounted) pointer to a UI object that becomes null when the object is destroyed.
//
// The UI keeps several pointers that must not hold their object alive (a control's parent, the focus, the saved
// focus, the capture, the mouse-over object, the last edit box, anchored objects): each is a handle, so a
// destroyed object can never be reached through them. Attaching and detaching are constant time (an intrusive
// list in the object). Main thread only, like the objects.
#pragma once

class UIObjectBase;

class UIObjectHandle
{
public:
    UIObjectHandle() = default;
    explicit UIObjectHandle(UIObjectBase* pkObject) { Reset(pkObject); }
    UIObjectHandle(const UIObjectHandle& kOther) { Reset(kOther.m_pkObject); }
    UIObjectHandle& operator=(const UIObjectHandle& kOther)
    {
        Reset(kOther.m_pkObject);
        return *this;
    }
    UIObjectHandle& operator=(UIObjectBase* pkObject)
    {
        Reset(pkObject);
        return *this;
    }
    ~UIObjectHandle() { Reset(nullptr); }

    void Reset(UIObjectBase* pkObject);
    UIObjectBase* Get() const { return m_pkObject; }
    operator UIObjectBase*() const { return m_pkObject; }
    UIObjectBase* operator->() const { return m_pkObject; }

private:
    friend class UIObjectBase;

    UIObjectBase* m_pkObject = nullptr;
    UIObjectHandle* m_pkPrev = nullptr;
    UIObjectHandle* m_pkNext = nullptr;
};
