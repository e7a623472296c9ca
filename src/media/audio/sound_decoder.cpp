// libsndfile behind the sound decoder: plain files, and memory through libsndfile's virtual I/O so that
// music from the archive is never decoded whole.
#include "media/audio/sound_decoder.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>

#include "base/log.h"

namespace lu {

namespace {

// Sounds with more channels than this are refused: the backends play mono and stereo only.
constexpr int kMaxChannels = 2;

// Holds the shared data and read position of one in-memory sound, and is passed to every virtual
// I/O callback.
struct MemoryFile {
  std::shared_ptr<const std::string> data;
  sf_count_t position = 0;
};

sf_count_t memoryLength(void* user) {
  return static_cast<sf_count_t>(static_cast<MemoryFile*>(user)->data->size());
}

// A target before 0 or past the end returns -1 and keeps the position. For example, with size 100
// at position 40, SEEK_CUR by -50 aims at -10 and is refused.
sf_count_t memorySeek(sf_count_t offset, int whence, void* user) {
  auto* file = static_cast<MemoryFile*>(user);
  const auto size = static_cast<sf_count_t>(file->data->size());
  sf_count_t target = offset;
  if (whence == SEEK_CUR) target = file->position + offset;
  if (whence == SEEK_END) target = size + offset;
  if (target < 0 || target > size) return -1;
  file->position = target;
  return target;
}

// Copies only what lies after the position. For example, with 100 bytes at position 90, asking for
// 32 copies 10 and leaves the position at 100, so later reads return 0.
sf_count_t memoryRead(void* buffer, sf_count_t count, void* user) {
  auto* file = static_cast<MemoryFile*>(user);
  const auto size = static_cast<sf_count_t>(file->data->size());
  const sf_count_t available = std::max<sf_count_t>(0, size - file->position);
  const sf_count_t n = std::clamp<sf_count_t>(count, 0, available);
  if (n > 0) std::memcpy(buffer, file->data->data() + file->position, static_cast<size_t>(n));
  file->position += n;
  return n;
}

sf_count_t memoryWrite(const void*, sf_count_t, void*) { return 0; }

sf_count_t memoryTell(void* user) { return static_cast<MemoryFile*>(user)->position; }

}  // namespace

struct SoundDecoder::Impl {
  SNDFILE* file = nullptr;
  SF_INFO info{};
  std::unique_ptr<MemoryFile> memory;  // set for memory data; its address is handed to libsndfile
  SF_VIRTUAL_IO io{memoryLength, memorySeek, memoryRead, memoryWrite, memoryTell};
  std::string label;

  // The body runs before the members are destroyed, so libsndfile is closed while the MemoryFile
  // it reads from still exists.
  ~Impl() {
    if (file != nullptr) sf_close(file);
  }
};

namespace {

// Checks what libsndfile opened; logs and returns false when the backends cannot play it.
bool acceptable(SoundDecoder::Impl& impl) {
  if (impl.file == nullptr) {
    logWarning(strFormat("sound: cannot decode '%s': %s", impl.label.c_str(), sf_strerror(nullptr)));
    return false;
  }
  // Checked here so that every decoder handed out has 1 or 2 channels and a positive rate, which
  // readAll and callers divide by and size buffers with.
  if (impl.info.channels < 1 || impl.info.channels > kMaxChannels || impl.info.samplerate < 1) {
    logWarning(strFormat("sound: '%s' has %d channels at %d Hz; only mono and stereo play",
                         impl.label.c_str(), impl.info.channels, impl.info.samplerate));
    return false;
  }
  return true;
}

}  // namespace

// Reading impl_ here works because members initialize in declaration order, and impl_ is declared
// before channels_ and sampleRate_.
SoundDecoder::SoundDecoder(std::unique_ptr<Impl> impl)
    : impl_(std::move(impl)), channels_(impl_->info.channels), sampleRate_(impl_->info.samplerate) {}

SoundDecoder::~SoundDecoder() = default;

std::unique_ptr<SoundDecoder> SoundDecoder::openFile(const std::filesystem::path& path) {
  auto impl = std::make_unique<Impl>();
  impl->label = path.string();
  impl->file = sf_open(path.c_str(), SFM_READ, &impl->info);
  if (!acceptable(*impl)) return nullptr;
  return std::unique_ptr<SoundDecoder>(new SoundDecoder(std::move(impl)));
}

std::unique_ptr<SoundDecoder> SoundDecoder::openMemory(std::shared_ptr<const std::string> data,
                                                       std::string label) {
  auto impl = std::make_unique<Impl>();
  impl->label = std::move(label);
  if (!data || data->empty()) {
    logWarning(strFormat("sound: '%s' is empty", impl->label.c_str()));
    return nullptr;
  }
  impl->memory = std::make_unique<MemoryFile>();
  impl->memory->data = std::move(data);
  impl->file = sf_open_virtual(&impl->io, SFM_READ, &impl->info, impl->memory.get());
  if (!acceptable(*impl)) return nullptr;
  return std::unique_ptr<SoundDecoder>(new SoundDecoder(std::move(impl)));
}

size_t SoundDecoder::read(int16_t* out, size_t frames) {
  const sf_count_t got = sf_readf_short(impl_->file, out, static_cast<sf_count_t>(frames));
  // A zero and a negative count from libsndfile both come back as 0, so the end of data and a read
  // error look the same.
  return got > 0 ? static_cast<size_t>(got) : 0;
}

bool SoundDecoder::rewind() { return sf_seek(impl_->file, 0, SEEK_SET) == 0; }

std::vector<int16_t> SoundDecoder::readAll() {
  // Grows with the data actually decoded, so a header that lies about its length costs nothing.
  constexpr size_t kChunkFrames = 16384;
  // For example, 44100 Hz gives a cap of 26,460,000 frames for 600 seconds.
  const size_t maxFrames = static_cast<size_t>(sampleRate_) * kMaxSampleSeconds;
  const auto channels = static_cast<size_t>(channels_);
  std::vector<int16_t> samples;
  size_t frames = 0;
  while (frames < maxFrames) {
    // Each pass asks for a chunk of 16384 frames, or whatever remains below the cap, and grows the
    // vector first so that read writes into owned storage.
    const size_t want = std::min(kChunkFrames, maxFrames - frames);
    samples.resize((frames + want) * channels);
    const size_t got = read(samples.data() + frames * channels, want);
    frames += got;
    // A short read means the end or an error, and the vector is then trimmed to the frames
    // actually read.
    if (got < want) break;
  }
  samples.resize(frames * channels);
  // A sound ending exactly at the cap also logs, since no further read checks whether there is
  // more.
  if (frames >= maxFrames) {
    logWarning(strFormat("sound: '%s' is longer than %d seconds; the rest is cut", impl_->label.c_str(),
                         kMaxSampleSeconds));
  }
  return samples;
}

}  // namespace lu
