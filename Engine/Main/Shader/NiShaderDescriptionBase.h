// NiShaderDescriptionBase: a name and a description text, the common part of every shader description.
//
// Shader libraries fill descriptions from their files so that tools and materials can learn what a library
// offers without building shaders. Both texts are owned copies of exactly length + 1 bytes; an empty or null
// text is stored as null. Reference counted; main thread.
#pragma once

#include "NiRefCountedBase.h"
#include "NiRefPtr.h"

class NiShaderDescriptionBase : public NiRefCountedBase
{
public:
    NiShaderDescriptionBase() = default;
    ~NiShaderDescriptionBase() override;

    NiShaderDescriptionBase(const NiShaderDescriptionBase&) = delete;
    NiShaderDescriptionBase& operator=(const NiShaderDescriptionBase&) = delete;

    virtual const char* GetName() const;
    virtual const char* GetDescription() const;
    virtual void SetName(const char* pcName);
    virtual void SetDescription(const char* pcDescription);

    // Replaces an owned text by a copy of pcText (null for a null or empty text). Shared with the attribute
    // descriptions' texts.
    static void ReplaceText(char*& pcOwned, const char* pcText);

private:
    char* m_pcName = nullptr;
    char* m_pcDescription = nullptr;
};

typedef NiRefPtr<NiShaderDescriptionBase> NiShaderDescriptionBasePtr;
