#pragma once

namespace lagoon {

// Reads QUESTIONS.TXT, once at the start of a call, into the sets the game asks. Without the
// file the built-in questions stay. A file that cannot be read, or has a wrong line, ends the
// call: the screens and GATEPOST.ERR say why, and the caller goes back to the board with the
// drop file written back.
void LoadQuestions();

}  // namespace lagoon
