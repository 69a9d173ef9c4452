// NSBByteBuilder: writes binary shader files byte by byte from plain records, in either byte order and in the
// layout of any format version, independently of the library's own writer. Tests build fixtures with it, the
// fuzz seeds come from it, and the text parser's round trips compare against it.
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

// The nested structs mirror the records of the format, with defaults for whatever a test leaves
// out. They are aggregates, and Sample fills many of them by position, so adding or moving a
// member in the middle shifts the values there. An instance gathers one byte stream; the writers
// append to it and nothing clears it.
class NSBByteBuilder
{
public:
    struct State
    {
        std::uint32_t m_uiFlags = 0;
        std::uint32_t m_uiState = 0;
        std::uint32_t m_uiValue = 0;
        std::string m_kText = {};
    };
    typedef std::vector<State> StateGroup;

    struct Entry
    {
        std::string m_kKey = {};
        std::uint32_t m_uiFlags = 0;
        std::uint32_t m_uiExtra = 0;
        std::uint32_t m_uiRegister = 0;
        std::uint32_t m_uiRegisterCount = 1;
        std::string m_kVariable = {};
        std::uint32_t m_uiStride = 4;
        // Raw bytes, stored as they stand whatever the byte order of the file.
        std::vector<std::uint8_t> m_kData = {};
    };
    struct ConstantMap
    {
        std::uint32_t m_uiProgramType = 0;
        std::vector<Entry> m_kCommon = {};
        std::vector<Entry> m_kDX9 = {};
        // Written from version 0x00010008 on; for older versions its entries do not reach the
        // file.
        std::vector<Entry> m_kXenon = {};
        // The two lists of versions 0x00010004 to 0x00010007 that readers throw away.
        std::vector<Entry> m_kDiscardBefore = {};
        std::vector<Entry> m_kDiscardAfter = {};
    };
    struct Block
    {
        std::string m_kName = {};
        ConstantMap m_kMap = {};
    };
    typedef std::vector<Block> UserData;

    struct Attribute
    {
        std::string m_kName = {};
        std::string m_kDescription = {};
        std::uint32_t m_uiFlags = 0;
        std::uint32_t m_uiType = 0;
        // Value words (floats as their bit patterns), then a string when bHasText, then the trailing words.
        std::vector<std::uint32_t> m_kWords = {};
        bool m_bHasText = false;
        std::string m_kText = {};
        std::vector<std::uint32_t> m_kTrailingWords = {};
    };

    struct PackingDef
    {
        std::string m_kName = {};
        bool m_bFixedFunction = false;
        // stream, register, input, type, tessellation, usage, usage index
        std::vector<std::vector<std::uint32_t>> m_kEntries = {};
    };

    struct Program
    {
        std::string m_kFile = {};
        // Written from version 0x00010008 on, straight after m_kFile.
        std::string m_kFile2 = {};
        std::string m_kEntryPoint = {};
        std::string m_kTarget = {};
        // These two strings precede the file name in versions below 0x00010008 other than
        // 0x00010001. Being non-empty, they show up as a wrong file name if a reader skips too
        // little.
        std::string m_kDiscard1 = "old1";
        std::string m_kDiscard2 = "old2";
    };

    struct Stage
    {
        std::string m_kName = {};
        std::uint32_t m_uiStage = 0;
        std::uint32_t m_uiTextureFlags = 0;
        // Unset and empty differ in the file: unset writes 0, an empty group writes 1 and then a
        // count of 0.
        std::optional<StateGroup> m_kStageStates = {};
        std::optional<StateGroup> m_kSamplerStates = {};
        bool m_bUseTransform = false;
        // The identity matrix, in the order the floats are written.
        float m_afTransform[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        std::uint32_t m_uiTransformFlags = 0;
        std::string m_kGlobalName = {};
        std::uint32_t m_uiObjectTextureFlags = 0;
    };

    struct Pass
    {
        std::string m_kName = {};
        std::optional<UserData> m_kUserData = {};
        std::optional<StateGroup> m_kRenderStates = {};
        Program m_kPixelProgram = {};
        std::optional<ConstantMap> m_kPixelMap = {};
        Program m_kVertexProgram = {};
        std::optional<ConstantMap> m_kVertexMap = {};
        bool m_bSoftwareVP = false;
        std::vector<Stage> m_kStages = {};
    };

