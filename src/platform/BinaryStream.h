#pragma once
// Bounded little-endian binary reading and writing. A read past the end of the bytes throws
// BinaryReadError and leaves the position unchanged, so a damaged file fails cleanly.

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace fento::platform {

class BinaryReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class BinaryReader {
public:
    explicit BinaryReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    explicit BinaryReader(std::string_view bytes)
        : bytes_(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()) {}

    std::size_t Position() const { return pos_; }
    std::size_t Size() const { return bytes_.size(); }
    std::size_t Remaining() const { return bytes_.size() - pos_; }
    bool AtEnd() const { return pos_ == bytes_.size(); }
    void Seek(std::size_t position);   // throws past the end
    void Skip(std::size_t count);      // throws past the end

    std::uint8_t ReadU8();
    std::int8_t ReadI8();
    std::uint16_t ReadU16();
    std::int16_t ReadI16();
    std::uint32_t ReadU32();
    std::int32_t ReadI32();
    std::uint64_t ReadU64();
    std::int64_t ReadI64();
    float ReadF32();
    double ReadF64();
    // count raw bytes.
    std::string ReadBytes(std::size_t count);

    // Throws unless count more bytes remain; for checking a count read from the file before
    // reserving room for it.
    void Require(std::size_t count) const;

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};

class BinaryWriter {
public:
    const std::string& Bytes() const { return bytes_; }
    std::string TakeBytes() { return std::move(bytes_); }
    std::size_t Size() const { return bytes_.size(); }

    void WriteU8(std::uint8_t value);
    void WriteI8(std::int8_t value) { WriteU8(static_cast<std::uint8_t>(value)); }
    void WriteU16(std::uint16_t value);
    void WriteI16(std::int16_t value) { WriteU16(static_cast<std::uint16_t>(value)); }
    void WriteU32(std::uint32_t value);
    void WriteI32(std::int32_t value) { WriteU32(static_cast<std::uint32_t>(value)); }
    void WriteU64(std::uint64_t value);
    void WriteI64(std::int64_t value) { WriteU64(static_cast<std::uint64_t>(value)); }
    void WriteF32(float value);
    void WriteF64(double value);
    void WriteBytes(std::string_view bytes) { bytes_.append(bytes); }

private:
    std::string bytes_;
};

}  // namespace fento::platform
