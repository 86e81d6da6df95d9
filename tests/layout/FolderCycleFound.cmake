# Builds a tree in which two folders include each other, one of them through
# the layer's include root and one beside the file, and a third that is
# included one way only; the checker must fail naming just that pair.
# cmake -DPYTHON=<python3> -DCHECKER=<check-folder-cycles.py> -DSCRATCH=<folder> -P FolderCycleFound.cmake
file(REMOVE_RECURSE "${SCRATCH}")
file(WRITE "${SCRATCH}/components/alpha/A.h" "#pragma once\n#include \"beta/B.h\"\n#include \"gamma/C.h\"\n")
file(WRITE "${SCRATCH}/components/beta/B.h" "#pragma once\n")
file(WRITE "${SCRATCH}/components/beta/B.cpp" "#include \"B.h\"\n#include \"../alpha/A.h\"\n")
file(WRITE "${SCRATCH}/components/gamma/C.h" "#pragma once\n#include <vector>\n")
file(WRITE "${SCRATCH}/ui/views/V.cpp" "#include \"alpha/A.h\"\n")
execute_process(COMMAND "${PYTHON}" "${CHECKER}" "${SCRATCH}" RESULT_VARIABLE rc OUTPUT_VARIABLE out)
if(rc EQUAL 0)
  message(FATAL_ERROR "the cycle was not found:\n${out}")
endif()
if(NOT out MATCHES "components/alpha <-> components/beta")
  message(FATAL_ERROR "the cycle was not named:\n${out}")
endif()
if(out MATCHES "gamma" OR out MATCHES "ui/views")
  message(FATAL_ERROR "a one-way include was reported as a cycle:\n${out}")
endif()
