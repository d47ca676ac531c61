# Fails when a source file includes a layer it may not use.
#
#   cmake -DROOT=<folder holding src/ and tests/> -P tools/check_layer_includes.cmake
#
# Every include is written by its path from src/ ("engine/core/world.hpp"); its first folder is
# the layer it reaches. A layer may use itself and the layers below it, listed here; the tests of
# a layer (tests/<layer>/) follow the rule of their layer. The build enforces the same rule for
# everything it compiles (each library sees only the include roots of what it links); this check
# also covers headers no target of that layer compiles.
#
# Inside game, a folder may use itself and the folders listed for it; a folder without a line
# (the panels in menus/, and any new one until it gets its line) may use every folder of the
# game. What a listed folder has to tell a panel goes through a signal or a small interface it
# declares itself (play_links.hpp, record_links.hpp, net/answer_views.hpp, ads/ad_links.hpp),
# which the panel implements or listens to. Only src/game is held to it: a test of the server
# client drives real panels.
#
# Inside game/play, a subfolder may use the top of play, common/ and, where listed, one another.

cmake_minimum_required(VERSION 3.25)

set(uses_base "")
set(uses_protocol base)
set(uses_platform base)
set(uses_engine base platform)
set(uses_game base protocol platform engine)
set(uses_scenes base protocol platform engine game)
# The app alone runs the game server inside the game.
set(uses_app base protocol platform engine game scenes server)
# The game server (server/, beside src/) links base and protocol only.
set(uses_server base protocol)
set(layers base protocol platform engine game scenes app server)

# The stored state knows no other folder (the start-up scene hands it the server client's maker).
set(game_uses_state "")
set(game_uses_sounds state)
set(game_uses_toasts state)
set(game_uses_play state sounds toasts)
set(game_uses_record state sounds toasts play)
# The server client implements record mode's score link; it tells panels through its views.
set(game_uses_net state sounds toasts play record)
set(game_uses_ads state sounds toasts play)
# The play modes beside the main one (voice mode): the ball components and their scene HUD.
set(game_uses_modes state sounds toasts play ads)

set(play_uses_common "")
set(play_uses_default common)
# The stands' viewers move with the generic mover of the obstacles.
set(play_uses_dressing common obstacles)

if(NOT ROOT)
  message(FATAL_ERROR "usage: cmake -DROOT=<source folder> -P check_layer_includes.cmake")
endif()

file(GLOB_RECURSE files RELATIVE ${ROOT} ${ROOT}/src/*.hpp ${ROOT}/src/*.cpp ${ROOT}/src/*.h ${ROOT}/server/*.hpp
     ${ROOT}/server/*.cpp)
foreach(layer ${layers})
  file(GLOB_RECURSE layer_tests RELATIVE ${ROOT} ${ROOT}/tests/${layer}/*.hpp ${ROOT}/tests/${layer}/*.cpp)
  list(APPEND files ${layer_tests})
endforeach()
list(SORT files)

set(broken 0)
foreach(file ${files})
  if(file MATCHES "^server/")
    # The server's sources follow the rules of a layer's sources in src/.
    set(tree src)
    set(layer server)
  elseif(file MATCHES "^(src|tests)/([^/]+)/")
    set(tree ${CMAKE_MATCH_1})
    set(layer ${CMAKE_MATCH_2})
  else()
    continue()
  endif()
  if(NOT layer IN_LIST layers)
    if(tree STREQUAL "src")
      message("${file}: in no layer (known layers: ${layers})")
      math(EXPR broken "${broken} + 1")
    endif()
    continue()
  endif()
  set(game_folder "")
  if(tree STREQUAL "src" AND file MATCHES "^src/game/([^/]+)/")
    set(game_folder ${CMAKE_MATCH_1})
  endif()
  set(folder "")
  if(tree STREQUAL "src" AND file MATCHES "^src/game/play/([^/]+)/")
    set(folder ${CMAKE_MATCH_1})
  endif()

  file(STRINGS ${ROOT}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
  foreach(line ${lines})
    if(NOT line MATCHES "include[ \t]*([\"<])([^\">]+)[\">]")
      continue()
    endif()
    set(quote "${CMAKE_MATCH_1}")
    set(path "${CMAKE_MATCH_2}")
    if(NOT path MATCHES "^([^/]+)/")
      # A quoted include by a bare name in src/ is relative to its file: say where it lives.
      if(tree STREQUAL "src" AND quote STREQUAL "\"")
        message("${file}: includes \"${path}\" by a bare name, not by its path from src/")
        math(EXPR broken "${broken} + 1")
      endif()
      continue()
    endif()
    set(target ${CMAKE_MATCH_1})
    if(NOT target IN_LIST layers)
      if(tree STREQUAL "src" AND quote STREQUAL "\"")
        message("${file}: includes \"${path}\", which is in no layer")
        math(EXPR broken "${broken} + 1")
      endif()
      continue()
    endif()
    if(NOT target STREQUAL layer AND NOT target IN_LIST uses_${layer})
      string(REPLACE ";" ", " allowed "${layer};${uses_${layer}}")
      message("${file}: the ${layer} layer may not include ${path} (it may use: ${allowed})")
      math(EXPR broken "${broken} + 1")
      continue()
    endif()
    if(game_folder AND DEFINED game_uses_${game_folder} AND path MATCHES "^game/([^/]+)/")
      set(other ${CMAKE_MATCH_1})
      if(NOT other STREQUAL game_folder AND NOT other IN_LIST game_uses_${game_folder})
        set(allowed ${game_folder} ${game_uses_${game_folder}})
        string(REPLACE ";" ", " allowed "${allowed}")
        message("${file}: game/${game_folder} may not include ${path} (it may use: ${allowed})")
        math(EXPR broken "${broken} + 1")
        continue()
      endif()
    endif()
    if(folder AND path MATCHES "^game/play/([^/]+)/")
      set(other ${CMAKE_MATCH_1})
      if(DEFINED play_uses_${folder})
        set(allowed ${play_uses_${folder}})
      else()
        set(allowed ${play_uses_default})
      endif()
      if(NOT other STREQUAL folder AND NOT other IN_LIST allowed)
        string(REPLACE ";" ", " allowed "${allowed}")
        message("${file}: game/play/${folder} may not include ${path} (it may use: ${allowed})")
        math(EXPR broken "${broken} + 1")
      endif()
    endif()
  endforeach()
endforeach()

list(LENGTH files count)
if(broken GREATER 0)
  message(FATAL_ERROR "${broken} include(s) break the layer rules (${count} files checked)")
endif()
message("layer includes: ${count} files checked, all within the rules")
