// PLACEHOLDER: replaced by the real routine.
#include "dropfiles/drop_files.h"
namespace gatepost {
// Each reader and writer here has an empty body: it returns at once and leaves the door record and
// the drop files as they are.
void ReadPcboardSys() {}
void WritePcboardSys() {}
void ReadUsersSys() {}
void WriteUsersSys() {}
void AppendCallerLog() {}
void ReadDoorSys() {}
void WriteDoorSys() {}
void ReadCallInfo() {}
void WriteCallInfo() {}
void ReadChainTxt() {}
void ReadDorInfo() {}
void WriteDorInfo() {}
void ReadSfDoors() {}
void WriteSfDoors() {}
void ReadUserInfo() {}
void WriteUserInfo() {}
void ReadGtUser() {}
void ReadTriBbs() {}
void WriteTriBbs() {}
}  // namespace gatepost
