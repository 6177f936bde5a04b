/// @file
/// Gatepost, a toolkit for bulletin-board doors: the one header a door includes.
///
/// A door's main hands its entry to RunDoor; the entry sets DoorTitle, DoorShortName and
/// DoorVersion, calls DoorInit (and CloseConfigurationFile), talks to the caller with Display,
/// ShowFile and GetInput, and ends with DoorExit, which writes the board's drop file back.
#pragma once

// The door record and failures.
#include <gatepost/door_record.h>
#include <gatepost/error_trap.h>
#include <gatepost/runtime_error.h>

// Small routines: text, time, waits, the local screen, the exit code, the door's data files.
#include <gatepost/big_text.h>
#include <gatepost/data_files.h>
#include <gatepost/delay.h>
#include <gatepost/dos_version.h>
#include <gatepost/exit_code.h>
#include <gatepost/file_exists.h>
#include <gatepost/local_backspace.h>
#include <gatepost/make_attr.h>
#include <gatepost/text.h>
#include <gatepost/time_of_day.h>

// The caller line.
#include <gatepost/comm.h>

// Output and input.
#include <gatepost/ansi_color.h>
#include <gatepost/display.h>
#include <gatepost/get_input.h>
#include <gatepost/screen_control.h>
#include <gatepost/status_line.h>
#include <gatepost/sysop_keys.h>

// Drop files.
#include <gatepost/drop_files.h>

// The session: start-up, time watch, file display, extras, exit, the process's life.
#include <gatepost/check_time.h>
#include <gatepost/door_exit.h>
#include <gatepost/door_init.h>
#include <gatepost/program.h>
#include <gatepost/show_file.h>
#include <gatepost/toolkit_extras.h>
