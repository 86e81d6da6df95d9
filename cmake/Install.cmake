include(GNUInstallDirs)

# The program finds its data folder through "Data.txt" beside the binary.
set(VELMORA_DATA_DIR "${CMAKE_INSTALL_FULL_DATADIR}/velmora3/data" CACHE PATH "Data folder of an installed Velmora3")

install(TARGETS Velmora3 UpdateVelmora3 RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY data/ DESTINATION ${VELMORA_DATA_DIR} PATTERN ".keep" EXCLUDE)
install(CODE "file(MAKE_DIRECTORY \"\$ENV{DESTDIR}${VELMORA_DATA_DIR}/Logfiles\" \"\$ENV{DESTDIR}${VELMORA_DATA_DIR}/Simulations\")")
install(CODE "file(WRITE \"\$ENV{DESTDIR}${CMAKE_INSTALL_FULL_BINDIR}/Data.txt\" \"${VELMORA_DATA_DIR}\\n\")")
install(FILES packaging/velmora3.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES packaging/velmora3.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
