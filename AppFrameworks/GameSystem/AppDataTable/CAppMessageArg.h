// CAppMessageArg: one value passed to a formatted message, with the kind of value the caller passed. The
// conversions that format it are declared in the string file (outside input), so the formatter checks each
// conversion against this kind instead of trusting the declaration. Holds texts and pointers by address: valid
// for the duration of the formatting call only.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

class CAppMessageArg
{
public:
    enum eKind : std::uint8_t
    {
        eNone,    // no value (the end of a list)
        eInteger, // any integer, bool, character or enumeration
        eFloat,   // float or double
        eText,    // a text (char pointer, possibly null, or std::string)
        ePointer  // any other pointer
    };

    CAppMessageArg() = default;
    CAppMessageArg(const std::string& kText) : m_eKind(eText), m_pcText(kText.c_str()) {}
    CAppMessageArg(std::nullptr_t) : m_eKind(eText), m_pcText(nullptr) {}
    template <class T> CAppMessageArg(T value)
    {
        if constexpr (std::is_integral_v<T> || std::is_enum_v<T>)
        {
            m_eKind = eInteger;
            m_iInteger = static_cast<std::int64_t>(value);
        }
        else if constexpr (std::is_floating_point_v<T>)
        {
            m_eKind = eFloat;
            m_dFloat = static_cast<double>(value);
        }
        else if constexpr (std::is_same_v<std::remove_cv_t<std::remove_pointer_t<T>>, char>)
        {
            m_eKind = eText;
            m_pcText = value;
        }
        else
        {
            static_assert(std::is_pointer_v<T>, "a message argument is a number, a text or a pointer");
            m_eKind = ePointer;
            m_pvPointer = static_cast<const void*>(value);
        }
    }

    eKind GetKind() const { return m_eKind; }
    std::int64_t GetInteger() const { return m_iInteger; }
    double GetFloat() const { return m_dFloat; }
    const char* GetText() const { return m_pcText; }
    const void* GetPointer() const { return m_pvPointer; }

private:
    eKind m_eKind = eNone;
    union
    {
        std::int64_t m_iInteger = 0;
        double m_dFloat;
        const char* m_pcText;
        const void* m_pvPointer;
    };
};
