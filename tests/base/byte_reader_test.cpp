// Bounded reading: every failed read leaves the position where it was.
#include "base/byte_reader.h"

#include <gtest/gtest.h>

// Each value comes back in write order. An empty length-prefixed string reads as "" rather than
// failing, and a read past the end gives no value.
TEST(ByteReader, ReadsWhatTheWriterWrote) {
  lu::ByteWriter w;
  w.writeInt32(-7);
  w.writeDouble(2.5);
  w.writeLengthPrefixed("abc");
  w.writeLengthPrefixed("");
  lu::ByteReader r(w.data());
  EXPECT_EQ(r.readInt32(), -7);
  EXPECT_EQ(r.readDouble(), 2.5);
  EXPECT_EQ(r.readLengthPrefixed(), "abc");
  EXPECT_EQ(r.readLengthPrefixed(), "");
  EXPECT_TRUE(r.atEnd());
  EXPECT_FALSE(r.readUint8().has_value());
}

TEST(ByteReader, RejectsBadLengthsWithoutMoving) {
  // Negative lengths, lengths longer than the data and extreme lengths all fail, and the position
  // stays at 0, so not even the 4-byte length is consumed.
  for (int32_t length : {-1, 5, INT32_MAX, INT32_MIN}) {
    lu::ByteWriter w;
    w.writeInt32(length);
    w.writeBytes("abcd");
    lu::ByteReader r(w.data());
    EXPECT_FALSE(r.readLengthPrefixed().has_value()) << length;
    EXPECT_EQ(r.position(), 0u);
  }
  // The failed 4-byte read consumes nothing, so the next 2-byte read still gets both bytes, low
  // byte first.
  lu::ByteReader shortData(std::string_view("\x01\x02", 2));
  EXPECT_FALSE(shortData.readInt32().has_value());
  EXPECT_EQ(shortData.readUint16(), 0x0201);
}
