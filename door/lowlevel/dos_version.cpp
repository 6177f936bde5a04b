#include <gatepost/dos_version.h>

#include "door/lowlevel/reported_dos_version.h"

namespace gatepost {

namespace {

// The version of DOS whose services this layer stands in for.
int reportedMajor = 6;
int reportedMinor = 22;

}  // namespace

void DosVersion(int& major, int& minor) {
  major = reportedMajor == 0 ? 1 : reportedMajor;
  minor = reportedMinor;
}

void SetReportedDosVersion(int major, int minor) {
  reportedMajor = major;
  reportedMinor = minor;
}

}  // namespace gatepost
