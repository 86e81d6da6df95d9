# Regenerates the demo simulations into a scratch folder and compares them
# with the files in data/Simulations, so the committed files are exactly what
# the generator writes.
# cmake -DGENERATOR=<make_demo_simulations> -DSOURCE=<data folder> -DSCRATCH=<folder> -P check_demo_simulations.cmake
file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}")
execute_process(COMMAND "${GENERATOR}" "${SCRATCH}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "make_demo_simulations failed: ${rc}")
endif()
file(GLOB generated RELATIVE "${SCRATCH}/Simulations" "${SCRATCH}/Simulations/*.qks")
file(GLOB committed RELATIVE "${SOURCE}/Simulations" "${SOURCE}/Simulations/*.qks")
list(SORT generated)
list(SORT committed)
if(NOT generated STREQUAL committed)
  message(FATAL_ERROR "generated ${generated}, committed ${committed}")
endif()
foreach(name IN LISTS generated)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${SCRATCH}/Simulations/${name}"
                          "${SOURCE}/Simulations/${name}" RESULT_VARIABLE differ)
  if(differ)
    message(FATAL_ERROR "${name} differs from what make_demo_simulations writes")
  endif()
endforeach()
