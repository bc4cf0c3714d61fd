# The browser platform, under emscripten's toolchain (emcmake; scripts/web.sh drives it): what every library
# of the tree is compiled with there, and the system's header-only libraries in place of the desktop's packages.
set(GAME_WEB_OPT "-Oz" CACHE STRING "Optimisation for compile and link")
separate_arguments(GAME_WEB_OPT_FLAGS UNIX_COMMAND "${GAME_WEB_OPT}")
# Compile and link alike. No exceptions: the code reads damaged data without catching, and emscripten's
# exceptions unwind through JavaScript, which costs start-up time and size; no tail calls, so Safari 15 runs
# it. A throw left in a library aborts loudly (JSON_NOEXCEPTION, SPDLOG_NO_EXCEPTIONS) rather than silently.
set(web_code_flags ${GAME_WEB_OPT_FLAGS} -fno-exceptions)
add_compile_options(${web_code_flags})
add_link_options(${web_code_flags})
add_compile_definitions(JSON_NOEXCEPTION SPDLOG_NO_EXCEPTIONS)
# fmt without std::locale (whose facets are tens of KB of code): the classic locale's digits, no separators.
add_compile_definitions(FMT_STATIC_THOUSANDS_SEPARATOR=0)
# The toolchain's standard library has coroutines in std::experimental only, which clang reports as deprecated.
list(APPEND GAME_WARNINGS -Wno-deprecated-experimental-coroutine)
# Stand-ins for what that library lacks, found before it.
include_directories(BEFORE SYSTEM "${PROJECT_SOURCE_DIR}/web/include")

# Header-only libraries from the system reach em++ through a folder of links: never all of /usr/include.
set(GAME_WEB_SYSTEM_HEADERS "${CMAKE_BINARY_DIR}/system-headers")
file(MAKE_DIRECTORY "${GAME_WEB_SYSTEM_HEADERS}")
foreach(lib nlohmann spdlog fmt stb)
  file(CREATE_LINK "/usr/include/${lib}" "${GAME_WEB_SYSTEM_HEADERS}/${lib}" SYMBOLIC)
endforeach()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE "${GAME_WEB_SYSTEM_HEADERS}")
add_library(spdlog::spdlog INTERFACE IMPORTED)
target_include_directories(spdlog::spdlog INTERFACE "${GAME_WEB_SYSTEM_HEADERS}")
target_compile_definitions(spdlog::spdlog INTERFACE FMT_HEADER_ONLY SPDLOG_FMT_EXTERNAL)
