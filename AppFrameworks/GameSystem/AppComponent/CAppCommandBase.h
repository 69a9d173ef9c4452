// CAppCommandBase: base of every command, the unit of work that UI events, hot keys, game code and server
// replies hand to the main thread. A command takes an argument text, does its work in Execute and is named by a
// "CID_" name in the command registry (CAppCommandManager), which keeps one prototype per class.
//
// Clone is a factory, not a copy: it answers a new object of the same class in its freshly constructed state,
// without the prototype's id or fields. A created command belongs to its creator until it is posted to the
// command queue, which deletes it after running it. Main thread only.
//
// Each class declares itself with AppDeclareCommand(ClassName, BaseClass) inside its body, which gives it its
// type record and its Clone.
#pragma once

#include "NiTypeRecord.h"

#include <cstdint>

class CAppCommandBase
{
    NiDeclareRootTypeRecord(CAppCommandBase)

public:
    CAppCommandBase() = default;
    virtual ~CAppCommandBase() = default;
    CAppCommandBase(const CAppCommandBase&) = delete;
    CAppCommandBase& operator=(const CAppCommandBase&) = delete;

    // A new object of this class, freshly constructed (no id, no argument).
    virtual CAppCommandBase* Clone() const = 0;
    virtual void SetID(std::int32_t iID) { m_iID = iID; }
    virtual std::int32_t GetID() const { return m_iID; }
    // Does the command's work; the queue ignores the result.
    virtual std::int32_t Execute() = 0;
    // Takes the argument text, which is valid only during the call. The base takes none: false.
    virtual bool SetArgument(const char* pcArgument) { return false; }
    // Takes a copy of a message record (valid only during the call); commands that read none refuse it: false.
    virtual bool SetRecord(const void* pvData, std::uint32_t uiSize) { return false; }
    // The argument text the command keeps (a stage change's destination map), or null.
    virtual const char* GetArgument() const { return nullptr; }

private:
    std::int32_t m_iID = -1;
};

#define AppDeclareCommand(classname, baseclass)                                                                        \
    NiDeclareTypeRecord(classname, baseclass)                                                                          \
                                                                                                                       \
public:                                                                                                                \
    CAppCommandBase* Clone() const override                                                                            \
    {                                                                                                                  \
        return new classname;                                                                                          \
    }
