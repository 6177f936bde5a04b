// PLACEHOLDER: replaced by the real routine.
#include "dropfiles/drop_files.h"
namespace gatepost {
void ReadPcboardSys() {}
void WritePcboardSys() {}
void ReadUsersSys() {}
void WriteUsersSys() {}
void AppendCallerLog() {}
}  // namespace gatepost
