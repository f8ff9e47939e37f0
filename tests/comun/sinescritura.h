#pragma once

// Makes a file or folder unwritable for the running test, whoever runs it, and undoes it when it
// goes out of scope. An ordinary user loses the write permission bits; root, whom permission bits
// do not stop, gets the file's immutable flag instead (as chattr +i, which needs ext4, xfs, btrfs
// or tmpfs and the CAP_LINUX_IMMUTABLE capability). When neither can be done, activo() is false
// and motivo() says why, for the test to report itself skipped.
//
// Declare it after the temporary folder that holds the path, so that it is undone first.

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/fs.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

class SinEscritura {
public:
    explicit SinEscritura(std::string ruta) : ruta_(std::move(ruta)) {
        struct stat st {};
        if (::stat(ruta_.c_str(), &st) != 0) {
            motivo_ = ruta_ + ": " + std::strerror(errno);
            return;
        }
        if (::geteuid() != 0) {
            modo_ = st.st_mode & 07777;
            if (::chmod(ruta_.c_str(), S_ISDIR(st.st_mode) ? 0500 : 0400) != 0) {
                motivo_ = std::string("chmod: ") + std::strerror(errno);
                return;
            }
            porModo_ = true;
            return;
        }
        const int fd = ::open(ruta_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            motivo_ = ruta_ + ": " + std::strerror(errno);
            return;
        }
        int banderas = 0;
        if (::ioctl(fd, FS_IOC_GETFLAGS, &banderas) != 0) {
            motivo_ = std::string("running as root on a filesystem without file flags (chattr): ") +
                      std::strerror(errno);
        } else {
            banderas |= FS_IMMUTABLE_FL;
            if (::ioctl(fd, FS_IOC_SETFLAGS, &banderas) != 0)
                motivo_ = std::string("running as root and the file cannot be made immutable "
                                      "(needs CAP_LINUX_IMMUTABLE): ") +
                          std::strerror(errno);
            else
                inmutable_ = true;
        }
        ::close(fd);
    }
    ~SinEscritura() { deshacer(); }
    SinEscritura(const SinEscritura&) = delete;
    SinEscritura& operator=(const SinEscritura&) = delete;

    bool activo() const { return porModo_ || inmutable_; }
    const std::string& motivo() const { return motivo_; }

    // Gives the path its writes back (also done by the destructor).
    void deshacer() {
        if (porModo_)
            ::chmod(ruta_.c_str(), modo_);
        porModo_ = false;
        if (!inmutable_)
            return;
        inmutable_ = false;
        const int fd = ::open(ruta_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return;
        int banderas = 0;
        if (::ioctl(fd, FS_IOC_GETFLAGS, &banderas) == 0) {
            banderas &= ~FS_IMMUTABLE_FL;
            ::ioctl(fd, FS_IOC_SETFLAGS, &banderas);
        }
        ::close(fd);
    }

private:
    std::string ruta_, motivo_;
    mode_t modo_ = 0;
    bool porModo_ = false, inmutable_ = false;
};
