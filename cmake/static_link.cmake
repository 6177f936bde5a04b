# A program linked statically. Its exceptions' frames are found through the table the linker
# sorts (--eh-frame-hdr), as in a program linked the usual way: the start files of a static
# link register the frames instead, and the first exception thrown (every door's end throws one)
# sorts them all, about ten million instructions, a millisecond at each hang-up, the more so as
# the start-up order lays the code out apart from its frames. Without the usual start files at
# hand the link is a plain -static one.
function(gatepost_link_statically target)
  target_link_options(${target} PRIVATE -static)
  set(start_files)
  foreach(name crt1.o crti.o crtbegin.o crtend.o crtn.o)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${name}
                    OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
      return()
    endif()
    list(APPEND start_files ${path})
  endforeach()
  list(SUBLIST start_files 0 3 first)
  list(SUBLIST start_files 3 2 last)
  target_link_options(${target} PRIVATE -nostartfiles LINKER:--eh-frame-hdr ${first})
  # After every object and library of the program.
  target_link_libraries(${target} PRIVATE ${last})
endfunction()
