# The sources compiled by clang too, for its errors only (-fsyntax-only), so that a
# construct only gcc takes stops the gcc build that the tests run on. One stamp per
# source, remade when the source or a header it includes changes; a test program's
# files are checked as one unit, as they are compiled.
#
# vesperin_clang_check(<folder>...): every library and program defined in those folders.
function(vesperin_clang_check)
  set(targets)
  foreach(folder IN LISTS ARGN)
    get_property(in_folder DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
    list(APPEND targets ${in_folder})
  endforeach()
  set(stamps)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    get_target_property(sources ${target} SOURCES)
    get_target_property(source_dir ${target} SOURCE_DIR)
    set(checked)
    foreach(source IN LISTS sources)
      if(source MATCHES "\\.(cpp|cxx|cc)$")
        get_filename_component(source ${source} ABSOLUTE BASE_DIR ${source_dir})
        list(APPEND checked ${source})
      endif()
    endforeach()
    if(NOT checked)
      continue()
    endif()
    set(work ${CMAKE_BINARY_DIR}/clang-check/${target})
    get_target_property(unity ${target} UNITY_BUILD)
    if(unity)
      set(includes)
      foreach(source IN LISTS checked)
        string(APPEND includes "#include \"${source}\"\n")
      endforeach()
      file(CONFIGURE OUTPUT ${work}/unit.cxx CONTENT "${includes}")
      set(checked ${work}/unit.cxx)
    endif()
    # The system folder stays where the compiler puts it: an -I of it breaks the C++ headers.
    set(includes "$<REMOVE_DUPLICATES:$<FILTER:$<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>,EXCLUDE,^/usr/include/?$>>")
    set(definitions "$<TARGET_PROPERTY:${target},COMPILE_DEFINITIONS>")
    set(flags "$<$<BOOL:${includes}>:-I$<JOIN:${includes},$<SEMICOLON>-I>>" "$<$<BOOL:${definitions}>:-D$<JOIN:${definitions},$<SEMICOLON>-D>>")
    foreach(source IN LISTS checked)
      if(unity)
        set(name ${target})
        set(stamp ${work}/unit.ok)
      else()
        file(RELATIVE_PATH name ${CMAKE_SOURCE_DIR} ${source})
        set(stamp ${work}/${name}.ok)
      endif()
      add_custom_command(
        OUTPUT ${stamp}
        COMMAND ${VESPERIN_CLANGXX} -std=c++17 -fsyntax-only -w ${flags}
                -MD -MF ${stamp}.d -MT ${stamp} ${source}
        COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
        DEPENDS ${source}
        DEPFILE ${stamp}.d
        COMMENT "clang: ${name}"
        COMMAND_EXPAND_LISTS VERBATIM)
      list(APPEND stamps ${stamp})
    endforeach()
  endforeach()
  add_custom_target(clang_check ALL DEPENDS ${stamps})
endfunction()
