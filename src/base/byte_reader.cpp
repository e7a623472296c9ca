// Bounds-checked little-endian reading and its writing mirror.
#include "base/byte_reader.h"

#include <cstring>

namespace lu {
namespace {

template <typename T>
std::optional<T> readRaw(std::string_view data, size_t& position) {
  // The bound is checked as the size minus the position, not the position plus sizeof(T), so the
  // sum cannot overflow. This relies on the position never passing the end, which every advancing
  // call keeps. On failure the position is left untouched, so a caller can try another read from
  // the same place.
  if (data.size() - position < sizeof(T)) return std::nullopt;
  T value;
  std::memcpy(&value, data.data() + position, sizeof(T));  // the player only runs on little-endian machines
  position += sizeof(T);
  return value;
}

template <typename T>
void writeRaw(std::string& data, T value) {
  // The value's bytes are copied in host order, the same way readRaw copies them back, so any
  // value written here reads back unchanged.
  char bytes[sizeof(T)];
  std::memcpy(bytes, &value, sizeof(T));
  data.append(bytes, sizeof(T));
}

}  // namespace

std::optional<int32_t> ByteReader::readInt32() { return readRaw<int32_t>(data_, position_); }
std::optional<uint32_t> ByteReader::readUint32() { return readRaw<uint32_t>(data_, position_); }
std::optional<uint16_t> ByteReader::readUint16() { return readRaw<uint16_t>(data_, position_); }
std::optional<uint8_t> ByteReader::readUint8() { return readRaw<uint8_t>(data_, position_); }
std::optional<double> ByteReader::readDouble() { return readRaw<double>(data_, position_); }
std::optional<float> ByteReader::readFloat() { return readRaw<float>(data_, position_); }

std::optional<std::string_view> ByteReader::readBytes(size_t count) {
  if (remaining() < count) return std::nullopt;
  std::string_view bytes = data_.substr(position_, count);
  position_ += count;
  return bytes;
}

std::optional<std::string_view> ByteReader::readLengthPrefixed() {
  const size_t start = position_;
  // readInt32 has already moved four bytes forward when the length turns out bad, so the position
  // is restored to start.
  std::optional<int32_t> length = readInt32();
  // The negative test comes before the cast, or -1 would become a huge size_t. For example, a
  // length of 10 with 6 bytes left rewinds to start and returns nullopt.
  if (!length || *length < 0 || remaining() < static_cast<size_t>(*length)) {
    position_ = start;
    return std::nullopt;
  }
  return readBytes(static_cast<size_t>(*length));
}

bool ByteReader::skip(size_t count) {
  if (remaining() < count) return false;
  position_ += count;
  return true;
}

void ByteWriter::writeInt32(int32_t value) { writeRaw(data_, value); }
void ByteWriter::writeUint32(uint32_t value) { writeRaw(data_, value); }
void ByteWriter::writeUint16(uint16_t value) { writeRaw(data_, value); }
void ByteWriter::writeUint8(uint8_t value) { writeRaw(data_, value); }
void ByteWriter::writeDouble(double value) { writeRaw(data_, value); }
void ByteWriter::writeFloat(float value) { writeRaw(data_, value); }

void ByteWriter::writeLengthPrefixed(std::string_view bytes) {
  // The byte count goes first as an int32, then the bytes, which is exactly the layout
  // readLengthPrefixed expects.
  writeInt32(static_cast<int32_t>(bytes.size()));
  data_.append(bytes);
}

}  // namespace lu
