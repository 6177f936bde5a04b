# A board runs one door per caller, most of them idle at the menu, and each maps the pages of
# the program it touched and their neighbours. The functions the game runs from its start to
# the menu, while it waits there and when it ends (cmake/lagoon.order, written by
# tools/order-start-up) are laid out together, so that an idle door maps a few hundred kB of
# the program instead of nearly all of it; those that run for each key a caller types lie
# together at their end, so that an echo reaches a few dozen pages of code, not a hundred. The
# variables and constants each key reaches are listed too, together, and then the variables it
# writes by the time it waits: they share a few pages, each a private copy in every door, instead
# of being strewn over all the program's data. It takes lld; without it the link is as before.
include(CheckLinkerFlag)
check_linker_flag(CXX "-fuse-ld=lld" GATEPOST_LLD_LINKS)
set(LAGOON_ORDER ${CMAKE_CURRENT_LIST_DIR}/lagoon.order)
# The C library's tables of stream functions, never written, lie before the variables and not
# amid them, and its pointers freed at exit (one of them written as the time zone is read)
# before them, not on a page of their own after them.
set(LAGOON_SECTIONS ${CMAKE_CURRENT_LIST_DIR}/lagoon_sections.ld)

# Lays a program built on the library out as the game is.
function(gatepost_start_up_order target)
  if(NOT GATEPOST_LLD_LINKS)
    return()
  endif()
  target_compile_options(${target} PRIVATE -ffunction-sections -fdata-sections)
  # The link's map tells tools/order-start-up which variables the link places as one piece.
  target_link_options(${target} PRIVATE -fuse-ld=lld
                      "LINKER:--symbol-ordering-file=${LAGOON_ORDER}"
                      "LINKER:--no-warn-symbol-ordering" "LINKER:-T,${LAGOON_SECTIONS}"
                      "LINKER:-Map=$<TARGET_FILE:${target}>.map" "LINKER:--no-demangle")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${LAGOON_ORDER} ${LAGOON_SECTIONS})
endfunction()
