/*
 * Opens a Lua state in the constructor, which also registers the object as the singleton, and
 * closes it in the destructor.
 */
#include "CAppScriptBinding.h"

extern "C"
{
#include <lauxlib.h>
#include <lua.h>
}

CAppScriptBinding::CAppScriptBinding() : m_pkLuaState(luaL_newstate())
{
    ms_pkInstance = this;
}

CAppScriptBinding::~CAppScriptBinding()
{
    if (m_pkLuaState)
        lua_close(m_pkLuaState);
    m_pkLuaState = nullptr;
}

CAppScriptBinding* CAppScriptBinding::GetInstance()
{
    if (!ms_pkInstance)
        new CAppScriptBinding();
    return ms_pkInstance;
}
