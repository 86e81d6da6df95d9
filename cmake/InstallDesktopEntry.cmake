# Run at install time: writes the desktop entry with the program's and the
# icon's absolute places below the prefix the install uses (without DESTDIR,
# where a staged package ends up), so that the entry starts the program
# without PATH and shows its icon from any prefix.
# In: VELMORA_ENTRY_TEMPLATE, VELMORA_ENTRY_SCRATCH, VELMORA_BINDIR,
# VELMORA_DATADIR (both relative to the prefix).

# An Exec argument is quoted when it holds a character the desktop entry
# format reserves; inside the quotes ", `, $ and \ are escaped, and every
# backslash is doubled once more as the file's string escaping. A "%" is
# doubled, since it would start a field code.
function(velmora_exec_argument Path Out)
  string(REPLACE "%" "%%" Path "${Path}")
  if(Path MATCHES "[ \t\n\"'\\\\><~|&;$*?#()`]")
    string(REPLACE "\\" "\\\\" Path "${Path}")
    string(REPLACE "\"" "\\\"" Path "${Path}")
    string(REPLACE "`" "\\`" Path "${Path}")
    string(REPLACE "$" "\\$" Path "${Path}")
    string(REPLACE "\\" "\\\\" Path "${Path}")
    set(Path "\"${Path}\"")
  endif()
  set(${Out} "${Path}" PARENT_SCOPE)
endfunction()

set(_prefix "${CMAKE_INSTALL_PREFIX}")
velmora_exec_argument("${_prefix}/${VELMORA_BINDIR}/Velmora3" VELMORA_DESKTOP_EXEC)
set(VELMORA_DESKTOP_ICON "${_prefix}/${VELMORA_DATADIR}/icons/hicolor/scalable/apps/velmora3.svg")
string(REPLACE "\\" "\\\\" VELMORA_DESKTOP_ICON "${VELMORA_DESKTOP_ICON}")
configure_file("${VELMORA_ENTRY_TEMPLATE}" "${VELMORA_ENTRY_SCRATCH}/velmora3.desktop" @ONLY)
file(INSTALL DESTINATION "${_prefix}/${VELMORA_DATADIR}/applications" TYPE FILE
     FILES "${VELMORA_ENTRY_SCRATCH}/velmora3.desktop")
