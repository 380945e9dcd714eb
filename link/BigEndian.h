/*
 * Reads and writes 16-bit and 32-bit numbers byte by byte, so neither the host's byte order nor
 * the pointer's alignment matters; the caller provides the two or four bytes.
 */
#pragma once
// Big-endian packing of the numbers in command payloads and events.

#include <cstdint>

namespace kestrava::be {

inline std::uint16_t U16At(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>((p[0] << 8) | p[1]);
}

inline std::uint32_t U32At(const std::uint8_t* p)
{
    // Each byte is widened before its shift, since a plain byte promotes to signed int and 0x80 <<
    // 24 would reach the sign bit.
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           std::uint32_t{p[3]};
}

inline void PutU16(std::uint8_t* p, std::uint16_t value)
{
    p[0] = static_cast<std::uint8_t>(value >> 8);
    p[1] = static_cast<std::uint8_t>(value);
}

inline void PutU32(std::uint8_t* p, std::uint32_t value)
{
    p[0] = static_cast<std::uint8_t>(value >> 24);
    p[1] = static_cast<std::uint8_t>(value >> 16);
    p[2] = static_cast<std::uint8_t>(value >> 8);
    p[3] = static_cast<std::uint8_t>(value);
}

} // namespace kestrava::be
