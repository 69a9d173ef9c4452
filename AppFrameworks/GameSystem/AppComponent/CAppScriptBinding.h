// CAppScriptBinding: holds the client's one Lua 5.1 interpreter state, created with the binding (no standard
// library opened) and closed with it. The client's start-up creates it and its shut-down deletes it. Main thread.
#pragma once

#include "AppSingletonBase.h"

struct lua_State;

class CAppScriptBinding : public AppSingletonBase<CAppScriptBinding>
{
public:
    CAppScriptBinding();
    ~CAppScriptBinding() override;

    static CAppScriptBinding* GetInstance();

    // The interpreter state; null only when the interpreter could not be created.
    lua_State* GetLuaState() const { return m_pkLuaState; }

private:
    lua_State* m_pkLuaState;
};
