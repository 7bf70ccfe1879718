#include "fileio/fileio.h"

#include "text/cp437.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fileio {

std::string reason_text(int err) {
    const char* t = nullptr;
    switch (err) {
    case EACCES:
    case EPERM:
        t = "Zugriff verweigert";
        break;
    case EROFS:
        t = "Datenträger ist schreibgeschützt";
        break;
    case ENOSPC:
    case EDQUOT:
        t = "Datenträger ist voll";
        break;
    case ENOENT:
        t = "Datei nicht gefunden";
        break;
    case EISDIR:
        t = "Name bezeichnet einen Ordner";
        break;
    case ENAMETOOLONG:
        t = "Dateiname zu lang";
        break;
    case EIO:
        t = "Ein-/Ausgabefehler";
        break;
    case EMFILE:
    case ENFILE:
        t = "zu viele offene Dateien";
        break;
    case EFBIG:
        t = "Datei zu groß";
        break;
    case EBUSY:
    case ETXTBSY:
        t = "Datei wird benutzt";
        break;
    case ENOTDIR:
        t = "Pfad ungültig";
        break;
    default:
        return "Fehler Nr. " + std::to_string(err);
    }
    return text::cp437(t);
}

namespace {

Error error_of(const std::string& name, int err) {
    return Error{name, reason_text(err)};
}

bool same_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(a[i])) !=
            std::toupper(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

} // namespace

std::string find_name(std::string_view fixed_name) {
    std::string exact(fixed_name);
    struct stat st {};
    if (::stat(exact.c_str(), &st) == 0) {
        return exact;
    }
    if (DIR* dir = ::opendir(".")) {
        while (dirent* e = ::readdir(dir)) {
            if (same_ignoring_case(e->d_name, fixed_name)) {
                std::string found = e->d_name;
                ::closedir(dir);
                return found;
            }
        }
        ::closedir(dir);
    }
    std::string upper(fixed_name);
    for (auto& c : upper) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return upper;
}

bool exists(const std::string& name) {
    struct stat st {};
    return ::stat(name.c_str(), &st) == 0;
}

std::optional<Error> read_file(const std::string& name, std::string& out, size_t limit) {
    out.clear();
    // O_NONBLOCK: a named pipe under the name must not hang the program.
    int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return error_of(name, errno);
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        bool dir = S_ISDIR(st.st_mode);
        ::close(fd);
        return dir ? error_of(name, EISDIR) : Error{name, text::cp437("keine gewöhnliche Datei")};
    }
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            int err = errno;
            ::close(fd);
            return error_of(name, err);
        }
        if (n == 0) {
            break;
        }
        if (out.size() + static_cast<size_t>(n) > limit) {
            ::close(fd);
            out.clear();
            return error_of(name, EFBIG);
        }
        out.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return std::nullopt;
}

int write_all(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        if (n == 0) {
            return ENOSPC;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return 0;
}

void sync_folder() {
    int dfd = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
}

std::optional<Error> read_only_error(const std::string& name) {
    // A file without any write permission is write-protected, as under DOS, also for a
    // user whom the system would let replace it: a rename over it would drop the
    // protection together with the contents it keeps.
    struct stat st {};
    if (::lstat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        return Error{name, text::cp437("Datei ist schreibgeschützt")};
    }
    return std::nullopt;
}

std::optional<Error> write_file_atomic(const std::string& name, std::string_view bytes) {
    if (auto e = read_only_error(name)) {
        return e;
    }
    std::string tmp = name + ".~tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return error_of(name, errno);
    }
    // The new file keeps the permissions of the one it replaces.
    struct stat old {};
    if (::stat(name.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
        ::fchmod(fd, old.st_mode & 07777);
    }
    int err = write_all(fd, bytes);
    if (err == 0 && ::fsync(fd) != 0) {
        err = errno;
    }
    if (::close(fd) != 0 && err == 0) {
        err = errno;
    }
    if (err == 0 && ::rename(tmp.c_str(), name.c_str()) != 0) {
        err = errno;
    }
    if (err != 0) {
        ::unlink(tmp.c_str());
        return error_of(name, err);
    }
    sync_folder();
    return std::nullopt;
}

std::optional<Error> rename_replace(const std::string& from, const std::string& to) {
    if (auto e = read_only_error(to)) {
        return e;
    }
    if (::rename(from.c_str(), to.c_str()) != 0) {
        return error_of(to, errno);
    }
    sync_folder();
    return std::nullopt;
}

std::optional<Error> remove_file(const std::string& name) {
    if (::unlink(name.c_str()) != 0 && errno != ENOENT) {
        return error_of(name, errno);
    }
    return std::nullopt;
}

std::optional<Error> remove_unless_read_only(const std::string& name) {
    if (auto e = read_only_error(name)) {
        return e;
    }
    return remove_file(name);
}

OutputFile::~OutputFile() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

std::optional<Error> OutputFile::create(const std::string& name) {
    if (fd_ >= 0) {
        ::close(fd_);
    }
    name_ = name;
    fd_ = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        return error_of(name, errno);
    }
    return std::nullopt;
}

std::optional<Error> OutputFile::write(std::string_view bytes) {
    if (fd_ < 0) {
        return error_of(name_, EBADF);
    }
    if (int err = write_all(fd_, bytes)) {
        return error_of(name_, err);
    }
    return std::nullopt;
}

std::optional<Error> OutputFile::close() {
    if (fd_ < 0) {
        return std::nullopt;
    }
    int err = 0;
    if (::fsync(fd_) != 0 && errno != EINVAL) {
        err = errno;
    }
    if (::close(fd_) != 0 && err == 0) {
        err = errno;
    }
    fd_ = -1;
    if (err != 0) {
        return error_of(name_, err);
    }
    return std::nullopt;
}

} // namespace fileio
