# What `cmake --install` puts where, in two components: `game` (the vandrel package) and
# `server` (vandrel-server). The binaries find their assets at ../share/vandrel from bin/.
include(GNUInstallDirs)

set(packaging ${PROJECT_SOURCE_DIR}/packaging)

# Debian puts games in /usr/games: the package build sets VANDREL_GAME_BINDIR to games. The
# assets are at ../share/vandrel from either.
set(VANDREL_GAME_BINDIR ${CMAKE_INSTALL_BINDIR} CACHE STRING "Where the game's binary is installed, under the prefix")
install(TARGETS vandrel RUNTIME DESTINATION ${VANDREL_GAME_BINDIR} COMPONENT game)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/vandrel COMPONENT game)
install(FILES ${packaging}/vandrel.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT game)
install(FILES ${packaging}/vandrel.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        COMPONENT game)

install(TARGETS vandrel-server RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT server)
install(FILES ${packaging}/vandrel-server.service DESTINATION lib/systemd/system COMPONENT server)
# /etc for the /usr prefix (the package), else etc/ under the prefix, so --prefix is kept.
set(defaults_dir ${CMAKE_INSTALL_SYSCONFDIR}/default)
if(CMAKE_INSTALL_FULL_SYSCONFDIR STREQUAL "/etc")
  set(defaults_dir /etc/default)
endif()
install(FILES ${packaging}/vandrel-server.default DESTINATION ${defaults_dir} RENAME vandrel-server COMPONENT server)

# Each package's copyright and changelog (compressed without a time stamp, so builds repeat).
foreach(package vandrel vandrel-server)
  set(component game)
  if(package STREQUAL "vandrel-server")
    set(component server)
  endif()
  set(PACKAGE ${package})
  set(VERSION ${PROJECT_VERSION})
  set(changelog ${PROJECT_BINARY_DIR}/packaging/${package}/changelog)
  configure_file(${packaging}/changelog.in ${changelog} @ONLY)
  execute_process(COMMAND gzip -9nf ${changelog})
  install(FILES ${packaging}/copyright ${changelog}.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package}
          COMPONENT ${component})
endforeach()

# Manual pages made from --help and --version (help2man), when it is installed.
find_program(HELP2MAN help2man)
if(HELP2MAN)
  set(man_pages)
  foreach(page "vandrel;6;a football game: tap to dribble past the defenders and score"
               "vandrel-server;8;the Vandrel game server")
    list(GET page 0 program)
    list(GET page 1 section)
    list(GET page 2 summary)
    set(out ${PROJECT_BINARY_DIR}/man/${program}.${section}.gz)
    add_custom_command(
      OUTPUT ${out}
      COMMAND ${HELP2MAN} --no-info --no-discard-stderr --section ${section} --name ${summary}
              --output ${PROJECT_BINARY_DIR}/man/${program}.${section} $<TARGET_FILE:${program}>
      COMMAND gzip -9nf ${PROJECT_BINARY_DIR}/man/${program}.${section}
      DEPENDS ${program}
      COMMENT "Writing the manual page of ${program}" VERBATIM)
    list(APPEND man_pages ${out})
    set(component game)
    if(program STREQUAL "vandrel-server")
      set(component server)
    endif()
    install(FILES ${out} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section} COMPONENT ${component})
  endforeach()
  add_custom_target(vandrel_man_pages ALL DEPENDS ${man_pages})
endif()
