/*
 * Answers each memory query by scanning /proc/self/status afresh for one field, so nothing is
 * cached between calls.
 */
#include "engine/os/ProcessMemory.h"

#include <fstream>
#include <sstream>
#include <string>

namespace engine::os {

namespace {
// A field of /proc/self/status such as "VmRSS:" in kB, as MiB.
double StatusMiB(const std::string& key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.compare(0, key.size(), key) != 0) continue;
        std::istringstream rest(line.substr(key.size()));
        double kb = 0.0;
        // Extraction skips the padding and stops before the unit: "VmRSS:   20480 kB" reads 20480
        // and gives 20 MiB.
        rest >> kb;
        return kb / 1024.0;
    }
    return 0.0;
}
}  // namespace

double ResidentMiB() {
    return StatusMiB("VmRSS:");
}

double PeakResidentMiB() {
    return StatusMiB("VmHWM:");
}

double ResidentAnonMiB() {
    return StatusMiB("RssAnon:");
}

double ResidentFileMiB() {
    return StatusMiB("RssFile:");
}

}  // namespace engine::os
