/*
 * Writes output through raw file descriptors. DescriptorBuffer is a streambuf with a 64 KiB put
 * area that writes with write(2). It keeps the first errno it meets, after which it writes nothing
 * more and fails every call, so FinishOutput can print the reason. WriteOutputFile follows a
 * symbolic link and writes in place to non-regular targets. It replaces a regular file through a
 * temporary file in the same folder: fsync, then rename, then fsync of the folder.
 * ReserveStandardDescriptors points closed descriptors 0 to 2 at /dev/null.
 */
#include "Output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace noctiva::tools {

namespace {

constexpr size_t kBufferSize = 1 << 16;

// Writes all of data to fd; the errno of the failure, 0 when all went.
int WriteFully(int fd, const char* data, size_t size) {
    while (size > 0) {
        // A short write leaves the rest for the next turn of the loop. EINTR is retried, and a
        // write of 0 counts as EIO so the loop cannot spin.
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return n < 0 ? errno : EIO;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return 0;
}

[[noreturn]] void Fail(const std::string& path, int error) {
    throw std::runtime_error("cannot write '" + path + "': " + std::strerror(error));
}

// The file a path names, through a symbolic link, so that a link to the
// calendar stays a link.
std::string TargetOf(const std::string& path) {
    struct stat st {};
    // A link that realpath cannot resolve (a dangling one) falls back to the path itself.
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        if (char* real = ::realpath(path.c_str(), nullptr)) {
            std::string target(real);
            std::free(real);
            return target;
        }
    }
    return path;
}

// Writes into what is already there (a device, a pipe): it cannot be replaced.
void WriteInPlace(const std::string& path, const std::string& target, const std::string& text) {
    // No O_CREAT and no O_TRUNC: only something that already exists is opened, and it is written
    // from the start.
    const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        Fail(path, errno);
    }
    int error = WriteFully(fd, text.data(), text.size());
    // A close error is kept only when the write went well, so the first errno is reported.
    if (::close(fd) != 0 && error == 0) {
        error = errno;
    }
    if (error != 0) {
        Fail(path, error);
    }
}

}  // namespace

DescriptorBuffer::DescriptorBuffer(int fd) : fd_(fd), buffer_(kBufferSize) {
    setp(buffer_.data(), buffer_.data() + buffer_.size());
}

DescriptorBuffer::~DescriptorBuffer() {
    Drain();
}

bool DescriptorBuffer::WriteAll(const char* data, size_t size) {
    // The error sticks: after the first failure nothing more is written and every call returns
    // false.
    if (error_ == 0) {
        error_ = WriteFully(fd_, data, size);
    }
    return error_ == 0;
}

bool DescriptorBuffer::Drain() {
    const size_t pending = static_cast<size_t>(pptr() - pbase());
    // The put area is reset even when the write fails, so later writes find room and are then
    // dropped by WriteAll.
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    return WriteAll(buffer_.data(), pending);
}

DescriptorBuffer::int_type DescriptorBuffer::overflow(int_type c) {
    if (!Drain()) {
        return traits_type::eof();
    }
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    // An eof argument, which only asks for a flush, is not reported as a failure.
    return traits_type::not_eof(c);
}

std::streamsize DescriptorBuffer::xsputn(const char* s, std::streamsize n) {
    if (n <= epptr() - pptr()) {
        // The data fits in the room left, so it is only copied into the buffer.
        traits_type::copy(pptr(), s, static_cast<size_t>(n));
        pbump(static_cast<int>(n));
        return n;
    }
    // Longer than the room left: what is buffered goes first, then the rest
    // straight through.
    if (!Drain() || !WriteAll(s, static_cast<size_t>(n))) {
        // Returning 0 makes the ostream set badbit.
        return 0;
    }
    return n;
}

int DescriptorBuffer::sync() {
    // A -1 here makes flush set badbit, which FinishOutput checks.
    return Drain() ? 0 : -1;
}

void ReserveStandardDescriptors() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
            // open returns the lowest free descriptor. Descriptors below fd are already open, so
            // this is usually fd itself and no dup2 is needed.
            const int null = ::open("/dev/null", O_RDONLY);
            if (null >= 0 && null != fd) {
                ::dup2(null, fd);
                ::close(null);
            }
        }
    }
}

void WriteOutputFile(const std::string& path, const std::string& text) {
    const std::string target = TargetOf(path);
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    // A device or a pipe cannot be replaced by a rename, so it is written in place.
    if (exists && !S_ISREG(old.st_mode)) {
        WriteInPlace(path, target, text);
        return;
    }
    mode_t mode = 0;
    if (exists) {
        // An existing file keeps its permission bits.
        mode = old.st_mode & 07777;
    } else {
        // A new file gets the mode a shell redirection would give it.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        // umask can only be read by setting it, so it is set back at once. With a mask of 022 the
        // mode is 0644.
        mode = 0666 & ~mask;
    }
    // The temporary file sits beside the target, so the rename stays within one file system.
    std::string temp = target + ".tmp-XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        Fail(path, errno);
    }
    // mkostemp creates the file with mode 0600; fchmod sets the chosen mode.
    int error = ::fchmod(fd, mode) != 0 ? errno : 0;
    if (error == 0) {
        error = WriteFully(fd, text.data(), text.size());
    }
    // The data reaches the disk before the name points at it.
    if (error == 0 && ::fsync(fd) != 0) {
        error = errno;
    }
    if (::close(fd) != 0 && error == 0) {
        error = errno;
    }
    // rename replaces the target in one step, so a reader sees either the old file or the new one.
    if (error == 0 && ::rename(temp.c_str(), target.c_str()) != 0) {
        error = errno;
    }
    if (error != 0) {
        ::unlink(temp.c_str());
        Fail(path, error);
    }
    // The rename itself reaches the disk with the folder.
    const size_t slash = target.rfind('/');
    const std::string folder =
        slash == std::string::npos ? std::string(".") : target.substr(0, slash == 0 ? 1 : slash);
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder that cannot be opened or synced is ignored; the file itself is already written.
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

}  // namespace noctiva::tools
