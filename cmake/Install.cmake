include(GNUInstallDirs)
install(TARGETS Velmora3 UpdateVelmora3 RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
