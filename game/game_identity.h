// The game's name and version, as the door record, the status bar and --version give them.
#pragma once

namespace lagoon {

inline constexpr const char* kGameTitle = "LAGOON QUIZ";
inline constexpr const char* kGameShortName = "LAGOON";
inline constexpr const char* kGameVersion = "1.00";

}  // namespace lagoon
