# The sources compiled by clang too, for its errors only (-fsyntax-only), so that a
# construct only gcc takes stops the gcc build that the tests run on. One stamp per
# source, remade when the source or a header it includes changes. Each file is checked
# alone, a test program's too although gcc compiles them as one unit, so that a file that
# only compiles after its neighbours (their includes, names or using-declarations) stops
# the build as well; so does a header that does not compile alone, each header under the
# HEADERS folders being checked through a file that includes just it.
#
# Most of a file's check is spent reading gtest or the standard library: a program or
# library that links gtest has its files checked with gtest's header read once,
# precompiled, the others with the standard headers they use most. Their names are thus
# seen from a file's first line; the rest of what a file uses it must include.
#
# vesperin_clang_check(<folder>... [HEADERS <folder>...]): every library and program
# defined in those folders; a header is checked with the flags of the first of them with
# a source in the header's folder or below it.
function(vesperin_clang_check)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "" "HEADERS")
  set(targets)
  foreach(folder IN LISTS arg_UNPARSED_ARGUMENTS)
    get_property(in_folder DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
    list(APPEND targets ${in_folder})
  endforeach()
  set(headers)
  foreach(folder IN LISTS arg_HEADERS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.h)
    list(APPEND headers ${found})
  endforeach()
  set(stamps)
  # Precompiled with their templates' instances, which each file would otherwise make
  # again. The standard headers serve the files gcc compiles alone, where a missing
  # include of them shows all the same.
  set(std_headers string vector algorithm cstdint memory cmath cstring cstdlib map cstdio
      atomic utility mutex functional cstddef set climits array cctype unordered_map sstream)
  list(TRANSFORM std_headers REPLACE "(.+)" "#include <\\1>\n")
  string(JOIN "" std_headers ${std_headers})
  foreach(kind IN ITEMS gtest std)
    if(kind STREQUAL gtest)
      set(content "#include <gtest/gtest.h>\n")
    else()
      set(content "${std_headers}")
    endif()
    set(pch_${kind} ${CMAKE_BINARY_DIR}/clang-check/${kind}.pch)
    file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/clang-check/${kind}.h CONTENT "${content}")
    add_custom_command(
      OUTPUT ${pch_${kind}}
      COMMAND ${VESPERIN_CLANGXX} -std=c++17 -w -x c++-header -fpch-instantiate-templates
              -MD -MF ${pch_${kind}}.d -MT ${pch_${kind}} ${CMAKE_BINARY_DIR}/clang-check/${kind}.h
              -o ${pch_${kind}}
      DEPENDS ${CMAKE_BINARY_DIR}/clang-check/${kind}.h
      DEPFILE ${pch_${kind}}.d
      COMMENT "clang: ${kind}.pch"
      VERBATIM)
  endforeach()
  # A source in more than one program (a benchmark's copy of test files) is checked once.
  set(checked_before)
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
        if(NOT source IN_LIST checked_before)
          list(APPEND checked ${source})
          list(APPEND checked_before ${source})
        endif()
      endif()
    endforeach()
    if(NOT checked)
      continue()
    endif()
    set(names)
    foreach(source IN LISTS checked)
      file(RELATIVE_PATH name ${CMAKE_SOURCE_DIR} ${source})
      list(APPEND names ${name})
    endforeach()
    set(work ${CMAKE_BINARY_DIR}/clang-check/${target})
    set(own_headers)
    foreach(header IN LISTS headers)
      get_filename_component(folder ${header} DIRECTORY)
      foreach(source IN LISTS checked)
        string(FIND "${source}" "${folder}/" at)
        if(at EQUAL 0)
          list(APPEND own_headers ${header})
          break()
        endif()
      endforeach()
    endforeach()
    foreach(header IN LISTS own_headers)
      list(REMOVE_ITEM headers ${header})
      file(RELATIVE_PATH name ${CMAKE_SOURCE_DIR} ${header})
      file(CONFIGURE OUTPUT ${work}/${name}.cxx CONTENT "#include \"${header}\"\n")
      list(APPEND checked ${work}/${name}.cxx)
      list(APPEND names ${name})
    endforeach()
    # The system folder stays where the compiler puts it: an -I of it breaks the C++ headers.
    set(includes "$<REMOVE_DUPLICATES:$<FILTER:$<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>,EXCLUDE,^/usr/include/?$>>")
    set(definitions "$<TARGET_PROPERTY:${target},COMPILE_DEFINITIONS>")
    set(flags "$<$<BOOL:${includes}>:-I$<JOIN:${includes},$<SEMICOLON>-I>>" "$<$<BOOL:${definitions}>:-D$<JOIN:${definitions},$<SEMICOLON>-D>>")
    vesperin_links_gtest(${target} gtest)
    if(gtest)
      set(precompiled ${pch_gtest})
    else()
      set(precompiled ${pch_std})
    endif()
    list(APPEND flags -include-pch ${precompiled})
    foreach(source name IN ZIP_LISTS checked names)
      set(stamp ${work}/${name}.ok)
      add_custom_command(
        OUTPUT ${stamp}
        COMMAND ${VESPERIN_CLANGXX} -std=c++17 -fsyntax-only -w ${flags}
                -MD -MF ${stamp}.d -MT ${stamp} ${source}
        COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
        DEPENDS ${source} ${precompiled}
        DEPFILE ${stamp}.d
        COMMENT "clang: ${name}"
        COMMAND_EXPAND_LISTS VERBATIM)
      list(APPEND stamps ${stamp})
    endforeach()
  endforeach()
  if(headers)
    message(FATAL_ERROR "No program or library to check these headers with: ${headers}")
  endif()
  add_custom_target(clang_check ALL DEPENDS ${stamps})
endfunction()

# Whether a target links gtest, itself or through the libraries it links.
function(vesperin_links_gtest target out)
  set(${out} OFF PARENT_SCOPE)
  set(pending ${target})
  set(seen ${target})
  while(pending)
    list(POP_FRONT pending at)
    get_target_property(links ${at} LINK_LIBRARIES)
    get_target_property(interface ${at} INTERFACE_LINK_LIBRARIES)
    foreach(link IN LISTS links interface)
      if(link MATCHES "^GTest::")
        set(${out} ON PARENT_SCOPE)
        return()
      elseif(TARGET ${link} AND NOT link IN_LIST seen)
        list(APPEND seen ${link})
        get_target_property(imported ${link} IMPORTED)
        if(NOT imported)
          list(APPEND pending ${link})
        endif()
      endif()
    endforeach()
  endwhile()
endfunction()
