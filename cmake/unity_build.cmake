# The library compiled as one large unit, but for the sources below: each holds, in its
# unnamed namespace, a helper named as one of another source (every drop-file kind has its
# kLines table, say), which cannot share a unit with it. A source that gets such a name too
# joins the list, as does one with a file-wide name that the others' locals would shadow; the
# library-only build of .ci/consumers tells.
set_target_properties(gatepost PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 0)
set(GATEPOST_OWN_UNIT_SOURCES
  door/seat/screen_model.cpp
  door/seat/sysop_seat.cpp
  door/serial/comm.cpp
  door/serial/stream_line.cpp
  door/shared_file.cpp
  dropfiles/call_info.cpp
  dropfiles/chain_txt.cpp
  dropfiles/door32_sys.cpp
  dropfiles/door_sys.cpp
  dropfiles/dor_info.cpp
  dropfiles/gt_user.cpp
  dropfiles/line_table.cpp
  dropfiles/pcboard_users_file.cpp
  dropfiles/sf_doors.cpp
  dropfiles/tri_bbs.cpp
  dropfiles/user_info.cpp
  face/door_text.cpp
  face/key_decoder.cpp
  face/output.cpp
  io/caller_sequences.cpp
  io/get_input.cpp
  io/input_steps.cpp
  io/screen_follower.cpp
  io/screen_record.cpp
  io/sysop_keys.cpp
  session/door_init.cpp
  session/utf8_probe.cpp)
list(TRANSFORM GATEPOST_OWN_UNIT_SOURCES PREPEND ${PROJECT_SOURCE_DIR}/)
set_source_files_properties(${GATEPOST_OWN_UNIT_SOURCES} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
