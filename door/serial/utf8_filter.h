// UTF-8 as a layer over any caller line, for a caller whose terminal speaks UTF-8 rather than
// the PC character set: the door's bytes 128..255 go out as the UTF-8 form of their glyphs,
// and what the caller types comes in as PC characters.
#pragma once

#include <string>

namespace gatepost {

// Takes the caller's UTF-8 one byte at a time, in any pieces: a whole character comes out as
// its byte of the PC character set, "?" when that set lacks it; a broken sequence gives "?".
// A C1 control (U+0080..U+009F) that begins or ends a sequence (CSI, SS3, ST, DCS, SOS, OSC,
// PM, APC) comes out in its 7-bit form, Esc and a character; any other C1 control is dropped.
// Bytes below 128 pass as they are.
class Utf8Decoder {
 public:
  void Feed(unsigned char byte, std::string& out);
  void Reset() { missing_ = 0; }

 private:
  void Start(char32_t bits, int continuations, char32_t smallest);
  void Finish(std::string& out) const;

  char32_t character_ = 0;
  char32_t smallest_ = 0;  // below it the sequence is an overlong form
  int missing_ = 0;        // continuation bytes still to come
};

}  // namespace gatepost
