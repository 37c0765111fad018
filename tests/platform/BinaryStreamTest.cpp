/*
 * Checks that BinaryWriter stores integers and floats little-endian and BinaryReader reads them
 * back in the same order. It also checks that reads, skips, seeks and requires past the end throw
 * BinaryReadError and leave the position where it was, so later reads within range still succeed.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/BinaryStream.h"

using namespace fento::platform;

TEST(BinaryStream, WritesAndReadsLittleEndian) {
    BinaryWriter writer;
    writer.WriteU8(0xAB);
    writer.WriteI16(-2);
    writer.WriteI32(0x12345678);
    writer.WriteF32(4.0f);
    writer.WriteF64(-0.5);
    writer.WriteBytes("xyz");
    const std::string bytes = writer.Bytes();
    // The sizes are u8, i16, i32, f32, f64 and three raw bytes, 22 bytes in all, with no length
    // prefix before the raw bytes.
    ASSERT_EQ(bytes.size(), 1u + 2 + 4 + 4 + 8 + 3);
    // The i32 starts at offset 3, after one byte of u8 and two of i16, and its lowest byte comes
    // first.
    EXPECT_EQ(bytes.substr(3, 4), std::string("\x78\x56\x34\x12", 4));
    EXPECT_EQ(bytes.substr(7, 4), std::string("\x00\x00\x80\x40", 4));  // 4.0f

    BinaryReader reader(bytes);
    EXPECT_EQ(reader.ReadU8(), 0xAB);
    EXPECT_EQ(reader.ReadI16(), -2);
    EXPECT_EQ(reader.ReadI32(), 0x12345678);
    EXPECT_EQ(reader.ReadF32(), 4.0f);
    EXPECT_EQ(reader.ReadF64(), -0.5);
    EXPECT_EQ(reader.ReadBytes(3), "xyz");
    EXPECT_TRUE(reader.AtEnd());
}

TEST(BinaryStream, RefusesToReadPastTheEnd) {
    const std::string bytes("\x01\x02\x03", 3);
    BinaryReader reader(bytes);
    EXPECT_THROW(reader.ReadI32(), BinaryReadError);
    EXPECT_EQ(reader.Position(), 0u);  // a failed read consumes nothing
    // Bytes 01 02 read little-endian give 0x0201.
    EXPECT_EQ(reader.ReadU16(), 0x0201);
    EXPECT_THROW(reader.ReadBytes(2), BinaryReadError);
    EXPECT_THROW(reader.Skip(2), BinaryReadError);
    EXPECT_THROW(reader.Seek(4), BinaryReadError);
    // Asking for the largest size_t must throw like any other size past the end.
    EXPECT_THROW(reader.Require(static_cast<std::size_t>(-1)), BinaryReadError);
    // The third byte is still there, so none of the failed calls above moved the reader past
    // position 2.
    EXPECT_EQ(reader.ReadU8(), 3);
    EXPECT_THROW(reader.ReadU8(), BinaryReadError);

    BinaryReader empty(std::string_view{});
    EXPECT_THROW(empty.ReadF64(), BinaryReadError);
}
