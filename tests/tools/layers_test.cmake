# The layer check on small trees of its own, one per case: a file includes a header, and
# the check passes or names the file and the header.
#   cmake -DLAYERS=<tools/layers.cmake> -DSCRATCH=<folder> -P layers_test.cmake
cmake_minimum_required(VERSION 3.24)

# file | the header it includes | "ok" or the check's complaint
set(cases
  # A component asks the game through GameHost and reaches the other components.
  "game/panels/HintWindow.cpp|game/GameHost.h|ok"
  "game/media/Cursor.cpp|game/gameplay/Inventory.h|ok"
  # The scene frame and the scenes reach back to the application that owns them, and it
  # makes the scenes.
  "game/gameplay/Scene.cpp|game/app/GameApp.h|ok"
  "game/scenes/chapter1/Screen_01.cpp|game/app/GameApp.h|ok"
  "game/app/GameAppScenes.cpp|game/scenes/chapter1/Screen_01.h|ok"
  # Back up: a panel, the menu or the saves to the application, a component to a scene, a
  # scene to another header of the application.
  "game/panels/HintWindow.cpp|game/app/GameApp.h|includes game/app/GameApp.h of a higher layer"
  "game/menu/Options.cpp|game/app/GameApp.h|includes game/app/GameApp.h of a higher layer"
  "game/saves/SaveFile.cpp|game/app/GameApp.h|includes game/app/GameApp.h of a higher layer"
  "game/panels/InGameMenu.cpp|game/scenes/chapter1/Screen_01.h|includes game/scenes/chapter1/Screen_01.h of a higher layer"
  "game/scenes/chapter2/Screen_08.cpp|game/app/WinMain.h|includes game/app/WinMain.h of a higher layer"
  # Below the game as before.
  "engine/ui/hxManager.cpp|game/GameHost.h|includes game/GameHost.h of a higher layer"
  "framework/graphics/raster/Rasterizer.cpp|framework/graphics/Color.h|ok")

set(failures 0)
set(number 0)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 file)
  list(GET fields 1 header)
  list(GET fields 2 expected)
  math(EXPR number "${number} + 1")
  set(root ${SCRATCH}/case${number})
  file(REMOVE_RECURSE ${root})
  file(WRITE ${root}/${file} "#include \"${header}\"\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -DVESPERIN_LAYERS_ROOT=${root} -P ${LAYERS}
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  string(REGEX REPLACE "[ \t\r\n]+" " " flat "${output}") # CMake wraps its messages
  if(expected STREQUAL "ok")
    if(NOT result EQUAL 0)
      message(SEND_ERROR "${file} including ${header} was refused:\n${output}")
      math(EXPR failures "${failures} + 1")
    endif()
  elseif(result EQUAL 0 OR NOT flat MATCHES "${file} ${expected}")
    message(SEND_ERROR "${file} including ${header} was not refused as expected:\n${output}")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()
file(REMOVE_RECURSE ${SCRATCH})
message(STATUS "${number} cases, ${failures} failed")
