# One library per package folder (platform/<name>, game/<area>), so that a package and its
# tests build on their own. Component types register themselves at start-up, so executables
# take every object file of the packages they use.

# Sources compiled outside the unity batches: their file-local names clash with another
# source of the same target.
set(PW_NO_UNITY
  game/flow/GameManager.cpp
  game/flow/SaveLoadManager.cpp
  tests/game/audio/SceneSFXTest.cpp
  tests/platform/render/SpriteRendererTest.cpp
  tests/platform/render/RenderTextureTest.cpp)

function(pw_skip_unity sources)
  foreach(src ${sources})
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${src})
    if(rel IN_LIST PW_NO_UNITY)
      set_source_files_properties(${src} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
endfunction()

# One precompiled header for the whole build folder: the data-file and vector headers stand
# behind nearly every source, the packages' and the programs' (tests, benchmarks, fuzz
# harnesses) alike. It is built once and every target takes it, where one per target wrote the
# same large file once per package. A compiler takes a precompiled header only into a
# compilation at the optimisation level it was made at, so a build whose packages get options of
# their own (PW_PACKAGE_OPTIONS) makes a second one for its programs. (The tween package's
# -fno-trapping-math takes the shared one: its code comes out the same as without one.)
set(PW_PCH_HEADERS <nlohmann/json.hpp> <glm/glm.hpp> <glm/gtc/quaternion.hpp> <functional> <memory>
  <string> <vector>)
function(pw_make_pch name)
  set(source ${CMAKE_BINARY_DIR}/${name}.cpp)
  if(NOT EXISTS ${source})
    file(WRITE ${source} "// Generated: the target that builds the shared precompiled header.\n")
  endif()
  add_library(${name} OBJECT ${source})
  # Definitions that every user of the header has (from pw_<package>), and no more: a macro on
  # the header's command line must be on each user's too.
  target_compile_definitions(${name} PRIVATE GLM_FORCE_XYZW_ONLY)
  if(PW_DEVELOPMENT_BUILD)
    target_compile_definitions(${name} PRIVATE PW_DEVELOPMENT_BUILD=1)
  endif()
  target_compile_options(${name} PRIVATE ${PW_WARNINGS} ${ARGN})
  target_link_libraries(${name} PRIVATE nlohmann_json::nlohmann_json glm::glm)
  target_precompile_headers(${name} PRIVATE ${PW_PCH_HEADERS})
endfunction()
# The fuzz build's coverage hooks (PW_COVERAGE_OPTIONS) are compiled into the packages and the
# harnesses only, and a compiler takes no header made without them into a source with them (nor
# the other way round): they make a second header too.
set(PW_PACKAGE_BUILD_OPTIONS ${PW_PACKAGE_OPTIONS} ${PW_COVERAGE_OPTIONS})
pw_make_pch(pw_pch_packages ${PW_PACKAGE_BUILD_OPTIONS})
set(PW_PROGRAM_PCH pw_pch_packages)
if(PW_PACKAGE_BUILD_OPTIONS)
  pw_make_pch(pw_pch_programs)
  set(PW_PROGRAM_PCH pw_pch_programs)
endif()

# A program (test, benchmark, the game) takes the programs' precompiled header.
function(pw_use_program_pch target)
  target_precompile_headers(${target} REUSE_FROM ${PW_PROGRAM_PCH})
endfunction()

# The game, the benchmarks and the fuzz harnesses are compiled as the packages are (their
# optimisation, the coverage hooks): the end-to-end tests play the game, a benchmark's baseline
# loops are built as the code they are measured against, and a harness fuzzes quickly with the
# fuzzer seeing its branches too.
function(pw_use_package_build target)
  target_compile_options(${target} PRIVATE ${PW_PACKAGE_BUILD_OPTIONS})
  target_precompile_headers(${target} REUSE_FROM pw_pch_packages)
endfunction()

function(pw_package)
  cmake_parse_arguments(PKG "" "NAME" "DEPS;LIBS" ${ARGN})
  file(GLOB PKG_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  # A package with headers only (or not written yet) still makes an object library.
  set(empty ${CMAKE_CURRENT_BINARY_DIR}/pw_${PKG_NAME}_package.cpp)
  if(NOT EXISTS ${empty})
    file(WRITE ${empty} "// Generated: every package has at least one source.\n")
  endif()
  # pw_<name> carries the usage requirements (include folders, libraries, dependencies);
  # pw_<name>_obj holds the compiled objects, which executables take whole.
  add_library(pw_${PKG_NAME} INTERFACE)
  target_include_directories(pw_${PKG_NAME} INTERFACE ${CMAKE_SOURCE_DIR})
  target_compile_definitions(pw_${PKG_NAME} INTERFACE GLM_FORCE_XYZW_ONLY)
  foreach(dep ${PKG_DEPS})
    target_link_libraries(pw_${PKG_NAME} INTERFACE pw_${dep})
  endforeach()
  if(PKG_LIBS)
    target_link_libraries(pw_${PKG_NAME} INTERFACE ${PKG_LIBS})
  endif()
  if(PW_DEVELOPMENT_BUILD)
    target_compile_definitions(pw_${PKG_NAME} INTERFACE PW_DEVELOPMENT_BUILD=1)
  endif()
  pw_skip_unity("${PKG_SOURCES}")
  add_library(pw_${PKG_NAME}_obj OBJECT ${PKG_SOURCES} ${empty})
  target_compile_options(pw_${PKG_NAME}_obj PRIVATE ${PW_WARNINGS} ${PW_PACKAGE_BUILD_OPTIONS})
  target_precompile_headers(pw_${PKG_NAME}_obj REUSE_FROM pw_pch_packages)
  target_link_libraries(pw_${PKG_NAME}_obj PUBLIC pw_${PKG_NAME})
  set_property(GLOBAL APPEND PROPERTY PW_PACKAGES ${PKG_NAME})
  set_property(GLOBAL PROPERTY PW_DEPS_${PKG_NAME} ${PKG_DEPS})
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set_property(GLOBAL PROPERTY PW_DIR_${PKG_NAME} ${rel})
endfunction()

function(pw_closure out)
  set(result "")
  set(queue ${ARGN})
  while(queue)
    list(POP_FRONT queue pkg)
    if(NOT pkg IN_LIST result)
      list(APPEND result ${pkg})
      get_property(deps GLOBAL PROPERTY PW_DEPS_${pkg})
      list(APPEND queue ${deps})
    endif()
  endwhile()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# Links the packages and everything they depend on, whole.
function(pw_link_packages target)
  pw_closure(all ${ARGN})
  foreach(pkg ${all})
    target_sources(${target} PRIVATE $<TARGET_OBJECTS:pw_${pkg}_obj>)
    target_link_libraries(${target} PRIVATE pw_${pkg})
  endforeach()
  target_compile_definitions(${target} PRIVATE PW_SOURCE_DIR="${CMAKE_SOURCE_DIR}" PW_BINARY_DIR="${CMAKE_BINARY_DIR}")
endfunction()

# One test executable per package: tests/<dir of the package>/*.cpp, plus the shared support.
function(pw_add_tests)
  get_property(packages GLOBAL PROPERTY PW_PACKAGES)
  file(GLOB SUPPORT CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/support/*.cpp)
  foreach(pkg ${packages})
    get_property(dir GLOBAL PROPERTY PW_DIR_${pkg})
    file(GLOB_RECURSE TESTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${dir}/*.cpp)
    if(NOT TESTS)
      continue()
    endif()
    set(target test_${pkg})
    pw_skip_unity("${TESTS}")
    add_executable(${target} ${TESTS} ${SUPPORT})
    target_compile_options(${target} PRIVATE ${PW_WARNINGS})
    target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
    pw_link_packages(${target} ${pkg})
    pw_use_program_pch(${target})
    target_link_libraries(${target} PRIVATE GTest::gtest GTest::gmock GTest::gtest_main)
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300
      WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
  endforeach()
  # Tests that play the whole game (the end-to-end run) link every package.
  file(GLOB E2E CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/e2e/*.cpp)
  if(E2E)
    add_executable(test_e2e ${E2E} ${SUPPORT})
    target_compile_options(test_e2e PRIVATE ${PW_WARNINGS})
    target_include_directories(test_e2e PRIVATE ${CMAKE_SOURCE_DIR}/tests)
    pw_link_packages(test_e2e ${packages})
    pw_use_program_pch(test_e2e)
    target_link_libraries(test_e2e PRIVATE GTest::gtest GTest::gmock GTest::gtest_main)
    add_dependencies(test_e2e panelworks)
    gtest_discover_tests(test_e2e DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 600
      WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
  endif()
endfunction()
