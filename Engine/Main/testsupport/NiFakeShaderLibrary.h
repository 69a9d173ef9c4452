// NiFakeShaderLibrary: a shader library for tests. It hands out the shaders the test added, by name and
// implementation (ANY_IMPLEMENTATION matches the first shader of the name), counts the GetShader calls it
// receives, and keeps a library description (created on first request, or the one the test sets) to which
// AddShader appends a description of each added shader. Test thread only.
#pragma once

#include "NiShader.h"
#include "NiShaderLibraryBase.h"
#include "NiShaderLibraryDescription.h"

#include <cstdint>
#include <vector>

class NiFakeShaderLibrary : public NiShaderLibraryBase
{
public:
    explicit NiFakeShaderLibrary(const char* pcName);
    ~NiFakeShaderLibrary() override;

    // Offers the shader under its own name and implementation and describes it in the library description.
    void AddShader(NiShader* pkShader);

    std::uint32_t GetShaderCalls() const { return m_uiGetShaderCalls; }
    NiRenderer* GetLastRenderer() const { return m_pkLastRenderer; }

    NiShader* GetShader(NiRenderer* pkRenderer, const char* pcName, std::uint32_t uiImplementation) override;
    NiShaderLibraryDescription* GetLibraryDescription() override;
    void SetLibraryDescription(NiShaderLibraryDescription* pkDescription) override;

private:
    std::vector<NiShaderPtr> m_kShaders;
    NiShaderLibraryDescriptionPtr m_spDescription;
    std::uint32_t m_uiGetShaderCalls = 0;
    NiRenderer* m_pkLastRenderer = nullptr;
};

typedef NiRefPtr<NiFakeShaderLibrary> NiFakeShaderLibraryPtr;
