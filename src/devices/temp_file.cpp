/*
 * Creates temporary files beside their target and recognizes their names later. CreateTempFile
 * builds a name from the target, a random suffix and a fixed ending, and lets an exclusive open
 * decide whether that name is free. IsTempFileOf takes such a name apart again using the same
 * constants, so a change to the length, letters or ending also changes which leftover files are
 * recognized.
 */
#include "devices/temp_file.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include "base/failure.h"

namespace tarvex {

namespace {

constexpr std::string_view kTempEnd = ".tmp";
constexpr int kUniqueLength = 8;
constexpr char kUniqueLetters[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";

// Eight letters from the system's random source; should it fail, from the
// process id, the clock and a counter, which still differ between
// processes and between calls.
std::string UniqueSuffix() {
  std::uint64_t bits = 0;
  // GRND_NONBLOCK makes the call fail instead of waiting when the random source is not ready yet,
  // and the fallback takes over.
  if (::getrandom(&bits, sizeof bits, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bits)) {
    static std::atomic<std::uint64_t> counter{0};
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    bits = (static_cast<std::uint64_t>(::getpid()) << 40) ^
           static_cast<std::uint64_t>(now.tv_nsec) ^
           (static_cast<std::uint64_t>(now.tv_sec) << 20) ^ (counter++ * 0x9E3779B97F4A7C15ull);
  }
  std::string text;
  for (int i = 0; i < kUniqueLength; ++i) {
    // Each step takes one base-62 digit, lowest first; the - 1 leaves out the string's terminating
    // null. Eight digits use up only part of the 64 bits, and the rest is dropped.
    text.push_back(kUniqueLetters[bits % (sizeof kUniqueLetters - 1)]);
    bits /= sizeof kUniqueLetters - 1;
  }
  return text;
}

}  // namespace

TempFile CreateTempFile(const std::filesystem::path& target, mode_t mode, FileOps& ops) {
  // Empty for a bare file name, which puts the temporary file in the current directory.
  const std::filesystem::path folder = target.parent_path();
  const std::string stem = target.filename().string() + ".";
  for (int attempt = 0;; ++attempt) {
    TempFile temp;
    temp.path = folder / (stem + UniqueSuffix() + std::string(kTempEnd));
    do {
      temp.fd = ops.Open(temp.path.c_str(),
                         O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, mode);
    } while (temp.fd < 0 && errno == EINTR);
    if (temp.fd >= 0) return temp;
    // A name taken already (by chance, or planted) is passed over.
    if (errno == EEXIST && attempt < 100) continue;
    // Saved first, because building the message may change errno.
    const int err = errno;
    throw FileFailure(std::string("Path/File access error: ") + std::strerror(err), err);
  }
}

bool IsTempFileOf(std::string_view name, std::string_view targetName) {
  // Ensures that the target name and the ending cannot overlap within the name: "a.tmp" is no
  // temporary file of "a.tmp", but "a.tmp.tmp" is.
  if (name.size() < targetName.size() + kTempEnd.size()) return false;
  if (name.substr(0, targetName.size()) != targetName) return false;
  if (name.substr(name.size() - kTempEnd.size()) != kTempEnd) return false;
  const std::string_view middle =
      name.substr(targetName.size(), name.size() - targetName.size() - kTempEnd.size());
  // "" for the fixed name, or ".<unique>".
  if (middle.empty()) return true;
  // For target "LPT1.PRN", the name "LPT1.PRN.a1B2c3D4.tmp" leaves ".a1B2c3D4", a dot and eight
  // letters.
  if (middle.size() != kUniqueLength + 1 || middle[0] != '.') return false;
  for (const char c : middle.substr(1)) {
    // strchr also finds the terminating null of the letters, so a null character has to be refused
    // separately.
    if (std::strchr(kUniqueLetters, c) == nullptr || c == '\0') return false;
  }
  return true;
}

}  // namespace tarvex
