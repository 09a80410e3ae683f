# hantu_module(NAME <name> [DEPS <targets...>])
# Builds every .cpp under the current folder into the static library hantu_<name>.
# Component registration runs from static initialisers, so users link modules with
# hantu_link_modules(), which keeps every object file.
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
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} PUBLIC ${M_DEPS})
    hantu_warnings(${target})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} INTERFACE ${M_DEPS})
  endif()
endfunction()

# Links hantu modules whole, so that self-registering components are never dropped.
function(hantu_link_modules target)
  foreach(lib IN LISTS ARGN)
    get_target_property(kind ${lib} TYPE)
    if(kind STREQUAL "STATIC_LIBRARY")
      target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${lib}>")
    else()
      target_link_libraries(${target} PRIVATE ${lib})
    endif()
  endforeach()
endfunction()

# hantu_test(NAME <name> SOURCES_DIR <dir> MODULES <hantu libs...> [LIBS <other libs...>])
# One GoogleTest executable per test folder.
function(hantu_test)
  cmake_parse_arguments(T "" "NAME;DIR" "MODULES;LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${T_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(test_${T_NAME} ${sources})
  hantu_warnings(test_${T_NAME})
  target_include_directories(test_${T_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  hantu_link_modules(test_${T_NAME} ${T_MODULES})
  target_link_libraries(test_${T_NAME} PRIVATE GTest::gtest GTest::gtest_main GTest::gmock ${T_LIBS})
  target_compile_definitions(test_${T_NAME} PRIVATE
    HANTU_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    HANTU_BINARY_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(test_${T_NAME}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy")
endfunction()
