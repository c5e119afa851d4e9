#include "edge/recording_file.h"

#include "capture/file_error.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace capture {

namespace {

int KindError(const struct stat& status) {
    if (S_ISREG(status.st_mode) || S_ISFIFO(status.st_mode))
        return 0;
    return S_ISDIR(status.st_mode) ? EISDIR : NotAFile;
}

} // namespace

OpenedFile OpenRecordingToRead(const char* path) {
    // Looked at before opening, since opening a device may itself do
    // something; and again after, in case the name changed in between.
    struct stat status {};
    if (::stat(path, &status) != 0)
        return {-1, errno};
    if (const int error = KindError(status))
        return {-1, error};
    // Opening a pipe that no program holds for writing would wait for one,
    // maybe forever, on a thread that cannot be interrupted; opened without
    // waiting, it reads as an empty recording instead. A writer that already
    // waits for this reader is counted at once and is read to its end.
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return {-1, errno};
    int error = ::fstat(fd, &status) != 0 ? errno : KindError(status);
    // Reads wait for the writer's data like those of any pipe.
    if (error == 0) {
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
            error = errno;
    }
    if (error != 0) {
        ::close(fd);
        return {-1, error};
    }
    return {fd, 0, S_ISREG(status.st_mode) ? static_cast<long long>(status.st_size) : -1};
}

bool WaitForWriter(int fd, const std::atomic<bool>* cancel) {
    struct stat status;
    if (::fstat(fd, &status) != 0 || !S_ISFIFO(status.st_mode))
        return true;
    // Until a writer opens the pipe, poll() says nothing; data, or a writer
    // that has gone, wake it.
    constexpr int LookEveryMs = 100;
    for (;;) {
        if (cancel && cancel->load())
            return false;
        pollfd pipe{fd, POLLIN, 0};
        const int ready = ::poll(&pipe, 1, LookEveryMs);
        if (ready > 0 || (ready < 0 && errno != EINTR))
            return true;
    }
}

OpenedFile OpenRecordingToWrite(const char* path) {
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    return fd < 0 ? OpenedFile{-1, errno} : OpenedFile{fd, 0};
}

} // namespace capture
