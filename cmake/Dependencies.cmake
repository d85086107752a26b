# Third-party libraries. glm, nlohmann-json and stb are header-only and serve every target.
find_package(glm CONFIG QUIET)
find_path(GLM_INCLUDE_DIR glm/glm.hpp REQUIRED)
find_path(NLOHMANN_JSON_INCLUDE_DIR nlohmann/json.hpp REQUIRED)
find_path(STB_INCLUDE_DIR stb_truetype.h PATH_SUFFIXES stb)

add_library(bagdash_thirdparty INTERFACE)
target_include_directories(bagdash_thirdparty SYSTEM INTERFACE ${GLM_INCLUDE_DIR} ${NLOHMANN_JSON_INCLUDE_DIR})
if(STB_INCLUDE_DIR)
  target_include_directories(bagdash_thirdparty SYSTEM INTERFACE ${STB_INCLUDE_DIR})
endif()
target_compile_definitions(bagdash_thirdparty INTERFACE GLM_FORCE_XYZW_ONLY GLM_ENABLE_EXPERIMENTAL
  GLM_FORCE_SILENT_WARNINGS)

if(BAGDASH_TESTS)
  find_package(GTest REQUIRED)
endif()
if(BAGDASH_BENCH)
  find_package(benchmark REQUIRED)
endif()
if(NOT EMSCRIPTEN)
  find_package(CLI11 CONFIG QUIET)
  find_path(CLI11_INCLUDE_DIR CLI/CLI.hpp)
endif()
