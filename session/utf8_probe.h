// Whether the caller's terminal speaks UTF-8, found out right after the ANSI probe.
#pragma once

#include <optional>
#include <string_view>

namespace gatepost {

// The tail's UTF8 or CP437 decides. Without either, a terminal that answered the ANSI probe
// is asked: a UTF-8 terminal draws the three bytes EF BB BF as one character of no width,
// a PC terminal as three. A UTF-8 caller's line translates from then on.
void ChooseCallerCharset(bool terminalAnswers);

// The column of the last whole cursor-position report (ESC [ row ; column R) in the bytes.
std::optional<int> ReportedColumn(std::string_view bytes);

}  // namespace gatepost
