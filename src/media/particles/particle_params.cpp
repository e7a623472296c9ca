// Reading and writing the 136-byte effect parameter record.
#include "media/particles/particle_params.h"

#include <cmath>

#include "base/byte_reader.h"
#include "base/log.h"

namespace lu {

namespace {

// Visits every field in record order with its byte offset; shared by the reader and the writer so that
// both follow one layout.
template <typename Params, typename Visitor>
void visitFields(Params& p, Visitor&& v) {
  // Each field takes a 4-byte slot, including the bools, which use only the first byte of theirs:
  // 34 fields, the last at 132, end exactly at 136.
  v(p.firstFrame, 0);
  v(p.lastFrame, 4);
  v(p.unused, 8);
  v(p.drawFx, 12);
  v(p.emissionRate, 16);
  v(p.systemLife, 20);
  v(p.lifeMin, 24);
  v(p.lifeMax, 28);
  v(p.direction, 32);
  v(p.spread, 36);
  v(p.relative, 40);
  v(p.speedMin, 44);
  v(p.speedMax, 48);
  v(p.gravityMin, 52);
  v(p.gravityMax, 56);
  v(p.radialMin, 60);
  v(p.radialMax, 64);
  v(p.tangentialMin, 68);
  v(p.tangentialMax, 72);
  v(p.sizeBirth, 76);
  v(p.sizeMiddle, 80);
  v(p.sizeDeath, 84);
  v(p.sizeVariation, 88);
  v(p.spinBirth, 92);
  v(p.spinMiddle, 96);
  v(p.spinDeath, 100);
  v(p.spinVariation, 104);
  v(p.colorBirth, 108);
  v(p.colorMiddle, 112);
  v(p.colorDeath, 116);
  v(p.colorVariation, 120);
  v(p.alphaVariation, 124);
  v(p.middlePoint, 128);
  v(p.newestFirst, 132);
}

}  // namespace

ParticleParams readParticleParams(std::string_view data, std::string_view origin) {
  // Only the first 136 bytes are used; anything after them is ignored.
  std::string record(data.substr(0, kParticleParamsSize));
  if (record.size() < kParticleParamsSize) {
    logWarning(strFormat("effect '%.*s': the record holds %zu of %zu bytes; the rest counts as zero",
                         static_cast<int>(origin.size()), origin.data(), record.size(), kParticleParamsSize));
    // After zero-filling, every offset below has its bytes, so a missing tail reads as zeros.
    record.resize(kParticleParamsSize, '\0');
  }
  ParticleParams params;
  visitFields(params, [&](auto& field, size_t offset) {
    // Each field gets its own reader starting at its offset, so no field depends on how many bytes
    // the one before it consumed.
    ByteReader reader(std::string_view(record).substr(offset));
    using Field = std::remove_reference_t<decltype(field)>;
    if constexpr (std::is_same_v<Field, float>) {
      const float value = reader.readFloat().value_or(0.0f);
      // NaN and both infinities are logged here and stored as 0 on the next line, so the particle
      // system only ever sees finite floats from a record.
      if (!std::isfinite(value)) {
        logWarning(strFormat("effect '%.*s': the value at offset %zu is not a number; 0 is used",
                             static_cast<int>(origin.size()), origin.data(), offset));
      }
      field = std::isfinite(value) ? value : 0.0f;
    } else if constexpr (std::is_same_v<Field, bool>) {
      // One byte decides a bool: any non-zero value is true, and the three bytes after it are
      // never read.
      field = reader.readUint8().value_or(0) != 0;
    } else if constexpr (std::is_same_v<Field, int32_t>) {
      field = reader.readInt32().value_or(0);
    } else {
      // The remaining field type is uint32_t (unused, drawFx and the three colours).
      field = reader.readUint32().value_or(0);
    }
  });
  return params;
}

std::string writeParticleParams(const ParticleParams& params) {
  // The record starts zeroed because a bool writes only one byte, so the three bytes after each
  // bool stay 0.
  std::string record(kParticleParamsSize, '\0');
  visitFields(params, [&](const auto& field, size_t offset) {
    ByteWriter writer;
    using Field = std::remove_cvref_t<decltype(field)>;
    if constexpr (std::is_same_v<Field, float>) {
      writer.writeFloat(field);
    } else if constexpr (std::is_same_v<Field, bool>) {
      writer.writeUint8(field ? 1 : 0);
    } else if constexpr (std::is_same_v<Field, int32_t>) {
      writer.writeInt32(field);
    } else {
      writer.writeUint32(field);
    }
    // Overwrites in place at the field's offset, 4 bytes for most fields and 1 for a bool, so the
    // record stays 136 bytes.
    record.replace(offset, writer.data().size(), writer.data());
  });
  return record;
}

}  // namespace lu
