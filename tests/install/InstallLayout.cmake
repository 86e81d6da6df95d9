# Installs the build once into a DESTDIR and twice into a prefix (one with a
# blank in its name), and checks that every file went below the given place,
# that "Data.txt" names the per-user folder, that the desktop entry names the
# installed program and icon, and that the shipped data is read-only.
# -DBUILD=build folder -DSOURCE=source folder -DSCRATCH=work folder -DVALIDATE=desktop-file-validate

file(REMOVE_RECURSE ${SCRATCH})
if(NOT VALIDATE)
  message(FATAL_ERROR "desktop-file-validate is missing (scripts/install-deps.sh installs it)")
endif()

file(GLOB_RECURSE _shipped RELATIVE ${SOURCE}/data LIST_DIRECTORIES false ${SOURCE}/data/*)
list(FILTER _shipped EXCLUDE REGEX "(^|/)\\.keep$")
set(_expected bin/Data.txt bin/UpdateVelmora3 bin/VELMORA_HELP.pdf bin/Velmora3 bin/velmora3-export
              share/applications/velmora3.desktop share/man/man1/velmora3-export.1
              share/icons/hicolor/scalable/apps/velmora3.svg share/velmora3/Alarm.wav)
foreach(_f IN LISTS _shipped)
  list(APPEND _expected share/velmora3/${_f})
endforeach()
list(SORT _expected)

# root: where the files are; prefix: the install prefix, which the manifest
# names without DESTDIR.
function(check_installed root prefix)
  file(GLOB_RECURSE _found RELATIVE ${root} LIST_DIRECTORIES false ${root}/*)
  list(SORT _found)
  if(NOT _found STREQUAL _expected)
    message(FATAL_ERROR "Installed below ${root}:\n  ${_found}\nexpected:\n  ${_expected}")
  endif()
  file(STRINGS ${BUILD}/install_manifest.txt _manifest)
  foreach(_line IN LISTS _manifest)
    string(FIND "${_line}" "${prefix}/" _at)
    if(NOT _at EQUAL 0)
      message(FATAL_ERROR "Installed outside ${prefix}: ${_line}")
    endif()
  endforeach()

  file(READ ${root}/bin/Data.txt _data_txt)
  if(NOT _data_txt STREQUAL "~/.local/share/Velmora3\n")
    message(FATAL_ERROR "Data.txt holds \"${_data_txt}\"")
  endif()
  foreach(_f IN LISTS _shipped)
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${SOURCE}/data/${_f} ${root}/share/velmora3/${_f}
                    RESULT_VARIABLE _differs)
    if(_differs)
      message(FATAL_ERROR "share/velmora3/${_f} differs from data/${_f}")
    endif()
  endforeach()
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${BUILD}/Alarm.wav ${root}/share/velmora3/Alarm.wav
                  RESULT_VARIABLE _differs)
  if(_differs)
    message(FATAL_ERROR "share/velmora3/Alarm.wav is not the sound the build made")
  endif()
  execute_process(COMMAND find ${root}/share/velmora3 -type f -perm /222 OUTPUT_VARIABLE _writable)
  if(_writable)
    message(FATAL_ERROR "Shipped data that can be written:\n${_writable}")
  endif()
  # The entry starts the program and shows its icon from where they were
  # installed, without PATH and without the icon theme knowing the prefix.
  file(STRINGS ${root}/share/applications/velmora3.desktop _entry)
  set(_exec "${prefix}/bin/Velmora3")
  if(prefix MATCHES " ")
    set(_exec "\"${_exec}\"")
  endif()
  foreach(_line "Exec=${_exec}" "Icon=${prefix}/share/icons/hicolor/scalable/apps/velmora3.svg")
    list(FIND _entry "${_line}" _at)
    if(_at LESS 0)
      message(FATAL_ERROR "the desktop entry holds no \"${_line}\":\n${_entry}")
    endif()
  endforeach()
  execute_process(COMMAND ${VALIDATE} ${root}/share/applications/velmora3.desktop
                  RESULT_VARIABLE _rc OUTPUT_VARIABLE _said ERROR_VARIABLE _said)
  if(_rc OR _said)
    message(FATAL_ERROR "desktop-file-validate: ${_said}")
  endif()
endfunction()

# A package build: DESTDIR with a system prefix that must stay untouched.
set(_system_prefix /opt/velmora3-install-test)
if(EXISTS ${_system_prefix})
  message(FATAL_ERROR "${_system_prefix} exists before the test")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${SCRATCH}/destdir
                        ${CMAKE_COMMAND} --install ${BUILD} --prefix ${_system_prefix}
                RESULT_VARIABLE _rc OUTPUT_QUIET)
if(_rc)
  message(FATAL_ERROR "install with DESTDIR failed: ${_rc}")
endif()
if(EXISTS ${_system_prefix})
  message(FATAL_ERROR "the DESTDIR install wrote into ${_system_prefix}")
endif()
check_installed(${SCRATCH}/destdir${_system_prefix} ${_system_prefix})
# Only the layout was wanted: the copy would hold a build's worth of disk.
file(REMOVE_RECURSE ${SCRATCH}/destdir)

# Into a prefix of one's own whose name has a blank in it.
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DESTDIR
                        ${CMAKE_COMMAND} --install ${BUILD} --prefix "${SCRATCH}/my programs"
                RESULT_VARIABLE _rc OUTPUT_QUIET)
if(_rc)
  message(FATAL_ERROR "install into a prefix with a blank failed: ${_rc}")
endif()
check_installed("${SCRATCH}/my programs" "${SCRATCH}/my programs")
file(REMOVE_RECURSE "${SCRATCH}/my programs")

# Into a prefix of one's own; the later tests start the programs from here.
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DESTDIR
                        ${CMAKE_COMMAND} --install ${BUILD} --prefix ${SCRATCH}/prefix
                RESULT_VARIABLE _rc OUTPUT_QUIET)
if(_rc)
  message(FATAL_ERROR "install into a prefix failed: ${_rc}")
endif()
check_installed(${SCRATCH}/prefix ${SCRATCH}/prefix)
