// dorvik-rover-sim: the simulated Dorvik rover behind a pseudo-terminal (or a real serial
// device), for practice, demonstrations and tests without hardware.

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "sim/RoverHost.h"

namespace {

// Printed to stdout by --help and to stderr by Fail after a mistake. The defaults quoted here are
// copies: the values in force are the initialisers in SimOptions.h, hangUpFor in main and
// DefaultLink, so a change to one of them has to be repeated in this text.
const char* const Usage =
    "Usage: dorvik-rover-sim [options]\n"
    "Runs a simulated Dorvik rover until SIGINT or SIGTERM.\n"
    "\n"
    "Transport:\n"
    "  --link PATH              keep a symlink to the pseudo-terminal at PATH\n"
    "                           (default: $XDG_RUNTIME_DIR/dorvik-rover, else\n"
    "                           /tmp/dorvik-rover-UID); removed on exit\n"
    "  --device NAME            serve this serial device (raw 115200 8N1) instead\n"
    "\n"
    "Rover:\n"
    "  --rover-number N         rover number at power-up, 0..12 (default 1, Tarnby)\n"
    "  --control-mode N         0 none, 1 manual, 2 velocity, 3 position (default 3)\n"
    "  --line-rate              in synchronous mode stream samples back to back at\n"
    "                           the full line rate (2304 packets/s) instead of 250/s\n"
    "  --motor-gain COUNTS      motor speed at full drive, counts/s (default 15000)\n"
    "  --motor-tau SECONDS      motor time constant (default 0.15)\n"
    "  --friction SHARE         sliding friction as a share of full drive (default\n"
    "                           0.02); a motor at rest breaks away at 1.5 times it\n"
    "\n"
    "Faults (repeatable from --seed):\n"
    "  --seed N                 seed of the faults and the receiver noise (default 1)\n"
    "  --corrupt RATE           flip a bit in this share of the bytes sent (0..1)\n"
    "  --drop RATE              lose this share of the bytes sent (0..1)\n"
    "  --insert RATE            send a stray byte before this share of the bytes (0..1)\n"
    "  --silent                 hear and act, but send nothing\n"
    "  --bad-greeting-checksum  answer every greeting first with a bad checksum\n"
    "  --hangup-after SECONDS   hang up after this much service, again and again\n"
    "  --hangup-for SECONDS     stay hung up this long (default 2), then come back on\n"
    "                           a new pseudo-terminal behind the same link\n"
    "\n"
    "  --help                   show this text\n"
    "  --version                show the version\n";

// Exits with 2 for a wrong command line; main returns 1 when the host can't start and 0 after a
// normal stop. std::exit doesn't destroy main's local objects, so this is called only while
// options are parsed, before the host exists.
[[noreturn]] void Fail(const std::string& message) {
    std::fprintf(stderr, "dorvik-rover-sim: %s\n%s", message.c_str(), Usage);
    std::exit(2);
}

// The whole text has to be a number: "12x" fails because strtod stops at the x, and an empty text
// because it reads nothing. Both bounds are allowed values.
double Number(const std::string& option, const char* text, double low, double high) {
    char* end = nullptr;
    const double v = std::strtod(text, &end);
    // The range test is written as a negation so that "nan", which strtod accepts, is refused:
    // both comparisons are false for it, while v < low || v > high would let it pass.
    if (end == text || *end != '\0' || !(v >= low && v <= high)) {
        Fail(option + " needs a number from " + std::to_string(low) + " to " +
             std::to_string(high));
    }
    return v;
}

std::string DefaultLink() {
    // A variable that is set but empty counts as unset, otherwise the link would land in the root
    // directory.
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime) {
        return std::string(runtime) + "/dorvik-rover";
    }
    // /tmp is shared, so the user id keeps the links of different users apart. Two simulators of
    // one user get the same path unless --link is given.
    return "/tmp/dorvik-rover-" + std::to_string(::getuid());
}

// The largest value main passes, 1e6 seconds, is 1e15 ns and fits easily in 64 bits.
TSimTime Seconds(double s) {
    return static_cast<TSimTime>(s * SimSecond);
}

}  // namespace

