# UpdateVelmora3 on a copied old data folder (the one the first-start test
# left): it prints each move and a summary, and Velmora3 then opens the moved
# log and reads the moved settings.
# -DPREFIX=installed prefix -DOLD=an old data folder -DSCRATCH=work folder -DOPERATOR=operator library
include(${CMAKE_CURRENT_LIST_DIR}/RunInstalled.cmake)

file(REMOVE_RECURSE ${SCRATCH})
set(_home ${SCRATCH}/home)
set(_copy ${SCRATCH}/old-copy)
file(MAKE_DIRECTORY ${_home})
file(COPY ${OLD}/ DESTINATION ${_copy})
set(_data ${_home}/.local/share/Velmora3)
file(GLOB_RECURSE _old_logs ${OLD}/Logfiles/*.qkl)
file(STRINGS ${OLD}/Velmora3.INI _old_last_file REGEX "^LastFile1=")
string(REPLACE "LastFile1=" "" _old_last_file "${_old_last_file}")

run_installed(${PREFIX}/bin/UpdateVelmora3 ${_home} OUTPUT_VAR _help ARGS --help)
expect_contains("${_help}" "Moves the data of older Velmora3 installations")

run_installed(${PREFIX}/bin/UpdateVelmora3 ${_home} OUTPUT_VAR _said ARGS ${_copy})
message(STATUS "UpdateVelmora3 said:\n${_said}")
expect_contains("${_said}" "Data folder: ${_data}\n")
expect_contains("${_said}" "moved   ${_copy}/Logfiles -> ${_data}/Logfiles")
expect_contains("${_said}" "moved   ${_copy}/Velmora3.INI -> ${_data}/Velmora3.INI")
expect_contains("${_said}" "Summary: ")
expect_contains("${_said}" " 0 failures.")

file(GLOB_RECURSE _moved_logs ${_data}/Logfiles/*.qkl)
list(LENGTH _moved_logs _count)
if(NOT _count EQUAL 1)
  message(FATAL_ERROR "Expected the moved log below ${_data}/Logfiles, found: ${_moved_logs}")
endif()
run_installed(${PREFIX}/bin/Velmora3 ${_home} STEPS "report,open ${_moved_logs},report,exit" REPORT_VAR _report)
# The moved settings: the recent files of the old folder.
expect_contains("${_report}" "last file: ${_old_last_file}")
# The moved log opens: Close File on, and it heads the recent files.
string(FIND "${_report}" "step: open" _open_at)
string(SUBSTRING "${_report}" ${_open_at} -1 _after_open)
expect_contains("${_after_open}" "acCloseFile")
expect_contains("${_after_open}" "last file: ${_moved_logs}")
