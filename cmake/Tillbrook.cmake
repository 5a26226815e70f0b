# Helpers so that each folder's CMakeLists only says what it is called and what it links.

# tillbrook_sources(<out> <dir>): every .cpp under the folder, subfolders included, except those under a
# subfolder with a CMakeLists of its own (that one is a target of its own).
function(tillbrook_sources out dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  file(GLOB_RECURSE lists CONFIGURE_DEPENDS ${dir}/*/CMakeLists.txt)
  foreach(list ${lists})
    get_filename_component(sub ${list} DIRECTORY)
    list(FILTER sources EXCLUDE REGEX "^${sub}/")
  endforeach()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# tillbrook_library(<target> [LINKS deps...]): one library per engine or package folder, built from every
# .cpp in it and its subfolders. Shared, so that every type registration a library holds runs at load even
# when nothing references its file (a static archive would drop it).
function(tillbrook_library target)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  tillbrook_sources(sources ${CMAKE_CURRENT_SOURCE_DIR})
  if(sources)
    add_library(${target} SHARED ${sources})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_LINKS})
    # Every symbol must come from the LINKS list, so a library that uses one it does not list fails to link
    # instead of borrowing it from whatever the executable happens to load. The sanitizer runtimes live in
    # the executable only, so sanitizer builds leave their references open.
    if(NOT TILLBROOK_SANITIZE AND NOT TILLBROOK_TSAN)
      target_link_options(${target} PRIVATE -Wl,-z,defs)
    endif()
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_LINKS})
  endif()
endfunction()

# tillbrook_test(<name> [DISPLAY] [SHARDS n] [TIMEOUT s] LINKS deps...): one GoogleTest binary per area, from
# every .cpp in the folder and its subfolders. DISPLAY runs it on a virtual display of its own
# (scripts/xvfb-test), as window tests need. SHARDS splits a long binary's tests into n ctest entries
# (<name>.0 ...) that ctest runs side by side, so the slowest area does not set the length of a test run.
# TIMEOUT (600 s by default) only guards against a hang; a sanitizer build runs several times slower.
function(tillbrook_test name)
  cmake_parse_arguments(ARG "DISPLAY" "SHARDS;TIMEOUT" "LINKS" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 600)
  endif()
  tillbrook_sources(sources ${CMAKE_CURRENT_SOURCE_DIR})
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} engine_testing GTest::gtest GTest::gmock GTest::gtest_main)
  set(command $<TARGET_FILE:${name}> --gtest_brief=1)
  if(ARG_DISPLAY)
    set(command ${PROJECT_SOURCE_DIR}/scripts/xvfb-test ${command})
  endif()
  if(NOT ARG_SHARDS)
    add_test(NAME ${name} COMMAND ${command})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "TILLBROOK_TEST=1" TIMEOUT ${ARG_TIMEOUT})
    return()
  endif()
  math(EXPR last "${ARG_SHARDS} - 1")
  foreach(shard RANGE ${last})
    add_test(NAME ${name}.${shard} COMMAND ${command})
    set_tests_properties(${name}.${shard} PROPERTIES TIMEOUT ${ARG_TIMEOUT} ENVIRONMENT
      "TILLBROOK_TEST=1;GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${shard}")
  endforeach()
endfunction()
# tillbrook_bench(<name> <source> LINKS deps...)
function(tillbrook_bench name source)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${name} ${source})
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} benchmark::benchmark)
endfunction()