int main(int argc, char* argv[]) {
    TRoverHostOptions options;
    // An alias into options, so every setting has to be made before options is copied into the
    // host below.
    TRoverSimOptions& rover = options.Rover;
    double hangUpFor = 2;
    const std::vector<std::string> args(argv + 1, argv + argc);
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Advances i past the value, so the loop doesn't read it as an option. The next argument
        // is taken whatever it looks like: "--link --silent" makes "--silent" the path. The
        // pointer stays valid because args is never changed.
        const auto value = [&]() -> const char* {
            if (i + 1 >= args.size()) {
                Fail(a + " needs a value");
            }
            return args[++i].c_str();
        };
        if (a == "--help" || a == "-h") {
            std::fputs(Usage, stdout);
            return 0;
        } else if (a == "--version") {
            std::puts("dorvik-rover-sim (build " DORVIK_BUILD_VERSION ")");
            return 0;
        } else if (a == "--link") {
            options.LinkPath = value();
        } else if (a == "--device") {
            options.DevicePath = value();
        } else if (a == "--rover-number") {
            rover.RoverNumber = static_cast<uint8_t>(Number(a, value(), 0, 12));
        } else if (a == "--control-mode") {
            rover.ControlMode = static_cast<uint8_t>(Number(a, value(), 0, 3));
        } else if (a == "--line-rate") {
            rover.LineRate = true;
        } else if (a == "--motor-gain") {
            rover.Motor.FullSpeed = Number(a, value(), 100, 1e6);
        } else if (a == "--motor-tau") {
            rover.Motor.TimeConstant = Number(a, value(), 0.005, 10);
        } else if (a == "--friction") {
            rover.Motor.SetFriction(Number(a, value(), 0, 0.5));
        } else if (a == "--seed") {
            rover.Seed = static_cast<uint64_t>(Number(a, value(), 0, 1e18));
        } else if (a == "--corrupt") {
            rover.CorruptRate = Number(a, value(), 0, 1);
        } else if (a == "--drop") {
            rover.DropRate = Number(a, value(), 0, 1);
        } else if (a == "--insert") {
            rover.InsertRate = Number(a, value(), 0, 1);
        } else if (a == "--silent") {
            rover.Silent = true;
        } else if (a == "--bad-greeting-checksum") {
            rover.BadGreetingChecksum = true;
        } else if (a == "--hangup-after") {
            // The lower bound of 1 ms keeps the result above 0, which would mean that the line
            // never hangs up.
            rover.HangUpAfter = Seconds(Number(a, value(), 0.001, 1e6));
        } else if (a == "--hangup-for") {
            hangUpFor = Number(a, value(), 0.001, 1e6);
        } else {
            Fail("unknown option " + a);
        }
    }
    // Set even without --hangup-after; HangUpAfter is then still 0 and no hang-up starts.
    rover.HangUpFor = Seconds(hangUpFor);
    // A device given alone gets no default link.
    if (options.DevicePath.empty() && options.LinkPath.empty()) {
        options.LinkPath = DefaultLink();
    }

    // The signals are taken by sigwait below; the rover's thread inherits the mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Must come before Start, which creates the thread. A signal that arrives between here and
    // sigwait stays pending instead of ending the process before the host is stopped.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    TRoverHost host(options);
    std::string error;
    if (!host.Start(&error)) {
        std::fprintf(stderr, "dorvik-rover-sim: %s\n", error.c_str());
        return 1;
    }
    // The port name is the only line on stdout, so a script can read it from there; messages go to
    // stderr. It is flushed because stdout is buffered when it is a pipe, and a reader would
    // otherwise wait for the name until the simulator exits.
    std::printf("%s\n", host.PortName().c_str());
    std::fflush(stdout);

    int signal = 0;
    sigwait(&stopSignals, &signal);
    // Stopped before the counts are read, so that they describe the finished run.
    host.Stop();
    const TRoverHostStats stats = host.Stats();
    std::fprintf(stderr, "dorvik-rover-sim: stopped; %llu packets, %llu bytes sent\n",
                 static_cast<unsigned long long>(stats.PacketsSent),
                 static_cast<unsigned long long>(stats.BytesSent));
    return 0;
}
