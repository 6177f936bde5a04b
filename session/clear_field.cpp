/*
 * Blanks a field of width cells that ends at column endCol on the given row; the reference
 * overload narrows the caller's width to endCol, while the const overload works on a copy.
 */
#include <string>

#include <gatepost/display.h>
#include <gatepost/error_trap.h>
#include <gatepost/runtime_error.h>
#include <gatepost/toolkit_extras.h>

namespace gatepost {

void ClearField(int row, int endCol, int& width) {
  Guarded(TrapGroup::Core, [&] {
    if (width > endCol) width = endCol;
    if (width < 0) RaiseError(kIllegalFunctionCall);
    // For example, endCol 10 and width 4 give start 7, so columns 7 to 10 are blanked.
    const int start = endCol - width + 1;
    Display(std::string(static_cast<std::size_t>(width), ' '), 15, 0, 0, 0, row, start);
    // An empty text leaves both cursors on the field's first cell.
    Display(std::string(), 15, 0, 0, 0, row, start);
  });
}

void ClearField(int row, int endCol, const int& width) {
  int copy = width;
  ClearField(row, endCol, copy);
}

}  // namespace gatepost
