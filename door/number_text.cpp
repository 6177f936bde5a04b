/*
 * Formats a number with a leading blank or its minus sign.
 */
#include "door/number_text.h"

namespace gatepost {

std::string NumberText(long value) {
  return value < 0 ? std::to_string(value) : " " + std::to_string(value);
}

}  // namespace gatepost
