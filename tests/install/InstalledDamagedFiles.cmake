# The installed Velmora3 meets damaged files as an operator would: a cut
# simulation chosen from the "Simulations" menu starts nothing and writes
# nothing, and a log of 763 bytes whose forty gap records claim four hundred
# days opens through File > Open File within a few hundred MB and seconds.
# -DPREFIX=installed prefix -DSCRATCH=work folder -DOPERATOR=operator library
include(${CMAKE_CURRENT_LIST_DIR}/RunInstalled.cmake)

file(REMOVE_RECURSE ${SCRATCH})
set(_home ${SCRATCH}/home)
set(_data ${_home}/.local/share/Velmora3)
set(_demo "${PREFIX}/share/velmora3/Simulations/SIM_TRV 1001.qks")
file(MAKE_DIRECTORY ${_data}/Simulations ${_data}/Logfiles)

# The demo cut inside its first component record; the demo followed by forty
# gap records of 864000 samples each.
execute_process(
  COMMAND sh -c "n=$(od -An -tu1 -j15 -N1 \"$1\") && head -c $((14 + 2 + n + 5)) \"$1\" > \"$2\" \
                 && cp \"$1\" \"$3\" && i=0 && while [ $i -lt 40 ]; do printf '\\003\\004\\000\\015\\057\\000' >> \"$3\"; i=$((i + 1)); done"
          sh ${_demo} "${_data}/Simulations/SIM_TRV 1999.qks" ${_data}/Logfiles/gaps.qkl
  RESULT_VARIABLE _rc)
if(NOT _rc EQUAL 0)
  message(FATAL_ERROR "cannot build the damaged files")
endif()
file(SIZE ${_data}/Logfiles/gaps.qkl _gap_size)
message(STATUS "gap log: ${_gap_size} bytes")

run_installed(${PREFIX}/bin/Velmora3 ${_home}
              STEPS "report,sim TRV 1999,report,open ${_data}/Logfiles/gaps.qkl,report,exit" REPORT_VAR _report)
message(STATUS "The operator saw:\n${_report}")

# Each report, in turn.
string(REGEX MATCHALL "elapsed ms: [0-9]+" _times "${_report}")
string(REGEX MATCHALL "peak kB: [0-9]+" _peaks "${_report}")
list(LENGTH _peaks _reports)
if(NOT _reports EQUAL 3)
  message(FATAL_ERROR "Expected three reports:\n${_report}")
endif()
string(FIND "${_report}" "step: sim" _sim_at)
string(FIND "${_report}" "step: open" _open_at)
math(EXPR _sim_length "${_open_at} - ${_sim_at}")
string(SUBSTRING "${_report}" ${_sim_at} ${_sim_length} _after_sim)
string(SUBSTRING "${_report}" ${_open_at} -1 _after_open)

# The cut simulation: said so, nothing started, no log, no recent file.
expect_contains("${_after_sim}" "message: A configuration record of the simulation file is cut short.")
expect_contains("${_after_sim}" "enabled: acConnect acOpenFile")
string(FIND "${_after_sim}" "last file:" _recent)
if(NOT _recent LESS 0)
  message(FATAL_ERROR "The cut simulation made a recent file:\n${_after_sim}")
endif()
file(GLOB_RECURSE _written LIST_DIRECTORIES false ${_data}/Logfiles/*)
if(NOT _written STREQUAL "${_data}/Logfiles/gaps.qkl")
  message(FATAL_ERROR "The cut simulation wrote: ${_written}")
endif()

# The gap log: cut with a message and shown, within a few hundred MB and seconds
# (a generous bound against a runaway on a loaded machine: the program is the
# instrumented build, and the runaway itself shows in the memory).
expect_contains("${_after_open}" "add up to more than ten days")
expect_contains("${_after_open}" "acCloseFile")
list(GET _peaks 1 _before)
list(GET _peaks 2 _after)
list(GET _times 1 _open_start)
list(GET _times 2 _open_end)
string(REGEX REPLACE "[^0-9]" "" _before "${_before}")
string(REGEX REPLACE "[^0-9]" "" _after "${_after}")
string(REGEX REPLACE "[^0-9]" "" _open_start "${_open_start}")
string(REGEX REPLACE "[^0-9]" "" _open_end "${_open_end}")
math(EXPR _grown_mb "(${_after} - ${_before}) / 1024")
math(EXPR _took_ms "${_open_end} - ${_open_start}")
message(STATUS "Opening the gap log: ${_grown_mb} MB more at the peak, ${_took_ms} ms")
if(_grown_mb GREATER 400)
  message(FATAL_ERROR "Opening the gap log took ${_grown_mb} MB")
endif()
if(_took_ms GREATER 30000)
  message(FATAL_ERROR "Opening the gap log took ${_took_ms} ms")
endif()
