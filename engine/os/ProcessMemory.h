#pragma once

namespace engine::os {

// This process's resident memory now (VmRSS) and at its highest so far (VmHWM), in MiB; 0 where /proc has
// no answer.
double ResidentMiB();
double PeakResidentMiB();

}  // namespace engine::os