    struct Requirements
    {
        std::uint32_t m_uiPS = 0, m_uiVS = 0, m_uiUser = 0, m_uiPlatform = 0;
        bool m_bRenderState = false, m_bLightState = false;
        // m_uiBTSource reaches the file only from version 0x00010011 on.
        std::uint32_t m_uiBones = 0, m_uiBoneRows = 0, m_uiBoneKind = 0, m_uiBTMethod = 0, m_uiBTSource = 0xFFFF;
        bool m_bSWFallback = false, m_bSWRequired = false;
    };

    struct Implementation
    {
        std::string m_kName = {};
        std::string m_kDescription = {};
        std::string m_kClassName = {};
        std::uint32_t m_uiIndex = 0;
        // The presence word: the record follows only when it is 1.
        std::uint32_t m_uiRequirementsWord = 1;
        Requirements m_kRequirements = {};
        std::optional<UserData> m_kUserData = {};
        std::string m_kPackingDef = {};
        std::optional<StateGroup> m_kRenderStates = {};
        std::optional<ConstantMap> m_kPixelMap = {};
        std::optional<ConstantMap> m_kVertexMap = {};
        std::vector<Pass> m_kPasses = {};
        bool m_bSoftwareVP = false;
    };

    struct Shader
    {
        std::string m_kName = "Shader";
        std::string m_kDescription = {};
        std::optional<UserData> m_kUserData = {};
        std::vector<Attribute> m_kGlobalAttributes = {};
        std::vector<Attribute> m_kAttributes = {};
        std::vector<PackingDef> m_kPackingDefs = {};
        std::vector<Implementation> m_kImplementations = {};
    };

    // Big endian needs the order flag in the header, which versions below 0x00010010 lack, so the
    // request is dropped for them: 0x00010008 with true writes little endian.
    NSBByteBuilder(std::uint32_t uiVersion = 0x00010011, bool bBigEndian = false)
        : m_uiVersion(uiVersion), m_bBigEndian(bBigEndian && uiVersion >= 0x00010010)
    {
    }

    // The whole file of a shader.
    static std::vector<std::uint8_t> Build(const Shader& kShader, std::uint32_t uiVersion = 0x00010011,
                                           bool bBigEndian = false);
    // A shader with one record of every kind, for round trips and seeds.
    static Shader Sample();

    // The writers append at the current end, so calling them one by one produces a fragment, and
    // the caller is then responsible for the order.
    void Header();
    void U32(std::uint32_t uiValue);
    // A flag takes a full 32-bit word in the chosen byte order.
    void Bool(bool bValue) { U32(bValue ? 1 : 0); }
    void Float(float fValue);
    void String(const std::string& kText);
    void Data(const std::vector<std::uint8_t>& kData);
    void Write(const Shader& kShader);
    void Write(const Attribute& kAttribute);
    void Write(const PackingDef& kDef);
    void Write(const Implementation& kImpl);
    void Write(const Requirements& kReq);
    void Write(const Pass& kPass);
    void Write(const Stage& kStage);
    void Write(const StateGroup& kGroup);
    void Write(const ConstantMap& kMap);
    void Write(const Entry& kEntry);
    void Write(const UserData& kData);
    void Write(const Program& kProgram, bool bPixel);
    // The presence word comes first, then the record if there is one. T needs a matching Write
    // overload; the records here use it for StateGroup, ConstantMap and UserData.
    template <class T> void Optional(const std::optional<T>& kRecord)
    {
        Bool(kRecord.has_value());
        if (kRecord)
            Write(*kRecord);
    }

    // Copies the bit pattern instead of converting: 1.0f gives 0x3F800000, while a cast would give
    // 1. memcpy keeps clear of the aliasing rule that a pointer cast would break.
    static std::uint32_t Bits(float fValue)
    {
        std::uint32_t uiBits;
        std::memcpy(&uiBits, &fValue, 4);
        return uiBits;
    }

    // The reference lives as long as the builder, and later writes change what it shows; Build
    // returns a copy instead.
    const std::vector<std::uint8_t>& GetBytes() const { return m_kBytes; }

private:
    std::uint32_t m_uiVersion;
    // Already reduced by the constructor: true implies a version of at least 0x00010010, so the
    // writers can test it alone.
    bool m_bBigEndian;
    std::vector<std::uint8_t> m_kBytes;
};
