// The sequence that puts a terminal's cursor at a row and column, built without allocating: the
// echo of every typed key sends one to each screen.
#pragma once

#include <string_view>

namespace gatepost {

class CursorSequence {
 public:
  // Row and column are not negative; `final` is 'H' or 'f'.
  CursorSequence(int row, int col, char final) {
    char* end = Put(bytes_ + 2, row);
    *end++ = ';';
    end = Put(end, col);
    *end++ = final;
    size_ = static_cast<std::size_t>(end - bytes_);
  }
  std::string_view View() const { return {bytes_, size_}; }

 private:
  static char* Put(char* at, int number) {
    if (number >= 10) at = Put(at, number / 10);
    *at = static_cast<char>('0' + number % 10);
    return at + 1;
  }

  // ESC [, two numbers of up to ten digits, the semicolon and the final byte.
  char bytes_[26] = "\x1b[";
  std::size_t size_ = 0;
};

}  // namespace gatepost
