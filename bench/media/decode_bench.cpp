// Decode speed and peak memory of the media store's picture decoders on a 1024x768 picture (the player's
// screen size), encoded here as JPEG and as PNG. Peak memory is the process's VmHWM, reset before each
// benchmark through /proc/self/clear_refs; decode_peak_MB is how far it rose above the resident size at the
// start (the decoder's own working memory, the 3 MB result included).
#include <benchmark/benchmark.h>
#include <jpeglib.h>
#include <malloc.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "media/store/jpeg_decoder.h"
#include "media/store/png_decoder.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

// Smooth gradients with some noise: compresses like a painted game background rather than flat colour.
std::vector<uint8_t> makeRgba() {
  std::vector<uint8_t> rgba(static_cast<size_t>(kWidth) * kHeight * 4);
  std::mt19937 random(7);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      uint8_t* p = &rgba[(static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 4];
      const int noise = static_cast<int>(random() % 16);
      p[0] = static_cast<uint8_t>((x / 4 + noise) & 255);
      p[1] = static_cast<uint8_t>((y / 3 + noise) & 255);
      p[2] = static_cast<uint8_t>(((x + y) / 8) & 255);
      p[3] = static_cast<uint8_t>(x < kWidth / 2 ? 255 : (y & 255));
    }
  }
  return rgba;
}

std::string encodePng(const std::vector<uint8_t>& rgba) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = kWidth;
  image.height = kHeight;
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr);
  std::string out(size, '\0');
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr)) std::abort();
  out.resize(size);
  return out;
}

std::string encodeJpeg(const std::vector<uint8_t>& rgba) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = kWidth;
  info.image_height = kHeight;
  info.input_components = 4;
  info.in_color_space = JCS_EXT_RGBA;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 90, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(&rgba[static_cast<size_t>(info.next_scanline) * kWidth * 4]);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::string out(reinterpret_cast<const char*>(buffer), size);
  std::free(buffer);
  return out;
}

// A field of /proc/self/status ("VmHWM:", "VmRSS:") in megabytes.
double statusMegabytes(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const size_t length = std::strlen(field);
  while (std::getline(status, line)) {
    if (line.compare(0, length, field) == 0) return std::strtod(line.c_str() + length, nullptr) / 1024.0;
  }
  return 0.0;
}
// Makes VmHWM start again from the current resident size.
void resetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }

template <lu::DecodeResult (*Decode)(std::string_view)>
void decodeBenchmark(benchmark::State& state, const std::string& file) {
  resetPeakMemory();
  const double before = statusMegabytes("VmRSS:");
  for (auto _ : state) {
    lu::DecodeResult result = Decode(file);
    if (!result.ok()) state.SkipWithError(result.error.c_str());
    benchmark::DoNotOptimize(result.bitmap.pixels.data());
  }
  state.counters["file_KB"] = static_cast<double>(file.size()) / 1024.0;
  state.counters["peak_MB"] = statusMegabytes("VmHWM:");
  state.counters["decode_peak_MB"] = statusMegabytes("VmHWM:") - before;
  state.counters["pixels_per_s"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kWidth * kHeight, benchmark::Counter::kIsRate);
}

const std::vector<uint8_t>& sourcePicture() {
  static const std::vector<uint8_t> rgba = makeRgba();
  return rgba;
}

void BM_DecodeJpeg1024x768(benchmark::State& state) {
  static const std::string file = encodeJpeg(sourcePicture());
  decodeBenchmark<lu::decodeJpeg>(state, file);
}
void BM_DecodePng1024x768(benchmark::State& state) {
  static const std::string file = encodePng(sourcePicture());
  decodeBenchmark<lu::decodePng>(state, file);
}

BENCHMARK(BM_DecodeJpeg1024x768)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodePng1024x768)->Unit(benchmark::kMillisecond);

}  // namespace

// Large blocks come from and go back to the system directly, so that each decode's memory shows in the
// resident size instead of hiding in blocks an earlier step freed.
int main(int argc, char** argv) {
  mallopt(M_MMAP_THRESHOLD, 64 * 1024);
  mallopt(M_TRIM_THRESHOLD, 64 * 1024);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
