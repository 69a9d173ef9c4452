#include "GLContext.h"

#include "GLObjectSet.h"

namespace detail
{
GLContext::GLContext() = default;

// The object set makes no GL call here: its names die with the context.
GLContext::~GLContext() = default;

GLObjectSet& GLContext::CreateObjects(GLEntryPoints& kGL)
{
    m_spObjects = std::make_unique<GLObjectSet>(kGL);
    m_spObjects->Initialize();
    return *m_spObjects;
}
} // namespace detail
