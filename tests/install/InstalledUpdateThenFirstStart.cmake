# UpdateVelmora3 run before the first start of Velmora3: it moves an old data
# folder (one file's name is not valid UTF-8) into the new data folder, and the
# first start then still brings the shipped report templates and demos,
# replacing nothing that is there.
# -DPREFIX=installed prefix -DSCRATCH=work folder -DOPERATOR=operator library
include(${CMAKE_CURRENT_LIST_DIR}/RunInstalled.cmake)

file(REMOVE_RECURSE ${SCRATCH})
set(_home ${SCRATCH}/home)
set(_old ${SCRATCH}/old)
set(_data ${_home}/.local/share/Velmora3)
set(_shipped ${PREFIX}/share/velmora3)
file(MAKE_DIRECTORY ${_home} ${_old}/Logfiles/TRV_1001/Online)
file(WRITE ${_old}/Velmora3.INI "[Main]\nLastFile1=\n")
file(COPY_FILE "${_shipped}/Simulations/SIM_TRV 1001.qks" ${_old}/Logfiles/TRV_1001/Online/a.qkl)
# A data folder that already has Logfiles, so the old one is merged name by name.
file(MAKE_DIRECTORY ${_data}/Logfiles/TRV_1001/Online)
execute_process(COMMAND sh -c "printf 'x' > \"$1\"/$(printf 'Fahrt_\\344\\377.qkl')" sh ${_old}/Logfiles/TRV_1001/Online
                RESULT_VARIABLE _rc)
if(NOT _rc EQUAL 0)
  message(FATAL_ERROR "cannot make the 8-bit name")
endif()

run_installed(${PREFIX}/bin/UpdateVelmora3 ${_home} OUTPUT_VAR _said ARGS ${_old})
message(STATUS "UpdateVelmora3 said:\n${_said}")
expect_contains("${_said}" " 0 failures.")
execute_process(COMMAND sh -c "test -e \"$1\"/$(printf 'Fahrt_\\344\\377.qkl') && ! test -e \"$2\"/$(printf 'Fahrt_\\344\\377.qkl')"
                        sh ${_data}/Logfiles/TRV_1001/Online ${_old}/Logfiles/TRV_1001/Online
                RESULT_VARIABLE _moved)
if(NOT _moved EQUAL 0)
  message(FATAL_ERROR "The file with the 8-bit name was not moved")
endif()

# A template of the user's own in the new folder stays as it is.
file(WRITE ${_data}/CS.fr3 "the user's own template")

run_installed(${PREFIX}/bin/Velmora3 ${_home} STEPS "report,exit" REPORT_VAR _report)
expect_contains("${_report}" "simulation: TRV 1001")
foreach(_f 140.fr3 155.fr3 156.fr3 D.fr3 SC.fr3 "Simulations/SIM_TRV 1001.qks")
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${_shipped}/${_f}" "${_data}/${_f}" RESULT_VARIABLE _differs)
  if(NOT _differs EQUAL 0)
    message(FATAL_ERROR "The first start after the migration did not bring ${_f}")
  endif()
endforeach()
file(READ ${_data}/CS.fr3 _kept)
if(NOT _kept STREQUAL "the user's own template")
  message(FATAL_ERROR "The first start replaced the user's CS.fr3")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${_shipped}/Simulations/SIM_TRV 1001.qks"
                        ${_data}/Logfiles/TRV_1001/Online/a.qkl RESULT_VARIABLE _log_differs)
if(NOT _log_differs EQUAL 0)
  message(FATAL_ERROR "The moved log changed")
endif()
