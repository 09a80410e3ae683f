# hantu_module(NAME <name> [DEPS <targets...>])
# Builds every .cpp under the current folder into the object library hantu_<name>.
# Component registration runs from static initialisers, so every object file must reach the
# program: object libraries guarantee it. Their object files reach only targets that link them
# directly, so executables name every module they use (hantu_link_modules).
function(hantu_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(HANTU_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

function(hantu_module)
  cmake_parse_arguments(M "" "NAME" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(target hantu_${M_NAME})
  set_property(GLOBAL PROPERTY HANTU_DEPS_${target} ${M_DEPS})
  if(sources)
    add_library(${target} OBJECT ${sources})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} PUBLIC ${M_DEPS})
    hantu_warnings(${target})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} INTERFACE ${M_DEPS})
  endif()
endfunction()

# Every hantu module that `modules` need, themselves included.
function(hantu_module_closure out)
  set(result "")
  set(queue ${ARGN})
  while(queue)
    list(POP_FRONT queue m)
    if(m IN_LIST result)
      continue()
    endif()
    list(APPEND result ${m})
    get_property(deps GLOBAL PROPERTY HANTU_DEPS_${m})
    foreach(d IN LISTS deps)
      if(d MATCHES "^hantu_")
        list(APPEND queue ${d})
      endif()
    endforeach()
  endwhile()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# Links hantu modules, and the modules they need, into an executable.
function(hantu_link_modules target)
  hantu_module_closure(all ${ARGN})
  target_link_libraries(${target} PRIVATE ${all})
endfunction()

# What every test program compiles with.
# The tests' own sources take HANTU_TEST_COMPILE_OPTIONS after the build type's flags, so
# that they can be built quickly (-O0) while the engine and game code under test stays optimised.
function(hantu_test_settings target)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(${target} PRIVATE ${HANTU_TEST_COMPILE_OPTIONS})
  target_compile_definitions(${target} PRIVATE
    HANTU_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    HANTU_BINARY_DIR="${PROJECT_BINARY_DIR}")
endfunction()

# hantu_test(NAME <name> SOURCES_DIR <dir> MODULES <hantu libs...> [LIBS <other libs...>])
# One GoogleTest executable per test folder.
function(hantu_test)
  cmake_parse_arguments(T "" "NAME;DIR" "MODULES;LIBS;ENV" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${T_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(test_${T_NAME} ${sources})
  hantu_warnings(test_${T_NAME})
  hantu_link_modules(test_${T_NAME} ${T_MODULES})
  target_link_libraries(test_${T_NAME} PRIVATE GTest::gtest GTest::gtest_main GTest::gmock ${T_LIBS})
  hantu_test_settings(test_${T_NAME})
  # Discovered tests take one environment variable at most (discovery splits a list into
  # separate properties); the variables every test needs come from tests/TestEnvironment.cmake.
  set(properties)
  if(T_ENV)
    list(LENGTH T_ENV count)
    if(count GREATER 1)
      message(FATAL_ERROR "hantu_test ${T_NAME}: ENV takes one variable")
    endif()
    set(properties PROPERTIES ENVIRONMENT "${T_ENV}")
  endif()
  gtest_discover_tests(test_${T_NAME}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    DISCOVERY_TIMEOUT 60
    ${properties})
endfunction()

# Links the source tree's assets folder into `folder`, beside the programs built there.
function(hantu_link_assets folder)
  file(MAKE_DIRECTORY ${folder})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/assets ${folder}/assets SYMBOLIC)
endfunction()
