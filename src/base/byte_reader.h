// Bounds-checked little-endian reading of binary data from outside (game files, archives, font and effect
// records). A read past the end fails and leaves the position unchanged; nothing ever reads out of bounds.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lu {

class ByteReader {
 public:
  explicit ByteReader(std::string_view data) : data_(data) {}

  size_t position() const { return position_; }
  size_t size() const { return data_.size(); }
  size_t remaining() const { return data_.size() - position_; }
  bool atEnd() const { return position_ >= data_.size(); }

  std::optional<int32_t> readInt32();
  std::optional<uint32_t> readUint32();
  std::optional<uint16_t> readUint16();
  std::optional<uint8_t> readUint8();
  std::optional<double> readDouble();
  std::optional<float> readFloat();
  // N raw bytes as a view into the data.
  std::optional<std::string_view> readBytes(size_t count);
  // An int32 byte count N, then N bytes. Fails (position unchanged) when N is negative or runs past the end.
  std::optional<std::string_view> readLengthPrefixed();
  bool skip(size_t count);

 private:
  std::string_view data_;
  size_t position_ = 0;
};

// Little-endian writing, the mirror of ByteReader, for tools and tests that author binary data.
class ByteWriter {
 public:
  void writeInt32(int32_t value);
  void writeUint32(uint32_t value);
  void writeUint16(uint16_t value);
  void writeUint8(uint8_t value);
  void writeDouble(double value);
  void writeFloat(float value);
  void writeBytes(std::string_view bytes) { data_.append(bytes); }
  void writeLengthPrefixed(std::string_view bytes);

  const std::string& data() const { return data_; }
  std::string take() { return std::move(data_); }

 private:
  std::string data_;
};

}  // namespace lu
