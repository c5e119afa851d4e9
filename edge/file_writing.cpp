#include "edge/file_writing.h"

#include "edge/fd_stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <ctime>

namespace capture {

namespace {

// Follows the symbolic links that the last part of `path` names, as opening
// it would, so that the file they lead to is replaced and the links stay.
// 0, or the errno that stopped it.
int FollowLinks(std::string& path) {
    // As many as the kernel follows before it gives up (ELOOP).
    constexpr int MaxLinks = 40;
    for (int followed = 0; followed < MaxLinks; ++followed) {
        struct stat status {};
        if (::lstat(path.c_str(), &status) != 0)
            return errno == ENOENT ? 0 : errno;
        if (!S_ISLNK(status.st_mode))
            return 0;
        char link[PATH_MAX];
        const ssize_t length = ::readlink(path.c_str(), link, sizeof link);
        if (length < 0)
            return errno;
        if (std::size_t(length) >= sizeof link)
            return ENAMETOOLONG;
        const std::string to(link, std::size_t(length));
        if (to.starts_with('/')) {
            path = to;
        } else {
            const std::size_t slash = path.rfind('/');
            path = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + to;
        }
    }
    return ELOOP;
}

// Six letters that differ from one call to the next and between processes.
std::string Scramble() {
    static std::atomic<unsigned> calls{0};
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    std::uint64_t mixed = std::uint64_t(now.tv_nsec) * 0x9E3779B97F4A7C15ull ^
                          std::uint64_t(::getpid()) << 20 ^ calls.fetch_add(1);
    static constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string text;
    for (int i = 0; i < 6; ++i) {
        text += Letters[mixed % 36];
        mixed /= 36;
    }
    return text;
}

} // namespace

ReplacingFile::ReplacingFile(const char* path) : target_(path) {
    if ((error_ = FollowLinks(target_)) != 0)
        return;
    struct stat status {};
    const bool exists = ::stat(target_.c_str(), &status) == 0;
    if ((exists && S_ISDIR(status.st_mode)) || target_.empty() || target_.ends_with('/')) {
        error_ = EISDIR;
        return;
    }
    if (exists && !S_ISREG(status.st_mode)) {
        fd_ = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
        error_ = fd_ < 0 ? errno : 0;
        return;
    }
    const std::size_t slash = target_.rfind('/');
    const std::string folder =
        slash == std::string::npos ? std::string() : target_.substr(0, slash + 1);
    // Hidden, and short enough for the longest name a folder holds.
    constexpr std::size_t KeptOfName = NAME_MAX - 8;
    const std::string name = target_.substr(folder.size()).substr(0, KeptOfName);
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary_ = folder + '.' + name + '.' + Scramble();
        fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd_ >= 0 || errno != EEXIST)
            break;
    }
    if (fd_ < 0) {
        error_ = errno;
        temporary_.clear();
        return;
    }
    // A replaced file keeps who may read it.
    if (exists)
        ::fchmod(fd_, status.st_mode & 07777);
}

ReplacingFile::~ReplacingFile() {
    discard();
}

ByteSink ReplacingFile::sink() {
    return [this, out = FdSink(fd_)](std::string_view bytes) {
        if (writeError_ != 0)
            return false;
        errno = 0;
        if (!out(bytes)) {
            writeError_ = errno != 0 ? errno : EIO;
            return false;
        }
        written_ += bytes.size();
        if (const std::size_t newline = bytes.rfind('\n'); newline != std::string_view::npos)
            wholeLines_ = written_ - (bytes.size() - newline - 1);
        return true;
    };
}

int ReplacingFile::commitWholeLines() {
    if (fd_ < 0)
        return error_ != 0 ? error_ : EBADF;
    // A pipe or a device takes no cut; what reached it stays as it went.
    if (!temporary_.empty() && ::ftruncate(fd_, off_t(wholeLines_)) != 0) {
        const int error = errno;
        discard();
        return error;
    }
    writeError_ = 0;
    return commit();
}

int ReplacingFile::commit() {
    if (fd_ < 0)
        return error_ != 0 ? error_ : EBADF;
    int error = writeError_;
    // A full disk on some file systems (NFS, delayed allocation) shows
    // only here, and the new file must be on the disk before it replaces
    // the old one.
    if (error == 0 && !temporary_.empty() && ::fsync(fd_) != 0)
        error = errno;
    if (::close(fd_) != 0 && error == 0)
        error = errno;
    fd_ = -1;
    if (error == 0 && !temporary_.empty() && ::rename(temporary_.c_str(), target_.c_str()) != 0)
        error = errno;
    if (error == 0)
        temporary_.clear();
    discard();
    return error;
}

void ReplacingFile::discard() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    if (!temporary_.empty())
        ::unlink(temporary_.c_str());
    temporary_.clear();
}

int WriteFileThrough(const char* path, const std::function<bool(const ByteSink&)>& write) {
    ReplacingFile file(path);
    if (file.fd() < 0)
        return file.error();
    if (!write(file.sink()))
        return file.writeError() != 0 ? file.writeError() : EIO;
    return file.commit();
}

bool SameFile(const char* a, const char* b) {
    struct stat first {};
    struct stat second {};
    return ::stat(a, &first) == 0 && ::stat(b, &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

} // namespace capture
