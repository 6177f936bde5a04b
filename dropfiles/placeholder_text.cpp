// PLACEHOLDER: replaced by the real routine.
#include "dropfiles/drop_files.h"
namespace gatepost {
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
