/*
 * Gives command bytes compile-time names and holds no code of its own. TrafficLog.cpp compares
 * them with the first byte of recorded frames, both to name the command and to decide which bytes
 * are a passkey to hide, so a changed number also changes what the log masks. Several numbers
 * occur once per generation, so a byte identifies a command only together with the generation. A
 * new number also needs a row in kOpcodeNames, or the log shows it as "?".
 */
#pragma once
// The opcodes of the module's commands, one name per command as the Communicator names its operations.
// The pages report a failed command by its opcode (0x0100 + opcode when reading, 0x0200 + opcode when
// writing), so they take the numbers from here rather than writing them again.

#include <cstdint>

namespace Opcode {
inline constexpr std::uint8_t Ping = 0x01;

// Both generations.
inline constexpr std::uint8_t GetProductInfo = 0x40;
inline constexpr std::uint8_t GetArticleNumber = 0x41;
inline constexpr std::uint8_t GetLocalAddress = 0x42;
inline constexpr std::uint8_t EndSession = 0x50;
// In the Get/Set pairs here the setter is the getter plus one. By the pages' rule a failed read of
// this value is reported as 0x0100 + 0x1C = 0x011C and a failed write as 0x0200 + 0x1D = 0x021D.
inline constexpr std::uint8_t GetDeviceName = 0x1C;
inline constexpr std::uint8_t SetDeviceName = 0x1D;
inline constexpr std::uint8_t GetServiceName = 0x1E;
inline constexpr std::uint8_t SetServiceName = 0x1F;
inline constexpr std::uint8_t GetConnectNotification = 0x22;
inline constexpr std::uint8_t SetConnectNotification = 0x23;
inline constexpr std::uint8_t GetDisconnectNotification = 0x24;
inline constexpr std::uint8_t SetDisconnectNotification = 0x25;
inline constexpr std::uint8_t GetHcmMode = 0x02;
inline constexpr std::uint8_t SetHcmMode = 0x03;
inline constexpr std::uint8_t GetDeviceMode = 0x12;
inline constexpr std::uint8_t SetDeviceMode = 0x13;
inline constexpr std::uint8_t GetSerialSettings = 0x14;
inline constexpr std::uint8_t SetSerialSettings = 0x15;
inline constexpr std::uint8_t GetConnectAddress = 0x16;
inline constexpr std::uint8_t SetConnectAddress = 0x17;
inline constexpr std::uint8_t GetAcceptAddress = 0x18;
inline constexpr std::uint8_t SetAcceptAddress = 0x19;
inline constexpr std::uint8_t GetRemoteServerChannel = 0x26;
inline constexpr std::uint8_t SetRemoteServerChannel = 0x27;
inline constexpr std::uint8_t GetUserBaudrate = 0xD8;
inline constexpr std::uint8_t SetUserBaudrate = 0xD9;
inline constexpr std::uint8_t GetPerformanceMode = 0xC0;
inline constexpr std::uint8_t SetPerformanceMode = 0xC1;
inline constexpr std::uint8_t GetLinkTimeout = 0xC2;
inline constexpr std::uint8_t SetLinkTimeout = 0xC3;
inline constexpr std::uint8_t GetInquiryScan = 0xC4;
inline constexpr std::uint8_t SetInquiryScan = 0xC5;
inline constexpr std::uint8_t GetPageScan = 0xC6;
inline constexpr std::uint8_t SetPageScan = 0xC7;
inline constexpr std::uint8_t GetSniffMode = 0xC8;
inline constexpr std::uint8_t SetSniffMode = 0xC9;
inline constexpr std::uint8_t GetParkMode = 0xCA;
inline constexpr std::uint8_t SetParkMode = 0xCB;
inline constexpr std::uint8_t GetClassOfDevice = 0xCC;
inline constexpr std::uint8_t SetClassOfDevice = 0xCD;
inline constexpr std::uint8_t GetDefaultTxPower = 0xD2;
inline constexpr std::uint8_t SetDefaultTxPower = 0xD3;
inline constexpr std::uint8_t GetMaxTxPower = 0xD4;
inline constexpr std::uint8_t SetMaxTxPower = 0xD5;
inline constexpr std::uint8_t GetSerialEmulation = 0xD6;
inline constexpr std::uint8_t SetSerialEmulation = 0xD7;
inline constexpr std::uint8_t GetQualityOfService = 0xDA;
inline constexpr std::uint8_t SetQualityOfService = 0xDB;
// The maximum has no setter, so the pair that follows starts at an odd number: 0xF3 reads and 0xF4
// writes. The input gains repeat the pattern from 0xF5.
inline constexpr std::uint8_t GetMaxOutputGain = 0xF2;
inline constexpr std::uint8_t GetOutputGain = 0xF3;
inline constexpr std::uint8_t SetOutputGain = 0xF4;
inline constexpr std::uint8_t GetMaxInputGain = 0xF5;
inline constexpr std::uint8_t GetInputGain = 0xF6;
inline constexpr std::uint8_t SetInputGain = 0xF7;

// Generation 3 (the same numbers mean other commands in generation 4).
inline constexpr std::uint8_t StartInquiry3 = 0x60;
inline constexpr std::uint8_t GetPairedDevice3 = 0x62;
// The request carries a passkey right after its length byte. Generation 4 uses 0x63 for
// SetSecurityMode, so while the generation is unknown the log masks that payload too.
inline constexpr std::uint8_t AcceptPairing = 0x63;
// Six address bytes precede the passkey in this request, so the log masks from byte 8 and leaves
// the address readable.
inline constexpr std::uint8_t InitiatePairing = 0x64;
inline constexpr std::uint8_t GetSecurity = 0x66;
inline constexpr std::uint8_t SetSecurity = 0x67;
inline constexpr std::uint8_t GetPasskey3 = 0x68;
inline constexpr std::uint8_t SetPasskey3 = 0x69;
inline constexpr std::uint8_t GetScoSettings = 0xF0;
inline constexpr std::uint8_t SetScoSettings = 0xF1;
// The log expects an answer to this command but none to CancelInquiry4, although both are 0x80.
inline constexpr std::uint8_t CancelInquiry3 = 0x80;

// Generation 4.
inline constexpr std::uint8_t StartInquiry4 = 0x60;
inline constexpr std::uint8_t GetSecurityMode = 0x62;
inline constexpr std::uint8_t SetSecurityMode = 0x63;
inline constexpr std::uint8_t GetPasskey4 = 0x64;
// Generation 3 uses 0x65 for a pairing event that the module sends by itself, so direction and
// generation both matter when this byte is read.
inline constexpr std::uint8_t SetPasskey4 = 0x65;
inline constexpr std::uint8_t GetPairedDevice4 = 0x66;
inline constexpr std::uint8_t GetPowerTable = 0xDE;
inline constexpr std::uint8_t SetPowerTable = 0xDF;
inline constexpr std::uint8_t GetSyncConnection = 0xF0;
inline constexpr std::uint8_t SetSyncConnection = 0xF1;
inline constexpr std::uint8_t CancelInquiry4 = 0x80;
} // namespace Opcode
