# A new user starts the installed Velmora3 as the desktop menu does (the
# entry's Exec line, no PATH to the prefix): the per-user data folder is made
# with the shipped demo simulations, a demo simulation runs for a few seconds
# through the main window and logs there; a second start changes none of the
# copied files.
# -DPREFIX=installed prefix -DSCRATCH=work folder -DOPERATOR=operator library
include(${CMAKE_CURRENT_LIST_DIR}/RunInstalled.cmake)

file(REMOVE_RECURSE ${SCRATCH})
set(_home ${SCRATCH}/home)
file(MAKE_DIRECTORY ${_home})
set(_data ${_home}/.local/share/Velmora3)
set(_shipped ${PREFIX}/share/velmora3)

file(STRINGS ${PREFIX}/share/applications/velmora3.desktop _exec REGEX "^Exec=")
string(REGEX REPLACE "^Exec=" "" _exec "${_exec}")
run_installed(${_exec} ${_home} STEPS "sim TRV 1001,wait 5,stop,report,exit" REPORT_VAR _report)
expect_contains("${_report}" "simulation: TRV 1001")
expect_contains("${_report}" "message: Do you really want to stop the session ?")
# The stopped session's log is still shown.
expect_contains("${_report}" "acCloseFile")

hash_tree(${_shipped}/Simulations _shipped_sims)
hash_tree(${_data}/Simulations _copied_hashes)
if(NOT _copied_hashes STREQUAL _shipped_sims)
  message(FATAL_ERROR "The copied simulations differ from the shipped ones:\n${_copied_hashes}\n${_shipped_sims}")
endif()
file(GLOB_RECURSE _logs ${_data}/Logfiles/*.qkl)
list(LENGTH _logs _log_count)
if(NOT _log_count EQUAL 1)
  message(FATAL_ERROR "Expected one log below ${_data}/Logfiles, found: ${_logs}\n${_report}")
endif()
file(SIZE ${_logs} _log_size)
if(_log_size EQUAL 0)
  message(FATAL_ERROR "The log ${_logs} is empty")
endif()
expect_contains("${_report}" "last file: ${_logs}")
foreach(_f Velmora3.INI Comments.txt Header.txt Alarm.wav)
  if(NOT EXISTS ${_data}/${_f})
    message(FATAL_ERROR "The first start made no ${_f}")
  endif()
endforeach()

# The second start copies nothing again and finds its settings.
run_installed(${PREFIX}/bin/Velmora3 ${_home} STEPS "report,exit" REPORT_VAR _again)
expect_contains("${_again}" "last file: ${_logs}")
hash_tree(${_data}/Simulations _copied_again)
if(NOT _copied_again STREQUAL _copied_hashes)
  message(FATAL_ERROR "The second start changed the copied files:\n${_copied_again}")
endif()
