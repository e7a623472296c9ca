// Disk-or-archive lookup for picture loads.
#include "media/store/picture_files.h"

#include <fstream>
#include <system_error>

#include "base/game_path.h"
#include "base/log.h"
#include "base/text_encoding.h"
#include "media/archive/resource_archive.h"

namespace lu {
namespace {

// No picture file is legitimately larger; the guard keeps a stray huge file from exhausting memory.
constexpr std::uintmax_t kMaxFileSize = 512ull * 1024 * 1024;

}  // namespace

std::optional<std::string> readWholeFile(const std::filesystem::path& path) {
  std::error_code ec;
  // The size is taken before opening, so an oversized file is refused before its buffer is
  // allocated. The limit is 512 MiB.
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) {
    logWarning(strFormat("cannot read %s: %s", path.string().c_str(), ec.message().c_str()));
    return std::nullopt;
  }
  if (size > kMaxFileSize) {
    logWarning(strFormat("cannot read %s: %ju bytes is too large", path.string().c_str(), size));
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  std::string bytes(static_cast<size_t>(size), '\0');
  // A file that shrinks after the size check makes the read come up short, which fails here.
  if (!in || !in.read(bytes.data(), static_cast<std::streamsize>(size))) {
    logWarning(strFormat("cannot read %s", path.string().c_str()));
    return std::nullopt;
  }
  return bytes;
}

PictureFiles::PictureFiles(const ResourceArchive* archive, std::filesystem::path base)
    : archive_(archive), base_(std::move(base)) {}

std::optional<std::filesystem::path> PictureFiles::findOnDisk(std::string_view name) const {
  if (name.empty()) return std::nullopt;
  auto path = resolveGamePath(name, base_);
  std::error_code ec;
  // The error_code form makes a failing check count as absent instead of throwing; directories and
  // other non-regular files are not found.
  if (!path || !std::filesystem::is_regular_file(*path, ec)) return std::nullopt;
  return path;
}

bool PictureFiles::locatePicture(std::string_view name) {
  // The flag is reset on every call. Disk wins over the archive, and the archive is searched under
  // the cp1251 upper-cased name.
  fromArchive_ = false;
  if (findOnDisk(name)) return true;
  if (archive_ && archive_->find(cp1251UpperCase(name)) >= 0) {
    fromArchive_ = true;
    return true;
  }
  return false;
}

bool PictureFiles::exists(std::string_view name) const {
  // Both lookups follow the place chosen by the last locatePicture; before any such call the flag
  // is false, so disk is used.
  if (fromArchive_) return archive_ && archive_->find(cp1251UpperCase(name)) >= 0;
  return findOnDisk(name).has_value();
}

std::optional<std::string> PictureFiles::read(std::string_view name) const {
  if (fromArchive_) {
    if (!archive_) return std::nullopt;
    return archive_->read(cp1251UpperCase(name));
  }
  auto path = findOnDisk(name);
  if (!path) return std::nullopt;
  return readWholeFile(*path);
}

}  // namespace lu
