// NiRefString: the engine's editable, reference-counted string.
//
// One pointer to the text of a heap block (NiEngineAlloc) whose 12-byte header holds the block size, the
// reference count and the length. Copies share the block; a change first takes a private copy when the block is
// shared (copy-on-write). Block sizes come in capacity classes (32, 64, 128, 255, 512, 1024, then exact). A null
// string reads as empty. Texts may be formatted, searched, cut, case-changed and converted to and from numbers,
// booleans, vectors and colours.
// Threads: the count is interlocked, so copies may live and die on different threads; one string object is not
// guarded.
// Failure: operations that cannot allocate leave the string null or unchanged; conversions answer false.
#pragma once

#include <cstdint>

class NiInternedString;

class NiRefString
{
public:
    NiRefString() : m_pcText(nullptr) {}
    // An empty string with room for n characters (a negative n counts as 0).
    explicit NiRefString(uint32_t uiCapacity);
    explicit NiRefString(int32_t iCapacity);
    NiRefString(const char* pcText);
    explicit NiRefString(const NiInternedString& kText);
    explicit NiRefString(char c);
    NiRefString(const NiRefString& kOther);
    NiRefString(NiRefString&& kOther) noexcept : m_pcText(kOther.m_pcText) { kOther.m_pcText = nullptr; }
    ~NiRefString();

    NiRefString& operator=(const NiRefString& kOther);
    NiRefString& operator=(NiRefString&& kOther) noexcept;
    NiRefString& operator=(const char* pcText);
    NiRefString& operator=(char c);

    // Reading. A null string has length 0 and reads as "".
    uint32_t Length() const;
    bool IsEmpty() const { return Length() == 0; }
    bool IsNull() const { return m_pcText == nullptr; }
    char GetAt(uint32_t uiIndex) const;
    const char* GetText() const { return m_pcText ? m_pcText : ""; }
    // Size of the block in bytes (0 for a null string) and the characters it can hold.
    uint32_t GetBlockSize() const;
    uint32_t GetCapacity() const;

    // Sign orders the texts (-1, 0, 1 for two texts; see the source for null rules).
    int32_t Compare(const char* pcText) const;
    bool Equals(const char* pcText) const;
    bool EqualsNoCase(const char* pcText) const;
    bool operator==(const NiRefString& kOther) const { return Compare(kOther.m_pcText) == 0; }
    bool operator!=(const NiRefString& kOther) const { return Compare(kOther.m_pcText) != 0; }
    bool operator==(const char* pcText) const { return Compare(pcText) == 0; }
    bool operator!=(const char* pcText) const { return Compare(pcText) != 0; }
    bool operator>(const NiRefString& kOther) const { return Compare(kOther.m_pcText) > 0; }
    bool operator>(const char* pcText) const { return Compare(pcText) > 0; }

    // Searching: index or -1.
    int32_t Find(char c, uint32_t uiStart = 0) const;
    int32_t FindText(const char* pcText, uint32_t uiStart = 0) const;
    int32_t FindLast(char c) const;
    int32_t FindOneOf(const char* pcChars, uint32_t uiStart = 0) const;
    bool Contains(const char* pcText) const;

    // Pieces (null strings when out of range).
    NiRefString GetSubstring(uint32_t uiBegin, uint32_t uiEnd) const;
    NiRefString Mid(uint32_t uiStart, int32_t iCount = -1) const;
    NiRefString Left(uint32_t uiCount) const;
    NiRefString SpanUntil(uint32_t uiStart, const char* pcChars) const;

    // Changing.
    void ToUpper();
    void ToLower();
    // Makes room for n more characters; true when they already fitted.
    bool Reserve(uint32_t uiAdditional);
    void Append(const char* pcText);
    void Append(const NiRefString& kText);
    NiRefString& operator+=(const char* pcText);
    NiRefString& operator+=(const NiRefString& kText);
    NiRefString& operator+=(char c);
    // printf-style; the string may appear among its own arguments.
    void Format(const char* pcFormat, ...) __attribute__((format(printf, 2, 3)));
    // Replaces every non-overlapping occurrence, left to right.
    void ReplaceAll(const char* pcPattern, const char* pcReplacement);

    // Conversions.
    bool ToBool(bool& bValue) const;
    bool ToInt(int32_t& iValue) const;
    bool ToFloat(float& fValue) const;
    bool ToVector3(float afValues[3]) const;
    bool ToRGB(float afValues[3]) const;
    bool ToRGBA(float afValues[4]) const;
    static NiRefString FromBool(bool bValue);
    static NiRefString FromInt(int32_t iValue);
    static NiRefString FromFloat(float fValue);
    static NiRefString FromColorA(float fR, float fG, float fB, float fA);

    // Block size for a requested number of characters (the capacity classes).
    static uint32_t BlockSizeFor(uint32_t uiLength);

private:
    static char* AllocateBlock(uint32_t uiLength);
    static void AddRef(char* pcText);
    static void Release(char* pcText);
    void SetLength(uint32_t uiLength);
    void MakePrivate();
    void AppendBytes(const char* pcText, uint32_t uiLength);
    static NiRefString FromBytes(const char* pcText, uint32_t uiLength);

    char* m_pcText;
};

NiRefString operator+(const NiRefString& kLeft, const NiRefString& kRight);
NiRefString operator+(const NiRefString& kLeft, const char* pcRight);
NiRefString operator+(const char* pcLeft, const NiRefString& kRight);
