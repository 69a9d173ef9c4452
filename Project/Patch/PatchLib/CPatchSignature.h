// CPatchSignature: checks launcher updates published with detached Ed25519 signatures, for servers reached
// without HTTPS. The signature file ("LauncherVersion.bin.sig", beside the launcher list on the server) is text,
// one line per signed file: "<file name> <signature as 128 hex digits>", the list itself under its own name.
// The public key (64 hex digits, the raw 32-byte key) comes from "LauncherSetting.ini", [SECURITY]
// "LAUNCHER_PUBLIC_KEY".
// Threads: one object per thread. Failure: bool results; nothing throws.
#pragma once

#include <cstdint>
#include <map>
#include <string>

class CPatchSignature
{
public:
    // Takes a key from its hex text; false (and no key) for anything but 64 hex digits.
    bool SetPublicKeyHex(const std::string& kHex);
    // Reads the key from the launcher settings file; false when none is configured or it is malformed.
    bool LoadPublicKeyFromSettings(const std::string& kSettingFile);
    bool HasPublicKey() const { return m_bHasKey; }

    // Reads a signature file; false for a missing file or a malformed line (then no signature is known).
    bool LoadSignatures(const std::string& kPath);
    // True when the file's bytes carry a valid signature under the name.
    bool VerifyFile(const std::string& kName, const std::string& kPath) const;
    bool VerifyBytes(const std::string& kName, const std::string& kBytes) const;

private:
    bool m_bHasKey = false;
    uint8_t m_aucKey[32] = {};
    std::map<std::string, std::string> m_kSignatures; // name -> 64 signature bytes
};
