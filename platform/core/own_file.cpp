/*
 * Opens the file first and then checks the descriptor, not the path, so the check is about the
 * very file that was opened.
 */
#include "platform/core/own_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vt {

OwnFile openOwnFile(const std::filesystem::path& path, int flags) {
    OwnFile f;
    f.fd = ::open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (f.fd < 0) {
        // O_NOFOLLOW makes open() fail with ELOOP when the last name is a link.
        f.foreign = errno == ELOOP;
        f.why = f.foreign ? "it is a symbolic link" : std::strerror(errno);
        return f;
    }
    struct stat st {};
    if (::fstat(f.fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(f.fd);
        f.fd = -1;
        f.foreign = true;
        f.why = "it is not a regular file";
    }
    return f;
}

}  // namespace vt
