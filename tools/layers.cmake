# The source folders as layers, and the check that no file includes a header of a higher
# layer. The top CMakeLists.txt includes it and checks the source tree when configuring;
# run as a script, `cmake -DVESPERIN_LAYERS_ROOT=<folder> -P tools/layers.cmake` checks the
# tree in that folder (the tests' own trees).
if(CMAKE_SCRIPT_MODE_FILE)
  cmake_minimum_required(VERSION 3.24)
endif()

# One static library per source folder, named after the folder ("framework/files" ->
# framework_files). The folders are the layers, lowest first: each library links only the
# ones before it, in this order and without a rescan group, so a call into a higher layer
# does not link. A joined folder is a sub-folder whose files belong to its parent's
# library (fonts and the display draw through the images and the drawing context, and
# they through them).
set(VESPERIN_FOLDERS
  platform
  framework framework/files framework/sound framework/graphics/codecs framework/graphics/raster
  framework/graphics framework/widgets framework/app
  engine/loc engine/video engine/cache engine/ui engine/anim engine/fx
  game)
# The game's rooms belong to the game's library.
set(VESPERIN_JOINED_FOLDERS framework/graphics/fonts framework/graphics/display
  game/app game/saves game/menu game/panels game/media
  game/gameplay game/scenes game/scenes/chapter1 game/scenes/chapter2 game/scenes/chapter3)

# Within the game the rooms are layers too, lowest first; the rooms of one entry reach each
# other. The components (GameHost, what they ask of the game, with the states and the
# screen interface at the root; saved games and player files; cursor, sounds and effects;
# the panels; the main menu; the gameplay components and the scene frame) call each other
# and see the game through GameHost. The scenes come above them, the application on top:
# it makes the scenes and owns the components.
set(VESPERIN_GAME_ROOMS
  "game|game/saves|game/media|game/panels|game/menu|game/gameplay"
  "game/scenes"
  "game/app")
# The application's header, which the scene frame and the scenes may include: they reach
# back to the application that owns them.
set(VESPERIN_APP_HEADER game/app/GameApp.h)
set(VESPERIN_APP_HEADER_USERS game/gameplay game/scenes)

# Color.h holds the colour and rectangle types every drawing layer shares, the rasteriser
# below the images included.
set(VESPERIN_SHARED_HEADERS framework/graphics/Color.h)

set(VESPERIN_LAYERS)
foreach(folder IN LISTS VESPERIN_FOLDERS)
  string(REPLACE "/" "_" lib ${folder})
  list(APPEND VESPERIN_LAYERS ${lib})
endforeach()

# The library of a folder below the source folder (empty when it is none of ours).
function(vesperin_library_of dir out)
  while(dir IN_LIST VESPERIN_JOINED_FOLDERS)
    get_filename_component(dir "${dir}" DIRECTORY)
  endwhile()
  if(dir IN_LIST VESPERIN_FOLDERS)
    string(REPLACE "/" "_" lib "${dir}")
    set(${out} ${lib} PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

# The game's room of a folder of the game's library (the nearest listed folder above it),
# and the position of its entry in VESPERIN_GAME_ROOMS.
function(vesperin_room_of dir room_out rank_out)
  while(dir)
    set(rank 0)
    foreach(entry IN LISTS VESPERIN_GAME_ROOMS)
      string(REPLACE "|" ";" rooms "${entry}")
      if(dir IN_LIST rooms)
        set(${room_out} ${dir} PARENT_SCOPE)
        set(${rank_out} ${rank} PARENT_SCOPE)
        return()
      endif()
      math(EXPR rank "${rank} + 1")
    endforeach()
    get_filename_component(dir "${dir}" DIRECTORY)
  endwhile()
  set(${room_out} "" PARENT_SCOPE)
  set(${rank_out} 0 PARENT_SCOPE)
endfunction()

# The layer of a file, from its path below the source folder: its library's position in
# VESPERIN_LAYERS, and within the game its room's rank.
function(vesperin_layer_of path out)
  get_filename_component(dir "${path}" DIRECTORY)
  vesperin_library_of("${dir}" lib)
  list(FIND VESPERIN_LAYERS "${lib}" index)
  set(rank 0)
  if(lib STREQUAL "game")
    vesperin_room_of("${dir}" room rank)
  endif()
  math(EXPR layer "${index} * 10 + ${rank}")
  set(${out} ${layer} PARENT_SCOPE)
endfunction()

# Fails with the first file under root that includes a header of a higher layer.
function(vesperin_check_layers root)
  set(depends CONFIGURE_DEPENDS)
  if(CMAKE_SCRIPT_MODE_FILE)
    set(depends)
  endif()
  file(GLOB_RECURSE layered_files ${depends} RELATIVE ${root}
    ${root}/platform/*.h ${root}/platform/*.cpp
    ${root}/framework/*.h ${root}/framework/*.cpp
    ${root}/engine/*.h ${root}/engine/*.cpp
    ${root}/game/*.h ${root}/game/*.cpp)
  foreach(file IN LISTS layered_files)
    vesperin_layer_of(${file} own)
    get_filename_component(dir "${file}" DIRECTORY)
    vesperin_room_of("${dir}" own_room own_rank)
    file(STRINGS ${root}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"(platform|framework|engine|game)/")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE ".*\"([^\"]+)\".*" "\\1" header "${line}")
      if(header IN_LIST VESPERIN_SHARED_HEADERS)
        continue()
      endif()
      if(header STREQUAL VESPERIN_APP_HEADER AND own_room IN_LIST VESPERIN_APP_HEADER_USERS)
        continue()
      endif()
      vesperin_layer_of(${header} theirs)
      if(theirs GREATER own)
        message(FATAL_ERROR "${file} includes ${header} of a higher layer")
      endif()
    endforeach()
  endforeach()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  vesperin_check_layers(${VESPERIN_LAYERS_ROOT})
endif()
