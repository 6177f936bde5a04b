/* Added to the linker's own layout of LAGOON QUIZ (cmake/start_up_order.cmake). */
SECTIONS { __libc_IO_vtables : { *(__libc_IO_vtables) } } INSERT BEFORE .data;
SECTIONS { __libc_freeres_ptrs (NOLOAD) : { *(__libc_freeres_ptrs) } } INSERT BEFORE .bss;
