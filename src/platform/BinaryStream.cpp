/*
 * Provides bounds-checked little-endian binary reading over a byte span that the reader does not
 * own, and little-endian writing into a string. Each read first asks Require whether enough bytes
 * remain, so a short read throws BinaryReadError before pos_ moves. Values are built from and
 * split into bytes one at a time, so the result does not depend on the host's byte order. Floats
 * travel as the bit patterns of same-sized unsigned integers.
 */
#include "platform/BinaryStream.h"

#include <bit>
#include <cstring>

namespace fento::platform {

namespace {
// Assembles bytes as little-endian. For example, {0x34, 0x12} read as a uint16_t gives 0x1234.
template <class T>
T FromLittleEndian(const std::uint8_t* bytes) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i) value |= std::uint64_t{bytes[i]} << (8 * i);
    // bit_cast needs the source and target to be the same size, so the 64-bit accumulator is first
    // narrowed to T's width; this covers signed and floating types alike.
    if constexpr (sizeof(T) == 8) return std::bit_cast<T>(value);
    else if constexpr (sizeof(T) == 4) return std::bit_cast<T>(static_cast<std::uint32_t>(value));
    else if constexpr (sizeof(T) == 2) return std::bit_cast<T>(static_cast<std::uint16_t>(value));
    else return std::bit_cast<T>(static_cast<std::uint8_t>(value));
}

void AppendLittleEndian(std::string& out, std::uint64_t value, std::size_t size) {
    // Writes the low byte first: the value 0x1234 with size 2 appends 0x34, then 0x12.
    for (std::size_t i = 0; i < size; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}
}  // namespace

void BinaryReader::Require(std::size_t count) const {
    // Comparing count with Remaining() avoids computing pos_ + count, which could overflow for a
    // huge count read from a file.
    if (count > Remaining())
        throw BinaryReadError("unexpected end of file at byte " + std::to_string(pos_) + " (" +
                              std::to_string(count) + " more bytes needed, " +
                              std::to_string(Remaining()) + " left)");
}

void BinaryReader::Seek(std::size_t position) {
    // A position equal to the size is allowed and leaves the reader AtEnd.
    if (position > bytes_.size())
        throw BinaryReadError("position " + std::to_string(position) + " past the end of file");
    pos_ = position;
}

void BinaryReader::Skip(std::size_t count) {
    Require(count);
    pos_ += count;
}

// Require runs before bytes_[pos_] is touched, and pos_ advances only after a successful read.
#define FENTO_READ(Name, Type)                                  \
    Type BinaryReader::Name() {                                 \
        Require(sizeof(Type));                                  \
        const Type value = FromLittleEndian<Type>(&bytes_[pos_]); \
        pos_ += sizeof(Type);                                   \
        return value;                                           \
    }
FENTO_READ(ReadU8, std::uint8_t)
FENTO_READ(ReadI8, std::int8_t)
FENTO_READ(ReadU16, std::uint16_t)
FENTO_READ(ReadI16, std::int16_t)
FENTO_READ(ReadU32, std::uint32_t)
FENTO_READ(ReadI32, std::int32_t)
FENTO_READ(ReadU64, std::uint64_t)
FENTO_READ(ReadI64, std::int64_t)
FENTO_READ(ReadF32, float)
FENTO_READ(ReadF64, double)
#undef FENTO_READ

std::string BinaryReader::ReadBytes(std::size_t count) {
    // A count of 0 returns an empty string even at the end.
    Require(count);
    std::string out(reinterpret_cast<const char*>(bytes_.data() + pos_), count);
    pos_ += count;
    return out;
}

void BinaryWriter::WriteU8(std::uint8_t value) { bytes_ += static_cast<char>(value); }
void BinaryWriter::WriteU16(std::uint16_t value) { AppendLittleEndian(bytes_, value, 2); }
void BinaryWriter::WriteU32(std::uint32_t value) { AppendLittleEndian(bytes_, value, 4); }
void BinaryWriter::WriteU64(std::uint64_t value) { AppendLittleEndian(bytes_, value, 8); }
// Stores the float's bit pattern, which ReadF32 turns back into the same value.
void BinaryWriter::WriteF32(float value) { WriteU32(std::bit_cast<std::uint32_t>(value)); }
void BinaryWriter::WriteF64(double value) { WriteU64(std::bit_cast<std::uint64_t>(value)); }

}  // namespace fento::platform
