// NiSingleFlagProperty: the base of the render-state properties whose whole state is one switch in bit 0 of a
// flags word (dither, shade, specular, wireframe); the other bits carry nothing but are kept and saved.
//
// Files before 10.0.1.2 store the switch in bit 0 of the legacy property flags word, later files the word itself.
// Two such properties are equal when they are of the same kind and their switches agree. The base has no type
// record of its own: each kind's record names NiProperty as its parent. Main thread.
#pragma once

#include "NiProperty.h"

#include <cstdint>

class NiSingleFlagProperty : public NiProperty
{
public:
    ~NiSingleFlagProperty() override;

    std::uint16_t GetFlags() const { return m_usFlags; }
    void SetFlags(std::uint16_t usFlags)
    {
        m_usFlags = usFlags;
        MarkChanged();
    }

    void ReadFromStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;

    static constexpr std::uint16_t ENABLE_MASK = 0x0001;

protected:
    explicit NiSingleFlagProperty(std::uint16_t usFlags) : m_usFlags(usFlags) {}

    bool IsOn() const { return (m_usFlags & ENABLE_MASK) != 0; }
    void SetOn(bool bOn)
    {
        SetBit(m_usFlags, bOn, ENABLE_MASK);
        MarkChanged();
    }

    // MakeCloneCopy of a kind: the base members and the flags word into the kind's new clone.
    NiObject* CloneWithFlags(NiSingleFlagProperty* pkClone, NiCloningProcess& kCloning);
    // AddDebugStrings of a kind: the base lines, the kind's header and the switch under its member name.
    void AddSwitchDebugStrings(NiTArray<char*>* pkStrings, const char* pcClassName, const char* pcSwitchName) const;

private:
    std::uint16_t m_usFlags;
};
