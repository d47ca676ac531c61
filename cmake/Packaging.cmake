# Debian packages by CPack (scripts/package.sh makes them): `vandrel`, the game, and
# `vandrel-server`, whose postinst makes its user and state folder and starts nothing.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vandrel)
set(CPACK_PACKAGE_VENDOR "Vandrel developers")
set(CPACK_PACKAGE_CONTACT "Vandrel developers <developers@vandrel.example>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL game server)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

set(CPACK_DEBIAN_GAME_PACKAGE_NAME vandrel)
set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS "fonts-noto-core")
set(CPACK_DEBIAN_GAME_PACKAGE_RECOMMENDS "libgl1-mesa-dri, libegl-mesa0")
set(CPACK_COMPONENT_GAME_DESCRIPTION "football game for phones, on the desktop
Every tap kicks the ball forward and diagonally, alternately left and right,
to dribble past the defenders and score. The game runs in a portrait
window; with --headless its simulator twin runs without a display.")

set(CPACK_DEBIAN_SERVER_PACKAGE_NAME vandrel-server)
set(CPACK_DEBIAN_SERVER_PACKAGE_SECTION net)
set(CPACK_DEBIAN_SERVER_PACKAGE_DEPENDS "adduser")
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_EXTRA
    ${PROJECT_SOURCE_DIR}/packaging/server-control/postinst ${PROJECT_SOURCE_DIR}/packaging/server-control/conffiles)
set(CPACK_COMPONENT_SERVER_DESCRIPTION "game server of Vandrel
Serves the game's online endpoints (accounts, progress, leaderboards,
friends) over HTTPS, on SQLite or PostgreSQL. The systemd unit
vandrel-server.service is installed but neither enabled nor started;
its options are in /etc/default/vandrel-server.")

include(CPack)
