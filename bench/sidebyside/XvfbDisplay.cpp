/*
 * Starts Xvfb as a child process and learns its display number through a pipe, reading digit by
 * digit up to the line feed. The number's arrival also serves as the sign that the display is
 * ready.
 */
#include "XvfbDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <string>

namespace {

constexpr int StartLimitMs = 10000;

}  // namespace

TXvfbDisplay StartXvfb(TChildProcesses& children, bool verbose, std::string* error) {
    TXvfbDisplay display;
    int ready[2];
    if (pipe2(ready, O_CLOEXEC) != 0) {
        *error = "no pipe for Xvfb";
        return display;
    }
    // With -displayfd, Xvfb picks a free display number and writes it once it is ready.
    TChildOptions options;
    options.Arguments = {"Xvfb",      "-displayfd", std::to_string(ready[1]),
                         "-screen",   "0",          "1280x1024x24",
                         "-nolisten", "tcp"};
    options.PassFd = ready[1];
    options.Output = verbose ? "" : "/dev/null";
    const pid_t pid = children.Start(options, error);
    // This copy of the write end must go: while it is open, the read below would see no end of
    // file if Xvfb exited without writing.
    close(ready[1]);
    std::string number;
    pollfd wait{ready[0], POLLIN, 0};
    // The time limit applies to each byte, not to the whole number.
    while (pid > 0 && poll(&wait, 1, StartLimitMs) > 0) {
        char c = 0;
        if (read(ready[0], &c, 1) != 1 || c == '\n') {
            break;
        }
        number += c;
    }
    close(ready[0]);
    if (pid > 0 && number.empty()) {
        *error = "Xvfb did not report a display";
        children.Stop(pid);
        return display;
    }
    display.Pid = pid;
    display.Name = ":" + number;
    return display;
}
