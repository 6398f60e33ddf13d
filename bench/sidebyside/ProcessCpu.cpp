/*
 * Reads a process's CPU time and state from /proc. ReadCpu gives two separate figures: nanosecond
 * run times summed over the threads, and the coarser tick counts kept for the whole process. What
 * cannot be read counts as zero, or as '?' for the state.
 */
#include "ProcessCpu.h"

#include <dirent.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

// The fields of /proc/PID/stat after the command name, which may hold spaces and brackets.
std::string StatFields(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(file, line);
    // The last bracket ends the name even when the name holds one: "7 (a) b) S 1" gives "S 1".
    const size_t end = line.rfind(')');
    return end == std::string::npos ? std::string() : line.substr(end + 2);
}

double ThreadRunSeconds(const std::string& path) {
    std::ifstream file(path);
    unsigned long long nanoseconds = 0;
    file >> nanoseconds;
    return double(nanoseconds) / 1e9;
}

}  // namespace

TCpuReading ReadCpu(pid_t pid) {
    TCpuReading reading;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    if (DIR* dir = opendir(tasks.c_str())) {
        while (const dirent* entry = readdir(dir)) {
            if (entry->d_name[0] != '.') {
                reading.RunSeconds += ThreadRunSeconds(tasks + "/" + entry->d_name + "/schedstat");
            }
        }
        closedir(dir);
    }
    // After the name: state (field 3) ... utime (14), stime (15).
    std::istringstream fields(StatFields(pid));
    std::string skip;
    // Drops the eleven fields 3 to 13, so the next read is field 14.
    for (int field = 3; field < 14 && fields >> skip; ++field) {
    }
    unsigned long long user = 0;
    unsigned long long system = 0;
    if (fields >> user >> system) {
        // At 100 ticks per second, 150 user and 50 system ticks make 2 s.
        reading.TickSeconds = double(user + system) / double(sysconf(_SC_CLK_TCK));
    }
    return reading;
}

char ProcessState(pid_t pid) {
    const std::string fields = StatFields(pid);
    return fields.empty() ? '?' : fields[0];
}
