// The input file, the output files and the signal handlers that clean up
// after them.
#include "lug_files.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>

#include "lug_input.h"

namespace tarvex_cli {

// --- the signal handlers --------------------------------------------------------

namespace {

// The temporary files in being (the report and the picture), removed by the
// handler; only async-signal-safe calls touch them there.
constexpr int kTemporaries = 2;
char g_temporary[kTemporaries][PATH_MAX];
volatile std::sig_atomic_t g_temporary_set[kTemporaries] = {};

extern "C" void OnSignal(int signal) {
  for (int i = 0; i < kTemporaries; ++i) {
    if (g_temporary_set[i]) unlink(g_temporary[i]);
  }
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
  raise(signal);
}

int Register(const std::string& path) {
  for (int i = 0; i < kTemporaries; ++i) {
    if (g_temporary_set[i]) continue;
    std::memcpy(g_temporary[i], path.c_str(), path.size() + 1);
    g_temporary_set[i] = 1;
    return i;
  }
  return -1;
}

void Unregister(int slot) {
  if (slot >= 0) g_temporary_set[slot] = 0;
}

// write() until everything is written; false with errno set on failure.
bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

std::string Directory(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

void InstallCleanupHandlers() {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE}) {
    struct sigaction old {};
    if (sigaction(signal, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
  }
}

// --- the input --------------------------------------------------------------------

InputFile::InputFile(const std::string& path)
    : name_(path == "-" ? "standard input" : path) {
  if (path == "-") {
    fd_ = STDIN_FILENO;
  } else {
    fd_ = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd_ < 0) Failed(errno);
    owned_ = true;
  }
  struct stat info {};
  if (fstat(fd_, &info) != 0) Failed(errno);
  if (S_ISDIR(info.st_mode)) Failed(EISDIR);
  device_ = info.st_dev;
  inode_ = info.st_ino;
  if (S_ISREG(info.st_mode)) {
    start_ = lseek(fd_, 0, SEEK_CUR);
    regular_ = start_ >= 0;
  }
}

InputFile::~InputFile() {
  if (owned_) close(fd_);
  if (spool_ >= 0) close(spool_);
}

void InputFile::Failed(int error) const {
  throw BadInput(fmt::format("cannot read {}: {}", name_, std::strerror(error)));
}

bool InputFile::IsFile(dev_t device, ino_t inode) const {
  return device == device_ && inode == inode_;
}

std::size_t InputFile::ReadFd(char* data, std::size_t size) {
  if (replay_ && spool_ < 0) return 0;  // nothing was read the first time
  const int fd = replay_ ? spool_ : fd_;
  ssize_t n = 0;
  do {
    n = read(fd, data, size);
  } while (n < 0 && errno == EINTR);
  if (n < 0) Failed(errno);
  if (!regular_ && !replay_ && n > 0) {
    if (spool_ < 0) {
      // An anonymous file: gone with the process, however it ends.
      std::FILE* spool = std::tmpfile();
      if (!spool) Failed(errno);
      spool_ = dup(fileno(spool));
      std::fclose(spool);
      if (spool_ < 0) Failed(errno);
    }
    if (!WriteAll(spool_, data, static_cast<std::size_t>(n))) {
      throw BadInput(fmt::format("cannot read {}: cannot keep a copy of it: {}", name_,
                                 std::strerror(errno)));
    }
  }
  return static_cast<std::size_t>(n);
}

std::size_t InputFile::Read(char* data, std::size_t size) {
  if (taken_ < peeked_.size()) {
    const std::size_t n = std::min(size, peeked_.size() - taken_);
    std::memcpy(data, peeked_.data() + taken_, n);
    taken_ += n;
    return n;
  }
  return ReadFd(data, size);
}

const std::string& InputFile::Peek(std::size_t size) {
  char block[4096];
  while (peeked_.size() < size) {
    const std::size_t n = ReadFd(block, std::min(sizeof block, size - peeked_.size()));
    if (n == 0) break;
    peeked_.append(block, n);
  }
  return peeked_;
}

bool InputFile::PeekMore() {
  char block[4096];
  const std::size_t n = ReadFd(block, sizeof block);
  peeked_.append(block, n);
  return n > 0;
}

void InputFile::Rewind() {
  peeked_.clear();
  taken_ = 0;
  if (regular_) {
    if (lseek(fd_, start_, SEEK_SET) < 0) Failed(errno);
    return;
  }
  if (!replay_) {
    // A pipe is read once, whole: what the first pass left unread goes into
    // the copy before it is read back.
    char block[1 << 16];
    while (ReadFd(block, sizeof block) > 0) {
    }
  }
  replay_ = true;
  if (spool_ >= 0 && lseek(spool_, 0, SEEK_SET) < 0) Failed(errno);
}

// --- the outputs ------------------------------------------------------------------

OutputFile::OutputFile(std::string path) : path_(std::move(path)) {
  if (path_.empty()) {
    // Standard output may be a file too (tarvex-lug t.csv >>t.csv).
    exists_ = fstat(STDOUT_FILENO, &info_) == 0;
    return;
  }
  Resolve();
}

OutputFile::~OutputFile() {
  if (fd_ > STDERR_FILENO) close(fd_);
  Discard();
}

std::string OutputFile::name() const { return path_.empty() ? "standard output" : path_; }

void OutputFile::Failed(int error) const {
  throw IoFailure(fmt::format("cannot write {}: {}", name(), std::strerror(error)));
}

bool OutputFile::ExistingFile(dev_t& device, ino_t& inode) const {
  if (!exists_ || !S_ISREG(info_.st_mode)) return false;
  device = info_.st_dev;
  inode = info_.st_ino;
  return true;
}

bool OutputFile::SameTarget(const OutputFile& other) const {
  if (path_.empty() || other.path_.empty()) return false;
  if (exists_ && other.exists_) {
    return info_.st_dev == other.info_.st_dev && info_.st_ino == other.info_.st_ino;
  }
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path mine = fs::absolute(target_, error).lexically_normal();
  const fs::path theirs = fs::absolute(other.target_, error).lexically_normal();
  return mine == theirs;
}

// Follows symbolic links to the file they name, which need not exist yet.
void OutputFile::Resolve() {
  target_ = path_;
  for (int depth = 0; depth < 40; ++depth) {
    struct stat link {};
    if (lstat(target_.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) break;
    std::string to(PATH_MAX, '\0');
    const ssize_t n = readlink(target_.c_str(), to.data(), to.size());
    if (n <= 0) break;
    to.resize(static_cast<std::size_t>(n));
    target_ = to.front() == '/' ? to : Directory(target_) + to;
  }
  exists_ = stat(target_.c_str(), &info_) == 0;
}

void OutputFile::Open() {
  if (path_.empty()) {
    fd_ = STDOUT_FILENO;
    return;
  }
  if (exists_ && S_ISDIR(info_.st_mode)) Failed(EISDIR);
  if (exists_ && !S_ISREG(info_.st_mode)) {
    // A device, FIFO or socket: what sits at the path stays; no rename.
    in_place_ = true;
    fd_ = open(target_.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd_ < 0) Failed(errno);
    return;
  }
  if (exists_) {
    // The user's right to write the file itself, not only its directory.
    const int probe = open(target_.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (probe < 0) Failed(errno);
    close(probe);
    copy_back_ = info_.st_nlink > 1;
  }
  CreateTemporary();
}

void OutputFile::CreateTemporary() {
  const std::string directory = Directory(target_);
  const std::string file_name = target_.substr(directory.size());
  if (file_name.empty()) Failed(EISDIR);
  temporary_ = directory + "." + file_name + ".tarvex-lug-tmp-XXXXXX";
  if (temporary_.size() >= PATH_MAX) Failed(ENAMETOOLONG);
  fd_ = mkstemp(temporary_.data());
  if (fd_ < 0) {
    const int error = errno;
    temporary_.clear();
    throw IoFailure(fmt::format("cannot write {}: cannot create a file in {}: {}", name(),
                                directory.empty() ? "the current directory" : directory,
                                std::strerror(error)));
  }
  slot_ = Register(temporary_);
  if (exists_) {
    fchmod(fd_, info_.st_mode & 07777);
    if (fchown(fd_, info_.st_uid, info_.st_gid) != 0 && fchown(fd_, -1, info_.st_gid) != 0) {
      fchmod(fd_, info_.st_mode & 0777);  // no set-id bits for another owner
    }
  } else {
    // mkstemp makes the file private; a new result gets the usual mode.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd_, 0666 & ~mask);
  }
}

void OutputFile::Flush() {
  if (!WriteAll(fd_, buffer_.data(), buffer_.size())) Failed(errno);
  buffer_.clear();
}

// Small texts (a header, a case) gather in the buffer; a text at least the
// buffer's size (a chunk of a table) goes out as it is, after what is
// buffered, so that the whole output is not copied once more on its way.
void OutputFile::Write(std::string_view text) {
  constexpr std::size_t kBuffer = std::size_t{1} << 16;
  if (buffer_.size() + text.size() < kBuffer) {
    buffer_.append(text);
    return;
  }
  if (text.size() < kBuffer) {
    buffer_.append(text);
    Flush();
    return;
  }
  if (!buffer_.empty()) Flush();
  if (!WriteAll(fd_, text.data(), text.size())) Failed(errno);
}

void OutputFile::Finish() {
  Flush();
  if (temporary_.empty()) return;
  if (fsync(fd_) != 0 && errno != EINVAL) Failed(errno);
  const int closed = close(fd_);
  fd_ = -1;
  if (closed != 0) Failed(errno);
}

void OutputFile::Publish() {
  if (temporary_.empty()) {
    if (in_place_ && close(fd_) != 0) Failed(errno);
    if (in_place_) fd_ = -1;
    return;
  }
  if (copy_back_) {
    CopyInPlace();
  } else if (std::rename(temporary_.c_str(), target_.c_str()) != 0) {
    Failed(errno);
  }
  Unregister(slot_);
  slot_ = -1;
  temporary_.clear();
}

// The finished result copied into the existing file, so that its other
// hard links see it too. Only this copy is not all or nothing.
void OutputFile::CopyInPlace() {
  const int from = open(temporary_.c_str(), O_RDONLY | O_CLOEXEC);
  if (from < 0) Failed(errno);
  const int to = open(target_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOCTTY);
  if (to < 0) {
    const int error = errno;
    close(from);
    Failed(error);
  }
  char block[1 << 16];
  ssize_t n = 0;
  int error = 0;
  while ((n = read(from, block, sizeof block)) > 0) {
    if (!WriteAll(to, block, static_cast<std::size_t>(n))) {
      error = errno;
      break;
    }
  }
  if (n < 0) error = errno;
  close(from);
  if (close(to) != 0 && error == 0) error = errno;
  if (error != 0) Failed(error);
  unlink(temporary_.c_str());
}

void OutputFile::Discard() {
  if (temporary_.empty()) return;
  unlink(temporary_.c_str());
  Unregister(slot_);
  slot_ = -1;
  temporary_.clear();
}

int RunReportingFailures(const std::function<int()>& run) {
  try {
    return run();
  } catch (const BadInput& e) {
    fmt::print(stderr, "tarvex-lug: {}\n", e.what());
    return 2;
  } catch (const IoFailure& e) {
    fmt::print(stderr, "tarvex-lug: {}\n", e.what());
    return 1;
  } catch (const std::bad_alloc&) {
    fmt::print(stderr, "tarvex-lug: out of memory\n");
    return 1;
  }
}

}  // namespace tarvex_cli
