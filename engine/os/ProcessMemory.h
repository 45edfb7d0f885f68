#pragma once

namespace engine::os {

// This process's resident memory now (VmRSS) and at its highest so far (VmHWM), in MiB; 0 where /proc has
// no answer.
double ResidentMiB();
double PeakResidentMiB();
// The resident part that is the process's own memory (heap, stacks, driver buffers: RssAnon) and the part
// that is mapped files (code of the libraries, fonts read in place: RssFile), in MiB.
double ResidentAnonMiB();
double ResidentFileMiB();

}  // namespace engine::os
