/*
 * Starts child processes, tells whether they still run and ends them, by way of one table of pids
 * shared by the owner's methods and the signal handler. A pid enters the table once its exec has
 * worked and leaves it when the child is found to be gone, so a non-zero slot is a child that may
 * need killing. An ordinary end goes through Stop, which asks before it kills; an interrupt kills
 * at once and leaves the process.
 */
#include "ChildProcesses.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

namespace {

// The handlers read this table, so it is a fixed array of atomics rather than a container.
constexpr int MaxChildren = 16;
std::atomic<pid_t> Running[MaxChildren];

// Uses only atomic loads, kill and _exit, which are allowed in a signal handler; destructors do
// not run. The exit code follows the shell's custom, so SIGINT (2) gives 130.
void StopOnSignal(int signal) {
    for (std::atomic<pid_t>& slot : Running) {
        const pid_t pid = slot.load();
        if (pid > 0) {
            kill(pid, SIGKILL);
        }
    }
    _exit(128 + signal);
}

void Forget(pid_t pid) {
    for (std::atomic<pid_t>& slot : Running) {
        pid_t expected = pid;
        slot.compare_exchange_strong(expected, 0);
    }
}

constexpr int InterruptSignals[] = {SIGINT, SIGTERM, SIGHUP};

}  // namespace

TChildProcesses::TChildProcesses() {
    struct sigaction action {};
    action.sa_handler = StopOnSignal;
    sigemptyset(&action.sa_mask);
    for (int signal : InterruptSignals) {
        sigaction(signal, &action, nullptr);
    }
}

TChildProcesses::~TChildProcesses() {
    // The handlers stay until the children are gone, so an interrupt during the wait still kills
    // the rest.
    StopAll();
    for (int signal : InterruptSignals) {
        ::signal(signal, SIG_DFL);
    }
}

pid_t TChildProcesses::Start(const TChildOptions& options, std::string* error) {
    std::atomic<pid_t>* slot = nullptr;
    for (std::atomic<pid_t>& candidate : Running) {
        if (candidate.load() == 0) {
            slot = &candidate;
            break;
        }
    }
    if (slot == nullptr || options.Arguments.empty()) {
        *error = "no room for another child or no program given";
        return -1;
    }
    // Everything the child needs is prepared before the fork.
    std::vector<char*> argv;
    for (const std::string& argument : options.Arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    const pid_t parent = getpid();
    // A pipe that closes on exec tells the parent whether exec worked.
    int status[2];
    if (pipe2(status, O_CLOEXEC) != 0) {
        *error = std::strerror(errno);
        return -1;
    }
    const pid_t pid = fork();
    if (pid < 0) {
        *error = std::strerror(errno);
        close(status[0]);
        close(status[1]);
        return -1;
    }
    if (pid == 0) {
        close(status[0]);
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // Had the parent died before prctl took effect, no death signal would come; a changed
        // parent pid shows that.
        if (getppid() != parent) {
            _exit(127);
        }
        // The child inherits the handler and a copy of the table, so an interrupt before exec
        // would kill its siblings.
        for (int signal : InterruptSignals) {
            ::signal(signal, SIG_DFL);
        }
        setpgid(0, 0);  // a Ctrl-C at the terminal reaches the harness, which stops the child
        if (!options.Output.empty()) {
            const int out = open(options.Output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
            if (out >= 0) {
                dup2(out, STDOUT_FILENO);
                dup2(out, STDERR_FILENO);
                close(out);
            }
        }
        if (options.PassFd >= 0) {
            fcntl(options.PassFd, F_SETFD, 0);
        }
        for (const std::string& entry : options.Environment) {
            putenv(const_cast<char*>(entry.c_str()));
        }
        execvp(argv[0], argv.data());
        const int failure = errno;
        [[maybe_unused]] const ssize_t n = write(status[1], &failure, sizeof failure);
        _exit(127);
    }
    // The parent's own write end has to go first, or read would never see the end of the pipe. A
    // successful exec closes the child's end and read gives 0; a failed one delivers errno as a
    // whole int.
    close(status[1]);
    int failure = 0;
    const ssize_t got = read(status[0], &failure, sizeof failure);
    close(status[0]);
    if (got == sizeof failure) {
        waitpid(pid, nullptr, 0);
        *error = options.Arguments[0] + ": " + std::strerror(failure);
        return -1;
    }
    slot->store(pid);
    return pid;
}

bool TChildProcesses::IsRunning(pid_t pid, int* status) {
    int wstatus = 0;
    const pid_t done = waitpid(pid, &wstatus, WNOHANG);
    if (done == 0) {
        return true;
    }
    Forget(pid);
    if (status != nullptr) {
        *status = wstatus;
    }
    return false;
}

void TChildProcesses::Stop(pid_t pid) {
    using namespace std::chrono_literals;
    if (pid <= 0 || !IsRunning(pid)) {
        return;
    }
    kill(pid, SIGTERM);
    const auto end = std::chrono::steady_clock::now() + 2s;
    while (std::chrono::steady_clock::now() < end) {
        if (waitpid(pid, nullptr, WNOHANG) != 0) {
            Forget(pid);
            return;
        }
        std::this_thread::sleep_for(10ms);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    Forget(pid);
}

void TChildProcesses::StopAll() {
    // Slots fill from the lowest free one, so going backwards ends a display started first after
    // the clients that draw on it.
    for (int i = MaxChildren - 1; i >= 0; --i) {
        Stop(Running[i].load());
    }
}
