// A bare echo on a serial port: reads five bytes with blocking reads and writes them back,
// until the port closes. The reply latency of the program is set against this one's.
//
//   pty_echo PORT

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>

namespace {

bool Transfer(int fd, uint8_t* bytes, size_t count, bool reading) {
    size_t done = 0;
    while (done < count) {
        const ssize_t n =
            reading ? read(fd, bytes + done, count - done) : write(fd, bytes + done, count - done);
        if (n > 0) {
            done += size_t(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: pty_echo PORT\n");
        return 2;
    }
    const int fd = open(argv[1], O_RDWR | O_NOCTTY);
    if (fd < 0) {
        std::perror(argv[1]);
        return 1;
    }
    uint8_t packet[5];
    while (Transfer(fd, packet, sizeof packet, true) &&
           Transfer(fd, packet, sizeof packet, false)) {
    }
    close(fd);
    return 0;
}
